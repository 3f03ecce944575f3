/*
 * Shows a stored invoice or quote on screen by drawing part of a page onto an off-screen canvas
 * and handing the finished image to the form. Positions are worked out in page coordinates from
 * the layout settings, and the pen subtracts `ViewTop` to reach the canvas. Changing page draws
 * the heading and the lines from the top; moving the scroll bar shifts the window and draws the
 * totals as well. Each drawing starts from a cleared canvas and reads the document from
 * `core::PickedText`, with the page count, totals and document kind in other shared `core`
 * variables, so these must be set before the form is activated.
 */
#include "InvCanvas.h"

#include <QLabel>

#include "core/dates.h"
#include "core/formats.h"
#include "core/report/report_state.h"
#include "core/report/viewer_canvas.h"
#include "core/run_state.h"
#include "core/table_access.h"
#include "document_drawing.h"
#include "records/config1.h"
#include "records/customer.h"
#include "records/invdeliv.h"

namespace sales {
namespace {

constexpr int kWidth = 11880;
constexpr int kHeight = 8460;
constexpr int kCanvasWidth = 11520; // left of the scroll bar
constexpr int kCanvasHeight = 7800; // above Line1
constexpr std::uint32_t kBackColor = 0x00E0E0E0;
constexpr std::uint32_t kForeColor = 0x00000000;
constexpr int kBottomRow = 7920;
constexpr int kButtonHeight = 375;
// Slightly more than the 7800 of the canvas, so rows reaching the lower edge are still drawn.
constexpr int kWindowHeight = 8000;
// One step of the scroll bar in page units. The highest value, 100, gives a window from 99 * 80 =
// 7920 to 15920, which is as far down the page as the preview reaches.
constexpr int kScrollStep = 80;

const std::string kRule(220, '_');

bool IsQuote() {
    return core::DocumentKind == 1;
}

// Position 12 of the record means different things for the two documents. For a quote it is a
// status, and a value not listed, blank included, reads "Back Order". For an invoice it adds to
// the price level: with a nonzero `PriceLevel` and "1" the text is "Trade Consignment".
std::string TypeText(std::string_view record) {
    const std::string kind = RecordPart(record, 12, 1);
    if (IsQuote()) {
        if (kind == "1") return "UnPaid Proforma";
        if (kind == "2") return "Awaiting Order Number";
        if (kind == "4") return "Quote";
        return "Back Order";
    }
    std::string text = core::PriceLevel != 0 ? "Trade" : "W'sale";
    const double value = core::NumericValue(kind);
    if (value == 1) text += " Consignment";
    if (value == 2) text += " Proforma";
    return text;
}

} // namespace

// `canvas_` has to stay declared before `pen_` in the class, because members are built in that
// order and the pen is given the canvas.
InvCanvas::InvCanvas()
    : ui::Form("InvCanvas"),
      canvas_(std::make_shared<core::ViewerCanvas>(kCanvasWidth, kCanvasHeight, kBackColor, kForeColor)),
      pen_(canvas_) {
    SetCaption("Invoice");
    SetClientSize(kWidth, kHeight);
    setFixedSize(size());
    SetBackColor(kBackColor);
    Page.Move(0, 0, kCanvasWidth, kCanvasHeight);
    Page.SetBackColor(kBackColor);
    Page.SetTabStop(false);
    Line1.SetPoints(0, kCanvasHeight, kCanvasWidth, kCanvasHeight);

    // Label 0 takes the total number of pages and label 1 the current page.
    for (int i : {0, 1}) {
        ui::Label& label = Label1.Add(i);
        label.Move(i == 0 ? 480 : 4320, kBottomRow, 1575, kButtonHeight);
        label.SetBackColor(kBackColor);
        // The cast yields null when the label is not backed by a QLabel; it then simply goes
        // without a frame.
        if (auto* frame = qobject_cast<QLabel*>(label.widget()))
            frame->setFrameStyle(QFrame::Box | QFrame::Plain);
    }
    struct Button {
        ui::CommandButton* button;
        const char* caption;
        int left, width;
    };
    const Button buttons[] = {
        {&Command2, "Next Page", 2520, 1455},
        {&Command3, "Prev Page", 6600, 1455},
        {&Command1, "N&ext Inv/Quote", 9480, 1335},
        {&Command4, "E&xit", 10920, 855},
    };
    for (const Button& b : buttons) {
        b.button->SetCaption(b.caption);
        b.button->Move(b.left, kBottomRow, b.width, kButtonHeight);
        b.button->SetFontName("Arial");
        b.button->SetFontSize(9);
        b.button->SetFontBold(true);
    }
    VScroll1.Move(kCanvasWidth, 120, kWidth - kCanvasWidth - 60, 7575);
    // The range is set before the handler, so that the first value is no scroll.
    VScroll1.SetRange(1, 100);
    VScroll1.SetValue(1);

    Command1.On().Click = [this](int) { Command1_Click(); };
    Command2.On().Click = [this](int) { Command2_Click(); };
    Command3.On().Click = [this](int) { Command3_Click(); };
    Command4.On().Click = [this](int) { Command4_Click(); };
    VScroll1.On().Change = [this](int) { VScroll1_Change(); };
}

InvCanvas::~InvCanvas() = default;

// With 80 units a step, a click in the bar's track moves the window by 25 * 80 = 2000 and an arrow
// by 5 * 80 = 400.
void InvCanvas::Form_Load() {
    ViewTop = 1;
    ViewBottom = kWindowHeight;
    VScroll1.SetRange(1, 100);
    VScroll1.SetLargeChange(25);
    VScroll1.SetSmallChange(5);
}

// Activation goes back to page 1. `core::PageCount` is read here and again by the "Next Page"
// button, so it must already match the document.
void InvCanvas::Form_Activate() {
    ShownPage = 1;
    Label1(0).SetCaption(" Total Pages " + std::to_string(core::PageCount));
    ShowPageTop();
}

void InvCanvas::ShowPageTop() {
    Label1(1).SetCaption(" Current Page " + std::to_string(ShownPage));
    ViewTop = 1;
    ViewBottom = kWindowHeight;
    ClearCanvas();
    PrintInvTop(core::PickedText);
    PrintInvBodyS(core::PickedText);
    ShowCanvas();
}

// The last page is the limit; with a page count of 0 or 1 the button does nothing.
void InvCanvas::Command2_Click() {
    if (ShownPage >= core::PageCount) return;
    ++ShownPage;
    ShowPageTop();
}

void InvCanvas::Command3_Click() {
    if (ShownPage < 2) return;
    --ShownPage;
    ShowPageTop();
}

// Value 1 gives a window from 0 to 8000 and value 26 one from 2000 to 10000. The whole canvas is
// drawn again for each change.
void InvCanvas::VScroll1_Change() {
    ViewTop = (VScroll1.Value() - 1) * kScrollStep;
    ViewBottom = ViewTop + kWindowHeight;
    DisplayInv();
}

// Leaves `core::NotesKey` as it is; that key is the only difference between this button and
// "E&xit", since both unload the form.
void InvCanvas::Command1_Click() {
    Unload();
}

void InvCanvas::Command4_Click() {
    // Set before the form unloads, so the answer is in place by the time the form is gone.
    core::NotesKey = "exit";
    Unload();
}

// Adds the totals block to what `ShowPageTop` draws; within this class it is reached from the
// scroll bar.
void InvCanvas::DisplayInv() {
    ClearCanvas();
    PrintInvTop(core::PickedText);
    PrintInvBodyS(core::PickedText);
    PrintInvBotS();
    ShowCanvas();
}

void InvCanvas::ClearCanvas() {
    canvas_->Clear();
    pen_.CurrentX = pen_.CurrentY = 0;
}

// Nothing drawn with the pen reaches the screen until this hands the rendered canvas to the
// picture box.
void InvCanvas::ShowCanvas() {
    Page.SetImage(canvas_->Render());
}

// The pen is moved even when the result is false, and callers that only need the position ignore
// the result. With `ViewTop` 80, page Y 500 becomes canvas Y 420 and returns true, while page Y 80
// becomes 0 and returns false. The lower edge is not tested here.
bool InvCanvas::AtPage(double x, double pageY) {
    pen_.CurrentX = x;
    pen_.CurrentY = pageY - ViewTop;
    return pageY > ViewTop;
}

// Draws the headings, the address, the delivery block and the column heads, each at its own page
// position from the layout. A piece above the window is skipped, so the same code serves any
// scroll position.
void InvCanvas::PrintInvTop(std::string_view record) {
    const DocumentLayoutSettings s = ReadDocumentLayout();
    const bool quote = IsQuote();
    const double tpl = s.twipsPerLine;
    const std::string number = RecordPart(record, 2, 8);
    const std::string note = RecordPart(record, 196, 10);
    const bool consignmentLine = !quote && !IsBlank(note);
    const std::string title = quote                              ? "Quote"
                              : RecordPart(record, 13, 1) == "1" ? "Tax Invoice UNFINISHED"
                                                                 : "Tax Invoice";
    const std::string type = TypeText(record);
    pen_.FontName = s.HeaderFont();
    pen_.FontUnderline = false;
    for (int k = 1; k <= records::kHeadingItems; ++k) {
        // Each heading item has a show flag in the layout, and '0' switches it off.
        if (s.Show(k) == '0') continue;
        const double y = static_cast<double>(s.HeadingY(k));
        if (!AtPage(s.HeadingX(k), y)) continue;
        const HeadingItem item = HeadingItemOf(k, record, title, quote, type, ShownPage);
        pen_.FontSize = item.size;
        pen_.FontBold = item.bold;
        if (k != 15 || !consignmentLine) {
            pen_.Print(item.text);
            continue;
        }
        // On a consignment invoice, item 15 shares its place with the consignment number, which
        // goes one line higher at the X of item 13, or at 0 when item 13 is hidden. Quotes and
        // records with a blank note take the plain path above.
        pen_.PrintNoLineEnd(item.text);
        if (AtPage(s.Show(13) == '0' ? 0 : s.HeadingX(13), y - tpl))
            pen_.Print("Consignment No:" + RecordPart(record, 193, 3) + core::Trim(note));
    }

    // The address block.
    const double y0 = static_cast<double>(s.invoiceToY);
    pen_.FontSize = 10;
    pen_.FontBold = false;
    if (AtPage(60, y0)) {
        pen_.FontUnderline = true;
        pen_.Print(core::DocumentKind == 0 ? "INVOICE TO" : "QUOTE TO");
        pen_.FontUnderline = false;
    }
    const std::string& customer = FindAddressedCustomer(record);
    if (AtPage(60, y0 + tpl)) pen_.Print(records::Customer.get(customer, "NAME"));
    const char* lines[] = {"ADDR1", "ADDR2", "ADDR3"};
    bool postcodeDrawn = false;
    for (int k = 1; k <= 3; ++k) {
        // The name stands one line below the heading and the address lines two to four below. With
        // a heading at 2000 and 240 to a line, the name is at 2240, the address at 2480, 2720 and
        // 2960, and the zone at 3200.
        if (!AtPage(60, y0 + tpl * (k + 1))) continue;
        pen_.PrintNoLineEnd(core::Trim(records::Customer.get(customer, lines[k - 1])));
        if (k == 3) {
            pen_.PrintNoLineEnd("  " + records::Customer.get(customer, "ADDR4"));
            postcodeDrawn = true;
        }
    }
    const std::string zone = records::Customer.get(customer, "ZONE");
    // The zone follows the postcode: it is left out when blank, or when the third address line lay
    // above the window.
    if (postcodeDrawn && !IsBlank(zone) && AtPage(60, y0 + 5 * tpl)) pen_.PrintNoLineEnd("Zone: " + zone);

    // The delivery block: a document's delivery instruction ("0") comes before its comments.
    if (core::FindRecord(number, kPrintDeliverySlot) == 0 &&
        records::Invdeliv.get(core::RecordBuffer, "FLAG") == "0") {
        // Copied out of the shared record buffer, which the next table lookup may fill with
        // something else.
        const std::string delivery = core::RecordBuffer;
        if (AtPage(6200, y0)) {
            pen_.FontUnderline = true;
            pen_.Print("DELIVERY INFORMATION");
            pen_.FontUnderline = false;
        }
        const std::vector<std::string> lines = DeliveryLines(records::Invdeliv.get(delivery, "DESCRIPTN"));
        for (size_t i = 0; i < lines.size(); ++i)
            if (AtPage(5600, y0 + tpl * static_cast<int>(i + 1))) pen_.Print(lines[i]);
    }

    // The column heads and their rule.
    pen_.FontSize = 9;
    const double headsY = static_cast<double>(s.productLinesY);
    if (AtPage(100, headsY)) {
        pen_.PrintNoLineEnd("Qty");
        const std::pair<double, const char*> heads[] = {{700, "Prod Code"},   {2400, "Description"},
                                                        {6000, " PF / size"}, {7200, "Unit Price"},
                                                        {8300, "Ext Price"},  {9650, "Total Inc"}};
        for (const auto& [x, head] : heads) {
            pen_.CurrentX = x;
            // The last head ends the row; the others leave the pen on the same line so that all of
            // them share one Y.
            if (x == 9650)
                pen_.Print(head);
            else
                pen_.PrintNoLineEnd(head);
        }
    }
    const double ruleY = headsY + pen_.TextHeight("_");
    if (AtPage(10, ruleY)) pen_.Print(kRule);
}

// Walks the document's lines from its first page, whichever page is shown, because a line's page
// and row follow only from counting those before it. Lines of other pages are counted but not
// drawn.
void InvCanvas::PrintInvBodyS(std::string_view record) {
    const DocumentLayoutSettings s = ReadDocumentLayout();
    const double tpl = s.twipsPerLine;
    const int perPage = s.productsPerPage;
    const double base = static_cast<double>(s.productLinesY) + tpl;
    // The price level comes from the record itself here, and is needed for service lines only.
    const bool tradePrices = core::NumericValue(RecordPart(record, 11, 1)) != 0;
    pen_.FontName = s.LineFont();
    pen_.FontSize = 9;
    pen_.FontBold = pen_.FontUnderline = false;
    core::CurrentPage = 1;
    int row = 0;
    bool belowWindow = false;
    auto cell = [this](double x, const std::string& text) {
        if (text.empty()) return;
        pen_.CurrentX = x;
        pen_.PrintNoLineEnd(text);
    };
    WalkDocumentLines(record, [&](DocumentLineKind kind, const std::string& line) {
        if (++row > perPage) {
            if (core::CurrentPage == ShownPage) {
                AtPage(2400, base + (perPage + 1) * tpl);
                pen_.Print("Continued Next Page ..");
            }
            ++core::CurrentPage;
            row = 1;
        }
        // Returning true carries on with the walk. Lines of later pages must still be counted, as
        // the discount below depends on where the count ends.
        if (core::CurrentPage != ShownPage) return true;
        const double y = base + row * tpl;
        if (y < ViewTop) return true;
        // Rows only move downwards, so the rest of the shown page lies below the window too and
        // the walk can stop. `belowWindow` records that the end of the document was not reached.
        if (y > ViewBottom) {
            belowWindow = true;
            return false;
        }
        AtPage(0, y);
        // A service line has no product code or size, so its description starts at 600 and runs
        // across those columns.
        if (kind == DocumentLineKind::Service) {
            const DocumentLineCells cells = ServiceLineCells(line, tradePrices);
            cell(100, cells.quantity);
            cell(600, cells.description);
            cell(7200, cells.unitPrice);
            cell(8300, cells.extension);
            cell(9650, cells.totalInc);
        } else {
            const DocumentLineCells cells =
                kind == DocumentLineKind::Product ? ProductLineCells(line) : TaskLineCells(line);
            cell(100, cells.quantity);
            cell(700, cells.code);
            cell(2400, cells.description);
            cell(6000, cells.pickOrSize);
            cell(7200, cells.unitPrice);
            cell(8300, cells.extension);
            cell(9650, cells.totalInc);
        }
        // The cells were printed without ending the line; this ends the row.
        pen_.Print();
        return true;
    });
    const double discount = core::StoredTotals[4];
    const double discountY = base + perPage * tpl;
    // After a complete walk `CurrentPage` is the last page, so the discount appears there alone. A
    // walk cut short says nothing about the last page, hence the `belowWindow` test.
    if (belowWindow || discount == 0 || core::CurrentPage != ShownPage || discountY >= ViewBottom) return;
    AtPage(2400, discountY);
    pen_.PrintNoLineEnd("Less  Discount  ..");
    pen_.CurrentX = 8500;
    pen_.PrintNoLineEnd(core::FormatMoney(discount, 10));
    pen_.CurrentX = 10000;
    // The second figure includes tax: with a rate of 0.1, a discount of 50.00 is shown as 50.00
    // and 55.00.
    pen_.Print(core::FormatMoney(discount + discount * core::GstRate, 10));
}

// Each group is tested only against the lower edge of the window; one that has scrolled past the
// top gets a negative canvas Y. Nothing here looks at `ShownPage`, so scrolling shows the totals
// on whichever page is open.
void InvCanvas::PrintInvBotS() {
    const std::string record = core::PickedText;
    const DocumentLayoutSettings s = ReadDocumentLayout();
    const double tpl = s.twipsPerLine;
    double t = static_cast<double>(s.totalsY);
    pen_.FontName = s.TotalsFont();
    pen_.FontBold = pen_.FontUnderline = false;
    pen_.FontSize = 9;
    // The comments and the first rule: one group, drawn when its first row lies in the window.
    const std::vector<std::string> comments = DocumentComments(record);
    const bool commentsShown = t < ViewBottom;
    if (commentsShown) AtPage(10, t);
    for (const std::string& comment : comments) {
        if (commentsShown) {
            pen_.CurrentX = 10;
            pen_.Print(comment);
        }
        // Each comment takes two lines whether it is drawn or not, so that everything below keeps
        // its place. With totals at 12000, 240 to a line and two comments, the rule falls at
        // 12960, the total at 13440 and the second rule at 13680.
        t += 2 * tpl;
    }
    if (commentsShown) {
        AtPage(10, t);
        pen_.Print(kRule);
    }

    pen_.FontSize = 10;
    // In that example the total needs a window bottom beyond 13440, which the scroll bar first
    // gives at value 70: 69 * 80 + 8000 = 13520.
    if (t + 2 * tpl < ViewBottom) {
        AtPage(10, t + 2 * tpl);
        pen_.PrintNoLineEnd(std::string(core::DocumentKind == 0 ? "Note: Invoice Total includes GST  of  $"
                                                                : "Note: Quote Total includes GST  of  $") +
                            TrimLeft(core::FormatMoney(core::StoredTotals[2], 10)));
        pen_.CurrentX = 8500;
        pen_.PrintNoLineEnd("TOTAL  $ ");
        pen_.CurrentX = 9650;
        // The grand total is the stored net amount plus the tax quoted in the note beside it.
        // Trimming removes the padding, so the figure starts right at its column.
        pen_.Print(TrimLeft(core::FormatMoney(core::StoredTotals[1] + core::StoredTotals[2], 11)));
    }
    if (t + 3 * tpl < ViewBottom) {
        AtPage(10, t + 3 * tpl);
        pen_.Print(kRule);
        std::string oe = "E&OE";
        if (BusinessField("ShowBankDetails") == "1")
            oe += std::string(20, ' ') + "Account Details  BSB: " + BusinessField("Bsb") +
                  "    Account No.: " + BusinessField("AccountNo");
        pen_.CurrentX = 10;
        pen_.Print(oe);
        pen_.CurrentX = 10;
        // The terms come from the customer in `core::MasterRecord`, not from the one looked up for
        // the address block.
        pen_.Print("Terms:" + records::Customer.get(core::MasterRecord, "TERMS") + std::string(20, ' ') +
                   RecordPart(record, 169, 10));
        // A deposit of zero leaves the line out. It has no position of its own and follows
        // directly under the terms.
        if (const double deposit = core::FieldVal8(record, 87); deposit != 0) {
            pen_.CurrentX = 1000;
            pen_.Print("Note:  Deposit of   $" + core::FormatMoney(deposit, 8) +
                       "   has been paid.   Thank you.");
        }
    }
}

} // namespace sales
