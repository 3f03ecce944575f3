#pragma once
// The document preview: one stored invoice or quote (the record in PickedText) drawn page by page
// in the layout of the printed document, through a window 8000 twips of the page high that the
// scroll bar moves down the page. "N&ext Inv/Quote" lets the caller go on with its next document,
// "E&xit" ends its run (NotesKey "exit").
#include <memory>
#include <string>
#include <string_view>

#include "platform/print/printer.h"
#include "platform/ui/controls.h"
#include "platform/ui/form.h"

namespace core {
class ViewerCanvas;
}

namespace sales {

class InvCanvas : public ui::Form {
  public:
    InvCanvas();
    ~InvCanvas() override;

    void Form_Load() override;
    void Form_Activate() override;

    ui::PictureBox Page{*this}; // the drawing area: the form above Line1
    ui::Line Line1{*this};
    ui::ControlArray<ui::Label> Label1{*this};
    ui::CommandButton Command1{*this}; // "N&ext Inv/Quote"
    ui::CommandButton Command2{*this}; // "Next Page"
    ui::CommandButton Command3{*this}; // "Prev Page"
    ui::CommandButton Command4{*this}; // "E&xit"
    ui::VScrollBar VScroll1{*this};

    // The page on the screen, and the part of it shown: page Y ViewTop at the top edge.
    int ShownPage = 1;
    int ViewTop = 1;
    int ViewBottom = 8000;

    void PrintInvTop(std::string_view record);
    void PrintInvBodyS(std::string_view record);
    void PrintInvBotS();
    void DisplayInv();

    // What the last drawing drew (positions on the canvas: page Y less ViewTop).
    const core::ViewerCanvas& Canvas() const { return *canvas_; }

  private:
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void Command4_Click();
    void VScroll1_Change();

    // Back to the top of the shown page: page top and lines, no footer.
    void ShowPageTop();
    void ClearCanvas();
    void ShowCanvas();
    // Puts the pen at the page position; false when that lies above the window.
    bool AtPage(double x, double pageY);

    std::shared_ptr<core::ViewerCanvas> canvas_;
    print::Printer pen_;
};

} // namespace sales
