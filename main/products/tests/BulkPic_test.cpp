/*
 * Drives the bulk pick screen through a UI driver and checks the invoices it lists, the report it
 * writes and the settings it keeps. The fixture builds customers, products, invoices and invoice
 * lines in a test folder; a test then writes its own config2.dat, or goes without, before opening
 * the screen, because the dates and kinds are read from it on opening. Invoices are listed with
 * Command4(0), chosen in List1, reported with Command1 and displayed with Command2. Expected
 * message boxes and modal forms are registered before the click that raises them and confirmed
 * with VerifyAllShown.
 */
#include "main/products/screens/BulkPic.h"

#include <filesystem>
#include <functional>

#include "core/formats.h"
#include "core/report/report_files.h"
#include "core/report/report_state.h"
#include "core/run_state.h"
#include "platform/ui/testing/ui_driver.h"
#include "products_fixture.h"
#include "records/customer.h"
#include "records/invoice.h"
#include "records/invprod.h"
#include "records/product.h"
#include "testing/golden.h"

namespace products_tests {
namespace {

using products::BulkPic;

std::string Customer(const char* code, const char* name, const char* postcode, const char* type) {
    return Row(records::Customer, {{"CODE", code}, {"NAME", name}, {"ADDR4", postcode}, {"CUSTTYPE", type}});
}

// The date is stored as year, month, day, while the screen shows and takes day-month-year:
// 20250301 is listed as 01-03-2025.
std::string Invoice(const char* number, const char* kind, const char* unfinished, const char* date,
                    const char* customer) {
    return Row(records::Invoice, {{"INVNUM", number},
                                  {"INVTYPE2", kind},
                                  {"UNFINISHED", unfinished},
                                  {"DATE", date},
                                  {"CUSTCODE", customer}});
}

std::string Line(const char* number, const char* code, const char* quantity, const char* special = "") {
    return Row(records::Invprod,
               {{"INVNUM", number}, {"PRODCODE", code}, {"QTY", quantity}, {"SPECIAL", special}});
}

// The location follows two other characters in U_NEXTYEAR, so "A01" is stored as "00A01" and an
// empty location leaves just "00".
std::string Product(const char* code, const char* description, const char* pickFace) {
    return Row(records::Product, {{"GROUP", "   1"},
                                  {"CODE", code},
                                  {"DESCRIPTIN", description},
                                  {"U_NEXTYEAR", std::string("00") + pickFace}});
}

class BulkPicTest : public ProductsTest {
  protected:
    void SetUp() override {
        ProductsTest::SetUp();
        MakeIndexedTable(records::Customer, {
                                                Customer("000001", "Harbourside Framing", "3006", "03"),
                                                Customer("000002", "Gallery One", "3065", "04"),
                                                Customer("000003", "No Type Co", "3101", "00"),
                                            });
        MakeIndexedTable(records::Product, {
                                               Product("MLD-OAK20", "Oak moulding 20mm", "A01"),
                                               Product("MAT-WHT", "Mat board white", ""),
                                               Product("GLS-2MM", "Picture glass 2mm", "B01"),
                                           });
        // The dates put 100 before and 106 after the range of 1 to 10 March that the tests use, so
        // neither may show up unless a limit is lifted. Kinds 0, 1 and 2 are standard, consignment
        // and proforma, 104 is the one unfinished invoice, and 105 names a customer that is not in
        // the table.
        MakeIndexedTable(records::Invoice, {
                                               Invoice("00000100", "0", "0", "20250228", "000001"),
                                               Invoice("00000101", "0", "0", "20250301", "000001"),
                                               Invoice("00000102", "1", "0", "20250302", "000002"),
                                               Invoice("00000103", "2", "0", "20250303", "000003"),
                                               Invoice("00000104", "0", "1", "20250304", "000001"),
                                               Invoice("00000105", "0", "0", "20250305", "000009"),
                                               Invoice("00000106", "0", "0", "20250320", "000002"),
                                           });
        // Within the range MLD-OAK20 adds up over three invoices, MAT-WHT has no location and GONE
        // has no product record. The 50 on invoice 106 would stand out in a total that took in a
        // date beyond the range.
        MakeIndexedTable(records::Invprod, {
                                               Line("00000101", "MLD-OAK20", "   2"),
                                               Line("00000102", "MLD-OAK20", "   5", "#"),
                                               Line("00000103", "MLD-OAK20", "   1"),
                                               Line("00000104", "MAT-WHT", "   1"),
                                               Line("00000105", "GONE", "   3"),
                                               Line("00000105", "GLS-2MM", "  10"),
                                               Line("00000106", "GLS-2MM", "  50"),
                                           });
        // A type's number is its place in the file, 20 characters to a name: the third name,
        // Wholesale, is type 3 and matches CUSTTYPE "03".
        folder.writeFile("ctype.dat", core::PadRight("Retail", 20) + core::PadRight("Trade", 20) +
                                          core::PadRight("Wholesale", 20) + core::PadRight("Gallery", 20));
    }
    // Busy and ReportNumber are shared run state that outlives the screen, so they are cleared
    // here to keep one test from affecting the next.
    void TearDown() override {
        core::Busy = 0;
        core::ReportNumber = 0;
        ProductsTest::TearDown();
    }

    // Record 16 of config2.dat as the screen keeps it: dates and the three kinds.
    void SaveSettings(const std::string& from, const std::string& to, const std::string& kinds) {
        // Fifteen blank records of 128 bytes come first. The sixteenth is 10 + 10 for the dates, 3
        // blanks, 3 kind flags and 102 blanks, again 128; `kinds` must therefore be three
        // characters.
        folder.writeFile("config2.dat", std::string(15 * 128, ' ') + core::PadRight(from, 10) +
                                            core::PadRight(to, 10) + "   " + kinds + std::string(102, ' '));
    }

    // The invoice numbers listed by "Get Invoices".
    static std::vector<std::string> Listed(const BulkPic& f) {
        std::vector<std::string> numbers;
        // The last three digits of the eight-digit number are enough to tell the invoices apart:
        // "00000101" gives "101".
        for (int i = 0; i < f.List1.ListCount(); ++i)
            numbers.push_back(f.List1.List(i).substr(5, 3));
        return numbers;
    }

    std::vector<std::string> ReportLines() const { return folder.readLines("ADreport72.fil"); }

    ui::testing::UiDriver ui;
};

// Each case changes the choices on a freshly opened screen, presses "Get Invoices" and compares
// the numbers listed. Type 3 leaves the invoices of customer 000001 and type 4 the one of 000002
// within the dates. A postcode range needs its To end: with only a From nothing is listed, with
// only a To everything is.
TEST_F(BulkPicTest, GetInvoicesNarrowsByKindUnfinishedStateTypeAndPostcode) {
    using Numbers = std::vector<std::string>;
    struct Case {
        const char* name;
        std::function<void(BulkPic&, ui::testing::UiDriver&)> choose;
        Numbers numbers;
    } cases[] = {
        {"every kind, unfinished included", [](BulkPic&, auto&) {}, {"101", "102", "103", "104", "105"}},
        {"standard only",
         [](BulkPic& f, auto& ui) {
             // The kept settings "111" open the screen with all three kinds ticked, so a case
             // reaches a single kind by clicking the other two off.
             ui.Click(f.Check1(1));
             ui.Click(f.Check1(2));
         },
         {"101", "104", "105"}},
        {"consignment only",
         [](BulkPic& f, auto& ui) {
             ui.Click(f.Check1(0));
             ui.Click(f.Check1(2));
         },
         {"102"}},
        {"proforma only",
         [](BulkPic& f, auto& ui) {
             ui.Click(f.Check1(0));
             ui.Click(f.Check1(1));
         },
         {"103"}},
        {"unfinished left out",
         [](BulkPic& f, auto& ui) { ui.Click(f.Check1(4)); },
         {"101", "102", "103", "105"}},
        {"unfinished only", [](BulkPic& f, auto& ui) { ui.Click(f.Check1(5)); }, {"104"}},
        {"unfinished only without including them",
         [](BulkPic& f, auto& ui) {
             // The two boxes work against each other: the first click leaves unfinished invoices
             // out and the second leaves out the finished ones, so nothing remains.
             ui.Click(f.Check1(4));
             ui.Click(f.Check1(5));
         },
         {}},
        {"type 3", [](BulkPic& f, auto& ui) { ui.Pick(f.List3, 3); }, {"101", "104"}},
        {"type 4", [](BulkPic& f, auto& ui) { ui.Pick(f.List3, 4); }, {"102"}},
        {"postcode range",
         [](BulkPic& f, auto& ui) {
             // The blanks around 3000 must not matter. Only Harbourside Framing at 3006 lies in
             // the range; 105 drops out because its customer, and with it the postcode, is
             // missing.
             ui.Type(f.Text1(2), " 3000 ");
             ui.Type(f.Text1(3), "3050");
         },
         {"101", "104"}},
        {"a From postcode without a To", [](BulkPic& f, auto& ui) { ui.Type(f.Text1(2), "3000"); }, {}},
        {"a To postcode without a From",
         [](BulkPic& f, auto& ui) { ui.Type(f.Text1(3), "3006"); },
         {"101", "102", "103", "104", "105"}},
        {"no To date", [](BulkPic& f, auto&) { f.Text1(1).SetText(""); }, {}},
        {"no From date",
         [](BulkPic& f, auto& ui) {
             // Out of the date box the screen opened in, which dates itself when it is left.
             ui.Focus(f.Text1(1));
             // Without a From date there is no lower limit, so 100 of 28 February joins the list,
             // while 106 of 20 March is still past the To date.
             f.Text1(0).SetText("");
         },
         {"100", "101", "102", "103", "104", "105"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts from the same kept settings (closing the screen rewrites them).
        SaveSettings("01-03-2025", "10-03-2025", "111");
        BulkPic f;
        ui.Open(f);
        c.choose(f, ui);
        ui.Click(f.Command4(0));
        EXPECT_EQ(Listed(f), c.numbers);
        ui.Click(f.Command3);
    }
}

TEST_F(BulkPicTest, LoadsTheTypesAndListsInvoicesWithTheirCustomers) {
    // The range ends on the day of invoice 105 and starts on the day of 101. Five listed invoices
    // show that both end dates are included.
    SaveSettings("01-03-2025", "05-03-2025", "111");
    BulkPic f;
    ui.Open(f);
    EXPECT_EQ(core::ReportNumber, 72);
    // One entry for all types and four from ctype.dat. The entry for all types sits at index 0, so
    // the index of any other entry is its type number.
    ASSERT_EQ(f.List3.ListCount(), 5);
    EXPECT_EQ(f.List3.List(0), "** All Customer Types");
    EXPECT_EQ(f.List3.List(3), " 3 Wholesale           ");
    EXPECT_EQ(f.List3.ListIndex(), 0);
    ui.Click(f.Command4(0));
    ASSERT_EQ(f.List1.ListCount(), 5);
    EXPECT_EQ(f.List1.List(0), "00000101 01-03-2025 " + core::PadRight("Harbourside Framing", 32));
    // A customer that is gone: no name.
    EXPECT_EQ(f.List1.List(4), "00000105 05-03-2025 " + std::string(32, ' '));
}

TEST_F(BulkPicTest, OneProductOnThreeChosenInvoices) {
    SaveSettings("01-03-2025", "10-03-2025", "111");
    BulkPic f;
    ui.Open(f);
    ui.Click(f.Command4(0));
    // Invoices 101, 102 and 103 each hold one line of the same product, which the report must
    // merge into a single line.
    for (int i : {0, 1, 2})
        ui.Pick(f.List1, i);
    ui.Click(f.Command1);
    ui.VerifyAllShown();
    EXPECT_EQ(core::ReportFontSize, 8);
    EXPECT_EQ(core::Busy, 0);
    EXPECT_TRUE(f.Command2.HasFocus());
    // The first line is the layout: font 8, page width 60, then position and length of each
    // column, 2 and 3, 6 and 9, 16 and 32, 50 and 8. In the last line the 3 counts the invoice
    // lines read, not the products printed, and 8.00 is the total quantity.
    const std::vector<std::string> expected = {
        " 8 60  2 3  6 9 1632 50 8",
        "Bulk Pick Report from 01-03-2025 to 10-03-2025",
        "# 1  Bulk Pick Report: ",
        " Loc ProdCode  Description                       Number  ",
        // 2, 5 (with its special-price mark) and 1.
        " A01 MLD-OAK20 " + core::PadRight("Oak moulding 20mm", 32) + "      8.00",
        "# 1" + std::string(135, '_'),
        std::string(13, ' ') + "3" + std::string(35, ' ') + "    8.00",
    };
    EXPECT_EQ(ReportLines(), expected);
    // 13 blanks, the digit 3, 35 blanks and 8 characters of total make 57, so the total ends in
    // the same column as the quantities above it.
    EXPECT_EQ(ReportLines().back().size(), 57u);
}

TEST_F(BulkPicTest, SelectAllAfterDeselectingReportsEveryInvoiceByLocation) {
    SaveSettings("01-03-2025", "10-03-2025", "111");
    BulkPic f;
    ui.Open(f);
    // Enter does the work of the mouse here: it rewrites the short date in full, goes on to the To
    // date, then to "Get Invoices", and there presses the button.
    ui.Type(f.Text1(0), "1/3/25");
    ui.PressKey(ui::vbKeyReturn);
    EXPECT_TRUE(f.Text1(1).HasFocus());
    EXPECT_EQ(f.Text1(0).Text(), "01-03-2025");
    ui.PressKey(ui::vbKeyReturn);
    EXPECT_TRUE(f.Command4(0).HasFocus());
    ui.PressKey(ui::vbKeyReturn);
    ASSERT_EQ(f.List1.ListCount(), 5);
    ui.Click(f.Check1(3));
    EXPECT_EQ(f.List1.SelCount(), 5);
    // A pick on a chosen entry takes it out again, which leaves four. Unticking the box must then
    // clear those four, not just what the tick itself had chosen.
    ui.Pick(f.List1, 2);
    EXPECT_EQ(f.List1.SelCount(), 4);
    ui.Click(f.Check1(3)); // unticked: nothing chosen
    EXPECT_EQ(f.List1.SelCount(), 0);
    ui.Click(f.Check1(3));
    EXPECT_EQ(f.List1.SelCount(), 5);
    ui.Click(f.Command1);
    ui.VerifyAllShown();
    // Blank locations first (a product no longer in the table, then one without a location),
    // then A01 with 2 + 5 + 1 and B01; six lines read, 22 in all.
    testing_support::ExpectGoldenFile(std::string(PRODUCTS_GOLDEN_DIR) + "bulk_pick_all_invoices.fil",
                                      folder.readFile("ADreport72.fil"));
    // "Get Invoices" unticks "Select All".
    ui.Click(f.Command4(0));
    EXPECT_EQ(f.Check1(3).Value(), ui::vbUnchecked);
    EXPECT_EQ(f.List1.SelCount(), 0);

    // While a report is being written the buttons do nothing and closing is refused.
    core::Busy = 1;
    ui.Click(f.Command2);
    EXPECT_FALSE(f.Unload());
    EXPECT_TRUE(f.IsLoaded());
    // The refused close is still noted: it turns Busy from 1 to -1. Busy is put back to 0 for the
    // display steps below.
    EXPECT_EQ(core::Busy, -1);
    core::Busy = 0;

    // The handler closes the viewer at once, because a modal form holds up the click that opened
    // it until it is gone. Option1 decides between the viewer, which is the setting on opening,
    // and the printer.
    ui.ExpectModal("RepShow2", [](ui::Form& viewer) { viewer.Unload(); });
    ui.Click(f.Command2);
    ui.Click(f.Option1(1));
    ui.ExpectModal("Printing", [](ui::Form& printer) { printer.Unload(); });
    ui.Click(f.Command2);
    ui.VerifyAllShown();
}

TEST_F(BulkPicTest, RefusalsWriteNothing) {
    // The To date is kept empty, so the first attempt fails on the dates alone. The text already
    // in the report file shows whether a refused run touched it.
    SaveSettings("01-03-2025", "", "111");
    folder.writeFile("ADreport72.fil", "earlier\r\n");
    BulkPic f;
    ui.Open(f);
    ui.ExpectMsgBox("You must specify a Valid Date!");
    ui.Click(f.Command1);
    ui.VerifyAllShown();
    EXPECT_EQ(folder.readFile("ADreport72.fil"), "earlier\r\n");
    f.Text1(1).SetText("10-03-2025");
    {
        // The open reader stands for another user showing the report. The dates are valid by now,
        // so the refusal can come only from the file being held; the reader lets go of it at the
        // end of the block.
        core::ReportReader shownElsewhere;
        ASSERT_TRUE(shownElsewhere.Open(core::ReportFileName(72)));
        ui.ExpectMsgBox("Report is being produced by another user!");
        ui.Click(f.Command1);
        ui.VerifyAllShown();
    }
    EXPECT_EQ(folder.readFile("ADreport72.fil"), "earlier\r\n");
    EXPECT_EQ(core::Busy, 0);
}

TEST_F(BulkPicTest, ClosingKeepsTheDatesAndKindsOnly) {
    {
        // No config2.dat yet: empty dates, no kind ticked.
        BulkPic f;
        ui.Open(f);
        EXPECT_EQ(f.Text1(0).Text(), "");
        EXPECT_EQ(f.Text1(1).Text(), "");
        for (int i : {0, 1, 2})
            EXPECT_EQ(f.Check1(i).Value(), ui::vbUnchecked) << i;
        EXPECT_EQ(f.Check1(4).Value(), ui::vbChecked);
        ui.Type(f.Text1(0), "1-3-2025");
        ui.Type(f.Text1(1), "10-3-2025");
        ui.Type(f.Text1(2), "3000");
        ui.Type(f.Text1(3), "3999");
        ui.Click(f.Check1(0));
        ui.Click(f.Check1(2));
        ui.Click(f.Check1(4));
        ui.Click(f.Check1(5));
        ui.Pick(f.List3, 2);
        ui.Click(f.Command3);
    }
    // The dates are kept in their full form and the flags 101 are kinds 0 and 2. The postcodes,
    // the customer type and the two unfinished boxes are not in the record, which is why they are
    // back at their opening values when the screen is opened again below.
    EXPECT_EQ(folder.readFile("config2.dat"),
              std::string(15 * 128, ' ') + "01-03-202510-03-2025   101" + std::string(102, ' '));
    BulkPic f;
    ui.Open(f);
    EXPECT_EQ(f.Text1(0).Text(), "01-03-2025");
    EXPECT_EQ(f.Text1(1).Text(), "10-03-2025");
    EXPECT_EQ(f.Check1(0).Value(), ui::vbChecked);
    EXPECT_EQ(f.Check1(1).Value(), ui::vbUnchecked);
    EXPECT_EQ(f.Check1(2).Value(), ui::vbChecked);
    EXPECT_EQ(f.Check1(4).Value(), ui::vbChecked);
    EXPECT_EQ(f.Check1(5).Value(), ui::vbUnchecked);
    EXPECT_EQ(f.Text1(2).Text(), "");
    EXPECT_EQ(f.Text1(3).Text(), "");
    EXPECT_EQ(f.List3.ListIndex(), 0);
}

TEST_F(BulkPicTest, AShortSettingsFileKeepsWhatItHoldsAndAMissingTypeFileIsMade) {
    // The 200 characters end inside the second record, well short of record 16 at offset 1920.
    // Saving must keep them and fill the gap with blanks.
    folder.writeFile("config2.dat", std::string(200, 'x'));
    std::filesystem::remove(folder.path() / "ctype.dat");
    {
        BulkPic f;
        ui.Open(f);
        // No ctype.dat: only all types, and the file is made empty.
        EXPECT_EQ(f.List3.ListCount(), 1);
        EXPECT_EQ(folder.readFile("ctype.dat"), "");
        EXPECT_EQ(f.Text1(0).Text(), "");
        // With no flags to read the kinds open unticked, so this click ticks kind 1 and gives
        // "010" in the file.
        ui.Click(f.Check1(1));
        ui.Click(f.Command3);
    }
    // The From date box the screen opened in was left empty: it took today's date.
    EXPECT_EQ(folder.readFile("config2.dat"), std::string(200, 'x') + std::string(14 * 128 - 200 + 128, ' ') +
                                                  "10-03-2025" + std::string(10, ' ') + "   010" +
                                                  std::string(102, ' '));
}

} // namespace
} // namespace products_tests
