/*
 * Opens the quote editor's tables and records their handles in the shared arrays
 * core::DataHandles, indexed by table slot, and core::TagHandles, indexed by tag slot.
 * OpenQuoteTables has to succeed before SelectTag or the save and delete code looks up a handle by
 * slot number.
 */
#include "quote_slots.h"

#include <filesystem>
#include <string>

#include "core/run_state.h"
#include "core/table_access.h"
#include "main/jobs/task_state.h"
#include "platform/table/resolve_data_file.h"
#include "platform/table/table.h"

namespace sales::quote_slots {
namespace {

struct Tags {
    const char* name;
    int tagSlot;
};

// Success is judged by the data handle left in the slot, since the result of OpenTable is not
// looked at here. Further tags are taken only once the table is open, and the first one that fails
// ends the call.
bool Open(const char* table, int slot, Tags first, std::initializer_list<Tags> further = {}) {
    core::OpenTable(table, slot, first.name, first.tagSlot);
    if (!core::DataHandles[static_cast<size_t>(slot)]) return false;
    for (const Tags& t : further)
        if (!core::TakeTag(slot, t.name, t.tagSlot)) return false;
    return true;
}

} // namespace

// The two numbers index different arrays, so `tagSlot` must hold a tag of the table in `slot`: for
// invoices by number that is 24 with 25, because tag slot 24 holds the customer POSTCODE tag.
void SelectTag(int slot, int tagSlot) {
    table::d4tagSelect(core::DataHandles[static_cast<size_t>(slot)],
                       core::TagHandles[static_cast<size_t>(tagSlot)]);
}

bool OpenQuoteTables() {
    if (!Open("customer", kCustomer, {"CODE", kCustomer},
              {{"SEARCHKEY", kCustomerSearchKeyTag},
               {"HEADOFFICE", kCustomerHeadOfficeTag},
               {"REPCODE", kCustomerRepTag},
               {"POSTCODE", kCustomerPostcodeTag}}) ||
        !Open("CustAdd", kCustAdd, {"CODE", kCustAdd}))
        return false;
    core::ProdSrchCaller = 1;
    // The && chain stops at the first table that fails, leaving those before it open.
    const bool opened =
        Open("Product", kProduct, {"CODE", kProduct}, {{"GROUP", kProductGroupTag}}) &&
        Open("ProdGrp", kProdGrp, {"GROUPNUM", kProdGrp}) &&
        Open("prodmore", kProdmore, {"CODE", kProdmore}) &&
        Open("SordProd", kSordProd, {"PROD", kSordProd}) && Open("Sorder", kSorder, {"ORDERNUM", kSorder}) &&
        Open("Quote", kQuote, {"INVNUM", kQuote},
             {{"UNFINISHED", kQuoteUnfinishedTag},
              {"CODE", kQuoteCodeTag},
              {"JOBNUM", kQuoteJobTag},
              {"ORDERNUM", kQuoteOrderTag}}) &&
        Open("ServDes", kServDes, {"DESC", kServDes}) &&
        Open("Qprod", kQprod, {"INVNUM", kQprod}, {{"PROD", kQprodProductTag}}) &&
        Open("Qserv", kQserv, {"INVNUM", kQserv}) && Open("Qdeliv", kQdeliv, {"INVNUM", kQdeliv}) &&
        Open("DelivIns", kDelivIns, {"DESC", kDelivIns}) &&
        Open("Freight", kFreight, {"POSTCODE", kFreight}) &&
        Open("Invoice", kInvoice, {"INVNUM", kInvoiceTag},
             {{"JOBNUM", kInvoiceJobTag}, {"ORDERNUM", kInvoiceOrderTag}}) &&
        Open("Invprod", kInvprod, {"INVNUM", kInvprod}) && Open("Invserv", kInvserv, {"INVNUM", kInvserv}) &&
        Open("Invdeliv", kInvdeliv, {"INVNUM", kInvdeliv}) && Open("Cdeliv", kCdeliv, {"CODE", kCdeliv}) &&
        Open("Job", kJob, {"JOBNUM", kJob}) &&
        Open("Task", kTask, {"JOBNUM", kTask}, {{"GROUP", kTaskGroupTag}, {"PRODCODE", kTaskProductTag}}) &&
        Open("SpecInst", kSpecInst, {"CODE", kSpecInst});
    if (!opened) return false;
    jobs::FreeText.clear();
    std::error_code ec;
    // oTask is optional: with the error_code overload a failed lookup counts as absent instead of
    // throwing, but a file that exists must open.
    if (std::filesystem::exists(table::ResolveDataFile(core::DataFolder, "otask.dbf"), ec))
        return Open("oTask", kOldTask, {"GROUP", kOldTask});
    return true;
}

} // namespace sales::quote_slots
