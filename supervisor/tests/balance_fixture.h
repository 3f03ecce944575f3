/*
 * Builds single table records as strings from values given as short text, for tests to put into
 * tables or to store as another desk's save. Each builder names the fields of its table and leaves
 * the layout to testing_support::Record; amounts pass through Money first, at the width of their
 * column. Nothing here keeps state or touches a file, so records can be made in any order and
 * altered afterwards. Dates are written yyyymmdd, and fields a run does not depend on get fixed
 * values.
 */
#pragma once
// Records of the accounts and their transactions for the supervisor's balance, ledger and purge
// runs, as the main program's saves write them.
#include <string>
#include <vector>

#include "core/formats.h"
#include "records/adjust.h"
#include "records/customer.h"
#include "records/expense.h"
#include "records/invoice.h"
#include "records/receipt.h"
#include "records/sadjust.h"
#include "records/sinvoice.h"
#include "records/spayment.h"
#include "testing/fixture_tables.h"

namespace balance_fixture {

// An empty amount gives a field of blanks, which differs from a stored zero: Money("", 8) is eight
// blanks, while "0" is formatted as an amount. The width must match the column, 10 or 8 in the
// builders below, and must not be negative, as it is cast to size_t.
inline std::string Money(const std::string& amount, int width) {
    return amount.empty() ? std::string(static_cast<size_t>(width), ' ')
                          : core::FormatMoney(core::NumericValue(amount), width);
}

// A customer with its four buckets (current .. 90 days; "" blank) and the last-month copies set
// to 1.11 .. 4.44, so that a test sees whether they were rewritten.
inline std::string Customer(const std::string& code, const std::string& name, const std::vector<std::string>& buckets,
                            const std::string& inactive = "") {
    // All four buckets must be given, since they are indexed without a check; pass "" for a blank
    // one. The search key is the name's first ten characters, "Framers Gu" for "Framers Guild",
    // and a shorter name is taken whole.
    return testing_support::Record(records::Customer, {{"CODE", code},
                                                       {"SEARCHKEY", name.substr(0, 10)},
                                                       {"NAME", name},
                                                       {"INACTIVE", inactive},
                                                       {"CURRENT", Money(buckets[0], 10)},
                                                       {"DAYS30", Money(buckets[1], 10)},
                                                       {"DAYS60", Money(buckets[2], 10)},
                                                       {"DAYS90", Money(buckets[3], 10)},
                                                       {"LMCURRENT", "      1.11"},
                                                       {"LMDAYS30", "      2.22"},
                                                       {"LMDAYS60", "      3.33"},
                                                       {"LMDAYS90", "      4.44"},
                                                       {"ZONE", "Z"}});
}

// The period is the age the adjustment had on its own date, and the run adds the months passed
// since. In a December 2026 run, one dated 20261205 with period 3 counts in 90 days, and one dated
// 20261115 with period 2 has aged a month and counts there too.
inline std::string Adjustment(const std::string& code, const std::string& date, const std::string& total,
                              const std::string& period, const std::string& type = "0", const std::string& gst = "") {
    return testing_support::Record(records::Adjust, {{"CUSTCODE", code},
                                                     {"DATE", date},
                                                     {"TOTAL", Money(total, 10)},
                                                     {"GST", Money(gst, 10)},
                                                     {"DETAILS", "Adjustment"},
                                                     {"ADJTYPE", type},
                                                     {"PERIOD", period},
                                                     {"NUMBER", "00000001"}});
}

// An invoice whose products come to `products` ex GST, with `gst`.
inline std::string Invoice(const std::string& number, const std::string& code, const std::string& date,
                           const std::string& kind, const std::string& unfinished, const std::string& products,
                           const std::string& gst, const std::string& cost = "") {
    // The kind is "0" for a standard invoice, "1" for consignment and "2" for proforma; the
    // customer run counts an invoice with kind "0" and unfinished "0". The service total is zero,
    // so the amount owed is products plus GST: 100.00 and 10.00 come to 110. Amounts here are 8
    // wide, not 10 as in the accounts.
    return testing_support::Record(records::Invoice, {{"INVNUM", number},
                                                      {"INVTYPE2", kind},
                                                      {"UNFINISHED", unfinished},
                                                      {"TAXCODE", "0"},
                                                      {"DATE", date},
                                                      {"CUSTCODE", code},
                                                      {"COSTTOTAL", Money(cost, 8)},
                                                      {"PRODTOTAL", Money(products, 8)},
                                                      {"SERVTOTAL", Money("0", 8)},
                                                      {"GST", Money(gst, 8)}});
}

// Paid against 90, 60, 30 days and current.
inline std::string Receipt(const std::string& code, const std::string& date, const std::vector<std::string>& paid) {
    // The list runs from oldest to current, the reverse of Customer's buckets: {"", "10", "", ""}
    // pays 10 against 60 days. Four entries are needed here as well. The buckets are those of the
    // receipt's own date, so 20 paid against 30 days in October comes off 90 days in December.
    return testing_support::Record(records::Receipt, {{"RECEIPTNUM", "00000001"},
                                                      {"DATE", date},
                                                      {"CUSTCODE", code},
                                                      {"PAID90", Money(paid[0], 8)},
                                                      {"PAID60", Money(paid[1], 8)},
                                                      {"PAID30", Money(paid[2], 8)},
                                                      {"PAIDCUR", Money(paid[3], 8)},
                                                      {"TYPE", "0"}});
}

inline std::string SupplierInvoice(const std::string& code, const std::string& number, const std::string& date,
                                   const std::string& totalEx, const std::string& gst) {
    // The first character of the number decides whether the invoice is unfinished: "U0000001" sets
    // the flag to "1", "A1" to "0". An empty number gives "0", because number[0] is then the
    // string's terminating null. The supplier run counts unfinished invoices, unlike the customer
    // run.
    return testing_support::Record(records::Sinvoice, {{"SUPPCODE", code},
                                                       {"INVNUM", number},
                                                       {"DATE", date},
                                                       {"TOTALEX", Money(totalEx, 8)},
                                                       {"GST", Money(gst, 8)},
                                                       {"UNFINISHED", number[0] == 'U' ? "1" : "0"}});
}

// An expense has no period, so its age comes from the date alone: 9.99 dated 20260801 falls in 90
// days in a December 2026 run. The general ledger account matters to a test only when it passes
// its own.
inline std::string Expense(const std::string& code, const std::string& date, const std::string& total,
                           const std::string& gst = "", const std::string& account = "6100") {
    return testing_support::Record(records::Expense, {{"SUPPCODE", code},
                                                      {"INVNUM", "E1"},
                                                      {"DATE", date},
                                                      {"GLCODE", account},
                                                      {"TOTAL", Money(total, 10)},
                                                      {"GST", Money(gst, 10)}});
}

// The period works as in Adjustment: 40 dated 20261105 with period 1 is in 60 days by December.
// Type, GST and account come last so that a test of balances can leave them out.
inline std::string SupplierAdjustment(const std::string& code, const std::string& date, const std::string& total,
                                      const std::string& period, const std::string& type = "0",
                                      const std::string& gst = "", const std::string& account = "6200") {
    return testing_support::Record(records::Sadjust, {{"SUPPCODE", code},
                                                     {"DATE", date},
                                                     {"TOTAL", Money(total, 10)},
                                                     {"GST", Money(gst, 10)},
                                                     {"ADJTYPE", type},
                                                     {"PERIOD", period},
                                                     {"GLCODE", account},
                                                     {"NUMBER", "00000001"}});
}

inline std::string SupplierPayment(const std::string& code, const std::string& date, const std::string& amount,
                                   const std::string& period) {
    // The amount is given as a positive number and the run takes it off the bucket: 30 paid in
    // December with period 2 brings a 60-day balance of 40 down to 10.
    return testing_support::Record(records::Spayment, {{"DATE", date},
                                                      {"CODE", code},
                                                      {"CHEQNUM", "000123"},
                                                      {"AMOUNT", Money(amount, 10)},
                                                      {"PERIOD", period},
                                                      {"TYPE", "1"}});
}

} // namespace balance_fixture
