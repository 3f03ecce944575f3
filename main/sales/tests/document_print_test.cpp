/*
 * Drives sales::PrintDocument, plus the dispatch notice, page count, size text and preview
 * functions, and checks what comes out as texts with exact positions and fonts. A test edits the
 * fixture's records, calls MakeTables to store them, prints, and reads the result back with
 * PrintedPages. Changes to the line, task and delivery lists come before MakeTables, while layout
 * and configuration changes follow it. Modes, copies, the page and the customer pass through
 * globals of core and sales, so a test that prints twice clears the device in between. Later tests
 * swap the recording device for a failing one or a real e-mail device.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include <QDir>
#include <QFile>
#include <QImage>

#include "core/formats.h"
#include "core/screens/screen_registry.h"
#include "platform/print/email_device.h"
#include "platform/print/print_dialog.h"
#include "platform/ui/testing/ui_driver.h"
#include "print_fixture.h"

namespace {

using core::PadRight;
using sales_tests::Find;
using sales_tests::Font;
using sales_tests::kInvoiceNumber;
using sales_tests::kLineBase;
using sales_tests::kTpl;
using sales_tests::Text;

const print::FontSpec kHead12 = Font("Times New Roman", 12, true);
// Texts are compared whole, so the count of 220 underscores is part of the check. The totals test
// also picks the rules out of a page by comparing with this string.
const std::string kRule(220, '_');

// Adds to the shared fixture a way to print without a dialog and a driver that answers the dialog
// and message boxes a test announces beforehand.
class DocumentPrint : public sales_tests::PrintTest {
  protected:
    // Prints the stored invoice (or `record`) without the dialog, as a batch's later documents.
    bool PrintStored(std::string record = {}) {
        // An empty argument stands for the fixture's first document. It is read at the call, so
        // edits a test makes to documents[0] beforehand are the ones printed.
        if (record.empty()) record = documents[0];
        Prepare(record);
        // The second argument decides about the dialog: 0 prints straight away with the copies
        // already set, 1 asks first, as the dialog tests further down do.
        return sales::PrintDocument(record, 0);
    }
    ui::testing::UiDriver ui;
};

// Expected amounts go through core::FormatMoney, so these tests pin the value and its place on the
// page, not the formatter's own layout of digits and blanks.
std::string Money(double amount, int width) {
    return core::FormatMoney(amount, width);
}

// The full reference page: every text of a plain invoice in drawing order. A change of order fails
// here even when the page would look the same.
TEST_F(DocumentPrint, AnInvoicePageDrawsHeaderLinesAndTotalsAtTheirPlaces) {
    MakeTables();
    ASSERT_TRUE(PrintStored());
    EXPECT_EQ(device->jobCount(), 1);
    const auto pages = PrintedPages();
    // An assertion, not an expectation, because pages[0] is indexed below and would be out of
    // range on an empty result.
    ASSERT_EQ(pages.size(), 1u);

    // The third argument stays false here and is true in the heading fonts; only the underline
    // varies, for the two block titles.
    const auto tnr = [](double size, bool underline = false) {
        return Font("Times New Roman", size, false, underline);
    };
    const auto courier = Font("Courier New", 9);
    // The amounts agree with each other: 25 + 30 + 80 + 15 = 150 before GST, 27.50 + 33 + 88 +
    // 16.50 = 165 with it, which leaves the 15.00 of the GST note. Vertical steps of 23 per point
    // give 207 for a 9-point line and 230 for a 10-point one, so the last line stands at 10290 +
    // 207 + 230 = 10727.
    std::vector<Text> expected = {
        // The heading items: 1-9 down the left, 10-16 down the right, 200 twips a row from 100.
        {"Tax Invoice", 60, 100, kHead12},
        {PadRight("Corva Test Framers", 32), 60, 300, Font("Times New Roman", 14, true)},
        {"ABN: 12 345 678 901", 60, 500, tnr(8)},
        {PadRight("14 Kiln Street", 36), 60, 700, tnr(10)},
        {PadRight("Brunswick VIC 3056", 36), 60, 900, tnr(10)},
        {"TELEPHONE: " + PadRight("03 9555 0100", 14), 60, 1100, tnr(10)},
        {"MOBILE: " + PadRight("0400 111 222", 14), 60, 1300, tnr(10)},
        {"FACSIMILE: " + PadRight("03 9555 0101", 14), 60, 1500, tnr(10)},
        {"EMAIL: " + PadRight("office@corva.test", 40), 60, 1700, tnr(10)},
        {"Invoice No.: 00012345", 7260, 100, tnr(10)},
        {"Date: 15-01-2024", 7260, 300, tnr(10)},
        {"Type: Trade ", 7260, 500, tnr(10)},
        {"Order No.: PO-88        ", 7260, 700, tnr(10)},
        {"Dept.: FRAME   JN:00000777", 7260, 900, tnr(10)},
        {"Ref.: " + PadRight("Spring exhibition", 30), 7260, 1100, tnr(10)},
        {"Page 1/1", 7260, 1300, tnr(10)},
        // The address block, the postcode right behind the third line (3 characters of 100).
        {"INVOICE TO", 1860, 2000, tnr(10, true)},
        {PadRight("Harbour Galleries", 32), 1860, 2200, tnr(10)},
        {"2 Quay Road", 1860, 2400, tnr(10)},
        {"Docklands", 1860, 2600, tnr(10)},
        {"VIC", 1860, 2800, tnr(10)},
        {"  3008      ", 2160, 2800, tnr(10)},
        {"Zone: B", 1860, 3000, tnr(10)},
        {"DELIVERY INFORMATION", 6200, 2000, tnr(8, true)},
        {std::string(55, 'a'), 6000, 2200, tnr(8)},
        {std::string(55, 'b'), 6000, 2400, tnr(8)},
        // Column heads and their rule one 9-point line lower.
        {"Qty", 100, 3400, tnr(9)},
        {"Prod Code", 700, 3400, tnr(9)},
        {"Description", 2400, 3400, tnr(9)},
        {" PF / size", 6000, 3400, tnr(9)},
        {"Unit Price", 7200, 3400, tnr(9)},
        {"Ext Price", 8300, 3400, tnr(9)},
        {"Total Inc", 9650, 3400, tnr(9)},
        {kRule, 10, 3400 + 9 * 23, tnr(9)},
        // Products (pick face A12; a size from prodmore), the task, the services.
        {"   2", 100, kLineBase + kTpl, courier},
        {"OAK40    ", 700, kLineBase + kTpl, courier},
        {PadRight("Oak moulding 40mm", 32), 2400, kLineBase + kTpl, courier},
        {"A12", 6000, kLineBase + kTpl, courier},
        {Money(12.5, 8), 7200, kLineBase + kTpl, courier},
        {Money(25, 10), 8300, kLineBase + kTpl, courier},
        {Money(27.5, 10), 9650, kLineBase + kTpl, courier},
        {"   1", 100, kLineBase + 2 * kTpl, courier},
        {"MATWHT   ", 700, kLineBase + 2 * kTpl, courier},
        {PadRight("White matt board", 32), 2400, kLineBase + 2 * kTpl, courier},
        {"120x80", 6000, kLineBase + 2 * kTpl, courier},
        {Money(30, 8), 7200, kLineBase + 2 * kTpl, courier},
        {Money(30, 10), 8300, kLineBase + 2 * kTpl, courier},
        {Money(33, 10), 9650, kLineBase + 2 * kTpl, courier},
        {"   1", 100, kLineBase + 3 * kTpl, courier},
        {"FRAMED   ", 700, kLineBase + 3 * kTpl, courier},
        {PadRight("Framed print", 32), 2400, kLineBase + 3 * kTpl, courier},
        {"60x40", 6000, kLineBase + 3 * kTpl, courier},
        {Money(80, 8), 7200, kLineBase + 3 * kTpl, courier},
        {Money(80, 10), 8300, kLineBase + 3 * kTpl, courier},
        {Money(88, 10), 9650, kLineBase + 3 * kTpl, courier},
        {"  1", 100, kLineBase + 4 * kTpl, courier},
        {PadRight("Delivery Melbourne metro", 55), 600, kLineBase + 4 * kTpl, courier},
        {Money(15, 8), 7200, kLineBase + 4 * kTpl, courier},
        {Money(15, 10), 8300, kLineBase + 4 * kTpl, courier},
        {Money(16.5, 10), 9650, kLineBase + 4 * kTpl, courier},
        // A service of quantity 0 is its description alone.
        {PadRight("Hand finished", 55), 600, kLineBase + 5 * kTpl, courier},
        // The totals block in the header's font, the rule first in the lines' size.
        {kRule, 10, 9000, tnr(9)},
        {"Note: Invoice Total includes GST  of  $15.00", 10, 9400, tnr(10)},
        {"TOTAL  $ ", 8500, 9400, tnr(10)},
        {"165.00", 9650, 9400, tnr(10)},
        {kRule, 10, 9600, tnr(10)},
        {"E&OE" + std::string(20, ' ') +
             "Account Details  BSB: 063000     Account No.: " + PadRight("1234 5678", 16),
         10, 9830, tnr(10)},
        {"Terms:" + PadRight("30 Days EOM", 16) + std::string(10, ' ') +
             "AD20240114 Returns Policy: Claims not accepted after 14 days of receipt of goods.",
         0, 10060, tnr(10)},
        // The terms sentence names the configured business.
        {"By placing an order you agree to be bound by Corva Test Framers's Terms & Conditions.", 10, 10290,
         tnr(9)},
        {"Email: " + PadRight("accounts@harbour.test", 44), 10, 10290 + 207 + 230, tnr(10)},
    };
    // The sizes must agree before the loop, which indexes both lists with the same counter.
    ASSERT_EQ(pages[0].size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(pages[0][i], expected[i]) << "text " << i;
    // The header leaves the customer for the terms line.
    EXPECT_EQ(records::Customer.get(core::MasterRecord, "CODE"), "000123");
    // Busy has to be back at 0 once printing ends; the cancelled and failing runs below check the
    // same.
    EXPECT_EQ(core::Busy, 0);
}

// In e-mail mode each copy is a job of its own with two pages: first the page of mail commands,
// then the document.
TEST_F(DocumentPrint, EachCopyIsAJobThatOpensWithTheEmailBlock) {
    MakeTables();
    core::Copies = 2;
    sales::EmailMode = 1;
    core::EmailAddress = "accounts@harbour.test";
    sales::EmailCustomerRecord = customers[0];
    // The attachment name takes its date from here: I, the customer code 000123 and 15-01-2024 run
    // together as I00012315-01-2024.pdf. The quote test sets another day and finds that one in its
    // name.
    core::PeriodTo = "20240115";
    // The invoice report's pause box is asked before each e-mail page; a negative one never waits.
    int delayAsked = 0;
    // Counts how often the delay is asked for. Two copies have two e-mail pages, so two questions
    // are expected.
    core::PdfInvoiceDelayText = [&] {
        ++delayAsked;
        return std::string("-5");
    };
    ASSERT_TRUE(PrintStored());
    // The callback refers to a local counter; left installed after the test it would point at a
    // variable that is gone.
    core::PdfInvoiceDelayText = nullptr;
    EXPECT_EQ(delayAsked, 2);

    EXPECT_EQ(device->jobCount(), 2);
    const auto pages = PrintedPages();
    ASSERT_EQ(pages.size(), 4u) << "an e-mail page and a document page per copy";
    // The body command spans two texts: it opens with the greeting and is closed by the _# behind
    // the business name. The single blank after it is a text of its own and is counted.
    const std::vector<std::string> block = {"#_ email accounts@harbour.test _#",
                                            "#_ emailsubject Invoice  from Corva Test Framers _#",
                                            "#_ emailAttachmentName I00012315-01-2024.pdf _#",
                                            "#_ emailbody Please find your Invoice  attached. ",
                                            "Thank you Corva Test Framers _#",
                                            " "};
    // Pages 0 and 2 are the e-mail pages, 1 and 3 the documents behind them, so page / 2 + 1 gives
    // copy 1 and copy 2 in a failure message.
    for (size_t page : {0u, 2u}) {
        std::vector<std::string> texts;
        for (const Text& t : pages[page])
            texts.push_back(t.text);
        EXPECT_EQ(texts, block) << "copy " << page / 2 + 1;
        // The command block must start at the page's origin, unlike the document, whose first
        // heading stands at 60, 100.
        EXPECT_EQ(pages[page][0].x, 0);
        EXPECT_EQ(pages[page][0].y, 0);
        EXPECT_EQ(pages[page + 1][0].text, "Tax Invoice");
    }
}

// The dispatch notice's pieces, split where they were joined.
std::vector<std::string> DispatchNoticePieces() {
    // Cuts at each line break followed by four blanks. A notice without that separator comes back
    // as one piece, so the result is never empty.
    const std::string notice = sales::DispatchNoticeText();
    std::vector<std::string> pieces;
    for (size_t start = 0;;) {
        const size_t end = notice.find("\r\n    ", start);
        // For the last piece end is npos; substr cuts an overlong count at the end of the string,
        // so the rest of the notice is taken.
        pieces.push_back(notice.substr(start, end - start));
        // Must come before the step below: adding 6 to npos would wrap round and start the search
        // near the beginning again.
        if (end == std::string::npos) break;
        // Six characters are skipped: carriage return, line feed and the four blanks.
        start = end + 6;
    }
    return pieces;
}

// Checks the notice twice: first the text as built, then the same pieces as they arrive on the
// printed e-mail page.
TEST_F(DocumentPrint, TheDispatchNoticeIsTheBodyLineByLine) {
    const std::vector<std::string> pieces = DispatchNoticePieces();
    // The pieces are picked by index below, so a line added to or taken from the notice shifts
    // those numbers here and in the next two tests.
    ASSERT_EQ(pieces.size(), 38u);
    EXPECT_EQ(pieces[0],
              "*** This is an automatically generated email, please do not reply as this mailbox is not "
              "monitored ***");
    EXPECT_EQ(pieces[1], std::string(95, '-'));
    EXPECT_EQ(pieces[36], "iinformation is strictly prohibited and may be unlawful.");
    EXPECT_EQ(pieces[37], std::string(92, '-'));
    // Where it names the business, its consignment notes and how to reach it: the configuration's.
    EXPECT_EQ(pieces[7], "commencing with RPF), the goods have been dispatched and are either:");
    EXPECT_EQ(pieces[17], "commencing with RPF), the goods have been dispatched with 'Corva Test Framers Express Freight'.");
    EXPECT_EQ(pieces[21], "transit times once goods are dispatched from Corva Test Framers warehouse.");
    EXPECT_EQ(pieces[27], "Corva Test Framers at office@corva.test or on 03 9555 0100.");

    MakeTables();
    sales::EmailMode = 1;
    sales::DispatchNotice = 1;
    ASSERT_TRUE(PrintStored());
    const auto page = PrintedPages()[0];
    // Three commands (address, subject, attachment name), the 38 pieces and the closing blank make
    // 42 texts. Piece n is therefore text n + 3, and the last piece, 37, is text 40.
    ASSERT_EQ(page.size(), 3 + 38 + 1u);
    // Only the first piece carries the command word and only the last the closing mark. The pieces
    // between keep the four blanks that the split removed.
    EXPECT_EQ(page[3].text, "#_ emailbody " + pieces[0]);
    EXPECT_EQ(page[4].text, "    " + pieces[1]);
    EXPECT_EQ(page[40].text, "    " + pieces[37] + " _#");
    EXPECT_EQ(page[41].text, " ");
}

// Without a consignment-note prefix the notice keeps its "KVL"; without a name, e-mail address
// or telephone it speaks for the business in the first person and leaves out what it lacks.
TEST_F(DocumentPrint, TheDispatchNoticeOfABlankConfiguration) {
    // Each case lists just the fields it blanks, with the four lines that depend on them: pieces
    // 7, 17, 21 and 27.
    const struct {
        std::vector<std::pair<const char*, const char*>> fields;
        std::string commencing, courier, warehouse, contact;
    } cases[] = {
        {{{"ConNotePrefix", ""}},
         "commencing with KVL), the goods have been dispatched and are either:",
         "commencing with KVL), the goods have been dispatched with 'Corva Test Framers Express Freight'.",
         "transit times once goods are dispatched from Corva Test Framers warehouse.",
         "Corva Test Framers at office@corva.test or on 03 9555 0100."},
        {{{"BusinessName", ""}, {"Email", ""}},
         "commencing with RPF), the goods have been dispatched and are either:",
         "commencing with RPF), the goods have been dispatched with our own courier.",
         "transit times once goods are dispatched from our warehouse.", "us on 03 9555 0100."},
        {{{"Telephone", ""}},
         "commencing with RPF), the goods have been dispatched and are either:",
         "commencing with RPF), the goods have been dispatched with 'Corva Test Framers Express Freight'.",
         "transit times once goods are dispatched from Corva Test Framers warehouse.",
         "Corva Test Framers at office@corva.test."},
    };
    for (const auto& c : cases) {
        // Every case starts from the full details again; otherwise a field blanked by one case
        // would still be missing in the next.
        core::ConfigRecord1 = testing_support::TestBusinessDetails();
        for (const auto& [field, value] : c.fields)
            records::BusinessDetails.set(core::ConfigRecord1, field, value);
        const std::vector<std::string> pieces = DispatchNoticePieces();
        ASSERT_EQ(pieces.size(), 38u);
        EXPECT_EQ(pieces[7], c.commencing);
        EXPECT_EQ(pieces[17], c.courier);
        EXPECT_EQ(pieces[21], c.warehouse);
        EXPECT_EQ(pieces[27], c.contact);
    }
}

// The warehouse and the metropolitan area are those of the town in the business's address; an
// address without a town names none.
TEST_F(DocumentPrint, TheDispatchNoticeNamesTheTownOfTheBusinessAddress) {
    // The town is whatever stands before the state and postcode: it may have two words, be
    // followed by a comma or by several blanks. With only "VIC 3056" there is none, and the
    // sentences close up without a gap.
    const struct {
        const char* address2;
        std::string warehouse, delivery, depot;
    } cases[] = {
        {"Hobart  TAS  7000",
         "All goods on the attached invoice have been dispatched from our Hobart warehouse.",
         " - On route to your delivery address in metropolitan Hobart for delivery today",
         " - On route to your nominated carrier's metropolitan depot in Hobart for delivery today"},
        {"North Hobart, TAS 7000",
         "All goods on the attached invoice have been dispatched from our North Hobart warehouse.",
         " - On route to your delivery address in metropolitan North Hobart for delivery today",
         " - On route to your nominated carrier's metropolitan depot in North Hobart for delivery today"},
        {"", "All goods on the attached invoice have been dispatched from our warehouse.",
         " - On route to your delivery address for delivery today",
         " - On route to your nominated carrier's depot for delivery today"},
        {"VIC 3056", "All goods on the attached invoice have been dispatched from our warehouse.",
         " - On route to your delivery address for delivery today",
         " - On route to your nominated carrier's depot for delivery today"},
    };
    for (const auto& c : cases) {
        // The address is added to each failure message, since the cases share the same checks.
        SCOPED_TRACE(c.address2);
        core::ConfigRecord1 = testing_support::TestBusinessDetails();
        records::BusinessDetails.set(core::ConfigRecord1, "Address2", c.address2);
        const std::vector<std::string> pieces = DispatchNoticePieces();
        ASSERT_EQ(pieces.size(), 38u);
        // An address without a town also drops the word "metropolitan" from the delivery and depot
        // lines, not just the name.
        EXPECT_EQ(pieces[4], c.warehouse);
        EXPECT_EQ(pieces[9], c.delivery);
        EXPECT_EQ(pieces[10], c.depot);
    }
}

// Title, number label, address block, subject, attachment prefix and GST note all change together
// for a quote.
TEST_F(DocumentPrint, AQuoteTakesTheQuoteWordsAndItsOwnEmailPlace) {
    UseQuote();
    // Kind 2 makes the type item read "Awaiting Order Number", as in the table of the type test.
    records::Quote.set(documents[0], "INVTYPE2", "2");
    MakeTables();
    sales::EmailMode = 1;
    sales::EmailCustomerRecord = customers[0];
    // A day other than the 15th used elsewhere shows that the attachment's date follows this
    // setting.
    core::PeriodTo = "20240131";
    ASSERT_TRUE(PrintStored());

    const auto pages = PrintedPages();
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[0][1].text, "#_ emailsubject Quote  from Corva Test Framers _#");
    EXPECT_EQ(pages[0][2].text, "#_ emailAttachmentName Q00012331-01-2024.pdf _#");
    EXPECT_EQ(pages[0][3].text, "#_ emailbody Please find your Quote  attached. ");
    const auto& page = pages[1];
    EXPECT_EQ(page[0].text, "QUOTE");
    EXPECT_TRUE(Find(page, "Quote No.: 00012345"));
    EXPECT_TRUE(Find(page, "Type: Awaiting Order Number"));
    EXPECT_TRUE(Find(page, "QUOTE TO"));
    EXPECT_TRUE(Find(page, "Oak moulding 40mm")) << "the lines of Qprod";
    // Positions 196-205 hold part of the address: a quote has no consignment line all the same.
    EXPECT_FALSE(Find(page, "Consignment No:"));
    EXPECT_TRUE(Find(page, "Note:   Quote Total includes GST  of  $15.00"));
    // The e-mail line closes the page as on an invoice, padded to the same 44 characters, but with
    // the quote's own address.
    EXPECT_EQ(page.back().text, "Email: " + PadRight("quotes.department@harbour-galleries.test", 44));
}

TEST_F(DocumentPrint, AnInvoiceFromTheQuoteScreenKeepsTheInvoiceWordsAndItsConsignmentLine) {
    records::Invoice.set(documents[0], "CONPREFIX", "RPF");
    // The blanks around the number are deliberate: the line must read RPFCN445, prefix and number
    // joined without them.
    records::Invoice.set(documents[0], "CONNOTE", " CN445 ");
    MakeTables();
    // With this kind the document is still worded as an invoice: the checks below want its title,
    // number label and address block.
    core::DocumentKind = -1;
    sales::EmailMode = 1;
    ASSERT_TRUE(PrintStored());
    const auto pages = PrintedPages();
    // The first 24 characters end with the blank behind "Invoice", so the rest of the subject does
    // not matter here.
    EXPECT_EQ(pages[0][1].text.substr(0, 24), "#_ emailsubject Invoice ");
    const auto& page = pages[1];
    EXPECT_EQ(page[0].text, "Tax Invoice");
    EXPECT_TRUE(Find(page, "Invoice No.: "));
    EXPECT_TRUE(Find(page, "INVOICE TO"));
    // One row above the reference (row 5), at the order number's X; the reference ends no line.
    EXPECT_EQ(Find(page, "Consignment No:"),
              (Text{"Consignment No:RPFCN445", 7260, 900, Font("Times New Roman", 10)}));
}

// Both settings hold one digit for each of the 16 heading items, in item order.
TEST_F(DocumentPrint, HeadingItemsFollowTheLayoutSettings) {
    records::Invoice.set(documents[0], "CONPREFIX", "RPF");
    records::Invoice.set(documents[0], "CONNOTE", "CN445");
    // This field adds the word UNFINISHED behind the title, which the first check on the page
    // expects.
    records::Invoice.set(documents[0], "UNFINISHED", "1");
    records::Invoice.set(documents[0], "JOBNUM", "");
    MakeTables();
    // Items 13 and 14 hidden; item 1 in the centre column; a blank font name is Arial.
    SetLayout("HeadingShow", "1111111111110011");
    // 0 is the left column at X 60, 1 the centre at 3660 and 2 the right at 7260. Only item 1
    // moves here; items 2 to 9 stay left and 10 to 16 right.
    SetLayout("HeadingAlign", "1000000002222222");
    SetLayout("InvoiceFont", "");
    ASSERT_TRUE(PrintStored());
    const auto page = PrintedPages()[0];
    EXPECT_EQ(page[0], (Text{"Tax Invoice UNFINISHED", 3660, 100, Font("Arial", 12, true)}));
    EXPECT_FALSE(Find(page, "Order No.: "));
    EXPECT_FALSE(Find(page, "Dept.: "));
    // The consignment line takes its X from the order number, item 13. With that item hidden the X
    // is 0, while the row stays at 900.
    EXPECT_EQ(Find(page, "Consignment No:"), (Text{"Consignment No:RPFCN445", 0, 900, Font("Arial", 10)}));
    // The totals take Arial when either font setting is blank.
    EXPECT_EQ(Find(page, "TOTAL  $ ")->font.name, "Arial");
}

// With 0 in the first column the price level comes first, and kind 1 or 2 adds a word behind it.
// With 1 the kind alone supplies the text, a blank counting like 0, except that kind 3 shows the
// price level.
TEST_F(DocumentPrint, TheTypeItemNamesPriceLevelAndKind) {
    const TypeItemCase cases[] = {
        {0, "1", "0", "Type: Trade "},
        {0, "0", "1", "Type: W'sale Consignment"},
        {0, "1", "2", "Type: Trade  Proforma"},
        {1, "1", "0", "Type: Back Order"},
        {1, "1", " ", "Type: Back Order"},
        {1, "0", "1", "Type: UnPaid Proforma"},
        {1, "0", "2", "Type: Awaiting Order Number"},
        {1, "1", "3", "Type: Trade "},
        {1, "0", "3", "Type: W'sale"},
        {1, "0", "4", "Type: Quote"},
    };
    MakeTables();
    for (const TypeItemCase& c : cases) {
        SCOPED_TRACE(c.expected);
        // Without this the first page would still be the one printed for the first case.
        device->clear();
        ASSERT_TRUE(PrintStored(TypeItemDocument(c)));
        EXPECT_TRUE(Find(PrintedPages()[0], c.expected)) << c.expected;
    }
}

// Eleven products and two services make 13 lines, one more than a page holds, so exactly one line
// moves to the second page.
TEST_F(DocumentPrint, ThirteenLinesAtTwelveAPageContinueOnPageTwo) {
    productLines.clear();
    for (int i = 1; i <= 11; ++i)
        productLines.push_back(ProductLine("OAK40", "   1", "   12.50"));
    // The fixture's task would be counted as a further line, so it is removed.
    tasks.clear();
    serviceLines = {ServiceLine("Delivery", "  1", "   15.00"), ServiceLine("Last line", "  2", "    5.00")};
    // With 10% GST the 15.00 becomes 16.50, the figure expected in the last column of the discount
    // row.
    records::Invoice.set(documents[0], "DISCOUNT", "   15.00");
    MakeTables();
    ASSERT_TRUE(PrintStored());
    EXPECT_EQ(core::PageCount, 2);
    const auto pages = PrintedPages();
    ASSERT_EQ(pages.size(), 2u);
    // A second page belongs to the same job; only a further copy starts a new one.
    EXPECT_EQ(device->jobCount(), 1);
    // The notice stands in row 13, directly under the twelve printed lines, so it takes no line's
    // place.
    EXPECT_EQ(Find(pages[0], "Continued Next Page .."),
              (Text{"Continued Next Page ..", 2400, kLineBase + 13 * kTpl, Font("Courier New", 9)}));
    EXPECT_EQ(Find(pages[0], "Page ")->text, "Page 1/2");
    // The totals belong to the last page alone.
    EXPECT_FALSE(Find(pages[0], "TOTAL  $ "));
    EXPECT_EQ(Find(pages[1], "Page ")->text, "Page 2/2");
    EXPECT_EQ(pages[1][0].text, "Tax Invoice") << "the new page starts with its header";
    // Line 13 in row 1, in the font the header leaves.
    EXPECT_EQ(Find(pages[1], "  2"), (Text{"  2", 100, kLineBase + kTpl, Font("Times New Roman", 9)}));
    // The discount in the last row of the last page, with its GST.
    const double lastRow = kLineBase + 12 * kTpl;
    EXPECT_EQ(Find(pages[1], "Less  Discount  .."),
              (Text{"Less  Discount  ..", 2400, lastRow, Font("Times New Roman", 9)}));
    // The discount's amounts stand at 8500 and 10000, not in the line columns at 8300 and 9650.
    EXPECT_EQ(Find(pages[1], Money(15, 10)),
              (Text{Money(15, 10), 8500, lastRow, Font("Times New Roman", 9)}));
    EXPECT_EQ(Find(pages[1], Money(16.5, 10)),
              (Text{Money(16.5, 10), 10000, lastRow, Font("Times New Roman", 9)}));
    EXPECT_TRUE(Find(pages[1], "TOTAL  $ "));
}

TEST_F(DocumentPrint, TheCustomerIsTheBranchOrTheAccountByTheColumnSet) {
    records::Invoice.set(documents[0], "BRANCHCODE", "000456");
    MakeTables();
    // Column 30 selects the branch code, 24 the account code. The loop ends on 24, and the part
    // after it relies on that.
    for (int column : {30, 24}) {
        device->clear();
        core::CustomerCodeColumn = column;
        ASSERT_TRUE(PrintStored());
        const auto page = PrintedPages()[0];
        const std::string name = column == 30 ? "Harbour Galleries Geelong" : "Harbour Galleries";
        // Both names begin alike, so finding the text proves nothing by itself; the whole padded
        // name is compared.
        EXPECT_EQ(Find(page, "Harbour Galleries")->text, PadRight(name, 32)) << column;
        // The branch has no zone.
        EXPECT_EQ(Find(page, "Zone: ").has_value(), column == 24);
    }
    // A customer that is not there prints blanks.
    records::Invoice.set(documents[0], "CUSTCODE", "000999");
    // Changing the record after MakeTables is enough here, because the document is handed to
    // PrintDocument directly.
    records::Invoice.set(documents[0], "BRANCHCODE", "");
    device->clear();
    ASSERT_TRUE(PrintStored());
    const auto page = PrintedPages()[0];
    // The postcode text is 12 characters wide, so a missing one is 12 blanks. Its X is 1860 plus
    // 100 for each character of the third address line: 2160 behind "VIC", plain 1860 behind
    // nothing.
    EXPECT_FALSE(Find(page, "Harbour"));
    EXPECT_FALSE(Find(page, "Zone: "));
    const Text postcode{std::string(12, ' '), 1860, 2800, Font("Times New Roman", 10)};
    EXPECT_NE(std::find(page.begin(), page.end(), postcode), page.end())
        << "the postcode row in place of line 3";
    // The blank record must replace the customer of the earlier prints, or its name and zone would
    // show on this page.
    EXPECT_EQ(core::MasterRecord, records::Customer.blankRecord());
}

TEST_F(DocumentPrint, CommentsDepositAndBankDetailsShapeTheTotals) {
    // The first argument "1" marks a delivery line as a comment, which is printed above the totals
    // and not in the delivery block.
    deliveries = {Delivery("1", "First comment"), Delivery("1", "Second comment")};
    records::Invoice.set(documents[0], "DEPOSIT", "   50.00");
    records::Invoice.set(documents[0], "EMAIL", "");
    MakeTables();
    // Set after MakeTables, as the layout settings are in the other tests.
    records::BusinessDetails.set(core::ConfigRecord1, "ShowBankDetails", "0");
    ASSERT_TRUE(PrintStored());
    const auto page = PrintedPages()[0];
    EXPECT_FALSE(Find(page, "DELIVERY INFORMATION")) << "the first delivery line is a comment";
    const auto tnr9 = Font("Times New Roman", 9);
    EXPECT_EQ(Find(page, "First comment"), (Text{PadRight("First comment", 110), 10, 9000, tnr9}));
    // The second comment is one 9-point line lower, 9 * 23 = 207, and starts at X 0 where the
    // first starts at 10.
    EXPECT_EQ(Find(page, "Second comment"), (Text{PadRight("Second comment", 110), 0, 9000 + 207, tnr9}));
    // Two comments move the rules, the GST note and the total down by 4 lines.
    std::vector<double> rules;
    for (const Text& t : page)
        if (t.text == kRule) rules.push_back(t.y);
    // The first rule belongs to the column heads and does not move. The two of the totals keep
    // their distance of three lines, 7 - 4, and the GST note stays two lines below the upper one,
    // 6 - 4.
    EXPECT_EQ(rules, (std::vector<double>{3400 + 207, 9000 + 4 * kTpl, 9000 + 7 * kTpl}));
    EXPECT_EQ(Find(page, "Note: Invoice Total")->y, 9000 + 6 * kTpl);
    // Compared whole: without bank details nothing may follow "E&OE" on its line.
    EXPECT_EQ(Find(page, "E&OE")->text, "E&OE");
    // The deposit note stands three 10-point lines, 690, below the lower rule.
    EXPECT_EQ(Find(page, "Note:  Deposit"),
              (Text{"Note:  Deposit of   $   50.00   has been paid.   Thank you.", 1000,
                    9000 + 7 * kTpl + 3 * 230, Font("Times New Roman", 10, true)}));
    EXPECT_FALSE(Find(page, "Email: "));
}

TEST_F(DocumentPrint, TheLogoOfTheDataFolderIsDrawnAboveTheHeading) {
    MakeTables();
    QImage logo(20, 20, QImage::Format_RGB32);
    logo.fill(Qt::red);
    // The picture has to be in the data folder under this name before printing starts.
    ASSERT_TRUE(logo.save(QString::fromStdString(folder.prefix() + "logo.jpg")));
    ASSERT_TRUE(PrintStored());
    int pictures = 0;
    for (const print::DrawCall& call : device->calls()) {
        if (call.kind != print::DrawCall::Kind::Picture) continue;
        ++pictures;
        // Half the printable width less 1150, rounded, so the place follows the device's page
        // width.
        EXPECT_EQ(call.x, std::round(device->printableWidth() / 2 - 1150));
        EXPECT_EQ(call.y, 100);
        EXPECT_EQ(call.x2, 1500);
        EXPECT_EQ(call.y2, 1500);
    }
    // Without this count the test would pass when no picture is drawn, as the checks in the loop
    // would not run.
    EXPECT_EQ(pictures, 1);
}

TEST_F(DocumentPrint, ConvertedQuoteLinesPrintOnlyWhenAskedButAlwaysCount) {
    UseQuote();
    // The "X" marks the line as converted, and the quantity 7 is used by no other line, so it can
    // be looked for on the page.
    productLines.push_back(ProductLine("OAK40", "   7", "   12.50", "X"));
    MakeTables();
    for (int show : {0, 1}) {
        device->clear();
        core::ShowConvertedLines = show;
        ASSERT_TRUE(PrintStored());
        EXPECT_EQ(Find(PrintedPages()[0], "   7").has_value(), show == 1);
        // The task follows the last printed product line.
        EXPECT_EQ(Find(PrintedPages()[0], "FRAMED")->y, kLineBase + (show == 1 ? 4 : 3) * kTpl);
    }
    // Three products including the converted one, one task and two services: the count is 6
    // whatever the setting shows.
    EXPECT_EQ(sales::DocumentLineCount(documents[0]), 6);
}

TEST_F(DocumentPrint, PageCountsAndSizeTexts) {
    // 10 products, 2 services and 3 tasks at 12 a page.
    productLines.clear();
    for (int i = 0; i < 10; ++i)
        productLines.push_back(ProductLine("OAK40", "   1", "    1.00"));
    // Tasks count through the document's job number: 10 + 2 + 3 = 15 lines need two pages, and
    // blanking the job number below leaves 12.
    tasks = {Task("01", "F1", ""), Task("02", "F2", ""), Task("03", "F3", "")};
    // Lines of another document and tasks of another job are not counted.
    productLines.push_back(ProductLine("OAK40", "   1", "    1.00", " ", "00012346"));
    MakeTables();
    const std::string record = documents[0];
    EXPECT_EQ(sales::InvoicePageCount(record), 2);
    std::string noJob = record;
    records::Invoice.set(noJob, "JOBNUM", "");
    EXPECT_EQ(sales::InvoicePageCount(noJob), 1) << "12 lines fill one page";
    // One line fewer per page pushes the twelfth line onto a second page.
    SetLayout("ProductsPerPage", "11");
    EXPECT_EQ(sales::InvoicePageCount(noJob), 2);
    SetLayout("ProductsPerPage", " 0");
    EXPECT_EQ(sales::InvoicePageCount(noJob), 12) << "below 1 counts as 1";
    std::string empty = record;
    // No line carries this number, and a document without lines still has one page.
    records::Invoice.set(empty, "INVNUM", "00099999");
    records::Invoice.set(empty, "JOBNUM", "");
    EXPECT_EQ(sales::InvoicePageCount(empty), 1);

    // The text ends before the second "x" and loses its blanks. With fewer than two there is
    // nothing to show, and a capital X does not count as a separator.
    const std::pair<const char*, const char*> sizes[] = {
        {"120x80x4", "120x80"},     {"120x80", ""},   {" 60x 40x  3", "60x40"}, {"", ""},
        {"50x   70x   3", "50x70"}, {"120X80X4", ""},
    };
    for (const auto& [value, expected] : sizes)
        EXPECT_EQ(sales::SizeText(value), expected) << value;
}

TEST_F(DocumentPrint, ATaskShowsThePickFaceOfItsFifthComponent) {
    // The last argument is the component's code. Both tasks have the same framed size, so only the
    // component can make them differ.
    tasks = {Task("01", "FRAMED", " 60x 40x  3", "OAK40"), Task("02", "FRAMED", " 60x 40x  3", "MATWHT")};
    MakeTables();
    ASSERT_TRUE(PrintStored());
    const auto page = PrintedPages()[0];
    EXPECT_EQ(Find(page, "A12")->y, kLineBase + kTpl) << "the product line's own";
    // Each comparison adds 0 or 1. Two A12 are wanted, one from the product line and one from the
    // first task; the second task falls back to 60x40, not to the 120x80 that MATWHT shows on its
    // own product line.
    int pickA12 = 0, sized = 0;
    for (const Text& t : page) {
        pickA12 += t.text == "A12" && t.x == 6000;
        sized += t.text == "60x40";
    }
    EXPECT_EQ(pickA12, 2) << "the first task's component has pick face A12";
    EXPECT_EQ(sized, 1) << "the second's has none: the framed size";
}

TEST_F(DocumentPrint, ACancelledDialogPrintsNothing) {
    MakeTables();
    // Prepared by hand because PrintStored passes 0 and would never open the dialog.
    Prepare(documents[0]);
    // An empty result is how the dialog reports that the user cancelled.
    ui.ExpectPrintDialog([](const print::PrintChoice&) { return std::nullopt; });
    ui.ExpectMsgBox("Printer Problem");
    EXPECT_FALSE(sales::PrintDocument(documents[0], 1));
    EXPECT_TRUE(device->calls().empty());
    EXPECT_EQ(core::Busy, 0);
    // Unlike a printer failure, which leaves this flag at 0 in the test further down.
    EXPECT_EQ(core::PrintCancelled, 1) << "a run of documents stops";
}

TEST_F(DocumentPrint, TheDialogSetsTheCopies) {
    MakeTables();
    Prepare(documents[0]);
    core::Copies = 1;
    // The answer starts from what was offered and changes only the copies and the device. Naming
    // the recording device keeps the jobs where the test can count them.
    ui.ExpectPrintDialog([this](const print::PrintChoice& offered) {
        // A PDF file would be proposed under the document's own name.
        EXPECT_EQ(std::filesystem::path(offered.pdfPath).filename(), "invoice12345.pdf");
        print::PrintChoice choice = offered;
        choice.copies = 3;
        choice.device = device;
        return std::optional(choice);
    });
    EXPECT_TRUE(sales::PrintDocument(documents[0], 1));
    // The number chosen is kept in the global, which is how the next document of a batch gets it.
    EXPECT_EQ(core::Copies, 3);
    EXPECT_EQ(device->jobCount(), 3);
    // The next document of the batch takes the same copies without asking.
    device->clear();
    EXPECT_TRUE(sales::PrintDocument(documents[0], 0));
    EXPECT_EQ(device->jobCount(), 3);
    // Zero copies is no error: the call succeeds and draws nothing.
    core::Copies = 0;
    device->clear();
    EXPECT_TRUE(sales::PrintDocument(documents[0], 0));
    EXPECT_TRUE(device->calls().empty());
}

TEST_F(DocumentPrint, APrinterFailingInTheFirstCopyStopsTheRun) {
    MakeTables();
    // Held here as well as by the printer, so that its jobs can be counted after the run.
    auto failing = std::make_shared<testing_support::FailingDevice>();
    print::ThePrinter().SetDevice(failing);
    core::Copies = 2;
    // The message names the document and passes on the device's own reason.
    ui.ExpectMsgBox("Printer Problem\n\nInvoice 00012345: out of paper");
    EXPECT_FALSE(PrintStored());
    // Two copies were asked for, so a run that carried on after the failure could show up here as
    // a job.
    EXPECT_EQ(failing->jobCount(), 0) << "nothing more is printed";
    EXPECT_EQ(core::Busy, 0);
    EXPECT_EQ(core::PrintCancelled, 0);
}

// Goes through the real e-mail device, which reads the command block from the page and turns it
// into a message file.
TEST_F(DocumentPrint, AnEmailedInvoiceBecomesAMessageInTheOutbox) {
    MakeTables();
    print::EmailSettings settings;
    settings.dataFolder = folder.prefix();
    settings.outbox = "outbox";
    print::ThePrinter().SetDevice(print::MakeEmailDevice(settings));
    sales::EmailMode = 1;
    core::EmailAddress = "accounts@harbour.test";
    sales::EmailCustomerRecord = customers[0];
    core::PeriodTo = "20240115";
    ASSERT_TRUE(PrintStored());

    // Only .eml files are listed, so anything else in that folder does not disturb the count.
    const QStringList messages =
        QDir(QString::fromStdString(settings.OutboxPath())).entryList({"*.eml"}, QDir::Files);
    ASSERT_EQ(messages.size(), 1);
    QFile file(QDir(QString::fromStdString(settings.OutboxPath())).filePath(messages[0]));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray message = file.readAll();
    // The line breaks on both sides make this match a complete header line, not the address
    // somewhere in the body.
    EXPECT_TRUE(message.contains("\r\nTo: accounts@harbour.test\r\n"));
    EXPECT_TRUE(message.contains("\r\nSubject: Invoice  from Corva Test Framers\r\n"));
    EXPECT_TRUE(message.contains("I00012315-01-2024.pdf"));
}

// The data folder names a mail command that would leave a marker: an e-mailed invoice runs it not,
// and the line is logged; the workstation's own mail command (beside the program) gets the message.
TEST_F(DocumentPrint, AnEmailedInvoiceRunsTheWorkstationsMailCommandNeverOneTheDataFolderNames) {
    MakeTables();
    // Stands for the folder of the program, apart from the data folder, so that each can have its
    // own email.cfg.
    testing_support::TempDataFolder program;
    const std::string planted = (folder.path() / "planted-marker").string();
    const std::string handed = (program.path() / "handed.eml").string();
    folder.writeFile("email.cfg",
                     "mail_program=/bin/sh\nmail_argument=-c\nmail_argument=touch " + planted + "\n");
    // The message arrives on the script's standard input and is written to the file named by its
    // first argument, the mail_argument set below.
    const std::string script = program.writeFile("send-mail", "#!/bin/sh\ncat > \"$1\"\n");
    // A newly written file is normally not executable, and the mail command is started as a
    // program.
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    program.writeFile("email.cfg", "mail_program=" + script + "\nmail_argument=" + handed + "\n");
    // The data folder is given first, the program's folder second. Swapping them would make the
    // marker command the workstation's own.
    print::ThePrinter().SetDevice(
        print::MakeEmailDevice(print::LoadEmailSettings(folder.prefix(), program.prefix())));
    sales::EmailMode = 1;
    core::EmailAddress = "accounts@harbour.test";
    sales::EmailCustomerRecord = customers[0];
    core::PeriodTo = "20240115";
    ASSERT_TRUE(PrintStored());

    EXPECT_FALSE(std::filesystem::exists(planted));
    EXPECT_NE(folder.readFile("TableRepair.log").find("email.cfg: mail_program=/bin/sh ignored"),
              std::string::npos);
    QFile file(QString::fromStdString(handed));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().contains("\r\nTo: accounts@harbour.test\r\n"));
    // The message also ends up among the sent ones, once only.
    EXPECT_EQ(QDir(QString::fromStdString(folder.prefix() + "outbox/sent")).entryList({"*.eml"}).size(), 1);
}

TEST_F(DocumentPrint, PreviewInvoiceOpensThePreviewOnPageOne) {
    MakeTables();
    // Any page but 1 will do: it shows that opening the preview goes back to the first page.
    core::CurrentPage = 4;
    std::string opened;
    const core::ScreenOpener previous = core::SetScreenOpener([&](std::string_view name) { opened = name; });
    sales::PreviewInvoice(documents[0]);
    core::SetScreenOpener(previous);
    EXPECT_EQ(opened, "InvCanvas");
    EXPECT_EQ(core::CurrentPage, 1);
    // The document reaches the preview screen through this global, as the opener is given nothing
    // but a name.
    EXPECT_EQ(core::PickedText, documents[0]);
}

} // namespace
