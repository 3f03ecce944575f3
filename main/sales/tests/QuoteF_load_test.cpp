// Loading a stored quote into the quote editor by its number.
#include "main/jobs/temp_task_file.h"
#include "main/sales/screens/FullDet.h"
#include "main/sales/screens/QuoteF.h"
#include "platform/ui/vb.h"
#include "quote_fixture.h"

namespace {

using namespace quote_tests;

// Each test adds the rows it still needs, calls MakeTables, opens a QuoteF and loads quotes by
// typing into its number box. MakeTables has to follow the last change to rows, since it turns
// them into tables. The rows below are shared: a changed price or quantity alters totals expected
// in several tests.
class QuoteLoadTest : public QuoteTest {
  protected:
    void SetUp() override {
        QuoteTest::SetUp();
        // Customer 000003 names 000001 as its head office, so a quote can be stored under one and
        // show the other. There is no customer 000077, which quote 15 refers to. Quotes for 000009
        // turn WebQuoteFlag on.
        rows["customer"] = {
            CustomerRow("000001", "SMITH", {{"NAME", "Smith Framing"}, {"EMAIL", "smith@example.com"}}),
            CustomerRow("000003", "BRANCH", {{"NAME", "Smith Branch"}, {"HEADOFFICE", "000001"}}),
            CustomerRow("000009", "PENCUSINP ", {{"NAME", "Web quotes"}}),
        };
        rows["Product"] = {ProductRow("FRAME1", "Oak frame 40x50", "   12.50"),
                           ProductRow("MATT", "Matt board", "    2.00")};
        rows["Job"] = {Record(records::Job, {{"JOBNUM", "00000020"},
                                             {"JOBTYPE", "2"},
                                             {"DATE", "20261202"},
                                             {"DUEDATE", "20261220"},
                                             {"DISCOUNT", "10%"}}),
                       Record(records::Job, {{"JOBNUM", "00000021"}, {"JOBTYPE", "2"}, {"DATE", "20261203"}})};
        // The three amounts of a task are per unit and are multiplied by its quantity. Job 20
        // gives 2 x 10 + 20 = 40, 2 x 50 + 100 = 200 and 2 x 5 + 10 = 20, the figures expected in
        // JobTaskTotals 1, 2 and 4.
        rows["Task"] = {TaskRow("00000020", "01", "Float mount", "   2", "   10.00", "   50.00", "    5.00"),
                        TaskRow("00000020", "02", "Canvas stretch", "   1", "   20.00", "  100.00", "   10.00"),
                        TaskRow("00000021", "01", "Print frame", "   3", "    1.00", "   10.00", "    1.00")};
        // Quote 13 has a branch and a tax code, 14 is converted, 15 has an unknown customer and 16
        // is a web quote with a job of one task. The order number of quote 12 is too long for
        // ORDERNUM: its ten characters are joined to the "89 " that ends FILL2 and trimmed, giving
        // PO-123456789.
        rows["Quote"] = {
            QuoteRow("00000012", "000001",
                     {{"TRADE", "1"},
                      {"INVTYPE2", "2"},
                      {"REFERENCE", "  Gallery wall   "},
                      {"ORDERNUM", "PO-1234567"},
                      {"DEPT", "ART "},
                      {"DEPOSIT", "   50.00"},
                      {"DISCOUNT", " 5%     "},
                      {"JOBNUM", "00000020"},
                      {"FILL2", "ab20261201" "1" "0" "89 "},
                      {"EMAIL", "buyer@example.com"}}),
            QuoteRow("00000013", "000001", {{"BRANCHCODE", "000003"}, {"TAXCODE", "1"}, {"JOBNUM", "00000020"}}),
            QuoteRow("00000014", "000001", {{"CONVERTED", "1"}, {"UNFINISHED", "1"}}),
            QuoteRow("00000015", "000077"),
            QuoteRow("00000016", "000009", {{"JOBNUM", "00000021"}}),
        };
        // The mark after the quantity has two places. An X in the second means the line was
        // converted, so the first FRAME1 row is skipped on loading, while the row with # alone is
        // kept. GONE has no row in Product.
        rows["Qprod"] = {QprodRow("00000012", "FRAME1", "   3", "#X", "   80.00"),
                         QprodRow("00000012", "FRAME1", "   2", "# ", "   75.00"),
                         QprodRow("00000012", "GONE", "   1", "  ", "    9.99"),
                         QprodRow("00000012", "MATT", "  10", "  ", "    4.50")};
        // Flag 0 marks a service line, and reading ends at the first other flag: Delivery and
        // Hanging are loaded, and the last row stays out although its flag is 0.
        rows["Qserv"] = {QservRow("00000012", "0", "Delivery", "  1", "   25.00"),
                         QservRow("00000012", "0", "Hanging", "  2", "   15.00"),
                         QservRow("00000012", "1", "Not a line", "  1", "    1.00"),
                         QservRow("00000012", "0", "After the end", "  1", "    1.00")};
        rows["Qdeliv"] = {Record(records::Qdeliv, {{"INVNUM", "00000012"}, {"FLAG", "0"}, {"DESCRIPTN", "Deliver to rear"}}),
                          Record(records::Qdeliv, {{"INVNUM", "00000012"}, {"FLAG", "1"}, {"DESCRIPTN", "Thanks"}})};
    }
};

TEST_F(QuoteLoadTest, StoredQuoteFillsTheEditor) {
    MakeTables();
    sales::QuoteF form;
    Open(form);
    EnterNumber(form, "12");
    EXPECT_EQ(form.Text1(0).Text(), "00000012");
    EXPECT_EQ(form.DocumentState, 1);
    EXPECT_TRUE(form.Command7.Enabled());
    EXPECT_EQ(form.WebQuoteFlag, 0);
    EXPECT_EQ(form.Text1(1).Text(), "SMITH"); // the box has the focus: its trailing blanks go
    EXPECT_EQ(records::Customer.get(core::MasterRecord, "CODE"), "000001");
    EXPECT_EQ(form.Text1(2).Text(), "01-12-2026");
    EXPECT_EQ(form.Text1(3).Text(), "PO-123456789");
    EXPECT_EQ(form.Text1(4).Text(), "ART");
    EXPECT_EQ(form.Text1(5).Text(), "Gallery wall");
    EXPECT_EQ(form.Text1(6).Text(), "5%");
    EXPECT_EQ(form.Text1(7).Text(), "buyer@example.com");
    EXPECT_EQ(form.Label2.Caption(), "50.00");
    EXPECT_EQ(core::PriceLevel, 1);
    EXPECT_DOUBLE_EQ(core::GstRate, 0.1);
    EXPECT_EQ(core::DocumentDate, ""); // set only when the date box is left
    EXPECT_EQ(form.Check1(1).Value(), ui::vbUnchecked);
    EXPECT_EQ(form.Check1(2).Value(), ui::vbChecked);
    EXPECT_EQ(form.Check1(3).Value(), ui::vbUnchecked);
    EXPECT_EQ(form.Check1(4).Value(), ui::vbChecked);
    EXPECT_EQ(form.Check1(6).Value(), ui::vbUnchecked);
    EXPECT_EQ(core::TrimRight(form.Combo1(2).Text()), "Deliver to rear");
    EXPECT_EQ(core::TrimRight(form.Combo1(1).Text()), "Thanks");

    // The converted line is left out; the others keep their quantity, mark and price.
    auto line = [](const std::string& code, const std::string& description, const std::string& block,
                   const std::string& price, const std::string& amount, const std::string& cost) {
        // The fixed layout is code 9, description 32, quantity and mark 6, then price, amount and
        // cost at 8 each. With the separators and the T that makes 78 characters.
        return core::PadRight(code, 9) + " " + core::PadRight(description, 32) + " " + block + " " + price + " " +
               amount + " T " + cost;
    };
    // FRAME1 gives 2 x 75.00 = 150.00 and a cost of 2 x 12.50 = 25.00. GONE keeps its stored
    // quantity and price but has no product to take a cost from. The amounts add up to 150.00 +
    // 9.99 + 45.00 = 204.99, the total in Label1(27).
    const std::vector<std::string> products = {
        line("FRAME1", "Oak frame 40x50", "   2# ", "   75.00", "  150.00", "   25.00"),
        line("GONE", "DELETED PRODUCT!! Do NOT Save!", "   1  ", "    9.99", "    9.99", "    0.00"),
        line("MATT", "Matt board", "  10  ", "    4.50", "   45.00", "   20.00"),
    };
    ASSERT_EQ(form.List1(0).ListCount(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(sales::ProductLines[static_cast<size_t>(i)], products[static_cast<size_t>(i)]);
        EXPECT_EQ(form.List1(0).List(i), products[static_cast<size_t>(i)]);
    }
    EXPECT_EQ(sales::ProductLines[3], "");
    EXPECT_EQ(form.Label1(27).Caption(), "  Total $204.99 ex");
    ASSERT_EQ(form.List1(1).ListCount(), 2);
    EXPECT_EQ(sales::ServiceLines[1], core::PadRight("Hanging", 55) + "   2    15.00    30.00");
    EXPECT_EQ(form.Label1(28).Caption(), "  Total $55.00 ex");

    // The job: its tasks into file 4 and the list, its totals less its 10 % discount.
    EXPECT_EQ(jobs::JobNumber, "00000020");
    EXPECT_EQ(jobs::JobCharges[1], "20261202");
    EXPECT_EQ(core::TrimRight(jobs::JobCharges[3]), "10%");
    ASSERT_EQ(jobs::TaskCount(), 2);
    EXPECT_EQ(TaskFileRecord(2), rows["Task"][1]);
    ASSERT_EQ(form.List1(2).ListCount(), 2);
    EXPECT_EQ(form.List1(2).List(0), " 1    2 " + core::PadRight("Float mount", 32));
    // Entry 5 is the job's discount, 10% of 200 = 20, and entry 6 the GST on it, 20 x 0.1 = 2.
    // Entry 3 equals the 200 plus the 20 of entry 4. The caption below takes 200 - 20 = 180.
    EXPECT_DOUBLE_EQ(jobs::JobTaskTotals[1], 40);
    EXPECT_DOUBLE_EQ(jobs::JobTaskTotals[2], 200);
    EXPECT_DOUBLE_EQ(jobs::JobTaskTotals[3], 220);
    EXPECT_DOUBLE_EQ(jobs::JobTaskTotals[4], 20);
    EXPECT_DOUBLE_EQ(jobs::JobTaskTotals[5], 20);
    EXPECT_DOUBLE_EQ(jobs::JobTaskTotals[6], 2);
    EXPECT_EQ(form.Label1(29).Caption(), "  Total $180.00 Ex");
    EXPECT_TRUE(form.Text1(1).HasFocus());

    // The lines need the date box left once.
    ui.ExpectMsgBox("Need customer/date first!");
    // Loading filled the date box without setting DocumentDate, so the button refuses. The click
    // still moves the focus out of the customer box, and the customer code is then expected in
    // Label1(19).
    ui.Click(form.Command1);
    EXPECT_EQ(form.Label1(19).Caption(), "000001");
    // Two moves are needed: the first enters the date box, the second leaves it, and leaving is
    // what sets DocumentDate.
    ui.Focus(form.Text1(2));
    ui.Focus(form.Text1(5));
    ui.Click(form.Command1);
    EXPECT_EQ(opened, std::vector<std::string>{"InvProds"});
    // The load writes "ex" and the button path "Ex", so the capital shows that the total was
    // written again after InvProds.
    EXPECT_EQ(form.Label1(27).Caption(), "  Total $204.99 Ex");
}

TEST_F(QuoteLoadTest, BranchQuoteShowsTheBranchAndItsTaxCodeChargesNoGst) {
    MakeTables();
    sales::QuoteF form;
    Open(form);
    // Quote 12 comes first so that its lines and deposit would still be on the screen if loading
    // 13, which has neither, did not clear them.
    EnterNumber(form, "12");
    EnterNumber(form, "13");
    EXPECT_EQ(form.Text1(1).Text(), "BRANCH");
    EXPECT_EQ(form.Combo1(0).ListIndex(), 1);
    EXPECT_EQ(core::GstFree, 1);
    EXPECT_EQ(core::GstRate, 0.0);
    // Quote 13 has the same job and discount as quote 12, where this entry was 2. The GST rate of
    // 0 makes it 0.
    EXPECT_DOUBLE_EQ(jobs::JobTaskTotals[6], 0);
    EXPECT_EQ(form.List1(0).ListCount(), 0);
    EXPECT_EQ(form.Label2.Caption(), "");

    // Another quote with fewer tasks leaves only its own in file 4.
    EnterNumber(form, "16");
    EXPECT_EQ(form.WebQuoteFlag, 1);
    // Job 20 had two tasks, so a record left over from it would make this count 2. The total below
    // is 3 x 10.00 = 30.00, with no discount carried over either.
    EXPECT_EQ(jobs::TaskCount(), 1);
    EXPECT_EQ(TaskFileRecord(1), rows["Task"][2]);
    EXPECT_EQ(form.Label1(29).Caption(), "  Total $30.00 Ex");

    // Back to a new quote: the job and deposit go, and the customer with them.
    EnterNumber(form, "");
    EXPECT_EQ(form.DocumentState, 0);
    EXPECT_EQ(jobs::TaskCount(), 0);
    EXPECT_EQ(jobs::JobNumber, "");
    EXPECT_EQ(form.List1(2).ListCount(), 0);
    EXPECT_EQ(form.Text1(1).Text(), "");
}

// However the clerk leaves a stored quote for a new one, nothing of the stored quote stays on the
// screen to be saved with the new quote: it starts as a save leaves the screen.
TEST_F(QuoteLoadTest, ANewQuoteAfterAStoredOneStartsClean) {
    MakeTables();
    sales::QuoteF form;
    Open(form);
    struct Case {
        const char* number;
        const char* message;
    };
    // A null message means that no box is expected. 99 and 14 are refused, and a refusal has to
    // clear the screen as fully as asking for a new quote does.
    const Case cases[] = {
        {"0", nullptr},
        {"", nullptr},
        {"99", "Quote number does not exist!  Leave blank or enter zero for a new quote."},
        {"14", "Quote has been Converted to an Invoice!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        EnterNumber(form, "12");
        // These two asserts stop the test if quote 12 did not load, because a screen that was
        // already empty would pass the checks below.
        ASSERT_EQ(form.Text1(3).Text(), "PO-123456789");
        ASSERT_EQ(form.Label1(27).Caption(), "  Total $204.99 ex");
        if (c.message) ui.ExpectMsgBox(c.message);
        EnterNumber(form, c.number);
        ui.VerifyAllShown();
        EXPECT_EQ(form.Text1(0).Text(), "00000000");
        for (int box = 1; box <= 7; ++box)
            EXPECT_EQ(form.Text1(box).Text(), "") << "box " << box;
        for (int label : {16, 19, 21, 22, 23, 24, 26, 27, 28, 29, 31})
            EXPECT_EQ(form.Label1(label).Caption(), "") << "label " << label;
        // The number stays 43 on each pass, since nothing is saved in between.
        EXPECT_EQ(form.Label1(3).Caption(), "00000043");
        EXPECT_EQ(form.Label2.Caption(), "");
        // Tick 5 is not in this list because a new quote starts with it checked, as QuoteF_test
        // expects on opening.
        for (int tick : {1, 2, 3, 4, 6})
            EXPECT_EQ(form.Check1(tick).Value(), ui::vbUnchecked) << "tick " << tick;
        EXPECT_EQ(form.Combo1(0).ListIndex(), 0);
        EXPECT_EQ(core::TrimRight(form.Combo1(1).Text()), "");
        EXPECT_EQ(core::TrimRight(form.Combo1(2).Text()), "");
        EXPECT_EQ(form.List1(0).ListCount() + form.List1(1).ListCount() + form.List1(2).ListCount(), 0);
        EXPECT_EQ(form.DocumentState, 0);
        EXPECT_EQ(core::PriceLevel, 0);
        EXPECT_TRUE(form.LoadedQuote.empty());
    }

    // The new quote takes its customer's own e-mail and stores none of quote 12's texts.
    EnterCustomer(form, "SMITH");
    EXPECT_EQ(form.Text1(7).Text(), "smith@example.com");
    EnterDate(form, "02-12-2026");
    // The callback runs when Command1 opens InvProds and puts one line into ProductLines, which
    // gives the quote something to save.
    standIns["InvProds"] = [] { sales::ProductLines[0] = sales_tests::ProductLine("MATT", 1, 2); };
    ui.Click(form.Command1);
    ui.ExpectMsgBox("Quote  saved!");
    ui.ExpectMsgBox("Print Quote?", ui::vbNo);
    ui.Click(form.Command4);
    ui.VerifyAllShown();
    const std::string header = jobs_tests::StoredRecords(folder.prefix(), "Quote").back();
    EXPECT_EQ(records::Quote.get(header, "INVNUM"), "00000043");
    // Joining the four fields lets one comparison cover them: the 0.00 comes from the deposit, and
    // the other three have to be blank.
    EXPECT_EQ(core::Trim(records::Quote.get(header, "ORDERNUM") + records::Quote.get(header, "REFERENCE") +
                         records::Quote.get(header, "DEPT") + records::Quote.get(header, "DEPOSIT")),
              "0.00");
    EXPECT_EQ(records::Quote.get(header, "JOBNUM"), std::string(8, ' '));
    EXPECT_EQ(form.Label1(3).Caption(), "00000044");
}

TEST_F(QuoteLoadTest, NumbersThatCannotBeLoadedLeaveANewQuote) {
    MakeTables();
    sales::QuoteF form;
    Open(form);
    struct Case {
        std::string number, message;
        int answer;
    };
    const Case cases[] = {
        {"99", "Quote number does not exist!  Leave blank or enter zero for a new quote.", ui::vbOK},
        {"14", "Quote has been Converted to an Invoice!", ui::vbOK},
        {"15", "Problem: Customer referenced in this Quote was not found!  Proceed anyway?", ui::vbNo},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        ui.ExpectMsgBox(c.message, c.answer);
        EnterNumber(form, c.number);
        EXPECT_EQ(form.Text1(0).Text(), "00000000");
        EXPECT_EQ(form.DocumentState, 0);
        EXPECT_FALSE(form.Command7.Enabled());
    }
    EnterCustomer(form, "SMITH");
    ui.ExpectMsgBox("Problem: Customer referenced in this Quote was not found!  Proceed anyway?", ui::vbYes);
    EnterNumber(form, "15");
    EXPECT_EQ(form.Text1(0).Text(), "00000015");
    EXPECT_EQ(form.DocumentState, 1);
    // After Yes the quote is loaded without a customer. SMITH is only the text typed before, and
    // MasterRecord is empty, so the text in the box does not prove that a customer is chosen.
    EXPECT_EQ(form.Text1(1).Text(), "SMITH");
    EXPECT_EQ(core::MasterRecord, "");
}

TEST_F(QuoteLoadTest, QuoteWithMoreLinesThanTheListsHoldIsNotLoaded) {
    // The limits are 500 product and 100 service lines. Quote 30 sits exactly on both, 31 is one
    // over the first and 32 one over the second, so each limit is tested alone.
    for (const auto& [number, products, services] : {std::tuple{"00000030", 500, 100}, std::tuple{"00000031", 501, 0},
                                                      std::tuple{"00000032", 0, 101}}) {
        rows["Quote"].push_back(QuoteRow(number, "000001"));
        for (int i = 0; i < products; ++i)
            rows["Qprod"].push_back(QprodRow(number, "MATT", "   1", "  ", "    1.00"));
        for (int i = 0; i < services; ++i)
            rows["Qserv"].push_back(QservRow(number, "0", "Service", "  1", "    1.00"));
    }
    rows["Qprod"].push_back(QprodRow("00000030", "MATT", "   1", " X", "    1.00")); // converted: not counted
    MakeTables();
    sales::QuoteF form;
    Open(form);
    EnterNumber(form, "30");
    EXPECT_EQ(form.List1(0).ListCount(), 500);
    EXPECT_EQ(form.List1(1).ListCount(), 100);
    EXPECT_EQ(sales::ProductLines[500], "");
    // Quote 30 is still loaded when 31 is entered, so the empty list shows that a refused load
    // also clears what was there.
    for (const char* number : {"31", "32"}) {
        ui.ExpectMsgBox("Too many lines!");
        EnterNumber(form, number);
        EXPECT_EQ(form.Text1(0).Text(), "00000000");
        EXPECT_EQ(form.List1(0).ListCount(), 0);
        EXPECT_EQ(form.DocumentState, 0);
    }
}

// A web quote (taxable, its GST stored) loaded and broken down before the date box was ever left:
// the GST is that of the date the screen shows, as for any quote.
TEST_F(QuoteLoadTest, ALoadedWebQuoteShowsItsGstInTheBreakdown) {
    // The stored figures agree with the one line below: 6 x 15.85 = 95.10, and 95.10 + 9.51 =
    // 104.61.
    rows["Quote"].push_back(QuoteRow("00000017", "000009",
                                     {{"INVTYPE2", "4"},
                                      {"DATE", "20261210"},
                                      {"REFERENCE", "WEBSITE"},
                                      {"PRODTOTAL", "   95.10"},
                                      {"GST", "    9.51"},
                                      {"DISCBASE", "  95.10"}}));
    rows["Qprod"].push_back(QprodRow("00000017", "FRAME1", "   6", "  ", "   15.85"));
    MakeTables();
    std::vector<std::string> shown;
    // The callback opens a real FullDet over the quote and copies six captions into shown, because
    // details itself is gone when the callback returns.
    standIns["FullDet"] = [this, &shown] {
        sales::FullDet details;
        ui.Open(details);
        for (int label : {12, 13, 14, 33, 34, 35})
            shown.push_back(details.Label1(label).Caption());
        details.Unload();
    };
    sales::QuoteF form;
    Open(form);
    EnterNumber(form, "17");
    EXPECT_EQ(form.WebQuoteFlag, 1);
    EXPECT_EQ(form.Text1(2).Text(), "10-12-2026");
    ui.Click(form.Command6);
    EXPECT_EQ(shown, (std::vector<std::string>{"   95.10", "    9.51", "  104.61", "   95.10", "    9.51",
                                               "  104.61"}));
    // Command6 has taken the date from its box. After a plain load DocumentDate is still empty,
    // and the GST depends on it.
    EXPECT_EQ(core::DocumentDate, "20261210");

    // Loaded again and saved at once: the date in its box is the date stored.
    EnterNumber(form, "17");
    ui.ExpectMsgBox("Quote  saved!");
    ui.ExpectMsgBox("Print Quote?", ui::vbNo);
    ui.Click(form.Command4);
    ui.VerifyAllShown();
    std::string stored;
    // The first byte of a record is its deletion mark, blank while the record is live, so a
    // deleted copy of quote 17 is passed over.
    for (const std::string& quote : jobs_tests::StoredRecords(folder.prefix(), "Quote"))
        if (records::Quote.get(quote, "INVNUM") == "00000017" && quote[0] == ' ') stored = quote;
    EXPECT_EQ(records::Quote.get(stored, "DATE") + records::Quote.get(stored, "GST"), "20261210    9.51");
}

} // namespace
