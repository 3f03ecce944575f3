#pragma once
// Report 26, the supplier payments of a range of dates or cheque numbers, restricted to chosen
// payment types and optionally by reference, with a total and a count. Reads Spayment in slot 12
// (CHEQNUM in tag slot 12, DATE in tag slot 24) and the supplier table in slot 1.
#include <array>
#include <functional>
#include <string>

namespace payables {

struct PaymentReportChoice {
    bool byCheque = false;
    std::string dateFrom, dateTo;     // dd-mm-yyyy
    std::string chequeFrom, chequeTo; // as the boxes hold them
    std::string withReference, notWithReference;
    std::array<bool, 6> types{}; // cash .. other, by TYPE digit
};

inline constexpr int kPaymentReport = 26;

// Opens report 26 for the run (emptying it), then the criteria: the message of the last failing
// check, or empty when the run may go on with the report file open.
std::string BeginPaymentReport(const PaymentReportChoice& choice);

// Writes the report into the open report file and closes nothing: the header, a line per payment
// listed, the rule, the total and the count. Sets PeriodFrom and PeriodTo in date mode.
// `progress` gets each payment's cheque number as it is read.
void WritePaymentReport(const PaymentReportChoice& choice,
                        const std::function<void(const std::string&)>& progress);

} // namespace payables
