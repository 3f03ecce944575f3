/*
 * Lists the GST rate periods kept in gst.dat and lets the operator change one or add another. A
 * period is known by its record number: a click on a list line loads that record into the boxes,
 * and saving writes the boxes to the record numbered in the item box, then lists the file afresh.
 * Listing, loading and saving each open the file for themselves and close it again, so nothing is
 * held open while the operator types.
 */
#include "CartGST.h"

#include <QHBoxLayout>
#include <string>

#include "core/dates.h"
#include "core/formats.h"
#include "core/numbered_files.h"
#include "core/screen_seams.h"
#include "core/screens/line_editing.h"
#include "core/update_lock.h"
#include "records/gst_period.h"
#include "supervisor/screens/entry_boxes.h"
#include "supervisor/screens/form_layout.h"

namespace supervisor {
namespace {

constexpr int kRatesFile = 1;
// Indexes into Text1, in the order Enter walks the boxes: the key handler moves on by adding one,
// so these must stay consecutive with kTo last.
constexpr int kRate = 0;
constexpr int kFrom = 1;
constexpr int kTo = 2;
// Stored in TO, where a date key would otherwise stand, for a period without an end.
const std::string kOpenEnd(8, ' ');

// Opens gst.dat as the rates file; the number of its records, or -1 when it did not open (the
// program has then been ended).
long OpenRates() {
    const long count = core::OpenDataFile("gst", kRatesFile, records::GstPeriod.recordWidth());
    // An empty file gives a count of 0 and is a valid start, so failure is told by whether the
    // file is open.
    return core::IsFileOpen(kRatesFile) ? count : -1;
}

} // namespace

CartGST::CartGST() : ui::Form("CartGST") {
    SetCaption("GST %  Rate  Entry");

    auto* page = EditorPage(*this);
    auto* top = new QHBoxLayout;
    top->setSpacing(24);

    auto* boxes = BoxGrid();
    const char* captions[] = {"Item", " Leave  as   0     for new entry", "GST %", "Apply from",
                              "To ",  "  Leave Blank for indefinite"};
    for (int i = 0; i < 6; ++i)
        Label1.Add(i).SetCaption(captions[i]);
    boxes->addWidget(Label1(0).widget(), 0, 0);
    boxes->addWidget(Text2.widget(), 0, 1, Qt::AlignLeft);
    boxes->addWidget(Label1(1).widget(), 1, 1);
    boxes->addWidget(Label1(2).widget(), 2, 0);
    boxes->addWidget(Text1.Add(kRate).widget(), 2, 1, Qt::AlignLeft);
    boxes->addWidget(Label1(3).widget(), 3, 0);
    boxes->addWidget(Text1.Add(kFrom).widget(), 3, 1, Qt::AlignLeft);
    boxes->addWidget(Label1(4).widget(), 4, 0);
    boxes->addWidget(Text1.Add(kTo).widget(), 4, 1, Qt::AlignLeft);
    boxes->addWidget(Label1(5).widget(), 5, 1);
    boxes->setRowStretch(6, 1);
    top->addLayout(boxes);

    auto* list = new QVBoxLayout;
    list->setSpacing(4);
    Label1.Add(6).SetCaption(" Existing Entries");
    Label1.Add(7).SetCaption("#  GST%  From Date  To Date  ");
    for (int i : {6, 7}) {
        Label1(i).widget()->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        list->addWidget(Label1(i).widget());
    }
    list->addWidget(List1.widget(), 1);
    top->addLayout(list, 1);
    page->addLayout(top, 1);

    Label1.Add(8).SetCaption(
        "The value entered here will determine the percentage of GST to add to the cost of a product.");
    Label1(8).SetWordWrap(true);
    page->addWidget(Label1(8).widget());

    AddButtonRow(page, {&Command1, &Command3});

    // Item numbers run past 9, so the box takes two digits.
    Text2.SetMaxLength(2);
    Text2.widget()->setFixedWidth(40);
    Text1(kRate).SetMaxLength(2);
    Text1(kRate).widget()->setFixedWidth(40);
    for (int i : {kFrom, kTo}) {
        Text1(i).SetMaxLength(10);
        Text1(i).widget()->setFixedWidth(110);
    }
    // A fixed-width font in heading and list keeps the columns of the lines, which are spaced with
    // blanks only, under their titles.
    Label1(7).SetFontName("Courier New");
    List1.SetFontName("Courier New");
    List1.widget()->setMinimumSize(300, 200);
    Command1.SetCaption("Sa&ve");
    Command3.SetCaption("E&xit");

    Text2.On().GotFocus = [this](int) { Text2.SelectAll(); };
    Text2.On().KeyPress = [this](int, int& KeyAscii) { EnterMovesTo(KeyAscii, Text1(kRate)); };
    Text1.On().GotFocus = [this](int Index) { Text1(Index).SelectAll(); };
    // Enter goes from rate to From, from From to To, and from To to the save button.
    Text1.On().KeyPress = [this](int Index, int& KeyAscii) {
        if (Index == kTo)
            EnterMovesTo(KeyAscii, Command1);
        else
            EnterMovesTo(KeyAscii, Text1(Index + 1));
    };
    Text1.On().LostFocus = [this](int Index) { Text1_LostFocus(Index); };
    core::LoadOnEveryClick(List1);
    List1.On().Click = [this](int) { List1_Click(); };
    Command1.On().Click = [this](int) { Command1_Click(); };
    Command3.On().Click = [this](int) { Unload(); };
}

void CartGST::Form_Load() {
    // 0 stands for a new entry, so a save straight after opening adds a period and overwrites
    // none.
    Text2.SetText("0");
    ListPeriods();
}

void CartGST::ListPeriods() {
    List1.Clear();
    const long count = OpenRates();
    // Records count from 1. After a failed open the count is -1 and the loop does not run.
    for (long d = 1; d <= count; ++d) {
        const std::string record = core::ReadFileRecord(kRatesFile, d);
        // The number must come first with a blank after it, because List1_Click reads the line up
        // to its first blank: a line starting "12  " gives record 12.
        List1.AddItem(std::to_string(d) + "  " + records::GstPeriod.get(record, "RATE") + " " +
                      core::DateToDisplay(records::GstPeriod.get(record, "FROM")) + " " +
                      core::DateToDisplay(records::GstPeriod.get(record, "TO")));
    }
    core::CloseFile(kRatesFile);
}

void CartGST::List1_Click() {
    if (List1.ListIndex() < 0) return;
    // The line starts with its record's number, one digit or two: the boxes come from that record,
    // never from character positions of the line.
    const long recordNo = core::ParseInt(List1.Text().substr(0, List1.Text().find(' ')));
    const long count = OpenRates();
    // The count is taken anew at the click, as the file may differ from what was listed. A failed
    // open is caught here too, since every number is either below 1 or above -1.
    if (recordNo < 1 || recordNo > count) {
        core::CloseFile(kRatesFile);
        return;
    }
    const std::string record = core::ReadFileRecord(kRatesFile, recordNo);
    core::CloseFile(kRatesFile);
    Text2.SetText(std::to_string(recordNo));
    Text1(kRate).SetText(core::TrimRight(records::GstPeriod.get(record, "RATE")));
    Text1(kFrom).SetText(core::TrimRight(core::DateToDisplay(records::GstPeriod.get(record, "FROM"))));
    Text1(kTo).SetText(core::TrimRight(core::DateToDisplay(records::GstPeriod.get(record, "TO"))));
}

void CartGST::Text1_LostFocus(int Index) {
    // A blank To is left as it is, because it means no end; From is checked even when blank.
    if (Index == kFrom || (Index == kTo && !core::Trim(Text1(kTo).Text()).empty()))
        Text1(Index).SetText(core::ValidateDate(Text1(Index).Text()));
}

void CartGST::Command1_Click() {
    // The count the item number is checked against and the write are one update; a refusal is told
    // once the lock is let go.
    core::UpdateLockHold lock;
    const long count = OpenRates();
    if (count < 0) return;
    long target = core::ParseInt(Text2.Text());
    // With 3 records, 0 becomes 4 and so appends; typing 4 does the same, and 5 is refused below.
    if (target == 0) target = count + 1;
    const auto refuse = [&](const char* message) {
        // File and lock are let go before the message, which stays up until the operator answers
        // it; other workstations would wait that long for the lock.
        core::CloseFile(kRatesFile);
        lock.Release();
        core::MsgBox(message);
    };
    if (core::Trim(Text1(kFrom).Text()).empty()) return refuse("No From Date!");
    // A record past the end would leave blank records between, and a blank period covers every date.
    if (target > count + 1) return refuse("No such Item!");
    // Built from blanks and not from the record on file, so saving over an existing item replaces
    // the whole record.
    std::string record(static_cast<size_t>(records::GstPeriod.recordWidth()), ' ');
    records::GstPeriod.set(record, "RATE", core::PadRight(Text1(kRate).Text(), 4));
    records::GstPeriod.set(record, "FROM", core::DateToKey(Text1(kFrom).Text()));
    const std::string to = Text1(kTo).Text();
    // A To of nothing but spaces counts as blank.
    records::GstPeriod.set(record, "TO", core::Trim(to).empty() ? kOpenEnd : core::DateToKey(to));
    core::WriteFileRecord(kRatesFile, target, record);
    core::CloseFile(kRatesFile);
    lock.Release();
    core::MsgBox("Information Saved");
    // Reads the file again, so the saved period shows under its number; the item box keeps what
    // was typed.
    ListPeriods();
}

} // namespace supervisor
