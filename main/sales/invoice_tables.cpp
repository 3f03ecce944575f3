/*
 * Opens the tables the invoice editor works on, each in its fixed slot with its own tag in the tag
 * slot of the same number, plus the further tags some of them need. Four groups of descriptions go
 * one after another through a single helper, and shared product search and job state is set
 * between the groups. The first table or tag that fails ends the run with false, and the tables
 * opened before it are not closed here.
 */
#include <utility>
#include <vector>

#include "core/run_state.h"
#include "core/table_access.h"
#include "invoice_slots.h"
#include "main/jobs/task_state.h"

namespace sales::invoice_slots {

bool OpenInvoiceTables() {
    struct Opening {
        const char* name;
        int slot;
        const char* tag;
        std::vector<std::pair<const char*, int>> further;
    };
    // Success is read from the handle in DataHandles, not from OpenTable itself. The further tags
    // are taken only once that handle is there, because they are looked up in the open table.
    auto open = [](const Opening& o) {
        core::OpenTable(o.name, o.slot, o.tag, o.slot);
        if (!core::DataHandles[static_cast<size_t>(o.slot)]) return false;
        for (const auto& [tag, tagSlot] : o.further)
            if (!core::TakeTag(o.slot, tag, tagSlot)) return false;
        return true;
    };
    const Opening customers{"customer",
                            kCustomer,
                            "CODE",
                            {{"SEARCHKEY", kCustomerSearchKeyTag},
                             {"HEADOFFICE", kCustomerHeadOfficeTag},
                             {"REPCODE", kCustomerRepTag},
                             {"POSTCODE", kCustomerPostcodeTag}}};
    if (!open(customers)) return false;
    core::ProdSrchCaller = 1;
    const Opening middle[] = {
        {"Product", kProduct, "CODE", {{"GROUP", kProductGroupTag}}},
        {"Prodgrp", kProdGrp, "GroupNum", {}},
        {"Invoice",
         kInvoice,
         "INVNUM",
         {{"ORDERNUM", kInvoiceOrderTag}, {"CODE", kInvoiceCodeTag}, {"UNFINISHED", kInvoiceUnfinishedTag}}},
        {"servdes", kServDes, "DESC", {}},
        {"invprod", kInvprod, "INVNUM", {}},
        {"invserv", kInvserv, "INVNUM", {}},
        {"invdeliv", kInvdeliv, "INVNUM", {}},
        {"DelivIns", kDelivIns, "DESC", {}},
        {"cDeliv", kCdeliv, "CODE", {}},
        {"Quote", kQuote, "CODE", {{"ORDERNUM", kQuoteOrderTag}}},
        {"job", kJob, "JOBNUM", {{"CUST", kJobCustomerTag}}},
    };
    for (const Opening& o : middle)
        if (!open(o)) return false;
    // Reached only when the job table and those before it have opened; an earlier failure leaves
    // the previous job number in place.
    jobs::JobNumber.clear();
    const Opening jobTables[] = {
        {"task", kTask, "JOBNUM", {}},
        {"SpecInst", kSpecInst, "CODE", {}},
        {"genled", kGenled, "CODE", {}},
    };
    for (const Opening& o : jobTables)
        if (!open(o)) return false;
    jobs::FreeText.clear();
    const Opening last[] = {
        {"prodmore", kProdmore, "CODE", {}},
        {"SordProd", kSordProd, "PROD", {}},
        {"Sorder", kSorder, "ORDERNUM", {}},
        {"Freight", kFreight, "POSTCODE", {}},
    };
    for (const Opening& o : last)
        if (!open(o)) return false;

    return true;
}

} // namespace sales::invoice_slots
