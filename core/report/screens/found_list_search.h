#pragma once
// The customer and supplier search screens: one or two words, every record of the table in slot
// 1 whose whole text holds them listed in code order, the found list printed as report 87, and the
// code of a clicked line (its first 6 characters) handed back in PickedCode. With the caller flag 0
// the screen opens the table into slot 1 itself, setting the caller's table of slot 1 aside for
// its run; otherwise it works on the caller's table and leaves its code tag selected.
#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/slot_guard.h"
#include "platform/ui/controls.h"
#include "platform/ui/form.h"
#include "platform/ui/line_list.h"
#include "records/layout.h"

namespace core {

// The found line of a customer or supplier record: code, search key (as stored), name, the three
// address lines, the post code of `postcodeField`, telephone, mobile and fax, every field after
// the search key right-trimmed. The fields are looked up once, for every line of a search.
class FoundListFields {
  public:
    FoundListFields(const records::Layout& layout, const char* postcodeField);
    // Puts the line of `record` into `line`, reusing its memory.
    void Line(std::string_view record, std::string& line) const;
    std::string Line(std::string_view record) const;

  private:
    struct Place {
        size_t position; // 0-based in the record
        size_t length;
    };
    static constexpr size_t kFields = 10;
    std::array<Place, kFields> places_;
};

// Walks the table of `slot` along its selected tag from `firstKey` to the end and hands the line
// of every record whose text, in upper case, contains `first` and, when `second` is not empty,
// `second` (both upper-cased, not trimmed).
void SearchRecordTexts(int slot, std::string_view firstKey, std::string_view first, std::string_view second,
                       const FoundListFields& fields, const std::function<void(const std::string& line)>& found);

class FoundListSearch : public ui::Form {
  public:
    struct Table {
        const char* name;     // opened as named when the screen opens the table itself
        const int* callerFlag; // CustSrchCaller or SuppSrchCaller
        std::function<void(std::string_view first, std::string_view second,
                           const std::function<void(const std::string& line)>& found)>
            search;
    };
    FoundListSearch(const char* formName, const char* caption, Table table);
    void Form_Load() override;
    void Form_Unload(int& Cancel) override;

    ui::ControlArray<ui::Label> Label1{*this};
    ui::ControlArray<ui::TextBox> Text1{*this};
    ui::CommandButton Command2{*this}; // "&Search"
    ui::CommandButton Command3{*this}; // "&Print Found List"
    ui::CommandButton Command1{*this}; // "Bac&k"
    ui::LineList List2{*this};

  private:
    void Command2_Click();
    void List2_Click();

    Table table_;
    std::optional<SlotGuard> ownTable_;
};

} // namespace core
