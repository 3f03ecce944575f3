/*
 * Collects dates, a supplier, a product and five ticks and runs the supplier invoice report with
 * them. The supplier and product boxes each have a type-ahead list: typing fills it through
 * Text1_Change, and a pick or leaving the box leads to SupplierLookup or ProductLookup, which show
 * what was found. SupplierLookup leaves its record in core::MasterRecord, and Command1_Click takes
 * the report's supplier from there and not from the box. PickListState ties these steps together:
 * 3 makes Text1_Change ignore a change made by the program, 2 after a pick list call moves the
 * focus on, and 0 is the resting state.
 */
#include "SupInvRep.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <utility>

#include "core/ageing.h"
#include "core/dates.h"
#include "core/screens/editor_rows.h"
#include "core/formats.h"
#include "core/screens/picklists/party_search.h"
#include "core/screens/picklists/pick_lists.h"
#include "core/screens/picklists/report_boxes.h"
#include "core/report/screens/report_screen.h"
#include "core/report/report_state.h"
#include "core/report_settings.h"
#include "core/run_state.h"
#include "core/screens/screen_registry.h"
#include "core/table_access.h"
#include "main/payables/payables_slots.h"
#include "platform/ui/app.h"
#include "platform/ui/keep_place.h"
#include "platform/ui/vb.h"
#include "records/config2.h"
#include "records/product.h"
#include "records/supplier.h"
#include "main/payables/supplier_invoice_report.h"
#include "main/payables/supplier_lookup.h"

namespace payables {
namespace {

using namespace invoice_report_slots;

constexpr int kSupplierBox = 2;
// The box numbers are not consecutive, so loops over Text1 have to name the indexes or stop at 2.
constexpr int kProductBox = 8;
constexpr int kSupplierListCaller = 9;
constexpr int kProductListCaller = 11;
constexpr int kProgress = 3;
constexpr int kSupplierName = 16;
constexpr int kSupplierDetails = 10;
constexpr int kProductFound = 12;
// Indexed by box number, for Text1(0) to Text1(2). RestoreSettings and SaveSettings both use it,
// which keeps the boxes and the stored fields matched.
constexpr const char* kBoxFields[3] = {"DateFrom", "DateTo", "Supplier"};

} // namespace

SupInvRep::SupInvRep() : core::ReportScreen("SupInvRep") {
    KeyPreview = true;
    SetCaption("Supplier Invoice Report");
    QGridLayout* page = core::ReportGrid(this);
    auto caption = [this](int index, const char* text) { return core::AddCaption(Label1, index, text); };
    auto sunken = [this](int index, const char* text) {
        ui::Label& l = Label1.Add(index);
        l.SetCaption(text);
        // The cast gives null when the label is not built on a QLabel; the frame is then left out
        // and the label still works.
        if (auto* q = qobject_cast<QLabel*>(l.widget())) q->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        return l.widget();
    };
    for (int i : {0, 1, 2, 8}) {
        ui::TextBox& t = Text1.Add(i);
        // Nine characters is the width ProductLookup pads a product code to; the dates and the
        // supplier key take ten.
        t.SetMaxLength(i == kProductBox ? 9 : 10);
        t.widget()->setFixedWidth(100);
    }
    page->addWidget(caption(100, "Date From"), 0, 0);
    page->addWidget(Text1(0).widget(), 0, 1);
    page->addWidget(caption(101, "to"), 0, 2);
    page->addWidget(Text1(1).widget(), 0, 3);
    page->addWidget(caption(102, "Supplier"), 1, 0);
    page->addWidget(Text1(kSupplierBox).widget(), 1, 1);
    page->addWidget(sunken(kSupplierName, ""), 1, 2, 1, 3);
    page->addWidget(sunken(kSupplierDetails, ""), 2, 1, 1, 4);
    // The supplier's name, its address (wrapped, up to three lines) and balance, and a product's
    // description at their longest.
    ui::ReserveRoomForCapitals(Label1(kSupplierName), 30);
    ui::ReserveRoomForCapitals(Label1(kSupplierDetails), 40, 4);
    page->addWidget(caption(103, "Product"), 3, 0);
    page->addWidget(Text1(kProductBox).widget(), 3, 1);
    page->addWidget(sunken(kProductFound, ">All Products"), 3, 2, 1, 3);
    ui::ReserveRoomForCapitals(Label1(kProductFound), 32);

    auto* ticks = new QVBoxLayout;
    ticks->addWidget(caption(104, "Include.."));
    // The position is the tick's number, and Command1_Click reads the ticks by number, so
    // reordering these words would change what the report includes.
    const char* words[] = {"Finished Invoices", "Unfinished Invoices", "Show Products", "Show Services",
                           "With Pending Products Only"};
    for (int i = 0; i <= 4; ++i) {
        Check1.Add(i).SetCaption(words[i]);
        ticks->addWidget(Check1(i).widget());
    }
    ticks->addStretch(1);
    page->addLayout(ticks, 4, 0, 1, 3);
    page->addWidget(core::OptionFrame(Frame1, "Output", Option1, {{2, "Screen"}, {1, "P&rinter"}}), 4, 3, 1, 2,
                    Qt::AlignTop);
    Option1(2).SetValue(true);
    QWidget* progress = sunken(kProgress, "");
    progress->setFixedWidth(100);
    // Hidden until Command1_Click has had its criteria accepted.
    Label1(kProgress).SetVisible(false);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(progress);
    buttons->addStretch(1);
    core::AddReportButtons(buttons, Command1, Command2, Command3);
    page->addLayout(buttons, 5, 0, 1, 5);
    page->setColumnStretch(4, 1);

    // List 0 belongs to the supplier box and list 1 to the product box. List2_ItemCheck and
    // Form_KeyDown rely on that numbering.
    for (int i : {0, 1}) {
        ui::ListBox& list = List2.Add(i);
        core::PrepareTypeAheadList(list);
        list.SetStyle(ui::ListBox::Checkbox);
    }

    core::ConnectReportButtons(*this, Command1, Command2, Command3, Option1(2), [this] { Command1_Click(); });
    Text1.On().Change = [this](int Index) { Text1_Change(Index); };
    Text1.On().GotFocus = [this](int Index) { Text1_GotFocus(Index); };
    Text1.On().KeyPress = [this](int Index, int& KeyAscii) { Text1_KeyPress(Index, KeyAscii); };
    Text1.On().LostFocus = [this](int Index) { Text1_LostFocus(Index); };
    // A click on a line and a tick in its check box both count as picking it. Click brings no item
    // number, so the current ListIndex is used.
    List2.On().Click = [this](int Index) { List2_ItemCheck(Index, List2(Index).ListIndex()); };
    List2.On().ItemCheck = [this](int Index, int Item) { List2_ItemCheck(Index, Item); };
}

void SupInvRep::Form_Load() {
    core::SupplierNotes = 1;
    // Emptied so that a record left by another screen does not restrict this report to its
    // supplier.
    core::MasterRecord.clear();
    // Stays at 3 until the settings are restored, because putting the stored supplier into its box
    // would otherwise open the type-ahead list.
    PickListState = 3;
    core::SuppSrchCaller = 1;
    core::ProdSrchCaller = 1;
    core::OpenTable("Supplier", kSupplierSlot, "Code", kSupplierCodeTag);
    // The supplier is found by search key as well as by code, so both tags are needed before going
    // on.
    if (!core::TakeTag(kSupplierSlot, "SEARCHKEY", kSupplierSearchTag)) return;
    core::OpenTable("Product", kInvoiceReportProducts, "CODE", kProductCodeTag);
    if (!core::TakeTag(kInvoiceReportProducts, "GROUP", kProductGroupTag)) return;
    core::OpenTable("Prodgrp", kProductGroups, "GroupNum", kProductGroups);
    core::OpenTable("Sinvoice", kInvoiceReportInvoices, "SUPPCODE", kInvoiceSupplierTag);
    if (!core::TakeTag(kInvoiceReportInvoices, "DATE", kInvoiceDateTag)) return;
    core::OpenTable("servdes", kServiceDescriptions, "DESC", kServiceDescriptions);
    core::OpenTable("Sinvprod", kInvoiceProducts, "INVNUM", kInvoiceProducts);
    core::OpenTable("Sinvserv", kInvoiceServices, "INVNUM", kInvoiceServices);
    core::OpenTable("genled", kGenled, "CODE", kGenled);
    core::OpenTable("prodmore", kProdmore, "CODE", kProdmore);
    core::ReportNumber = kSupplierInvoiceReport;
    // The restored supplier is not looked up: until its box is left the report covers all
    // suppliers.
    RestoreSettings();
    PickListState = 0;
    Text1(0).SetFocus();
}

// Expects PickListState to be 3 already, as Form_Load sets it: filling Text1(2) raises a Change
// event for the supplier box.
void SupInvRep::RestoreSettings() {
    const records::Layout& layout = records::SupplierInvoiceReportSettings;
    const std::string settings = core::ReadReportSettings(records::kSupplierInvoiceReportSettingsRecord);
    for (int i = 0; i <= 2; ++i)
        Text1(i).SetText(core::TrimRight(layout.get(settings, kBoxFields[i])));
    core::SetChecksFromDigits(Check1, 0, layout.get(settings, "Checks"));
}

void SupInvRep::SaveSettings() {
    const records::Layout& layout = records::SupplierInvoiceReportSettings;
    // Starts from a blank record, unlike the payments report, which changes the stored one.
    // Whatever is not set below is stored blank, so a new setting has to be added here. The
    // product box is not kept.
    std::string settings = layout.blankRecord();
    for (int i = 0; i <= 2; ++i)
        layout.set(settings, kBoxFields[i], core::PadRight(Text1(i).Text(), 10));
    layout.set(settings, "Checks", core::CheckDigits(Check1, 0, 3));
    core::WriteReportSettings(records::kSupplierInvoiceReportSettingsRecord, settings);
}

void SupInvRep::Form_Unload(int&) {
    core::CloseAllTables();
    SaveSettings();
    // Left set, the customer editor's notes key (F5) would open a supplier's notes file.
    core::SupplierNotes = 0;
}

void SupInvRep::Form_KeyDown(int& KeyCode, int) {
    // Escape is dealt with first; once it has closed the screen no other key handling should
    // follow.
    if (core::CloseOnEscape(KeyCode, *this)) return;
    switch (KeyCode) {
    case ui::vbKeyF2:
        KeyCode = 0;
        Command1_Click();
        return;
    case ui::vbKeyF3:
        KeyCode = 0;
        // The key is used up even while a report runs, but the search is not opened then, as it
        // would share tables and record buffers with the report.
        if (core::Busy != 0) return;
        core::TakePartyFromSearch(
            core::kSupplierParty, List2(0), Text1(kSupplierBox), [this] { SupplierLookup(); },
            Text1(kProductBox));
        return;
    case ui::vbKeyF4:
        KeyCode = 0;
        if (core::Busy != 0) return;
        // For looking up only: the pick is not taken into the screen.
        core::OpenScreen("ProdSrch");
        // Puts the product table back in code order, whichever order the search screen left it in,
        // because lookups by code depend on it.
        core::SelectTag(kInvoiceReportProducts, kProductCodeTag);
        return;
    default:
        break;
    }
    // The supplier's list first, then the product's.
    const int list = List2(0).Visible() ? 0 : 1;
    const int picked = core::PickListHotKey(KeyCode, List2(list));
    if (picked >= 0 && List2(list).Visible()) List2_ItemCheck(list, picked);
}

void SupInvRep::Text1_GotFocus(int Index) {
    // The lookups leave padded keys in these boxes. The blanks are taken off so that the user can
    // type at the end of the text, and state 3 keeps this change from opening the list.
    if (Index == kSupplierBox || Index == kProductBox) {
        PickListState = 3;
        Text1(Index).SetText(core::Trim(Text1(Index).Text()));
        PickListState = 0;
    }
    Text1(Index).SelectAll();
}

void SupInvRep::Text1_Change(int Index) {
    // Without this test a lookup rewriting its own box would start the type-ahead again.
    if (PickListState == 3) return;
    if (Index == kSupplierBox) {
        core::PlaceTypeAheadList(List2(0), Text1(kSupplierBox), *this);
        core::SupplierPickList(Text1(kSupplierBox).Text(), List2(0), kSupplierListCaller, &Text1(kSupplierBox));
        // State 2 after the call means that this box is finished with. Moving the focus makes
        // Text1_LostFocus run, and that looks the supplier up.
        if (PickListState == 2) Text1(kProductBox).SetFocus();
    } else if (Index == kProductBox) {
        core::PlaceTypeAheadList(List2(1), Text1(kProductBox), *this);
        core::ProductPickList(Text1(kProductBox).Text(), List2(1), kProductListCaller, &Text1(kProductBox));
        if (PickListState == 2) Command1.SetFocus();
    }
}

void SupInvRep::Text1_KeyPress(int Index, int& KeyAscii) {
    // The default serves the product box, the last one; the other three name their successor
    // below.
    ui::Control* next = &Command1;
    if (Index == 0)
        next = &Text1(1);
    else if (Index == 1)
        next = &Text1(kSupplierBox);
    else if (Index == kSupplierBox)
        next = &Text1(kProductBox);
    ui::MoveOnEnter(KeyAscii, next);
}

void SupInvRep::Text1_LostFocus(int Index) {
    if (!IsLoaded()) return;
    if (Index == 0 || Index == 1) {
        // The earlier state is kept and put back, not set to 0, so that a focus change in the
        // middle of a pick list step does not end that step.
        const int state = std::exchange(PickListState, 3);
        Text1(Index).SetText(core::ValidateDate(Text1(Index).Text()));
        PickListState = state;
    } else if (Index == kSupplierBox) {
        // A click on the type-ahead list takes the entry itself.
        if (!List2(0).HasFocus()) SupplierLookup();
    } else if (Index == kProductBox) {
        // As with the supplier: while the list has the focus a pick is under way, and
        // List2_ItemCheck does the lookup.
        if (!List2(1).HasFocus()) ProductLookup();
    }
}

// Clicks, ticks and hot keys all arrive here. A supplier picked sends the focus on to the product
// box, a product to the produce button, and each runs its lookup as the last argument.
void SupInvRep::List2_ItemCheck(int list, int Item) {
    if (list == 0)
        core::TakePartyPick(core::kSupplierParty, List2(0), Item, Text1(kSupplierBox), Text1(kProductBox),
                            [this] { SupplierLookup(); });
    else
        core::TakeTypeAheadEntry(List2(1), Item, Text1(kProductBox), 9, Command1,
                                 [this] { ProductLookup(); });
}

// Rewrites the box with the key form of its text and searches with that. MasterRecord ends up as
// the supplier found or empty, and that is what decides whether the report is for one supplier.
// The list is hidden and the state set back to 0 in both cases.
void SupInvRep::SupplierLookup() {
    PickListState = 3;
    Text1(kSupplierBox).SetText(SupplierBoxKey(Text1(kSupplierBox).Text()));
    const auto supplier = FindSupplierByKey(Text1(kSupplierBox).Text());
    if (!supplier) {
        Label1(kSupplierName).SetCaption("Not selected");
        Label1(kSupplierDetails).SetCaption("");
        core::MasterRecord.clear();
    } else {
        // Kept whole and not as a code, because Command1_Click hands the complete record to the
        // report.
        core::MasterRecord = *supplier;
        auto line = [&supplier](const char* field) { return core::TrimRight(records::Supplier.get(*supplier, field)); };
        Label1(kSupplierName).SetCaption(records::Supplier.get(*supplier, "NAME"));
        Label1(kSupplierDetails)
            .SetCaption(
                line("ADDR1") + " " + line("ADDR2") + " " + line("ADDR3") + "\n" + "Balance $" +
                core::Trim(core::FormatMoney(core::AccountBalance(*supplier, core::kSupplierParty), 10)));
    }
    List2(0).SetVisible(false);
    PickListState = 0;
}

void SupInvRep::ProductLookup() {
    PickListState = 3;
    // Codes are searched in upper case at their full nine characters: ab12 becomes AB12 followed
    // by five blanks.
    Text1(kProductBox).SetText(core::UpperCase(core::PadRight(Text1(kProductBox).Text(), 9)));
    core::SelectTag(kInvoiceReportProducts, kProductCodeTag);
    // FindRecord returns 0 when the record is there, and then leaves it in RecordBuffer. That
    // buffer is shared and changes with the next search, so the record is copied to WorkRecord.
    const bool found = core::FindRecord(Text1(kProductBox).Text(), kInvoiceReportProducts) == 0;
    core::WorkRecord = found ? core::RecordBuffer : std::string();
    Label1(kProductFound).SetCaption(found ? records::Product.get(core::RecordBuffer, "DESCRIPTIN")
                                           : std::string("> All products"));
    List2(1).SetVisible(false);
    PickListState = 0;
}

void SupInvRep::Command1_Click() {
    // Stops a second run from F2 or the button while one is being written.
    if (core::Busy != 0) return;
    core::ReportNumber = kSupplierInvoiceReport;
    SupplierInvoiceReportChoice choice;
    choice.dateFrom = Text1(0).Text();
    choice.dateTo = Text1(1).Text();
    // Empty unless SupplierLookup has found a supplier since the screen opened, and empty covers
    // all suppliers.
    choice.supplier = core::MasterRecord;
    choice.product = Text1(kProductBox).Text();
    choice.finished = ui::Ticked(Check1(0));
    choice.unfinished = ui::Ticked(Check1(1));
    choice.showProducts = ui::Ticked(Check1(2));
    choice.showServices = ui::Ticked(Check1(3));
    choice.pendingOnly = ui::Ticked(Check1(4));
    // Kept in a variable, unlike in the other report screens, because the progress box is to
    // appear only when the criteria were accepted. The message still goes to ProduceReport in both
    // cases.
    const std::string refusal = BeginSupplierInvoiceReport(choice);
    if (refusal.empty()) Label1(kProgress).SetVisible(true);
    core::ProduceReport(
        refusal, 7,
        [this, &choice] { WriteSupplierInvoiceReport(choice, core::ProgressIn(Label1(kProgress))); },
        Command2);
}

} // namespace payables
