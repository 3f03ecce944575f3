/*
 * Breaks a document's total down into eight rows of three amounts: without GST, the GST, and with
 * GST. TotalsBreakdown computes the 24 figures row by row, and Form_Load puts them in order into
 * the value labels that the constructor has laid out in a grid. The order of the figures, of kRows
 * and of the label numbers must therefore agree. The form only displays and stores nothing.
 */
#include "FullDet.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "core/formats.h"
#include "core/run_state.h"
#include "line_editor_keys.h"
#include "main/jobs/task_state.h"
#include "platform/ui/vb.h"

namespace sales {
namespace {

// Labels 12 to 35 hold the figures, three to a row; label 36 is the caption of the last row.
constexpr int kFirstValue = 12;

struct RowLabel {
    int index;
    const char* caption;
    const char* toolTip;
};
// Top to bottom as shown, and in the order TotalsBreakdown returns its rows. The label numbers are
// not in sequence, so a row's place comes from its position here.
constexpr RowLabel kRows[] = {
    {1, "Product Total", ""},
    {5, "Service Total", ""},
    {6, "Discount", ""},
    {8, "Nettt Total", "Products and Services"},
    {7, "Job Total", ""},
    {9, "Job Discount", ""},
    {10, "Nettt Total", "Nett Total for Job Tasks"},
    {36, "Invoice Total", ""},
};

void Bordered(ui::Label& label) {
    // Does nothing when the label's widget is not a QFrame, as the cast then gives null.
    if (auto* frame = qobject_cast<QFrame*>(label.widget())) frame->setFrameStyle(QFrame::Panel | QFrame::Sunken);
}

} // namespace

// The rate is a fraction. With products 100, services 50, discount 10 and rate 0.1, the nett row
// is 140, 14 and 154. Job amounts arrive with their GST already worked out: j[2] and j[4] are the
// job without GST and its GST, j[5] and j[6] the same for its discount. With 200, 20, 10 and 1 the
// job's nett row is 190, 19 and 209, and the last row 330, 33 and 363.
std::array<double, 24> TotalsBreakdown(const core::EditedDocumentTotals& t, const std::array<double, 7>& j) {
    const double r = t.gstRate;
    const double nett = t.products + t.services - t.discount;
    return {
        t.products,
        t.products * r,
        (r + 1) * t.products,
        t.services,
        t.services * r,
        (r + 1) * t.services,
        t.discount,
        t.discount * r,
        (r + 1) * t.discount,
        nett,
        nett * r,
        (r + 1) * nett,
        j[2],
        j[4],
        j[3],
        j[5],
        j[6],
        j[5] + j[6],
        j[2] - j[5],
        j[4] - j[6],
        j[2] + j[4] - j[5] - j[6],
        nett + j[2] - j[5],
        nett * r + j[4] - j[6],
        (r + 1) * nett + j[2] + j[4] - j[5] - j[6],
    };
}

FullDet::FullDet() : ui::Form("FullDet") {
    SetCaption("Invoice Details");
    KeyPreview = true;
    for (int i = 0; i <= 36; ++i)
        Label1.Add(i);
    // One line for each of the four breaks in the row loop below; another break needs another line
    // here.
    for (int i = 0; i <= 3; ++i)
        Line1.Add(i);
    Command1.SetCaption("E&xit");

    Label1(2).SetCaption(" ex GST");
    Label1(3).SetCaption("  GST");
    Label1(4).SetCaption(" inc GST");
    for (const RowLabel& row : kRows) {
        Label1(row.index).SetCaption(row.caption);
        // Tests the first character, so a row without a tip must have an empty text and not a null
        // pointer.
        if (*row.toolTip) Label1(row.index).SetToolTipText(row.toolTip);
    }
    Label1(11).SetToolTipText("Products and Services");
    Bordered(Label1(0));
    Bordered(Label1(11));
    for (int i = kFirstValue; i < kFirstValue + 24; ++i) {
        ui::Label& value = Label1(i);
        Bordered(value);
        value.SetFontName("Courier New");
        value.SetFontBold(true);
        value.SetAlignment(1);
        value.widget()->setMinimumWidth(value.widget()->fontMetrics().horizontalAdvance("000000000") + 12);
    }

    // The grid sits in the bordered box; lines part the groups of rows and a band marks the total.
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(14, 14, 14, 14);
    // Label 0 is the bordered box itself: the layout is set on it, which makes the captions and
    // figures its children.
    auto* grid = new QGridLayout(Label1(0).widget());
    grid->setContentsMargins(12, 10, 12, 10);
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(5);
    for (int c = 0; c < 3; ++c)
        grid->addWidget(Label1(2 + c).widget(), 0, 1 + c, Qt::AlignCenter);
    // The last row's caption becomes "Quote Details" for a quote.
    grid->setColumnMinimumWidth(0, Label1(36).widget()->fontMetrics().horizontalAdvance("Quote Details") + 12);
    int gridRow = 1;
    int line = 0;
    for (size_t r = 0; r < std::size(kRows); ++r) {
        // Lines go above the two nett rows, above the first job row and above the final total.
        // Each takes a grid row of its own, which is why gridRow runs ahead of r.
        if (r == 3 || r == 4 || r == 6 || r == 7) {
            auto* rule = Line1(line++).widget();
            rule->setFixedHeight(2);
            rule->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
            grid->addWidget(rule, gridRow++, 0, 1, 4);
        }
        // The band covers the same cells as the last row and is added before that row's labels, so
        // they lie over it.
        if (r == 7) grid->addWidget(Label1(11).widget(), gridRow, 0, 1, 4);
        // The figure for row r and column c is label 12 + 3r + c: the GST of the first nett row, r
        // 3 and c 1, is label 22, which receives figure 10.
        grid->addWidget(Label1(kRows[r].index).widget(), gridRow, 0);
        for (int c = 0; c < 3; ++c)
            grid->addWidget(Label1(kFirstValue + 3 * static_cast<int>(r) + c).widget(), gridRow, 1 + c);
        ++gridRow;
    }
    // A label does not size itself to a layout it holds.
    grid->activate();
    Label1(0).widget()->setMinimumSize(grid->totalMinimumSize());
    page->addWidget(Label1(0).widget());
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(Command1.widget());
    page->addLayout(buttons);

    Command1.On().Click = [this](int) { Unload(); };
}

void FullDet::Form_Load() {
    // Kind 0 is an invoice and keeps the constructor's captions; other kinds are shown as a quote.
    if (core::DocumentKind != 0) {
        SetCaption("Quote Details");
        Label1(36).SetCaption("Quote Details");
    }
    const auto figures = TotalsBreakdown(core::DocumentTotalArray, jobs::JobTaskTotals);
    for (int i = 0; i < 24; ++i)
        Label1(kFirstValue + i).SetCaption(core::FormatMoney(figures[static_cast<size_t>(i)], 8));
}

void FullDet::Form_KeyDown(int& KeyCode, int Shift) {
    (void)Shift;
    // There is nothing to save here, so the action handed to the shared key handler just closes
    // the form.
    LineEntryKeyDown(KeyCode, *this, [this] { Unload(); });
}

} // namespace sales
