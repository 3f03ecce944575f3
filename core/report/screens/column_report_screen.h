#pragma once
// The column-report screens (customer details, supplier list): the user picks record fields as
// columns, narrows the records by "From"/"To" ranges and ticks, picks an order, and produces the
// report (shown or printed with "&Display Report") or a TAB-separated file in the data folder.
// This base holds their shared controls, layout pieces and buttons; each screen adds its own
// ticks, lists, checks and the report it writes.
#include <functional>
#include <initializer_list>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "platform/ui/controls.h"
#include "platform/ui/form.h"

class QGridLayout;
class QHBoxLayout;

namespace core {

// One range row: its caption in Label1(label), its boxes Text1(from) and Text1(to) of `length`
// characters.
struct ReportRangeRow {
    int label;
    const char* caption;
    int from, to, length;
};

class ColumnReportScreen : public ui::Form {
  public:
    void Form_QueryUnload(int& Cancel, int UnloadMode) override;

    ui::ControlArray<ui::Label> Label1{*this};
    ui::ControlArray<ui::TextBox> Text1{*this};
    ui::ControlArray<ui::CheckBox> Check1{*this};
    ui::ControlArray<ui::ListBox> List1{*this};
    ui::Frame Frame1{*this};                           // " Order "
    ui::Frame Frame2{*this};                           // "Type"
    ui::Frame Frame3{*this};                           // "Output"
    ui::ControlArray<ui::OptionButton> Option3{*this}; // order
    ui::ControlArray<ui::OptionButton> Option2{*this}; // standard report or TAB file
    ui::ControlArray<ui::OptionButton> Option1{*this}; // screen or printer
    ui::CommandButton Command1{*this};                 // "&Produce Report"
    ui::CommandButton Command2{*this};                 // "&Display Report"
    ui::CommandButton Command3{*this};                 // "E&xit"

  protected:
    static constexpr int kProgressLabel = 20;
    static constexpr int kInformationList = 4;
    static constexpr int kHeadingBox = 11;

    explicit ColumnReportScreen(const char* name);

    // The boxes Text1(0 .. last) but `skip`, in Courier but the heading and the "containing" box.
    void AddTextBoxes(int last, int skip = -1);
    // The grid over the whole form that holds the screen's parts.
    QGridLayout* PageGrid();
    // The bordered "From" and "To" captions over a row a range.
    QGridLayout* RangeGrid(std::span<const ReportRangeRow> rows);
    // The page's left column: the `ranges` over the screen's single `boxes`.
    static void AddLeftColumn(QGridLayout* page, QGridLayout* ranges, QGridLayout* boxes);
    // " Order " with `orders`, "Type", "Output", the hidden progress label and the three buttons.
    QHBoxLayout* OutputRow(std::initializer_list<std::pair<int, const char*>> orders);
    // Hooks the buttons and the boxes to the handlers below.
    void ConnectEvents();

    // The tag slot of the order option that is set (tagSlots[i] for Option3(i)); `unset` with none.
    int OrderTagSlot(std::span<const int> tagSlots, int unset) const;
    // The descriptors picked in the information list, in list order.
    std::vector<std::string> PickedInformation() const;
    // Busy set, the progress label shown empty.
    void StartProgress();
    // Shows a record's name in the progress label while the run goes on.
    std::function<void(const std::string&)> ProgressShower();

    static void Bordered(ui::Label& label);
    static int BoxWidth(int characters);

    // "&Produce Report": the screen's run, then Busy ended and the output closed.
    virtual void StdReport() = 0;
    virtual void Text1_KeyPress(int Index, int& KeyAscii) = 0;
    virtual void Text1_LostFocus(int Index) = 0;

  private:
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void Text1_GotFocus(int Index);
};

} // namespace core
