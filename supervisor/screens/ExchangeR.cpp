/*
 * Edits a small file of numbered records in which a code is nothing but the record's position. A
 * save checks the three boxes, builds one fixed-width record, writes it under the update lock and
 * then reads the whole list again from disk. Listing and saving open the file under the same file
 * number, so the save has to close it before it lists.
 */
#include "ExchangeR.h"

#include <algorithm>
#include <string>

#include "core/formats.h"
#include "core/numbered_files.h"
#include "core/screen_seams.h"
#include "core/update_lock.h"
#include "records/exchange.h"
#include "supervisor/screens/entry_boxes.h"
#include "supervisor/screens/form_layout.h"

namespace supervisor {
namespace {

constexpr int kExchangeFile = 3;
constexpr long kLastCode = 9;
constexpr int kCode = 0;
constexpr int kDescription = 1;
constexpr int kRate = 2;

} // namespace

ExchangeR::ExchangeR() : ui::Form("ExchangeR") {
    SetCaption("Import Code and Exchange Rates");

    auto* page = EditorPage(*this);
    auto* boxes = BoxGrid();
    const char* captions[] = {"Imort Code 1-9", "Description", "Exchange Rate"};
    const int lengths[] = {1, 12, 8};
    const int widths[] = {30, 130, 90};
    for (int i = 0; i < 3; ++i) {
        Label1.Add(i).SetCaption(captions[i]);
        boxes->addWidget(Label1(i).widget(), i, 0);
        auto& box = Text1.Add(i);
        box.SetMaxLength(lengths[i]);
        box.widget()->setFixedWidth(widths[i]);
        boxes->addWidget(box.widget(), i, 1, Qt::AlignLeft);
    }
    boxes->setColumnStretch(2, 1);
    page->addLayout(boxes);
    page->addWidget(List1.widget(), 1);

    AddButtonRow(page, {&Command1, &Command2});

    List1.SetFontName("Courier New");
    List1.widget()->setMinimumSize(300, 170);
    Command1.SetCaption("Sa&ve");
    Command2.SetCaption("E&xit");

    Text1.On().GotFocus = [this](int Index) { Text1(Index).SelectAll(); };
    // Enter walks down the boxes and from the rate to Save; the rate needs its own case because
    // there is no Text1(3).
    Text1.On().KeyPress = [this](int Index, int& KeyAscii) {
        if (Index == kRate)
            EnterMovesTo(KeyAscii, Command1);
        else
            EnterMovesTo(KeyAscii, Text1(Index + 1));
    };
    Command1.On().Click = [this](int) { Command1_Click(); };
    Command2.On().Click = [this](int) { Unload(); };
}

void ExchangeR::Form_Load() {
    ListCodes();
}

void ExchangeR::ListCodes() {
    List1.Clear();
    const long count = core::OpenDataFile("Exchange", kExchangeFile, records::Exchange.recordWidth());
    if (!core::IsFileOpen(kExchangeFile)) return;
    // Records past 9 are not listed, even when the file is longer; a shorter file ends the list at
    // its last record.
    for (long n = 1; n <= std::min(count, kLastCode); ++n) {
        const std::string record = core::ReadFileRecord(kExchangeFile, n);
        List1.AddItem(std::to_string(n) + " " + records::Exchange.get(record, "DESCRIPT") + " " +
                      records::Exchange.get(record, "RATE"));
    }
    core::CloseFile(kExchangeFile);
}

void ExchangeR::Command1_Click() {
    const int code = core::ParseInt(Text1(kCode).Text());
    std::string message;
    // Each failed check overwrites the message before it, so with all three boxes empty the user
    // reads "No Exchange Rate!".
    if (code == 0) message = "Import Code must be a number between 1-9)";
    if (core::TrimRight(Text1(kDescription).Text()).empty()) message = "No Description!";
    if (core::TrimRight(Text1(kRate).Text()).empty()) message = "No Exchange Rate!";
    if (!message.empty()) {
        core::MsgBox(message);
        return;
    }

    std::string record(static_cast<size_t>(records::Exchange.recordWidth()), ' ');
    records::Exchange.set(record, "DESCRIPT", core::PadRight(Text1(kDescription).Text(), 12));
    records::Exchange.set(record, "RATE", core::FormatMoney(core::NumericValue(Text1(kRate).Text()), 8));
    // The record count must be read under the lock: another desk could otherwise extend the file
    // between the count and the writes.
    core::UpdateLockHold lock;
    const long count = core::OpenDataFile("Exchange", kExchangeFile, records::Exchange.recordWidth());
    if (!core::IsFileOpen(kExchangeFile)) return;
    // Codes skipped over are written blank rather than left as zero bytes.
    const std::string blank(static_cast<size_t>(records::Exchange.recordWidth()), ' ');
    // With 2 records on file and code 5, blanks go to 3 and 4 and the new record to 5; a code of 2
    // skips the loop and overwrites record 2.
    for (long n = count + 1; n < code; ++n)
        core::WriteFileRecord(kExchangeFile, n, blank);
    core::WriteFileRecord(kExchangeFile, code, record);
    core::CloseFile(kExchangeFile);
    // The lock goes before the list is read and the message shown, so other desks do not wait for
    // the user to answer.
    lock.Release();
    ListCodes();
    core::MsgBox("Saved OK!");
}

} // namespace supervisor
