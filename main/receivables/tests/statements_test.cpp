/*
 * Runs customer statements and transaction listings over a small ledger and compares the printed
 * lines with expected text. The tests set options on the fixture's `choice`, call `Run` and check
 * the returned lines by position, by count or as a whole; the selection rules are checked apart,
 * by calling `StatementSelects` on single customer records. `choice` keeps its settings between
 * runs inside a test, so later steps often change only one or two fields of the step before. The
 * same ledger serves most tests, so balances such as 299 and 289 worked out in one come back in
 * others.
 */
#include "main/receivables/statements_run.h"

#include "statements_fixture.h"

namespace {

using namespace statements_tests;

// Compares the complete output, so a change in spacing, order or rounding shows up here first. The
// three transactions of 10-03 fix the order within a day: adjustment, then invoice, then receipt.
TEST_F(Statements, TheHeadOfficesListingMergesItsTransactionsByDate) {
    choice.mode = StatementChoice::Mode::One;
    // Customer keys are written at ten characters, padded with blanks, here and in the later
    // tests.
    choice.firstKey = "HEAD      ";
    const Lines lines = Run();
    // The balance column runs on from the amount brought forward: 40 + 220 = 260, - 11 = 249, + 0
    // = 249, + 110 = 359, - 60 = 299, - 10 = 289. An adjustment of nothing still gets its row.
    const Lines expected = {
        " 8 94  210 13 3 17 8 2612 3812 5012 6233",
        "STATEMENT 01-03-2024 to 31-03-2024.",
        "# 1   ",
        core::PadRight(" Date       Typ Number           Cr           Dr      Balance    Order Num", 94),
        "",
        "`  1006Period from 01-03-2024 to 31-03-2024",
        "",
        "`b 1015" + core::PadRight("Head Office Frames", 32) + "          Code:000001",
        core::PadRight(" Date       Typ Number           Cr           Dr      Balance    Order Num", 94),
        " Br Forward" + std::string(38, ' ') + core::FormatMoney(40, 12),
        Line("01-03-2024", " INV ", "00000102", 0, 220, false, 260, core::PadRight("PO02", 32)),
        Line("05-03-2024", " ADJ ", "00000001", 11, 0, true, 249, core::PadRight("Adjustment 01", 32)),
        Line("10-03-2024", " ADJ ", "00000002", 0, 0, false, 249, core::PadRight("Adjustment 02", 32)),
        Line("10-03-2024", " INV ", "00000101", 0, 110, false, 359, core::PadRight("PO01", 32)),
        Line("10-03-2024", " REC ", "00000201", 60, 0, true, 299, core::PadRight("Cheque", 26) + "    R1"),
        Line("31-03-2024", " REC ", "00000202", 10, 0, true, 289, core::PadRight("Cheque", 26) + "    R1"),
        "# 1" + std::string(135, '_'),
    };
    EXPECT_EQ(lines, expected) << "a one-customer run ends without a directive";
}

// Invoice 00000102 is held under the head office but names the branch. The option moves it from
// one listing to the other, so both sides are checked: it must appear once under the branch and no
// longer under the head office.
TEST_F(Statements, BranchesTakeTheirInvoicesOnlyUnderUseBranchOffice) {
    choice.mode = StatementChoice::Mode::One;
    choice.firstKey = "BRANCH    ";
    Lines lines = Run();
    ASSERT_EQ(lines.size(), 12u);
    // Nine lines of directives and headings come first, so index 9 is the balance brought forward
    // and index 10 the first transaction. The last line closes the listing, which leaves one
    // transaction among 12 lines and two among 13.
    EXPECT_EQ(lines[9], " Br Forward" + std::string(38, ' ') + core::FormatMoney(0, 12));
    EXPECT_EQ(lines[10].substr(0, 25), " 10-03-2024 ADJ 00000004 ") << "no invoice without the option";
    choice.useBranch = true;
    lines = Run();
    ASSERT_EQ(lines.size(), 13u);
    EXPECT_EQ(lines[10].substr(0, 25), " 01-03-2024 INV 00000102 ");
    // Columns 49 to 60 hold the running balance: 0 forward + 220 for the invoice + 5 for
    // adjustment 00000004 = 225.
    EXPECT_EQ(lines[11].substr(49, 12), core::FormatMoney(225, 12));
    // ... and the head office no longer lists it.
    choice.firstKey = "HEAD      ";
    lines = Run();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& l) { return l.find("00000102") != std::string::npos; }),
              0);
}

// A run over many customers reads the transaction tables once and holds them instead of seeking
// them customer by customer: held from the first customer, from the second, or never, every
// listing and statement has the same lines. The tables add to the fixture's records stored out of
// date order, deleted records (the tags leave them out), a blank date, records either side of the
// period's start and the branch's own records; PLAIN has none.
TEST_F(Statements, HeldTablesGiveTheLinesOfSeeksCustomerByCustomer) {
    // The first byte of a dBase record is its deletion flag, and '*' marks the record as deleted.
    // The record is taken by value, so the mark goes on a copy.
    auto deleted = [](std::string r) {
        r[0] = '*';
        return r;
    };
    // The fixture has these tables open in slots 3 to 5. They are closed before the files are made
    // anew, then opened again below in the same slots and by the same CODE order.
    core::CloseTable(3);
    core::CloseTable(4);
    core::CloseTable(5);
    // The branch's blank-dated 2.5 and its 1.25 of 29 February both fall before 1 March, so they
    // belong to the balance brought forward and not to the rows.
    MakeTable(records::Adjust, {Adjustment("00000001", "20240305", "000001", -11),
                                deleted(Adjustment("00000009", "20240305", "000001", 99)),
                                Adjustment("00000002", "20240310", "000001", 0),
                                Adjustment("00000003", "20240201", "000001", 40),
                                Adjustment("00000004", "20240310", "000002", 5),
                                Adjustment("00000005", "        ", "000002", 2.5),
                                Adjustment("00000006", "20240229", "000002", 1.25)});
    // The first record stored has the latest date, 1 April, so reading in stored order would give
    // wrong listings. Invoice 00000107 falls before the period and names the branch, which makes
    // the brought-forward balance depend on `useBranch` too.
    MakeTable(records::Invoice, {Invoice("00000105", "20240401", "000001", 1000),
                                 Invoice("00000101", "20240310", "000001", 100),
                                 Invoice("00000102", "20240301", "000001", 200, "000002"),
                                 deleted(Invoice("00000106", "20240302", "000001", 7000)),
                                 Invoice("00000103", "20240311", "000001", 1000, "", "1"),
                                 Invoice("00000104", "20240312", "000001", 1000, "", "0", "1"),
                                 Invoice("00000107", "20240228", "000001", 30, "000002"),
                                 Invoice("00000108", "20240310", "000001", 3),
                                 Invoice("00000109", "20240331", "000002", 44)});
    MakeTable(records::Receipt, {ReceiptRow("00000202", "20240331", "000001", 10),
                                 ReceiptRow("00000201", "20240310", "000001", 60),
                                 deleted(ReceiptRow("00000203", "20240315", "000002", 600)),
                                 ReceiptRow("00000204", "20240115", "000002", 8),
                                 ReceiptRow("00000205", "20240310", "000001", 6)});
    core::OpenTable("Adjust", 3, "CODE", 3);
    core::OpenTable("invoice", 4, "CODE", 4);
    core::OpenTable("receipt", 5, "CODE", 5);

    // Each case changes the options after the common dates have been set, so a case can replace
    // the dates as well.
    const struct {
        const char* what;
        std::function<void(StatementChoice&)> set;
    } cases[] = {
        {"every customer", [](StatementChoice&) {}},
        {"under the branch office", [](StatementChoice& c) { c.useBranch = true; }},
        {"as statements",
         [](StatementChoice& c) {
             c.statement = c.remittance = c.ageAnalysis = true;
             c.useBranch = true;
         }},
        {"a range by name",
         [](StatementChoice& c) {
             c.mode = StatementChoice::Mode::Range;
             c.firstKey = "BRANCH    ";
             c.lastKey = "PLAIN     ";
         }},
        {"a period after the first records",
         [](StatementChoice& c) {
             c.dateFrom = "10-03-2024";
             c.dateTo = "15-03-2024";
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts from a fresh choice, as the options of the case before would otherwise stay on.
        choice = StatementChoice{};
        choice.dateFrom = "01-03-2024";
        choice.dateTo = "31-03-2024";
        c.set(choice);
        // The argument is the number of customers handled before the tables are held: SIZE_MAX is
        // never reached, so this run seeks throughout and serves as the reference for the other
        // two.
        const Lines sought = Run(SIZE_MAX);
        // Guards against two empty outputs comparing equal: whatever the options, all three
        // customers must have a heading with their code.
        ASSERT_EQ(std::count_if(sought.begin(), sought.end(),
                                [](const std::string& l) { return l.find("          Code:00000") != std::string::npos; }),
                  3);
        EXPECT_EQ(Run(0), sought);
        EXPECT_EQ(Run(1), sought);
    }
    // Not an empty comparison: the branch brings its records before the period forward, and under
    // the branch office the head office's invoice naming it too.
    auto broughtForward = [this](double amount) {
        // Counts whole lines over all customers, so a result of 1 also shows that no other
        // customer brings the same amount forward.
        const Lines lines = Run(0);
        return std::count(lines.begin(), lines.end(), " Br Forward" + std::string(38, ' ') + core::FormatMoney(amount, 12));
    };
    choice = StatementChoice{};
    choice.dateFrom = "01-03-2024";
    choice.dateTo = "31-03-2024";
    // Blank date 2.5 + February 1.25 - January receipt 8 = -4.25.
    EXPECT_EQ(broughtForward(2.5 + 1.25 - 8), 1);
    choice.useBranch = true;
    // Invoice 00000107 is stored as 30 and counts as 33 with ten per cent tax, so the forward
    // balance rises from -4.25 to 28.75.
    EXPECT_EQ(broughtForward(2.5 + 1.25 + 33 - 8), 1);
}

// By name the customers run BRANCH, HEAD, PLAIN, which are codes 000002, 000001, 000003; the two
// orders differ, so a range walked in the wrong one gives a different list.
TEST_F(Statements, RangesRunInTheirOrderAndAPeriodStartingAfterItsEndListsNothing) {
    choice.mode = StatementChoice::Mode::Range;
    choice.firstKey = "BRANCH    ";
    choice.lastKey = "HEAD      ";
    EXPECT_EQ(ListedCodes(Run()), (std::vector<std::string>{"000002", "000001"})) << "by name";
    choice.byCode = true;
    choice.firstCode = "000002";
    // By code the range starts at `firstCode` but still ends at the customer named by `lastKey`:
    // PLAIN is 000003, so 000002 and 000003 are listed.
    choice.lastKey = "PLAIN     ";
    EXPECT_EQ(ListedCodes(Run()), (std::vector<std::string>{"000002", "000003"})) << "by code";
    // A last customer before the first: on to the end of the table.
    choice.firstCode = "000002";
    choice.lastKey = "HEAD      ";
    choice.byCode = false;
    choice.firstKey = "HEAD      ";
    choice.lastKey = "BRANCH    ";
    EXPECT_EQ(ListedCodes(Run()), (std::vector<std::string>{"000001", "000003"}));
    choice.mode = StatementChoice::Mode::All;
    EXPECT_EQ(ListedCodes(Run()), (std::vector<std::string>{"000002", "000001", "000003"}));

    choice.mode = StatementChoice::Mode::One;
    choice.firstKey = "HEAD      ";
    choice.dateFrom = "11-03-2024";
    choice.dateTo = "01-03-2024";
    const Lines lines = Run();
    // Nine heading lines, the balance forward and the closing line, with no transactions between.
    // The forward balance stops before `dateFrom`: 40 + 220 - 11 + 110 - 60 = 299, without the
    // receipt of 10 from 31-03.
    ASSERT_EQ(lines.size(), 11u);
    // Before 11-03: the February adjustment, both March invoices and the three adjustments and
    // the receipt up to the 10th.
    EXPECT_EQ(lines[9], " Br Forward" + std::string(38, ' ') + core::FormatMoney(299, 12));
    EXPECT_EQ(lines[10], "# 1" + std::string(135, '_'));
}

TEST_F(Statements, TheTestsLeaveCustomersOut) {
    const std::string head =
        CustomerRow("000001", "HEAD", "H", {0, 50, 0, 0}, {{"EMAIL", "h@frames.example"}});
    const std::string branch = CustomerRow("000002", "BRANCH", "B", {0, 0, 0, 0}, {{"HEADOFFICE", "000001"}});
    // This row differs from the other two in the fields under test: it alone is given trade, a
    // type and a rep. The rep code is blank-padded text and must still match the number 7. Its
    // balance of -5 fails a minimum of 0, while the branch's 0 passes.
    const std::string plain = CustomerRow("000003", "PLAIN", "P", {-5, 0, 0, 0},
                                          {{"TRADE", "T"}, {"CUSTTYPE", "02"}, {"REPCODE", "  7"}});
    // The three flags are the expected answers for the head office, the branch and PLAIN, in that
    // order.
    struct Case {
        const char* what;
        std::function<void(StatementChoice&)> set;
        bool head, branch, plain;
    } cases[] = {
        {"nothing", [](StatementChoice&) {}, true, true, true},
        {"trade only", [](StatementChoice& c) { c.tradeOnly = true; }, false, false, true},
        {"wholesale only", [](StatementChoice& c) { c.wholesaleOnly = true; }, true, true, false},
        {"type 2",
         [](StatementChoice& c) {
             c.lists.anyType = false;
             // The list is indexed by customer type, so the third entry selects type 2, stored as
             // "02".
             c.lists.typeSelected = {false, false, true};
         },
         false, false, true},
        {"type 1 only",
         [](StatementChoice& c) {
             c.lists.anyType = false;
             // Selecting type 1 alone drops PLAIN, and also the two rows given no type.
             c.lists.typeSelected = {false, true};
         },
         false, false, false},
        {"rep 7",
         [](StatementChoice& c) {
             c.lists.anyRep = false;
             c.lists.repsSelected = {7};
         },
         false, false, true},
        {"current or older", [](StatementChoice& c) { c.ageOption = 1; }, false, false, true},
        {"30 days or older", [](StatementChoice& c) { c.ageOption = 2; }, true, false, true},
        {"90 days or older", [](StatementChoice& c) { c.ageOption = 4; }, true, false, true},
        {"minimum 0", [](StatementChoice& c) { c.minimumCheck = true; }, true, true, false},
        {"no branches", [](StatementChoice& c) { c.noBranches = true; }, true, false, true},
        {"pdf", [](StatementChoice& c) { c.pdf = true; }, true, false, false},
        {"pdf, ticked only", [](StatementChoice& c) { c.pdf = c.emailTickedOnly = true; }, false, false,
         true},
        {"pdf, either", [](StatementChoice& c) { c.pdf = c.eitherEmail = true; }, true, false, true},
    };
    for (const Case& c : cases) {
        StatementChoice ch;
        c.set(ch);
        EXPECT_EQ(receivables::StatementSelects(ch, head), c.head) << c.what;
        EXPECT_EQ(receivables::StatementSelects(ch, branch), c.branch) << c.what;
        EXPECT_EQ(receivables::StatementSelects(ch, plain), c.plain) << c.what;
    }
    StatementChoice ch;
    ch.pdf = ch.accountEmailOnly = true;
    // PLAIN's row here has no EMAIL, yet it passes through its accounts address.
    // `StatementSelects` also leaves the address it settled on in `core::EmailAddress`, which the
    // next line reads.
    EXPECT_TRUE(receivables::StatementSelects(ch, plain));
    EXPECT_EQ(core::EmailAddress, "accounts@plain.example");
    // Works on a copy of the head office row. The 44-character address is spread over two fields,
    // so selection has to join them again.
    std::string longAddress = head;
    records::SetCustomerEmail(longAddress, "accounts.dept@harbour-framing-company.com.au");
    ch = {};
    ch.pdf = true;
    EXPECT_TRUE(receivables::StatementSelects(ch, longAddress));
    EXPECT_EQ(core::EmailAddress, "accounts.dept@harbour-framing-company.com.au") << "EMAIL and EMAIL2";
}

TEST_F(Statements, AStatementAsPdfCarriesItsLinesForEachSelectedCustomer) {
    // The letterhead takes its name from this shared record, so it is filled before the run.
    core::ConfigRecord1 = records::BusinessDetails.blankRecord();
    records::BusinessDetails.set(core::ConfigRecord1, "BusinessName", "Acme Frames");
    choice.statement = choice.pdf = choice.remittance = true;
    choice.emailText = "Hello";
    const Lines lines = Run();
    // Only the head office has a usable address.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "PDFinstructions"), 1);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "EndDoc"), 1);
    EXPECT_EQ(lines[5], "#_ email h@frames.example _#");
    EXPECT_EQ(lines[4 + 31], "`bi1406" + core::PadRight("Acme Frames", 32))
        << "the letterhead after the block";
    EXPECT_EQ(lines.back(), "EndDoc");
    // The remittance slip asks for the closing balance of the head office, the 289 that ends its
    // listing above.
    EXPECT_EQ(lines[lines.size() - 2], "`b 1210Balance Owing  $289.00" + std::string(50, ' ') +
                                           "Amount Remitted $...................");
}

} // namespace
