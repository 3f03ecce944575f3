/*
 * Shows the report file of ReportNumber on a canvas, one page at a time. Form_Load opens the file
 * and its page index and has ScreenHead2 draw the heading, which stays on the canvas while
 * RepDisplay2 replaces the body below it. Buttons and keys change CurrentPage and scrollOffset_,
 * the lines scrolled down from the page's start, and then call RepDisplay2, which finds that start
 * in the index. A resize draws heading and body again, since the cell width follows the window.
 */
#include "RepShow2.h"

#include <algorithm>
#include <cmath>

#include "core/dates.h"
#include "core/formats.h"
#include "core/run_state.h"
#include "core/screen_seams.h"
#include "platform/ui/user_settings.h"
#include "platform/ui/vb.h"
#include "core/report/report_state.h"
#include "viewer_canvas.h"

namespace core {
namespace {

constexpr int kWidth = 9195;
constexpr int kHeight = 6270;
constexpr std::uint32_t kBackColor = 0x00808000;
constexpr std::uint32_t kForeColor = 0x00C0FFFF;
constexpr int kButtonTop = 5820;
constexpr int kButtonRow = kHeight - kButtonTop; // the buttons' distance from the bottom edge
constexpr std::string_view kSizeSetting = "ReportViewerSize";
constexpr int kButtonWidth = 930;
constexpr int kButtonHeight = 375;
// The numeric pad's "+" and "-" as Form_KeyDown reports them.
constexpr int kKeyAdd = 107;
constexpr int kKeySubtract = 109;

} // namespace

// pen_ draws on canvas_, so canvas_ must be declared before it in the class: members are
// initialised in that order.
RepShow2::RepShow2()
    : ui::Form("RepShow2"), canvas_(std::make_shared<ViewerCanvas>(kWidth, kHeight, kBackColor, kForeColor)),
      pen_(canvas_) {
    // Lets the form see keys before the focused button does; Form_KeyDown depends on it.
    KeyPreview = true;
    SetCaption("Display");
    SetClientSize(kWidth, kHeight);
    // Never smaller than the screen's own size; larger shows more of the page.
    setMinimumSize(size());
    SetBackColor(kBackColor);
    Page.Move(0, 0, kWidth, kHeight);
    Page.SetBackColor(kBackColor);
    Page.SetTabStop(false);

    struct ButtonText {
        ui::CommandButton* button;
        const char* caption;
        const char* toolTip;
    };
    // Listed in order from left to right, which puts "End" before "Back"; FitToWindow must use the
    // same order.
    const ButtonText buttons[] = {
        {&Command1, "&Page 1", "or 'Home' key"},
        {&Command2, "&Next", "or 'Page Down'"},
        {&Command3, "&Prev", "or 'Page Up'"},
        {&Command4, "&Down", "or '+' key"},
        {&Command5, "&Up", "or  '-' key"},
        {&Command6, "&>>", "or  'Shift Page Down'"},
        {&Command7, "&<<", "or 'Shift Page Up'"},
        {&Command9, "&End", "or  'End' key"},
        {&Command8, "Bac&k", ""},
    };
    int left = 120;
    for (const ButtonText& b : buttons) {
        b.button->SetCaption(b.caption);
        b.button->SetToolTipText(b.toolTip);
        b.button->Move(left, kButtonTop, kButtonWidth, kButtonHeight);
        // Steps of 975 twips put the ninth button at 7920, ending at 8850 within the 9195 of the
        // form.
        left += kButtonWidth + 45;
    }
    Command1.On().Click = [this](int) { Command1_Click(); };
    Command2.On().Click = [this](int) { Command2_Click(); };
    Command3.On().Click = [this](int) { Command3_Click(); };
    Command4.On().Click = [this](int) { Command4_Click(); };
    Command5.On().Click = [this](int) { Command5_Click(); };
    Command6.On().Click = [this](int) { Command6_Click(); };
    Command7.On().Click = [this](int) { Command7_Click(); };
    Command8.On().Click = [this](int) { Command8_Click(); };
    Command9.On().Click = [this](int) { Command9_Click(); };
}

RepShow2::~RepShow2() = default;

void RepShow2::Form_Load() {
    // The size the user last gave the viewer, else the screen's working area: a page shows whole.
    sizing_ = true;
    ui::OpenAtKeptSize(*this, kSizeSetting);
    // Form_Resize did nothing during the opening, when no report was open yet and the size was not
    // one the user had just given; the layout is done once here instead.
    sizing_ = false;
    FitToWindow();

    pen_.FontName = "Arial";
    pen_.FontSize = 9.75;
    pen_.FontBold = pen_.FontItalic = false;
    pen_.CurrentX = pen_.CurrentY = 0;
    canvas_->Clear();
    // What is drawn from here until ScreenHead2 switches this off is the heading, which Cls leaves
    // in place.
    canvas_->SetPersistent(true);
    shown_ = false;

    std::string path = ReportFileName(ReportNumber);
    if (!report_.Open(path)) {
        core::MsgBox(kReportNotProduced);
        // An empty report in its place, indexed, so that page 1 shows empty.
        if (OpenReportFile(ReportNumber) == 0) {
            for (const char* line : {" 8 90", "", "", ""})
                ReportOutput().PrintLine(line);
            ReportOutput().Close();
            // Matches the 8 in the layout line " 8 90" and gives 22 lines a page; set before the
            // index is written.
            SetLinesPerPage(8);
            WritePageIndex(ReportFileName(ReportNumber), PageIndexName(ReportNumber));
        }
        report_.Open(ReportFileName(ReportNumber));
    }
    pageIndex_.Open(PageIndexName(ReportNumber));
    ScreenHead2();
}

// Expects an empty persistent canvas and the pen at the top left, as Form_Load and Form_Resize
// prepare them. Leaves the pen, layout, cell width and headingBottom_ ready for RepDisplay2.
void RepShow2::ScreenHead2() {
    headingBottom_ = 0;
    if (report_.Size() < 2) {
        canvas_->SetPersistent(false);
        ShowCanvas();
        return;
    }
    // Positions count from 1. The seek is needed because a resize comes here after body lines have
    // been read.
    report_.Seek(1);
    for (std::string& line : ReportHeaderLines)
        report_.ReadLine(line);

    layout_ = ReportLayoutLine(ReportHeaderLines[0], kViewerColumns);
    ReportFontSize = layout_.fontSize;
    c_ = CharacterCell(canvas_->printableWidth(), layout_.pageWidth);
    SetLinesPerPage(ReportFontSize);

    pen_.FontSize = 12;
    pen_.FontBold = true;
    // Report 9 shows no title or column headings, just one blank line in the body's size.
    if (ReportNumber == 9) {
        pen_.FontSize = ReportFontSize;
    } else {
        pen_.Print(ReportHeaderLines[1]);
        pen_.Print(" Date of Printing: " + DateToDisplay(SystemDate()));
        pen_.FontSize = ReportFontSize;
        pen_.FontItalic = true;
        PrintHeadingLines(pen_, layout_, ReportHeaderLines[2], ReportHeaderLines[3], c_,
                          FigureColumns(layout_, report_.PeekLines(kFigureSampleLines)));
    }
    if (ReportNumber == 9) pen_.Print();
    headingBottom_ = pen_.CurrentY;
    // Bold is not switched off here, and LinesShown measures a bold line to match.
    pen_.FontItalic = false;
    canvas_->SetPersistent(false);
    ShowCanvas();
}

void RepShow2::FitToWindow() {
    const int width = this->width() * ui::kTwipsPerPixel;
    const int height = this->height() * ui::kTwipsPerPixel;
    canvas_->SetSize(width, height);
    Page.Move(0, 0, width, height);
    int left = 120;
    for (ui::CommandButton* b : {&Command1, &Command2, &Command3, &Command4, &Command5, &Command6, &Command7,
                                 &Command9, &Command8}) {
        b->Move(left, height - kButtonRow, kButtonWidth, kButtonHeight);
        // Page covers the whole window, so the buttons have to be brought in front of it.
        b->widget()->raise();
        left += kButtonWidth + 45;
    }
}

// Passes over the resizes of Form_Load, and before the window is visible it adjusts the layout
// without saving a size. Later ones rebuild the heading from a cleared canvas; the body follows
// once Form_Activate has shown it, at the same page and scroll offset.
void RepShow2::Form_Resize() {
    if (sizing_) return;
    FitToWindow();
    if (!isVisible()) return;
    // A size the user gave is kept for the next report.
    ui::KeepSize(*this, kSizeSetting);
    if (!report_.IsOpen()) return;
    canvas_->Clear();
    canvas_->SetPersistent(true);
    pen_.FontSize = 9.75;
    pen_.FontBold = pen_.FontItalic = false;
    pen_.CurrentX = pen_.CurrentY = 0;
    ScreenHead2();
    if (shown_) RepDisplay2();
}

int RepShow2::BodyTop() const {
    // A sixth of the window, as at the screen's own size; in a taller window no lower than its
    // own sixth or the heading's end, so that no empty band lies between heading and lines.
    const int sixth = static_cast<int>(canvas_->printableHeight()) / 6;
    // At a printable height of 6270 both sixths are 1045. At 12000 the sixth is 2000, but a
    // heading ending at 1300.2 lets the body start at 1301.
    return std::min(sixth, std::max(kHeight / 6, static_cast<int>(std::ceil(headingBottom_))));
}

int RepShow2::LinesShown() const {
    print::FontSpec body{"Arial", static_cast<double>(ReportFontSize), true, false};
    const double line = canvas_->lineHeight(body);
    const double extraHeight = (canvas_->printableHeight() - BodyTop()) - (kHeight - kHeight / 6);
    return LinesPerPage + (line > 0 && extraHeight > 0 ? static_cast<int>(extraHeight / line) : 0);
}

void RepShow2::RepDisplay2() {
    layout_ = ReportLayoutLine(ReportHeaderLines[0], kViewerColumns);
    // A report emptied by a run that was refused is shown as an empty page, not as an error.
    if (report_.IsOpen() && report_.Size() == 0) {
        canvas_->Cls();
        ShowCanvas();
        return;
    }
    const std::int32_t start = pageIndex_.Record(CurrentPage);
    // A start of 0 or less means that the index has no such page.
    if (start <= 0 || !report_.IsOpen()) {
        core::MsgBox("Report Error!");
        return;
    }
    report_.Seek(start);
    std::string line;
    // Scrolled lines are read and dropped. The file is continuous, so reading passes the page's
    // end without another seek.
    for (int skipped = 0; skipped < scrollOffset_ && report_.ReadLine(line); ++skipped) {
    }
    canvas_->Cls();
    pen_.CurrentX = 0;
    pen_.CurrentY = BodyTop();
    const int lines = LinesShown();
    for (int drawn = 0; drawn < lines && report_.ReadLine(line); ++drawn) {
        switch (LineDirectiveOf(line)) {
        // Draws nothing, but the Print after the switch still ends the line, so every file line
        // read takes one row here.
        case LineDirective::NeNewPage:
            break;
        case LineDirective::BoldColumnLine:
        case LineDirective::OtherCaretLine:
            PrintCells(pen_, LayoutCells(layout_, TextFrom(line, 3), true, BalanceColumnOf(ReportNumber)), c_);
            break;
        case LineDirective::PositionedLine:
            // The two characters after the first give the column: "12" starts the text 12 cells
            // from the left.
            pen_.CurrentX = static_cast<double>(ParseInt(line.substr(1, 2))) * c_;
            pen_.PrintNoLineEnd(TextFrom(line, 4));
            break;
        case LineDirective::StyledLine:
            // The style, size and column in front of the text are left out on screen.
            pen_.PrintNoLineEnd(" " + std::string(TextFrom(line, 8)));
            break;
        case LineDirective::ScissorsLine:
            pen_.PrintNoLineEnd(" " + std::string(TextFrom(line, 2)));
            break;
        default:
            PrintCells(pen_, LayoutCells(layout_, line, true, BalanceColumnOf(ReportNumber)), c_);
            break;
        }
        pen_.Print();
    }
    ShowCanvas();
    // Checked after drawing, so the lines read before a failure are still shown.
    if (report_.Failed()) core::MsgBox("Report Error!");
}

void RepShow2::ShowCanvas() {
    Page.SetImage(canvas_->Render());
}

bool RepShow2::PageExists(int k) const {
    return pageIndex_.Record(k) > 0;
}

void RepShow2::Form_Activate() {
    // A form is activated again whenever it regains the focus; without this the user would be
    // thrown back to page 1.
    if (shown_) return;
    shown_ = true;
    CurrentPage = 1;
    scrollOffset_ = 0;
    RepDisplay2();
}

void RepShow2::Form_KeyDown(int& KeyCode, int Shift) {
    const int key = KeyCode;
    // With Shift, Ctrl or Alt held, only the two page keys act, moving ten pages; other
    // combinations are passed on untouched.
    if (Shift & (ui::vbShiftMask | ui::vbCtrlMask | ui::vbAltMask)) {
        if (key == ui::vbKeyPageDown)
            Command6_Click();
        else if (key == ui::vbKeyPageUp)
            Command7_Click();
        else
            return;
        KeyCode = 0;
        return;
    }
    switch (key) {
    case ui::vbKeyEscape:
        Command8_Click();
        break;
    case ui::vbKeyHome:
        Command1_Click();
        break;
    case ui::vbKeyPageDown:
        Command2_Click();
        break;
    case ui::vbKeyPageUp:
        Command3_Click();
        break;
    case ui::vbKeyDown:
    case kKeyAdd:
        Command4_Click();
        break;
    case ui::vbKeyUp:
    case kKeySubtract:
        Command5_Click();
        break;
    case ui::vbKeyEnd:
        Command9_Click();
        break;
    default:
        return;
    }
    // A code of 0 marks the key as used, so the focused control does not act on it as well.
    KeyCode = 0;
}

void RepShow2::Form_Unload(int&) {
    pageIndex_.Close();
    report_.Close();
}

void RepShow2::Command1_Click() {
    scrollOffset_ = 0;
    CurrentPage = 1;
    RepDisplay2();
}

void RepShow2::Command2_Click() {
    scrollOffset_ = 0;
    if (!PageExists(CurrentPage + 1)) return;
    ++CurrentPage;
    RepDisplay2();
}

void RepShow2::Command3_Click() {
    scrollOffset_ = 0;
    if (CurrentPage <= 1) return;
    --CurrentPage;
    RepDisplay2();
}

void RepShow2::Command4_Click() {
    // With 22 lines a page, the step from offset 21 moves to the next page at offset 0. On the
    // last page the offset stops at 22.
    if (++scrollOffset_ >= LinesPerPage) {
        if (PageExists(CurrentPage + 1)) {
            ++CurrentPage;
            scrollOffset_ = 0;
        } else {
            scrollOffset_ = LinesPerPage;
        }
    }
    RepDisplay2();
}

void RepShow2::Command5_Click() {
    if (--scrollOffset_ < 0) {
        if (CurrentPage <= 1) {
            scrollOffset_ = 0;
        } else {
            // One line up: the last line of the page before.
            --CurrentPage;
            // From the top of page 3 this goes to page 2 at offset 21 when a page has 22 lines.
            scrollOffset_ = LinesPerPage - 1;
        }
    }
    RepDisplay2();
}

void RepShow2::Command6_Click() {
    scrollOffset_ = 0;
    // Goes page by page so that it stops at the last one: from page 4 of 9 it ends on 9.
    for (int moved = 0; moved < 10 && PageExists(CurrentPage + 1); ++moved)
        ++CurrentPage;
    RepDisplay2();
}

void RepShow2::Command7_Click() {
    scrollOffset_ = 0;
    // Page 25 goes to 15, page 7 to 1.
    CurrentPage = std::max(1, CurrentPage - 10);
    RepDisplay2();
}

void RepShow2::Command8_Click() {
    Unload();
}

void RepShow2::Command9_Click() {
    scrollOffset_ = 0;
    // The end is found by asking the index for one page after another, at most 5000 per press.
    for (int moved = 0; moved < 5000 && PageExists(CurrentPage + 1); ++moved)
        ++CurrentPage;
    RepDisplay2();
}

} // namespace core
