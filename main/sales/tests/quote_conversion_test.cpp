// Converting stored quotes into unfinished invoices: the whole quote through the quote editor,
// chosen lines through the conversion itself.
#include "core/update_lock.h"
#include "main/sales/screens/InvProds.h"
#include "main/sales/screens/QuoteF.h"
#include "main/sales/screens/document_print.h"
#include "main/sales/quote_conversion.h"
#include "platform/print/printer.h"
#include "platform/print/recording.h"
#include "platform/ui/vb.h"
#include "quote_fixture.h"
#include "records/config1.h"
#include "records/invdeliv.h"
#include "records/invprod.h"
#include "records/invserv.h"

namespace {

using namespace quote_tests;

// Holds quote 12 with its product, service and delivery rows, plus the customer, job and stock
// figures a conversion reads or changes. SetUp only fills `rows`, so a test can still replace an
// entry before it calls MakeTables(), which writes them to disk. The expected figures in the tests
// are worked from these rows, so a quantity or price changed here has to be followed through them.
class QuoteConversionTest : public QuoteTest {
  protected:
    void SetUp() override {
        QuoteTest::SetUp();
        rows["customer"] = {
            CustomerRow("000001", "SMITH",
                        {{"NAME", "Smith Framing"}, {"CREDLIMIT", " 1000"}, {"CURRENT", "    800.00"}})};
        rows["Product"] = {ProductRow("FRAME1", "Oak frame", "   10.00"), ProductRow("MATT", "Matt board"),
                           ProductRow("GLASS", "Glass")};
        // FRAME1 starts with 5.00 in QUNPAIDPRO, the same as its quote line, while MATT has only
        // 1.00 against a line of 3, so taking that line off leads below zero.
        rows["prodmore"] = {Record(records::Prodmore,
                                   {{"CODE", "FRAME1"}, {"QUNPAIDPRO", "    5.00"}, {"ONUNFIN", "    1.00"}}),
                            Record(records::Prodmore,
                                   {{"CODE", "MATT"}, {"QUNPAIDPRO", "    1.00"}, {"ONUNFIN", "    0.00"}})};
        rows["Job"] = {
            Record(records::Job, {{"JOBNUM", "00000020"}, {"JOBTYPE", "2"}, {"DATE", "20261201"}})};
        rows["Quote"] = {QuoteRow("00000012", "000001",
                                  {{"INVTYPE2", "1"},
                                   {"REFERENCE", "Gallery wall"},
                                   {"DEPOSIT", "   50.00"},
                                   {"PRODTOTAL", "  120.00"},
                                   {"JOBNUM", "00000020"},
                                   {"EMAIL", "buyer@example.com"},
                                   {"DISCBASE", " 120.00"}})};
        // The two characters after the quantity are the mark and the line flag. The X on GLASS
        // says the line has already been converted, so a whole conversion leaves it behind and the
        // product lines editor does not list it.
        rows["Qprod"] = {QprodRow("00000012", "FRAME1", "   5", "  ", "   20.00"),
                         QprodRow("00000012", "MATT", "   3", "# ", "    5.00"),
                         QprodRow("00000012", "GLASS", "   1", " X", "    9.00")};
        rows["Qserv"] = {QservRow("00000012", "0", "Delivery", "  1", "   25.00")};
        rows["Qdeliv"] = {
            Record(records::Qdeliv, {{"INVNUM", "00000012"}, {"FLAG", "0"}, {"DESCRIPTN", "Rear door"}})};
        // Counter 1 stands at 500, so 501 would come next; as that number is taken here, the first
        // conversion gets 00000502.
        rows["Invoice"] = {Record(records::Invoice, {{"INVNUM", "00000501"}})}; // counter 1 points at it
    }
    // Keeps the records that start with a blank, in stored order, which is what lets the tests
    // pick a record by its position.
    std::vector<std::string> Live(const records::Layout& layout) {
        std::vector<std::string> live;
        for (const auto& r : jobs_tests::StoredRecords(folder.prefix(), layout.name()))
            if (r[0] == ' ') live.push_back(r);
        return live;
    }
    // The position follows the order of the rows in SetUp: 0 is FRAME1 and 1 is MATT.
    std::string Prodmore(size_t i, const char* field) {
        return records::Prodmore.get(Live(records::Prodmore).at(i), field);
    }
};

// Follows one conversion from the button to the stored tables. The answers to the message boxes
// are queued before the click, because the click runs the conversion through to its end.
TEST_F(QuoteConversionTest, WholeQuoteBecomesAnUnfinishedInvoice) {
    folder.writeFile("Q00000012.txt", "Hang at eye level");
    MakeTables();
    sales::QuoteF form;
    Open(form);
    EnterNumber(form, "12");
    EnterDate(form, "01-12-2026"); // leaving the customer box on the way shows the customer
    ui.ExpectMsgBox("Convert Quote to Next Invoice Number.  Proceed?", ui::vbYes);
    ui.ExpectMsgBox("Quote 00000012 converted to unfinished invoice 00000502.");
    ui.ExpectMsgBox("Print Invoice?", ui::vbNo);
    ui.Click(form.Command7);

    const auto quote = Live(records::Quote).at(0);
    EXPECT_EQ(quote.substr(9, 1) + quote.substr(12, 1), "11");
    const auto invoices = Live(records::Invoice);
    // Invoice 501 was there before, so the new one is second. The assertion stops the test before
    // invoices[1] could be read past the end.
    ASSERT_EQ(invoices.size(), 2u);
    const std::string& h = invoices[1];
    // The checks that follow cut the header by byte position, so its full length is settled first.
    ASSERT_EQ(h.size(), 256u);
    EXPECT_EQ(h.substr(1, 8), "00000502");
    EXPECT_EQ(h.substr(9, 1) + h.substr(11, 1) + h.substr(12, 1), "111");
    EXPECT_EQ(h.substr(15, 8), "20261214");
    EXPECT_EQ(records::Invoice.get(h, "DEPOSIT") + records::Invoice.get(h, "JOBNUM"), "   50.0000000020");
    EXPECT_EQ(h.substr(183, 22), std::string(22, ' '));
    EXPECT_EQ(records::Invoice.get(h, "EMAIL"), core::PadRight("buyer@example.com", 44));
    EXPECT_EQ(records::Invoice.get(h, "DISCBASE"), " 120.00");
    // GLASS is missing because its stored line already carried the X, and the # of MATT travels
    // with its line.
    EXPECT_EQ(Live(records::Invprod), (std::vector<std::string>{" 00000502FRAME1      5     20.00",
                                                                " 00000502MATT        3#     5.00"}));
    EXPECT_EQ(Live(records::Invserv).at(0).substr(1, 9), "000005020");
    EXPECT_EQ(Live(records::Invdeliv).size(), 1u);
    // FRAME1 has a line of 5: 5 - 5 = 0 on unpaid quotes and 1 + 5 = 6 on unfinished invoices.
    EXPECT_EQ(Prodmore(0, "QUNPAIDPRO") + Prodmore(0, "ONUNFIN"), "    0.00    6.00");
    // MATT has a line of 3: 1 - 3 = -2 and 0 + 3 = 3.
    EXPECT_EQ(Prodmore(1, "QUNPAIDPRO") + Prodmore(1, "ONUNFIN"), "   -2.00    3.00"); // no floor
    // Converting the whole quote takes its job from type 2 to type 0; converting chosen lines
    // leaves the type alone.
    EXPECT_EQ(records::Job.get(Live(records::Job).at(0), "JOBTYPE"), "0");
    EXPECT_EQ(folder.readFile("V00000502.txt"), "Hang at eye level");
    EXPECT_EQ(core::LastConvertedInvoice, "00000502");
    EXPECT_EQ(form.Label1(32).Caption(), "Last Unfinished Inv # 00000502");
    EXPECT_FALSE(form.Command7.Enabled());
    EXPECT_EQ(form.Text1(0).Text(), "");
    EXPECT_EQ(form.List1(0).ListCount(), 0);
}

// After a conversion the screen is the one a save leaves: nothing of the quote in its boxes, the
// next quote number shown, a customer entered next shown in full, Esc closing at once.
TEST_F(QuoteConversionTest, TheScreenAfterAConversionIsTheScreenAfterASave) {
    MakeTables();
    // The save goes first and both passes share tables made once, so the conversion works on the
    // data the save left. Invoice 00000502 is still expected, as the save makes no invoice.
    for (bool convert : {false, true}) {
        SCOPED_TRACE(convert ? "conversion" : "save");
        sales::QuoteF form;
        Open(form);
        if (convert) {
            EnterNumber(form, "12");
            EnterDate(form, "01-12-2026");
            // Shows that the quote's address did reach the box; otherwise finding the box blank
            // after the conversion would prove nothing.
            ASSERT_EQ(form.Text1(7).Text(), "buyer@example.com");
            ui.ExpectMsgBox("Convert Quote to Next Invoice Number.  Proceed?", ui::vbYes);
            ui.ExpectMsgBox("Quote 00000012 converted to unfinished invoice 00000502.");
            ui.ExpectMsgBox("Print Invoice?", ui::vbNo);
            ui.Click(form.Command7);
        } else {
            EnterCustomer(form, "SMITH");
            EnterDate(form, "01-12-2026");
            ui.Type(form.Text1(7), "buyer@example.com");
            // The product lines are shared run state, so one is put there directly instead of
            // through the line editor.
            sales::ProductLines[0] = sales_tests::ProductLine("FRAME1", 2, 20);
            ui.ExpectMsgBox("Quote  saved!");
            ui.ExpectMsgBox("Print Quote?", ui::vbNo);
            ui.Click(form.Command4);
        }
        // Checked inside the loop, so a message the save pass failed to show is reported under
        // that pass.
        ui.VerifyAllShown();
        EXPECT_TRUE(form.Text1(0).HasFocus());
        EXPECT_EQ(form.Text1(0).Text(), "");
        EXPECT_EQ(form.Text1(7).Text(), "");
        // Asked of the counter at this point instead of written out, so the same check holds for
        // both passes.
        EXPECT_EQ(form.Label1(3).Caption(), core::NextNumber(8, 0));
        EXPECT_EQ(form.Label1(19).Caption(), "");

        // The key is stored as SMITH, so this also covers finding a customer typed in lower case.
        EnterCustomer(form, "smith");
        EXPECT_EQ(form.Label1(19).Caption(), "000001");
        EXPECT_EQ(form.Label1(16).Caption(), core::PadRight("Smith Framing", 32));
        ui.Focus(form.Text1(0));
        ui.PressKey(ui::vbKeyEscape);
        EXPECT_FALSE(form.IsLoaded());
    }
}

TEST_F(QuoteConversionTest, CreditQuestionComesOnlyWhenTheLimitIsExceeded) {
    MakeTables();
    sales::QuoteF form;
    Open(form);
    struct Case {
        std::string limit, balance;
        double total;
        bool whole;
        std::string question;
    };
    // A limit of 0 or 0.1 raises no question even on a balance of 5000. With a limit of 1000, 800
    // + 200 just fits and 800.01 + 200 does not. A total of 0 asks nothing although the balance is
    // already over, and the wording depends on whether the whole quote or chosen lines are
    // converted.
    const Case cases[] = {
        {"    0", "  5000.00", 500, true, ""},
        {"  0.1", "  5000.00", 500, true, ""},
        {" 1000", "   800.00", 200, true, ""}, // balance and total exactly at the limit
        {" 1000", "   800.01", 200, true, "The customer credit limit will be exceeded!  Proceed anyway!"},
        {" 1000", "  5000.00", 0, false, ""},
        {" 1000", "  5000.00", 10, false,
         "The customer credit limit will be exceeded!  Do you wish to Proceed?"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.limit + " " + c.balance);
        // The question takes the customer's limit and balance from this shared record, not from an
        // argument.
        core::MasterRecord = CustomerRow("000001", "SMITH", {{"CREDLIMIT", c.limit}, {"CURRENT", c.balance}});
        core::GstFree = 0;
        sales::QuoteEntry entry;
        // Under tax code 0 the GST would count as well: 200 would become 220, and the third case,
        // 800 + 220, would go over its limit of 1000.
        entry.taxCode = 1; // no GST, whatever GstFree says: the total is the lines'
        sales::DocumentFigures figures;
        if (c.total > 0) figures.productLines = {sales_tests::ProductLine("FRAME1", 1, c.total)};
        EXPECT_EQ(sales::ConversionCreditQuestion(entry, figures, c.whole), c.question);
    }
}

TEST_F(QuoteConversionTest, ChosenLinesGoToTheirOwnInvoiceAndAreMarked) {
    // The reference has 20 characters, the longest that still takes the quote number: 20 + a space
    // + the 9 of Q00000012 fill the 30 of the field.
    rows["Quote"][0] = QuoteRow("00000012", "000001",
                                {{"INVTYPE2", "1"},
                                 {"REFERENCE", "Twenty chars exactly"},
                                 {"JOBNUM", "00000020"},
                                 {"JOBCOST", "   10.00"}});
    MakeTables();
    sales::QuoteF form;
    Open(form);
    EnterNumber(form, "12");
    // The FRAME1 line was edited to 7 since the save: the stored 5 is what goes back.
    sales::QuoteConversion c;
    c.quoteNumber = "00000012";
    c.whole = false;
    // The arguments are code, quantity, price, the # mark and the unit cost, so FRAME1 brings a
    // cost of 7 x 10 and MATT none.
    c.chosenLines = {sales_tests::ProductLine("FRAME1", 7, 20, false, 10),
                     sales_tests::ProductLine("MATT", 3, 5, true)};
    sales::ConvertQuote(c);
    ASSERT_TRUE(c.converted);
    EXPECT_EQ(c.invoiceNumber, "00000502");
    const std::string h = Live(records::Invoice).at(1);
    EXPECT_EQ(records::Invoice.get(h, "REFERENCE"), core::PadRight("Twenty chars exactly Q00000012", 30));
    // Worked from the chosen lines: cost 7 x 10 = 70, products 7 x 20 + 3 x 5 = 155, and GST at
    // 10% of that. The quote's JOBCOST of 10.00 is not added to the cost.
    EXPECT_EQ(records::Invoice.get(h, "COSTTOTAL") + records::Invoice.get(h, "PRODTOTAL") +
                  records::Invoice.get(h, "GST"),
              "   70.00  155.00   15.50");
    // Only the unmarked line counts towards this base: 7 x 20 = 140. The 15 for MATT is left out
    // because of its #.
    EXPECT_EQ(records::Invoice.get(h, "DISCBASE"), " 140.00");
    EXPECT_EQ(h.substr(134, 32), std::string(32, ' '));
    // The header handed back is the stored record byte for byte, so a caller can go on with it
    // without reading the invoice again.
    EXPECT_EQ(h, c.header);
    EXPECT_EQ(Live(records::Invprod), (std::vector<std::string>{" 00000502FRAME1      7     20.00",
                                                                " 00000502MATT        3#     5.00"}));
    const auto lines = Live(records::Qprod);
    // Byte 23 is the line flag. The first two were set by this conversion; GLASS had its X from
    // the start.
    EXPECT_EQ(lines[0].substr(23, 1) + lines[1].substr(23, 1) + lines[2].substr(23, 1), "XXX");
    // The two fields move by different quantities: the stored 5 comes off, 5 - 5 = 0, and the
    // edited 7 goes on, 1 + 7 = 8.
    EXPECT_EQ(Prodmore(0, "QUNPAIDPRO") + Prodmore(0, "ONUNFIN"), "    0.00    8.00");
    // Even with no line left to convert, a conversion of chosen lines leaves the quote itself
    // unconverted.
    EXPECT_EQ(records::Quote.get(Live(records::Quote).at(0), "CONVERTED"), "0");
    EXPECT_EQ(records::Job.get(Live(records::Job).at(0), "JOBTYPE"), "2");

    // None chosen: a header-only invoice, again with the services; a long reference stays.
    sales::QuoteConversion none;
    none.quoteNumber = "00000012";
    none.whole = false;
    sales::ConvertQuote(none);
    const std::string h2 = Live(records::Invoice).at(2);
    EXPECT_EQ(records::Invoice.get(h2, "PRODTOTAL"), "    0.00");
    // The service row is copied on every conversion of chosen lines, so the second invoice has one
    // too, while the product lines stay at the two of the first.
    EXPECT_EQ(Live(records::Invserv).size(), 2u);
    EXPECT_EQ(Live(records::Invprod).size(), 2u);
}

TEST_F(QuoteConversionTest, ProductLinesEditorConvertsTheSelectedLines) {
    MakeTables();
    sales::QuoteF form;
    Open(form);
    EnterNumber(form, "12");
    EnterDate(form, "01-12-2026");
    sales::InvProds editor;
    ui.Open(editor);
    // The stored quote has three lines, but GLASS is already converted and not offered. That makes
    // index 1, selected next, MATT.
    ASSERT_EQ(editor.List1(0).ListCount(), 2);
    editor.List1(0).SetSelected(1, true);
    ui.ExpectMsgBox("Convert Selected Quote Products to Next Invoice Number.  Proceed?", ui::vbYes);
    ui.ExpectMsgBox("Selected products from Quote 00000012 converted to unfinished invoice 00000502.");
    ui.ExpectMsgBox("Print Invoice?", ui::vbNo);
    ui.Click(editor.Command4);
    EXPECT_EQ(Live(records::Invprod), std::vector<std::string>{" 00000502MATT        3#     5.00"});
    ASSERT_EQ(editor.List1(0).ListCount(), 1);
    EXPECT_EQ(sales::ProductLineCode(editor.List1(0).List(0)), "FRAME1   ");
    EXPECT_TRUE(editor.IsLoaded());
    // The conversion ran from the product lines editor, yet the caption of the quote form behind
    // it has to follow.
    EXPECT_EQ(form.Label1(32).Caption(), "Last Unfinished Inv # 00000502");
    EXPECT_EQ(Live(records::Qprod).at(1).substr(23, 1), "X");
    editor.Unload();
}

// The printed documents need a page layout: 12 product lines a page.
class QuotePrintTest : public QuoteConversionTest {
  protected:
    // The printer is shared by the whole program, so the recording device goes in for each test,
    // after the base has set up its data.
    void SetUp() override {
        QuoteConversionTest::SetUp();
        core::ConfigRecord2 = records::DocumentLayout.blankRecord();
        records::DocumentLayout.set(core::ConfigRecord2, "ProductsPerPage", "12");
        records::DocumentLayout.set(core::ConfigRecord2, "TwipsPerLine", "200");
        print::ThePrinter().SetDevice(device);
    }
    // Printing leaves its mark on shared run state. The printer also gets a new device, so nothing
    // printed later lands in the one this test looked at.
    void TearDown() override {
        print::ThePrinter().SetDevice(std::make_shared<print::RecordingDevice>());
        core::ConfigRecord2.clear();
        core::PageCount = 1;
        core::CustomerCodeColumn = 0;
        core::PeriodTo.clear();
        sales::EmailMode = 0;
        sales::EmailCustomerRecord.clear();
        core::EmailAddress.clear();
        QuoteConversionTest::TearDown();
    }
    // Queues an answer to the print dialog. The document kind is checked while the dialog is up,
    // because the caller may set it back once printing is over. The offered choice is accepted
    // with only the device replaced.
    void ExpectPrinting(int documentKind) {
        ui.ExpectPrintDialog([this, documentKind](const print::PrintChoice& offered) {
            EXPECT_EQ(core::DocumentKind, documentKind);
            print::PrintChoice choice = offered;
            choice.device = device;
            return std::optional(choice);
        });
    }
    std::shared_ptr<print::RecordingDevice> device = std::make_shared<print::RecordingDevice>();
};

TEST_F(QuotePrintTest, ConvertedInvoiceIsPrintedAndTheEditorsTablesOpenAgain) {
    MakeTables();
    sales::QuoteF form;
    Open(form);
    EnterNumber(form, "12");
    EnterDate(form, "01-12-2026");
    ui.ExpectMsgBox("Convert Quote to Next Invoice Number.  Proceed?", ui::vbYes);
    ui.ExpectMsgBox("Quote 00000012 converted to unfinished invoice 00000502.");
    ui.ExpectMsgBox("Print Invoice?", ui::vbYes);
    // The kind is -1 while the invoice prints and must be back at the quote's 1 afterwards.
    ExpectPrinting(-1);
    ui.Click(form.Command7);
    EXPECT_GT(device->jobCount(), 0);
    EXPECT_EQ(core::DocumentKind, 1);
    EXPECT_EQ(sales::DialogOwnerIsEntryForm, 0);
    ASSERT_NE(core::DataHandles[31], nullptr); // the editor's whole table set
    // A result of 0 means found, so slot 4 can again look up the quote after the printing.
    EXPECT_EQ(core::FindRecord("00000012", 4), 0);
    EXPECT_TRUE(form.IsLoaded());
}

TEST_F(QuotePrintTest, SavedQuoteIsPrintedAndTheEditorCloses) {
    MakeTables();
    sales::QuoteF form;
    Open(form);
    EnterCustomer(form, "SMITH");
    EnterDate(form, "01-12-2026");
    sales::ProductLines[0] = sales_tests::ProductLine("FRAME1", 2, 20);
    ui.ExpectMsgBox("Quote  saved!");
    ui.ExpectMsgBox("Print Quote?", ui::vbYes);
    ExpectPrinting(1);
    ui.Click(form.Command4);
    EXPECT_GT(device->jobCount(), 0);
    EXPECT_EQ(core::PeriodTo, "20261201");
    EXPECT_EQ(core::CustomerCodeColumn, 30);
    // Printing a saved quote closes the editor, whereas printing a converted invoice leaves it
    // open.
    EXPECT_FALSE(form.IsLoaded());
}

TEST_F(QuoteConversionTest, ShortReferenceTakesTheQuoteNumber) {
    // One character below the limit: 19 + 1 + 9 = 29, so one blank fills the field.
    rows["Quote"][0] = QuoteRow("00000012", "000001", {{"REFERENCE", "Nineteen characters"}});
    MakeTables();
    sales::QuoteF form;
    Open(form);
    sales::QuoteConversion c;
    c.quoteNumber = "00000012";
    c.whole = false;
    sales::ConvertQuote(c);
    EXPECT_EQ(records::Invoice.get(c.header, "REFERENCE"),
              core::PadRight("Nineteen characters Q00000012", 30));
}

TEST_F(QuoteConversionTest, QuoteConvertedElsewhereMakesNoSecondInvoice) {
    // The flags are set in the table before the editor opens, as if another user had converted the
    // quote.
    rows["Quote"][0] = QuoteRow("00000012", "000001", {{"CONVERTED", "1"}, {"UNFINISHED", "1"}});
    MakeTables();
    sales::QuoteF form;
    Open(form);
    sales::QuoteConversion c;
    c.quoteNumber = "00000012";
    sales::ConvertQuote(c);
    EXPECT_FALSE(c.converted);
    EXPECT_EQ(c.message, "Quote has been Converted to an Invoice!");
    EXPECT_EQ(Live(records::Invoice).size(), 1u);
    // Counter 1 was not moved: the next number is still 501, so a refused conversion uses up none.
    EXPECT_EQ(core::NextNumber(1, 0), "00000501");
    // The early return must also let go of the update lock.
    EXPECT_FALSE(core::IsFileOpen(core::kUpdateLockFile));

    sales::QuoteConversion missing;
    missing.quoteNumber = "00000099";
    sales::ConvertQuote(missing);
    EXPECT_FALSE(missing.converted);
    // A quote that is not there gives no message, so callers have to look at `converted` and not
    // at the text.
    EXPECT_EQ(missing.message, "");
}

TEST_F(QuoteConversionTest, KindFourMovesOnlyTheUnfinishedCounterFeedsTheStockJobAndMakesAStandardInvoice) {
    rows["Quote"][0] = QuoteRow("00000012", "000001", {{"INVTYPE2", "4"}});
    // JOBTASK joins a job number and a task number: 00000020 and 01, the template task stored just
    // below.
    rows["Product"][0] =
        Record(records::Product, {{"CODE", "FRAME1"}, {"PRODTYPE", "1"}, {"JOBTASK", "0000002001"}});
    rows["Task"] = {TaskRow("00000020", "01", "Template", "   1", "    1.00", "    2.00", "    0.20")};
    MakeTables();
    sales::QuoteF form;
    Open(form);
    sales::QuoteConversion c;
    c.quoteNumber = "00000012";
    c.addToStockJob = true;
    sales::ConvertQuote(c);
    // Only one figure moves for kind 4: QUNPAIDPRO keeps its 5, and ONUNFIN goes from 1 to 1 + 5 =
    // 6.
    EXPECT_EQ(Prodmore(0, "QUNPAIDPRO") + Prodmore(0, "ONUNFIN"), "    5.00    6.00");
    // Counter 2 stands at 10, so the stock job started here is number 11.
    EXPECT_EQ(c.stockJob, "00000011") << "for the quote screen to show";
    // The new task is the last one stored. The template's quantity of 1 is multiplied by the 5
    // frames on the quote line.
    EXPECT_EQ(records::Task.get(Live(records::Task).back(), "QTY"), "   5");
    // Invoices have no kind "4": a true quote becomes a standard unfinished invoice.
    const std::string invoice = Live(records::Invoice).back();
    EXPECT_EQ(records::Invoice.get(invoice, "INVTYPE2") + records::Invoice.get(invoice, "UNFINISHED"), "01");
}

} // namespace
