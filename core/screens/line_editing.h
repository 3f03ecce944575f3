#pragma once
// What the line editors of the documents share: the saved service descriptions (ServDes) they
// offer and extend, the add-or-replace of the line being edited, the delete of the selected line,
// the hand-back of the lines when the editor closes, and the ledger account lists; and what every
// editor of a list of lines (or entries) does with its list: a click loads, a Delete deselects.
#include <functional>
#include <string>
#include <vector>

namespace ui {
class ComboBox;
class ListBox;
} // namespace ui

namespace core {

// Every ServDes description of `slot` (its selected tag's order) into `list`, emptied first.
void FillServiceDescriptions(ui::ListBox& list, int slot);

// "Sa&ve Service ": "Nothing to Save!" for a blank description; otherwise (when the user's level
// allows a save) the trimmed description is appended to ServDes of `slot` under the update lock.
// True when it was written, so the caller lists the descriptions again.
bool SaveServiceDescription(const std::string& typed, int slot);

// Puts `line` over the line `editLine` points at, or after the last one, where "Too many lines!"
// refuses once the list holds `mostLines`. `editLine` is -1 afterwards. False when refused.
bool PlaceEditedLine(ui::ListBox& lines, const std::string& line, int mostLines, int& editLine);

// The list's Click comes also with a click on the line that is the current one already (the
// list's own Click comes only with a change of line): the editor loads that line into its boxes
// again, over what was typed since, as it loads any line clicked.
void LoadOnEveryClick(ui::ListBox& lines);

// "&Delete" of a line editor: removes the selected line and leaves no line selected, so that a
// second Delete takes no line the boxes never showed. False when no line was selected.
bool RemoveSelectedLine(ui::ListBox& lines);

// The same where a click on a line began an edit: a pending edit ends (`editLine` -1), so the next
// add appends rather than replacing whatever moved up.
void DeleteSelectedLine(ui::ListBox& lines, int& editLine);

// The list's lines into `lines`, made `places` empty elements first; the last element stays empty.
void HandBackLines(const ui::ListBox& list, std::vector<std::string>& lines, size_t places);

// Every account of genled in `slot` (CODE order) as code, blank and name (32): the entries of the
// ledger account lists.
void ForEachLedgerEntry(const std::function<void(const std::string& entry)>& add, int slot);

// `combo` emptied and filled with `heading` (when given) and then every ledger entry of genled in
// `slot`; the first entry selected.
void FillLedgerCombo(ui::ComboBox& combo, int slot, const std::string& heading = {});

} // namespace core
