/*
 * Builds one small data folder for the customer report to run against: eight customer records,
 * their reps, additions, transactions and quotes, and the list files for customer and address
 * types. The customers differ in the fields the filters look at, so the codes a run lists show
 * which filter acted. The parent's SetUp runs first, because the tables are made in its folder.
 * Expected lists depend on these rows, so a changed field or date can move a customer in or out of
 * several of them.
 */
#pragma once
// The customers and their documents the customer report's tests share, the run's and the screen's.
#include <string>
#include <vector>

#include "core/formats.h"
#include "core/report/report_files.h"
#include "core/report/report_state.h"
#include "core/table_access.h"
#include "customer_fixture.h"
#include "main/customers/customer_report.h"
#include "records/adjust.h"
#include "records/custadd.h"
#include "records/delivery_instructions.h"
#include "records/invoice.h"
#include "records/quote.h"
#include "records/receipt.h"
#include "records/reps.h"

namespace customer_report_tests {

using customer_tests::CustomerRow;
using Codes = std::vector<std::string>;

// Information list places (0-based) of some columns.
inline constexpr int kCode = 0, kName = 2, kEmail = 11, kRep = 18, kType = 20, kAddressType = 23,
                     kBalance = 31;

class CustomerReportTest : public customer_tests::CustomerTest {
  protected:
    void SetUp() override {
        CustomerTest::SetUp();
        // Codes match record numbers except in the seventh record, which is free and has smith in
        // its name, so a text search must pass it over. In binary doubles 0.10 + 0.20 - 0.30
        // leaves about 5.6e-17, so customer 2 counts as having no balance only with rounding or a
        // tolerance.
        Make(records::Customer,
             {
                 CustomerRow("000001", "ALPHA",
                             {{"NAME", "Alpha Art"},
                              {"ADDR4", "2000"},
                              {"CONTACT", "john smith"},
                              {"CUSTTYPE", " 1"},
                              {"REPCODE", "  1"},
                              {"TRADE", "T"},
                              {"CURRENT", "    100.00"},
                              {"LAYOUT", "*"},
                              {"ADDRTYPE", "A"},
                              {"ZONE", "N"}}),
                 // Buckets that cancel out: a balance of nothing.
                 CustomerRow("000002", "BETA",
                             {{"NAME", "Beta Gallery"},
                              {"ADDR4", "1999"},
                              {"CUSTTYPE", " 3"},
                              {"REPCODE", "  2"},
                              {"TRADE", "Y"},
                              {"CURRENT", "      0.10"},
                              {"DAYS30", "      0.20"},
                              {"DAYS60", "     -0.30"},
                              {"LAYOUT", "*"},
                              {"ADDRTYPE", "@"},
                              {"ZONE", "S"}}),
                 // A branch in the older layout, its rep not in the list.
                 CustomerRow("000003", "GAMMA",
                             {{"NAME", "Gamma Prints"},
                              {"ADDR4", "3000"},
                              {"REPCODE", "  7"},
                              {"HEADOFFICE", "000150"},
                              {"DAYS90", "     50.00"},
                              {"ADDRTYPE", "B"},
                              {"ZONE", "n"}}),
                 CustomerRow("000004", "DELTA", {{"NAME", "Delta"}, {"INACTIVE", "X"}, {"TRADE", "W"}}),
                 CustomerRow("000005", "EPS", {{"NAME", "smith & co"}}),
                 CustomerRow("000006", "ZETA",
                             {{"NAME", "Zeta"}, {"ADDR4", "4000"}, {"CURRENT", "    -20.00"}}),
                 CustomerRow("000000", "FREE", {{"NAME", "Free record smith"}}),
                 CustomerRow("000008", "THETA", {{"NAME", "Theta Framing"}}),
             });
        Make(records::Reps, {Rep("  1", "Rep One"), Rep("  2", "Rep Two")});
        // Customer 1 alone has an additions record. The others have no CHECKNOTES flag at all and
        // count as not to be checked.
        Make(records::CustAdd,
             {testing_support::Record(records::CustAdd, {{"CODE", "000001"}, {"CHECKNOTES", "1"}})});
        // This adjustment is the one thing that makes customer 1 active since 1 March 2024, the
        // date the filter test uses.
        Make(records::Adjust, {Row(records::Adjust, "000001", "20240310")});
        Make(records::Invoice,
             {
                 // Billed to customer 5 for its branch 3: the seek of 3 lands on it.
                 Row(records::Invoice, "000005", "20240401", {{"BRANCHCODE", "000003"}}),
                 // The seek of 6 lands on customer 7's invoice, before the one for branch 6.
                 Row(records::Invoice, "000007", "20240101"),
                 Row(records::Invoice, "000009", "20240320", {{"BRANCHCODE", "000006"}}),
             });
        // The quote of customer 8 is dated 1 March, the very day the filter test starts from, so
        // it shows that the From date is included. One quote is unfinished and the other is not,
        // and both count as activity.
        Make(records::Quote, {Row(records::Quote, "000002", "20240305", {{"UNFINISHED", "1"}}),
                              Row(records::Quote, "000008", "20240301", {{"UNFINISHED", "0"}})});
        // 1 February lies before the filter's From date, so this receipt does not make customer 6
        // active.
        Make(records::Receipt, {Row(records::Receipt, "000006", "20240201")});
        Make(records::Cdeliv);
        // The list files hold fixed-width entries without separators, 20 characters for a customer
        // type and 10 for an address type. An entry's order gives its number: Retail is type 1 and
        // Gallery type 3, and Street goes with ADDRTYPE A, PO Box with B.
        folder.writeFile("ctype.dat", core::PadRight("Retail", 20) + core::PadRight("Trade", 20) +
                                          core::PadRight("Gallery", 20));
        folder.writeFile("AddressT.dat", core::PadRight("Street", 10) + core::PadRight("PO Box", 10));
    }
    void TearDown() override {
        // The report's run state goes back to idle as well, since the parent's TearDown does not
        // reset these two and they would carry over into the next test.
        core::Busy = 0;
        core::ReportNumber = 0;
        CustomerTest::TearDown();
    }

    static std::string Rep(const std::string& code, const std::string& name) {
        return testing_support::Record(records::Reps, {{"CODE", code}, {"NAME", name}});
    }
    // The layout must have CUSTCODE and DATE, with the date as year, month and day. The extra
    // fields arrive by value, so the insert leaves the caller's list as it was.
    static std::string Row(const records::Layout& layout, const std::string& customer,
                           const std::string& date, customer_tests::Fields more = {}) {
        more.insert(more.begin(), {{"CUSTCODE", customer}, {"DATE", date}});
        return testing_support::Record(layout, more);
    }

    std::vector<std::string> Lines(const std::string& fileName) const { return folder.readLines(fileName); }
};

} // namespace customer_report_tests
