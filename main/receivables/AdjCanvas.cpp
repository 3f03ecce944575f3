/*
 * Shows an adjustment note by drawing it into an off-screen canvas and handing the rendered image
 * to Page. The pen draws on the canvas that the form shares with it, and each block of the note
 * gets the current window from Target(). Activating the form or changing page draws the top and
 * body from the top of the note; a scroll moves the window and redraws with the bottom block as
 * well. A drawing runs in the order clear, print blocks, render. The caller learns through
 * NotesKey whether to go on after the form closes.
 */
#include "AdjCanvas.h"

#include <QLabel>

#include "core/report/report_state.h"
#include "core/report/viewer_canvas.h"
#include "core/run_state.h"

namespace receivables {
namespace {

constexpr int kWidth = 11880;
constexpr int kHeight = 8520;
constexpr int kCanvasWidth = 11520; // left of the scroll bar
constexpr int kCanvasHeight = 7800; // above Line1
// Colours hold red in the lowest byte and blue in the third, so light red is C0C0FF and light blue
// FFE0C0.
constexpr std::uint32_t kBackColor = 0x00C0C0C0;
constexpr std::uint32_t kForeColor = 0x00000000;
constexpr std::uint32_t kLightGreen = 0x00C0FFC0;
constexpr std::uint32_t kLightRed = 0x00C0C0FF;
constexpr std::uint32_t kLightBlue = 0x00FFE0C0;
constexpr int kBottomRow = 7920;
constexpr int kWindowHeight = 8000;
// Page height moved for one step of the scroll bar: its values 1 to 100 give offsets 0 to 7920.
constexpr int kScrollStep = 80;

} // namespace

// pen_ is built from canvas_, so canvas_ must stay declared before pen_ in the class: members are
// initialised in declaration order.
AdjCanvas::AdjCanvas()
    : ui::Form("AdjCanvas"),
      canvas_(std::make_shared<core::ViewerCanvas>(kCanvasWidth, kCanvasHeight, kBackColor, kForeColor)),
      pen_(canvas_) {
    SetCaption("Adjustment Note");
    SetClientSize(kWidth, kHeight);
    // Freezes the size just set, so this must follow SetClientSize.
    setFixedSize(size());
    SetBackColor(kBackColor);
    KeyPreview = true;
    Page.Move(0, 0, kCanvasWidth, kCanvasHeight);
    Page.SetBackColor(kBackColor);
    Page.SetTabStop(false);
    Line1.SetPoints(0, kCanvasHeight, kCanvasWidth, kCanvasHeight);

    for (int i : {0, 1}) {
        ui::Label& label = Label1.Add(i);
        label.Move(i == 0 ? 480 : 4320, kBottomRow, 1575, 375);
        label.SetBackColor(kLightBlue);
        if (auto* frame = qobject_cast<QLabel*>(label.widget()))
            frame->setFrameStyle(QFrame::Box | QFrame::Plain);
    }
    struct Button {
        ui::CommandButton* button;
        const char* caption;
        int left, width;
        std::uint32_t color;
    };
    const Button buttons[] = {
        {&Command2, "Next Page", 2520, 1215, kLightGreen},
        {&Command3, "Prev Page", 6600, 1095, kLightRed},
        {&Command1, "N&ext Adjustment", 9480, 1095, kLightGreen},
        {&Command4, "E&xit", 10920, 855, kLightRed},
    };
    for (const Button& b : buttons) {
        b.button->SetCaption(b.caption);
        b.button->Move(b.left, kBottomRow, b.width, 495);
        b.button->SetFontName("Arial");
        b.button->SetFontSize(9);
        b.button->SetFontBold(true);
        b.button->SetBackColor(b.color);
    }
    VScroll1.Move(kCanvasWidth, 120, 255, 7575);
    // The range is set before the handler, so that the first value is no scroll.
    VScroll1.SetRange(1, 100);
    VScroll1.SetValue(1);

    Command1.On().Click = [this](int) { Unload(); };
    Command2.On().Click = [this](int) { Command2_Click(); };
    Command3.On().Click = [this](int) { Command3_Click(); };
    Command4.On().Click = [this](int) {
        // Set before the form closes, for the caller to find; "N&ext Adjustment" unloads without
        // touching NotesKey.
        core::NotesKey = "exit";
        Unload();
    };
    VScroll1.On().Change = [this](int) { VScroll1_Change(); };
}

AdjCanvas::~AdjCanvas() = default;

void AdjCanvas::Form_Load() {
    ScrollOffset = 1;
    ViewLimit = kWindowHeight;
    VScroll1.SetRange(1, 100);
    VScroll1.SetLargeChange(25);
    VScroll1.SetSmallChange(5);
}

void AdjCanvas::Form_Activate() {
    PageCounter = 1;
    Label1(0).SetCaption(" Total Pages 1");
    ShowTopAndBody();
}

// Back to the top of the note: the top block and the body; the bottom block waits for a scroll.
void AdjCanvas::ShowTopAndBody() {
    Label1(1).SetCaption(" Current Page " + std::to_string(core::CurrentPage));
    ScrollOffset = 1;
    ViewLimit = kWindowHeight;
    canvas_->Clear();
    PrintAdjTop();
    PrintAdjBodyS();
    ShowCanvas();
}

void AdjCanvas::Command2_Click() {
    if (PageCounter >= core::PageCount) return;
    ++PageCounter;
    ShowTopAndBody();
}

void AdjCanvas::Command3_Click() {
    if (PageCounter < 2) return;
    --PageCounter;
    ShowTopAndBody();
}

void AdjCanvas::VScroll1_Change() {
    // The first value means no offset. A large change from 1 to 26 gives 25 * 80 = 2000 and a
    // limit of 10000.
    ScrollOffset = (VScroll1.Value() - 1) * kScrollStep;
    ViewLimit = ScrollOffset + kWindowHeight;
    DisplayAdj();
}

// The canvas is cleared and drawn anew for each scroll, as the blocks land at other heights once
// ScrollOffset has changed.
void AdjCanvas::DisplayAdj() {
    canvas_->Clear();
    PrintAdjTop();
    PrintAdjBodyS();
    PrintAdjBotS();
    ShowCanvas();
}

// Built anew for each block, so ScrollOffset and ViewLimit must be set before the print methods
// run.
NoteTarget AdjCanvas::Target() const {
    return NoteTarget{true, static_cast<double>(ScrollOffset), static_cast<double>(ViewLimit)};
}

void AdjCanvas::PrintAdjTop() {
    DrawNoteTop(pen_, core::PickedText, AdjustmentNoteParty, Target());
}

void AdjCanvas::PrintAdjBodyS() {
    DrawNoteBody(pen_, core::PickedText, Target());
}

void AdjCanvas::PrintAdjBotS() {
    DrawNoteBottom(pen_, core::PickedText, Target());
}

void AdjCanvas::ShowCanvas() {
    Page.SetImage(canvas_->Render());
}

} // namespace receivables
