/*
 * Runs the entry screen on which an invoice is typed in, loaded by number, saved and printed. The
 * constructor builds the widgets and ties their events to handlers; Form_Load opens the tables and
 * fills the combos. Leaving a header box drives the work: the number box clears the lines and may
 * load a stored invoice, the customer box fills the customer panel, and the date box sets the
 * document date that the line buttons insist on. Lines, job totals and document state live in
 * globals shared with the screens opened from here, which hand results back the same way. While
 * core::PickListState is 3, the change and tick handlers do nothing, so code can write to the
 * controls.
 */
#include "Invoice.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>
#include <vector>

#include "core/dates.h"
#include "core/document_counters.h"
#include "core/formats.h"
#include "core/formula_file.h"
#include "core/gst_rates.h"
#include "core/numbered_files.h"
#include "core/picklists/pick_lists.h"
#include "core/run_state.h"
#include "core/screen_registry.h"
#include "core/table_access.h"
#include "Dispatch.h"
#include "document_lines.h"
#include "document_print.h"
#include "invoice_fields.h"
#include "invoice_save.h"
#include "invoice_slots.h"
#include "main/customers/customer_fields.h"
#include "main/jobs/task_state.h"
#include "platform/table/table.h"
#include "platform/ui/app.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/vb.h"
#include "records/customer.h"
#include "records/delivery_instructions.h"
#include "records/invdeliv.h"
#include "records/invoice.h"
#include "records/invprod.h"
#include "records/invserv.h"
#include "records/job.h"
#include "records/product.h"
#include "records/standard_texts.h"
#include "records/task.h"

namespace sales {
namespace {

using namespace invoice_slots;

constexpr const char* kCaption =
    "Invoice    F2=Notes   F3=Customer   F4=Product   F5=Add Cust   <F6> UnFin   <F9>C  Notes";
// The row number, counted from 0, serves as the tax code: InvThere selects a row by the stored
// TAXCODE, and row 0 is the one for which a GST rate is looked up. Reordering the rows would
// change what stored invoices show.
constexpr const char* kTaxCodes[] = {"1  Taxable Supply", "2  GST free Supply", "3  Export",
                                     "4  Input Taxed Supply"};
// Not a number, so a test for a customer code above zero has to let it through by name, as
// CustomerShown does.
constexpr const char* kCashCustomer = "$$$$$$";
constexpr const char* kNeedCustomer = "Need customer/date first!";
constexpr int kPickListCaller = 2;
constexpr int kTypeFile = 1;
constexpr int kTypeRecordLength = 20;
constexpr int kInvoiceCounter = 1;
constexpr size_t kLongestText = 110;
constexpr size_t kScratchAPlaces = 251;
// Red is in the lowest byte, as ButtonFace packs it: red C0, green FF, blue C0, a pale green.
constexpr std::uint32_t kDispatchedColour = 0x00C0FFC0;
// Fixed captions take label indexes from here upwards, clear of the labels 3 to 35 that the
// handlers address by number.
constexpr int kFirstCaptionLabel = 100;

// The text boxes: index, longest entry, caption.
struct Box {
    int index;
    int length;
    const char* caption;
};
// The constructor finds a caption by position in this table but creates the box by its index
// member, so entry n has to describe box n.
constexpr Box kBoxes[] = {
    {0, 8, "Invoice No."}, {1, 10, "Customer"}, {2, 10, "Date"},     {3, 13, "Order #"},
    {4, 6, "Dept #"},      {5, 30, "Reference "}, {6, 8, "Discount"}, {7, 4, "Rep Commission %"},
    {8, 44, "Email"},
};

// Positions count from 1: Mid("ABCDEF", 2, 3) gives "BCD". A start past the end gives an empty
// string, and a length that runs over the end is cut short, so short records need no check by the
// caller.
std::string Mid(std::string_view text, int position, int length) {
    const auto start = static_cast<size_t>(position - 1);
    if (start >= text.size()) return {};
    return std::string(text.substr(start, static_cast<size_t>(length)));
}

// Strips blanks from the front and leaves those at the end; a text of nothing but blanks comes
// back empty.
std::string TrimLeft(std::string_view text) {
    const size_t first = text.find_first_not_of(' ');
    return first == std::string_view::npos ? std::string() : std::string(text.substr(first));
}

// Fetch the handle at the moment of use and do not keep it: Command8_Click closes one slot, sets
// it to null and opens the table again later.
table::Data4* Slot(int slot) {
    return core::DataHandles[static_cast<size_t>(slot)];
}

// The chosen tag stays in force for later searches of that table. Callers that switch away from
// the usual one have to switch back, or the next FindRecord would look its key up in the wrong
// order.
void SelectTag(int slot, int tagSlot) {
    table::d4tagSelect(Slot(slot), core::TagHandles[static_cast<size_t>(tagSlot)]);
}

// "  Total $" and the amount as the totals labels show it.
std::string TotalCaption(double sum, std::string_view ending) {
    return "  Total $" + core::Trim(core::FormatMoney(sum, 8)) + " " + std::string(ending);
}

// The system's button face, as the dispatch label shows "Not Dispatched" on it.
std::uint32_t ButtonFace() {
    // Packs the colour with red lowest and blue highest: red 255, green 128, blue 0 becomes
    // 0x000080FF.
    const QColor c = QApplication::palette().color(QPalette::Button);
    return static_cast<std::uint32_t>(c.red()) | static_cast<std::uint32_t>(c.green()) << 8 |
           static_cast<std::uint32_t>(c.blue()) << 16;
}

QImage StandardPicture(QStyle::StandardPixmap which) {
    return QApplication::style()->standardIcon(which).pixmap(20, 20).toImage();
}

// A service line of the stored invoice from its Invserv record.
std::string LoadedServiceLine(std::string_view stored) {
    const std::string quantity = records::Invserv.get(stored, "QTY");
    const double price = core::NumericValue(records::Invserv.get(stored, "PRICE"));
    // ShowServiceLines later reads the amount from position 70 of this string, so the order of the
    // parts, their widths and the single blanks are a fixed layout and not just for show.
    return records::Invserv.get(stored, "DESCRIPTN") + " " + quantity + " " + core::FormatMoney(price, 8) + " " +
           core::FormatMoney(core::NumericValue(quantity) * price, 8);
}

} // namespace

// Creates the controls first, then places them, and ties the events last, so that values set while
// building reach no handler of this class.
Invoice::Invoice() : ui::Form("Invoice") {
    KeyPreview = true;
    SetCaption(kCaption);

    for (const Box& b : kBoxes) {
        ui::TextBox& box = Text1.Add(b.index);
        // Box 3 stops at 13 characters, the same width to which LeaveOrderNumber pads the order
        // number in its search key.
        box.SetMaxLength(b.length);
        box.SetFontName("Courier New");
        box.SetFontSize(9);
    }
    Text1(6).SetToolTipText(
        "If first or last character is  '%'  then percent else  enter discount amount");
    for (int i = 0; i < 3; ++i)
        Combo1.Add(i);
    // The tax code can be picked but not typed. The comment and delivery combos take free text,
    // which is why Combo1_LostFocus checks the length.
    Combo1(0).SetStyle(ui::ComboBox::DropDownList);
    for (int i = 1; i < 3; ++i) {
        Combo1(i).SetFontName("Courier New");
        Combo1(i).SetFontSize(9);
    }
    // The position in this list is the tick's index, and Command4_Click, Check1_Click and InvThere
    // all use those numbers: 3 is unfinished, 4 is urgent.
    const char* ticks[] = {"Print as PDF", "Consignment", "Proforma", "Unfinished", "URGENT", "ID Order"};
    for (int i = 0; i < 6; ++i)
        Check1.Add(i).SetCaption(ticks[i]);
    Check1(0).SetToolTipText("When printing invoice will email PDF file");
    // Urgent belongs to unfinished invoices, so it stays hidden until Check1_Click or InvThere
    // meets one.
    Check1(4).SetVisible(false);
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
    for (int i : {3, 11, 16, 18, 19, 21, 22, 23, 24, 26, 27, 28, 29, 31, 32, 33, 34, 35})
        Label1.Add(i);
    for (int i = 0; i < 3; ++i)
        Image1.Add(i);
    Image1(0).SetPicture(StandardPicture(QStyle::SP_FileDialogDetailedView));
    Image1(1).SetPicture(StandardPicture(QStyle::SP_FileDialogListView));
    Image1(2).SetPicture(StandardPicture(QStyle::SP_DirIcon));

    int nextCaption = kFirstCaptionLabel;
    // Makes a new label on each call and counts the index up, so the order of the calls below
    // decides the numbers. No handler refers to them.
    auto caption = [&](const char* text) -> QWidget* {
        ui::Label& label = Label1.Add(nextCaption++);
        label.SetCaption(text);
        return label.widget();
    };
    auto boxCaption = [&](int box) { return caption(kBoxes[box].caption); };

    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(10, 10, 10, 10);
    page->setSpacing(8);

    // The header boxes on the left, the customer found on the right.
    auto* top = new QHBoxLayout;
    top->setSpacing(20);
    auto* header = new QGridLayout;
    header->setHorizontalSpacing(8);
    header->setVerticalSpacing(4);
    // The last widget of a grid row carries the row++; a widget added to a row has to go before
    // that one.
    int row = 0;
    header->addWidget(boxCaption(0), row, 0);
    header->addWidget(Text1(0).widget(), row, 1);
    header->addWidget(caption("Leave blank for new Invoice"), row++, 2, 1, 4);
    header->addWidget(caption("Next Invoice Number"), row, 0);
    header->addWidget(Label1(3).widget(), row, 1);
    header->addWidget(caption("Orig Inv   #"), row, 2);
    header->addWidget(Label1(31).widget(), row++, 3);
    header->addWidget(boxCaption(1), row, 0);
    header->addWidget(Text1(1).widget(), row++, 1);
    header->addWidget(boxCaption(2), row, 0);
    header->addWidget(Text1(2).widget(), row, 1);
    header->addWidget(boxCaption(3), row, 2);
    header->addWidget(Text1(3).widget(), row, 3);
    header->addWidget(boxCaption(4), row, 4);
    header->addWidget(Text1(4).widget(), row++, 5);
    header->addWidget(boxCaption(5), row, 0);
    header->addWidget(Text1(5).widget(), row++, 1, 1, 5);
    header->addWidget(boxCaption(6), row, 0);
    header->addWidget(Text1(6).widget(), row, 1);
    header->addWidget(boxCaption(7), row, 2);
    header->addWidget(Text1(7).widget(), row++, 3);
    header->addWidget(boxCaption(8), row, 0);
    header->addWidget(Text1(8).widget(), row++, 1, 1, 5);
    header->addWidget(caption("Tax Code"), row, 0);
    header->addWidget(Combo1(0).widget(), row++, 1, 1, 3);
    header->addWidget(caption("Comments"), row, 0);
    header->addWidget(Combo1(1).widget(), row++, 1, 1, 5);
    header->addWidget(caption("Delivery Instructions"), row, 0);
    header->addWidget(Combo1(2).widget(), row++, 1, 1, 5);
    header->setColumnStretch(5, 1);
    // Widths are in digits of the box font plus 12 pixels for the frame, with some room to spare:
    // the 8-digit number box gets 11 digits.
    const int charWidth = QFontMetrics(Text1(0).widget()->font()).horizontalAdvance('0');
    for (int i : {0, 2, 6})
        Text1(i).widget()->setFixedWidth(charWidth * 11 + 12);
    Text1(1).widget()->setFixedWidth(charWidth * 12 + 12);
    Text1(3).widget()->setFixedWidth(charWidth * 14 + 12);
    Text1(4).widget()->setFixedWidth(charWidth * 7 + 12);
    Text1(7).widget()->setFixedWidth(charWidth * 5 + 12);
    Combo1(1).widget()->setMinimumWidth(charWidth * 60);
    top->addLayout(header, 3);

    auto* customer = new QGridLayout;
    customer->setHorizontalSpacing(8);
    customer->setVerticalSpacing(3);
    row = 0;
    Label1(19).SetFontBold(true);
    Label1(16).SetFontBold(true);
    customer->addWidget(Label1(19).widget(), row, 0);
    customer->addWidget(Label1(16).widget(), row++, 1, 1, 2);
    customer->addWidget(Label1(22).widget(), row++, 0, 1, 3);
    customer->addWidget(Label1(21).widget(), row++, 0, 1, 3);
    customer->addWidget(Label1(23).widget(), row++, 0, 1, 3);
    customer->addWidget(Label1(24).widget(), row++, 0, 1, 3);
    // Fixed pitch in both labels keeps the headings over the amounts, which CustomerLookup writes
    // in columns of 12 characters.
    for (int i : {32, 33}) {
        Label1(i).SetFontName("Courier New");
        Label1(i).SetFontSize(8.25);
    }
    Label1(33).SetCaption("   30 Day       60 Day      90 Day");
    customer->addWidget(Label1(33).widget(), row++, 0, 1, 3);
    customer->addWidget(Label1(32).widget(), row++, 0, 1, 3);
    customer->addWidget(Label1(26).widget(), row++, 0, 1, 3);
    auto* tickRow = new QGridLayout;
    tickRow->setHorizontalSpacing(12);
    // Three ticks to a row: tick 4 lands in row 1, column 1.
    for (int i = 0; i < 6; ++i)
        tickRow->addWidget(Check1(i).widget(), i / 3, i % 3);
    customer->addLayout(tickRow, row++, 0, 1, 3);
    Label1(18).SetAlignment(2);
    Label1(18).widget()->setMinimumWidth(130);
    customer->addWidget(Label1(18).widget(), row, 0);
    customer->addWidget(Label1(34).widget(), row++, 1, 1, 2);
    customer->setRowStretch(row, 1);
    customer->setColumnStretch(2, 1);
    top->addLayout(customer, 2);
    page->addLayout(top);

    // The three lists, each under its button and totals.
    auto listHead = [&](ui::CommandButton& button, ui::Image& image, std::initializer_list<ui::Label*> labels) {
        auto* head = new QHBoxLayout;
        head->setSpacing(8);
        head->addWidget(image.widget());
        head->addWidget(button.widget());
        head->addStretch(1);
        for (ui::Label* label : labels)
            head->addWidget(label->widget());
        return head;
    };
    Command1.SetCaption("&Products");
    Command2.SetCaption("&Services");
    Command3.SetCaption("&Job ");
    Label1(27).SetToolTipText("Before Discount");
    Label1(28).SetToolTipText("Before Discount");
    Label1(29).SetToolTipText("After  Job  Discount");
    page->addLayout(listHead(Command1, Image1(0), {&Label1(11), &Label1(27)}));
    const int lineHeight = QFontMetrics(List1(0).widget()->font()).height();
    // Room for 80 characters and 8 rows. The amount that ShowProductLines adds up ends at column
    // 67, so it is in view without scrolling.
    List1(0).widget()->setMinimumSize(QFontMetrics(List1(0).widget()->font()).horizontalAdvance(QString(80, '0')),
                                      lineHeight * 8 + 8);
    page->addWidget(List1(0).widget(), 2);
    auto* lower = new QHBoxLayout;
    lower->setSpacing(12);
    auto* services = new QVBoxLayout;
    services->addLayout(listHead(Command2, Image1(1), {&Label1(28)}));
    services->addWidget(List1(1).widget());
    lower->addLayout(services, 3);
    auto* job = new QVBoxLayout;
    job->addLayout(listHead(Command3, Image1(2), {&Label1(29)}));
    job->addWidget(List1(2).widget());
    lower->addLayout(job, 2);
    for (int i : {1, 2})
        List1(i).widget()->setMinimumHeight(lineHeight * 4 + 8);
    page->addLayout(lower, 1);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    Command8.SetCaption("&Deposit");
    Label2.SetAlignment(1);
    Label2.widget()->setMinimumWidth(70);
    Command7.SetCaption("Freight  Calc");
    Label1(35).SetAlignment(1);
    Label1(35).widget()->setMinimumWidth(70);
    Command6.SetCaption("Show Detail");
    Command9.SetCaption("Dispatch Information");
    Command4.SetCaption("Sa&ve");
    Command5.SetCaption("E&xit");
    buttons->addWidget(Command8.widget());
    buttons->addWidget(Label2.widget());
    buttons->addSpacing(12);
    buttons->addWidget(Command7.widget());
    buttons->addWidget(Label1(35).widget());
    buttons->addSpacing(12);
    buttons->addWidget(Command6.widget());
    buttons->addWidget(Command9.widget());
    buttons->addStretch(1);
    buttons->addWidget(Command4.widget());
    buttons->addWidget(Command5.widget());
    page->addLayout(buttons);

    Command1.On().Click = [this](int) { Command1_Click(); };
    Command2.On().Click = [this](int) { Command2_Click(); };
    Command3.On().Click = [this](int) { Command3_Click(); };
    Command4.On().Click = [this](int) { Command4_Click(); };
    Command5.On().Click = [this](int) { Command5_Click(); };
    Command6.On().Click = [this](int) { Command6_Click(); };
    Command7.On().Click = [this](int) { Command7_Click(); };
    Command8.On().Click = [this](int) { Command8_Click(); };
    Command9.On().Click = [this](int) { Command9_Click(); };
    // The pictures act as their buttons do: 0 for products, 1 for services, 2 for the job.
    Image1.On().MouseDown = [this](int Index, int, int, int, int) {
        if (Index == 0) Command1_Click();
        else if (Index == 1) Command2_Click();
        else Command3_Click();
    };
    Check1.On().Click = [this](int Index) { Check1_Click(Index); };
    Combo1.On().KeyPress = [this](int Index, int& KeyAscii) { Combo1_KeyPress(Index, KeyAscii); };
    Combo1.On().LostFocus = [this](int Index) { Combo1_LostFocus(Index); };
    Text1.On().Change = [this](int Index) { Text1_Change(Index); };
    Text1.On().GotFocus = [this](int Index) { Text1_GotFocus(Index); };
    Text1.On().KeyDown = [this](int Index, int& KeyCode, int Shift) { Text1_KeyDown(Index, KeyCode, Shift); };
    Text1.On().KeyPress = [this](int Index, int& KeyAscii) { Text1_KeyPress(Index, KeyAscii); };
    Text1.On().LostFocus = [this](int Index) { Text1_LostFocus(Index); };
    // A click on a row counts the same as ticking it; both end in List2_ItemCheck. Index -1 means
    // that no row is selected.
    List2.On().Click = [this](int) {
        if (List2.ListIndex() >= 0) List2_ItemCheck(List2.ListIndex());
    };
    List2.On().ItemCheck = [this](int, int Item) { List2_ItemCheck(Item); };
}

Invoice::~Invoice() {
    // Form_Unload does this as well. Repeating it here keeps the registry from holding a pointer
    // to a destroyed form if the form goes without being unloaded.
    SetDocumentScreen(0, nullptr);
}

void Invoice::Form_Resize() {
    // The type-ahead list floats under the customer box.
    QWidget* box = Text1(1).widget();
    // Text1_Change calls this method too, so the list is put back under the box when typing
    // refreshes it. mapTo is needed because the list's position counts from the form and not from
    // the box's own corner.
    List2.widget()->move(box->mapTo(this, QPoint(0, box->height())));
    List2.widget()->setFixedWidth(QFontMetrics(List2.widget()->font()).horizontalAdvance(QString(56, '0')) + 30);
    List2.widget()->raise();
}

// --- opening and closing ---------------------------------------------------------------------

void Invoice::Form_Load() {
    // Set again at closing; while it is true the lost-focus handlers return at once.
    unloading_ = false;
    // An empty string marks the end of the lines, so blanking each place also empties the list.
    core::ProductLines.assign(core::kProductLinePlaces, "");
    core::ServiceLines.assign(core::kServiceLinePlaces, "");
    core::LineScratchA.assign(kScratchAPlaces, "");
    jobs::JobTaskList = {};
    jobs::JobTaskTotals = {};
    core::HotKeyCountdown = 0;
    core::DocumentState = 0;
    core::InvoiceCheckState = 0;
    core::LoadFormulaRecord();
    core::MasterRecord.clear();
    core::CustomerCaller = 0;
    core::CustSrchCaller = 1;

    // Without the tables the combos stay empty and the form is not registered as the document
    // screen.
    if (!OpenInvoiceTables()) return;

    // The standard comments, then the standard delivery instructions, each in the order of the
    // first 30 characters of their texts.
    for (const auto& [flag, combo] : {std::pair{records::kCommentFlag, 1}, std::pair{records::kDeliveryInstructionFlag, 2}}) {
        table::Data4* texts = Slot(kDelivIns);
        // r4after means that the exact key was not found and the table stands on the next higher
        // one. That record is still looked at, and the flag test below ends the loop if it belongs
        // to another group.
        for (int rc = table::d4seek(texts, std::string(1, flag)); rc == table::r4success || rc == table::r4after;
             rc = table::d4skip(texts, 1)) {
            const std::string record = core::GetRecord(kDelivIns);
            if (records::DelivIns.get(record, "FLAG") != std::string(1, flag)) break;
            Combo1(combo).AddItem(records::DelivIns.get(record, "DESCRIPTN"));
        }
    }
    for (const char* code : kTaxCodes)
        Combo1(0).AddItem(code);
    // Row 0, the taxable one, is the starting choice; ClearForNextInvoice goes back to it.
    Combo1(0).SetListIndex(0);
    if (!core::LastConvertedInvoice.empty())
        Label1(34).SetCaption("Last Unfinished Invoice # " + core::LastConvertedInvoice);
    DispatchInfo("");
    Command6.SetEnabled(false);
    SetDocumentScreen(0, this);
}

void Invoice::Form_Unload(int& Cancel) {
    (void)Cancel;
    // Must come before the tables close: closing can take the focus from a box, and its lost-focus
    // handler would otherwise search tables that are no longer open.
    unloading_ = true;
    List2.SetVisible(false);
    core::DocumentState = 0;
    core::InvoiceCheckState = 0;
    SetDocumentScreen(0, nullptr);
    core::CloseAllTables();
}

// Counted from 0 in the order of kTaxCodes, so 0 means a taxable supply.
int Invoice::TaxCodeIndex() const {
    return Combo1(0).ListIndex();
}

std::string Invoice::DepositText() const {
    return Label2.Caption();
}

std::string Invoice::DiscountText() const {
    return Text1(6).Text();
}

void Invoice::SetFreightText(std::string_view text) {
    Label1(35).SetCaption(text);
}

void Invoice::SetBoxText(int index, std::string_view text) {
    // The earlier state is put back rather than 0, so a caller that has already muted the handlers
    // stays muted after this returns.
    const int state = std::exchange(core::PickListState, 3);
    Text1(index).SetText(text);
    core::PickListState = state;
}

// --- keys ------------------------------------------------------------------------------------

void Invoice::Form_KeyDown(int& KeyCode, int Shift) {
    (void)Shift;
    switch (KeyCode) {
    case ui::vbKeyF2:
        core::NotesKey = Text1(0).Text();
        // A blank or zero number has no stored invoice to hang notes on, so the notes screen is
        // not opened.
        if (core::NumericValue(core::NotesKey) > 0) {
            core::NotesKey = "V" + Text1(0).Text();
            core::OpenScreen("CustNotes");
        }
        break;
    case ui::vbKeyF3:
        core::PickListOff = 1;
        // Emptied first, so that text left by an earlier screen is not taken for a pick when the
        // search is closed without one.
        core::NotesKey.clear();
        core::OpenScreen("CustSrch");
        if (!core::NotesKey.empty()) {
            List2.SetVisible(false);
            core::FindRecord(core::NotesKey, kCustomer);
            // Keeps Text1_Change from opening the pick list for text that is already a full pick.
            // CustomerLookup sets the state back to 0.
            core::PickListState = 3;
            // The search key is the 10 characters from position 8 of the customer record; the box
            // and CustomerLookup work with that key and not with the customer code.
            Text1(1).SetText(Mid(core::RecordBuffer, 8, 10));
            CustomerLookup();
            Text1(2).SetFocus();
        }
        break;
    case ui::vbKeyF4:
        core::OpenScreen("ProdSrch");
        break;
    case ui::vbKeyF5:
        core::PickListOff = 1;
        core::CustomerCaller = 1;
        core::OpenScreen("Customer");
        core::CustomerCaller = 0;
        if (!core::NotesKey.empty()) {
            core::PickListState = 3;
            Text1(1).SetText(core::NotesKey);
            CustomerLookup();
            Text1(2).SetFocus();
        }
        break;
    case ui::vbKeyF6:
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // The list shows invoices unless it is asked for quotes.
        core::PickedText.clear();
        core::OpenScreen("QuoteLst");
        if (!core::PickedText.empty()) {
            // Putting the number in the box loads nothing yet. The invoice is read when the box is
            // left and LeaveNumber runs.
            Text1(0).SetText(core::PickedText);
            Text1(0).SetFocus();
        }
        QApplication::restoreOverrideCursor();
        break;
    case ui::vbKeyF9:
        // Takes the code of the customer shown, while F2 takes the invoice number with a V in
        // front; the prefix keeps the two kinds of notes apart.
        core::NotesKey = Label1(19).Caption();
        if (core::NumericValue(core::NotesKey) > 0) core::OpenScreen("CustNotes");
        break;
    case ui::vbKeyEscape:
        // Cleared before the exit, so PickListHotKey below no longer sees the Escape.
        KeyCode = 0;
        Command5_Click();
        break;
    default:
        break;
    }
    // Runs after the switch for each key. An index of 0 or more, with the list in view, is treated
    // like a click on that row.
    const int picked = core::PickListHotKey(KeyCode, List2);
    if (picked >= 0 && List2.Visible()) List2_ItemCheck(picked);
    // F3 and F5 switch the pick list off for the time their screens are open; this switches it on
    // again.
    core::PickListOff = 0;
}

void Invoice::Text1_KeyPress(int Index, int& KeyAscii) {
    // Return steps from box 0 to 6 and then to the tax code. Moving the focus is what makes
    // Text1_LostFocus check the box being left. Boxes 7 and 8 let the key pass unchanged.
    if (KeyAscii != ui::vbKeyReturn) return;
    if (Index <= 5) {
        KeyAscii = 0;
        Text1(Index + 1).SetFocus();
    } else if (Index == 6) {
        KeyAscii = 0;
        Combo1(0).SetFocus();
    }
}

void Invoice::Text1_KeyDown(int Index, int& KeyCode, int Shift) {
    (void)Shift;
    // Follows the layout: boxes 2 to 4 share a row, so Down goes from them to box 5 below. From
    // box 6 it skips the tax code and goes to the comments, whereas Return stops at the tax code.
    if (KeyCode == ui::vbKeyDown) {
        if (Index == 0 || Index == 1 || Index == 5) Text1(Index + 1).SetFocus();
        else if (Index >= 2 && Index <= 4) Text1(5).SetFocus();
        else if (Index == 6) Combo1(1).SetFocus();
    } else if (KeyCode == ui::vbKeyUp) {
        if (Index >= 1 && Index <= 6) Text1(Index - 1).SetFocus();
    }
}

void Invoice::Combo1_KeyPress(int Index, int& KeyAscii) {
    if (KeyAscii != ui::vbKeyReturn) return;
    KeyAscii = 0;
    // Return goes from tax code to comments to delivery instructions, then to the Products button.
    if (Index < 2) Combo1(Index + 1).SetFocus();
    else Command1.SetFocus();
}

// --- lines -----------------------------------------------------------------------------------

bool Invoice::CustomerShown() const {
    // Label 19 holds the code of the customer last found, and CustomerLookup blanks it on a miss.
    // It therefore says more than the text in the box, which may not have been looked up yet.
    const std::string code = Label1(19).Caption();
    return code == kCashCustomer || static_cast<long>(core::NumericValue(code)) > 0;
}

// Rebuilds the list from core::ProductLines and totals it before any discount. The ending is the
// word after the amount.
void Invoice::ShowProductLines(std::string_view ending) {
    List1(0).Clear();
    double sum = 0;
    for (const std::string& line : core::ProductLines) {
        // Lines are filled without gaps from place 0, so the first empty one is the end; a gap
        // would hide the lines behind it.
        if (line.empty()) break;
        List1(0).AddItem(line);
        // The line amount is 9 characters wide, at positions 59 to 67 of the text; a change to the
        // line layout has to be followed here.
        sum += core::NumericValue(Mid(line, 59, 9));
    }
    Label1(27).SetCaption(TotalCaption(sum, ending));
}

// Works like ShowProductLines, except that the amount starts at position 70.
void Invoice::ShowServiceLines(std::string_view ending) {
    List1(1).Clear();
    double sum = 0;
    for (const std::string& line : core::ServiceLines) {
        if (line.empty()) break;
        List1(1).AddItem(line);
        sum += core::FieldVal8(line, 70);
    }
    Label1(28).SetCaption(TotalCaption(sum, ending));
}

void Invoice::Command1_Click() {
    // core::DocumentDate is set when the date box is left with a valid date, not while typing.
    // InvThere clears it after loading, so a stored invoice also needs a pass through the date box
    // before its lines can be edited.
    if (core::DocumentDate.empty() || !CustomerShown()) {
        ui::MsgBox(kNeedCustomer);
        Text1(1).SetFocus();
        return;
    }
    core::OpenScreen("InvProds");
    ShowProductLines("Ex");
    // The products screen leaves this text in NotesKey; after InvThere the same label shows the
    // number of product lines.
    Label1(11).SetCaption(core::NotesKey);
}

void Invoice::Command2_Click() {
    if (core::DocumentDate.empty() || !CustomerShown()) {
        ui::MsgBox(kNeedCustomer);
        Text1(1).SetFocus();
        return;
    }
    core::OpenScreen("InvServs");
    ShowServiceLines("Ex");
}

// --- the attached job ------------------------------------------------------------------------

void Invoice::Command3_Click() {
    // Wants a numeric code above or below zero and makes no exception for the cash customer, which
    // CustomerShown would accept.
    if (core::DocumentDate.empty() || static_cast<long>(core::NumericValue(Label1(19).Caption())) == 0) {
        ui::MsgBox(kNeedCustomer);
        Text1(1).SetFocus();
        return;
    }
    // State 1 is a finished standard invoice, as InvThere sets it; new, unfinished, consignment
    // and proforma ones pass.
    if (core::DocumentState == 1) {
        ui::MsgBox("Cannot Change a Job linked to a finished invoice / Cannot Add a Job to a finished invoice!");
        return;
    }
    // The job screen gets the customer code in MasterRecord, the invoice number in PickedText and
    // its answer place in WorkRecord. MasterRecord is needed for the full customer record again
    // afterwards, hence the new search below.
    core::MasterRecord = Label1(19).Caption();
    core::PickedText = Text1(0).Text();
    // Zero stands for no job. If the job screen leaves it unchanged, DropJob runs and removes a
    // job that was attached before.
    core::WorkRecord = "0";
    core::OpenScreen("AvailJob");
    // The order-number check and the freight calculator read the customer record here again.
    core::FindRecord(Label1(19).Caption(), kCustomer);
    core::MasterRecord = core::RecordBuffer;
    if (core::ParseInt(core::WorkRecord) != 0) {
        jobs::JobNumber = core::WorkRecord;
        GetTaskLst();
    } else {
        DropJob();
    }
}

void Invoice::DropJob() {
    // LoadedJobNumber is left alone, so the save still learns which job the invoice had when it
    // was loaded.
    jobs::JobNumber.clear();
    List1(2).Clear();
    Label1(29).SetCaption("");
    jobs::JobTaskTotals = {};
    Command3.SetCaption("&Job ");
}

// Reads the tasks of jobs::JobNumber, lists them and works out the job's totals, net of the job's
// own discount. Command3_Click and InvThere set the number before calling it.
void Invoice::GetTaskLst() {
    List1(2).Clear();
    Command3.SetCaption("&Job " + jobs::JobNumber);
    core::FindRecord(jobs::JobNumber, kJob);
    const std::string job = core::RecordBuffer;
    // By index: 0 is the job number, 1 its date, 2 the due date, 3 the discount. The GST rate and
    // the discount below are taken from places 1 and 3.
    jobs::JobCharges = {jobs::JobNumber, records::Job.get(job, "DATE"), records::Job.get(job, "DUEDATE"),
                        records::Job.get(job, "DISCOUNT")};
    core::PriceLevel = core::ParseInt(records::Job.get(job, "TRADE"));

    // Place 1 is cost, 2 price before GST, 3 price with GST, 4 GST, 5 discount, 6 the GST on the
    // discount. With 2 tasks at 50 plus 5 GST and 1 at 100 plus 10, place 2 is 200, 4 is 20 and 3
    // is 220; a discount of 20 at a rate of 0.1 makes place 6 2 and the label 180.
    auto& totals = jobs::JobTaskTotals;
    totals = {};
    // The field is compared at its full width, so the number is padded to 8 characters to match.
    const std::string number = core::PadRight(jobs::JobNumber, 8);
    table::Data4* tasks = Slot(kTask);
    int n = 0;
    for (int rc = core::FindRecord(jobs::JobNumber, kTask); rc == table::r4success; rc = table::d4skip(tasks, 1)) {
        const std::string task = core::GetRecord(kTask);
        // The records of one job follow each other in this order, so the first other number ends
        // the list.
        if (records::Task.get(task, "JOBNUM") != number) break;
        ++n;
        const int quantity = core::ParseInt(records::Task.get(task, "QTY"));
        totals[1] += quantity * core::FieldVal8(task, records::Task.field("COSTEACH").position);
        totals[2] += quantity * core::FieldVal8(task, records::Task.field("PRICEEX").position);
        totals[4] += quantity * core::FieldVal8(task, records::Task.field("GSTEACH").position);
        List1(2).AddItem(core::FormatIntBlank(n, 2) + " " + records::Task.get(task, "QTY") + " " +
                         records::Task.get(task, "DESCRIPTN"));
    }
    // Has to wait for the loop, since it adds the finished sums of places 2 and 4.
    totals[3] = totals[2] + totals[4];
    core::GstRate = 0;
    // The rate goes by the job's date. With a tax code other than the first it stays 0, and so
    // does the GST on the discount.
    if (Combo1(0).ListIndex() == 0) core::GetGstRate(jobs::JobCharges[1]);
    totals[5] = core::AmountOrPercent(jobs::JobCharges[3], totals[2]);
    totals[6] = totals[5] * core::GstRate;
    Label1(29).SetCaption(TotalCaption(totals[2] - totals[5], "Ex"));
}

// --- the other buttons -----------------------------------------------------------------------

void Invoice::Command4_Click() {
    InvoiceEntry e;
    e.number = Text1(0).Text();
    e.customerCode = Label1(19).Caption();
    e.orderNumber = Text1(3).Text();
    e.department = Text1(4).Text();
    e.reference = Text1(5).Text();
    e.discount = Text1(6).Text();
    e.commission = Text1(7).Text();
    e.email = Text1(8).Text();
    e.deposit = Label2.Caption();
    e.taxIndex = Combo1(0).ListIndex();
    e.comment = Combo1(1).Text();
    e.deliveryInstruction = Combo1(2).Text();
    auto ticked = [this](int i) { return Check1(i).Value() == ui::vbChecked; };
    e.printAsPdf = ticked(0);
    e.consignment = ticked(1);
    e.proforma = ticked(2);
    e.unfinished = ticked(3);
    e.urgent = ticked(4);
    e.idOrder = ticked(5);
    // Lets the save compare the job attached now with the one the invoice was loaded with.
    e.loadedJobNumber = LoadedJobNumber;

    // The save may change the entry itself: the PDF choice and the loaded job number are read back
    // from it below.
    const InvoiceSaveResult r = SaveInvoice(e);
    if (!e.printAsPdf) Check1(0).SetValue(ui::vbUnchecked);
    // Goes through SetBoxText as the other boxes do, and shows the date the save settled on
    // instead of the one typed.
    if (r.redated) SetBoxText(2, core::DateToDisplay(core::DocumentDate));
    // Cancelled ends without a message and Refused after one; in both cases the entries stay on
    // the screen for another try.
    if (r.outcome == InvoiceSaveResult::Cancelled) return;
    ui::MsgBox(r.message);
    if (r.outcome == InvoiceSaveResult::Refused) return;
    LoadedJobNumber = e.loadedJobNumber;
    // The screen is cleared before the print question. Printing works from the result r, so it
    // does not need the boxes any more, apart from the PDF tick, which the clearing spares.
    ClearForNextInvoice();
    // A deleted invoice goes straight back to the number box; the question is not asked because
    // the first test already decides.
    if (r.outcome == InvoiceSaveResult::Deleted || ui::MsgBox("Print Invoice?", ui::vbYesNo) != ui::vbYes) {
        Text1(0).SetFocus();
        return;
    }
    PrintSavedInvoice(r);
}

void Invoice::PrintSavedInvoice(const InvoiceSaveResult& saved) {
    // The entry tables are closed before the print set is opened, and the screen unloads at the
    // end instead of going on without them.
    core::CloseAllTables();
    // Read from the tick and not from the result; the save has already unticked it if the PDF
    // choice was withdrawn.
    EmailMode = Check1(0).Value() == ui::vbChecked ? 1 : 0;
    EmailCustomerRecord = saved.emailCustomerRecord;
    core::EmailAddress = saved.emailAddress;
    OpenDocumentPrintSet(false);
    PrintFromEntryScreen(saved.header, 2);
    Unload();
}

void Invoice::ClearForNextInvoice() {
    // Puts lines, totals, ticks, boxes and state back to those of a new invoice after a save.
    core::ProductLines.assign(core::kProductLinePlaces, "");
    core::ServiceLines.assign(core::kServiceLinePlaces, "");
    core::LineScratchA.assign(kScratchAPlaces, "");
    for (size_t i = 1; i <= 6; ++i)
        jobs::JobTaskTotals[i] = 0;
    Label1(31).SetCaption("");
    Label1(11).SetCaption("");
    // The boxes' and ticks' own handlers do nothing meanwhile.
    core::PickListState = 3;
    // Starts at 1 on purpose: tick 0, Print as PDF, is still needed by PrintSavedInvoice.
    for (int i = 1; i <= 5; ++i)
        Check1(i).SetValue(ui::vbUnchecked);
    // Set by hand, because Check1_Click, which would do it when tick 3 is cleared, is muted here.
    core::InvoiceCheckState = 0;
    for (int i = 27; i <= 29; ++i)
        Label1(i).SetCaption("");
    core::RetainedConsignmentNumber.clear();
    jobs::JobNumber.clear();
    for (int i = 0; i < 3; ++i)
        List1(i).Clear();
    Combo1(0).SetListIndex(0);
    Combo1(1).SetText("");
    Combo1(2).SetText("");
    for (int i = 0; i <= 8; ++i)
        Text1(i).SetText("");
    DispatchInfo("");
    // Ends the muting begun above; without this, typing a customer would no longer bring up the
    // pick list.
    core::PickListState = 0;
    Command3.SetCaption("&Job ");
    Label1(16).SetCaption("");
    core::DocumentState = 0;
    Label1(3).SetCaption(core::NextNumber(kInvoiceCounter, 0));
}

void Invoice::Command5_Click() {
    // Asks for confirmation when at least one list has a line; header boxes alone are dropped
    // without a question.
    if ((List1(0).ListCount() > 0 || List1(1).ListCount() > 0 || List1(2).ListCount() > 0) &&
        ui::MsgBox("Exit Invoice screen?  Are you sure?", ui::vbYesNo) != ui::vbYes)
        return;
    Unload();
}

void Invoice::Command6_Click() {
    // Passes the present tax code to the detail screen, as it may have been changed since the
    // global was last set.
    core::GstFree = Combo1(0).ListIndex();
    core::OpenScreen("FullDet");
}

void Invoice::Command7_Click() {
    // A job with tasks counts as goods to send, so product lines are not required when one is
    // attached.
    if (!CustomerShown() || (core::ProductLines[0].empty() && List1(2).ListCount() == 0)) {
        ui::MsgBox("Need customer and Product(s) first!");
        Text1(1).SetFocus();
        return;
    }
    // Tells the freight calculator that the invoice editor called it.
    core::LastResult = 0;
    core::OpenScreen("CalculateFreight");
}

void Invoice::Command8_Click() {
    // Searches need the key in capitals and at the full width of 10, the form CustomerLookup also
    // gives it.
    SetBoxText(1, core::UpperCase(core::PadRight(Text1(1).Text(), 10)));
    SelectTag(kCustomer, kCustomerSearchKeyTag);
    const int found = core::FindRecord(Text1(1).Text(), kCustomer);
    // Restored before the result is looked at, so the early return below also leaves the customer
    // table in its usual order.
    SelectTag(kCustomer, kCustomer);
    if (found != 0) {
        ui::MsgBox("Customer has not been entered!");
        return;
    }
    core::DepositMode = 1;
    // Emptied so that a receipts screen closed without an amount does not pass on an older pick as
    // the deposit.
    core::PickedText.clear();
    core::NotesKey = Text1(1).Text();
    // The receipts screen opens its own table in slot 3.
    table::d4close(Slot(kProdGrp));
    // The handles are set to null along with the close, so nobody uses the closed table through
    // them.
    core::DataHandles[kProdGrp] = nullptr;
    core::IndexHandles[kProdGrp] = nullptr;
    core::OpenScreen("Receipts");
    core::DepositMode = 0;
    Label2.SetCaption(core::FormatMoney(core::NumericValue(core::PickedText), 8));
    // What the receipts screen displaced: its receipt-number tag in tag slot 23 and slot 3.
    if (!core::TakeTag(kCustomer, "REPCODE", kCustomerRepTag)) return;
    core::OpenTable("Prodgrp", kProdGrp, "GroupNum", kProdGrp);
}

void Invoice::Command9_Click() {
    if (core::FindRecord(Text1(0).Text(), kInvoice) != 0) {
        ui::MsgBox("Invoice number does not exist!  ");
        return;
    }
    core::RecordBuffer = core::GetRecord(kInvoice);
    // The dispatch screen gets the record both as text in RecordBuffer and by its number in the
    // table.
    DispatchRecordNo = table::d4recNoLow(Slot(kInvoice));
    core::OpenScreen("Dispatch");
    // Shows the state found in RecordBuffer once the dispatch screen has returned, which may
    // differ from the record fetched above.
    DispatchInfo(core::RecordBuffer);
}

void Invoice::DispatchInfo(std::string_view record) {
    // Both branches set caption and colour, since the label may still show the state of the
    // invoice before.
    if (records::Invoice.get(record, "DISPATCHED") == "1") {
        Label1(18).SetCaption("Dispatched");
        Label1(18).SetBackColor(kDispatchedColour);
    } else {
        Label1(18).SetCaption("Not Dispatched");
        Label1(18).SetBackColor(ButtonFace());
    }
}

// --- the header boxes ------------------------------------------------------------------------

void Invoice::Text1_GotFocus(int Index) {
    // Going back to the number may mean another invoice, so the detail button is off until
    // CustomerLookup turns it on again.
    if (Index == 0) Command6.SetEnabled(false);
    if (Index == 1) {
        // Removes the padding that CustomerLookup added without setting off the pick list, then
        // lets typing bring it up again.
        core::PickListState = 3;
        Text1(1).SetText(core::Trim(Text1(1).Text()));
        core::PickListState = 0;
    }
    Text1(Index).SelectAll();
}

void Invoice::Text1_LostFocus(int Index) {
    // The focus also moves when the form closes, and by then the searches behind these cases must
    // not run.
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

void Invoice::Text1_Change(int Index) {
    // Only typing in the customer box should search; text put there by code comes with state 3.
    if (Index != 1 || core::PickListState == 3) return;
    core::CustomerPickList(Text1(1).Text(), List2, kPickListCaller, &Text1(1));
    Form_Resize();
    // State 2 after the call sends the focus to the date box. Leaving the customer box then runs
    // CustomerLookup, so it is not called here.
    if (core::PickListState == 2 && core::PickListOff == 0) Text1(2).SetFocus();
}

void Invoice::List2_ItemCheck(int Item) {
    if (Item < 0 || Item >= List2.ListCount()) return;
    core::PickListState = 3;
    // A row begins with the 10-character search key, which is what CustomerLookup needs.
    Text1(1).SetText(List2.List(Item).substr(0, 10));
    CustomerLookup();
    Text1(2).SetFocus();
    List2.SetVisible(false);
}

void Invoice::ClearLines() {
    // Empties the stored lines and the lists on screen together, as the Show methods would
    // otherwise bring old lines back.
    core::ProductLines.assign(core::kProductLinePlaces, "");
    core::ServiceLines.assign(core::kServiceLinePlaces, "");
    core::LineScratchA.assign(kScratchAPlaces, "");
    for (int i = 0; i < 3; ++i)
        List1(i).Clear();
}

void Invoice::LeaveNumber() {
    // "123" becomes "00000123". A new invoice ends up as "00000000", the value LeaveOrderNumber
    // tests for.
    SetBoxText(0, core::ZeroPad(Text1(0).Text(), 8));
    // From here on the method runs whether the number changed or not: passing through the box
    // discards the date, the e-mail address and the lines entered so far.
    core::DocumentDate.clear();
    SetBoxText(8, "");
    ClearLines();
    Command3.SetCaption("&Job ");
    Label1(29).SetCaption("");
    core::InvoiceBalanceAdjust = 0;
    if (core::NumericValue(Text1(0).Text()) != 0) {
        InvThere();
    } else {
        // Shows the next number for information; the box itself keeps its zeros, which mark the
        // invoice as new.
        Label1(3).SetCaption(core::NextNumber(kInvoiceCounter, 0));
        jobs::JobNumber.clear();
    }
}

void Invoice::CustomerLookup() {
    // Finds the customer by search key and fills the panel, or marks it as not selected. It runs
    // on leaving the box, after a pick and after F3 and F5, and it ends by hiding the list and
    // setting PickListState to 0.
    std::string text = Text1(1).Text();
    // A text beginning with *CASH is searched for exactly as it was typed, without capitals or
    // padding.
    if (text.substr(0, 5) != "*CASH") {
        text = core::UpperCase(core::PadRight(text, 10));
        SetBoxText(1, text);
    }
    SelectTag(kCustomer, kCustomerSearchKeyTag);
    const bool found = core::FindRecord(text, kCustomer) == 0;
    core::MasterRecord = core::RecordBuffer;
    if (!found) {
        // The blank code makes CustomerShown false, which blocks the line buttons.
        Label1(19).SetCaption("");
        Label1(16).SetCaption("Not selected");
        Label1(23).SetCaption("");
        Label1(24).SetCaption("");
        SetBoxText(7, "");
    } else {
        const std::string c = core::MasterRecord;
        auto field = [&c](const char* name) { return records::Customer.get(c, name); };
        // Trade customers get level 1, others level 0. For a stored invoice InvThere sets the
        // level from the invoice's own TRADE field.
        core::PriceLevel = field("TRADE") == "T" ? 1 : 0;
        // State 0 is a new invoice. A loaded one keeps its own e-mail address, delivery text and
        // commission, here and in the test further down.
        if (core::DocumentState == 0) SetBoxText(8, customers::CustomerEmail(c));
        Label1(19).SetCaption(field("CODE"));
        // The cash customer takes no job; the next customer may again.
        Command3.SetEnabled(field("CODE") != kCashCustomer);
        Label1(16).SetCaption(field("NAME"));
        std::string type(kTypeRecordLength, ' ');
        core::OpenDataFile("ctype", kTypeFile, kTypeRecordLength);
        // Type 0 means none is set: no record is read and the label gets 20 blanks.
        const int n = core::ParseInt(field("CUSTTYPE"));
        if (n != 0) type = core::ReadTextRecord(kTypeFile, n);
        core::CloseFile(kTypeFile);
        Label1(22).SetCaption(type);
        Label1(21).SetCaption(core::Trim(field("ADDR1")) + " " + core::Trim(field("ADDR2")) + " " +
                              core::Trim(field("ADDR3")));
        Label1(23).SetCaption("PostC " + core::Trim(field("ADDR4")) + " Ph: " + field("PHONE1") + " Fax " +
                              field("FAX"));
        Label1(24).SetCaption("Balance $" + TrimLeft(core::FormatMoney(customers::CustomerBalance(c), 10)) +
                              "   Credit Limit $" + field("CREDLIMIT"));
        // Three amounts, 12 characters each, to stand under the 30, 60 and 90 day headings of
        // label 33.
        Label1(32).SetCaption(core::FormatMoney(core::FieldVal10(c, records::kCustomerBucketPositions[1]), 12) +
                              core::FormatMoney(core::FieldVal10(c, records::kCustomerBucketPositions[2]), 12) +
                              core::FormatMoney(core::FieldVal10(c, records::kCustomerBucketPositions[3]), 12));
        Label1(26).SetCaption(field("TERMS"));
        if (core::DocumentState == 0) {
            // This search overwrites RecordBuffer, which is why the customer is read from its own
            // copy.
            if (core::FindRecord(field("CODE"), kCdeliv) == 0)
                Combo1(2).SetText(records::Cdeliv.get(core::RecordBuffer, "DESCRIPTN"));
            SetBoxText(7, core::Trim(field("REPCOMM")));
        }
    }
    List2.SetVisible(false);
    // Other code looks customers up by code, as InvThere and Command3_Click do, and needs the
    // usual order back.
    SelectTag(kCustomer, kCustomer);
    core::PickListState = 0;
    Command6.SetEnabled(true);
}

void Invoice::LeaveDate() {
    // Cleared first, so a date that does not pass leaves it empty and the line buttons go on
    // asking for one.
    core::DocumentDate.clear();
    const std::string date = core::ValidateDate(Text1(2).Text());
    SetBoxText(2, date);
    if (!core::Trim(date).empty()) core::DocumentDate = core::DateToKey(date);
}

void Invoice::LeaveOrderNumber() {
    const std::string order = core::Trim(Text1(3).Text());
    // Just new invoices are checked; a stored one would find itself under its own order number.
    if (Text1(0).Text() != "00000000" || order.empty()) return;
    const std::string& c = core::MasterRecord;
    std::string account = Mid(c, 2, 6);
    // A branch is checked under its head office's code, so an order number used by one branch also
    // counts for the others.
    const std::string headOffice = records::Customer.get(c, "HEADOFFICE");
    if (core::NumericValue(headOffice) > 0) account = headOffice;
    // The key is 6 characters of account and 13 of order number: account 000123 with PO77 gives
    // 000123PO77 and 9 blanks.
    const std::string key = account + core::PadRight(TrimLeft(Text1(3).Text()), 13);
    const std::string closing =
        " for this customer already exists with this Order Number!! Order Number will be cleared. ";
    SelectTag(kInvoice, kInvoiceOrderTag);
    std::string message;
    if (core::FindRecord(key, kInvoice) == 0) {
        message = "An  invoice " + Mid(core::RecordBuffer, 2, 8) + closing;
    } else {
        SelectTag(kQuote, kQuoteOrderTag);
        // Quotes are searched if no invoice has the number, so at most one message is built.
        if (core::FindRecord(key, kQuote) == 0) message = "A quote " + Mid(core::RecordBuffer, 2, 8) + closing;
    }
    // Both tables go back to their usual order before the return; InvThere and Command9_Click find
    // invoices by number.
    SelectTag(kInvoice, kInvoice);
    SelectTag(kQuote, kQuote);
    if (message.empty()) return;
    ui::MsgBox(message);
    SetBoxText(3, "");
}

void Invoice::Check1_Click(int Index) {
    // Lets ClearForNextInvoice reset the ticks without these rules and the worksheet warning.
    if (core::PickListState == 3) return;
    const bool ticked = Check1(Index).Value() == ui::vbChecked;
    switch (Index) {
    case 1:
        // Consignment and proforma exclude each other. Clearing the other tick may run this
        // handler again, but with that tick off it does nothing more.
        if (ticked) Check1(2).SetValue(ui::vbUnchecked);
        break;
    case 2:
        if (ticked) Check1(1).SetValue(ui::vbUnchecked);
        break;
    case 3:
        // Warns when the unfinished tick is taken off while the attached job has no worksheet
        // number. It compares with the state from before the click, so InvoiceCheckState must be
        // updated after the test. The tick stays off; this is a warning and not a refusal.
        if (core::InvoiceCheckState == 1 && !ticked && List1(2).ListCount() > 0 &&
            core::FindRecord(jobs::JobNumber, kJob) == 0 &&
            records::Job.get(core::RecordBuffer, "WKSHTNUM") == std::string(8, ' '))
            ui::MsgBox("Job is Not on a Worksheet!. The invoice cannot be saved as a finished invoice.");
        core::InvoiceCheckState = ticked ? 1 : 0;
        if (ticked) Check1(4).SetVisible(true);
        break;
    default:
        break;
    }
}

void Invoice::Combo1_LostFocus(int Index) {
    if (unloading_) return;
    const std::string text = Combo1(Index).Text();
    // Exactly 110 characters pass. Longer text is cut to the first 110 after the message, and the
    // rest is lost.
    if (text.size() <= kLongestText) return;
    ui::MsgBox("Maximum of 110 characters!");
    Combo1(Index).SetText(text.substr(0, kLongestText));
}

// --- loading a stored invoice ----------------------------------------------------------------

void Invoice::InvThere() {
    // Loads the invoice whose number is in box 0: header, ticks, texts, product and service lines,
    // then the job. LeaveNumber has emptied the lines and lists before. Scratch B and C receive a
    // second copy of the lines as loaded.
    core::LineScratchB.assign(core::kProductLinePlaces, "");
    core::LineScratchC.assign(core::kServiceLinePlaces, "");
    core::InvoiceBalanceAdjust = 0;
    core::DocumentState = 0;
    LoadedJobNumber.clear();

    const std::string number = Text1(0).Text();
    if (core::FindRecord(number, kInvoice) != 0) {
        ui::MsgBox("Invoice number does not exist!  Leave blank or enter zero for a new invoice.");
        return;
    }
    Label1(31).SetCaption(number);
    // Taken as a finished standard invoice for now; the ticks below change it to 3 for
    // consignment, 4 for proforma or 2 for unfinished.
    core::DocumentState = 1;
    const std::string inv = core::GetRecord(kInvoice);
    auto field = [&inv](const char* name) { return records::Invoice.get(inv, name); };

    // The customer entered, not its head office.
    const std::string code =
        core::NumericValue(field("BRANCHCODE")) != 0 ? field("BRANCHCODE") : field("CUSTCODE");
    if (core::FindRecord(code, kCustomer) != 0) {
        if (ui::MsgBox("Problem: Customer referenced in this invoice was not found!  Proceed anyway?",
                       ui::vbYesNo) != ui::vbYes)
            return;
    } else {
        core::MasterRecord = core::RecordBuffer;
        SetBoxText(1, records::Customer.get(core::MasterRecord, "SEARCHKEY"));
        // The ticks set further down rely on this: at state 3 Check1_Click would ignore them.
        core::PickListState = 0;
    }
    DispatchInfo(inv);

    SetBoxText(2, core::DateToDisplay(field("DATE")));
    // The order number is stored in two pieces, the ORDERNUM field and a tail elsewhere in the
    // record, and is joined here.
    SetBoxText(3, core::Trim(field("ORDERNUM")) +
                      core::Trim(Mid(inv, records::kInvoiceOrderTailPosition, records::kInvoiceOrderTailWidth)));
    SetBoxText(4, core::Trim(field("DEPT")));
    SetBoxText(5, core::Trim(field("REFERENCE")));
    SetBoxText(6, core::Trim(field("DISCOUNT")));
    Label2.SetCaption(core::Trim(field("DEPOSIT")));

    const int taxIndex = core::ParseInt(field("TAXCODE"));
    // Has to be set before GetTaskLst runs, which reads the tax code from this combo.
    Combo1(0).SetListIndex(taxIndex);
    core::GstRate = 0;
    if (taxIndex == 0) core::GetGstRate(field("DATE"));

    SetBoxText(7, InvoiceRepCommission(inv));
    SetBoxText(8, core::Trim(field("EMAIL")));
    core::PriceLevel = core::ParseInt(field("TRADE"));

    // Each tick runs its rule as a click would.
    Check1(3).SetValue(core::ParseInt(field("UNFINISHED")) == 1 ? ui::vbChecked : ui::vbUnchecked);
    // Set directly as well, because setting a tick to the value it already has may not raise a
    // click.
    core::InvoiceCheckState = Check1(3).Value() == ui::vbChecked ? 1 : 0;
    Check1(1).SetValue(ui::vbUnchecked);
    Check1(2).SetValue(ui::vbUnchecked);
    const int kind = core::ParseInt(field("INVTYPE2"));
    if (kind == 1) {
        Check1(1).SetValue(ui::vbChecked);
        core::DocumentState = 3;
    } else if (kind == 2) {
        Check1(2).SetValue(ui::vbChecked);
        core::DocumentState = 4;
    }
    // Comes after the kind test so that unfinished wins: an unfinished consignment invoice keeps
    // its tick but ends at state 2.
    if (core::InvoiceCheckState != 0) {
        Check1(4).SetValue(ui::vbUnchecked);
        core::DocumentState = 2;
        Check1(4).SetVisible(true);
        if (Mid(inv, records::kInvoiceUrgentPosition, 1) == "1") Check1(4).SetValue(ui::vbChecked);
    }
    Check1(5).SetValue(ui::vbUnchecked);
    if (Mid(inv, records::kInvoiceIdOrderPosition, 1) == "1") Check1(5).SetValue(ui::vbChecked);

    // The texts are keyed by invoice number and one flag digit: 0 is the delivery instruction, 1
    // the comment. A text that is not stored empties its combo, so nothing remains from the
    // invoice before.
    for (const auto& [flag, combo] : {std::pair{"0", 2}, std::pair{"1", 1}}) {
        if (core::FindRecord(number + flag, kInvdeliv) == 0)
            Combo1(combo).SetText(records::Invdeliv.get(core::RecordBuffer, "DESCRIPTN"));
        else
            Combo1(combo).SetText("");
    }

    table::Data4* products = Slot(kInvprod);
    size_t i = 0;
    // Stops at the end of the table, at the first line of another invoice or when the places are
    // full.
    for (int rc = core::FindRecord(number, kInvprod); rc == table::r4success && i < core::kProductLinePlaces;
         rc = table::d4skip(products, 1)) {
        const std::string stored = core::GetRecord(kInvprod);
        if (records::Invprod.get(stored, "INVNUM") != number) break;
        // The search moves the product table and not the line table, so the skip still goes to the
        // next stored line. Whether the product was found is passed on, since a stored line may
        // outlive its product.
        const bool found = core::FindRecord(records::Invprod.get(stored, "PRODCODE"), kProduct) == 0;
        core::ProductLines[i] = core::LineScratchB[i] = LoadedInvoiceProductLine(stored, found, core::RecordBuffer);
        ++i;
    }
    ShowProductLines("ex");
    Label1(11).SetCaption(std::to_string(LineCount(core::ProductLines)));

    table::Data4* services = Slot(kInvserv);
    i = 0;
    for (int rc = core::FindRecord(number, kInvserv); rc == table::r4success && i < core::kServiceLinePlaces;
         rc = table::d4skip(services, 1)) {
        const std::string stored = core::GetRecord(kInvserv);
        // A line flagged 1 ends the loading just as another invoice's number does.
        if (records::Invserv.get(stored, "LINEFLAG") == "1" || records::Invserv.get(stored, "INVNUM") != number)
            break;
        core::ServiceLines[i] = core::LineScratchC[i] = LoadedServiceLine(stored);
        ++i;
    }
    ShowServiceLines("ex");

    // Trailing blanks go, so a field without a job becomes empty and GetTaskLst is not called.
    jobs::JobNumber = core::TrimRight(field("JOBNUM"));
    if (!jobs::JobNumber.empty()) GetTaskLst();
    // Remembered so that the save can tell whether the job was changed after loading.
    LoadedJobNumber = jobs::JobNumber;

    // A finished standard invoice stands in the customer's balance: the credit-limit check of its
    // next save leaves that amount out. A consignment invoice's amount is in the consignment
    // amount instead, and unfinished and proforma ones stand nowhere.
    if (core::DocumentState == 1) {
        core::DocumentDate = field("DATE");
        // DocumentTotals works with the date and tax code globals, so both are set to the
        // invoice's values for the call. The tax code is then put back and the date cleared again.
        const int gstFree = std::exchange(core::GstFree, taxIndex);
        DocumentTotals(*this);
        core::GstFree = gstFree;
        core::InvoiceBalanceAdjust = core::DocumentTotalArray[10] + core::DocumentTotalArray[9];
        core::DocumentDate.clear();
    }
    // Leaving this box runs CustomerLookup, which fills the customer panel; the state set above
    // keeps it from replacing the stored e-mail address, commission and delivery text.
    Text1(1).SetFocus();
}

} // namespace sales
