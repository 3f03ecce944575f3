/*
 * Previews one adjustment note by fitting the shared note-drawing functions into the document
 * preview's frame. DisplayAdj starts the base class's display, and the Draw overrides pass on to
 * the public Print methods. Those read PickedText and AdjustmentNoteParty at the time of drawing,
 * so both must be set beforehand.
 */
#include "AdjCanvas.h"

#include "core/report/report_state.h"
#include "core/run_state.h"

namespace receivables {
namespace {

// Colours are 0x00BBGGRR: in 0x00C0C0FF the full byte is the lowest one, red.
constexpr std::uint32_t kLightGreen = 0x00C0FFC0;
constexpr std::uint32_t kLightRed = 0x00C0C0FF;

core::PreviewLook NoteLook() {
    core::PreviewLook look;
    look.height = 8520;
    look.backColor = 0x00C0C0C0;
    look.labelColor = 0x00FFE0C0; // light blue
    look.buttonHeight = 495;
    look.scrollBarWidth = 255;
    look.nextPage = {1215, kLightGreen};
    look.prevPage = {1095, kLightRed};
    look.next = {1095, kLightGreen};
    look.exit = {855, kLightRed};
    return look;
}

} // namespace

AdjCanvas::AdjCanvas()
    : core::DocumentPreview("AdjCanvas", "Adjustment Note", "N&ext Adjustment", NoteLook()) {
    KeyPreview = true;
}

// A note has one page; the label shows the page the report has reached.
int AdjCanvas::TotalPagesShown() const {
    return 1;
}

int AdjCanvas::PageNumberShown() const {
    return core::CurrentPage;
}

void AdjCanvas::DisplayAdj() {
    DisplayAll();
}

// Built anew for each draw, so it follows the present scroll position.
NoteTarget AdjCanvas::Target() const {
    return NoteTarget{true, static_cast<double>(ViewTop), static_cast<double>(ViewBottom)};
}

void AdjCanvas::PrintAdjTop() {
    DrawNoteTop(Pen(), core::PickedText, *AdjustmentNoteParty, Target());
}

void AdjCanvas::PrintAdjBodyS() {
    DrawNoteBody(Pen(), core::PickedText, Target());
}

void AdjCanvas::PrintAdjBotS() {
    DrawNoteBottom(Pen(), core::PickedText, Target());
}

void AdjCanvas::DrawTop() {
    PrintAdjTop();
}

void AdjCanvas::DrawBody() {
    PrintAdjBodyS();
}

void AdjCanvas::DrawBottom() {
    PrintAdjBotS();
}

} // namespace receivables
