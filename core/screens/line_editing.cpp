/*
 * Helps screens that edit lines in a list box and choose from table-fed lists. The screen keeps an
 * editLine index: PlaceEditedLine replaces that line or appends a new one, and deleting a line
 * clears the index to -1, because the lines after it move up. HandBackLines copies the finished
 * list into the fixed-place vectors other screens read. The table functions take a slot number and
 * add nothing to their list when that slot has no open table.
 */
#include "line_editing.h"
#include "core/screen_seams.h"

#include <QEvent>
#include <QListWidget>
#include <QWidget>
#include <algorithm>

#include "core/formats.h"
#include "core/numbered_files.h"
#include "platform/table/table.h"
#include "platform/ui/controls.h"
#include "records/layout.h"
#include "records/standard_texts.h"
#include "core/run_state.h"
#include "core/table_access.h"
#include "core/update_lock.h"
#include "core/user_rights.h"

namespace core {

void FillServiceDescriptions(ui::ListBox& list, int slot) {
    list.Clear();
    table::Data4* descriptions = Slot(slot);
    if (!descriptions) return;
    // Stops at the first result other than success, be it the end of the table or an error.
    for (int rc = table::d4top(descriptions); rc == table::r4success; rc = table::d4skip(descriptions, 1))
        list.AddItem(records::ServDes.get(GetRecord(slot), "DESCRIPTN"));
}

bool SaveServiceDescription(const std::string& typed, int slot) {
    const std::string text = Trim(typed);
    if (text.empty()) {
        core::MsgBox("Nothing to Save!");
        return false;
    }
    if (!UserMay(UserAction::Save)) return false;
    // The lock is taken before the shared RecordBuffer is filled and is let go only after the
    // write, so the record is written while the lock is held.
    LockUpdates();
    if (!IsFileOpen(kUpdateLockFile)) return false; // the program has ended
    // The leading blank is the deletion flag in position 1, so the text begins in position 2.
    RecordBuffer = " " + PadRight(text, 55);
    WriteRecord(slot, 0);
    CloseFile(kUpdateLockFile);
    return true;
}

bool PlaceEditedLine(ui::ListBox& lines, const std::string& line, int mostLines, int& editLine) {
    const int count = lines.ListCount();
    // An index past the end appends: editLine 5 in a list of 3 adds a fourth line. The limit
    // applies to appending only, so a full list still takes a replacement. On refusal editLine
    // stays as it was.
    const bool replaces = editLine >= 0 && editLine < count;
    if (!replaces && count >= mostLines) {
        core::MsgBox("Too many lines!");
        return false;
    }
    if (replaces)
        lines.SetList(editLine, line);
    else
        lines.AddItem(line);
    editLine = -1;
    return true;
}

namespace {

// Fires the list's Click for a click whose press found the clicked line current already: such a
// click changes no line, and the list fires its Click only when the line changes.
class ClickOnCurrentLine : public QObject {
  public:
    explicit ClickOnCurrentLine(ui::ListBox& lines) : QObject(lines.listWidget()), lines_(&lines) {
        QListWidget* list = lines.listWidget();
        // Qt delivers a list's mouse events to its viewport, so the filter has to sit there.
        list->viewport()->installEventFilter(this);
        connect(list, &QListWidget::itemClicked, this, [this, list](QListWidgetItem* item) {
            // If row 2 was current at the press, a click on row 2 fires here, while a click on row
            // 5 does not, as the list fires for that change itself.
            if (list->row(item) == rowAtPress_) lines_->Fire(&ui::Events::Click);
        });
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // The filter runs before the list handles the press, so currentRow is still the old line.
        // By the time itemClicked arrives it would be the clicked one.
        if (event->type() == QEvent::MouseButtonPress) rowAtPress_ = lines_->listWidget()->currentRow();
        return QObject::eventFilter(watched, event);
    }

  private:
    ui::ListBox* lines_;
    int rowAtPress_ = -1;
};

} // namespace

void LoadOnEveryClick(ui::ListBox& lines) {
    // Call it once for each list: a second watcher would fire Click twice for the same click.
    new ClickOnCurrentLine(lines); // owned by the list's widget
}

bool RemoveSelectedLine(ui::ListBox& lines) {
    const int selected = lines.ListIndex();
    if (selected < 0) return false;
    lines.RemoveItem(selected);
    // The list would make the line that moved up the current one, shown as selected.
    lines.SetListIndex(-1);
    return true;
}

void DeleteSelectedLine(ui::ListBox& lines, int& editLine) {
    if (RemoveSelectedLine(lines)) editLine = -1;
}

void HandBackLines(const ui::ListBox& list, std::vector<std::string>& lines, size_t places) {
    lines.assign(places, std::string());
    // The last place is kept empty, as readers stop at the first empty text: 501 places take at
    // most 500 lines, and further lines are left out.
    const int count = std::min(list.ListCount(), static_cast<int>(places) - 1);
    for (int i = 0; i < count; ++i)
        lines[static_cast<size_t>(i)] = list.List(i);
}

void ForEachLedgerEntry(const std::function<void(const std::string& entry)>& add, int slot) {
    table::Data4* d = Slot(slot);
    if (!d) return;
    for (int rc = table::d4top(d); rc != table::r4eof; rc = table::d4skip(d, 1)) {
        const std::string& record = table::d4recordLow(d);
        add(records::Mid(record, 2, 4) + " " + records::Mid(record, 6, 32));
    }
}

void FillLedgerCombo(ui::ComboBox& combo, int slot, const std::string& heading) {
    combo.Clear();
    if (!heading.empty()) combo.AddItem(heading);
    ForEachLedgerEntry([&combo](const std::string& entry) { combo.AddItem(entry); }, slot);
    // Selects the heading when there is one, otherwise the first entry; an empty combo gets no
    // selection.
    if (combo.ListCount() > 0) combo.SetListIndex(0);
}

} // namespace core
