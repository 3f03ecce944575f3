/*
 * Opens the worksheet screen's tables and finds records on them by key. OpenWorksheetTables() must
 * succeed first, since the look-ups use the handles it stores. They share RecordBuffer, so each
 * seek replaces the last record; text returned by value survives.
 */
#include "worksheet_lookups.h"

#include "core/formula_file.h"
#include "core/run_state.h"
#include "core/table_access.h"
#include "platform/table/table.h"
#include "records/job.h"
#include "records/product.h"
#include "worksheet_slots.h"

namespace worksheets {

bool OpenWorksheetTables() {
    const struct {
        const char* table;
        int slot;
        const char* tag;
    } opened[] = {{"customer", kCustomerSlot, "CODE"},  {"Product", kProductSlot, "CODE"},
                  {"Genled", kGenledSlot, "CODE"},      {"job", kJobSlot, "WKSHTNUM"},
                  {"task", kTaskSlot, "JOBNUM"},        {"SpecInst", kSpecInstSlot, "CODE"},
                  {"ProdGrp", kProdGrpSlot, "GROUPNUM"}};
    for (const auto& t : opened) {
        // The slot number also indexes the tag handle, so TagHandles[kJobSlot] is the WKSHTNUM tag
        // that FindJob() returns to.
        core::OpenTable(t.table, t.slot, t.tag, t.slot);
        if (!core::DataHandles[t.slot]) return false;
    }
    core::TagHandles[kJobNumberTagSlot] = table::d4tag(core::DataHandles[kJobSlot], "JOBNUM");
    core::TagHandles[kJobDateTagSlot] = table::d4tag(core::DataHandles[kJobSlot], "DATE");
    core::LoadFormulaRecord();
    return true;
}

std::string Mid(std::string_view text, int position, int length) {
    return records::Mid(text, {position, length});
}

bool IsBlank(std::string_view text) {
    return text.find_first_not_of(' ') == std::string_view::npos;
}

bool FindProduct(const std::string& code) {
    return core::FindRecord(IsBlank(code) ? std::string() : code, kProductSlot) == 0;
}

std::string ProductDescription(const std::string& code) {
    FindProduct(code);
    return records::Product.get(core::RecordBuffer, "DESCRIPTIN");
}

std::string FindJob(const std::string& jobNumber) {
    table::Data4* jobs = core::DataHandles[kJobSlot];
    // The seek follows the selected tag, so JOBNUM is selected first and WKSHTNUM put back even
    // after a miss.
    table::d4tagSelect(jobs, core::TagHandles[kJobNumberTagSlot]);
    core::FindRecord(jobNumber, kJobSlot);
    table::d4tagSelect(jobs, core::TagHandles[kJobSlot]);
    return core::RecordBuffer;
}

std::string JobCustomer(const std::string& job) {
    const std::string code = records::Job.get(job, "CUSTCODE");
    // Answered without a seek: RecordBuffer still holds the earlier record, so use the return
    // value.
    if (code == records::kStockCustomer) return kStockText;
    core::FindRecord(IsBlank(code) ? std::string() : code, kCustomerSlot);
    return core::RecordBuffer;
}

} // namespace worksheets
