#pragma once
// The preview of one adjustment note (the record in PickedText; AdjustmentNoteParty says whose),
// in the document preview's frame with the note's own colours and buttons. Its labels say one
// page and the report's CurrentPage. "N&ext Adjustment" lets the caller go on with its next note,
// "E&xit" ends its run (PrintRunEnded).
#include "adjustment_note.h"
#include "core/report/screens/document_preview.h"

namespace receivables {

class AdjCanvas : public core::DocumentPreview {
  public:
    AdjCanvas();

    // The page Y at the top edge of the drawing area.
    int& ScrollOffset = ViewTop;

    void PrintAdjTop();
    void PrintAdjBodyS();
    void PrintAdjBotS();
    void DisplayAdj();

  protected:
    void DrawTop() override;
    void DrawBody() override;
    void DrawBottom() override;
    int TotalPagesShown() const override;
    int PageNumberShown() const override;

  private:
    NoteTarget Target() const;
};

} // namespace receivables
