// One day at the counter in one run of the program: the screens used one after another from the
// main menu, as a user would, on one data folder, with nothing reset between them beyond what the
// program resets itself. Each step checks what a value left behind by an earlier screen would
// have changed.
#include <QListWidget>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/formats.h"
#include "core/gst_rates.h"
#include "core/numbered_files.h"
#include "core/report/screens/Printing.h"
#include "core/run_state.h"
#include "core/table_access.h"
#include "core/tests/catalogue_tables.h"
#include "core/tests/data_folder_fixture.h"
#include "core/tests/genled_fixture.h"
#include "core/update_lock.h"
#include "main/customers/screens/screens.h"
#include "main/jobs/screens/AvailJob.h"
#include "main/jobs/screens/screens.h"
#include "main/jobs/task_state.h"
#include "main/screens/menu.h"
#include "main/products/screens/AdjustStock.h"
#include "main/products/screens/EdStock.h"
#include "main/products/screens/ProdSrch.h"
#include "main/products/screens/Product.h"
#include "main/products/screens/screens.h"
#include "main/sales/screens/ConsAction.h"
#include "main/sales/screens/InvProds.h"
#include "main/sales/screens/Invoice.h"
#include "main/sales/screens/QuoteF.h"
#include "main/sales/screens/document_editor.h"
#include "main/sales/screens/screens.h"
#include "main/worksheets/screens/screens.h"
#include "platform/print/printer.h"
#include "platform/print/recording.h"
#include "platform/table/table.h"
#include "platform/ui/testing/ui_driver.h"
#include "platform/ui/vb.h"
#include "records/config1.h"
#include "records/customer.h"
#include "records/genled.h"
#include "records/invoice.h"
#include "records/invprod.h"
#include "records/job.h"
#include "records/prodgrp.h"
#include "records/prodmore.h"
#include "records/product.h"
#include "records/quote.h"
#include "records/task.h"
#include "testing/fixture_tables.h"
#include "testing/temp_data_folder.h"
#include "tools/mkdata/data_folder.h"

using ui::testing::UiDriver;

namespace {

using Fields = std::vector<std::pair<std::string, std::string>>;

std::string Row(const records::Layout& layout, const Fields& fields) {
    return testing_support::Record(layout, fields);
}

// Stored amounts are text, so the expected totals in the checks below go through this same
// formatter and are compared as strings, width and padding included.
std::string Money8(double amount) {
    return core::FormatMoney(amount, 8);
}

// The tests type the search key ("GALLERY", "RIVER") into the customer box, not the code, so the
// two customers need different keys. Both have an e-mail address, so an e-mail block that fails to
// print cannot be put down to a customer without one.
std::string Customer(const std::string& code, const std::string& key, const std::string& name,
                     const std::string& email) {
    return Row(records::Customer,
               {{"CODE", code}, {"SEARCHKEY", key}, {"NAME", name}, {"LAYOUT", "*"}, {"EMAIL", email}});
}

// Every product goes in group "   1", which must exist as a row of the group table. Both price
// fields get the same amount, and the stock is kept in the 8-character money format too, so it is
// read back as a number by StockOf.
std::string Product(const std::string& code, const std::string& description, double cost, double price,
                    double stock) {
    return Row(records::Product, {{"GROUP", "   1"},
                                  {"CODE", code},
                                  {"DESCRIPTIN", description},
                                  {"STOCKUNIT", "ea"},
                                  {"UNITCOST", Money8(cost)},
                                  {"WSPRICE", Money8(price)},
                                  {"TRPRICE", Money8(price)},
                                  {"CURSTOCK", Money8(stock)}});
}

// Serves the invoice lines and the quote lines alike, as both layouts have these four fields. The
// quantity is right-aligned in 4 characters, so 3 is stored as "   3"; a check on a stored
// quantity has to include those blanks.
std::string Line(const records::Layout& layout, const std::string& number, const std::string& code,
                 int quantity, double price) {
    return Row(layout, {{"INVNUM", number},
                        {"PRODCODE", code},
                        {"QTY", core::RightAlignNum(std::to_string(quantity), 4)},
                        {"PRICE", Money8(price)}});
}

// Holds what has to outlive a single screen: the data folder from the base class, the recording
// device and the UI driver. The helpers come in two kinds. Some drive the screens through `ui`,
// queuing each expected window or message before the click that brings it up; the others read the
// tables from the folder, so a check sees what was stored and not what a screen still shows.
class DayAtTheCounter : public core_tests::DataFolderTest {
  protected:
    // Stands in for program start-up, so the order counts: the base class supplies the folder, the
    // tables are created in it, and only then are the run's global values set and the GST file
    // opened.
    void SetUp() override {
        DataFolderTest::SetUp();
        tools::DataFolderOptions options;
        options.folder = folder.path().string();
        options.overwrite = true;
        ASSERT_TRUE(tools::CreateDataFolder(options).ok);
        // What start-up sets for the run.
        core::DataFolder = folder.prefix();
        core::SetClockForTesting("20240614");
        core::Today = "20240614";
        core::FinYearStart = "20230701";
        core::PrevFinYearStart = "20220701";
        core::EarliestOpenDate = "20230701";
        // Months are counted as year * 12 + month, so June 2024 is 24294 and July 2023 is 24283.
        // The difference of 11 puts June 2024 in the twelfth month of the open range. Both must
        // agree with the dates set just above.
        core::TodayMonthIndex = 2024 * 12 + 6;
        core::FirstOpenMonth = 2023 * 12 + 7;
        core::UserId = "AD";
        core::UserLevel = 1;
        core::ConfigRecord1 = records::BusinessDetails.blankRecord();
        records::BusinessDetails.set(core::ConfigRecord1, "BusinessName", "Riverside Frames");
        // No type-ahead lists under the code boxes.
        core::ConfigRecord1[209] = '9';
        // A blank record is taken first and its fields filled in afterwards; assigning the blank
        // record later would wipe them.
        core::ConfigRecord2 = records::DocumentLayout.blankRecord();
        records::DocumentLayout.set(core::ConfigRecord2, "ProductsPerPage", "12");
        records::DocumentLayout.set(core::ConfigRecord2, "TwipsPerLine", "200");
        // One rate record of exactly 20 characters: 4 for the rate, 8 for the date and 8 blanks.
        // That is the record length given to OpenDataFile on the next line, and the file has to be
        // there before it is opened.
        folder.writeFile("gst.dat", std::string("10  ") + "20000701" + std::string(8, ' '));
        core::OpenDataFile("gst", core::kGstRateFile, 20);
        // The printer is shared by the whole process and gets the fixture's own device, so the
        // test can read back what the screens print.
        print::ThePrinter().SetDevice(device);
        jobs::RegisterScreens();
        products::RegisterScreens();
        customers::RegisterScreens();
        worksheets::RegisterScreens();
        sales::RegisterScreens();
    }
    // The run state is global and would reach the next test in the process. Tables are closed
    // before the base class's TearDown, and the printer gets a fresh device so that it no longer
    // holds this fixture's recording.
    void TearDown() override {
        core::CloseAllTables();
        print::ThePrinter().SetDevice(std::make_shared<print::RecordingDevice>());
        core::SetClockForTesting("");
        core::ConfigRecord1.clear();
        core::ConfigRecord2.clear();
        core::ResetDocumentState();
        core::UserId.clear();
        core::UserLevel = 0;
        DataFolderTest::TearDown();
    }

    void Make(const records::Layout& layout, const std::vector<std::string>& rows) {
        core_tests::MakeCatalogueTable(folder.prefix(), layout, rows);
    }

    // Opens the main menu and clicks the button that opens `screen`, which `drive` then uses.
    template <class Screen>
    void FromMenu(ui::ControlArray<ui::CommandButton> main_program::menu::*buttons, int index,
                  const char* screen, const std::function<void(Screen&)>& drive) {
        // The menu is built anew for each screen, so whatever passes from one step to the next
        // does so through the program's global state or the data folder. The button array comes as
        // a member pointer because the menu does not exist until here.
        main_program::menu hub;
        ui.Open(hub);
        // Queued before the click because `drive` runs while the click is still being handled. A
        // window of another type makes the reference cast throw std::bad_cast instead of being
        // driven as the wrong screen.
        ui.ExpectModal(screen, [&](ui::Form& form) { drive(dynamic_cast<Screen&>(form)); });
        ui.Click((hub.*buttons)(index));
        ui.VerifyAllShown();
    }

    // Calls up a stored document in an invoice or quote editor and passes its customer and date
    // boxes, as the user tabs on.
    void CallUp(sales::DocumentEditor& f, const std::string& number) {
        ui.Type(f.Text1(0), number);
        // Moving to box 1 leaves the number, box 2 the customer and box 3 the date, so each box is
        // left once and in the order a user tabs through them.
        for (int box : {1, 2, 3})
            ui.Focus(f.Text1(box));
    }

    // The product lines editor of a document screen, with `drive` run on it.
    void Lines(ui::CommandButton& button, const std::function<void(sales::InvProds&)>& drive) {
        ui.ExpectModal("InvProds", [&](ui::Form& form) {
            auto& lines = dynamic_cast<sales::InvProds&>(form);
            drive(lines);
            // `drive` may already have closed the editor, so Command1 is clicked only while it is
            // still loaded.
            if (lines.IsLoaded()) ui.Click(lines.Command1);
        });
        ui.Click(button);
        ui.VerifyAllShown();
    }
    // The price is typed even where the product has one of its own. MAT-WHT is stored at 14 but
    // sold at 20 in the first quote, which is why 5 of them come to 100 and not 70.
    void AddLine(sales::InvProds& lines, const std::string& code, const std::string& quantity,
                 const std::string& price) {
        ui.Type(lines.Text1(0), code);
        ui.Type(lines.Text1(1), quantity);
        ui.Type(lines.Text1(2), price);
        ui.Click(lines.Command2(0));
    }

    // Answers the next print dialog by accepting what it offers, with only the device swapped for
    // the recording one. Call it before the click that leads to printing.
    void ExpectPrinting() {
        ui.ExpectPrintDialog([this](const print::PrintChoice& offered) {
            print::PrintChoice choice = offered;
            choice.device = device;
            return std::optional(choice);
        });
    }
    bool PrintedEmailBlock() const {
        // The texts are copied once so that both iterators belong to the same vector.
        const auto texts = device->texts();
        return std::any_of(texts.begin(), texts.end(),
                           [](const std::string& t) { return t.find("#_ email ") != std::string::npos; });
    }

    // The first live record of a table whose text at `position` starts with `key`, as stored now.
    std::string Stored(const records::Layout& layout, int position, const std::string& key) const {
        // Positions count from 1 as in the record layouts, hence the subtraction. The table is
        // read again on every call, so a record taken before a screen saves says nothing about the
        // state after it.
        for (const std::string& r : Live(layout))
            if (r.compare(static_cast<size_t>(position - 1), key.size(), key) == 0) return r;
        // No match gives an empty string, not a failure, so callers have to allow for it; June's
        // substr, for one, throws on it.
        return "";
    }
    std::vector<std::string> Live(const records::Layout& layout) const {
        return testing_support::LiveRecords(folder.prefix(), layout);
    }
    // The code is padded to its full 9 characters before the search, so "ART-1" becomes "ART-1
    // " and cannot match a longer code that begins the same way.
    double StockOf(const std::string& code) const {
        const int position = records::Product.field("CURSTOCK").position;
        return core::FieldVal8(
            Stored(records::Product, records::Product.field("CODE").position, core::PadRight(code, 9)),
            position);
    }
    // The June 2024 cell of a ledger account.
    double June(const std::string& code) const {
        return core::NumericValue(
            Stored(records::Genled, 2, code).substr(records::GenledCellPosition(1, 6) - 1, 12));
    }

    // Shared with the printer from SetUp on, and handed out again by ExpectPrinting, so both
    // routes to paper record in one place.
    std::shared_ptr<print::RecordingDevice> device = std::make_shared<print::RecordingDevice>();
    UiDriver ui;
};

// The steps form a chain and cannot be reordered or dropped freely: each works on the stock,
// ledger and documents the earlier ones left. Ledger checks compare a balance before and after a
// step, so earlier postings do not disturb them.
TEST_F(DayAtTheCounter, EachScreenWorksOnItsOwnDocumentWhateverTheScreensBeforeItLeft) {
    using main_program::menu;
    Make(records::Customer, {Customer("000001", "GALLERY", "Gallery Nine", "accounts@gallery.example"),
                             Customer("000002", "RIVER", "River Frames", "orders@river.example")});
    Make(records::ProdGrp,
         {Row(records::ProdGrp, {{"GROUPNUM", "   1"}, {"WSMARKUP", "60"}, {"TRMARKUP", "25"}})});
    const std::vector<std::string> codes = {"MLD-OAK20", "MAT-WHT", "PRINT-A3", "ART-1", "FRAME-50"};
    // Two rows are chosen for the ledger checks. PRINT-A3 costs 0, so selling it in step 5 adds
    // nothing to the job's own stock cost; FRAME-50 starts with no stock at 7.25 each, which makes
    // the step 6 figures easy to tell apart.
    Make(records::Product,
         {Product("MLD-OAK20", "Oak Moulding 20mm", 4, 20, 10),
          Product("MAT-WHT", "Mat Board Snow White", 6.5, 14, 20),
          Product("PRINT-A3", "Art print A3", 0, 30, 0), Product("ART-1", "Artwork", 4, 8, 5),
          Product("FRAME-50", "Frame kit 50", 7.25, 25, 0)});
    // One companion row is made for each product code, so a product added above must be added to
    // `codes` as well.
    std::vector<std::string> more;
    for (const std::string& code : codes)
        more.push_back(Row(records::Prodmore, {{"CODE", code}}));
    Make(records::Prodmore, more);
    std::vector<std::string> accounts;
    for (const char* code : {"1020", "2140", "2160", "3120", "4010", "4910", "5010", "6510"})
        accounts.push_back(core_tests::Account(code));
    Make(records::Genled, accounts);
    // Builds invoice and quote headers alike. Tax code "0" is the taxable one and gets a tenth of
    // the products as GST: invoice 60 has 9.00 on 90, while invoice 50, with code "1", has none.
    auto header = [](const records::Layout& layout, const std::string& number, const std::string& customer,
                     const std::string& kind, const std::string& taxCode, const std::string& date,
                     double products) {
        return Row(layout, {{"INVNUM", number},
                            {"CONVERTED", "0"},
                            {"UNFINISHED", "0"},
                            {"INVTYPE2", kind},
                            {"TAXCODE", taxCode},
                            {"DATE", date},
                            {"CUSTCODE", customer},
                            {"PRODTOTAL", Money8(products)},
                            {"GST", Money8(taxCode == "0" ? products / 10 : 0)},
                            {"COSTTOTAL", Money8(0)}});
    };
    Make(records::Invoice, {header(records::Invoice, "00000050", "000001", "0", "1", "20240610", 20),
                            header(records::Invoice, "00000060", "000001", "1", "0", "20240605", 90)});
    // The lines have to add up to the header totals: 1 x 20 for invoice 50 and 3 x 30 = 90 for
    // invoice 60.
    Make(records::Invprod, {Line(records::Invprod, "00000050", "MLD-OAK20", 1, 20),
                            Line(records::Invprod, "00000060", "PRINT-A3", 3, 30)});
    Make(records::Quote, {header(records::Quote, "00000012", "000002", "4", "0", "20240612", 40),
                          header(records::Quote, "00000013", "000001", "4", "0", "20240612", 48)});
    // Again in step with the headers: 2 x 20 = 40 for quote 12, and 2 x 14 + 20 = 48 for quote 13.
    // Quote 13 needs two lines so that one can be converted and the other left.
    Make(records::Qprod, {Line(records::Qprod, "00000012", "MLD-OAK20", 2, 20),
                          Line(records::Qprod, "00000013", "MAT-WHT", 2, 14),
                          Line(records::Qprod, "00000013", "MLD-OAK20", 1, 20)});
    // The job belongs to customer 000001, as invoice 60 does, and is the only one in the table;
    // step 5 relies on finding exactly one job to pick.
    Make(records::Job, {Row(records::Job, {{"JOBNUM", "00000501"},
                                           {"JOBTYPE", "0"},
                                           {"TAXCODE", "0"},
                                           {"DATE", "20240610"},
                                           {"DUEDATE", "20240620"},
                                           {"CUSTCODE", "000001"},
                                           {"WKSHTNUM", "00000009"}})});
    // One framed artwork: its component 1 takes 1 of ART-1 from stock at 4.00.
    Make(records::Task, {Row(records::Task, {{"JOBNUM", "00000501"},
                                             {"TASKNUM", "01"},
                                             {"DESCRIPTN", "Framed artwork"},
                                             {"QTY", "   1"},
                                             {"COSTEACH", Money8(4)},
                                             {"PRICEEX", Money8(50)},
                                             {"GSTEACH", Money8(5)},
                                             {"C1CODE", "ART-1"},
                                             {"C20FLAG", "-"},
                                             {"C21FLAG", "-"}})});

    // 1. A GST-free invoice called up and its totals shown; then a new taxable quote of 5 x 20.00.
    FromMenu<sales::Invoice>(&menu::Command1, 1, "Invoice", [&](sales::Invoice& f) {
        CallUp(f, "50");
        EXPECT_EQ(f.Combo1(0).ListIndex(), 1);
        ui.ExpectModal("FullDet", [](ui::Form& totals) { totals.Unload(); });
        ui.Click(f.Command6);
        // This invoice was called up but not saved, so leaving it asks first. The screens left
        // after a save or a conversion have no such question queued.
        ui.ExpectMsgBox("Exit Invoice screen?  Are you sure?", ui::vbYes);
        ui.Click(f.Command5);
    });
    FromMenu<sales::QuoteF>(&menu::Command1, 2, "QuoteF", [&](sales::QuoteF& f) {
        ui.Type(f.Text1(0), "");
        ui.Type(f.Text1(1), "RIVER");
        ui.Type(f.Text1(2), "14-06-2024");
        ui.Focus(f.Text1(5));
        Lines(f.Command1, [&](sales::InvProds& lines) { AddLine(lines, "MAT-WHT", "5", "20"); });
        ui.ExpectMsgBox("Quote  saved!");
        ui.ExpectMsgBox("Print Quote?", ui::vbNo);
        ui.Click(f.Command4);
        ui.Click(f.Command5);
    });
    // The number given to the new quote is not known here, so it is found as the one that is
    // neither of the two stored at the start. This works only while a single quote has been added.
    std::string quote;
    for (const std::string& q : Live(records::Quote))
        if (records::Quote.get(q, "INVNUM") != "00000012" && records::Quote.get(q, "INVNUM") != "00000013")
            quote = q;
    ASSERT_FALSE(quote.empty());
    EXPECT_EQ(records::Quote.get(quote, "PRODTOTAL"), Money8(100));
    // 5 x 20 = 100, so 10.00 of GST. Had the GST-free code of the invoice before it carried over,
    // this would be 0.
    EXPECT_EQ(records::Quote.get(quote, "GST"), Money8(10)) << "the quote's own tax code";

    // 2. F4 in the invoice editor, then a code typed in its product lines: 3 taken from stock.
    FromMenu<sales::Invoice>(&menu::Command1, 1, "Invoice", [&](sales::Invoice& f) {
        ui.Type(f.Text1(0), "");
        ui.Type(f.Text1(1), "GALLERY");
        ui.Type(f.Text1(2), "14-06-2024");
        ui.Focus(f.Text1(3));
        // The search is closed with nothing picked, so the line entered next must get its product
        // from the typed code alone.
        ui.ExpectModal("ProdSrch", [](ui::Form& search) { search.Unload(); });
        ui.PressKey(ui::vbKeyF4);
        ui.VerifyAllShown();
        Lines(f.Command1, [&](sales::InvProds& lines) { AddLine(lines, "MLD-OAK20", "3", "20"); });
        ui.ExpectMsgBox("Invoice saved!");
        ui.ExpectMsgBox("Print Invoice?", ui::vbNo);
        ui.Click(f.Command4);
        ui.Click(f.Command5);
    });
    // 10 in stock less the 3 sold. The check has to stand before step 3, which converts a quote
    // for the same product.
    EXPECT_DOUBLE_EQ(StockOf("MLD-OAK20"), 7);

    // 3. An invoice e-mailed through the PDF device; then a quote converted and its invoice
    // printed: no e-mail block addressed to the earlier customer.
    FromMenu<sales::Invoice>(&menu::Command1, 1, "Invoice", [&](sales::Invoice& f) {
        ui.Type(f.Text1(0), "");
        ui.Type(f.Text1(1), "GALLERY");
        ui.Type(f.Text1(2), "14-06-2024");
        ui.Focus(f.Text1(3));
        Lines(f.Command1, [&](sales::InvProds& lines) { AddLine(lines, "MAT-WHT", "1", "14"); });
        ui.Click(f.Check1(0));
        ui.ExpectMsgBox("Invoice saved!");
        ui.ExpectMsgBox("Print Invoice?", ui::vbYes);
        ExpectPrinting();
        ui.Click(f.Command4);
    });
    // Shows that the e-mail block does appear when asked for; without this, its absence from the
    // next printout would prove nothing.
    EXPECT_TRUE(PrintedEmailBlock());
    // The e-mailed invoice's texts must go, or the search after the conversion would find them
    // again.
    device->clear();
    FromMenu<sales::QuoteF>(&menu::Command1, 2, "QuoteF", [&](sales::QuoteF& f) {
        CallUp(f, "12");
        ui.ExpectMsgBox("Convert Quote to Next Invoice Number.  Proceed?", ui::vbYes);
        ui.ExpectMsgBoxContaining("converted to unfinished invoice");
        ui.ExpectMsgBox("Print Invoice?", ui::vbYes);
        ExpectPrinting();
        ui.Click(f.Command7);
        ui.Click(f.Command5);
    });
    // If nothing had been printed, the check that follows would pass on an empty recording.
    EXPECT_GT(device->jobCount(), 0);
    EXPECT_FALSE(PrintedEmailBlock());

    // 4. Chosen lines of a quote converted (the clicked line shows its own code), then the quote
    // saved in the same run.
    FromMenu<sales::QuoteF>(&menu::Command1, 2, "QuoteF", [&](sales::QuoteF& f) {
        CallUp(f, "13");
        Lines(f.Command1, [&](sales::InvProds& lines) {
            // An ASSERT inside a lambda leaves only the lambda, so on failure the test itself
            // carries on with the following steps.
            ASSERT_EQ(lines.List1(0).ListCount(), 2);
            ui.Pick(lines.List1(0), 0);
            EXPECT_EQ(core::TrimRight(lines.Label1(19).Caption()), "Code: MAT-WHT");
            ui.ExpectMsgBox("Convert Selected Quote Products to Next Invoice Number.  Proceed?", ui::vbYes);
            ui.ExpectMsgBoxContaining("Selected products from Quote 00000013");
            ui.ExpectMsgBox("Print Invoice?", ui::vbNo);
            ui.Click(lines.Command4);
            // The converted line drops out of the list at once, although its record stays in the
            // table.
            EXPECT_EQ(lines.List1(0).ListCount(), 1);
        });
        ui.ExpectMsgBox("Quote  saved!");
        ui.ExpectMsgBox("Print Quote?", ui::vbNo);
        ui.Click(f.Command4);
        ui.Click(f.Command5);
    });
    // Counts both kinds of line left in quote 13 after it was saved. One of each means the save
    // neither cleared the mark of the converted line nor stored that line again as an open one.
    int open = 0, converted = 0;
    for (const std::string& line : Live(records::Qprod))
        if (records::Qprod.get(line, "INVNUM") == "00000013")
            ++(records::Qprod.get(line, "LINEFLAG") == "X" ? converted : open);
    EXPECT_EQ(open, 1);
    EXPECT_EQ(converted, 1);

    // 5. The consignment invoice converted under a new number with a job put on it: the job's
    // stock cost is posted once.
    const double stockAccount = June("2160");
    FromMenu<sales::Invoice>(&menu::Command1, 1, "Invoice", [&](sales::Invoice& f) {
        CallUp(f, "60");
        // The tick comes from the stored kind "1" of invoice 60. Clicking it off is what turns the
        // save below into a conversion of the consignment.
        ASSERT_EQ(f.Check1(1).Value(), ui::vbChecked);
        ui.Click(f.Check1(1));
        ui.ExpectModal("AvailJob", [&](ui::Form& form) {
            auto& available = dynamic_cast<jobs::AvailJob&>(form);
            ASSERT_EQ(available.List1.ListCount(), 1);
            ui.Pick(available.List1, 0);
            available.Unload();
        });
        ui.Click(f.Command3);
        // The stored line has 3 of PRINT-A3; it is picked and cut down to 1, with Enter to accept
        // the change. The 2 not taken must remain on the consignment.
        Lines(f.Command1, [&](sales::InvProds& lines) {
            ui.Pick(lines.List1(0), 0);
            ui.Type(lines.Text1(1), "1");
            ui.Type(lines.Text1(2), "30");
            ui.PressKey(ui::vbKeyReturn);
        });
        // Comes up during the save, before the "saved" message, so it is queued ahead of that
        // message and the print question.
        ui.ExpectModal("ConsAction", [&](ui::Form& form) {
            auto& action = dynamic_cast<sales::ConsAction&>(form);
            ui.Click(action.Option1(1));
            action.Unload();
        });
        ui.ExpectMsgBox("Invoice saved!");
        ui.ExpectMsgBox("Print Invoice?", ui::vbNo);
        ui.Click(f.Command4);
        ui.Click(f.Command5);
    });
    EXPECT_DOUBLE_EQ(StockOf("ART-1"), 4);
    // One ART-1 at 4.00 goes out of stock; posted twice it would show as -8.00. The tolerance is
    // half a cent, enough for floating-point error but not for a wrong amount.
    EXPECT_NEAR(June("2160") - stockAccount, -4.00, 0.005);
    EXPECT_EQ(records::Invprod.get(Stored(records::Invprod, 2, "00000060"), "QTY"), "   2")
        << "the consignment keeps what was not taken";

    // 6. A product's stock adjusted, then changed in the stock editor with the ledger, then the
    // product saved untouched: the stock editor's figure stays, posted once.
    const double beforeAdjust = June("2160");
    FromMenu<products::Product>(&menu::Command3, 0, "Product", [&](products::Product& f) {
        ui.Type(f.Text1(0), "FRAME-50");
        ui.Focus(f.Text1(1));
        // The first change takes the stock from 0 to 50 and must leave the ledger alone; only the
        // later change from 50 to 55 is to be posted.
        ui.ExpectModal("AdjustStock", [&](ui::Form& form) {
            auto& adjust = dynamic_cast<products::AdjustStock&>(form);
            ui.Type(adjust.Text1, "50");
            ui.ExpectMsgBox("Stock Updated!");
            ui.Click(adjust.Command1);
        });
        ui.Click(f.Command7(2));
        ui.ExpectModal("EdStock", [&](ui::Form& form) {
            auto& stock = dynamic_cast<products::EdStock&>(form);
            ui.Pick(stock.Combo1, 0);
            ui.Click(stock.Command3);
            // The list entries begin with the product code, so the entry is found by prefix. The
            // -1 stays if none matches, and the assertion then stops before it is used as an
            // index.
            int entry = -1;
            for (int i = 0; i < stock.List1.ListCount(); ++i)
                if (stock.List1.List(i).rfind("FRAME-50", 0) == 0) entry = i;
            ASSERT_GE(entry, 0);
            ui.Pick(stock.List1, entry);
            ui.Type(stock.Text1, "55");
            ui.PressKey(ui::vbKeyReturn);
            ui.Click(stock.Check1);
            ui.ExpectMsgBox("Operation completed.");
            ui.Click(stock.Command1);
            stock.Unload();
        });
        ui.PressKey(ui::vbKeyF5);
        ui.VerifyAllShown();
        // The product screen has to take over the new figure while still open, because the save
        // that follows would otherwise write its older one back.
        EXPECT_EQ(core::NumericValue(f.Text1(14).Text()), 55);
        ui.ExpectMsgBox("Product FRAME-50  Saved!");
        ui.Click(f.Command1);

        // 7. The report printer of a found list, opened twice: each time as it first was.
        for (int run = 1; run <= 2; ++run) {
            ui.ExpectModal("ProdSrch", [&](ui::Form& form) {
                auto& search = dynamic_cast<products::ProdSrch&>(form);
                ui.Type(search.Text1(0), "FRAME");
                ui.Click(search.Command2);
                // Queued from inside the search screen's own handler, since the report window
                // opens on top of it while it is still up.
                ui.ExpectModal("Printing", [&](ui::Form& printing) {
                    auto& printer = dynamic_cast<core::Printing&>(printing);
                    EXPECT_EQ(printer.Command1.Caption(), "&Start  ") << "run " << run;
                    EXPECT_EQ(printer.Label1(0).Caption(), "Click   Start   to  Begin ....") << "run " << run;
                    EXPECT_EQ(printer.parentWidget(), &search) << "above the screen that opened it";
                    // The first run really prints, which gives the window a chance to change its
                    // captions; the second only checks how it opens and leaves by the other
                    // button, so no print dialog is queued for it.
                    if (run == 1) {
                        ExpectPrinting();
                        ui.Click(printer.Command1);
                    } else {
                        ui.Click(printer.Command2);
                    }
                });
                ui.Click(search.Command3);
            });
            ui.PressKey(ui::vbKeyF4);
            ui.VerifyAllShown();
        }
        ui.Click(f.Command4);
    });
    EXPECT_DOUBLE_EQ(StockOf("FRAME-50"), 55);
    // 5 x 7.25 = 36.25. Had the adjustment from 0 to 50 been posted too, the difference would be
    // 55 x 7.25 = 398.75.
    EXPECT_NEAR(June("2160") - beforeAdjust, 5 * 7.25, 0.005) << "the stock editor's change only";
}

} // namespace
