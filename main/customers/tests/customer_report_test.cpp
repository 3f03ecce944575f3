/*
 * Runs the customer report over the shared customers and compares the codes it lists, in order,
 * with those expected for each choice. Base gives a choice that lets the active customers through,
 * a case changes a few members of it, and Listed writes the report to a TAB file and reads the
 * codes back. The tables are opened once in SetUp and serve all runs of a test, so a run that left
 * them in a wrong state would show up in the next case.
 */
#include "main/customers/customer_report.h"

#include <functional>

#include "customer_report_fixture.h"

namespace {

using namespace customer_report_tests;

// The codes a run lists as the first column of the TAB file.
class CustomerFilters : public CustomerReportTest {
  protected:
    void SetUp() override {
        CustomerReportTest::SetUp();
        // The parent's SetUp has to come first, as it makes the tables opened here.
        ASSERT_TRUE(customers::OpenCustomerReportTables());
    }
    void TearDown() override {
        // The reverse of SetUp: the tables are closed before the parent takes its own state down.
        core::CloseAllTables();
        CustomerReportTest::TearDown();
    }

    customers::CustomerReportChoice Base() const {
        customers::CustomerReportChoice c;
        c.types = customers::CustomerTypeList();
        c.reps = customers::RepList();
        c.addressTypes = customers::AddressTypeList();
        // Ticking entry 0 alone leaves a list without effect, so customers with differing types
        // and reps all pass. activeOnly is not set here, because it is already on in a new choice,
        // as the first case shows.
        for (auto* list : {&c.types, &c.reps, &c.addressTypes})
            list->selected[0] = true;
        // With the code as the sole column, it fills the first six characters of a line, which
        // Listed relies on.
        c.descriptors = {std::string(customers::kCustomerReportFields[kCode])};
        c.tabFile = true;
        return c;
    }
    Codes Listed(const customers::CustomerReportChoice& c) {
        core::ReportWriter out;
        EXPECT_TRUE(out.Create(folder.prefix() + "run.tab"));
        const long count = customers::WriteCustomerReport(c, out, {});
        // The file is closed before it is read back, so that the whole report is in it.
        out.Close();
        Codes codes;
        const auto lines = Lines("run.tab");
        for (size_t i = 1; i < lines.size(); ++i)
            codes.push_back(lines[i].substr(0, 6));
        EXPECT_EQ(count, static_cast<long>(codes.size()));
        return codes;
    }
};

TEST_F(CustomerFilters, EachFilterPassesOverTheCustomersItLeavesOut) {
    using Choice = customers::CustomerReportChoice;
    // Opposite ticks do not all act alike: both head office ticks, or trade with wholesale, list
    // nobody, while both notes ticks list all active customers. Name and search key ranges ignore
    // case but the zone does not, so the n of customer 3 fails N. A balance From of abc acts as 0
    // and drops customer 6 with -20.00.
    struct Case {
        const char* what;
        std::function<void(Choice&)> set;
        Codes listed;
    } cases[] = {
        {"active only (the free record never listed)", [](Choice&) {}, {"000001", "000002", "000003", "000005", "000006", "000008"}},
        {"inactive only", [](Choice& c) { c.activeOnly = false, c.inactiveOnly = true; }, {"000004"}},
        {"not with H/O", [](Choice& c) { c.notWithHeadOffice = true; }, {"000001", "000002", "000005", "000006", "000008"}},
        {"with H/O only", [](Choice& c) { c.withHeadOfficeOnly = true; }, {"000003"}},
        {"both H/O ticks", [](Choice& c) { c.notWithHeadOffice = c.withHeadOfficeOnly = true; }, {}},
        {"must check notes", [](Choice& c) { c.mustCheckNotes = true; }, {"000001"}},
        {"not must check notes", [](Choice& c) { c.notMustCheckNotes = true; }, {"000002", "000003", "000005", "000006", "000008"}},
        {"both notes ticks", [](Choice& c) { c.mustCheckNotes = c.notMustCheckNotes = true; }, {"000001", "000002", "000003", "000005", "000006", "000008"}},
        {"zone, case counts", [](Choice& c) { c.zone = "N"; }, {"000001"}},
        {"code range", [](Choice& c) { c.codeFrom = "000002", c.codeTo = "000005"; }, {"000002", "000003", "000005"}},
        {"search key To equal kept", [](Choice& c) { c.searchKeyFrom = "b", c.searchKeyTo = "gamma"; }, {"000002", "000003", "000005"}},
        {"name To equal kept", [](Choice& c) { c.nameTo = "beta gallery"; }, {"000001", "000002"}},
        {"postcode To equal to a shorter one left out", [](Choice& c) { c.postcodeFrom = "1000", c.postcodeTo = "2000"; }, {"000002"}},
        {"head office as a number", [](Choice& c) { c.headOfficeFrom = "100"; }, {"000003"}},
        {"balance range, To equal kept", [](Choice& c) { c.balanceFrom = "50", c.balanceTo = "100"; }, {"000001", "000003"}},
        {"balance From that is no number", [](Choice& c) { c.balanceFrom = "abc"; }, {"000001", "000002", "000003", "000005", "000008"}},
        {"non-zero balance", [](Choice& c) { c.nonZeroBalance = true; }, {"000001", "000003", "000006"}},
        {"containing SMITH", [](Choice& c) { c.containing = "SMITH  "; }, {"000001", "000005"}},
        {"old retail", [](Choice& c) { c.oldRetailOnly = true; }, {"000002"}},
        {"trade", [](Choice& c) { c.tradeOnly = true; }, {"000001"}},
        {"wholesale", [](Choice& c) { c.wholesaleOnly = true; }, {"000002", "000003", "000005", "000006", "000008"}},
        {"trade and wholesale", [](Choice& c) { c.tradeOnly = c.wholesaleOnly = true; }, {}},
        {"types 1 and 3, type 0 left out",
         [](Choice& c) { c.types.selected = {false, true, false, true}; }, {"000001", "000002"}},
        {"rep 2", [](Choice& c) { c.reps.selected = {false, false, true}; }, {"000002"}},
        {"active from 01-03-2024", [](Choice& c) { c.activeFrom = "01-03-2024"; }, {"000001", "000002", "000003", "000005", "000008"}},
        {"address types A and B, older layout left out",
         [](Choice& c) { c.addressTypes.selected = {false, true, true}; }, {"000001"}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // Each case starts from a new choice, as a tick left over from the last one would narrow
        // the list.
        Choice c = Base();
        k.set(c);
        EXPECT_EQ(Listed(c), k.listed);
    }
}

TEST_F(CustomerFilters, OrderFollowsTheChosenTag) {
    customers::CustomerReportChoice c = Base();
    c.activeOnly = false;
    c.orderTagSlot = 21;
    // The search keys run ALPHA, BETA, DELTA, EPS, GAMMA, THETA, ZETA. With activeOnly off the
    // inactive customer 4 appears, but the record keyed FREE still does not.
    EXPECT_EQ(Listed(c), (Codes{"000001", "000002", "000004", "000005", "000003", "000008", "000006"}));
    c.orderTagSlot = 22; // postcode, then code
    // Customers 4, 5 and 8 have no postcode and come first, then 1999, 2000, 3000 and 4000.
    EXPECT_EQ(Listed(c), (Codes{"000004", "000005", "000008", "000002", "000001", "000003", "000006"}));
}

} // namespace
