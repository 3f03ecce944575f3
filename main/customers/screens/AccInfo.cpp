/*
 * Edits the three account texts and the statement tick held in core::CustAddFields. Loading copies
 * that shared array into the controls and unloading copies it back without asking, so there is no
 * way to drop an edit here. No table is written: the values wait in the array for the customer's
 * save.
 */
#include "AccInfo.h"

#include <QGridLayout>

#include "core/formats.h"
#include "core/run_state.h"
#include "platform/ui/vb.h"

namespace customers {
namespace {

constexpr int kEmailBox = 2;

} // namespace

AccInfo::AccInfo() : ui::Form("AccInfo") {
    SetCaption("Accounts Information");
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(16, 16, 16, 16);
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(8);
    const struct {
        const char* caption;
        int length;
        int width;
    } boxes[] = {{"Accounts  Contact ", 32, 260}, {"Accounts Phone", 14, 130}, {"Accounts  Email", 50, 380}};
    // The index is also the grid row and the CustAddFields entry, so the captions must keep this
    // order.
    for (int i = 0; i < 3; ++i) {
        Label1.Add(i).SetCaption(boxes[i].caption);
        Text1.Add(i).SetMaxLength(boxes[i].length);
        Text1(i).widget()->setMinimumWidth(boxes[i].width);
        grid->addWidget(Label1(i).widget(), i, 0);
        grid->addWidget(Text1(i).widget(), i, 1, Qt::AlignLeft);
    }
    Check1.SetCaption("Email Statement");
    grid->addWidget(Check1.widget(), 3, 1);
    Command1.SetCaption("Back");
    grid->addWidget(Command1.widget(), 4, 1, Qt::AlignRight);

    Command1.On().Click = [this](int) { Unload(); };
    Text1.On().GotFocus = [this](int Index) { Text1_GotFocus(Index); };
}

void AccInfo::Form_Load() {
    for (int i = 0; i < 3; ++i)
        Text1(i).SetText(core::CustAddFields[static_cast<size_t>(i)]);
    // Any value but 1 shows unticked, and closing then stores "0" in its place.
    Check1.SetValue(core::ParseInt(core::CustAddFields[3]) == 1 ? ui::vbChecked : ui::vbUnchecked);
}

void AccInfo::Form_Unload(int&) {
    for (int i = 0; i < 3; ++i)
        core::CustAddFields[static_cast<size_t>(i)] = Text1(i).Text();
    core::CustAddFields[3] = Check1.Value() == ui::vbChecked ? "1" : "0";
}

void AccInfo::Text1_GotFocus(int Index) {
    if (Index != kEmailBox) return;
    const std::string trimmed = core::TrimRight(Text1(Index).Text());
    // Trailing blanks go first, so the selection covers just the address and typing replaces it.
    if (trimmed != Text1(Index).Text()) Text1(Index).SetText(trimmed);
    Text1(Index).SetSelStart(0);
    Text1(Index).SetSelLength(static_cast<int>(trimmed.size()));
}

} // namespace customers
