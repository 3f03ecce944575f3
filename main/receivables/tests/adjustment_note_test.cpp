/*
 * Checks the adjustment note on paper and in its preview by recording what is drawn and comparing
 * text and position. The fixture puts the business details and the document layout into shared
 * core records, opens a customer table and gives the printer a recording device. Paper tests call
 * PrintAdjustmentNote and read the device's calls; preview tests set the shared picked record and
 * page counts, open the form and read its canvas. Positions are in twips and follow from the
 * layout values set in SetUp, so changing one of those moves the expected numbers.
 */
#include <QApplication>
#include <QPushButton>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include <algorithm>

#include "core/report/report_state.h"
#include "core/report/screens/viewer_canvas.h"
#include "main/receivables/screens/AdjCanvas.h"
#include "main/receivables/screens/adjustment_note.h"
#include "platform/print/print_dialog.h"
#include "platform/print/recording.h"
#include "platform/ui/testing/ui_driver.h"
#include "receivables_screen_fixture.h"
#include "records/adjust.h"
#include "records/config1.h"
#include "testing/document_texts.h"

namespace {

using core::kCustomerParty;
using core::kSupplierParty;
using namespace receivables_tests;

// One piece of drawn text with its position. The defaulted equality compares coordinates exactly,
// without a tolerance, and the stream operator below makes a failed comparison readable.
struct Drawn {
    std::string text;
    double x, y;
    bool operator==(const Drawn&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Drawn& d) {
    return out << '"' << d.text << "\" at " << d.x << "," << d.y;
}

// Keeps the drawing order and drops calls of other kinds, so Find's first match is the first one
// drawn.
std::vector<Drawn> Texts(const std::vector<print::DrawCall>& calls) {
    std::vector<Drawn> texts;
    for (const auto& c : calls)
        if (c.kind == print::DrawCall::Kind::Text) texts.push_back({c.text, c.x, c.y});
    return texts;
}

// Matches on the beginning of the text and returns the first hit, or null when there is none. The
// pointer leads into the vector passed in, so it is valid only as long as that vector lives
// unchanged.
const Drawn* Find(const std::vector<Drawn>& texts, const std::string& start) {
    auto it =
        std::find_if(texts.begin(), texts.end(), [&](const Drawn& d) { return d.text.rfind(start, 0) == 0; });
    return it == texts.end() ? nullptr : &*it;
}

// A supplier record as the note reads it: name (30) at 18, address lines at 48, 73, 98, postcode 123.
std::string SupplierRow() {
    // Offset 0 stays blank, so the offsets here equal the one-based positions less one: the name
    // at 18 is written at 17. The third address line, from offset 97, is left blank on purpose for
    // the postcode check.
    std::string r(200, ' ');
    r.replace(1, 6, "000021");
    r.replace(17, 30, core::PadRight("Moulding Imports Pty", 30));
    r.replace(47, 25, core::PadRight("Unit 4, 20 Dock Rd", 25));
    r.replace(72, 25, core::PadRight("Port Melbourne", 25));
    r.replace(122, 10, core::PadRight("3207", 10));
    return r;
}

class AdjustmentNote : public ReceivablesTest {
  protected:
    void SetUp() override {
        ReceivablesTest::SetUp();
        core::ConfigRecord1 = records::BusinessDetails.blankRecord();
        records::BusinessDetails.set(core::ConfigRecord1, "BusinessName", "Acme Frames");
        records::BusinessDetails.set(core::ConfigRecord1, "Abn", "12 345 678 901");
        core::ConfigRecord2 = records::DocumentLayout.blankRecord();
        // The heading strings hold sixteen items side by side: one character each for showing and
        // aligning, two for the row. A heading's y is its row times TwipsPerLine plus
        // HeadingOffset, so row 1 gives 1 * 200 + 100 = 300.
        const std::pair<const char*, const char*> layout[] = {
            {"HeadingShow", "1111111111111111"},
            {"HeadingAlign", "0000000002222222"},
            {"HeadingRow", " 0 1 2 3 4 5 6 7 8 0 1 2 3 4 5 6"},
            {"InvoiceToY", "2000"},
            {"TwipsPerLine", "200"},
            {"HeadingOffset", "100"},
            {"ProductLinesY", "3400"},
            {"InvoiceFont", "Times New Roman"},
            {"ProductFont", "Courier New"},
            {"TotalsY", "9000"},
        };
        for (const auto& [field, value] : layout)
            records::DocumentLayout.set(core::ConfigRecord2, field, value);
        MakeTable(
            records::Customer,
            {CustomerRow("000002", "STUDIO", "North Studio", {0, 0, 0, 0},
                         {{"ADDR1", "8 Smith St"}, {"ADDR2", ""}, {"ADDR3", "Fitzroy"}, {"ADDR4", "3065"}})});
        core::OpenTable("customer", 1, "CODE", 1);
        print::ThePrinter().SetDevice(device);
        core::Copies = 1;
    }
    void TearDown() override {
        // The printer is shared by the whole process, so a fresh device replaces this test's one,
        // and its recorded calls are not carried into the next test.
        print::ThePrinter().SetDevice(std::make_shared<print::RecordingDevice>());
        core::ConfigRecord2.clear();
        ReceivablesTest::TearDown();
    }
    // The customer note's preview of `adjustment`, one page, open.
    void OpenPreview(receivables::AdjCanvas& f) {
        // The form takes its record, page numbers and party from these shared variables, so they
        // are set before it opens.
        core::PickedText = adjustment;
        core::CurrentPage = 1;
        core::PageCount = 1;
        receivables::AdjustmentNoteParty = &core::kCustomerParty;
        ui.Open(f);
    }
    // A credit: the total and the GST are both negative, so the expected texts carry minus signs.
    std::string adjustment = testing_support::Record(records::Adjust, {{"CUSTCODE", "000002"},
                                                                       {"DATE", "20261210"},
                                                                       {"TAXINVNUM", "INV77"},
                                                                       {"TOTAL", Money(-110)},
                                                                       {"GST", Money(-10)},
                                                                       {"DETAILS", "Damaged frame credit"},
                                                                       {"ADJTYPE", "0"},
                                                                       {"PERIOD", "3"},
                                                                       {"NUMBER", "00000008"}});
    std::shared_ptr<print::RecordingDevice> device = std::make_shared<print::RecordingDevice>();
    testing_support::PreviewsAtTheirOwnSize previewSize;
    ui::testing::UiDriver ui;
};

TEST_F(AdjustmentNote, TheCustomerNoteOnPaper) {
    // With zero here the note prints without a print dialog; the copies test passes 1 to get one.
    int ask = 0;
    EXPECT_TRUE(receivables::PrintAdjustmentNote(adjustment, kCustomerParty, ask));
    EXPECT_EQ(device->jobCount(), 1);
    const auto texts = Texts(device->calls());
    EXPECT_EQ(*Find(texts, "ADJUSTMENT NOTE"), (Drawn{"ADJUSTMENT NOTE", 60, 100}));
    EXPECT_EQ(*Find(texts, "Adjustment No.:"), (Drawn{"Adjustment No.: 00000008", 7260, 100}));
    EXPECT_EQ(*Find(texts, "Date:"), (Drawn{"Date: 10-12-2026", 7260, 300}));
    EXPECT_EQ(Find(texts, "Page")->text, "Page 1");
    EXPECT_EQ(*Find(texts, "FOR"), (Drawn{"FOR:", 1860, 2000}));
    EXPECT_EQ(*Find(texts, "North Studio"), (Drawn{core::PadRight("North Studio", 32), 1860, 2200}));
    EXPECT_EQ(*Find(texts, "8 Smith St"), (Drawn{"8 Smith St", 1860, 2400}));
    EXPECT_EQ(Find(texts, "Fitzroy")->y, 2800) << "a blank second line keeps its place";
    // The postcode is drawn as a separate text with two leading blanks on the third line's row.
    // Its x depends on the measured width of "Fitzroy", so the test asks only that it lies further
    // right.
    const Drawn* postcode = Find(texts, "  3065");
    ASSERT_NE(postcode, nullptr);
    EXPECT_EQ(postcode->y, 2800) << "right after the third line";
    EXPECT_GT(postcode->x, 1860);
    // The lower blocks hang on their own layout values: Details is four lines below ProductLinesY,
    // 3400 + 800, and the totals are two lines below TotalsY, 9000 + 400.
    EXPECT_EQ(*Find(texts, "Details:"),
              (Drawn{"Details: " + core::PadRight("Damaged frame credit", 32), 100, 4200}));
    EXPECT_EQ(*Find(texts, "Tax Invoice Number:"), (Drawn{"Tax Invoice Number: INV77   ", 100, 4600}));
    EXPECT_EQ(*Find(texts, "Note:"), (Drawn{"Note:   Adjustment Total includes GST  of  $-10.00", 10, 9400}));
    EXPECT_EQ(*Find(texts, "TOTAL"), (Drawn{"TOTAL  $", 8500, 9400}));
    EXPECT_EQ(*Find(texts, "    -110.00"), (Drawn{"    -110.00", 9900, 9400}));
    EXPECT_EQ(std::count_if(texts.begin(), texts.end(),
                            [](const Drawn& d) { return d.text == std::string(250, '_'); }),
              3);
}

TEST_F(AdjustmentNote, TheSupplierNoteTakesItsOwnFields) {
    // SetUp has already opened a customer table in area 1; it must be closed before another is
    // made and opened in its place.
    core::CloseAllTables();
    // The supplier table's code tag: a customer-shaped table stands in, holding the supplier row.
    MakeTable(records::Customer, {SupplierRow()});
    core::OpenTable("customer", 1, "CODE", 1);
    std::string supplier = adjustment;
    supplier.replace(1, 6, "000021");
    // A customer adjustment keeps its number from offset 77, a supplier's begins four further on.
    // Reading this record with the customer's position would give "    0000" instead of 00000031.
    supplier.replace(77, 12, "    00000031"); // the supplier's number stands at 82
    int ask = 0;
    // Just the tenth heading stays on, which is the adjustment number; the title, a different
    // item, must then be missing.
    records::DocumentLayout.set(core::ConfigRecord2, "HeadingShow", "0000000001000000");
    EXPECT_TRUE(receivables::PrintAdjustmentNote(supplier, kSupplierParty, ask));
    const auto texts = Texts(device->calls());
    EXPECT_EQ(Find(texts, "Adjustment No.:")->text, "Adjustment No.: 00000031");
    EXPECT_EQ(Find(texts, "ADJUSTMENT NOTE"), nullptr) << "hidden items are left out";
    EXPECT_EQ(*Find(texts, "FOR"), (Drawn{"FOR:", 60, 2000}));
    EXPECT_EQ(*Find(texts, "Moulding"), (Drawn{core::PadRight("Moulding Imports Pty", 30), 60, 2200}));
    EXPECT_EQ(*Find(texts, "  3207"), (Drawn{"  3207      ", 60, 2800}))
        << "a blank third line: the postcode at its start";
}

TEST_F(AdjustmentNote, CopiesCancelAndFailures) {
    ui.ExpectPrintDialog([this](const print::PrintChoice& offered) {
        print::PrintChoice choice = offered;
        choice.copies = 2;
        choice.device = device;
        return std::optional(choice);
    });
    // Nonzero brings up the print dialog. It is still nonzero after the first note, so the second
    // call asks again.
    int ask = 1;
    EXPECT_TRUE(receivables::PrintAdjustmentNote(adjustment, kCustomerParty, ask));
    EXPECT_EQ(device->jobCount(), 2) << "a job a copy";
    EXPECT_EQ(core::Busy, 0);

    // Emptied so that the check after the cancelled dialog sees no calls left from the two copies.
    device->clear();
    // No choice stands for a cancelled dialog: a message is shown, nothing is drawn and the result
    // is false, unlike a printer failure, which returns true.
    ui.ExpectPrintDialog([](const print::PrintChoice&) { return std::nullopt; });
    ui.ExpectMsgBox("Printer Problem");
    EXPECT_FALSE(receivables::PrintAdjustmentNote(adjustment, kCustomerParty, ask));
    EXPECT_TRUE(device->calls().empty());

    // A printer failing in a note abandons that note; the run goes on.
    class Failing : public print::RecordingDevice {
      public:
        // The count runs on across notes and the device throws just when it equals 3. The first
        // note therefore breaks off at its third text, while the second starts at 4 and prints
        // through.
        void text(double x, double y, const print::FontSpec& font, std::string_view text) override {
            if (++texts == 3) throw print::PrinterError("jam");
            RecordingDevice::text(x, y, font, text);
        }
        int texts = 0;
    };
    auto failing = std::make_shared<Failing>();
    print::ThePrinter().SetDevice(failing);
    core::Copies = 1;
    int noDialog = 0;
    ui.ExpectMsgBox("Printer Problem\n\nAdjustment 00000008: jam");
    EXPECT_TRUE(receivables::PrintAdjustmentNote(adjustment, kCustomerParty, noDialog));
    // The abandoned note does not count as a job, so the good note after it brings the count to 1.
    EXPECT_EQ(failing->jobCount(), 0);
    EXPECT_TRUE(receivables::PrintAdjustmentNote(adjustment, kCustomerParty, noDialog));
    EXPECT_EQ(failing->jobCount(), 1);
    ui.VerifyAllShown();
}

TEST_F(AdjustmentNote, ThePreviewScrollsThePageAndDrawsTheBottomOnlyAboveItsLimit) {
    receivables::AdjCanvas f;
    OpenPreview(f);
    EXPECT_EQ(f.Caption(), "Adjustment Note");
    EXPECT_EQ(f.Label1(0).Caption(), " Total Pages 1");
    EXPECT_EQ(f.Label1(1).Caption(), " Current Page 1");
    auto texts = Texts(f.Canvas().Page());
    // Before the bar is moved the page sits one twip high, at 1999. After a scroll the drawn y is
    // exactly the page's y less ScrollOffset.
    EXPECT_EQ(*Find(texts, "FOR"), (Drawn{"FOR", 60, 2000 - 1}));
    EXPECT_EQ(Find(texts, "Page")->text, "Page  1/1");
    EXPECT_EQ(Find(texts, "Note:"), nullptr) << "the bottom block waits for a scroll";
    ui.Screenshot(f, "/tmp/adjcanvas.png");

    // The bar starts at 1 and a unit is 80 twips: (6 - 1) * 80 = 400, (31 - 1) * 80 = 2400 and
    // (100 - 1) * 80 = 7920.
    f.VScroll1.SetValue(6); // five small steps: 400 twips
    // The list is a copy of the canvas at one moment, so it is taken again after each scroll.
    texts = Texts(f.Canvas().Page());
    EXPECT_EQ(f.ScrollOffset, 400);
    EXPECT_EQ(*Find(texts, "FOR"), (Drawn{"FOR", 60, 1600}));
    EXPECT_EQ(Find(texts, "ADJUSTMENT NOTE"), nullptr) << "above the window";
    EXPECT_EQ(Find(texts, "Note:"), nullptr) << "9400 lies beyond 8400";
    f.VScroll1.SetValue(31); // a large step more: 2400
    texts = Texts(f.Canvas().Page());
    EXPECT_EQ(*Find(texts, "Note:"),
              (Drawn{"Note: Adjustment Total includes GST  of  $-10.00", 10, 9400 - 2400}));
    f.VScroll1.SetValue(100);
    EXPECT_EQ(f.ScrollOffset, 7920);

    ui.Click(f.Command2); // "Next Page": the note has one page; nothing moves
    EXPECT_EQ(f.ScrollOffset, 7920);
    // Cleared first, so that a true value afterwards can come only from the click on this button.
    core::PrintRunEnded = false;
    ui.Click(f.Command4);
    EXPECT_TRUE(core::PrintRunEnded);
    EXPECT_FALSE(f.IsLoaded());
}

// The mouse wheel over the page scrolls it as the bar does, a small step a notch; the caller's
// button shows its whole caption, clear of "E&xit".
TEST_F(AdjustmentNote, ThePreviewScrollsByTheWheelAndShowsItsButtonsWhole) {
    receivables::AdjCanvas f;
    OpenPreview(f);
    // Sends a wheel event to the middle of the page. Qt reports 120 units for a usual wheel notch,
    // and a negative amount turns the wheel down.
    auto wheel = [&](int notches) {
        QWidget* page = f.Page.widget();
        const QPointF at(page->width() / 2.0, page->height() / 2.0);
        QWheelEvent event(at, page->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(page, &event);
    };
    wheel(-2); // two notches down
    // A notch moves the bar by 5, so two take it from 1 to 11, and the offset becomes 10 * 80 =
    // 800.
    EXPECT_EQ(f.VScroll1.Value(), 11);
    EXPECT_EQ(f.ScrollOffset, 800);
    EXPECT_EQ(Find(Texts(f.Canvas().Page()), "ADJUSTMENT NOTE"), nullptr) << "scrolled above the window";
    wheel(1);
    EXPECT_EQ(f.VScroll1.Value(), 6);
    // Five notches up from 6 would lead to -19; the bar stops at its lowest value, 1.
    wheel(5);
    EXPECT_EQ(f.VScroll1.Value(), 1) << "not above the page's top";

    const QPushButton* next = qobject_cast<QPushButton*>(f.Command1.widget());
    const QPushButton* exit = qobject_cast<QPushButton*>(f.Command4.widget());
    ASSERT_TRUE(next && exit);
    EXPECT_EQ(next->text(), "N&ext Adjustment");
    // The size hint is the width Qt wants for the caption. The two checks after it keep the button
    // between its neighbours, Command3 on the left and Command4 on the right, without overlap.
    EXPECT_GE(next->width(), next->sizeHint().width());
    EXPECT_LE(next->geometry().right(), exit->geometry().left());
    EXPECT_GE(next->geometry().left(), f.Command3.widget()->geometry().right());
    ui.Click(f.Command4);
}

} // namespace
