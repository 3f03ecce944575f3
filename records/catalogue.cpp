#include "catalogue.h"

#include "freight.h"
#include "genled.h"
#include "job.h"
#include "specinst.h"
#include "task.h"
#include "prodgrp.h"
#include "prodmore.h"
#include "product.h"
#include "stockchg.h"

namespace records {

const std::vector<const Layout*>& AllTables() {
    static const std::vector<const Layout*> tables = {
        &Genled,
        &Job,
        &Task,
        &ProdGrp,
        &Product,
        &Prodmore,
        &StockChg,
        &SpecInst,
        &Freight,
    };
    return tables;
}

} // namespace records
