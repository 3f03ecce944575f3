/*
 * Stores an invoice's dispatch details by re-reading its record under the update lock, changing
 * four fields in that copy and writing it back through RecordBuffer.
 */
#include "dispatch_details.h"

#include "core/dates.h"
#include "core/formats.h"
#include "core/numbered_files.h"
#include "core/run_state.h"
#include "core/table_access.h"
#include "core/update_lock.h"
#include "platform/table/table.h"
#include "records/config1.h"
#include "records/invoice.h"

namespace sales {

std::string SaveDispatchDetails(long recordNo, const std::string& invoiceNumber,
                                const DispatchDetails& details) {
    core::LockUpdates();
    table::Data4* invoices = core::DataHandles[kInvoiceSlot];
    std::string record;
    // A missing table or a failed move leaves the record empty, which the test below treats as a
    // missing invoice.
    if (invoices != nullptr && recordNo > 0 && table::d4go(invoices, recordNo) == 0)
        record = core::GetRecord(kInvoiceSlot);
    const bool present =
        !record.empty() && record[0] != '*' && records::Invoice.get(record, "INVNUM") == invoiceNumber;
    if (present) {
        records::Invoice.set(record, "DISPATCHED", details.dispatched ? "1" : "0");
        records::Invoice.set(record, "CONPREFIX",
                             records::BusinessDetails.get(core::ConfigRecord1, "ConNotePrefix"));
        std::string date = core::DateToKey(core::Trim(details.date));
        // With no date typed, an undispatched invoice gets eight blanks, clearing any stored date;
        // a typed date is kept even without the flag.
        if (core::Trim(details.date).empty()) date = details.dispatched ? core::Today : std::string(8, ' ');
        records::Invoice.set(record, "DISPDATE", date);
        records::Invoice.set(record, "CONNOTE", core::PadRight(details.conNote, 10));
        core::RecordBuffer = record;
        core::WriteRecord(kInvoiceSlot, recordNo);
    }
    // Both outcomes pass here, so a refusal gives up the lock too.
    core::CloseFile(core::kUpdateLockFile);
    return present ? "" : "Invoice number does not exist!  ";
}

} // namespace sales
