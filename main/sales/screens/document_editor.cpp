/*
 * Holds what the quote and invoice editors have in common: building the screen, moving by keys,
 * finding the customer, listing lines and job tasks, showing a stored document, and handing the
 * entry on to saving, printing and the deposit. The building methods hand unfinished layouts to
 * one another, so the header boxes must be added before captions or rows are asked for. Other
 * screens are opened by name and exchange values through the core globals, such as PickedText,
 * MasterRecord and ServiceLines; the editor redraws from these when they close. The customer table
 * is switched between its search-key and code tags, and lookups depend on which one is selected.
 */
#include "document_editor.h"

#include <QApplication>
#include <QComboBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QStyle>
#include <QVBoxLayout>
#include <utility>

#include "CalculateFreight.h"
#include "core/customer_fields.h"
#include "core/dates.h"
#include "core/formats.h"
#include "core/gst_rates.h"
#include "core/numbered_files.h"
#include "core/run_state.h"
#include "core/screen_seams.h"
#include "core/screens/picklists/party_search.h"
#include "core/screens/picklists/pick_lists.h"
#include "core/screens/screen_registry.h"
#include "core/table_access.h"
#include "document_print.h"
#include "main/jobs/task_state.h"
#include "main/sales/document_drawing.h"
#include "main/sales/document_lines.h"
#include "main/sales/invoice_slots.h"
#include "main/sales/quote_slots.h"
#include "platform/table/table.h"
#include "platform/ui/keep_place.h"
#include "platform/ui/vb.h"
#include "records/customer.h"
#include "records/delivery_instructions.h"
#include "records/invoice.h"
#include "records/job.h"
#include "records/layout.h"
#include "records/standard_texts.h"
#include "records/task.h"

namespace sales {
namespace {

// Both editors keep these tables in the same slots.
constexpr int kCustomer = invoice_slots::kCustomer;
constexpr int kCustomerSearchKeyTag = invoice_slots::kCustomerSearchKeyTag;
constexpr int kProdGrp = invoice_slots::kProdGrp;
constexpr int kDelivIns = invoice_slots::kDelivIns;
constexpr int kJob = invoice_slots::kJob;
constexpr int kCdeliv = invoice_slots::kCdeliv;
constexpr int kDocumentTexts = invoice_slots::kInvdeliv;
// Stops the build if the two slot lists drift apart; the code here would otherwise read a wrong
// table in one of the editors.
static_assert(kCustomer == quote_slots::kCustomer &&
              kCustomerSearchKeyTag == quote_slots::kCustomerSearchKeyTag &&
              kProdGrp == quote_slots::kProdGrp && kDelivIns == quote_slots::kDelivIns &&
              kJob == quote_slots::kJob && kCdeliv == quote_slots::kCdeliv &&
              kDocumentTexts == quote_slots::kQdeliv);

// The position in this list is the tax code used elsewhere: ShowJobTotals charges GST only at
// index 0, and Command6_Click passes the index on as GstFree. Reordering the texts would change
// the tax.
constexpr const char* kTaxCodes[] = {"1  Taxable Supply", "2  GST free Supply", "3  Export",
                                     "4  Input Taxed Supply"};
constexpr const char* kNeedCustomer = "Need customer/date first!";
constexpr int kTypeFile = 1;
constexpr int kTypeRecordLength = 20;
// Capitals of a line of the customer panel: as wide as "PostC", a post code and two telephones.
constexpr int kCustomerLineRoom = 40;

using core::Slot;

void SelectTag(int slot, int tagSlot) {
    table::d4tagSelect(Slot(slot), core::TagHandles[static_cast<size_t>(tagSlot)]);
}

} // namespace

// `lastUpBox` is the highest box from which the Up key steps back; `exitQuestion` is what
// Command5_Click asks while lines are listed.
DocumentEditor::DocumentEditor(std::string_view name, int lastUpBox, const char* exitQuestion)
    : ui::Form(name), lastUpBox_(lastUpBox), exitQuestion_(exitQuestion) {}

int DocumentEditor::TaxCodeIndex() const {
    return Combo1(0).ListIndex();
}

std::string DocumentEditor::DepositText() const {
    return Label2.Caption();
}

std::string DocumentEditor::DiscountText() const {
    return Text1(6).Text();
}

// Worked out afresh on each call from the held figures and the texts now on the screen, so an
// edited discount counts at once.
core::EditedDocumentTotals DocumentEditor::ShownTotals() const {
    return DocumentTotals(HeldDocumentFigures(), TaxCodeIndex(), DepositText(), DiscountText());
}

QImage DocumentEditor::StandardPicture(QStyle::StandardPixmap which) {
    return QApplication::style()->standardIcon(which).pixmap(20, 20).toImage();
}

// FormatMoney pads the sum to a width of 8; the padding is taken off so that the amount follows
// the dollar sign directly.
std::string DocumentEditor::TotalCaption(double sum, std::string_view ending) {
    return "  Total $" + TrimLeft(core::FormatMoney(sum, 8)) + " " + std::string(ending);
}

// --- building the screen ---------------------------------------------------------------------

void DocumentEditor::AddHeaderBoxes(std::span<const HeaderBox> boxes) {
    // Keeps a view of the caller's array, not a copy, so the array must outlive the building of
    // the screen. BoxCaption looks captions up by position while the boxes are made by b.index, so
    // box n has to stand at position n.
    boxes_ = boxes;
    for (const HeaderBox& b : boxes) {
        ui::TextBox& box = Text1.Add(b.index);
        box.SetMaxLength(b.length);
        box.SetFontName("Courier New");
        box.SetFontSize(9);
    }
}

void DocumentEditor::AddTextCombos() {
    // Combo 0 takes the tax code, 1 the comment and 2 the delivery instruction. Only the first is
    // limited to its list; the other two also take typed text.
    for (int i = 0; i < 3; ++i)
        Combo1.Add(i);
    Combo1(0).SetStyle(ui::ComboBox::DropDownList);
    for (int i = 1; i < 3; ++i) {
        Combo1(i).SetFontName("Courier New");
        Combo1(i).SetFontSize(9);
        // A long standard text would otherwise widen the screen past the desktop; the boxes
        // stretch across the header and show the text typed or picked in full width.
        Combo1(i).comboWidget()->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        Combo1(i).comboWidget()->setMinimumContentsLength(30);
    }
}

// Ticks are numbered from 0 in the order of the captions. ReadHeader takes tick 0 as print as PDF
// and tick 4 as urgent, so a caption put in between shifts their meaning.
void DocumentEditor::AddTicks(std::initializer_list<const char*> captions) {
    int i = 0;
    for (const char* caption : captions)
        Check1.Add(i++).SetCaption(caption);
}

void DocumentEditor::AddLineLists() {
    // List 0 shows the product lines, 1 the service lines and 2 the tasks of the attached job.
    for (int i = 0; i < 3; ++i) {
        ui::ListBox& list = List1.Add(i);
        list.SetFontName("Courier New");
        list.SetFontSize(8.25);
    }
    List2.SetFontName("Courier New");
    List2.SetFontSize(8.25);
    List2.SetStyle(ui::ListBox::Checkbox);
    List2.SetVisible(false);
    // A pick is a click on the list: the customer box keeps the focus until the pick moves it.
    List2.widget()->setFocusPolicy(Qt::NoFocus);
}

void DocumentEditor::AddListPictures(ui::ControlArray<ui::Image>& pictures) {
    for (int i = 0; i < 3; ++i)
        pictures.Add(i);
    pictures(0).SetPicture(StandardPicture(QStyle::SP_FileDialogDetailedView));
    pictures(1).SetPicture(StandardPicture(QStyle::SP_FileDialogListView));
    pictures(2).SetPicture(StandardPicture(QStyle::SP_DirIcon));
    // A press on a picture does the same as the button beside it, whichever mouse button is used.
    pictures.On().MouseDown = [this](int Index, int, int, int, int) {
        if (Index == 0)
            Command1_Click();
        else if (Index == 1)
            Command2_Click();
        else
            Command3_Click();
    };
}

// Captions take label numbers in the order they are asked for, from the same array whose fixed
// numbers, such as 16, 19 and 28, show the customer and the totals. A caption added here moves the
// numbers of those that follow, which must stay clear of the fixed ones.
QWidget* DocumentEditor::NewCaption(const char* text) {
    ui::Label& label = Label1.Add(nextCaption_++);
    label.SetCaption(text);
    return label.widget();
}

QWidget* DocumentEditor::BoxCaption(int box) {
    return NewCaption(boxes_[static_cast<size_t>(box)].caption);
}

// Starts the page with the number box in header row 0. The header grid and the top row are
// returned loose; EndTopRow has to join them to the page once their rows are filled.
DocumentEditor::EditorPage DocumentEditor::NewPage(const char* leaveBlank) {
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(10, 10, 10, 10);
    page->setSpacing(8);

    // The header boxes on the left, the customer found on the right.
    auto* top = new QHBoxLayout;
    top->setSpacing(20);
    auto* header = new QGridLayout;
    header->setHorizontalSpacing(8);
    header->setVerticalSpacing(4);
    header->addWidget(BoxCaption(0), 0, 0);
    header->addWidget(Text1(0).widget(), 0, 1);
    header->addWidget(NewCaption(leaveBlank), 0, 2, 1, 4);
    return {page, top, header};
}

// `row` goes in as the first free grid row and comes out as the next one. Entered with 1, the
// search key lands on row 1, date, order number and department share row 2, the reference takes
// row 3, and 4 comes back.
void DocumentEditor::AddCustomerRows(QGridLayout* header, int& row) {
    header->addWidget(BoxCaption(1), row, 0);
    header->addWidget(Text1(1).widget(), row++, 1);
    header->addWidget(BoxCaption(2), row, 0);
    header->addWidget(Text1(2).widget(), row, 1);
    header->addWidget(BoxCaption(3), row, 2);
    header->addWidget(Text1(3).widget(), row, 3);
    header->addWidget(BoxCaption(4), row, 4);
    header->addWidget(Text1(4).widget(), row++, 5);
    header->addWidget(BoxCaption(5), row, 0);
    header->addWidget(Text1(5).widget(), row++, 1, 1, 5);
}

int DocumentEditor::SizeHeaderBoxes() {
    // Works because the boxes use a fixed-width font: with digits 7 pixels wide, a box for 11
    // characters becomes 11 * 7 + 12 = 89 pixels.
    const int charWidth = QFontMetrics(Text1(0).widget()->font()).horizontalAdvance('0');
    for (int i : {0, 2, 6})
        Text1(i).widget()->setFixedWidth(charWidth * 11 + 12);
    Text1(1).widget()->setFixedWidth(charWidth * 12 + 12);
    Text1(3).widget()->setFixedWidth(charWidth * 14 + 12);
    Text1(4).widget()->setFixedWidth(charWidth * 7 + 12);
    return charWidth;
}

// The two editors number the heading and amounts of the overdue columns differently, so both
// numbers are passed in. On return `row` is 8, the first free row, which EndTopRow needs for its
// stretch unless the caller adds more rows.
QGridLayout* DocumentEditor::NewCustomerPanel(int bucketHeading, int bucketAmounts, int& row) {
    for (int i : {bucketHeading, bucketAmounts}) {
        Label1(i).SetFontName("Courier New");
        Label1(i).SetFontSize(8.25);
    }
    Label1(bucketHeading).SetCaption("   30 Day       60 Day      90 Day");
    Label1(19).SetFontBold(true);
    Label1(16).SetFontBold(true);
    // The room of the longest customer from the start (a full name in capitals, the three address
    // lines on two rows, the post code and three telephones, the largest balances), so that
    // calling up a customer or an invoice never widens the screen.
    ui::ReserveRoom(Label1(19), 8);
    ui::ReserveRoomForCapitals(Label1(16), 32);
    ui::ReserveRoomForCapitals(Label1(21), kCustomerLineRoom, 2);
    for (int i : {22, 23, 24, 26})
        ui::ReserveRoomForCapitals(Label1(i), kCustomerLineRoom);
    // Three amounts of 12 characters each, as ShowBalance writes them.
    ui::ReserveRoom(Label1(bucketAmounts), 36);
    auto* customer = new QGridLayout;
    customer->setHorizontalSpacing(8);
    customer->setVerticalSpacing(3);
    row = 0;
    customer->addWidget(Label1(19).widget(), row, 0);
    customer->addWidget(Label1(16).widget(), row++, 1, 1, 2);
    // Rows follow this order, not the label numbers: the customer type (22) stands above the
    // address (21).
    for (int i : {22, 21, 23, 24, bucketHeading, bucketAmounts, 26})
        customer->addWidget(Label1(i).widget(), row++, 0, 1, 3);
    return customer;
}

// The stretch goes to the empty row below the last label, which keeps the customer details
// together at the top. Header and customer share the width 3 to 2.
void DocumentEditor::EndTopRow(const EditorPage& page, QGridLayout* customer, int row) {
    customer->setRowStretch(row, 1);
    customer->setColumnStretch(2, 1);
    page.top->addLayout(page.header, 3);
    page.top->addLayout(customer, 2);
    page.page->addLayout(page.top);
}

void DocumentEditor::AddLineListsTo(QVBoxLayout* page, ui::ControlArray<ui::Image>& pictures,
                                    const char* jobCaption, std::initializer_list<ui::Label*> productTotals) {
    Command1.SetCaption("&Products");
    Command2.SetCaption("&Services");
    Command3.SetCaption(jobCaption);
    // Lays out one heading: picture, button, then the total labels pushed to the right edge.
    auto listHead = [](ui::CommandButton& button, ui::Image& image,
                       std::initializer_list<ui::Label*> labels) {
        auto* head = new QHBoxLayout;
        head->setSpacing(8);
        head->addWidget(image.widget());
        head->addWidget(button.widget());
        head->addStretch(1);
        for (ui::Label* label : labels)
            head->addWidget(label->widget());
        return head;
    };
    page->addLayout(listHead(Command1, pictures(0), productTotals));
    const int lineHeight = QFontMetrics(List1(0).widget()->font()).height();
    // Room for 80 characters and eight lines; the service and job lists below get half the height.
    List1(0).widget()->setMinimumSize(
        QFontMetrics(List1(0).widget()->font()).horizontalAdvance(QString(80, '0')), lineHeight * 8 + 8);
    page->addWidget(List1(0).widget(), 2);
    auto* lower = new QHBoxLayout;
    lower->setSpacing(12);
    auto* services = new QVBoxLayout;
    services->addLayout(listHead(Command2, pictures(1), {&Label1(28)}));
    services->addWidget(List1(1).widget());
    lower->addLayout(services, 3);
    auto* job = new QVBoxLayout;
    job->addLayout(listHead(Command3, pictures(2), {&Label1(29)}));
    job->addWidget(List1(2).widget());
    lower->addLayout(job, 2);
    for (int i : {1, 2})
        List1(i).widget()->setMinimumHeight(lineHeight * 4 + 8);
    page->addLayout(lower, 1);
}

// Only begins the row with the deposit and freight parts. The caller adds its own buttons and puts
// the row on the page.
QHBoxLayout* DocumentEditor::NewButtonRow(ui::CommandButton& freight) {
    Command8.SetCaption("&Deposit");
    freight.SetCaption("Freight  Calc");
    Label2.SetAlignment(1);
    Label2.widget()->setMinimumWidth(70);
    Label1(35).SetAlignment(1);
    Label1(35).widget()->setMinimumWidth(70);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    buttons->addWidget(Command8.widget());
    buttons->addWidget(Label2.widget());
    buttons->addSpacing(12);
    buttons->addWidget(freight.widget());
    buttons->addWidget(Label1(35).widget());
    buttons->addSpacing(12);
    return buttons;
}

// The calls go through `this`, so where a screen overrides a handler, as QuoteF does with
// Command1_Click, its own version runs.
void DocumentEditor::ConnectEditorEvents() {
    Command1.On().Click = [this](int) { Command1_Click(); };
    Command2.On().Click = [this](int) { Command2_Click(); };
    Command3.On().Click = [this](int) { Command3_Click(); };
    Command4.On().Click = [this](int) { Command4_Click(); };
    Command5.On().Click = [this](int) { Command5_Click(); };
    Command6.On().Click = [this](int) { Command6_Click(); };
    Command7.On().Click = [this](int) { Command7_Click(); };
    Command8.On().Click = [this](int) { Command8_Click(); };
    Command9.On().Click = [this](int) { Command9_Click(); };
    Text1.On().Change = [this](int Index) { Text1_Change(Index); };
    Text1.On().GotFocus = [this](int Index) { Text1_GotFocus(Index); };
    Text1.On().KeyDown = [this](int Index, int& KeyCode, int) { Text1_KeyDown(Index, KeyCode); };
    Text1.On().KeyPress = [this](int Index, int& KeyAscii) { Text1_KeyPress(Index, KeyAscii); };
    Text1.On().LostFocus = [this](int Index) { Text1_LostFocus(Index); };
    // A click on the text of a line picks it just as ticking its box does. A click that selects
    // nothing gives index -1 and is ignored.
    List2.On().Click = [this](int) {
        if (List2.ListIndex() >= 0) List2_ItemCheck(List2.ListIndex());
    };
    List2.On().ItemCheck = [this](int, int Item) { List2_ItemCheck(Item); };
}

// --- running ---------------------------------------------------------------------------------

void DocumentEditor::Form_Resize() {
    FloatTypeAheadList();
}

// The type-ahead list floats over the screen instead of sitting in a layout, so its place has to
// be worked out again after a resize or a refill. The corner below the customer box is mapped to
// form coordinates, and raise() keeps the list above the controls it covers.
void DocumentEditor::FloatTypeAheadList() {
    QWidget* box = Text1(1).widget();
    List2.widget()->move(box->mapTo(this, QPoint(0, box->height())));
    List2.widget()->setFixedWidth(QFontMetrics(List2.widget()->font()).horizontalAdvance(QString(56, '0')) +
                                  30);
    List2.widget()->raise();
}

void DocumentEditor::SetBoxText(int index, std::string_view text) {
    // The text is set by the program, not typed, so PickListState stands at 3 while the box's
    // change event can run. The earlier value is put back, so a lookup already under way keeps its
    // state.
    const int state = std::exchange(PickListState, 3);
    Text1(index).SetText(text);
    PickListState = state;
}

void DocumentEditor::ClearLineArrays() {
    // The arrays keep their full number of places, each holding an empty string. ShowLines takes
    // the first empty place as the end, and OpenFreightCalculator reads place 0 without checking
    // the size.
    core::ProductLines.assign(core::kProductLinePlaces, "");
    core::ServiceLines.assign(core::kServiceLinePlaces, "");
}

void DocumentEditor::FillStandardTexts() {
    // The texts of one flag lie together under the tag, so the walk starts at the first and breaks
    // at another flag. Entries are appended without clearing the combos; a second call would list
    // them twice.
    for (const auto& [flag, combo] :
         {std::pair{records::kCommentFlag, 1}, std::pair{records::kDeliveryInstructionFlag, 2}}) {
        table::Data4* texts = Slot(kDelivIns);
        for (int rc = table::d4seek(texts, std::string(1, flag));
             rc == table::r4success || rc == table::r4after; rc = table::d4skip(texts, 1)) {
            const std::string record = core::GetRecord(kDelivIns);
            if (records::DelivIns.get(record, "FLAG") != std::string(1, flag)) break;
            Combo1(combo).AddItem(records::DelivIns.get(record, "DESCRIPTN"));
        }
    }
    for (const char* code : kTaxCodes)
        Combo1(0).AddItem(code);
    // A new document starts as a taxable supply.
    Combo1(0).SetListIndex(0);
}

// --- keys ------------------------------------------------------------------------------------

void DocumentEditor::DocumentKeyDown(int& KeyCode, std::string_view notesPrefix, std::string_view listKind,
                                     bool holdTypeAhead) {
    switch (KeyCode) {
    case ui::vbKeyF2:
        // The bare number is tested first, so an empty or zero number opens no notes. The prefix
        // is then added to form the key for this kind of document.
        core::NotesKey = Text1(0).Text();
        if (core::NumericValue(core::NotesKey) > 0) {
            core::NotesKey = std::string(notesPrefix) + Text1(0).Text();
            core::OpenScreen("CustNotes");
        }
        break;
    case ui::vbKeyF3:
        // Raised before the search screen puts a customer in the box and lowered again at the end
        // of this method; F5 does the same.
        if (holdTypeAhead) pickListOff_ = 1;
        core::TakePartyFromSearch(
            core::kCustomerParty, List2, Text1(1), [this] { CustomerLookup(); }, Text1(2));
        break;
    case ui::vbKeyF4:
        core::OpenScreen("ProdSrch");
        break;
    case ui::vbKeyF5:
        if (holdTypeAhead) pickListOff_ = 1;
        core::CustomerCaller = 1;
        core::OpenScreen("Customer");
        core::CustomerCaller = 0;
        if (!core::CustomerEditorKey.empty()) TakeCustomer(core::CustomerEditorKey);
        break;
    case ui::vbKeyF6:
        // PickedText carries the list kind in and the chosen number out. It comes back empty when
        // the list was left without a choice, and the number box then stays as it was.
        core::PickedText = std::string(listKind);
        QApplication::setOverrideCursor(Qt::WaitCursor);
        core::OpenScreen("QuoteLst");
        if (!core::PickedText.empty()) {
            Text1(0).SetText(core::PickedText);
            Text1(0).SetFocus();
        }
        QApplication::restoreOverrideCursor();
        break;
    case ui::vbKeyF9:
        core::NotesKey = Label1(19).Caption();
        if (core::NumericValue(core::NotesKey) > 0) core::OpenScreen("CustNotes");
        break;
    case ui::vbKeyEscape:
        // Cleared before closing, because control still goes on to PickListHotKey after the switch
        // and must not bring the Escape key there.
        KeyCode = 0;
        Command5_Click();
        break;
    default:
        break;
    }
    // Reached for each key, including those handled above, but a pick counts only while the
    // type-ahead list is showing.
    const int picked = core::PickListHotKey(KeyCode, List2);
    if (picked >= 0 && List2.Visible()) List2_ItemCheck(picked);
    if (holdTypeAhead) pickListOff_ = 0;
}

void DocumentEditor::Text1_KeyPress(int Index, int& KeyAscii) {
    ui::Control* next = nullptr;
    // Enter goes through boxes 0 to 6 by number and then to the tax code. For a box above 6 no
    // next control is named here.
    if (Index <= 5)
        next = &Text1(Index + 1);
    else if (Index == 6)
        next = &Combo1(0);
    ui::MoveOnEnter(KeyAscii, next);
}

void DocumentEditor::Text1_KeyDown(int Index, int KeyCode) {
    if (KeyCode == ui::vbKeyDown) {
        // Down goes by rows, not numbers: date, order number and department (2 to 4) share a row,
        // so each leads to the reference in box 5. From box 6 it reaches the comment, while Enter
        // goes to the tax code.
        if (Index == 0 || Index == 1 || Index == 5)
            Text1(Index + 1).SetFocus();
        else if (Index >= 2 && Index <= 4)
            Text1(5).SetFocus();
        else if (Index == 6)
            Combo1(1).SetFocus();
    } else if (KeyCode == ui::vbKeyUp) {
        // Up goes by box number instead, so from the reference it lands on the department.
        if (Index >= 1 && Index <= lastUpBox_) Text1(Index - 1).SetFocus();
    }
}

void DocumentEditor::Text1_LostFocus(int Index) {
    // Closing the form can also take the focus from a box; no lookup or date check may start then.
    if (unloading_) return;
    switch (Index) {
    case 0:
        LeaveNumber();
        break;
    case 1:
        CustomerLookup();
        break;
    case 2:
        LeaveDate();
        break;
    case 3:
        LeaveOrderNumber();
        break;
    default:
        break;
    }
}

void DocumentEditor::LeaveDate() {
    // Cleared first, so that a date left blank by the check also leaves DocumentDate empty.
    // LinesMayOpen then refuses to open the line editors.
    core::DocumentDate.clear();
    const std::string date = core::ValidateDate(Text1(2).Text());
    SetBoxText(2, date);
    if (!core::Trim(date).empty()) core::DocumentDate = core::DateToKey(date);
}

// Covers a date that is on the screen but has not been through LeaveDate, such as one put there by
// ShowStoredHeader. A date that already agrees with DocumentDate is not checked again.
void DocumentEditor::TakeShownDate() {
    const std::string shown = Text1(2).Text();
    if (core::Trim(shown).empty()) {
        core::DocumentDate.clear();
    } else if (core::DateToKey(shown) != core::DocumentDate) {
        LeaveDate();
    }
}

// --- the customer ----------------------------------------------------------------------------

void DocumentEditor::CustomerTypeAhead(int caller) {
    core::CustomerPickList(Text1(1).Text(), List2, caller, &Text1(1));
    FloatTypeAheadList();
}

void DocumentEditor::TakeCustomer(std::string_view searchKey) {
    // Not put back here, unlike in SetBoxText: EndCustomerLookup sets the state to 0 when the
    // lookup finishes.
    PickListState = 3;
    Text1(1).SetText(searchKey);
    CustomerLookup();
    Text1(2).SetFocus();
}

void DocumentEditor::List2_ItemCheck(int Item) {
    core::TakePartyPick(core::kCustomerParty, List2, Item, Text1(1), Text1(2), [this] { CustomerLookup(); });
}

void DocumentEditor::ShowNoCustomer() {
    // An empty code label means no customer: CustomerShown reads it, so the line editors stay shut
    // until a customer is shown again.
    Label1(19).SetCaption("");
    Label1(16).SetCaption("Not selected");
    Label1(23).SetCaption("");
    Label1(24).SetCaption("");
}

void DocumentEditor::ShowCustomerDetails(const std::string& c, int bucketAmounts) {
    auto field = [&c](const char* name) { return records::Customer.get(c, name); };
    // This label is more than display: CustomerShown, ReadHeader and the F9 notes take the current
    // customer code from it.
    Label1(19).SetCaption(field("CODE"));
    // Only a real account can have a job; the cash customer cannot.
    Command3.SetEnabled(field("CODE") != records::kCashCustomerCode);
    Label1(16).SetCaption(field("NAME"));
    // CUSTTYPE is a record number in the type file: 3 reads record 3. Zero stands for no type and
    // leaves these 20 blanks. The file is open only for this one read.
    std::string type(kTypeRecordLength, ' ');
    core::OpenDataFile("ctype", kTypeFile, kTypeRecordLength);
    const int n = core::ParseInt(field("CUSTTYPE"));
    if (n != 0) type = core::ReadTextRecord(kTypeFile, n);
    core::CloseFile(kTypeFile);
    Label1(22).SetCaption(type);
    Label1(21).SetCaption(core::Trim(field("ADDR1")) + " " + core::Trim(field("ADDR2")) + " " +
                          core::Trim(field("ADDR3")));
    ShowBalance(c, bucketAmounts);
    Label1(26).SetCaption(field("TERMS"));
}

void DocumentEditor::ShowBalance(const std::string& c, int bucketAmounts) {
    Label1(24).SetCaption("Balance $" + TrimLeft(core::FormatMoney(core::CustomerBalance(c), 10)) +
                          "   Credit Limit $" + records::Customer.get(c, "CREDLIMIT"));
    // Positions 1 to 3 fill the 30, 60 and 90 day columns; position 0 is left out of this row.
    Label1(bucketAmounts)
        .SetCaption(core::FormatMoney(core::FieldVal10(c, records::kCustomerBucketPositions[1]), 12) +
                    core::FormatMoney(core::FieldVal10(c, records::kCustomerBucketPositions[2]), 12) +
                    core::FormatMoney(core::FieldVal10(c, records::kCustomerBucketPositions[3]), 12));
}

// Turns the box into a search key of 10 capitals, so "smith" becomes "SMITH" and five blanks. Text
// beginning with "*CASH" is kept as typed. The customer table is left on the search-key tag for
// the caller's search, until EndCustomerLookup changes it back.
std::string DocumentEditor::CustomerBoxKey() {
    std::string text = Text1(1).Text();
    if (text.substr(0, 5) != "*CASH") {
        text = core::UpperCase(core::PadRight(text, 10));
        SetBoxText(1, text);
    }
    SelectTag(kCustomer, kCustomerSearchKeyTag);
    return text;
}

void DocumentEditor::TakeCustomerDelivery(const std::string& customerCode) {
    // A customer without a delivery text leaves what the combo already shows.
    if (core::FindRecord(customerCode, kCdeliv) == 0)
        Combo1(2).SetText(records::Cdeliv.get(core::RecordBuffer, "DESCRIPTN"));
}

void DocumentEditor::EndCustomerLookup() {
    List2.SetVisible(false);
    // The table's own slot number is also the slot of its code tag. Without this switch, a later
    // lookup by code, as in ShowStoredCustomer, would search among the search keys.
    SelectTag(kCustomer, kCustomer);
    PickListState = 0;
}

// Builds the key of a customer's order number from the record in MasterRecord, which must be the
// customer on the screen. A head office takes the place of the account, so its branches share one
// set of order numbers: with CODE 000123, HEADOFFICE 000050 and order " A77", the key is
// "000050A77" followed by 10 blanks.
std::string DocumentEditor::OrderKey() const {
    const std::string& c = core::MasterRecord;
    std::string account = records::Customer.get(c, "CODE");
    const std::string headOffice = records::Customer.get(c, "HEADOFFICE");
    if (core::NumericValue(headOffice) > 0) account = headOffice;
    return account + core::PadRight(TrimLeft(Text1(3).Text()), 13);
}

// --- lines -----------------------------------------------------------------------------------

bool DocumentEditor::CustomerShown() const {
    const std::string code = Label1(19).Caption();
    // The cash customer is accepted by its code; another customer needs a code that is at least 1
    // as a number.
    return code == records::kCashCustomerCode || static_cast<long>(core::NumericValue(code)) > 0;
}

// Besides answering, a refusal shows the message and moves the focus to the customer box, so
// callers simply return.
bool DocumentEditor::LinesMayOpen() {
    if (!core::DocumentDate.empty() && CustomerShown()) return true;
    RefuseWithoutCustomer();
    return false;
}

void DocumentEditor::RefuseWithoutCustomer() {
    core::MsgBox(kNeedCustomer);
    Text1(1).SetFocus();
}

void DocumentEditor::ShowLines(int list, const std::vector<std::string>& lines,
                               double (*lineTotal)(std::string_view), int totalLabel,
                               std::string_view ending) {
    List1(list).Clear();
    double sum = 0;
    for (const std::string& line : lines) {
        // The first empty line ends the list. With lines worth 10.00 and 5.50 before an empty one,
        // two lines are listed and the total is 15.50, whatever stands further on.
        if (line.empty()) break;
        List1(list).AddItem(line);
        sum += lineTotal(line);
    }
    Label1(totalLabel).SetCaption(TotalCaption(sum, ending));
}

void DocumentEditor::ShowServiceLines(std::string_view ending) {
    ShowLines(1, core::ServiceLines, ServiceLineTotal, 28, ending);
}

void DocumentEditor::Command2_Click() {
    if (!LinesMayOpen()) return;
    // The editor works on ServiceLines, so the list and its total are drawn again from there once
    // it closes.
    core::OpenScreen("InvServs");
    ShowServiceLines("Ex");
}

void DocumentEditor::Command5_Click() {
    // Only listed lines count as work to lose: a screen with nothing but header boxes filled
    // closes without the question.
    if ((List1(0).ListCount() > 0 || List1(1).ListCount() > 0 || List1(2).ListCount() > 0) &&
        core::MsgBox(exitQuestion_, ui::vbYesNo) != ui::vbYes)
        return;
    Unload();
}

void DocumentEditor::OpenFreightCalculator(int caller, bool needsCustomer) {
    // Freight needs something to charge: a first product line or at least one listed job task. The
    // customer matters only when the caller asks for it.
    if ((needsCustomer && !CustomerShown()) || (core::ProductLines[0].empty() && List1(2).ListCount() == 0)) {
        core::MsgBox("Need customer and Product(s) first!");
        Text1(1).SetFocus();
        return;
    }
    CalculateFreight::FreightMode = caller;
    // The attached job's tasks, as listed, are charged freight with the product lines.
    CalculateFreight::ListedTasks = List1(2).ListCount();
    // The calculator writes its result straight into this screen's freight label. The callback
    // holds `this`, so it is removed as soon as the calculator closes and cannot outlive the
    // editor.
    CalculateFreight::ShowFreight = [this](std::string_view text) { Label1(35).SetCaption(text); };
    core::OpenScreen("CalculateFreight");
    CalculateFreight::ShowFreight = nullptr;
}

void DocumentEditor::Command6_Click() {
    // Brings DocumentDate in line with the date box before the totals are worked out.
    TakeShownDate();
    core::GstFree = Combo1(0).ListIndex();
    core::DocumentTotalArray = ShownTotals();
    core::OpenScreen("FullDet");
}

// --- the attached job ------------------------------------------------------------------------

std::string DocumentEditor::LoadJobCharges() {
    // Needs JobNumber set beforehand. The record is copied out of RecordBuffer, since the next
    // lookup overwrites it.
    core::FindRecord(jobs::JobNumber, kJob);
    const std::string job = core::RecordBuffer;
    // Order matters: ShowJobTotals reads the job date at place 1 and the discount at place 3.
    jobs::JobCharges = {jobs::JobNumber, records::Job.get(job, "DATE"), records::Job.get(job, "DUEDATE"),
                        records::Job.get(job, "DISCOUNT")};
    return job;
}

void DocumentEditor::ListTask(const std::string& task, int n) {
    auto& totals = jobs::JobTaskTotals;
    const int quantity = core::ParseInt(records::Task.get(task, "QTY"));
    totals[1] += quantity * core::FieldVal8(task, records::Task.field("COSTEACH").position);
    totals[2] += quantity * core::FieldVal8(task, records::Task.field("PRICEEX").position);
    totals[4] += quantity * core::FieldVal8(task, records::Task.field("GSTEACH").position);
    List1(2).AddItem(core::FormatIntBlank(n, 2) + " " + records::Task.get(task, "QTY") + " " +
                     records::Task.get(task, "DESCRIPTN"));
}

void DocumentEditor::ShowJobTotals() {
    auto& totals = jobs::JobTaskTotals;
    // Run after the last ListTask, since place 3, the price with GST, comes from the finished
    // sums.
    totals[3] = totals[2] + totals[4];
    // Zero stands unless the document is taxable, so a discount on a GST free or export document
    // carries no GST. Otherwise the rate is the one for the job's date, not the document's.
    core::GstRate = 0;
    if (Combo1(0).ListIndex() == 0) {
        core::GstFree = 0;
        core::GetGstRate(jobs::JobCharges[1]);
    }
    // Place 5 is the discount and place 6 the GST on it. With tasks of 200.00, a discount that
    // comes to 20.00 and a rate of 0.1, place 6 is 2.00 and the label shows 180.00.
    totals[5] = core::AmountOrPercent(jobs::JobCharges[3], totals[2]);
    totals[6] = totals[5] * core::GstRate;
    Label1(29).SetCaption(TotalCaption(totals[2] - totals[5], "Ex"));
}

// --- the stored document and the deposit -----------------------------------------------------

void DocumentEditor::ShowStoredHeader(const records::Layout& layout, const std::string& record) {
    auto field = [&](const char* name) { return layout.get(record, name); };
    SetBoxText(2, core::DateToDisplay(field("DATE")));
    // The order number is stored in two pieces, the field itself and a tail elsewhere in the
    // record, and is joined here for the box.
    SetBoxText(3, core::Trim(field("ORDERNUM")) +
                      core::Trim(RecordPart(record, records::kInvoiceOrderTailPosition,
                                            records::kInvoiceOrderTailWidth)));
    SetBoxText(4, core::Trim(field("DEPT")));
    SetBoxText(5, core::Trim(field("REFERENCE")));
    SetBoxText(6, core::Trim(field("DISCOUNT")));
    Label2.SetCaption(core::Trim(field("DEPOSIT")));
}

void DocumentEditor::ShowStoredTexts(const records::Layout& texts, const std::string& number) {
    for (const auto& [flag, combo] :
         {std::pair{records::kDeliveryInstructionFlag, 2}, std::pair{records::kCommentFlag, 1}}) {
        const bool found = core::FindRecord(number + flag, kDocumentTexts) == 0;
        // A text that is not found empties the combo, so that nothing of the document shown before
        // remains.
        Combo1(combo).SetText(found ? texts.get(core::RecordBuffer, "DESCRIPTN") : "");
    }
}

// On success RecordBuffer holds the customer. The table stays on the search-key tag, so the caller
// has to switch it back before looking up a code.
bool DocumentEditor::FindBoxCustomer() {
    SetBoxText(1, core::UpperCase(core::PadRight(Text1(1).Text(), 10)));
    SelectTag(kCustomer, kCustomerSearchKeyTag);
    return core::FindRecord(Text1(1).Text(), kCustomer) == 0;
}

std::string DocumentEditor::StoredCustomerCode(const records::Layout& layout, const std::string& record) {
    const std::string branch = layout.get(record, "BRANCHCODE");
    // A branch code other than zero wins: BRANCHCODE 000210 with CUSTCODE 000050 gives 000210,
    // while 000000 gives 000050.
    return core::NumericValue(branch) != 0 ? branch : layout.get(record, "CUSTCODE");
}

// Expects the customer table on its code tag. When the customer is not found, Missing means the
// user goes on without one and Declined that loading should stop; in both cases MasterRecord and
// the customer box keep their earlier contents.
DocumentEditor::StoredCustomer DocumentEditor::ShowStoredCustomer(const std::string& code,
                                                                  std::string_view document) {
    if (core::FindRecord(code, kCustomer) != 0) {
        const std::string question = "Problem: Customer referenced in this " + std::string(document) +
                                     " was not found!  Proceed anyway?";
        return core::MsgBox(question, ui::vbYesNo) == ui::vbYes ? StoredCustomer::Missing
                                                                : StoredCustomer::Declined;
    }
    core::MasterRecord = core::RecordBuffer;
    SetBoxText(1, records::Customer.get(core::MasterRecord, "SEARCHKEY"));
    return StoredCustomer::Shown;
}

// Values are taken as they stand on the screen, unchecked. The customer code comes from the label
// of the customer found, not from the search box, which may hold newer text. The e-mail box and
// the ID order tick have different numbers in the two editors.
void DocumentEditor::ReadHeader(DocumentHeaderEntry& e, int emailBox, int idOrderTick) const {
    e.number = Text1(0).Text();
    e.customerCode = Label1(19).Caption();
    e.orderNumber = Text1(3).Text();
    e.department = Text1(4).Text();
    e.reference = Text1(5).Text();
    e.discount = Text1(6).Text();
    e.email = Text1(emailBox).Text();
    e.deposit = Label2.Caption();
    e.comment = Combo1(1).Text();
    e.deliveryInstruction = Combo1(2).Text();
    e.printAsPdf = Check1(0).Value() == ui::vbChecked;
    e.urgent = Check1(4).Value() == ui::vbChecked;
    e.idOrder = Check1(idOrderTick).Value() == ui::vbChecked;
}

void DocumentEditor::PrintSavedAndClose(const std::string& header, const std::string& customerRecord,
                                        const std::string& emailAddress, const std::string& attachmentDate,
                                        bool quote) {
    // The entry screen's tables go first, as printing opens its own set below. No lookup on this
    // screen may follow, and the form is unloaded last because its ticks are still read.
    core::CloseAllTables();
    // Set here, not left from the menu: the print and its failure message read which document it is.
    core::DocumentKind = quote ? 1 : 0;
    EmailMode = Check1(0).Value() == ui::vbChecked ? 1 : 0;
    EmailCustomerRecord = customerRecord;
    core::EmailAddress = emailAddress;
    // The e-mail block names the attachment by PeriodTo, as a report run's documents are.
    if (!attachmentDate.empty()) core::PeriodTo = attachmentDate;
    OpenDocumentPrintSet(quote);
    // This number differs from DocumentKind: a quote is 1 in both, but an invoice is 2 here and 0
    // there.
    PrintFromEntryScreen(header, quote ? 1 : 2);
    Unload();
}

void DocumentEditor::StartDeposit() {
    core::DepositMode = 1;
    // Emptied so that no earlier pick can pass for an amount when EndDeposit reads it.
    core::PickedText.clear();
    core::DepositCustomerKey = Text1(1).Text();
    // Frees the product group slot for the deposit and clears both handles, so nothing points at
    // the closed table. EndDeposit does not open it again; that is left to the caller.
    table::d4close(Slot(kProdGrp));
    core::DataHandles[kProdGrp] = nullptr;
    core::IndexHandles[kProdGrp] = nullptr;
}

void DocumentEditor::EndDeposit() {
    core::DepositMode = 0;
    // The amount comes back in PickedText and is kept only in this label, from which DepositText
    // and ReadHeader take it.
    Label2.SetCaption(core::FormatMoney(core::NumericValue(core::PickedText), 8));
}

} // namespace sales
