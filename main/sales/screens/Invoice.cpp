/*
 * Edits one invoice from number to save, on top of the shared DocumentEditor. Leaving the number
 * box either starts a new invoice or has InvThere load a stored one; the customer, product,
 * service and job steps then fill the lists, and Command4_Click gathers the header for
 * SaveInvoice. DocumentState steers this: 0 new, 1 finished standard, 2 unfinished, 3 consignment,
 * 4 proforma. Other screens exchange data through core globals such as MasterRecord, RecordBuffer
 * and WorkRecord, which table lookups also overwrite, so values needed later are copied first.
 * PickListState 3 mutes the box and tick handlers while code changes them.
 */
#include "Invoice.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>
#include <vector>

#include "ConsAction.h"
#include "Dispatch.h"
#include "core/answers.h"
#include "core/customer_fields.h"
#include "core/dates.h"
#include "core/document_counters.h"
#include "core/formats.h"
#include "core/formula_file.h"
#include "core/gst_rates.h"
#include "core/numbered_files.h"
#include "core/run_state.h"
#include "core/screen_seams.h"
#include "core/screens/picklists/pick_lists.h"
#include "core/screens/screen_registry.h"
#include "core/table_access.h"
#include "document_print.h"
#include "main/jobs/task_state.h"
#include "main/sales/document_drawing.h"
#include "main/sales/document_lines.h"
#include "main/sales/invoice_fields.h"
#include "main/sales/invoice_save.h"
#include "main/sales/invoice_slots.h"
#include "platform/table/table.h"
#include "platform/ui/app.h"
#include "platform/ui/keep_place.h"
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
constexpr int kPickListCaller = 2;
constexpr int kInvoiceCounter = 1;
constexpr size_t kLongestText = 110;
constexpr std::uint32_t kDispatchedColour = 0x00C0FFC0;

// The first number of each row is the Text1 index used throughout: 0 is the invoice number, 1 the
// customer, 3 the order number, 6 the discount, 7 the commission and 8 the email.
constexpr HeaderBox kBoxes[] = {
    {0, 8, "Invoice No."}, {1, 10, "Customer"}, {2, 10, "Date"},     {3, 13, "Order #"},
    {4, 6, "Dept #"},      {5, 30, "Reference "}, {6, 8, "Discount"}, {7, 4, "Rep Commission %"},
    {8, 44, "Email"},
};

using core::Slot;

// Chooses the index that later searches of the table in this slot follow. Tag slots are numbered
// apart from table slots, and a caller that switches to another tag has to switch back, or later
// lookups would search by the wrong key.
void SelectTag(int slot, int tagSlot) {
    table::d4tagSelect(Slot(slot), core::TagHandles[static_cast<size_t>(tagSlot)]);
}

// The system's button face, as the dispatch label shows "Not Dispatched" on it.
std::uint32_t ButtonFace() {
    const QColor c = QApplication::palette().color(QPalette::Button);
    // Red goes in the lowest byte, then green, then blue: red 212, green 208, blue 200 gives
    // 0x00C8D0D4.
    return static_cast<std::uint32_t>(c.red()) | static_cast<std::uint32_t>(c.green()) << 8 |
           static_cast<std::uint32_t>(c.blue()) << 16;
}

// A service line of the stored invoice from its Invserv record.
std::string LoadedServiceLine(std::string_view stored) {
    const std::string quantity = records::Invserv.get(stored, "QTY");
    const double price = core::NumericValue(records::Invserv.get(stored, "PRICE"));
    // The amount is worked out from quantity and price rather than read: a quantity of 3 at 12.50
    // gives 37.50. The order of the parts is the one the service screen cuts apart again when a
    // row is clicked.
    return records::Invserv.get(stored, "DESCRIPTN") + " " + quantity + " " + core::FormatMoney(price, 8) + " " +
           core::FormatMoney(core::NumericValue(quantity) * price, 8);
}

// A product line's total as the invoice's list adds it up.
double ListedProductTotal(std::string_view line) {
    // The total is the nine characters from position 59 of the row, so a change to the product row
    // layout has to be followed here.
    return core::NumericValue(RecordPart(line, 59, 9));
}

} // namespace

Invoice::Invoice() : DocumentEditor("Invoice", 6, "Exit Invoice screen?  Are you sure?") {
    KeyPreview = true;
    SetCaption(kCaption);

    AddHeaderBoxes(kBoxes);
    Text1(6).SetToolTipText(
        "If first or last character is  '%'  then percent else  enter discount amount");
    AddTextCombos();
    AddTicks({"Print as PDF", "Consignment", "Proforma", "Unfinished", "URGENT", "ID Order"});
    Check1(0).SetToolTipText("When printing invoice will email PDF file");
    // The URGENT tick stays hidden until an invoice is marked unfinished, by hand or on loading.
    Check1(4).SetVisible(false);
    AddLineLists();
    for (int i : {3, 11, 16, 18, 19, 21, 22, 23, 24, 26, 27, 28, 29, 31, 32, 33, 34, 35})
        Label1.Add(i);
    AddListPictures(Image1);

    const EditorPage editorPage = NewPage("Leave blank for new Invoice");
    QVBoxLayout* page = editorPage.page;
    QGridLayout* header = editorPage.header;
    int row = 1;
    header->addWidget(NewCaption("Next Invoice Number"), row, 0);
    header->addWidget(Label1(3).widget(), row, 1);
    header->addWidget(NewCaption("Orig Inv   #"), row, 2);
    header->addWidget(Label1(31).widget(), row++, 3);
    AddCustomerRows(header, row);
    header->addWidget(BoxCaption(6), row, 0);
    header->addWidget(Text1(6).widget(), row, 1);
    header->addWidget(BoxCaption(7), row, 2);
    header->addWidget(Text1(7).widget(), row++, 3);
    header->addWidget(BoxCaption(8), row, 0);
    header->addWidget(Text1(8).widget(), row++, 1, 1, 5);
    header->addWidget(NewCaption("Tax Code"), row, 0);
    header->addWidget(Combo1(0).widget(), row++, 1, 1, 3);
    header->addWidget(NewCaption("Comments"), row, 0);
    header->addWidget(Combo1(1).widget(), row++, 1, 1, 5);
    header->addWidget(NewCaption("Delivery Instructions"), row, 0);
    header->addWidget(Combo1(2).widget(), row++, 1, 1, 5);
    header->setColumnStretch(5, 1);
    const int charWidth = SizeHeaderBoxes();
    Text1(7).widget()->setFixedWidth(charWidth * 5 + 12);
    Combo1(1).widget()->setMinimumWidth(charWidth * 60);

    QGridLayout* customer = NewCustomerPanel(33, 32, row);
    auto* tickRow = new QGridLayout;
    tickRow->setHorizontalSpacing(12);
    for (int i = 0; i < 6; ++i)
        tickRow->addWidget(Check1(i).widget(), i / 3, i % 3);
    customer->addLayout(tickRow, row++, 0, 1, 3);
    Label1(18).SetAlignment(2);
    // "Not Dispatched", and the last unfinished invoice converted from a quote.
    ui::ReserveRoom(Label1(18), 16);
    ui::ReserveRoom(Label1(34), 36);
    customer->addWidget(Label1(18).widget(), row, 0);
    customer->addWidget(Label1(34).widget(), row++, 1, 1, 2);
    EndTopRow(editorPage, customer, row);

    Label1(27).SetToolTipText("Before Discount");
    Label1(28).SetToolTipText("Before Discount");
    Label1(29).SetToolTipText("After  Job  Discount");
    // The three lists, each under its button and totals.
    AddLineListsTo(page, Image1, "&Job ", {&Label1(11), &Label1(27)});

    QHBoxLayout* buttons = NewButtonRow(Command7);
    Command6.SetCaption("Show Detail");
    Command9.SetCaption("Dispatch Information");
    Command4.SetCaption("Sa&ve");
    Command5.SetCaption("E&xit");
    buttons->addWidget(Command6.widget());
    buttons->addWidget(Command9.widget());
    buttons->addStretch(1);
    buttons->addWidget(Command4.widget());
    buttons->addWidget(Command5.widget());
    page->addLayout(buttons);

    ConnectEditorEvents();
    Check1.On().Click = [this](int Index) { Check1_Click(Index); };
    Combo1.On().KeyPress = [this](int Index, int& KeyAscii) { Combo1_KeyPress(Index, KeyAscii); };
    Combo1.On().LostFocus = [this](int Index) { Combo1_LostFocus(Index); };
}

Invoice::~Invoice() = default;

// --- opening and closing ---------------------------------------------------------------------

void Invoice::Form_Load() {
    // Form_Unload leaves this set, and while it is set Combo1_LostFocus does nothing, so each load
    // has to clear it.
    unloading_ = false;
    ClearLineArrays();
    jobs::JobTaskList = {};
    jobs::ClearJobCharges();
    HotKeyCountdown = 0;
    core::ResetDocumentState();
    DocumentState = 0;
    core::LoadFormulaRecord();
    core::MasterRecord.clear();
    core::CustomerCaller = 0;
    core::CustSrchCaller = 1;

    // Without the tables the load ends here, before the standard texts, deposit and next number
    // are shown.
    if (!OpenInvoiceTables()) return;

    FillStandardTexts();
    if (!core::LastConvertedInvoice.empty())
        Label1(34).SetCaption("Last Unfinished Invoice # " + core::LastConvertedInvoice);
    DispatchInfo("");
    storedInvoiceShown_ = false;
    SetDeposit(core::FormatMoney(0, 8), "");
    // Becomes available once CustomerLookup has run.
    Command6.SetEnabled(false);
    // The number the next new invoice will take, as the quote screen shows its own.
    Label1(3).SetCaption(core::NextNumber(kInvoiceCounter, 0));
}

void Invoice::Form_Unload(int& Cancel) {
    (void)Cancel;
    // Set before anything is closed, so a combo that loses the focus on the way out does not raise
    // the length message.
    unloading_ = true;
    List2.SetVisible(false);
    DocumentState = 0;
    core::InvoiceCheckState = 0;
    core::CloseAllTables();
}

// --- keys ------------------------------------------------------------------------------------

void Invoice::Form_KeyDown(int& KeyCode, int Shift) {
    (void)Shift;
    // The document list shows invoices unless it is asked for quotes.
    DocumentKeyDown(KeyCode, "V", "", true);
}

// Enter moves from tax code to comments to delivery instructions and then to the products button;
// the key itself is swallowed.
void Invoice::Combo1_KeyPress(int Index, int& KeyAscii) {
    if (KeyAscii != ui::vbKeyReturn) return;
    KeyAscii = 0;
    if (Index < 2) Combo1(Index + 1).SetFocus();
    else Command1.SetFocus();
}

// --- lines -----------------------------------------------------------------------------------

void Invoice::ShowProductLines(std::string_view ending) {
    ShowLines(0, core::ProductLines, ListedProductTotal, 27, ending);
}

// The product screen edits core::ProductLines and hands them back when it closes, so the list,
// total and count are refreshed after it.
void Invoice::Command1_Click() {
    if (!LinesMayOpen()) return;
    core::OpenScreen("InvProds");
    ShowProductLines("Ex");
    Label1(11).SetCaption(std::to_string(core::ProductLineCount));
}

// --- the attached job ------------------------------------------------------------------------

void Invoice::Command3_Click() {
    // Needs a document date and a customer code with a number other than zero; a blank code counts
    // as zero.
    if (core::DocumentDate.empty() || static_cast<long>(core::NumericValue(Label1(19).Caption())) == 0) {
        RefuseWithoutCustomer();
        return;
    }
    if (DocumentState == 1) {
        core::MsgBox("Cannot Change a Job linked to a finished invoice / Cannot Add a Job to a finished invoice!");
        return;
    }
    // The job screen is handed the customer code in MasterRecord and the invoice number in
    // PickedText. MasterRecord therefore holds a bare code, not a record, until it is refilled
    // below.
    core::MasterRecord = Label1(19).Caption();
    core::PickedText = Text1(0).Text();
    // The answer comes back in the same variable. If it is still "0" afterwards, the else branch
    // detaches whatever job was attached.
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

// Detaches the job from the screen and the held totals; no table is written here.
void Invoice::DropJob() {
    jobs::JobNumber.clear();
    List1(2).Clear();
    Label1(29).SetCaption("");
    jobs::JobTaskTotals = {};
    Command3.SetCaption("&Job ");
}

// Lists the tasks of jobs::JobNumber and shows their totals. The job number has to be set first,
// as both the charges and the task search depend on it.
void Invoice::GetTaskLst() {
    List1(2).Clear();
    Command3.SetCaption("&Job " + jobs::JobNumber);
    const std::string job = LoadJobCharges();
    // The job's own price level replaces the one taken from the customer or the stored invoice.
    core::PriceLevel = core::ParseInt(records::Job.get(job, "TRADE"));

    // Cleared before the tasks are listed, so the figures of a job attached earlier do not remain.
    jobs::JobTaskTotals = {};
    // JOBNUM is compared at its full width of eight, so job "1234" has to become "1234    " to
    // match.
    const std::string number = core::PadRight(jobs::JobNumber, 8);
    table::Data4* tasks = Slot(kTask);
    int n = 0;
    // The search lands on the job's first task and the skips follow in index order, so the first
    // record of another job ends the list. A job without tasks leaves the list empty.
    for (int rc = core::FindRecord(jobs::JobNumber, kTask); rc == table::r4success; rc = table::d4skip(tasks, 1)) {
        const std::string task = core::GetRecord(kTask);
        if (records::Task.get(task, "JOBNUM") != number) break;
        ListTask(task, ++n);
    }
    ShowJobTotals();
}

// --- the other buttons -----------------------------------------------------------------------

void Invoice::Command4_Click() {
    TakeShownDate();
    InvoiceEntry e;
    ReadHeader(e, 8, 5);
    e.commission = Text1(7).Text();
    e.taxIndex = Combo1(0).ListIndex();
    auto ticked = [this](int i) { return Check1(i).Value() == ui::vbChecked; };
    e.consignment = ticked(1);
    e.proforma = ticked(2);
    e.unfinished = ticked(3);
    // What InvThere noted at loading, so that the save can tell the stored job and total from
    // those now on the screen.
    e.loadedJobNumber = LoadedJobNumber;
    e.loadedTotal = LoadedTotal;

    core::Answers answers = core::ScreenAnswers();
    // The choice about a consignment invoice gets its own dialog; the other answers remain the
    // usual screen ones.
    answers.choose = [](const std::string&) { return AskConsignmentAction(); };
    const InvoiceSaveResult r = SaveInvoice(e, HeldDocumentFigures(), answers);
    // The entry is read again after the save, here and for loadedJobNumber below, because
    // SaveInvoice may change it.
    if (!e.printAsPdf) Check1(0).SetValue(ui::vbUnchecked);
    // The save may settle on another date; the held date and the box both follow it, even when the
    // save is then refused.
    if (r.redated) {
        core::DocumentDate = r.date;
        SetBoxText(2, core::DateToDisplay(core::DocumentDate));
    }
    core::MsgBox(r.message);
    if (r.outcome == InvoiceSaveResult::Refused || r.outcome == InvoiceSaveResult::Cancelled) return;
    LoadedJobNumber = e.loadedJobNumber;
    ClearForNextInvoice();
    // The deleted case is tested first, so the print question is not asked for an invoice that is
    // gone.
    if (r.outcome == InvoiceSaveResult::Deleted || core::MsgBox("Print Invoice?", ui::vbYesNo) != ui::vbYes) {
        Text1(0).SetFocus();
        return;
    }
    // The screen has been cleared by now, so printing works from the header and email details in
    // the save's result.
    PrintSavedAndClose(r.header, r.emailCustomerRecord, r.emailAddress, r.emailAttachmentDate, false);
}

// Empties the editor after a save, or when a new invoice follows a stored one. The PDF tick is
// left as it is, since only ticks 1 to 5 are cleared.
void Invoice::ClearForNextInvoice() {
    ClearLineArrays();
    for (size_t i = 1; i <= 6; ++i)
        jobs::JobTaskTotals[i] = 0;
    Label1(31).SetCaption("");
    Label1(11).SetCaption("");
    // The boxes' and ticks' own handlers do nothing meanwhile.
    PickListState = 3;
    for (int i = 1; i <= 5; ++i)
        Check1(i).SetValue(ui::vbUnchecked);
    // Reset by hand, because the muted tick handler did not do it when the unfinished tick was
    // cleared.
    core::InvoiceCheckState = 0;
    for (int i = 27; i <= 29; ++i)
        Label1(i).SetCaption("");
    jobs::JobNumber.clear();
    for (int i = 0; i < 3; ++i)
        List1(i).Clear();
    Combo1(0).SetListIndex(0);
    Combo1(1).SetText("");
    Combo1(2).SetText("");
    for (int i = 0; i <= 8; ++i)
        Text1(i).SetText("");
    DispatchInfo("");
    PickListState = 0;
    Command3.SetCaption("&Job ");
    // The customer block stays empty until the next customer is entered.
    for (int i : {19, 16, 22, 21, 23, 24, 32, 26})
        Label1(i).SetCaption("");
    DocumentState = 0;
    Label1(3).SetCaption(core::NextNumber(kInvoiceCounter, 0));
    storedInvoiceShown_ = false;
    SetDeposit(core::FormatMoney(0, 8), "");
}

// Used when the number box is left at zero while a stored invoice is still shown: everything of
// that invoice has to go, or it would be taken into the new one.
void Invoice::StartAfterStoredInvoice() {
    // Clearing empties the number box too, so the padded zero number is kept and put back;
    // LeaveOrderNumber recognises a new invoice by "00000000".
    const std::string number = Text1(0).Text();
    ClearForNextInvoice();
    SetBoxText(0, number);
    core::ResetDocumentState();
    DocumentState = 0;
    core::MasterRecord.clear();
    LoadedJobNumber.clear();
    LoadedTotal = 0;
    // InvThere fills these with the stored lines beside the edited ones; a new invoice has no
    // stored lines to be compared with.
    core::LineScratchB.assign(core::kProductLinePlaces, "");
    core::LineScratchC.assign(core::kServiceLinePlaces, "");
}

// Keeps the amount together with the customer it was taken from, so that ShowDeposit can tell
// whose it is.
void Invoice::SetDeposit(const std::string& amount, const std::string& customerCode) {
    deposit_ = amount;
    depositCustomer_ = customerCode;
    Label2.SetCaption(deposit_);
}

// Shows the deposit only while its own customer is on the screen. With 50.00 taken from one
// customer, switching to another shows zero, and switching back shows 50.00 again, since deposit_
// itself is not changed.
void Invoice::ShowDeposit() {
    const bool ours = !depositCustomer_.empty() && Label1(19).Caption() == depositCustomer_;
    Label2.SetCaption(ours ? deposit_ : core::FormatMoney(0, 8));
}

void Invoice::Command7_Click() {
    // 0 tells the freight calculator that the invoice editor called it.
    OpenFreightCalculator(0, true);
}

void Invoice::Command8_Click() {
    const bool found = FindBoxCustomer();
    // Put back before the result is tested, so the customer table is on its usual tag on both
    // paths.
    SelectTag(kCustomer, kCustomer);
    if (!found) {
        core::MsgBox("Customer has not been entered!");
        return;
    }
    // The receipt is that customer's: the deposit goes with it.
    const std::string customerCode = records::Customer.get(core::RecordBuffer, "CODE");
    StartDeposit();
    core::OpenScreen("Receipts");
    EndDeposit();
    SetDeposit(Label2.Caption(), customerCode);
    // What the receipts screen displaced: its receipt-number tag in tag slot 23 and slot 3.
    if (!core::TakeTag(kCustomer, "REPCODE", kCustomerRepTag)) return;
    core::OpenTable("Prodgrp", kProdGrp, "GroupNum", kProdGrp);
}

// Works on the stored invoice whose number is in the box, so an invoice has to be saved before its
// dispatch details can be entered.
void Invoice::Command9_Click() {
    if (core::FindRecord(Text1(0).Text(), kInvoice) != 0) {
        core::MsgBox("Invoice number does not exist!  ");
        return;
    }
    core::RecordBuffer = core::GetRecord(kInvoice);
    DispatchRecordNo = table::d4recNoLow(Slot(kInvoice));
    core::OpenScreen("Dispatch");
    // The label is redrawn from what RecordBuffer holds when the dispatch screen closes, not from
    // a new read of the table.
    DispatchInfo(core::RecordBuffer);
}

void Invoice::DispatchInfo(std::string_view record) {
    // Anything but "1" counts as not dispatched.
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
    if (Index == 0) Command6.SetEnabled(false);
    if (Index == 1) {
        // Muted, because trimming the text would otherwise count as typing and start the customer
        // type-ahead.
        PickListState = 3;
        Text1(1).SetText(core::Trim(Text1(1).Text()));
        PickListState = 0;
    }
    Text1(Index).SelectAll();
}

void Invoice::Text1_Change(int Index) {
    // Only typing in the customer box starts the type-ahead; changes made by code under
    // PickListState 3 pass by.
    if (Index != 1 || PickListState == 3) return;
    CustomerTypeAhead(kPickListCaller);
    if (PickListState == 2 && pickListOff_ == 0) Text1(2).SetFocus();
}

void Invoice::ClearLines() {
    ClearLineArrays();
    for (int i = 0; i < 3; ++i)
        List1(i).Clear();
}

// Decides between new and stored once the number box is left. Blank or zero means new; "12"
// becomes "00000012" and is looked up. Either way the date, email, lines and job total are cleared
// first, so InvThere fills an empty screen.
void Invoice::LeaveNumber() {
    SetBoxText(0, core::ZeroPad(Text1(0).Text(), 8));
    const bool newInvoice = core::NumericValue(Text1(0).Text()) == 0;
    // Only a stored invoice calls for the full reset; when a new one was already being entered,
    // header entries such as the order number stay.
    if (newInvoice && storedInvoiceShown_) StartAfterStoredInvoice();
    core::DocumentDate.clear();
    SetBoxText(8, "");
    ClearLines();
    Command3.SetCaption("&Job ");
    Label1(29).SetCaption("");
    LoadedTotal = 0;
    if (!newInvoice) {
        InvThere();
    } else {
        Label1(3).SetCaption(core::NextNumber(kInvoiceCounter, 0));
        jobs::JobNumber.clear();
    }
}

// Fetches the customer typed in the box. A new invoice, with DocumentState 0, also takes over the
// customer's email, delivery details and commission; a loaded one keeps its own, even when its
// customer is changed.
void Invoice::CustomerLookup() {
    const std::string text = CustomerBoxKey();
    const bool found = core::FindRecord(text, kCustomer) == 0;
    core::MasterRecord = core::RecordBuffer;
    if (!found) {
        ShowNoCustomer();
        SetBoxText(7, "");
    } else {
        const std::string c = core::MasterRecord;
        auto field = [&c](const char* name) { return records::Customer.get(c, name); };
        // The customer file marks trade customers with "T", unlike invoices and jobs, whose TRADE
        // field is read as a number.
        core::PriceLevel = field("TRADE") == "T" ? 1 : 0;
        if (DocumentState == 0) SetBoxText(8, core::CustomerEmail(c));
        ShowCustomerDetails(c, 32);
        Label1(23).SetCaption("PostC " + core::Trim(field("ADDR4")) + " Ph: " + field("PHONE1") + " Fax " +
                              field("FAX"));
        if (DocumentState == 0) {
            TakeCustomerDelivery(field("CODE"));
            SetBoxText(7, core::Trim(field("REPCOMM")));
        }
    }
    // Follows the customer details, because it compares the code now shown with the deposit's
    // customer.
    ShowDeposit();
    EndCustomerLookup();
    Command6.SetEnabled(true);
}

// Refuses an order number the customer has already used, for new invoices only, since a stored
// invoice would find itself. Invoices are searched first, and quotes only if no invoice has the
// number.
void Invoice::LeaveOrderNumber() {
    const std::string order = core::Trim(Text1(3).Text());
    if (Text1(0).Text() != "00000000" || order.empty()) return;
    const std::string key = OrderKey();
    const std::string closing =
        " for this customer already exists with this Order Number!! Order Number will be cleared. ";
    SelectTag(kInvoice, kInvoiceOrderTag);
    std::string message;
    if (core::FindRecord(key, kInvoice) == 0) {
        // The number of the document found is the eight characters from position 2 of its record.
        message = "An  invoice " + RecordPart(core::RecordBuffer, 2, 8) + closing;
    } else {
        SelectTag(kQuote, kQuoteOrderTag);
        if (core::FindRecord(key, kQuote) == 0) message = "A quote " + RecordPart(core::RecordBuffer, 2, 8) + closing;
    }
    // Both tables go back to their number tags before the early return below, so later lookups by
    // number work whether or not a duplicate was found.
    SelectTag(kInvoice, kInvoice);
    SelectTag(kQuote, kQuote);
    if (message.empty()) return;
    core::MsgBox(message);
    SetBoxText(3, "");
}

void Invoice::Check1_Click(int Index) {
    if (PickListState == 3) return;
    const bool ticked = Check1(Index).Value() == ui::vbChecked;
    switch (Index) {
    case 1:
        // Consignment and proforma exclude each other. Should clearing the other tick run this
        // handler again, that tick is then off and nothing more happens.
        if (ticked) Check1(2).SetValue(ui::vbUnchecked);
        break;
    case 2:
        if (ticked) Check1(1).SetValue(ui::vbUnchecked);
        break;
    case 3:
        // Warns when an unfinished invoice is about to count as finished while its job has no
        // worksheet number, that is, eight blanks. The tests run in this order because FindRecord
        // puts the job in RecordBuffer for the last one. The tick still changes; this is only a
        // message.
        if (core::InvoiceCheckState == 1 && !ticked && List1(2).ListCount() > 0 &&
            core::FindRecord(jobs::JobNumber, kJob) == 0 &&
            records::Job.get(core::RecordBuffer, "WKSHTNUM") == std::string(8, ' '))
            core::MsgBox("Job is Not on a Worksheet!. The invoice cannot be saved as a finished invoice.");
        core::InvoiceCheckState = ticked ? 1 : 0;
        if (ticked) Check1(4).SetVisible(true);
        break;
    default:
        break;
    }
}

// Cuts an overlong text to its first 110 characters after a message; 110 itself is accepted.
void Invoice::Combo1_LostFocus(int Index) {
    if (unloading_) return;
    const std::string text = Combo1(Index).Text();
    if (text.size() <= kLongestText) return;
    core::MsgBox("Maximum of 110 characters!");
    Combo1(Index).SetText(text.substr(0, kLongestText));
}

// --- loading a stored invoice ----------------------------------------------------------------

void Invoice::InvThere() {
    core::LineScratchB.assign(core::kProductLinePlaces, "");
    core::LineScratchC.assign(core::kServiceLinePlaces, "");
    core::ResetDocumentState();
    DocumentState = 0;
    LoadedJobNumber.clear();
    LoadedTotal = 0;

    const std::string number = Text1(0).Text();
    if (core::FindRecord(number, kInvoice) != 0) {
        core::MsgBox("Invoice number does not exist!  Leave blank or enter zero for a new invoice.");
        return;
    }
    Label1(31).SetCaption(number);
    // The save of a loaded invoice writes it again under its own number, finished or not.
    Label1(3).SetCaption(number);
    // Set ahead of the customer, since state 0 would let CustomerLookup put the customer's present
    // email, delivery and commission in place of the stored ones. The kind and unfinished tests
    // below may still change it.
    DocumentState = 1;
    storedInvoiceShown_ = true;
    // A copy of its own, because the product and job lookups below reuse the shared buffer.
    const std::string inv = core::GetRecord(kInvoice);
    auto field = [&inv](const char* name) { return records::Invoice.get(inv, name); };

    const std::string code = StoredCustomerCode(records::Invoice, inv);
    // Its own deposit, whatever the screen showed before; the deposit was taken from that customer.
    SetDeposit(core::Trim(field("DEPOSIT")), code);
    const StoredCustomer customer = ShowStoredCustomer(code, "invoice");
    if (customer == StoredCustomer::Declined) return;
    if (customer == StoredCustomer::Shown) PickListState = 0;
    DispatchInfo(inv);
    ShowStoredHeader(records::Invoice, inv);

    const int taxIndex = core::ParseInt(field("TAXCODE"));
    Combo1(0).SetListIndex(taxIndex);
    // The rate is looked up for the invoice's own date, not for today.
    core::GetGstRate(field("DATE"), taxIndex);

    SetBoxText(7, InvoiceRepCommission(inv));
    SetBoxText(8, core::Trim(field("EMAIL")));
    core::PriceLevel = core::ParseInt(field("TRADE"));

    // Each tick runs its rule as a click would.
    Check1(3).SetValue(core::ParseInt(field("UNFINISHED")) == 1 ? ui::vbChecked : ui::vbUnchecked);
    // Read from the tick itself, so it is right whether or not setting the tick ran Check1_Click.
    core::InvoiceCheckState = Check1(3).Value() == ui::vbChecked ? 1 : 0;
    Check1(1).SetValue(ui::vbUnchecked);
    Check1(2).SetValue(ui::vbUnchecked);
    const int kind = core::ParseInt(field("INVTYPE2"));
    if (kind == 1) {
        Check1(1).SetValue(ui::vbChecked);
        DocumentState = 3;
    } else if (kind == 2) {
        Check1(2).SetValue(ui::vbChecked);
        DocumentState = 4;
    }
    // Unfinished outranks the kind: a consignment invoice that is also unfinished keeps its
    // consignment tick but ends in state 2, not 3.
    if (core::InvoiceCheckState != 0) {
        Check1(4).SetValue(ui::vbUnchecked);
        DocumentState = 2;
        Check1(4).SetVisible(true);
        if (RecordPart(inv, records::kInvoiceUrgentPosition, 1) == "1") Check1(4).SetValue(ui::vbChecked);
    }
    Check1(5).SetValue(ui::vbUnchecked);
    if (RecordPart(inv, records::kInvoiceIdOrderPosition, 1) == "1") Check1(5).SetValue(ui::vbChecked);

    ShowStoredTexts(records::Invdeliv, number);

    table::Data4* products = Slot(kInvprod);
    size_t i = 0;
    // Stops at the first line of another invoice, or when the product places are full.
    for (int rc = core::FindRecord(number, kInvprod); rc == table::r4success && i < core::kProductLinePlaces;
         rc = table::d4skip(products, 1)) {
        const std::string stored = core::GetRecord(kInvprod);
        if (records::Invprod.get(stored, "INVNUM") != number) break;
        // The product lookup moves only the product table, so the skip through the invoice's lines
        // is not disturbed. The result is passed on, so a line whose product no longer exists is
        // still listed.
        const bool found = core::FindRecord(records::Invprod.get(stored, "PRODCODE"), kProduct) == 0;
        core::ProductLines[i] = core::LineScratchB[i] =
            LoadedInvoiceProductLine(stored, found, core::RecordBuffer, core::PriceLevel);
        ++i;
    }
    ShowProductLines("ex");
    Label1(11).SetCaption(std::to_string(LineCount(core::ProductLines)));

    table::Data4* services = Slot(kInvserv);
    i = 0;
    for (int rc = core::FindRecord(number, kInvserv); rc == table::r4success && i < core::kServiceLinePlaces;
         rc = table::d4skip(services, 1)) {
        const std::string stored = core::GetRecord(kInvserv);
        // A line flagged "1" ends the list just as another invoice's line does.
        if (records::Invserv.get(stored, "LINEFLAG") == "1" || records::Invserv.get(stored, "INVNUM") != number)
            break;
        core::ServiceLines[i] = core::LineScratchC[i] = LoadedServiceLine(stored);
        ++i;
    }
    ShowServiceLines("ex");

    // A blank job number trims to nothing and means no job; GetTaskLst pads it again for its
    // comparison.
    jobs::JobNumber = core::TrimRight(field("JOBNUM"));
    if (!jobs::JobNumber.empty()) GetTaskLst();
    LoadedJobNumber = jobs::JobNumber;

    // A finished standard invoice stands in the customer's balance: the credit-limit check of its
    // next save leaves that amount out. A consignment invoice's amount is in the consignment
    // amount instead, and unfinished and proforma ones stand nowhere.
    if (DocumentState == 1) {
        DocumentFigures figures = HeldDocumentFigures();
        // Uses the stored date, so the total is worked out as of the invoice's own day. The lines,
        // discount, deposit and job have to be in place by now, as the total is made from them.
        figures.date = field("DATE");
        LoadedTotal = DocumentTotals(figures, TaxCodeIndex(), DepositText(), DiscountText()).Total();
    }
    Text1(1).SetFocus();
}

} // namespace sales
