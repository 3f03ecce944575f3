#include "Setup.h"

#include <cmath>
#include <string>

#include "core/formats.h"
#include "core/numbered_files.h"
#include "core/update_lock.h"
#include "core/screen_seams.h"
#include "supervisor/configuration_saves.h"
#include "supervisor/screens/entry_boxes.h"
#include "supervisor/screens/form_layout.h"

namespace supervisor {
namespace {

constexpr double kHighestNumber = 99999999;
constexpr const char* kLabels[kStartingNumbers] = {"Invoice",    "Job ",       "WorkSheet", "Order",
                                                   "Cheque (1)", "Cheque (2)", "Receipt"};

} // namespace

Setup::Setup() : ui::Form("Setup") {
    SetCaption("Setup");

    auto* page = EditorPage(*this);
    Label1.Add(kStartingNumbers).SetCaption("Set Starting Numbers");
    Label1(kStartingNumbers).SetFontBold(true);
    Label1(kStartingNumbers).SetFontSize(11);
    page->addWidget(Label1(kStartingNumbers).widget());

    auto* boxes = BoxGrid();
    for (int i = 0; i < kStartingNumbers; ++i) {
        Label1.Add(i).SetCaption(kLabels[i]);
        boxes->addWidget(Label1(i).widget(), i, 0);
        auto& box = Text1.Add(i);
        box.SetMaxLength(8);
        box.widget()->setFixedWidth(100);
        boxes->addWidget(box.widget(), i, 1, Qt::AlignLeft);
    }
    boxes->setColumnStretch(2, 1);
    page->addLayout(boxes);
    page->addStretch(1);

    AddButtonRow(page, {&Command1, &Command2});

    Command1.SetCaption("Sa&ve");
    Command2.SetCaption("E&xit");
    setMinimumWidth(280);

    Text1.On().GotFocus = [this](int Index) { Text1(Index).SelectAll(); };
    Text1.On().KeyPress = [this](int Index, int& KeyAscii) {
        if (Index == kStartingNumbers - 1)
            EnterMovesTo(KeyAscii, Command1);
        else
            EnterMovesTo(KeyAscii, Text1(Index + 1));
    };
    Command1.On().Click = [this](int) { Command1_Click(); };
    Command2.On().Click = [this](int) { Unload(); };
}

void Setup::Form_Load() {
    core::OpenDataFile("Number", kNumberFile, kCounterLength);
    if (!core::IsFileOpen(kNumberFile)) return;
    // A counter the file does not hold yet reads as 0: its next number is 1.
    for (int i = 0; i < kStartingNumbers; ++i) {
        shown_[static_cast<size_t>(i)] = core::ReadFileLong(kNumberFile, i + 1);
        Text1(i).SetText(std::to_string(std::int64_t{shown_[static_cast<size_t>(i)]} + 1));
    }
    core::CloseFile(kNumberFile);
}

void Setup::Command1_Click() {
    std::array<std::int32_t, kStartingNumbers> counters{};
    for (int i = 0; i < kStartingNumbers; ++i) {
        const std::string& typed = Text1(i).Text();
        const double next = core::NumericValue(typed);
        // Digits only: "52x31" would otherwise be stored as 52, a sign or an exponent taken as a
        // number. A next number below 1 would be stored as a negative counter, and the documents
        // of that kind would be numbered 00000000 and then again with numbers already issued.
        const bool digits = !typed.empty() && typed.find_first_not_of("0123456789") == std::string::npos;
        if (!digits || next < 1 || next > kHighestNumber) {
            core::MsgBox("Must enter a valid " + core::Trim(kLabels[i]) + " number!");
            Text1(i).SetFocus();
            return;
        }
        counters[static_cast<size_t>(i)] = static_cast<std::int32_t>(std::nearbyint(next - 1));
    }
    const std::array<std::int32_t, kStartingNumbers> typed = counters;
    if (!WriteStartingCounters(counters, shown_)) return;
    // A counter another desk moved on since the form opened shows its next number as it now is.
    for (size_t i = 0; i < counters.size(); ++i)
        if (counters[i] != typed[i])
            Text1(static_cast<int>(i)).SetText(std::to_string(std::int64_t{counters[i]} + 1));
    shown_ = counters;
    core::MsgBox("Saved Ok!");
}

} // namespace supervisor
