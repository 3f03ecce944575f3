/*
 * Draws an adjustment note from its fixed-width record, on the printer or on the preview screen.
 * The top, body and bottom are separate steps that take their positions from the document layout
 * settings; NoteTarget tells them whether they draw on paper or on a scrolled view.
 * PrintAdjustmentNote runs the three in order for a copy, while PreviewAdjustmentNote leaves the
 * record and party in shared variables and opens AdjCanvas. What differs between kinds of party
 * comes from Party::NoteFields.
 */
#include "adjustment_note.h"

#include "core/dates.h"
#include "core/formats.h"
#include "core/report/screens/document_copies.h"
#include "core/report/document_layout.h"
#include "core/report/report_state.h"
#include "core/run_state.h"
#include "core/screens/screen_registry.h"
#include "core/table_access.h"
#include "platform/print/printer.h"
#include "records/layout.h"

namespace receivables {
namespace {

const std::string kRule(250, '_');

// Puts the pen at a page position as the target shows it.
void MoveTo(print::Printer& p, const NoteTarget& t, double x, double pageY) {
    p.CurrentX = x;
    // On paper the page position is used as it is. In a preview scrolled by 3000, a line at 3600
    // is drawn at 600.
    p.CurrentY = pageY - (t.preview ? t.offset : 0);
}

// Strictly below the offset: a line exactly at the top edge of the view is left out. On paper
// every line counts as shown. ShowsBottom does the same against the lower limit.
bool ShowsTop(const NoteTarget& t, double pageY) {
    return !t.preview || pageY > t.offset;
}

bool ShowsBottom(const NoteTarget& t, double pageY) {
    return !t.preview || pageY < t.limit;
}

// Gives the note its own title, number, date and page in the heading slots the layout provides.
// Slots 12 to 15 stay empty on a note, and slots 2 to 9 keep the text of the business heading.
std::string HeadingText(int k, std::string_view record, const core::Party::NoteFields& f, bool preview) {
    switch (k) {
    case 1:
        return "ADJUSTMENT NOTE";
    case 10:
        return "Adjustment No.: " + records::Mid(record, f.numberPosition, 8);
    case 11:
        return "Date: " + core::DateToDisplay(records::Mid(record, 8, 8));
    case 12:
    case 13:
    case 14:
    case 15:
        return "";
    case 16:
        return preview ? "Page  1/1" : "Page " + std::to_string(core::CurrentPage);
    default:
        return core::BusinessHeadingItem(k).text;
    }
}

} // namespace

// Draws the heading, the addressee and the rule above the body. It looks the addressee up and
// leaves that record in MasterRecord, so a caller must not expect its own record there afterwards.
void DrawNoteTop(print::Printer& p, std::string_view record, const core::Party& party, const NoteTarget& t) {
    const core::DocumentLayoutSettings s = core::ReadDocumentLayout();
    const core::Party::NoteFields& f = party.note;
    const double tpl = s.twipsPerLine;
    p.FontName = s.HeaderFont();
    for (int k = 1; k <= 16; ++k) {
        if (!s.Shown(k)) continue;
        const double y = static_cast<double>(s.HeadingY(k));
        if (!ShowsTop(t, y)) continue;
        // Size and weight come from the business heading even for the slots whose text HeadingText
        // replaces.
        const core::HeadingItem item = core::BusinessHeadingItem(k);
        MoveTo(p, t, s.HeadingX(k), y);
        p.FontSize = item.size;
        p.FontBold = item.bold;
        p.Print(HeadingText(k, record, f, t.preview));
    }

    const double xa = t.preview ? 60 : f.paperX;
    const double y0 = static_cast<double>(s.invoiceToY);
    p.FontSize = 10;
    p.FontBold = false;
    if (ShowsTop(t, y0)) {
        MoveTo(p, t, xa, y0);
        p.FontUnderline = true;
        p.Print(t.preview ? "FOR" : "FOR:");
        p.FontUnderline = false;
    }
    core::FindRecord(records::Mid(record, 2, 6), 1);
    core::MasterRecord = core::RecordBuffer;
    const std::string& addressee = core::MasterRecord;
    if (ShowsTop(t, y0 + tpl)) {
        MoveTo(p, t, xa, y0 + tpl);
        p.Print(records::Mid(addressee, 18, f.nameWidth));
    }
    bool lastLineDrawn = false;
    for (int i = 1; i <= 3; ++i) {
        const std::string line = core::Trim(records::Mid(addressee, f.addressPositions[i - 1], 25));
        if (line.empty()) continue;
        // Each address line has a fixed place, so a blank one leaves a gap and the lines after it
        // do not move up. With y0 = 2000 and 240 per line, the third line stands at 2960.
        const double y = y0 + (i + 1) * tpl;
        lastLineDrawn = ShowsTop(t, y);
        if (lastLineDrawn) {
            MoveTo(p, t, xa, y);
            // The pen stays at the end of the third line so that the postcode can follow on it.
            if (i == 3)
                p.PrintNoLineEnd(line);
            else
                p.Print(line);
        }
    }
    const std::string postcode = "  " + records::Mid(addressee, f.postcodePosition, 10);
    const std::string third = core::Trim(records::Mid(addressee, f.addressPositions[2], 25));
    if (t.preview) {
        // On the screen the postcode follows the last address line drawn, on the third line's place.
        if (lastLineDrawn) {
            if (third.empty()) MoveTo(p, t, xa, y0 + 4 * tpl);
            p.Print(postcode);
        }
    } else {
        // Without a third line the pen is not on that row, so it is placed there before the
        // postcode is printed.
        if (third.empty()) MoveTo(p, t, xa, y0 + 4 * tpl);
        p.Print(postcode);
    }
    MoveTo(p, t, 10, static_cast<double>(s.productLinesY));
    p.Print(kRule);
}

// Record fields lie end to end and count from 1: the party code at 2, the date at 8, the invoice
// number at 16, the total at 24, the GST at 34 and the details at 44.
void DrawNoteBody(print::Printer& p, std::string_view record, const NoteTarget& t) {
    const core::DocumentLayoutSettings s = core::ReadDocumentLayout();
    const double tpl = s.twipsPerLine;
    const double top = static_cast<double>(s.productLinesY);
    p.FontName = s.LineFont();
    MoveTo(p, t, 100, top + 4 * tpl);
    p.Print("Details: " + records::Mid(record, 44, 32));
    MoveTo(p, t, 100, top + 6 * tpl);
    p.Print("Tax Invoice Number: " + records::Mid(record, 16, 8));
}

void DrawNoteBottom(print::Printer& p, std::string_view record, const NoteTarget& t) {
    const core::DocumentLayoutSettings s = core::ReadDocumentLayout();
    const double tpl = s.twipsPerLine;
    const double y = static_cast<double>(s.totalsY);
    p.FontName = s.TotalsFont();
    if (ShowsBottom(t, y)) {
        MoveTo(p, t, 10, y);
        p.Print(kRule);
    }
    p.FontSize = 10;
    if (ShowsBottom(t, y + 2 * tpl)) {
        MoveTo(p, t, 10, y + 2 * tpl);
        p.PrintNoLineEnd(std::string(t.preview ? "Note: Adjustment" : "Note:   Adjustment") +
                         " Total includes GST  of  $" +
                         core::Trim(core::FormatMoney(core::FieldVal10(record, 34), 11)));
        // The three parts share one line: the pen moves only sideways until the last Print ends
        // the line.
        p.CurrentX = 8500;
        p.PrintNoLineEnd("TOTAL  $");
        p.CurrentX = 9900;
        p.Print(core::FormatMoney(core::FieldVal10(record, 24), 11));
    }
    if (t.preview) {
        if (ShowsBottom(t, y + 3 * tpl)) {
            MoveTo(p, t, 10, y + 3 * tpl);
            p.Print(kRule);
        }
    } else {
        // On paper the closing rule follows wherever the total line left the pen; just the left
        // edge is set again.
        p.CurrentX = 10;
        p.Print(kRule);
    }
}

bool PrintAdjustmentNote(std::string_view record, const core::Party& party, int& askPrinter) {
    // DrawNoteTop overwrites RecordBuffer and MasterRecord. The copy keeps the note intact for the
    // body, the bottom and further copies, even if the caller's view points into one of them.
    const std::string note(record);
    const core::CopiesOutcome outcome = core::PrintDocumentCopies(
        askPrinter,
        [&] {
            print::Printer& printer = print::ThePrinter();
            const NoteTarget paper;
            DrawNoteTop(printer, note, party, paper);
            DrawNoteBody(printer, note, paper);
            DrawNoteBottom(printer, note, paper);
        },
        "Adjustment " + records::Mid(note, party.note.numberPosition, 8));
    // False means just that the user cancelled; any other outcome counts as true.
    return outcome != core::CopiesOutcome::Cancelled;
}

void PreviewAdjustmentNote(std::string_view record, const core::Party& party) {
    core::CurrentPage = 1;
    core::PickedText = std::string(record);
    // Keeps the address, not a copy, so the party must outlive the preview. It is set before the
    // screen opens, along with the record.
    AdjustmentNoteParty = &party;
    core::OpenScreen("AdjCanvas");
}

} // namespace receivables
