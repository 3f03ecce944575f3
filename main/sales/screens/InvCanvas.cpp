/*
 * Draws one page of a stored invoice or quote, the record in PickedText, within the part of the
 * page bounded by ViewTop and ViewBottom. PrintInvTop draws the headings, addresses and column
 * heads, PrintInvBodyS the lines and discount, and PrintInvBotS the comments, totals and terms.
 * They work in page coordinates, which AtPage turns into window coordinates. The body counts pages
 * in CurrentPage as it walks the lines and draws those of ShownPage. DocumentKind chooses the
 * wording for an invoice or a quote.
 */
#include "InvCanvas.h"


#include "core/dates.h"
#include "core/formats.h"
#include "core/report/report_state.h"
#include "core/report/screens/viewer_canvas.h"
#include "core/run_state.h"
#include "core/table_access.h"
#include "main/sales/document_drawing.h"
#include "main/sales/document_totals.h"
#include "records/config1.h"
#include "records/customer.h"
#include "records/invdeliv.h"

namespace sales {
namespace {

const std::string kRule(220, '_');

bool IsQuote() {
    return core::DocumentKind == 1;
}

// A quote's wording depends on the kind alone, and a kind other than 1, 2 or 4, a blank included,
// reads as Back Order. An invoice starts from the price level and adds a suffix for kinds 1 and 2:
// PriceLevel 1 with kind 2 gives "Trade Proforma", PriceLevel 0 with kind 0 just "W'sale".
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

InvCanvas::InvCanvas() : core::DocumentPreview("InvCanvas", "Invoice", "N&ext Inv/Quote") {}

void InvCanvas::Form_Load() {
    // The window is titled for the kind of document it shows.
    SetCaption(IsQuote() ? "Quote" : "Invoice");
    core::DocumentPreview::Form_Load();
}

void InvCanvas::DrawTop() {
    PrintInvTop(core::PickedText);
}

void InvCanvas::DrawBody() {
    PrintInvBodyS(core::PickedText);
}

void InvCanvas::DrawBottom() {
    PrintInvBotS();
}

// Takes ViewTop off the page position: with ViewTop at 8000, page y 9000 becomes 1000. The pen
// moves even when the result is false, so callers that ignore the result still get their position.
// A y equal to ViewTop counts as above the window. The lower edge is not tested here; callers
// compare with ViewBottom themselves.
bool InvCanvas::AtPage(double x, double pageY) {
    Pen().CurrentX = x;
    Pen().CurrentY = pageY - ViewTop;
    return pageY > ViewTop;
}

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
    Pen().FontName = s.HeaderFont();
    Pen().FontUnderline = false;
    for (int k = 1; k <= records::kHeadingItems; ++k) {
        if (s.Show(k) == '0') continue;
        const double y = static_cast<double>(s.HeadingY(k));
        if (!AtPage(s.HeadingX(k), y)) continue;
        const HeadingItem item = HeadingItemOf(k, record, title, quote, type, ShownPage);
        Pen().FontSize = item.size;
        Pen().FontBold = item.bold;
        // The consignment number hangs on item 15: it is drawn one line above that item, at the x
        // of item 13, or at 0 when item 13 is switched off. Hiding item 15 therefore hides the
        // number too.
        if (k != 15 || !consignmentLine) {
            Pen().Print(item.text);
            continue;
        }
        Pen().PrintNoLineEnd(item.text);
        if (AtPage(s.Show(13) == '0' ? 0 : s.HeadingX(13), y - tpl))
            Pen().Print("Consignment No:" + RecordPart(record, 193, 3) + core::Trim(note));
    }

    // The address block.
    const double y0 = static_cast<double>(s.invoiceToY);
    Pen().FontSize = 10;
    Pen().FontBold = false;
    if (AtPage(60, y0)) {
        Pen().FontUnderline = true;
        Pen().Print(core::DocumentKind == 0 ? "INVOICE TO" : "QUOTE TO");
        Pen().FontUnderline = false;
    }
    const std::string& customer = FindAddressedCustomer(record);
    if (AtPage(60, y0 + tpl)) Pen().Print(records::Customer.get(customer, "NAME"));
    const char* lines[] = {"ADDR1", "ADDR2", "ADDR3"};
    // The name stands one line below y0, ADDR1 to ADDR3 two to four lines below and the zone five.
    // ADDR4 shares the row of ADDR3, and the zone is held back unless that row was drawn.
    bool postcodeDrawn = false;
    for (int k = 1; k <= 3; ++k) {
        if (!AtPage(60, y0 + tpl * (k + 1))) continue;
        Pen().PrintNoLineEnd(core::Trim(records::Customer.get(customer, lines[k - 1])));
        if (k == 3) {
            Pen().PrintNoLineEnd("  " + records::Customer.get(customer, "ADDR4"));
            postcodeDrawn = true;
        }
    }
    const std::string zone = records::Customer.get(customer, "ZONE");
    if (postcodeDrawn && !IsBlank(zone) && AtPage(60, y0 + 5 * tpl)) Pen().PrintNoLineEnd("Zone: " + zone);

    // The delivery block: a document's delivery instruction ("0") comes before its comments.
    if (core::FindRecord(number, kPrintDeliverySlot) == 0 &&
        records::Invdeliv.get(core::RecordBuffer, "FLAG") == "0") {
        const std::string delivery = core::RecordBuffer;
        if (AtPage(6200, y0)) {
            Pen().FontUnderline = true;
            Pen().Print("DELIVERY INFORMATION");
            Pen().FontUnderline = false;
        }
        const std::vector<std::string> lines = DeliveryLines(records::Invdeliv.get(delivery, "DESCRIPTN"));
        for (size_t i = 0; i < lines.size(); ++i)
            if (AtPage(5600, y0 + tpl * static_cast<int>(i + 1))) Pen().Print(lines[i]);
    }

    // The column heads and their rule.
    Pen().FontSize = 9;
    const double headsY = static_cast<double>(s.productLinesY);
    if (AtPage(100, headsY)) {
        Pen().PrintNoLineEnd("Qty");
        const std::pair<double, const char*> heads[] = {{700, "Prod Code"},   {2400, "Description"},
                                                        {6000, " PF / size"}, {7200, "Unit Price"},
                                                        {8300, "Ext Price"},  {9650, "Total Inc"}};
        // All heads share one row, and the last, at 9650, ends it. If the columns change, this
        // test must still pick out the last entry.
        for (const auto& [x, head] : heads) {
            Pen().CurrentX = x;
            if (x == 9650)
                Pen().Print(head);
            else
                Pen().PrintNoLineEnd(head);
        }
    }
    // The rule is text, placed one text height below the heads at the current font size. It has
    // its own window test because it can still show when the heads have scrolled out.
    const double ruleY = headsY + Pen().TextHeight("_");
    if (AtPage(10, ruleY)) Pen().Print(kRule);
}

void InvCanvas::PrintInvBodyS(std::string_view record) {
    const DocumentLayoutSettings s = ReadDocumentLayout();
    const double tpl = s.twipsPerLine;
    const int perPage = s.productsPerPage;
    const double base = static_cast<double>(s.productLinesY) + tpl;
    const bool tradePrices = core::NumericValue(RecordPart(record, 11, 1)) != 0;
    Pen().FontName = s.LineFont();
    Pen().FontSize = 9;
    Pen().FontBold = Pen().FontUnderline = false;
    core::CurrentPage = 1;
    int row = 0;
    bool belowWindow = false;
    auto cell = [this](double x, const std::string& text) {
        if (text.empty()) return;
        Pen().CurrentX = x;
        Pen().PrintNoLineEnd(text);
    };
    WalkDocumentLines(record, [&](DocumentLineKind kind, const std::string& line) {
        if (++row > perPage) {
            if (core::CurrentPage == ShownPage) {
                AtPage(2400, base + (perPage + 1) * tpl);
                Pen().Print("Continued Next Page ..");
            }
            ++core::CurrentPage;
            row = 1;
        }
        if (core::CurrentPage != ShownPage) return true;
        const double y = base + row * tpl;
        if (y < ViewTop) return true;
        // Rows only go down, so nothing further on this page can show. Stopping here leaves
        // CurrentPage at ShownPage even if more pages follow, so belowWindow must also hold back
        // the discount.
        if (y > ViewBottom) {
            belowWindow = true;
            return false;
        }
        AtPage(0, y);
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
        Pen().Print();
        return true;
    });
    const double discount = StoredTotalsOf(record).discount;
    const double discountY = base + perPage * tpl;
    // When the walk has run to its end, CurrentPage is the last page, so the discount shows there
    // alone. The second amount adds GST: at a GstRate of 0.1, a discount of 50 prints as 50 and
    // 55.
    if (belowWindow || discount == 0 || core::CurrentPage != ShownPage || discountY >= ViewBottom) return;
    AtPage(2400, discountY);
    Pen().PrintNoLineEnd("Less  Discount  ..");
    Pen().CurrentX = 8500;
    Pen().PrintNoLineEnd(core::FormatMoney(discount, 10));
    Pen().CurrentX = 10000;
    Pen().Print(core::FormatMoney(discount + discount * core::GstRate, 10));
}

// Rows are placed from t, which starts at totalsY and moves down two lines for each comment, drawn
// or not, so the totals keep their place wherever the window stands. With totalsY 12000, 240 twips
// a line and two comments, the first rule is at 12960, the total at 13440 and the second rule at
// 13680. Each group is tested against ViewBottom only; one above the window gets a negative y.
void InvCanvas::PrintInvBotS() {
    const std::string record = core::PickedText;
    const core::StoredDocumentTotals totals = StoredTotalsOf(record);
    const DocumentLayoutSettings s = ReadDocumentLayout();
    const double tpl = s.twipsPerLine;
    double t = static_cast<double>(s.totalsY);
    Pen().FontName = s.TotalsFont();
    Pen().FontBold = Pen().FontUnderline = false;
    Pen().FontSize = 9;
    // The comments and the first rule: one group, drawn when its first row lies in the window.
    const std::vector<std::string> comments = DocumentComments(record);
    const bool commentsShown = t < ViewBottom;
    if (commentsShown) AtPage(10, t);
    for (const std::string& comment : comments) {
        if (commentsShown) {
            Pen().CurrentX = 10;
            Pen().Print(comment);
        }
        t += 2 * tpl;
    }
    if (commentsShown) {
        AtPage(10, t);
        Pen().Print(kRule);
    }

    Pen().FontSize = 10;
    if (t + 2 * tpl < ViewBottom) {
        AtPage(10, t + 2 * tpl);
        Pen().PrintNoLineEnd(std::string(core::DocumentKind == 0 ? "Note: Invoice Total includes GST  of  $"
                                                                 : "Note: Quote Total includes GST  of  $") +
                             TrimLeft(core::FormatMoney(totals.gst, 10)));
        Pen().CurrentX = 8500;
        Pen().PrintNoLineEnd("TOTAL  $ ");
        Pen().CurrentX = 9650;
        Pen().Print(TrimLeft(core::FormatMoney(totals.nett + totals.gst, 11)));
    }
    if (t + 3 * tpl < ViewBottom) {
        AtPage(10, t + 3 * tpl);
        Pen().Print(kRule);
        std::string oe = "E&OE";
        if (BusinessField("ShowBankDetails") == "1")
            oe += std::string(20, ' ') + "Account Details  BSB: " + BusinessField("Bsb") +
                  "    Account No.: " + BusinessField("AccountNo");
        Pen().CurrentX = 10;
        Pen().Print(oe);
        Pen().CurrentX = 10;
        // The terms are read from MasterRecord, which this method does not fill, so it must
        // already hold the document's customer.
        Pen().Print("Terms:" + records::Customer.get(core::MasterRecord, "TERMS") + std::string(20, ' ') +
                   RecordPart(record, 169, 10));
        if (const double deposit = core::FieldVal8(record, 87); deposit != 0) {
            Pen().CurrentX = 1000;
            Pen().Print("Note:  Deposit of   $" + core::FormatMoney(deposit, 8) +
                       "   has been paid.   Thank you.");
        }
    }
}

} // namespace sales
