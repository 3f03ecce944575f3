#pragma once
// The button rows of the master-record editors (customers, suppliers): the browse row and the
// save row, and the search-key type-ahead list that floats under its box; the list font, button
// row and tab order of the entry screens that list a party's documents under their boxes.
#include <vector>

#include <QFont>

class QBoxLayout;
class QHBoxLayout;
class QWidget;

namespace ui {
class CommandButton;
class Form;
class ListBox;
class TextBox;
template <class T> class ControlArray;
} // namespace ui

namespace table {
struct Data4;
}

namespace core {

// "N&ext", "&Prev", "&First", "&Last" (browse(0..3)) and "              F&ind" in a row added to
// `page`; the row is returned for the screen's own buttons after a stretch.
QHBoxLayout* AddBrowseRow(QBoxLayout* page, ui::ControlArray<ui::CommandButton>& browse, ui::CommandButton& find);

// "Sa&ve", "&Delete", "&New" and "E&xit" (Esc) at the right of a row added to `page`.
void AddEditorButtons(QBoxLayout* page, ui::CommandButton& save, ui::CommandButton& remove, ui::CommandButton& add,
                      ui::CommandButton& exit);

// The fixed font of an entry screen's list of documents and of its heading: Courier New, 9 points.
QFont EntryListFont();

// "Sa&ve", `removeCaption` and "E&xit" at the right of a row added to `page`: the buttons of an
// entry screen under its list.
void AddEntryButtons(QBoxLayout* page, ui::CommandButton& save, ui::CommandButton& remove, const char* removeCaption,
                     ui::CommandButton& exit);

// Tab goes from each widget to the next in `order`.
void ChainTabOrder(const std::vector<QWidget*>& order);

// Moves the table as browse button `index` does (0 next, 1 previous, 2 first, 3 last); true when a
// record is current, so the screen shows it (an empty table leaves the screen as it is).
bool BrowseButton(table::Data4* data, int index);

// The type-ahead list of a search-key box: its font, hidden until the box's text fills it.
void PrepareTypeAheadList(ui::ListBox& list);
// The type-ahead list of an entry screen's party box: as above, a list of tick boxes 56 characters
// wide that never takes the focus.
void PrepareEntryTypeAheadList(ui::ListBox& list);
// Puts the list over the form right under the box, before a pick list fills it.
void PlaceTypeAheadList(ui::ListBox& list, ui::TextBox& box, ui::Form& form);

// At the editor's unload: with changes not saved (RecordChanged) asks "Information has changed! Are
// you sure you wish to exit?"; true when the user keeps the editor open (the unload is cancelled).
bool KeepEditsOnExit();

} // namespace core
