#pragma once
// The dispatch details of a stored invoice, kept in its record of the invoice table in slot 4.
#include <string>

namespace sales {

inline constexpr int kInvoiceSlot = 4;

// What the dispatch dialog saves.
struct DispatchDetails {
    bool dispatched = false;
    std::string date;    // dd-mm-yyyy as typed, or empty
    std::string conNote; // up to 10 characters
};

// Writes the details into the invoice at `recordNo` of slot 4 under the update lock, reading
// the record afresh so that whatever another desk changed in it stays: the dispatched flag, the
// date (today when dispatched without one), the configured consignment-note prefix and the note.
// The written record is left in RecordBuffer. Gives back "Invoice number does not exist!  " for the
// screen to show when that record is deleted or no longer holds `invoiceNumber` (nothing is
// written then), else "".
std::string SaveDispatchDetails(long recordNo, const std::string& invoiceNumber,
                                const DispatchDetails& details);

} // namespace sales
