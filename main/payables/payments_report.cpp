/*
 * Lists the supplier payments between two limits, cheque numbers or dates, into the report file
 * already open, and adds up the amounts listed. BeginPaymentReport has to come first and return an
 * empty message, because WritePaymentReport writes straight to the shared report output and
 * repeats none of its checks. The kind of range decides both the index followed and the field that
 * ends the loop, so a run reads one stretch of the table. The type and reference filters are then
 * applied to the records within that stretch.
 */
#include "payments_report.h"

#include "core/dates.h"
#include "core/formats.h"
#include "core/report/report_files.h"
#include "core/run_state.h"
#include "core/table_access.h"
#include "payables_slots.h"
#include "platform/table/table.h"
#include "records/spayment.h"
#include "records/supplier.h"

namespace payables {
namespace {

using namespace payment_report_slots;

constexpr const char* kTypeWords[6] = {"Cash", "Cheque", "Credit Card", "Direct Deposit", "Bpay", "Other"};
// Same order as kTypeWords, since the TYPE digit indexes one and the ticks index the other: 1 is
// "Cheque" in the heading and "Ch" on the line.
constexpr const char* kTypeCodes[6] = {"Ca", "Ch", "CC", "DD", "Bp", "Ot"};

// A one-character filter meets a reference stored with a blank after it.
bool ReferencePasses(const std::string& stored, const PaymentReportChoice& choice) {
    const std::string reference = core::TrimRight(stored);
    const std::string with = core::TrimRight(choice.withReference);
    const std::string notWith = core::TrimRight(choice.notWithReference);
    if (!with.empty() && reference != with) return false;
    if (!notWith.empty() && reference == notWith) return false;
    return true;
}

} // namespace

std::string BeginPaymentReport(const PaymentReportChoice& choice) {
    std::string message;
    // The range check below replaces this message when both fail, so the user hears about the
    // range first.
    if (core::OpenReportFile(kPaymentReport) != 0) message = core::ReportFileRefusal();
    if (!choice.byCheque && core::Trim(choice.dateTo).empty()) message = "You must specify a Valid Date!";
    if (choice.byCheque && core::NumericValue(choice.chequeTo) == 0) message = "Need Cheque Number!";
    return message;
}

void WritePaymentReport(const PaymentReportChoice& choice,
                        const std::function<void(const std::string&)>& progress) {
    core::ReportWriter& out = core::ReportOutput();
    const records::Layout& p = records::Spayment;
    table::Data4* payments = core::Slot(kPayment);
    std::string title;
    int rc = 0;
    if (choice.byCheque) {
        title = choice.chequeFrom + " to " + choice.chequeTo;
        core::SelectTag(kPayment, kChequeTag);
        rc = table::d4seek(payments, choice.chequeFrom);
    } else {
        title = choice.dateFrom + " to " + choice.dateTo;
        // Keys rather than typed dates, because the loop compares them as text with the stored
        // DATE.
        core::PeriodFrom = core::DateToKey(choice.dateFrom);
        core::PeriodTo = core::DateToKey(choice.dateTo);
        core::SelectTag(kPayment, kDateTag);
        rc = table::d4seek(payments, core::PeriodFrom);
    }
    std::string types = "# 1  Payments by: ";
    for (int t = 0; t < 6; ++t)
        types += std::string(choice.types[static_cast<size_t>(t)] ? kTypeWords[t] : "") + "  ";
    out.PrintLine(" 8114  2 8 11 8 20 2 23 2 2610 3710 4830 7931");
    out.PrintLine("Supplier Payment Report from " + title + ".");
    out.PrintLine(types);
    out.PrintLine(" Cheq Num Date     Tp Rf   Amount              Supplier" + std::string(31, ' ') +
                  "Details                  ");

    double total = 0;
    int count = 0;
    while (rc != table::r4eof) {
        // A copy of the payment, because the supplier lookup further down refills the shared
        // RecordBuffer.
        const std::string r = core::GetRecord(kPayment);
        // The index is in ascending order, so the first record past the limit ends the run. The
        // comparison is of text: "00000150" stops a run to "00000100", and the limit needs the
        // stored padding for that to hold.
        if (choice.byCheque ? p.get(r, "CHEQNUM") > choice.chequeTo : p.get(r, "DATE") > core::PeriodTo)
            break;
        progress(p.get(r, "CHEQNUM"));
        const int type = core::ParseInt(p.get(r, "TYPE"));
        // The range test must come first, as type indexes both the ticks and kTypeCodes. A payment
        // of another type is left out of the total and the count too.
        if (type >= 0 && type < 6 && choice.types[static_cast<size_t>(type)] &&
            ReferencePasses(p.get(r, "REFERENCE"), choice)) {
            const double amount = core::NumericValue(p.get(r, "AMOUNT"));
            total += amount;
            ++count;
            core::FindRecord(p.get(r, "CODE"), kSupplierSlot);
            const std::string& supplier = core::RecordBuffer;
            out.PrintLine(" " + p.get(r, "CHEQNUM") + " " + core::DateToShortDisplay(p.get(r, "DATE")) + " " +
                          kTypeCodes[type] + " " + p.get(r, "REFERENCE") + " " +
                          core::FormatMoney(amount, 10) + " " + records::Supplier.get(supplier, "SEARCHKEY") +
                          " " + records::Supplier.get(supplier, "NAME") + " " + p.get(r, "DETAILS"));
        }
        rc = table::d4skip(payments, 1);
    }
    out.PrintLine("# 1" + std::string(135, '_'));
    out.PrintLine(std::string(25, ' ') + core::FormatMoney(total, 10));
    out.PrintLine("# 1" + std::to_string(count) + " Payments.");
}

} // namespace payables
