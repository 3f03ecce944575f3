/*
 * Gathers the addresses of the table layouts defined in the included headers into one list, which
 * is built once and then shared by its callers.
 */
#include "catalogue.h"

#include "adjust.h"
#include "custadd.h"
#include "customer.h"
#include "delivery_instructions.h"
#include "expense.h"
#include "freight.h"
#include "genled.h"
#include "job.h"
#include "instruction_codes.h"
#include "task.h"
#include "posting.h"
#include "prodgrp.h"
#include "prodmore.h"
#include "product.h"
#include "product3.h"
#include "stockchg.h"
#include "invdeliv.h"
#include "invoice.h"
#include "invprod.h"
#include "invserv.h"
#include "sinvoice.h"
#include "sinvprod.h"
#include "sinvserv.h"
#include "sorder.h"
#include "sordprod.h"
#include "sordserv.h"
#include "receipt.h"
#include "sadjust.h"
#include "reps.h"
#include "town.h"
#include "quote.h"
#include "standard_texts.h"
#include "spayment.h"
#include "supplier.h"

namespace records {

// Nothing registers itself: a new table needs its header included above and its address in this
// list, or code that walks the list passes over it. The config1 and config2 layouts, which have no
// deletion flag, are not listed.
const std::vector<const Layout*>& AllTables() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid between calls.
    static const std::vector<const Layout*> tables = {
        &Genled,
        &Posting,
        &Expense,
        &Spayment,
        &Job,
        &Task,
        &ProdGrp,
        &Product,
        &Prodmore,
        &StockChg,
        &Product3,
        &Invprod,
        &Sinvoice,
        &SinvProd,
        &SinvServ,
        &Sorder,
        &SordProd,
        &SordServ,
        &SpecInst,
        &Freight,
        &Customer,
        &CustAdd,
        &Cdeliv,
        &Supplier,
        &Sdeliv,
        &Reps,
        &Town,
        &Invoice,
        &Invserv,
        &Invdeliv,
        &Adjust,
        &Sadjust,
        &Receipt,
        &Quote,
        &Qprod,
        &Qserv,
        &Qdeliv,
        &DelivIns,
        &ServDes,
    };
    return tables;
}

} // namespace records
