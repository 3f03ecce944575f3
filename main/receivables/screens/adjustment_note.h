#pragma once
// The adjustment note: the one-page document of a customer adjustment (Adjust) or a supplier
// adjustment (Sadjust), in the invoice layout of ConfigRecord2 with the business details of
// ConfigRecord1. One drawer serves paper and the AdjCanvas preview, for both kinds of party; the
// party's record is found in table slot 1 (customer or Supplier, code tag selected).
#include <string>
#include <string_view>

#include "core/party.h"

namespace print {
class Printer;
}

namespace receivables {

// Which kind of note AdjCanvas shows; the report that opens it sets it.
inline const core::Party* AdjustmentNoteParty = &core::kCustomerParty;

// Where a note is drawn. On paper everything is drawn at its page position. The preview shows the
// page from page Y `offset` (drawn at Y less the offset); an element of the top block shows only
// below the offset, a line of the bottom block only above `limit`.
struct NoteTarget {
    bool preview = false;
    double offset = 0;
    double limit = 0;
};

// The three blocks, in this order; each sets its own font.
void DrawNoteTop(print::Printer& printer, std::string_view record, const core::Party& party,
                 const NoteTarget& target);
void DrawNoteBody(print::Printer& printer, std::string_view record, const NoteTarget& target);
void DrawNoteBottom(print::Printer& printer, std::string_view record, const NoteTarget& target);

// Prints the note of `record` Copies times, each copy a job of its own, on the program's printer.
// With `askPrinter` non-zero the print dialog comes first (its copies into Copies). False after a
// cancelled dialog ("Printer Problem" shown; nothing printed): the run stops. A printer failure
// shows "Printer Problem", abandons that note and returns true: the run goes on.
bool PrintAdjustmentNote(std::string_view record, const core::Party& party, int& askPrinter);

// Shows the note on AdjCanvas and returns when it is closed; PrintRunEnded is set when the user
// ended the run there.
void PreviewAdjustmentNote(std::string_view record, const core::Party& party);

} // namespace receivables
