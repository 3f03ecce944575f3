/*
 * Prints purchase orders through the fixture's recording device and checks the result as a list of
 * texts, each with its x, y and font. A test first edits the in-memory orders, product lines and
 * service lines, then writes them with MakeTables, adjusts the layout with SetLayout where needed,
 * prints, and reads the drawing back with PrintedPages. The remaining cases check the order totals
 * alone, a real PDF read back as text, a cancelled dialog, a failing printer and the opening of
 * the preview. Page numbers, copies and the busy and cancelled flags are globals in core, so
 * several tests assert what printing leaves in them.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include <QProcess>
#include <QString>

#include "core/formats.h"
#include "core/screens/screen_registry.h"
#include "order_print_fixture.h"
#include "platform/print/print_dialog.h"
#include "platform/ui/testing/ui_driver.h"

namespace {

using core::PadRight;
using purchasing_tests::Find;
using purchasing_tests::Font;
using purchasing_tests::kOrderNumber;
using purchasing_tests::kTpl;
using purchasing_tests::RowY;
using purchasing_tests::Text;

// The horizontal rules are drawn as text, so the expected pages hold this run of 250 underscores
// like any other string.
const std::string kRule(250, '_');

std::string Money(double amount, int width) {
    return core::FormatMoney(amount, width);
}

class OrderDocument : public purchasing_tests::OrderPrintTest {
  protected:
    // Prints the stored order (or `order`) without the dialog, as the report's later orders.
    bool PrintStored(std::string order = {}) {
        // An empty argument selects the fixture's first order, so a test on the standard order
        // needs no record of its own.
        if (order.empty()) order = orders[0];
        Prepare(order);
        // With 0 as the second argument no print dialog appears; the tests that expect the dialog
        // pass 1.
        return purchasing::PrintOrder(order, 0);
    }
    ui::testing::UiDriver ui;
};

TEST_F(OrderDocument, AnOrderPageDrawsHeadingSupplierLinesAndTotalsAtTheirPlaces) {
    MakeTables();
    ASSERT_TRUE(PrintStored());
    EXPECT_EQ(device->jobCount(), 1);
    const auto pages = PrintedPages();
    ASSERT_EQ(pages.size(), 1u);

    // Heading, supplier block, column heads and totals share this face and differ in size and
    // weight, while the product and service rows use the Courier font below.
    const auto tnr = [](double size, bool bold = false, bool underline = false) {
        return Font("Times New Roman", size, bold, underline);
    };
    const auto courier = Font("Courier New", 9);
    // The whole vector is compared with the page, so the order of the drawing calls counts as well
    // as their places. The amounts follow from the lines: 10 x 12.50 is 125.00 and with 10 x 1.25
    // GST 137.50; 2 x 40.00 is 80.00 and with GST 88.00; the freight is 25.00 and 27.50. That
    // gives 137.50 + 88.00 + 27.50 = 253.00 for the total and 12.50 + 8.00 + 2.50 = 23.00 for the
    // GST in the note.
    const std::vector<Text> expected = {
        // Items 1-9 down the left, 10-16 down the right; 13-15 print nothing.
        {"ORDER", 60, 100, tnr(12, true)},
        {PadRight("Corva Test Framers", 32), 60, 300, tnr(14, true)},
        {"ABN: 12 345 678 901", 60, 500, tnr(8)},
        {PadRight("14 Kiln Street", 36), 60, 700, tnr(10)},
        {PadRight("Brunswick VIC 3056", 36), 60, 900, tnr(10)},
        {"TELEPHONE: " + PadRight("03 9555 0100", 14), 60, 1100, tnr(10)},
        {"MOBILE: " + PadRight("0400 111 222", 14), 60, 1300, tnr(10)},
        {"FACSIMILE: " + PadRight("03 9555 0101", 14), 60, 1500, tnr(10)},
        {"EMAIL: " + PadRight("office@corva.test", 40), 60, 1700, tnr(10)},
        {"Order No.: 00000042", 7260, 100, tnr(10)},
        {"Date: 10-03-2024", 7260, 300, tnr(10)},
        {"Due Date: 09-09-9999", 7260, 500, tnr(10)},
        {"Page 1/1", 7260, 1300, tnr(10)},
        // The supplier: its third line blank, so the postcode starts that row.
        {"ORDER TO", 1860, 2000, tnr(10, false, true)},
        {PadRight("Acme Mouldings Pty Ltd", 30), 1860, 2200, tnr(10)},
        {"5 Mill Lane", 1860, 2400, tnr(10)},
        {"Dandenong", 1860, 2600, tnr(10)},
        {"  3175      ", 1860, 2800, tnr(10)},
        // The delivery block: its first line empty.
        {"DELIVERY INFORMATION", 6200, 2000, tnr(10, false, true)},
        {std::string(55, ' '), 6200, 2200, tnr(10)},
        {PadRight("Leave at the rear dock", 55), 6200, 2400, tnr(10)},
        {"Qty", 100, 3400, tnr(9)},
        {"Prod Code", 1000, 3400, tnr(9)},
        {"Description", 3000, 3400, tnr(9)},
        {"Unit Price", 6200, 3400, tnr(9)},
        {"GST ea", 7200, 3400, tnr(9)},
        {"Ext Price", 8500, 3400, tnr(9)},
        {"Total Inc", 10000, 3400, tnr(9)},
        {kRule, 10, 3400 + 9 * 23, tnr(9)},
        // Each product takes two rows: its amounts, then its information.
        {"   10.00", 100, RowY(1), courier},
        {"OAK40    ", 1000, RowY(1), courier},
        {PadRight("Oak moulding 40mm", 32), 2400, RowY(1), courier},
        {"   12.50", 6200, RowY(1), courier},
        {"    1.25", 7200, RowY(1), courier},
        {Money(125, 10), 8500, RowY(1), courier},
        {Money(137.5, 10), 10000, RowY(1), courier},
        {PadRight("Kiln dried, 3m lengths", 55), 1000, RowY(2), courier},
        // A received line prints as an open one.
        {"    2.00", 100, RowY(3), courier},
        {"GLASS2   ", 1000, RowY(3), courier},
        {PadRight("Float glass 2mm", 32), 2400, RowY(3), courier},
        {"   40.00", 6200, RowY(3), courier},
        {"    4.00", 7200, RowY(3), courier},
        {Money(80, 10), 8500, RowY(3), courier},
        {Money(88, 10), 10000, RowY(3), courier},
        {std::string(55, ' '), 1000, RowY(4), courier},
        {"     1", 100, RowY(5), courier},
        {PadRight("Freight to workshop", 55), 1000, RowY(5), courier},
        {"   25.00", 6200, RowY(5), courier},
        {"    2.50", 7200, RowY(5), courier},
        {Money(25, 10), 8500, RowY(5), courier},
        {Money(27.5, 10), 10000, RowY(5), courier},
        // A service of quantity 0 is its text alone, and adds nothing.
        {PadRight("Hand finishing note", 55), 1000, RowY(6), courier},
        // The totals in the header's font, the first rule still at the lines' size.
        {kRule, 10, 9000, tnr(9)},
        {"Note:   Order Total includes GST  of  $23.00", 10, 9000 + 2 * kTpl, tnr(10)},
        {"TOTAL  $", 8500, 9000 + 2 * kTpl, tnr(10)},
        {Money(253, 11), 9900, 9000 + 2 * kTpl, tnr(10)},
        {kRule, 0, 9000 + 2 * kTpl + 10 * 23, tnr(10)},
    };
    EXPECT_EQ(pages[0], expected);
    // Position 0 of the record is skipped; the six characters after it are the supplier's number.
    EXPECT_EQ(core::MasterRecord.substr(1, 6), "000101") << "the heading's supplier";
    EXPECT_EQ(core::Busy, 0);
    EXPECT_EQ(core::PrintCancelled, 0);
}

TEST_F(OrderDocument, MissingSupplierProductAndLinesPrintBlanks) {
    orders.push_back(purchasing_tests::OrderPrintTest::Order("00000043", "000999", "20240311", "", ""));
    orders.push_back(purchasing_tests::OrderPrintTest::Order("00000044", "000102", "20240312", "20240401"));
    // The code matches no product, yet the line still has amounts: 3.00 x 5.00 gives the 15.00
    // looked for in the Ext Price column below.
    productLines = {ProductLine("NOSUCH", "    3.00", "    5.00", "  0.5000", "", "", "00000043")};
    serviceLines.clear();
    MakeTables();
    // One character for each of the 16 heading items, and '0' hides an item. The page must then
    // open with the supplier block.
    SetLayout("HeadingShow", std::string(16, '0'));
    // Exactly one font name blank: the totals block in Arial.
    SetLayout("ProductFont", "");

    ASSERT_TRUE(PrintStored(orders[1]));
    const auto page = PrintedPages()[0];
    EXPECT_EQ(page[0], (Text{"ORDER TO", 1860, 2000, Font("Times New Roman", 10, false, true)}))
        << "no heading item shown";
    EXPECT_EQ(page[1], (Text{std::string(30, ' '), 1860, 2200, Font("Times New Roman", 10)}));
    // This is the third text on the page although it stands at 2800, which shows that the blank
    // address rows at 2400 and 2600 draw nothing at all, while the name and postcode rows print as
    // blanks.
    EXPECT_EQ(page[2], (Text{"  " + std::string(10, ' '), 1860, 2800, Font("Times New Roman", 10)}));
    EXPECT_FALSE(Find(page, "DELIVERY"));
    EXPECT_EQ(Find(page, "    3.00"), (Text{"    3.00", 100, RowY(1), Font("Arial", 9)}));
    EXPECT_TRUE(Find(page, std::string(32, ' ')));
    EXPECT_EQ(Find(page, Money(15, 10))->x, 8500) << "amounts as stored";
    EXPECT_EQ(Find(page, "Note:")->font, Font("Arial", 10));

    // No lines: the heads and a totals block of 0.00.
    device->clear();
    ASSERT_TRUE(PrintStored(orders[2]));
    const auto empty = PrintedPages()[0];
    EXPECT_TRUE(Find(empty, "Total Inc"));
    EXPECT_FALSE(Find(empty, "Continued"));
    EXPECT_EQ(Find(empty, "Note:")->text, "Note:   Order Total includes GST  of  $0.00");
    EXPECT_EQ(Find(empty, Money(0, 11))->x, 9900);
    // The postcode shares its row with the third address line. With that line blank it starts at
    // 1860, as on the standard order; with it filled it moves 300 to the right, to 2160.
    EXPECT_EQ(Find(empty, "  3168")->x, 1860 + 3 * 100) << "right behind a filled third line";
}

TEST_F(OrderDocument, AFullPageGoesOnOverleafWithItsHeading) {
    // A product's first row is always odd on a page (products come first, two rows each), so at
    // 19 rows a page the tenth product takes rows 19 and 20 and the eleventh breaks on row 21.
    productLines.clear();
    // Eleven products at two rows each need 22 rows, more than one page of 19 can take, so the
    // order runs to a second page.
    for (int i = 0; i < 11; ++i)
        productLines.push_back(ProductLine("OAK40", "    1.00", "   12.50", "  1.2500"));
    serviceLines.clear();
    MakeTables();
    SetLayout("ProductsPerPage", "19");
    core::Copies = 2;
    ASSERT_TRUE(PrintStored());
    EXPECT_EQ(core::PageCount, 2);
    EXPECT_EQ(device->jobCount(), 2) << "a job a copy";
    const auto pages = PrintedPages();
    // Two copies of two pages each are recorded one after the other: indexes 0 and 1 are the first
    // copy, 2 and 3 the second. The loop therefore starts at 0 and 2 and takes the following index
    // as page two.
    ASSERT_EQ(pages.size(), 4u);
    for (size_t copy : {0u, 2u}) {
        const auto& first = pages[copy];
        EXPECT_EQ(Find(first, "Page ")->text, "Page 1/2") << "each copy from page 1";
        int products = 0;
        for (const Text& t : first)
            products += t.text == "OAK40    ";
        EXPECT_EQ(products, 10);
        EXPECT_EQ(Find(first, "Kiln"), (Text{PadRight("Kiln dried, 3m lengths", 55), 1000,
                                                             RowY(2), Font("Courier New", 9)}));
        // The continuation text is the last thing drawn, so no totals block follows it on the
        // first page.
        EXPECT_EQ(first.back(), (Text{"Continued Next Page ..", 2400, RowY(21), Font("Courier New", 9)}));
        int infos = 0;
        for (const Text& t : first)
            infos += t.text.rfind("Kiln", 0) == 0 && t.y == RowY(20);
        EXPECT_EQ(infos, 1) << "the tenth product's information one row below the full page";

        const auto& second = pages[copy + 1];
        EXPECT_EQ(second[0].text, "ORDER");
        EXPECT_EQ(Find(second, "Page ")->text, "Page 2/2");
        EXPECT_EQ(Find(second, "OAK40"), (Text{"OAK40    ", 1000, RowY(1), Font("Courier New", 9)}))
            << "the line font again after the heading";
        EXPECT_TRUE(Find(second, "TOTAL  $"));
    }
    EXPECT_EQ(core::CurrentPage, 2);
}

TEST_F(OrderDocument, TotalsCountEveryLineOfTheOrderUnrounded) {
    productLines = {
        ProductLine("OAK40", "    3.00", "   3.333", "  0.3333"),
        ProductLine("GLASS2", "    1.00", "   10.00", "  1.0000", "20240320", "INV-7"),
        ProductLine("OAK40", "   99.00", "   99.00", "  9.9000", "", "", "00000043"),
    };
    // The quantity is its own four characters, whatever account follows it.
    serviceLines = {ServiceLine("Freight", "  12", "    1.00", "  0.1000", "0000")};
    MakeTables();
    const purchasing::OrderTotal totals = purchasing::OrderTotals(orders[0]);
    EXPECT_DOUBLE_EQ(totals.gst, 3 * 0.3333 + 1.0 + 12 * 0.1);
    EXPECT_DOUBLE_EQ(totals.total, 3 * 3.333 + 3 * 0.3333 + 11.0 + 12 * 1.1);
}

TEST_F(OrderDocument, PrintedToAPdfFileTheOrderReads) {
    MakeTables();
    Prepare(orders[0]);
    const std::string pdf = folder.prefix() + "order.pdf";
    // The callback plays the user: it receives the choice the dialog offers and returns the one to
    // print with. The offered file name carries the order number without its leading zeros,
    // 00000042 becoming order42.pdf.
    ui.ExpectPrintDialog([&](const print::PrintChoice& offered) -> std::optional<print::PrintChoice> {
        EXPECT_EQ(std::filesystem::path(offered.pdfPath).filename(), "order42.pdf");
        print::PrintChoice choice = offered;
        choice.destination = print::Destination::PdfFile;
        choice.pdfPath = pdf;
        choice.copies = 1;
        return choice;
    });
    ASSERT_TRUE(purchasing::PrintOrder(orders[0], 1));
    QProcess process;
    // Needs pdftotext on the path. The final "-" sends the text to standard output, and
    // waitForFinished returns false when the program cannot start or takes longer than 30 seconds.
    process.start("pdftotext", {"-layout", QString::fromStdString(pdf), "-"});
    ASSERT_TRUE(process.waitForFinished(30000));
    const QString text = QString::fromUtf8(process.readAllStandardOutput());
    EXPECT_TRUE(text.contains("ORDER TO")) << text.toStdString();
    EXPECT_TRUE(text.contains("Acme Mouldings Pty Ltd"));
    EXPECT_TRUE(text.contains("253.00"));
}

TEST_F(OrderDocument, CancelStopsTheRunAndAPrinterFailureDoesNot) {
    MakeTables();
    Prepare(orders[0]);
    // An empty optional is a cancelled dialog. PrintOrder then shows the printer message, returns
    // false to stop the run and leaves the device untouched.
    ui.ExpectPrintDialog([](const print::PrintChoice&) { return std::nullopt; });
    ui.ExpectMsgBox("Printer Problem");
    EXPECT_FALSE(purchasing::PrintOrder(orders[0], 1));
    EXPECT_TRUE(device->calls().empty());
    EXPECT_EQ(core::Busy, 0);

    auto failing = std::make_shared<testing_support::FailingDevice>();
    print::ThePrinter().SetDevice(failing);
    // Two copies are asked for so that the job count of 0 also shows that the second copy is not
    // attempted after the first fails.
    core::Copies = 2;
    // A failure names the document and the printer's cause after the words a cancel shows.
    ui.ExpectMsgBox("Printer Problem\n\nOrder 00000042: out of paper");
    EXPECT_TRUE(purchasing::PrintOrder(orders[0], 0)) << "the run goes on with its next order";
    EXPECT_EQ(failing->jobCount(), 0) << "nothing more of this order";
    EXPECT_EQ(core::Busy, 0);
    EXPECT_EQ(core::PrintCancelled, 0);
}

TEST_F(OrderDocument, PreviewOrderOpensThePreviewOnPageOne) {
    MakeTables();
    // A page number left from an earlier preview must not carry over, so the test starts from 4
    // and expects 1.
    core::CurrentPage = 4;
    std::string opened;
    // The replacement opener records the screen's name instead of opening it. It captures a local
    // variable by reference, so the previous opener must be back before the test ends.
    const core::ScreenOpener previous = core::SetScreenOpener([&](std::string_view name) { opened = name; });
    purchasing::PreviewOrder(orders[0]);
    core::SetScreenOpener(previous);
    EXPECT_EQ(opened, "OrdCanvas");
    EXPECT_EQ(core::CurrentPage, 1);
    // The order travels to the preview screen as its whole record in this global.
    EXPECT_EQ(core::PickedText, orders[0]);
}

} // namespace
