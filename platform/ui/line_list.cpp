/*
 * Shows many lines of text through a Qt list view that draws from a model and keeps no item per
 * line. A caller fills a Lines buffer and gives it to SetLines, which moves it into the model; the
 * view then asks the model for a row's text when it needs it. The current line lives in the view,
 * and a change of it goes out as Click.
 */
#include "line_list.h"

#include <QAbstractListModel>
#include <QFocusEvent>
#include <QListView>
#include <QSignalBlocker>
#include <algorithm>

#include "form.h"
#include "text_codec.h"

namespace ui {

// The lines as rows; each row's text made when the view asks for it (the rows shown).
class LineListModel : public QAbstractListModel {
public:
    explicit LineListModel(QObject* parent) : QAbstractListModel(parent) {}
    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : static_cast<int>(lines_.size());
    }
    QVariant data(const QModelIndex& index, int role) const override {
        // Lines::at checks no bounds, so a row past the end is stopped here.
        if (!index.isValid() || index.row() >= rowCount() || (role != Qt::DisplayRole && role != Qt::ToolTipRole))
            return {};
        return FromAnsi(lines_.at(static_cast<std::size_t>(index.row())));
    }
    void Set(LineList::Lines&& lines) {
        beginResetModel();
        // The swap lies between the two reset calls, which make the view drop its indexes into the
        // old lines.
        lines_ = std::move(lines);
        endResetModel();
    }
    const LineList::Lines& lines() const { return lines_; }

private:
    LineList::Lines lines_;
};

namespace {

// Keeps "no current line" when it takes the focus, as a ListBox does.
class QuietListView : public QListView {
public:
    explicit QuietListView(QWidget* parent) : QListView(parent) {}

protected:
    void focusInEvent(QFocusEvent* event) override {
        if (currentIndex().isValid()) {
            QListView::focusInEvent(event);
            return;
        }
        QSignalBlocker block(this);
        QListView::focusInEvent(event);
        // With no current row, Qt's handler may make one current; this takes it back, and NoUpdate
        // leaves the selection alone.
        if (selectionModel()) selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    }
};

QWidget* ParentOf(Form& form, QWidget* parent) {
    return parent ? parent : static_cast<QWidget*>(&form);
}

} // namespace

void LineList::Lines::Add(std::string_view line) {
    // A line that would pass the chunk's capacity opens a new chunk, so the append below does not
    // reallocate. With 1,048,570 of 1,048,576 bytes used, a 10-byte line starts a new one; a line
    // longer than kChunkBytes gets a chunk of its own size.
    if (chunks_.empty() || chunks_.back().size() + line.size() > chunks_.back().capacity()) {
        chunks_.emplace_back();
        chunks_.back().reserve(std::max(kChunkBytes, line.size()));
    }
    std::string& chunk = chunks_.back();
    // Recorded before the append, while the chunk's size is still the line's offset: "abc" then
    // "de" get offsets 0 and 3.
    places_.push_back({static_cast<std::uint32_t>(chunks_.size() - 1), static_cast<std::uint32_t>(chunk.size()),
                       static_cast<std::uint32_t>(line.size())});
    chunk += line;
}

LineList::LineList(Form& form, QWidget* parent, int index, std::shared_ptr<Events> events)
    : Control(form, new QuietListView(ParentOf(form, parent)), index, std::move(events)),
      view_(static_cast<QListView*>(widget())), model_(new LineListModel(view_)) {
    // setModel creates the selection model, so the connection to it below has to come later.
    view_->setModel(model_);
    view_->setSelectionMode(QAbstractItemView::SingleSelection);
    // Every row as high as the first: the view then measures one row, not every one.
    view_->setUniformItemSizes(true);
    view_->setLayoutMode(QListView::Batched);
    view_->setBatchSize(1000);
    Watch(view_->viewport());
    QObject::connect(view_->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] {
        if (!filling_) Fire(&Events::Click);
    });
    QObject::connect(view_, &QListView::doubleClicked, this, [this] { Fire(&Events::DblClick); });
}

void LineList::SetLines(Lines&& lines) {
    // A change of row during the swap is not reported as a Click.
    filling_ = true;
    model_->Set(std::move(lines));
    filling_ = false;
}

void LineList::Clear() {
    SetLines(Lines{});
}

std::string LineList::List(int index) const {
    if (index < 0 || index >= ListCount()) return {};
    return std::string(model_->lines().at(static_cast<std::size_t>(index)));
}

int LineList::ListCount() const {
    return model_->rowCount();
}

int LineList::ListIndex() const {
    const QModelIndex at = view_->currentIndex();
    return at.isValid() ? at.row() : -1;
}

void LineList::SetListIndex(int index) {
    if (index < 0 || index >= ListCount()) {
        view_->setCurrentIndex(QModelIndex());
        view_->clearSelection();
        return;
    }
    // Moving to a different row fires Click, as the user's own move does.
    view_->setCurrentIndex(model_->index(index));
}

// With no current line ListIndex gives -1, which List answers with an empty string.
std::string LineList::Text() const {
    return List(ListIndex());
}

} // namespace ui
