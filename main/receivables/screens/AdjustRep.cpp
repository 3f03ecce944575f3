/*
 * Runs the adjustments report screen for customers or suppliers; whatever differs between the two
 * sides comes from party_. Form_Load opens the tables and then restores the saved boxes, which
 * needs the party table's search-key tag. Typing in Text1(4) fills List2, and a pick or leaving
 * the box runs PartyLookup, which shows the name. The party's record travels through
 * core::MasterRecord, from which Command1_Click later takes the code. That method gathers the
 * boxes into an AdjustReportChoice and writes either the report or one note per adjustment,
 * holding core::Busy meanwhile. Closing the form saves the boxes for the next opening.
 */
#include "AdjustRep.h"

#include <algorithm>

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "adjustment_note.h"
#include "main/receivables/adjustments_report.h"
#include "core/dates.h"
#include "core/screens/editor_rows.h"
#include "core/formats.h"
#include "core/screens/picklists/party_search.h"
#include "core/screens/picklists/pick_lists.h"
#include "core/report/report_files.h"
#include "core/report/screens/report_screen.h"
#include "core/report/report_state.h"
#include "core/report_settings.h"
#include "core/run_state.h"
#include "core/screens/screen_registry.h"
#include "core/table_access.h"
#include "core/screen_seams.h"
#include "platform/print/printer.h"
#include "platform/ui/app.h"
#include "platform/ui/vb.h"
#include "records/config2.h"

namespace receivables {
namespace {

// Both "nobody" captions are the same here, so a key that finds no customer reads like an empty
// box. With keptChecks at 4, Check1(0) to Check1(3) are kept between openings and Check1(7) is
// not.
AdjustRepParty CustomerParty() {
    AdjustRepParty p;
    p.formName = "AdjustRep";
    p.caption = "Customer Adjustments  Report";
    p.nobodyAtStart = "All customers";
    p.nobodyFound = "All customers";
    p.partyTable = "Customer";
    p.adjustmentTable = "Adjust";
    p.pickCaller = 8;
    p.reportNumber = kAdjustReportNumber;
    p.settingsRecord = records::kAdjustReportSettingsRecord;
    p.settings = &records::AdjustReportSettings;
    p.keyField = "CustomerKey";
    p.keptChecks = 4;
    p.party = &core::kCustomerParty;
    return p;
}

} // namespace

AdjustRep::AdjustRep() : AdjustRep(CustomerParty()) {}

// The base class is built before party_, so party.formName is read before the struct is moved
// from. Later code must use party_, not the parameter.
AdjustRep::AdjustRep(AdjustRepParty party) : ui::Form(party.formName), party_(std::move(party)) {
    KeyPreview = true;
    SetCaption(party_.caption);
    auto caption = [this](int index, const char* text) { return core::AddCaption(Label1, index, text); };
    for (int i = 0; i <= 4; ++i) {
        // The lengths match the widths SaveSettings pads to: 8 for the two adjustment numbers, 10
        // for the dates and the search key.
        Text1.Add(i).SetMaxLength(i == 2 || i == 3 ? 8 : 10);
        Text1(i).widget()->setFixedWidth(100);
    }
    // The index goes with the text because the settings store Check1(0) to Check1(3) by position;
    // renumbering a box would change the meaning of saved records.
    const std::pair<int, const char*> checks[] = {{0, "Use Adjust # range"},
                                                  {1, "Standard Adjustments"},
                                                  {2, "Opening Balances"},
                                                  {3, "Show Assigned Period"},
                                                  {7, "Print Adjustment(s)"}};
    for (const auto& [index, text] : checks)
        Check1.Add(index).SetCaption(text);
    Check1(3).SetToolTipText("Will omit the Adjustment # and show Period to which Adjustment was assigned");
    Check1(7).SetToolTipText("Will print all adjustments matching the report criteria");

    auto* form = new QVBoxLayout(this);
    form->setContentsMargins(12, 12, 12, 12);
    form->setSpacing(10);
    auto* range = new QGridLayout;
    range->setHorizontalSpacing(8);
    int rangeCaption = 100;
    core::AddRangeRows(range, Label1, rangeCaption, Text1, "Adjust  #  From");
    // Check1(0) sits beside the number range it switches on, which is why the loop further down
    // leaves it out.
    range->addWidget(Check1(0).widget(), 1, 4);
    range->addWidget(caption(104, party_.party->name), 2, 0);
    range->addWidget(Text1(4).widget(), 2, 1);
    range->addWidget(caption(16, party_.nobodyAtStart), 2, 2, 1, 3);
    range->setColumnStretch(5, 1);
    form->addLayout(range);
    for (int i : {1, 2, 3, 7})
        form->addWidget(Check1(i).widget());

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(core::OptionFrame(Frame1, "Output", Option1, {{0, "&Screen"}, {1, "P&rinter"}}));
    Option1(0).SetValue(true);
    ui::Label& progress = Label1.Add(11);
    progress.SetVisible(false);
    bottom->addWidget(progress.widget());
    bottom->addStretch(1);
    auto* buttons = new QVBoxLayout;
    core::AddReportButtons(buttons, Command1, Command2, Command3);
    bottom->addLayout(buttons);
    form->addLayout(bottom);

    // List2 joins no layout: Text1_Change places it by the search-key box when there is something
    // to type ahead.
    core::PrepareReportTypeAheadList(List2);
    List2.SetStyle(ui::ListBox::Checkbox);

    core::ConnectReportButtons(*this, Command1, Command2, Command3, Option1(0), [this] { Command1_Click(); });
    core::SelectAllOnFocus(Text1);
    Text1.On().KeyPress = [this](int Index, int& KeyAscii) { Text1_KeyPress(Index, KeyAscii); };
    Text1.On().LostFocus = [this](int Index) { Text1_LostFocus(Index); };
    Text1.On().Change = [this](int Index) { Text1_Change(Index); };
    // A click and a tick both end in TakeListEntry; the click has to ask the list for its current
    // row, while the tick brings its row along.
    List2.On().Click = [this](int) { TakeListEntry(List2.ListIndex()); };
    List2.On().ItemCheck = [this](int, int Item) { TakeListEntry(Item); };
}

// Opens each table in a slot whose number is also the number of its first tag. If a tag can't be
// taken, loading stops there and the settings are not restored.
void AdjustRep::Form_Load() {
    *party_.party->searchCaller = 1;
    core::ProdSrchCaller = 1;
    core::OpenTable(party_.partyTable, kAdjustReportCustomerSlot, "Code", kAdjustReportCustomerSlot);
    if (!core::TakeTag(kAdjustReportCustomerSlot, "SEARCHKEY", 21)) return;
    // The product search of F4 (caller 1) finds its groups through these.
    core::OpenTable("Product", 2, "CODE", 2);
    if (!core::TakeTag(2, "GROUP", 32)) return;
    // Puts the product table back on tag 2, its CODE order, after the GROUP tag has been taken.
    core::SelectTag(2, 2);
    core::OpenTable("ProdGrp", 3, "GROUPNUM", 3);
    core::OpenTable("prodmore", 16, "CODE", 16);
    core::OpenTable(party_.adjustmentTable, kAdjustReportSlot, "NUMBER", kAdjustReportSlot);
    if (!core::TakeTag(kAdjustReportSlot, "CODE", kAdjustReportCodeTag) ||
        !core::TakeTag(kAdjustReportSlot, "DATE", kAdjustReportDateTag))
        return;
    // While PickListState is 3, Text1_Change returns at once, so filling Text1(4) from the
    // settings doesn't open the pick list. It must go back to 0 afterwards or typing would never
    // open the list.
    PickListState = 3;
    RestoreSettings();
    PickListState = 0;
}

// Fills the boxes from the side's settings record, then looks up a remembered party so that its
// name shows straight away. Needs the party table open with tag 21 taken.
void AdjustRep::RestoreSettings() {
    const records::Layout& layout = *party_.settings;
    const std::string settings = core::ReadReportSettings(party_.settingsRecord);
    const char* boxes[] = {"DateFrom", "DateTo", "NumberFrom", "NumberTo", party_.keyField};
    // No record yet: every box empty, both kinds of adjustment listed.
    const bool stored = settings.find_first_not_of(' ') != std::string::npos;
    for (int i = 0; i <= 4; ++i) {
        std::string text = core::TrimRight(layout.get(settings, boxes[i]));
        // NUL bytes are removed wherever they stand, so a field filled with them gives an empty
        // box.
        text.erase(std::remove(text.begin(), text.end(), '\0'), text.end());
        Text1(i).SetText(text);
    }
    // Digit i belongs to Check1(i). The default "0110" ticks boxes 1 and 2 and leaves the number
    // range (0) and the assigned period (3) clear.
    const std::string checks = stored ? layout.get(settings, "Checks") : std::string("0110").substr(0, party_.keptChecks);
    for (int i = 0; i < party_.keptChecks; ++i)
        Check1(i).SetValue(core::ParseInt(checks.substr(static_cast<size_t>(i), 1)) == 1 ? ui::vbChecked
                                                                                         : ui::vbUnchecked);
    if (!core::Trim(Text1(4).Text()).empty()) {
        core::SelectTag(kAdjustReportCustomerSlot, 21);
        if (core::FindRecord(Text1(4).Text(), kAdjustReportCustomerSlot) == 0)
            Label1(16).SetCaption(party_.party->layout.get(core::RecordBuffer, "NAME"));
        // Command1_Click takes the party code from MasterRecord, so the restored party's record
        // must be there in case the report is run before the key box is touched.
        core::MasterRecord = core::RecordBuffer;
        // Returns the party table to its code order; tag 21 is wanted just for the search by key.
        core::SelectTag(kAdjustReportCustomerSlot, kAdjustReportCustomerSlot);
    }
}

// Builds the whole record afresh from the boxes. Field names and widths must stay in step with
// RestoreSettings and with the box lengths set in the constructor.
void AdjustRep::SaveSettings() {
    const records::Layout& layout = *party_.settings;
    std::string settings(core::kReportSettingsLength, '\0');
    layout.set(settings, "DateFrom", core::PadRight(Text1(0).Text(), 10));
    layout.set(settings, "DateTo", core::PadRight(Text1(1).Text(), 10));
    layout.set(settings, "NumberFrom", core::PadRight(Text1(2).Text(), 8));
    layout.set(settings, "NumberTo", core::PadRight(Text1(3).Text(), 8));
    layout.set(settings, party_.keyField, core::PadRight(Text1(4).Text(), 10));
    layout.set(settings, "Checks", core::CheckDigits(Check1, 0, party_.keptChecks - 1));
    core::WriteReportSettings(party_.settingsRecord, settings);
}

// A close in the middle of a run would let Form_Unload close the tables the report is still
// reading.
void AdjustRep::Form_QueryUnload(int& Cancel, int) {
    core::RefuseCloseWhileBusy(Cancel);
}

// What is saved comes from the boxes and not from the tables, so the tables can be closed first.
void AdjustRep::Form_Unload(int&) {
    core::CloseAllTables();
    SaveSettings();
}

// Escape is tried first, then F3 and F4, which set KeyCode to 0 so that the key goes no further.
// Other keys are offered to the pick list as hot keys.
void AdjustRep::Form_KeyDown(int& KeyCode, int) {
    if (core::CloseOnEscape(KeyCode, *this)) return;
    switch (KeyCode) {
    case ui::vbKeyF3:
        KeyCode = 0;
        core::TakePartyFromSearch(
            *party_.party, List2, Text1(4), [this] { PartyLookup(); }, Command1);
        return;
    case ui::vbKeyF4:
        KeyCode = 0;
        // A look-up only: nothing is taken from the search.
        core::OpenScreen("ProdSrch");
        return;
    default:
        break;
    }
    // A negative place means the key stands for no row; a hidden list takes no pick even if the
    // key would fit one.
    const int place = core::PickListHotKey(KeyCode, List2);
    if (place >= 0 && List2.Visible()) TakeListEntry(place);
}

void AdjustRep::Text1_KeyPress(int Index, int& KeyAscii) {
    // Enter walks the boxes in order, 0 to 1 and so on up to 4, and from 4 to Command1. The cast
    // gives both branches of the choice one pointer type.
    ui::MoveOnEnter(KeyAscii, Index <= 3 ? static_cast<ui::Control*>(&Text1(Index + 1)) : &Command1);
}

void AdjustRep::Text1_LostFocus(int Index) {
    // LeaveRangeBox deals with the date and number boxes; a false result leaves the box to the
    // party look-up.
    if (!core::LeaveRangeBox(Text1, Index, false)) PartyLookup();
}

// Searches the party table by the typed key on tag 21 and shows the name from MasterRecord, or the
// side's "nobody" caption. The list is hidden either way, as the key is now settled.
void AdjustRep::PartyLookup() {
    const bool found = core::LookUpSearchKey(Text1(4), kAdjustReportCustomerSlot, 21);
    Label1(16).SetCaption(found ? party_.party->layout.get(core::MasterRecord, "NAME") : party_.nobodyFound);
    List2.SetVisible(false);
}

// Reacts to the search-key box alone, and not while the settings are being restored. PartyPickList
// may leave PickListState at 2, and then the focus moves on to Command1.
void AdjustRep::Text1_Change(int Index) {
    if (Index != 4 || PickListState == 3) return;
    core::PlaceTypeAheadList(List2, Text1(4), *this, -1);
    core::PartyPickList(*party_.party, Text1(4).Text(), List2, party_.pickCaller, &Text1(4));
    if (PickListState == 2) Command1.SetFocus();
}

void AdjustRep::TakeListEntry(int place) {
    // The pick is looked up at once, so that the run takes the supplier or customer picked.
    core::TakePartyPick(*party_.party, List2, place, Text1(4), Command1, [this] { PartyLookup(); });
}

void AdjustRep::PrintAdjustS(const std::string& record) {
    PreviewAdjustmentNote(record, *party_.party);
}

bool AdjustRep::PrintAdjust(const std::string& record, int& askPrinter) {
    return PrintAdjustmentNote(record, *party_.party, askPrinter);
}

void AdjustRep::PrintAdjT(const std::string& record) {
    DrawNoteTop(print::ThePrinter(), record, *party_.party, NoteTarget{});
}

void AdjustRep::PrintAdjBody(const std::string& record) {
    DrawNoteBody(print::ThePrinter(), record, NoteTarget{});
}

void AdjustRep::PrintAdjBot(const std::string& record) {
    DrawNoteBottom(print::ThePrinter(), record, NoteTarget{});
}

// Checks the input, copies the boxes into the choice, then writes the report or hands each
// adjustment to a note action. A second click during a run returns at the first line because Busy
// is still 1.
void AdjustRep::Command1_Click() {
    if (core::Busy != 0) return;
    core::ReportNumber = party_.reportNumber;
    std::string message;
    if (core::OpenReportFile(party_.reportNumber) != 0) message = core::ReportFileRefusal();
    AdjustReportChoice c;
    c.numberRange = ui::Ticked(Check1(0));
    // The check works on the closing number and closing date. An empty message after it means that
    // neither the report file nor the range was refused.
    core::RefuseRange(message, c.numberRange, Text1(3).Text(), core::Trim(Text1(1).Text()), "Need Adjustment Number!");
    if (!message.empty()) {
        // The report file was opened before the range was checked, so a refusal has to close it
        // again.
        core::ReportOutput().Close();
        core::MsgBox(message);
        return;
    }
    core::Busy = 1;
    core::SelectTag(kAdjustReportCustomerSlot, kAdjustReportCustomerSlot);
    Label1(11).SetVisible(true);
    ui::SetMousePointer(ui::vbHourglass);
    c.dateFrom = Text1(0).Text();
    c.dateTo = Text1(1).Text();
    c.numberFrom = Text1(2).Text();
    c.numberTo = Text1(3).Text();
    c.standard = ui::Ticked(Check1(1));
    c.opening = ui::Ticked(Check1(2));
    c.showPeriod = ui::Ticked(Check1(3));
    c.party = party_.party;
    if (core::Trim(Text1(4).Text()).empty()) {
        core::MasterRecord.clear();
    } else {
        c.partyChosen = true;
        // The code is the six characters after the first one of the record: " AB12" gives "AB12
        // ". The size test matters because substr(1) on an empty string throws.
        c.partyCode = core::PadRight(core::MasterRecord.size() > 1 ? core::MasterRecord.substr(1, 6) : "", 6);
    }
    core::ReportFontSize = 7;
    const bool notes = ui::Ticked(Check1(7));
    const bool onScreen = Option1(0).Value();
    // Stays 1 for the first printed note and is set to 0 after it, so the printer question belongs
    // to the first note of a run.
    int askPrinter = 1;
    // Cleared before the run so that an earlier run that was broken off doesn't stop this one at
    // its first note.
    core::PrintRunEnded = false;
    AdjustmentNoteAction action;
    if (notes) {
        // The result tells the run whether to go on to the next adjustment. On the screen it turns
        // false once a preview has set PrintRunEnded; on the printer it is PrintAdjust's own
        // answer.
        action = [&](const std::string& record) {
            if (onScreen) {
                PrintAdjustS(record);
                return !core::PrintRunEnded;
            }
            const bool goOn = PrintAdjust(record, askPrinter);
            askPrinter = 0;
            // The note printer ends Busy after each note; the run holds it again.
            core::Busy = 1;
            return goOn;
        };
    }
    // With Check1(7) clear, action is still empty here, and the report file is indexed afterwards
    // for Command2 to display.
    WriteAdjustmentsReport(c, core::ProgressIn(Label1(11)), action);
    core::PrintRunEnded = false;
    // The result of closing is kept for the warning at the end, which waits until the pointer and
    // Busy are back to normal.
    const bool written = core::ReportOutput().Close();
    ui::SetMousePointer(ui::vbDefault);
    if (!notes) {
        core::IndexReportFile();
        Command2.SetFocus();
    }
    core::Busy = 0;
    if (!notes) core::WarnIfUnwritten(written);
}

} // namespace receivables
