/*
 * Runs the invoice and quote report screens from one class, with a SalesReportKind supplying the
 * controls, tables and saved fields in which they differ. The constructor builds the controls and
 * attaches the handlers. Form_Load then opens the tables, fills the lists and restores the saved
 * criteria, in that order, because the saved rep is a position in a filled list. While the screen
 * is open, its events look customers and products up and hand the report work to the functions of
 * report_runs.h. Form_Unload writes the criteria back. Much of the state is shared through core
 * globals such as DocumentKind, MasterRecord and WorkRecord, so the order of the assignments
 * matters.
 */
#include "sales_report_screen.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <algorithm>

#include "core/dates.h"
#include "core/screens/editor_rows.h"
#include "core/formats.h"
#include "core/numbered_files.h"
#include "core/screens/picklists/party_search.h"
#include "core/screens/picklists/pick_lists.h"
#include "core/screens/picklists/report_boxes.h"
#include "core/report/screens/report_screen.h"
#include "core/report/report_state.h"
#include "core/report_settings.h"
#include "core/run_state.h"
#include "core/screens/screen_registry.h"
#include "core/table_access.h"
#include "main/sales/screens/document_print.h"
#include "main/salesreports/screens/report_runs.h"
#include "main/salesreports/screens/sales_report_kind.h"
#include "platform/table/table.h"
#include "platform/ui/app.h"
#include "platform/ui/keep_place.h"
#include "platform/ui/vb.h"
#include "records/config2.h"
#include "records/customer.h"
#include "records/product.h"

namespace salesreports {
namespace {

constexpr int kCustomerSlot = 1;
constexpr int kProductSlot = 2;
constexpr int kProdGrpSlot = 13;
constexpr int kRepsSlot = 10;
constexpr int kCodeTagSlot = 1;
constexpr int kSearchKeyTagSlot = 21;
constexpr int kTypeFile = 1;
constexpr int kProgressLabel = 11;
constexpr int kProductLabel = 12;
constexpr int kCustomerLabel = 16;
constexpr int kCustomerList = 0;
constexpr int kProductList = 1;
constexpr int kCustomerBox = 4;
constexpr int kReferenceBox = 5;
constexpr int kProductBox = 8;
// Captions of the boxes and groups are labels from this index on.
constexpr int kFirstCaption = 40;

// A linear search; an empty list gives false, which is how a kind leaves a behaviour out.
bool Contains(const std::vector<int>& list, int value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

void Sunken(ui::Label& label) {
    if (auto* q = qobject_cast<QLabel*>(label.widget())) q->setFrameStyle(QFrame::Panel | QFrame::Sunken);
}

// The invoice screen whose "PDF Time Delay msec" the document printer reads.
SalesReportScreen* delayScreen = nullptr;

// Pixels for a box of so many characters: 8 for each character and 16 for the surround, so 8
// characters give 80.
int BoxWidth(int characters) {
    return 16 + 8 * characters;
}

} // namespace

// The kind is kept by reference, so it has to outlive the screen. Text boxes and check boxes are
// created first, because the layout code below looks them up by index.
SalesReportScreen::SalesReportScreen(const char* name, const SalesReportKind& kind)
    : ui::Form(name), kind_(kind) {
    KeyPreview = true;
    SetCaption(kind.caption);

    // Captions take label numbers in the order they are laid out, from 40 upwards, which keeps
    // them clear of the fixed labels 11, 12 and 16. Adding a caption shifts the numbers of those
    // after it, so no code should address a caption by number.
    int nextCaption = kFirstCaption;
    auto caption = [&](const char* text) { return core::AddCaption(Label1, nextCaption++, text); };
    for (const auto& [index, length] : kind.boxes) {
        auto& box = Text1.Add(index);
        box.SetMaxLength(length);
        box.SetFontName("Courier New");
        box.SetFontSize(9);
        // The width stops growing at 20 characters, while the length limit set above stays in
        // full: a 30-character box is 176 pixels wide and scrolls.
        box.widget()->setFixedWidth(BoxWidth(std::min(length, 20)));
    }
    // Box 14 has to be among the kind's boxes, since the loop above is the one place where text
    // boxes are added.
    if (kind.postCodesAndLayouts) Text1(14).SetToolTipText("500 = .5 second");
    for (const CheckBoxInfo& check : kind.checks) {
        auto& box = Check1.Add(check.index);
        box.SetCaption(check.caption);
        if (*check.toolTip) box.SetToolTipText(check.toolTip);
        if (check.ticked) box.SetValue(ui::vbChecked);
    }

    auto* top = new QHBoxLayout(this);
    top->setContentsMargins(12, 12, 12, 12);
    top->setSpacing(18);

    // The criteria column.
    auto* criteria = new QGridLayout;
    criteria->setHorizontalSpacing(8);
    criteria->setVerticalSpacing(5);
    int row = 0;
    // Each entry takes one grid row. Column 0 holds the caption, 1 the first box, 2 the word
    // between, 3 the second box and 4 the check box at the end.
    for (const CriteriaRow& r : kind.criteria) {
        switch (r.kind) {
        case CriteriaRow::Headings:
            criteria->addWidget(caption("From"), row, 1);
            criteria->addWidget(caption("To"), row, 3);
            break;
        case CriteriaRow::Boxes:
            criteria->addWidget(caption(r.caption), row, 0);
            // A box without a partner spans columns 1 to 4, so a wide one does not stretch the
            // "From" column of the ranges.
            criteria->addWidget(Text1(r.first).widget(), row, 1, 1, r.second < 0 ? 4 : 1, Qt::AlignLeft);
            if (r.second >= 0) {
                criteria->addWidget(caption(r.between), row, 2);
                criteria->addWidget(Text1(r.second).widget(), row, 3, Qt::AlignLeft);
            }
            if (r.check >= 0) criteria->addWidget(Check1(r.check).widget(), row, 4);
            break;
        case CriteriaRow::Check:
            criteria->addWidget(Check1(r.first).widget(), row, 1, 1, 4);
            break;
        case CriteriaRow::Caption:
            criteria->addWidget(caption(r.caption), row, 1, 1, 4);
            break;
        case CriteriaRow::Customer:
        case CriteriaRow::Product: {
            const bool customer = r.kind == CriteriaRow::Customer;
            criteria->addWidget(caption(r.caption), row, 0);
            criteria->addWidget(Text1(r.first).widget(), row, 1, Qt::AlignLeft);
            // The name label beside the code box is created here rather than with the captions,
            // because the look-ups address it by its fixed number. Its starting text stands for an
            // empty box, meaning no restriction.
            auto& found = Label1.Add(customer ? kCustomerLabel : kProductLabel);
            found.SetCaption(customer ? "All customers" : ">All Products");
            Sunken(found);
            criteria->addWidget(found.widget(), row, 2, 1, 3);
            break;
        }
        case CriteriaRow::Rep:
        case CriteriaRow::Group: {
            auto& combo = r.kind == CriteriaRow::Rep ? Combo1 : Combo2;
            combo.SetStyle(ui::ComboBox::DropDownList);
            combo.SetFontName("Courier New");
            combo.SetFontSize(9);
            criteria->addWidget(caption(r.caption), row, 0);
            criteria->addWidget(combo.widget(), row, 1, 1, 4);
            break;
        }
        }
        ++row;
    }
    // The row after the last entry takes the spare height, which keeps the criteria packed at the
    // top.
    criteria->setRowStretch(row, 1);
    criteria->setColumnStretch(4, 1);
    top->addLayout(criteria, 3);

    // The kinds and the other filters.
    auto* include = new QVBoxLayout;
    include->setSpacing(3);
    for (int index : kind.includeColumn)
        include->addWidget(index < 0 ? caption("Include ....") : Check1(index).widget());
    include->addStretch(1);
    top->addLayout(include, 2);

    // Customer types, the invoice layouts and the output.
    auto* right = new QVBoxLayout;
    right->addWidget(caption("Customer Type"));
    List1.SetMultiSelect(ui::ListBox::Simple);
    List1.SetFontName("Courier New");
    List1.SetFontSize(9);
    List1.widget()->setMinimumSize(240, 130);
    right->addWidget(List1.widget(), 1);
    if (kind.postCodesAndLayouts) {
        auto* postCodes = new QHBoxLayout;
        postCodes->addWidget(caption("  Post Code   "));
        postCodes->addWidget(caption("From"));
        postCodes->addWidget(Text1(9).widget());
        postCodes->addWidget(caption("to"));
        postCodes->addWidget(Text1(10).widget());
        postCodes->addStretch(1);
        right->addLayout(postCodes);
        right->addWidget(core::OptionFrame(Frame2, "", Option1,
                                           {{2, "Standard Rerport"}, {3, "Rep Commision Report"},
                                            {4, "Alternative Report"}}));
        // Layout 2 is the choice until RestoreSettings finds another one marked in the saved
        // record.
        Option1(2).SetValue(true);
    } else {
        Frame2.SetVisible(false);
    }
    for (int index : kind.outputChecks) {
        right->addWidget(Check1(index).widget());
        // The delay box goes directly under check box 13, so on the invoice screen 13 must be in
        // outputChecks for box 14 to be laid out.
        if (index == 13 && kind.postCodesAndLayouts) {
            auto* pause = new QHBoxLayout;
            pause->addWidget(caption("PDF Time Delay msec"));
            pause->addWidget(Text1(14).widget());
            pause->addStretch(1);
            right->addLayout(pause);
        }
    }
    core::AddAutoReportRun(right, Frame1, Option1, Command1, Command2, Command3, Command4, Command5, kind.firstPass,
                           kind.activateButtons);
    auto& progress = Label1.Add(kProgressLabel);
    Sunken(progress);
    progress.SetVisible(false);
    ui::KeepPlaceWhenHidden(progress);
    right->addWidget(progress.widget());
    top->addLayout(right, 2);

    // The type-ahead lists float over the form under their boxes; a click on an entry must not
    // take the focus from the box first.
    for (int list : {kCustomerList, kProductList}) {
        core::PrepareReportTypeAheadList(List2.Add(list));
    }

    // Attached at the end, when the labels, lists and buttons that the handlers reach for exist.
    Text1.On().Change = [this](int Index) { Text1_Change(Index); };
    Text1.On().GotFocus = [this](int Index) { Text1_GotFocus(Index); };
    Text1.On().KeyPress = [this](int Index, int& KeyAscii) { Text1_KeyPress(Index, KeyAscii); };
    Text1.On().LostFocus = [this](int Index) { Text1_LostFocus(Index); };
    List2.On().Click = [this](int Index) { List2_Click(Index); };
    Command1.On().Click = [this](int) { Command1_Click(); };
    Command2.On().Click = [this](int) { Command2_Click(); };
    Command3.On().Click = [this](int) { Command3_Click(); };
    Command4.On().Click = [this](int) { Command4_Click(); };
    Command5.On().Click = [this](int Index) { Command5_Click(Index); };
}

// Covers a screen destroyed without Form_Unload; after an unload the second call finds nothing to
// do.
SalesReportScreen::~SalesReportScreen() {
    ForgetDelayBox();
}

// Clears the delay hook only if this screen still owns it. When another screen has taken it over
// since, that screen's hook stays.
void SalesReportScreen::ForgetDelayBox() {
    if (delayScreen != this) return;
    delayScreen = nullptr;
    core::PdfInvoiceDelayText = nullptr;
}

bool SalesReportScreen::IsQuoteScreen() const {
    return kind_.documentKind == 1;
}

// Sets the shared state for this kind of document, opens the tables and then restores the
// criteria. PickListState is 3 during the restore and 0 afterwards.
void SalesReportScreen::Form_Load() {
    if (IsQuoteScreen()) {
        core::AutoReportName.clear();
        core::WorkRecord.clear();
    }
    core::DocumentKind = kind_.documentKind;
    core::AutoReportName.clear();
    core::CustSrchCaller = 1;
    // The invoice documents printed while this screen is open pause as its box says.
    if (kind_.postCodesAndLayouts) {
        delayScreen = this;
        // The box is read at the moment of the call, so a delay typed later counts for the next
        // document. With no screen registered the answer is an empty string.
        core::PdfInvoiceDelayText = [] { return delayScreen ? delayScreen->Text1(14).Text() : std::string(); };
    }
    OpenReportTables();
    // The reps table is last in the opening order, so its empty slot shows that this open or an
    // earlier one failed. Nothing below may run then, as it needs the tables and lists.
    if (!core::Slot(kRepsSlot)) return; // the program has ended
    core::WorkRecord.clear();
    // State 3 makes Text1_Change return at once. Without it, filling the boxes from the saved
    // record would act like typing and start the type-ahead lists.
    PickListState = 3;
    RestoreSettings();
    // The saved record gives back the search key but not the name, so the name is read from the
    // customer table. On a miss the label keeps its starting text.
    if (!core::Trim(Text1(kCustomerBox).Text()).empty()) {
        // The box holds a search key and not a customer code, so the find needs the search key
        // tag. The code tag is selected again afterwards, whether or not the record was found.
        core::SelectTag(kCustomerSlot, kSearchKeyTagSlot);
        const bool found = core::FindRecord(Text1(kCustomerBox).Text(), kCustomerSlot) == 0;
        core::MasterRecord = core::RecordBuffer;
        if (found) Label1(kCustomerLabel).SetCaption(records::Mid(core::MasterRecord, 18, 32));
        core::SelectTag(kCustomerSlot, kCodeTagSlot);
    }
    PickListState = 0;
}

// Opens the tables in the kind's order and gives up at the first table or tag that fails.
// FillLists is then skipped, and Form_Load checks the reps slot to learn of a failed open.
void SalesReportScreen::OpenReportTables() {
    for (const ReportTable& t : kind_.tables) {
        if (t.slot == kRepsSlot) {
            // The group list is filled before the reps table opens.
            core::FillGroupList(Combo2, kProdGrpSlot, "0000 Any Product Group");
        }
        core::OpenTable(t.name, t.slot, t.tag, t.tagSlot);
        if (!core::Slot(t.slot)) return;
        for (const auto& [tag, tagSlot] : t.furtherTags)
            if (!core::TakeTag(t.slot, tag, tagSlot)) return;
    }
    FillLists();
}

// Needs the reps table open. The customer types are cleared first, so that filling again would not
// double them.
void SalesReportScreen::FillLists() {
    core::FillRepList(Combo1, kRepsSlot);
    List1.Clear();
    core::FillNumberedCustomerTypes(List1, kTypeFile);
}

// Copies the fields named in the kind's saved list from the settings record into the controls. It
// must stay the mirror of SaveSettings: a new kind of item needs a case in both.
void SalesReportScreen::RestoreSettings() {
    const records::Layout& layout = kind_.settings;
    const std::string settings = core::ReadReportSettings(kind_.settingsRecord);
    for (const SavedItem& item : kind_.saved) {
        const std::string value = layout.get(settings, item.field);
        switch (item.kind) {
        case SavedItem::Text:
            // SaveSettings pads the text to the field's width, so the trailing blanks come off
            // here. Leading blanks survive, unlike in the TrimmedText case.
            Text1(item.first).SetText(core::TrimRight(value));
            break;
        case SavedItem::TrimmedText:
            Text1(item.first).SetText(core::Trim(value));
            break;
        case SavedItem::Checks:
            core::SetChecksFromDigits(Check1, item.first, value);
            break;
        case SavedItem::RepPosition: {
            // A position beyond the list (the reps table shrank) chooses the first item.
            const int position = core::ParseInt(value);
            // With 10 reps in the list, a saved position of 12 becomes 0, while 9 is still
            // accepted.
            Combo1.SetListIndex(position < Combo1.ListCount() ? position : 0);
            break;
        }
        case SavedItem::Layouts:
            // Character i - first belongs to option i: with first 2, the value "010" sets option
            // 3. A value that is too short, or has no '1', leaves the current choice alone.
            for (int i = item.first; i <= item.last; ++i)
                if (value.size() > static_cast<size_t>(i - item.first) && value[static_cast<size_t>(i - item.first)] == '1')
                    Option1(i).SetValue(true);
            break;
        }
    }
}

// Builds the record afresh from a blank one, so a field that is missing from the kind's saved list
// is written blank and not carried over from the old record.
void SalesReportScreen::SaveSettings() {
    const records::Layout& layout = kind_.settings;
    std::string settings = layout.blankRecord();
    for (const SavedItem& item : kind_.saved) {
        // The width comes from the record layout, so the padding follows if a text field is
        // resized.
        const int width = layout.field(item.field).length;
        switch (item.kind) {
        case SavedItem::Text:
        case SavedItem::TrimmedText:
            layout.set(settings, item.field, core::PadRight(Text1(item.first).Text(), width));
            break;
        case SavedItem::Checks:
            layout.set(settings, item.field, core::CheckDigits(Check1, item.first, item.last));
            break;
        case SavedItem::RepPosition:
            // The rep is saved as a list position and not as a code, so it points to another rep
            // if the order of the list changes.
            layout.set(settings, item.field, core::RightAlignNum(std::to_string(Combo1.ListIndex()), 2));
            break;
        case SavedItem::Layouts: {
            std::string options;
            // One digit for each option, lowest index first, the order in which RestoreSettings
            // reads them.
            for (int i = item.first; i <= item.last; ++i)
                options += Option1(i).Value() ? '1' : '0';
            layout.set(settings, item.field, options);
            break;
        }
        }
    }
    core::WriteReportSettings(kind_.settingsRecord, settings);
}

void SalesReportScreen::Form_QueryUnload(int& Cancel, int UnloadMode) {
    (void)UnloadMode;
    core::RefuseCloseWhileBusy(Cancel);
}

// Gives up the shared state in steps: the delay hook goes first, then the tables close and the
// criteria are saved.
void SalesReportScreen::Form_Unload(int& Cancel) {
    (void)Cancel;
    if (!IsQuoteScreen()) {
        sales::DispatchNotice = 0;
        core::AutoReportName.clear();
    }
    ForgetDelayBox();
    core::CloseAllTables();
    // The values come from the controls, which still exist here, so closing the tables beforehand
    // does no harm to them.
    SaveSettings();
    if (IsQuoteScreen()) {
        core::DocumentKind = 0;
        core::ShowConvertedLines = 0;
    }
}

// Escape is tried first and ends the handling when it closes the screen. Keys other than F3 and F4
// go to the type-ahead lists and return early, so HotKeyCountdown goes down only after F3 or F4.
void SalesReportScreen::Form_KeyDown(int& KeyCode, int Shift) {
    (void)Shift;
    if (core::CloseOnEscape(KeyCode, *this)) return;
    switch (KeyCode) {
    case ui::vbKeyF3:
        // The callback is the look-up that also runs when the box loses focus, so a customer found
        // by searching gets its name shown in the same way.
        core::TakePartyFromSearch(
            core::kCustomerParty, List2(kCustomerList), Text1(kCustomerBox),
            [this] { CustomerKeyLostFocus(); }, Text1(kReferenceBox));
        break;
    case ui::vbKeyF4:
        // A look-up only; the search sets this screen's product tables aside while it is open.
        core::ProdSrchCaller = 0;
        core::OpenScreen("ProdSrch");
        break;
    default:
        core::TypeAheadHotKey(KeyCode, List2, [this](int list, int line) { List2_ItemCheck(list, line); });
        return;
    }
    if (HotKeyCountdown > 0) --HotKeyCountdown;
}

// Typing matters in the customer and product boxes alone. The last argument is the control that
// follows the box: the reference box for a customer, the produce button for a product.
void SalesReportScreen::Text1_Change(int Index) {
    if (PickListState == 3) return;
    if (Index == kCustomerBox)
        core::TypeAheadTyped(*this, Text1(kCustomerBox), List2(kCustomerList), core::CustomerPickList,
                             kind_.customerCaller, Text1(kReferenceBox));
    else if (Index == kProductBox)
        core::TypeAheadTyped(*this, Text1(kProductBox), List2(kProductList), core::ProductPickList,
                             kind_.productCaller, Command1);
}

void SalesReportScreen::Text1_GotFocus(int Index) {
    Text1(Index).SelectAll();
}

// Enter goes to the box numbered one higher, so an index in enterToNext needs a box at index + 1.
// An index in both lists follows enterToNext, and for other boxes next stays null.
void SalesReportScreen::Text1_KeyPress(int Index, int& KeyAscii) {
    ui::Control* next = nullptr;
    if (Contains(kind_.enterToNext, Index))
        next = &Text1(Index + 1);
    else if (Contains(kind_.enterToProduce, Index))
        next = &Command1;
    ui::MoveOnEnter(KeyAscii, next);
}

// Puts the box into the form the reports expect as the user leaves it; the first matching list
// decides. A document number is padded to 8, so "1234" becomes "00001234".
void SalesReportScreen::Text1_LostFocus(int Index) {
    if (Contains(kind_.dateBoxes, Index))
        Text1(Index).SetText(core::ValidateDate(Text1(Index).Text()));
    else if (Contains(kind_.numberBoxes, Index))
        Text1(Index).SetText(core::ZeroPad(Text1(Index).Text(), 8));
    else if (Index == kCustomerBox)
        CustomerKeyLostFocus();
    else if (Index == kProductBox)
        ProductCodeLostFocus();
}

// Runs on leaving the box, after an F3 search and after a pick from the list. A hit leaves the
// customer in MasterRecord; a miss empties it, so no earlier customer lingers there. The list is
// hidden in both cases.
void SalesReportScreen::CustomerKeyLostFocus() {
    if (core::LookUpSearchKey(Text1(kCustomerBox), kCustomerSlot, kSearchKeyTagSlot)) {
        Label1(kCustomerLabel).SetCaption(records::Mid(core::MasterRecord, 18, 32));
    } else {
        core::MasterRecord.clear();
        Label1(kCustomerLabel).SetCaption("All customers");
    }
    List2(kCustomerList).SetVisible(false);
}

// The product counterpart of CustomerKeyLostFocus, except that the record is held in WorkRecord,
// which other code shares.
void SalesReportScreen::ProductCodeLostFocus() {
    if (core::LookUpProductCode(Text1(kProductBox), kProductSlot)) {
        Label1(kProductLabel).SetCaption(records::Mid(core::WorkRecord, 15, 32));
    } else {
        core::WorkRecord.clear();
        Label1(kProductLabel).SetCaption("> All products");
    }
    List2(kProductList).SetVisible(false);
}

// ListIndex is -1 when no line is selected, and such a click is ignored.
void SalesReportScreen::List2_Click(int Index) {
    const int line = List2(Index).ListIndex();
    if (line >= 0) List2_ItemCheck(Index, line);
}

// Shared by mouse clicks and the type-ahead keys, so both ways of picking an entry end in the same
// look-up.
void SalesReportScreen::List2_ItemCheck(int Index, int Item) {
    if (Index == kCustomerList)
        core::TakePartyPick(core::kCustomerParty, List2(Index), Item, Text1(kCustomerBox),
                            Text1(kReferenceBox), [this] { CustomerKeyLostFocus(); });
    else
        core::TakeTypeAheadEntry(List2(Index), Item, Text1(kProductBox), 9, Command1,
                                 [this] { ProductCodeLostFocus(); });
}

void SalesReportScreen::Command1_Click() {
    if (IsQuoteScreen())
        ProduceQuoteReport(*this);
    else
        ProduceInvoiceReport(*this);
}

// Ignored while a job is running. The report number is set first because DisplayReport is passed
// nothing but the choice of screen or printer.
void SalesReportScreen::Command2_Click() {
    if (core::Busy != 0) return;
    core::ReportNumber = kind_.reportNumber;
    core::DisplayReport(Option1(0).Value());
}

void SalesReportScreen::Command3_Click() {
    Unload();
}

void SalesReportScreen::Command4_Click() {
    RunAutoReports(*this);
}

// Buttons count from 0 within a screen and passes across both screens: with a firstPass of 1,
// button 2 activates pass 3.
void SalesReportScreen::Command5_Click(int Index) {
    ActivateAutoReport(*this, kind_.firstPass + Index);
}

// The name given here matches the one used in RegisterScreens, and so does that of QuoteRep.
InvoiceRep::InvoiceRep() : SalesReportScreen("InvoiceRep", InvoiceReportKind()) {}

QuoteRep::QuoteRep() : SalesReportScreen("QuoteRep", QuoteReportKind()) {}

} // namespace salesreports
