#pragma once
// The preview of one adjustment note (the record in PickedText; AdjustmentNoteParty says whose),
// through a window 8000 twips of the page high that the scroll bar moves down the page.
// "N&ext Adjustment" lets the caller go on with its next note, "E&xit" ends its run (NotesKey
// "exit").
#include <memory>

#include "adjustment_note.h"
#include "platform/print/printer.h"
#include "platform/ui/controls.h"
#include "platform/ui/form.h"

namespace core {
class ViewerCanvas;
}

namespace receivables {

class AdjCanvas : public ui::Form {
  public:
    AdjCanvas();
    ~AdjCanvas() override;

    void Form_Load() override;
    void Form_Activate() override;

    ui::PictureBox Page{*this}; // the drawing area: the form above Line1
    ui::Line Line1{*this};
    ui::ControlArray<ui::Label> Label1{*this};
    ui::CommandButton Command1{*this}; // "N&ext Adjustment"
    ui::CommandButton Command2{*this}; // "Next Page"
    ui::CommandButton Command3{*this}; // "Prev Page"
    ui::CommandButton Command4{*this}; // "E&xit"
    ui::VScrollBar VScroll1{*this};

    // The page Y at the top edge of the drawing area, and the Y below which nothing is drawn.
    int ScrollOffset = 1;
    int ViewLimit = 8000;
    int PageCounter = 1;

    void PrintAdjTop();
    void PrintAdjBodyS();
    void PrintAdjBotS();
    void DisplayAdj();

    // What the last drawing drew (positions on the canvas: page Y less ScrollOffset).
    const core::ViewerCanvas& Canvas() const { return *canvas_; }

  private:
    void Command2_Click();
    void Command3_Click();
    void VScroll1_Change();
    void ShowTopAndBody();
    NoteTarget Target() const;
    void ShowCanvas();

    std::shared_ptr<core::ViewerCanvas> canvas_;
    print::Printer pen_;
};

} // namespace receivables
