#include "document_preview.h"

#include <QLabel>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>
#include <string_view>

#include "core/report/screens/viewer_canvas.h"
#include "core/run_state.h"
#include "platform/ui/user_settings.h"
#include "platform/ui/vb.h"

namespace core {
namespace {

constexpr int kWidth = 11880;
constexpr int kCanvasWidth = 11520; // left of the scroll bar
constexpr int kCanvasHeight = 7800; // above Line1
constexpr std::uint32_t kForeColor = 0x00000000;
constexpr int kBottomRow = 7920;
constexpr int kLabelHeight = 375;
// The part of the page a window of the designed size shows: 200 twips more than its canvas.
constexpr int kWindowBelowCanvas = 200;
constexpr int kScrollStep = 80;
constexpr int kScrollBarTop = 120;
constexpr int kScrollBarBelowCanvas = 225;
constexpr std::string_view kSizeSetting = "DocumentPreviewSize";

} // namespace

DocumentPreview::DocumentPreview(const char* name, const char* caption, const char* nextCaption,
                                 const PreviewLook& look)
    : ui::Form(name),
      canvas_(std::make_shared<ViewerCanvas>(kCanvasWidth, kCanvasHeight, look.backColor, kForeColor)),
      pen_(canvas_) {
    SetCaption(caption);
    SetClientSize(kWidth, look.height);
    // Never smaller than the screen's own size; larger shows more of the page.
    setMinimumSize(size());
    belowCanvas_ = look.height - kCanvasHeight;
    SetBackColor(look.backColor);
    Page.Move(0, 0, kCanvasWidth, kCanvasHeight);
    Page.SetBackColor(look.backColor);
    Page.SetTabStop(false);
    Page.widget()->installEventFilter(this);
    Line1.SetPoints(0, kCanvasHeight, kCanvasWidth, kCanvasHeight);

    for (int i : {0, 1}) {
        ui::Label& label = Label1.Add(i);
        label.Move(i == 0 ? 480 : 4320, kBottomRow, 1575, kLabelHeight);
        label.SetBackColor(look.labelColor.value_or(look.backColor));
        if (auto* frame = qobject_cast<QLabel*>(label.widget()))
            frame->setFrameStyle(QFrame::Box | QFrame::Plain);
    }
    struct Button {
        ui::CommandButton* button;
        const char* caption;
        int left;
        const PreviewLook::Button& look;
    };
    const Button buttons[] = {
        {&Command2, "Next Page", 2520, look.nextPage},
        {&Command3, "Prev Page", 6600, look.prevPage},
        {&Command1, nextCaption, 9480, look.next},
        {&Command4, "E&xit", 10920, look.exit},
    };
    for (const Button& b : buttons) {
        b.button->SetCaption(b.caption);
        b.button->Move(b.left, kBottomRow, b.look.width, look.buttonHeight);
        b.button->SetFontName("Arial");
        b.button->SetFontSize(9);
        b.button->SetFontBold(true);
        if (b.look.color) b.button->SetBackColor(*b.look.color);
    }
    // A caller's caption wider than its button ("N&ext Adjustment" in bold) widens the button
    // towards the left, clear of "E&xit".
    const int nextRight = 10920 / ui::kTwipsPerPixel - 4;
    const int nextWidth = std::max(Command1.widget()->width(), Command1.widget()->sizeHint().width());
    Command1.widget()->setGeometry(std::min(Command1.widget()->x(), nextRight - nextWidth),
                                   Command1.widget()->y(), nextWidth, Command1.widget()->height());
    VScroll1.Move(kCanvasWidth, kScrollBarTop, look.scrollBarWidth,
                  kCanvasHeight - kScrollBarTop - kScrollBarBelowCanvas);
    // The range is set before the handler, so that the first value is no scroll.
    VScroll1.SetRange(1, 100);
    VScroll1.SetValue(1);

    Command1.On().Click = [this](int) { Unload(); };
    Command2.On().Click = [this](int) { Command2_Click(); };
    Command3.On().Click = [this](int) { Command3_Click(); };
    Command4.On().Click = [this](int) {
        PrintRunEnded = true;
        Unload();
    };
    VScroll1.On().Change = [this](int) { VScroll1_Change(); };
}

DocumentPreview::~DocumentPreview() = default;

void DocumentPreview::Form_Load() {
    // Opened as the report viewer opens: at the size the user last gave a preview, else the
    // screen's working area, so that a page shows down to its totals.
    sizing_ = true;
    ui::OpenAtKeptSize(*this, kSizeSetting);
    sizing_ = false;
    FitToWindow();

    ViewTop = 1;
    ViewBottom = WindowHeight();
    VScroll1.SetRange(1, 100);
    VScroll1.SetLargeChange(25);
    VScroll1.SetSmallChange(5);
}

void DocumentPreview::Form_Activate() {
    ShownPage = 1;
    Label1(0).SetCaption(" Total Pages " + std::to_string(TotalPagesShown()));
    ShowPageTop();
}

void DocumentPreview::ShowPageTop() {
    Label1(1).SetCaption(" Current Page " + std::to_string(PageNumberShown()));
    ViewTop = 1;
    ViewBottom = WindowHeight();
    ClearCanvas();
    DrawTop();
    DrawBody();
    // The last page's bottom block, where a window reaches it, is there without a scroll.
    if (ShownPage >= TotalPagesShown()) DrawBottom();
    ShowCanvas();
}

void DocumentPreview::Command2_Click() {
    if (ShownPage >= PageCount) return;
    ++ShownPage;
    ShowPageTop();
}

void DocumentPreview::Command3_Click() {
    if (ShownPage < 2) return;
    --ShownPage;
    ShowPageTop();
}

bool DocumentPreview::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Page.widget() && event->type() == QEvent::Wheel) {
        wheelEvent(static_cast<QWheelEvent*>(event));
        return event->isAccepted();
    }
    return ui::Form::eventFilter(watched, event);
}

void DocumentPreview::wheelEvent(QWheelEvent* event) {
    auto* bar = qobject_cast<QScrollBar*>(VScroll1.widget());
    const int notches = event->angleDelta().y() / 120;
    if (!bar || notches == 0) {
        ui::Form::wheelEvent(event);
        return;
    }
    // One notch a small step down or up the page, as the bar's arrows move it.
    bar->setValue(bar->value() - notches * bar->singleStep());
    event->accept();
}

void DocumentPreview::VScroll1_Change() {
    ViewTop = (VScroll1.Value() - 1) * kScrollStep;
    ViewBottom = ViewTop + WindowHeight();
    DisplayAll();
}

void DocumentPreview::DisplayAll() {
    ClearCanvas();
    DrawTop();
    DrawBody();
    DrawBottom();
    ShowCanvas();
}

int DocumentPreview::WindowHeight() const {
    return static_cast<int>(canvas_->printableHeight()) + kWindowBelowCanvas;
}

void DocumentPreview::FitToWindow() {
    const int width = this->width() * ui::kTwipsPerPixel;
    const int height = this->height() * ui::kTwipsPerPixel;
    const int canvasWidth = std::max(kCanvasWidth, width - (kWidth - kCanvasWidth));
    const int canvasHeight = std::max(kCanvasHeight, height - belowCanvas_);
    canvas_->SetSize(canvasWidth, canvasHeight);
    // The picture of the last drawing holds the area at its old size until it is drawn again.
    Page.widget()->setMinimumSize(0, 0);
    Page.Move(0, 0, canvasWidth, canvasHeight);
    Line1.SetPoints(0, canvasHeight, canvasWidth, canvasHeight);
    auto* bar = VScroll1.widget();
    VScroll1.Move(canvasWidth, kScrollBarTop, bar->width() * ui::kTwipsPerPixel,
                  canvasHeight - kScrollBarTop - kScrollBarBelowCanvas);
    // The bottom row keeps its places along the row, under the canvas.
    const int rowTop = (canvasHeight + kBottomRow - kCanvasHeight) / ui::kTwipsPerPixel;
    for (ui::Control* c : {static_cast<ui::Control*>(&Label1(0)), static_cast<ui::Control*>(&Label1(1)),
                           static_cast<ui::Control*>(&Command1), static_cast<ui::Control*>(&Command2),
                           static_cast<ui::Control*>(&Command3), static_cast<ui::Control*>(&Command4)})
        c->widget()->move(c->widget()->x(), rowTop);
}

void DocumentPreview::Form_Resize() {
    if (sizing_) return;
    FitToWindow();
    if (!isVisible()) return;
    // A size the user gave is kept for the next preview.
    ui::KeepSize(*this, kSizeSetting);
    // The page from the same place down, as far as the window now reaches (at the page's top,
    // ViewTop 1, the window reaches from 0).
    ViewBottom = (ViewTop == 1 ? 0 : ViewTop) + WindowHeight();
    DisplayAll();
}

int DocumentPreview::TotalPagesShown() const {
    return PageCount;
}

int DocumentPreview::PageNumberShown() const {
    return ShownPage;
}

void DocumentPreview::ClearCanvas() {
    canvas_->Clear();
    pen_.CurrentX = pen_.CurrentY = 0;
}

void DocumentPreview::ShowCanvas() {
    Page.SetImage(canvas_->Render());
}

} // namespace core
