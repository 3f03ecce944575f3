#pragma once
// A list box of many lines that are only shown (a search's found list of every customer): the
// lines are held as one block of bytes and drawn through a model of them (Qt's model/view), so that
// fifty thousand lines cost one buffer, not fifty thousand list items and strings. Reading, the
// current line, Click and DblClick are as a ListBox's.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "controls.h"

class QListView;

namespace ui {

class LineListModel;

class LineList : public Control {
public:
    LineList(Form& form, QWidget* parent = nullptr, int index = -1, std::shared_ptr<Events> events = {});

    // The lines to show, built by the caller: each added, then Show puts them in the list at once.
    class Lines {
    public:
        void Add(std::string_view line);
        std::size_t size() const { return places_.size(); }
        std::string_view at(std::size_t i) const {
            const Place& p = places_[i];
            return std::string_view(chunks_[p.chunk]).substr(p.offset, p.length);
        }

    private:
        // Lines go into pieces of a fixed size that are never moved: a buffer that doubled copied
        // every line again at each doubling, into memory the process had not touched yet.
        static constexpr std::size_t kChunkBytes = 1 << 20;
        struct Place {
            std::uint32_t chunk, offset, length;
        };
        std::vector<std::string> chunks_;
        std::vector<Place> places_;
    };
    void SetLines(Lines&& lines);
    void Clear();
    std::string List(int index) const;
    int ListCount() const;
    int ListIndex() const; // -1 when none
    void SetListIndex(int index);
    std::string Text() const; // the current line

    QListView* listView() const { return view_; }

private:
    QListView* view_;
    LineListModel* model_;
    bool filling_ = false;
};

} // namespace ui
