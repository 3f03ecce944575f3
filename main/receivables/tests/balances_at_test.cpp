/*
 * Runs the customers' trial balance at a chosen date over small tables and compares the report
 * line by line. Run() takes its date and filters from the fixture's `choice`, so a test sets that
 * first and then runs. Two tests fix the figures, one on the fixture's own tables and one on
 * records stored out of order; the last fixes which customers are listed and what an empty date
 * gives.
 */
#include "main/receivables/balances_at.h"

#include "balances_at_fixture.h"

namespace {

using namespace balances_at_tests;

// The two money columns are totalled separately: current 120 + 15 + 40 = 175, at the date 140 + 15
// + 0 = 155. WHOLESALE shows that a customer standing at 0 on the date still gets a line.
TEST_F(BalancesAt, TheBalanceCountsWhatIsDatedUpToTheDate) {
    EXPECT_EQ(Run(), (Lines{
                         " 9 80  2 6  910 1932 5411 6711",
                         "Trial Balance at 30-06-2024.",
                         "# 5Balances at 30-06-2024",
                         " Code   SearchKey Customer" + std::string(25, ' ') + "  Current Bal  Bal at Date  ",
                         // 10 + 220 - 90: the consignment, proforma and unfinished invoices and
                         // everything of 01-07 left out.
                         Line("000001", "ALPHA", "Alpha Framing", 120, 140),
                         Line("000002", "RETAIL", "Mrs Retail", 15, 15),
                         Line("000003", "WHOLESALE", "Wholesale Co", 40, 0),
                         "# 1" + std::string(180, '_'),
                         std::string(51, ' ') + core::FormatMoney(175, 13) + core::FormatMoney(155, 13),
                         "# 5Number = 3",
                     }))
        << "the free record is neither listed nor counted";
}

// The three tables are read whole, not sought customer by customer: records stored out of date
// order, a customer's records among another's, a deleted one (the tags keep it out) and one
// without a date give the lines they gave sought customer by customer.
TEST_F(BalancesAt, RecordsStoredInAnyOrderGiveTheSameLines) {
    // The table files are about to be built anew, so no handle may still be open on the old ones.
    core::CloseAllTables();
    std::string deleted = InvoiceRow("00000009", "20240301", "000003", 5000);
    // The first byte of a dBASE record is its deletion flag: '*' marks it deleted while it stays
    // in the file. With its 5000 counted, WHOLESALE could not come to 25.02.
    deleted[0] = '*';
    // The adjustment with the blank date counts as dated before 30-06-2024, which is why RETAIL
    // shows 1.10 at the date.
    MakeTable(records::Adjust, {AdjustmentRow("20240630", "000001", 10.1), AdjustmentRow("20240102", "000003", 0.7),
                                AdjustmentRow("20240101", "000001", -3.3), AdjustmentRow("        ", "000002", 1.1),
                                AdjustmentRow("20240630", "000001", 0.2)});
    MakeTable(records::Invoice, {InvoiceRow("00000005", "20240620", "000003", 33.33),
                                 InvoiceRow("00000001", "20240615", "000001", 200.1), deleted,
                                 InvoiceRow("00000002", "20240101", "000001", 0.3),
                                 InvoiceRow("00000003", "20240615", "000001", 17.17, "0", "1"),
                                 InvoiceRow("00000004", "20240701", "000003", 1000)});
    MakeTable(records::Receipt, {ReceiptRow("20240630", "000003", 12.34), ReceiptRow("20240101", "000001", 0.1),
                                 ReceiptRow("20240630", "000001", 90.03), ReceiptRow("20240701", "000001", 1000)});
    core::OpenTable("customer", 1, "CODE", 1);
    core::TakeTag(1, "SEARCHKEY", 21);
    core::OpenTable("reps", 2, "CODE", 2);
    core::OpenTable("invoice", 4, "CODE", 4);
    core::OpenTable("Adjust", 5, "CODE", 5);
    core::OpenTable("receipt", 6, "CODE", 6);
    EXPECT_EQ(Run(), (Lines{
                         " 9 80  2 6  910 1932 5411 6711",
                         "Trial Balance at 30-06-2024.",
                         "# 5Balances at 30-06-2024",
                         " Code   SearchKey Customer" + std::string(25, ' ') + "  Current Bal  Bal at Date  ",
                         Line("000001", "ALPHA", "Alpha Framing", 120, 137.30),
                         Line("000002", "RETAIL", "Mrs Retail", 15, 1.10),
                         Line("000003", "WHOLESALE", "Wholesale Co", 40, 25.02),
                         "# 1" + std::string(180, '_'),
                         std::string(51, ' ') + core::FormatMoney(175, 13) + core::FormatMoney(163.42, 13),
                         "# 5Number = 3",
                     }));
}

TEST_F(BalancesAt, TheFiltersChooseTheCustomers) {
    struct Case {
        const char* what;
        std::function<void(BalancesAtChoice&)> set;
        std::vector<std::string> codes;
    } cases[] = {
        {"neither activity", [](BalancesAtChoice& c) { c.active = c.inactive = false; }, {}},
        {"inactive only", [](BalancesAtChoice& c) { c.active = false; }, {"000002"}},
        {"retail only", [](BalancesAtChoice& c) { c.wholesale = false; }, {"000002"}},
        {"wholesale only", [](BalancesAtChoice& c) { c.retail = false; }, {"000001", "000003"}},
        {"type 1",
         [](BalancesAtChoice& c) {
             // A type is chosen by its position in the list, so {false, true} means type 1 alone.
             // This works only with anyType off; the next case leaves it on and gets all three
             // customers.
             c.lists.anyType = false;
             c.lists.typeSelected = {false, true};
         },
         {"000001"}},
        {"type 1 with any",
         [](BalancesAtChoice& c) { c.lists.typeSelected = {true, true}; },
         {"000001", "000002", "000003"}},
        {"rep 2",
         [](BalancesAtChoice& c) {
             c.lists.anyRep = false;
             c.lists.repsSelected = {2};
         },
         {"000001"}},
    };
    for (const Case& c : cases) {
        // Each case starts from the defaults, otherwise the filters of the case before would still
        // narrow the list.
        choice = {};
        choice.date = "30-06-2024";
        c.set(choice);
        std::vector<std::string> codes;
        // Customer lines are told from headings and totals by a blank followed by five zeros, so
        // this finds codes up to 000009 only.
        for (const std::string& line : Run())
            if (line.size() > 7 && line[0] == ' ' && line.substr(1, 5) == "00000") codes.push_back(line.substr(1, 6));
        EXPECT_EQ(codes, c.codes) << c.what;
    }
    choice = {};
    // The title then has nothing before its full stop, and ALPHA keeps its current 120 but stands
    // at 0 at the date.
    choice.date = "";
    const Lines lines = Run();
    EXPECT_EQ(lines[1], "Trial Balance at .");
    EXPECT_EQ(lines[4], Line("000001", "ALPHA", "Alpha Framing", 120, 0)) << "an empty date counts nothing";
}

} // namespace
