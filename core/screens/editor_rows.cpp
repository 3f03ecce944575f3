/*
 * Builds the parts that editor and entry screens have in common: the two-column page, captioned
 * boxes, button rows, the tab order and the lists that float under a box. The caller passes in its
 * own controls; the functions set them up and put them into Qt layouts. AddEditorPage comes first
 * for an editor, as its layouts are what the column and row functions fill. Afterwards
 * BrowseButton serves the browse row, and KeepEditsOnExit decides on RecordChanged whether the
 * screen may close.
 */
#include "editor_rows.h"
#include "core/screen_seams.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QFontMetrics>
#include <QWidget>
#include <algorithm>

#include "core/browse.h"
#include "core/run_state.h"
#include "platform/table/table.h"
#include "platform/ui/controls.h"
#include "platform/ui/form.h"
#include "platform/ui/vb.h"

namespace core {

namespace {

QGridLayout* EditorColumn() {
    auto* column = new QGridLayout;
    column->setHorizontalSpacing(8);
    column->setVerticalSpacing(5);
    return column;
}

} // namespace

EditorPage AddEditorPage(QWidget* form) {
    auto* page = new QVBoxLayout(form);
    page->setContentsMargins(12, 12, 12, 12);
    page->setSpacing(10);
    auto* columns = new QHBoxLayout;
    columns->setSpacing(24);
    page->addLayout(columns);
    // The two grids are made without a parent; adding them to the columns row below, which already
    // belongs to the page, hands them to the form. The 3 and 2 share the width, so 500 spare
    // pixels split 300 to 200.
    EditorPage made{page, EditorColumn(), EditorColumn()};
    columns->addLayout(made.left, 3);
    columns->addLayout(made.right, 2);
    return made;
}

void FillRecordColumn(QGridLayout* left, QWidget* codeCaption, ui::Label& code,
                      const std::vector<std::pair<QWidget*, QWidget*>>& rows) {
    int row = 0;
    left->addWidget(codeCaption, row, 0);
    code.widget()->setMinimumWidth(90);
    left->addWidget(code.widget(), row++, 1);
    for (const auto& [caption, box] : rows) {
        left->addWidget(caption, row, 0);
        left->addWidget(box, row++, 1);
    }
    // The stretch goes to the empty row after the last box and keeps the rows together at the top.
    // With three boxes the code is in row 0, the boxes in rows 1 to 3 and the stretch in row 4.
    left->setRowStretch(row, 1);
    left->setColumnMinimumWidth(1, 300);
}

QHBoxLayout* AddBrowseRow(QBoxLayout* page, ui::ControlArray<ui::CommandButton>& browse, ui::CommandButton& find) {
    auto* row = new QHBoxLayout;
    // The order must match kButtons in BrowseButton, which turns a button's index into a table
    // move.
    const char* captions[] = {"N&ext", "&Prev", "&First", "&Last"};
    for (int i = 0; i < 4; ++i) {
        ui::CommandButton& button = browse.Add(i);
        button.SetCaption(captions[i]);
        row->addWidget(button.widget());
    }
    find.SetCaption("              F&ind");
    row->addWidget(find.widget());
    row->addStretch(1);
    page->addLayout(row);
    return row;
}

void AddEditorButtons(QBoxLayout* page, ui::CommandButton& save, ui::CommandButton& remove, ui::CommandButton& add,
                      ui::CommandButton& exit) {
    auto* row = new QHBoxLayout;
    save.SetCaption("Sa&ve");
    remove.SetCaption("&Delete");
    add.SetCaption("&New");
    exit.SetCaption("E&xit");
    exit.SetCancel(true);
    row->addStretch(1);
    for (ui::CommandButton* b : {&save, &remove, &add, &exit})
        row->addWidget(b->widget());
    page->addLayout(row);
}

QFont EntryListFont() {
    QFont fixed("Courier New");
    // Where Courier New is not installed, the hint makes Qt look for a typewriter-style font, so
    // that text lined up by character still lines up.
    fixed.setStyleHint(QFont::TypeWriter);
    fixed.setPointSizeF(9);
    return fixed;
}

void AddEntryButtons(QBoxLayout* page, ui::CommandButton& save, ui::CommandButton& remove, const char* removeCaption,
                     ui::CommandButton& exit) {
    auto* row = new QHBoxLayout;
    save.SetCaption("Sa&ve");
    remove.SetCaption(removeCaption);
    exit.SetCaption("E&xit");
    row->addStretch(1);
    for (ui::CommandButton* b : {&save, &remove, &exit})
        row->addWidget(b->widget());
    page->addLayout(row);
}

QWidget* AddCaption(ui::ControlArray<ui::Label>& labels, int index, const char* text) {
    ui::Label& label = labels.Add(index);
    label.SetCaption(text);
    return label.widget();
}

QWidget* AddFixedBox(ui::ControlArray<ui::TextBox>& boxes, int index, int maxLength, int width, const QFont* font) {
    ui::TextBox& box = boxes.Add(index);
    box.SetMaxLength(maxLength);
    // Without a font the box keeps the one it has.
    if (font) box.widget()->setFont(*font);
    box.widget()->setFixedWidth(width);
    return box.widget();
}

void ChainTabOrder(const std::vector<QWidget*>& order) {
    // Links neighbours pair by pair from the front: a, b, c gives a to b, then b to c. A list of
    // one widget or none changes nothing.
    for (size_t i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
}

bool BrowseButton(table::Data4* data, int index) {
    using enum BrowseStep;
    constexpr BrowseStep kButtons[] = {Next, Previous, First, Last};
    // An index outside 0 to 3 is taken as the nearest button: -1 moves to the next record and 7 to
    // the last.
    return BrowseTable(data, kButtons[std::clamp(index, 0, 3)]) == table::r4success;
}

void PrepareTypeAheadList(ui::ListBox& list) {
    list.SetFontName("Courier New");
    list.SetFontSize(8.25);
    list.SetVisible(false);
}

void PrepareEntryTypeAheadList(ui::ListBox& list) {
    PrepareTypeAheadList(list);
    list.SetStyle(ui::ListBox::Checkbox);
    list.widget()->setFocusPolicy(Qt::NoFocus);
    // Measured in the list's own font, so this must follow PrepareTypeAheadList, which sets it. In
    // a fixed-pitch font the width of 56 zeros is that of any 56 characters.
    list.widget()->setFixedSize(QFontMetrics(list.widget()->font()).horizontalAdvance(QString(56, '0')) + 30, 160);
}

void PrepareReportTypeAheadList(ui::ListBox& list) {
    list.SetVisible(false);
    list.SetFontName("Courier New");
    list.widget()->setFocusPolicy(Qt::NoFocus);
}

void PlaceTypeAheadList(ui::ListBox& list, ui::TextBox& box, ui::Form& form, int width) {
    QWidget* w = box.widget();
    // The box may sit inside other widgets, so its lower left corner is converted to the form's
    // coordinates. Qt needs the form to be a parent of the box, directly or further up.
    const QPoint below = w->mapTo(&form, QPoint(0, w->height()));
    // Move takes twips while Qt gives pixels, hence the factor; the list's height is handed back
    // unchanged.
    list.Move(below.x() * ui::kTwipsPerPixel, below.y() * ui::kTwipsPerPixel, width, list.Height());
    // Without this, widgets stacked above the list would cover it.
    list.widget()->raise();
}

bool KeepEditsOnExit() {
    // With no unsaved edits the question is skipped and the result is false. Any answer but Yes
    // keeps the editor open.
    return RecordChanged != 0 &&
           core::MsgBox("Information has changed! Are you sure you wish to exit?", ui::vbYesNo) != ui::vbYes;
}

} // namespace core
