#pragma once
// The document preview: one stored invoice or quote (the record in PickedText) drawn page by page
// in the layout of the printed document, through a window 8000 twips of the page high that the
// scroll bar moves down the page. "N&ext Inv/Quote" lets the caller go on with its next document,
// "E&xit" ends its run (PrintRunEnded).
#include <string_view>

#include "core/report/screens/document_preview.h"

namespace sales {

class InvCanvas : public core::DocumentPreview {
  public:
    InvCanvas();

    void Form_Load() override;

    void PrintInvTop(std::string_view record);
    void PrintInvBodyS(std::string_view record);
    void PrintInvBotS();

  protected:
    void DrawTop() override;
    void DrawBody() override;
    void DrawBottom() override;

  private:
    // Puts the pen at the page position; false when that lies above the window.
    bool AtPage(double x, double pageY);
};

} // namespace sales
