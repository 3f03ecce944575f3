#pragma once
// The adjustments report, customer (report 16) or supplier (report 36): the adjustments of a date
// range or a number range, for all parties or one, by type; or, instead of the list, the
// adjustment note of each. Works on the report screen's tables: customer or Supplier in slot 1
// (code tag), Adjust or Sadjust in slot 4 (NUMBER in tag slot 4, DATE in tag slot 24).
#include <functional>
#include <string>

#include "core/party.h"

namespace receivables {

inline constexpr int kAdjustReportNumber = 16;
inline constexpr int kSupplierAdjustReportNumber = 36;
inline constexpr int kAdjustReportCustomerSlot = 1;
inline constexpr int kAdjustReportSlot = 4;
inline constexpr int kAdjustReportCodeTag = 23;
inline constexpr int kAdjustReportDateTag = 24;

struct AdjustReportChoice {
    bool numberRange = false;
    std::string dateFrom, dateTo;     // dd-mm-yyyy as the boxes hold them
    std::string numberFrom, numberTo; // as the boxes hold them
    bool standard = true, opening = true;
    bool showPeriod = false;
    std::string partyCode; // "" all customers or suppliers
    bool partyChosen = false;
    const core::Party* party = &core::kCustomerParty;
};

// What to do with each taken adjustment instead of listing it (the notes run): false stops the run.
using AdjustmentNoteAction = std::function<bool(const std::string& record)>;

// Writes the report to the open report file, or with `notes` set hands it each taken record and
// writes nothing. `progress` gets characters 2-9 of every record read.
void WriteAdjustmentsReport(const AdjustReportChoice& choice,
                            const std::function<void(const std::string&)>& progress,
                            const AdjustmentNoteAction& notes = {});

} // namespace receivables
