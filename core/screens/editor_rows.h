#pragma once
// The button rows of the master-record editors (customers, suppliers): the browse row and the
// save row, and the search-key type-ahead list that floats under its box; the list font, button
// row and tab order of the entry screens that list a party's documents under their boxes.
#include <utility>
#include <vector>

#include <QFont>

class QBoxLayout;
class QGridLayout;
class QHBoxLayout;
class QVBoxLayout;
class QWidget;

namespace ui {
class CommandButton;
class Form;
class Label;
class ListBox;
class TextBox;
template <class T> class ControlArray;
} // namespace ui

namespace table {
struct Data4;
}

namespace core {

// The page of a master-record editor (customers, suppliers) over `form`: two columns of captions
// and boxes side by side, the left one the wider; the screen fills them and adds its rows below.
struct EditorPage {
    QVBoxLayout* page;
    QGridLayout* left;
    QGridLayout* right;
};
EditorPage AddEditorPage(QWidget* form);

// The left column: `codeCaption` beside the record's code (`code`), then each caption beside its
// box, with the spare room below them.
void FillRecordColumn(QGridLayout* left, QWidget* codeCaption, ui::Label& code,
                      const std::vector<std::pair<QWidget*, QWidget*>>& rows);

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

// Label `index` of `labels` made with `text`: a caption, for the screen's layout.
QWidget* AddCaption(ui::ControlArray<ui::Label>& labels, int index, const char* text);

// Box `index` of `boxes` made to hold `maxLength` characters in `width` pixels, in `font` when one
// is given; its widget, for the screen's layout.
QWidget* AddFixedBox(ui::ControlArray<ui::TextBox>& boxes, int index, int maxLength, int width,
                     const QFont* font = nullptr);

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
// The type-ahead list of a report screen's box: hidden until the box's text fills it, in the fixed
// font, never taking the focus (a click on an entry must not take it from the box first: leaving
// the box hides the list).
void PrepareReportTypeAheadList(ui::ListBox& list);
// Puts the list, `width` twips wide (-1: as wide as it is), over the form right under the box,
// before a pick list fills it.
void PlaceTypeAheadList(ui::ListBox& list, ui::TextBox& box, ui::Form& form, int width = 9000);

// At the editor's unload: with changes not saved (RecordChanged) asks "Information has changed! Are
// you sure you wish to exit?"; true when the user keeps the editor open (the unload is cancelled).
bool KeepEditsOnExit();

} // namespace core
