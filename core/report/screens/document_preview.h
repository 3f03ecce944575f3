#pragma once
// The frame the business document previews share: a drawing area of the page in twips, a scroll
// bar that moves a window 8000 twips high down the page, the page labels and the buttons "Next
// Page", "Prev Page", one that lets the caller go on with its next document and "E&xit", which
// ends the caller's run (PrintRunEnded). The document's drawing is the subclass's.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/print/printer.h"
#include "platform/ui/controls.h"
#include "platform/ui/form.h"

namespace core {

class ViewerCanvas;

// What a preview may set apart from the documents' own frame (the defaults).
struct PreviewLook {
    struct Button {
        int width;
        std::optional<std::uint32_t> color; // none: the style's own
    };
    int height = 8460;
    std::uint32_t backColor = 0x00E0E0E0;
    std::optional<std::uint32_t> labelColor; // none: the back colour
    int buttonHeight = 375;
    int scrollBarWidth = 300;
    Button nextPage{1455, {}}, prevPage{1455, {}}, next{1335, {}}, exit{855, {}};
};

class DocumentPreview : public ui::Form {
  public:
    // `nextCaption`: the caption of Command1, the button to the caller's next document.
    DocumentPreview(const char* name, const char* caption, const char* nextCaption,
                    const PreviewLook& look = {});
    ~DocumentPreview() override;

    void Form_Load() override;
    void Form_Activate() override;
    void Form_Resize() override;

    ui::PictureBox Page{*this}; // the drawing area: the form above Line1
    ui::Line Line1{*this};
    ui::ControlArray<ui::Label> Label1{*this}; // 0 " Total Pages ", 1 " Current Page "
    ui::CommandButton Command1{*this};         // the next document
    ui::CommandButton Command2{*this};         // "Next Page"
    ui::CommandButton Command3{*this};         // "Prev Page"
    ui::CommandButton Command4{*this};         // "E&xit"
    ui::VScrollBar VScroll1{*this};

    // The page on the screen, and the part of it shown: page Y ViewTop at the top edge, nothing
    // below ViewBottom (8000 twips further down at the screen's own size, more in a larger window).
    int ShownPage = 1;
    int ViewTop = 1;
    int ViewBottom = 8000;

    // What the last drawing drew (positions on the canvas: page Y less ViewTop).
    const ViewerCanvas& Canvas() const { return *canvas_; }

  protected:
    // The pen that draws on the canvas.
    print::Printer& Pen() { return pen_; }
    // The shown page's top and its lines; its bottom block, which only the scroll bar shows.
    virtual void DrawTop() = 0;
    virtual void DrawBody() = 0;
    virtual void DrawBottom() = 0;
    // The whole window again: top, lines and bottom block.
    void DisplayAll();
    // The numbers the labels " Total Pages " and " Current Page " show.
    virtual int TotalPagesShown() const;
    virtual int PageNumberShown() const;

    // The mouse wheel over the page (or anywhere on the form) moves the scroll bar, as it would
    // over the bar itself.
    void wheelEvent(QWheelEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // The canvas, its scroll bar and the bottom row placed for the window's size.
    void FitToWindow();
    // How far down the page the window reaches from ViewTop, in twips.
    int WindowHeight() const;
    void Command2_Click();
    void Command3_Click();
    void VScroll1_Change();
    // Back to the top of the shown page: page top and lines, and the bottom block on the last page.
    void ShowPageTop();
    void ClearCanvas();
    void ShowCanvas();

    std::shared_ptr<ViewerCanvas> canvas_;
    print::Printer pen_;
    int belowCanvas_ = 0; // twips of the window under the canvas (the bottom row)
    bool sizing_ = false; // the program itself is sizing the window
};

} // namespace core
