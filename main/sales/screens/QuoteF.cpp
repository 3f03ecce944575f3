/*
 * Drives the quote editor: builds the screen, loads a stored quote into the shared run state, and
 * saves, prints, converts or deletes it. Leaving the number box decides the path: a zero number
 * starts a new quote, another number goes through InvThere, which fills boxes, ticks, tasks and
 * lines. Saving and deleting run a check first, conversion asks its questions first, and the
 * writing follows under a wait cursor. LoadedQuote keeps the stored header and lines as read, for
 * the save to compare with. The screen relies on the tables Form_Load opened, so steps that close
 * them or borrow a slot or tag put them back.
 */
#include "QuoteF.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

#include "InvProds.h"
#include "core/answers.h"
#include "core/customer_fields.h"
#include "core/dates.h"
#include "core/document_counters.h"
#include "core/formats.h"
#include "core/gst_rates.h"
#include "core/notes_files.h"
#include "core/numbered_files.h"
#include "core/run_state.h"
#include "core/screen_seams.h"
#include "core/screens/picklists/pick_lists.h"
#include "core/screens/screen_registry.h"
#include "core/slot_guard.h"
#include "core/table_access.h"
#include "document_print.h"
#include "main/jobs/task_state.h"
#include "main/jobs/temp_task_file.h"
#include "main/sales/document_drawing.h"
#include "main/sales/document_lines.h"
#include "main/sales/quote_conversion.h"
#include "main/sales/quote_save.h"
#include "main/sales/quote_slots.h"
#include "main/sales/stock_job.h"
#include "platform/table/table.h"
#include "platform/ui/keep_place.h"
#include "platform/ui/vb.h"
#include "records/customer.h"
#include "records/delivery_instructions.h"
#include "records/invoice.h"
#include "records/job.h"
#include "records/product.h"
#include "records/quote.h"
#include "records/standard_texts.h"
#include "records/task.h"

namespace sales {
namespace {

using namespace quote_slots;

// The quote screen whose chosen-lines conversion the product lines editor calls.
const QuoteF* convertingQuote = nullptr;

constexpr const char* kCaption =
    "Quote      F2=Q Notes   F3=Customer   F4=Product    F5=Add Cust   F6=Quote List  F9=C Notes";
// LeaveNumber pads the box to eight digits before comparing, so a plain text comparison with this
// value tells a new quote from a stored one.
constexpr const char* kNewQuote = "00000000";
constexpr int kQuoteCounter = 8;
constexpr int kPickListCaller = 4;
// Both limits are enforced by LinesFit before a load. The loading loops in InvThere index the line
// arrays without a bound check of their own, so a limit must not exceed its array.
constexpr int kMostProductLines = 500;
constexpr int kMostServiceLines = 100;
// The customer under which web quotes arrive.
constexpr const char* kWebCustomer = "PENCUSINP ";

// Box 7 lies outside the 0 to 6 loop of ClearDocument, so ClearForNextQuote and LeaveNumber empty
// it themselves.
constexpr HeaderBox kBoxes[] = {
    {0, 8, "Quote No."}, {1, 10, "Customer"},   {2, 10, "Date"},    {3, 13, "Order #"},
    {4, 6, "Dept #"},    {5, 30, "Reference "}, {6, 8, "Discount"}, {7, 44, "Email"},
};

using core::Slot;

} // namespace

// Creates the controls, lays them out and connects the events; data comes later in Form_Load.
// Controls are added to their arrays before captions and layout address them by number.
QuoteF::QuoteF() : DocumentEditor("QuoteF", 5, "Exit Quote screen?  Are you sure?") {
    KeyPreview = true;
    SetCaption(kCaption);

    AddHeaderBoxes(kBoxes);
    Text1(6).SetToolTipText(
        "Applies to Products and Services  Note: If first or last character is  '%'  then "
        "percentage type discoun t  otherwise   enter discount amount");
    AddTextCombos();
    AddTicks({"Print as PDF", "UnPaid Proforma", "Awairing Order N", "'True'  Quote", "URGENT",
              "Add Manufactured Prods to Job", "ID Order"});
    AddLineLists();
    // The numbers have gaps and are used by number throughout: 19 holds the customer code, 27 the
    // product total, 32 the last converted invoice and 34 the current stock job.
    for (int i : {3, 11, 16, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35})
        Label1.Add(i);
    AddListPictures(Image1);
    Image2.SetPicture(StandardPicture(QStyle::SP_FileDialogInfoView));

    Label1(20).SetCaption(" -");
    Label1(20).SetToolTipText("Midpoint of line ...Use hyphen if in middle of word");
    Label1(11).SetCaption(" -  ");
    Label1(11).SetToolTipText("Midpoint of line .. Use hyphen if in  middle of word");
    Label1(25).SetCaption(" Quote");
    Label1(25).SetToolTipText("If none ticked then BACKORDER");
    Label1(33).SetCaption("Current Stock Job");

    const EditorPage editorPage = NewPage("Leave blank for new Quote");
    QVBoxLayout* page = editorPage.page;
    QGridLayout* header = editorPage.header;
    // Widgets on one line share this value, and the last one placed on the line advances it. A new
    // widget put after the `row++` lands one line lower.
    int row = 1;
    header->addWidget(NewCaption("Next Quote Number"), row, 0);
    header->addWidget(Label1(3).widget(), row++, 1);
    AddCustomerRows(header, row);
    header->addWidget(BoxCaption(6), row, 0);
    header->addWidget(Text1(6).widget(), row, 1);
    header->addWidget(NewCaption("Tax Code"), row, 2);
    header->addWidget(Combo1(0).widget(), row++, 3, 1, 3);
    header->addWidget(BoxCaption(7), row, 0);
    header->addWidget(Text1(7).widget(), row++, 1, 1, 5);
    auto* comment = new QHBoxLayout;
    comment->addWidget(Combo1(1).widget(), 1);
    comment->addWidget(Label1(20).widget());
    header->addWidget(NewCaption("Comments"), row, 0);
    header->addLayout(comment, row++, 1, 1, 5);
    auto* delivery = new QHBoxLayout;
    delivery->addWidget(Combo1(2).widget(), 1);
    delivery->addWidget(Label1(11).widget());
    header->addWidget(NewCaption("Delivery Instructions"), row, 0);
    header->addLayout(delivery, row++, 1, 1, 5);
    header->setColumnStretch(5, 1);
    Combo1(1).widget()->setMinimumWidth(SizeHeaderBoxes() * 56);

    QGridLayout* customer = NewCustomerPanel(30, 31, row);
    auto* kinds = new QGridLayout;
    kinds->setHorizontalSpacing(12);
    kinds->addWidget(Label1(25).widget(), 0, 0);
    // Ticks 1 to 3 are the kinds of quote and stand in one row behind their label; the other ticks
    // go below.
    for (int i = 1; i <= 3; ++i)
        kinds->addWidget(Check1(i).widget(), 0, i);
    kinds->addWidget(Check1(0).widget(), 1, 0);
    kinds->addWidget(Check1(4).widget(), 1, 1);
    kinds->addWidget(Check1(6).widget(), 1, 2);
    kinds->addWidget(Check1(5).widget(), 2, 0, 1, 3);
    customer->addLayout(kinds, row++, 0, 1, 3);
    auto* stock = new QHBoxLayout;
    stock->setSpacing(8);
    stock->addWidget(Label1(33).widget());
    stock->addWidget(Label1(34).widget());
    stock->addWidget(Command10.widget());
    stock->addStretch(1);
    customer->addLayout(stock, row++, 0, 1, 3);
    // The stock job's number, and the last unfinished invoice converted.
    ui::ReserveRoom(Label1(34), 10);
    ui::ReserveRoom(Label1(32), 36);
    customer->addWidget(Label1(32).widget(), row++, 0, 1, 3);
    EndTopRow(editorPage, customer, row);

    // The three lists, each under its button and total.
    AddLineListsTo(page, Image1, "&Job", {&Label1(27)});

    Command4.SetCaption("Sa&ve");
    Command5.SetCaption("E&xit");
    Command6.SetCaption("Show Detail");
    Command7.SetCaption("&Convert to Unfinished Invoice");
    Command7.SetToolTipText(
        "This will convert the Quote to an Unfinished Invoice and make the associated Job "
        "available for incorporation on a  Workshhet");
    Command9.SetCaption("De&lete");
    Command10.SetCaption("NEW");
    Command10.SetToolTipText("Will start new StockJob");
    QHBoxLayout* buttons = NewButtonRow(Command11);
    buttons->addWidget(Image2.widget());
    buttons->addWidget(Command6.widget());
    buttons->addWidget(Command7.widget());
    buttons->addStretch(1);
    buttons->addWidget(Command9.widget());
    buttons->addWidget(Command4.widget());
    buttons->addWidget(Command5.widget());
    page->addLayout(buttons);

    ConnectEditorEvents();
    Command10.On().Click = [this](int) { Command10_Click(); };
    Command11.On().Click = [this](int) { Command11_Click(); };
    // Pressing the picture does the same as Command6. The mouse arguments are ignored, so it makes
    // no difference which button is pressed or where.
    Image2.On().MouseDown = [this](int, int, int, int, int) { Command6_Click(); };
}

// The hook in InvProds captures this screen, so it must not outlive it. It is cleared only while
// this screen still owns it; a QuoteF loaded later has put its own hook there, which has to stay.
QuoteF::~QuoteF() {
    if (convertingQuote != this) return;
    convertingQuote = nullptr;
    InvProds::ConvertSelected = nullptr;
}

// --- opening and closing ---------------------------------------------------------------------

void QuoteF::Form_Load() {
    // Run state is shared between screens, so it is emptied before anything here fills it. The
    // task file and then the tables must open; if either fails, loading stops and the conversion
    // hook is not installed.
    unloading_ = false;
    storedQuoteShown_ = false;
    jobs::ClearJobCharges();
    core::MasterRecord.clear();
    jobs::TaskFileName.clear();
    ClearLineArrays();
    core::ResetDocumentState();
    DocumentState = 0;
    HotKeyCountdown = 0;
    WebQuoteFlag = 0;
    if (!jobs::CreateTaskFile()) return;
    Label1(34).SetCaption(CurrentStockJobText());
    core::DepositMode = 0;
    core::CustomerCaller = 0;
    core::CustSrchCaller = 1;
    if (!OpenQuoteTables()) return;

    FillStandardTexts();
    ShowNextNumber();
    SetBoxText(0, kNewQuote);
    // Converting needs a stored quote, so the button stays off until InvThere has loaded one.
    Command7.SetEnabled(false);
    // Ticked once per load of the screen. ClearForNextQuote leaves this tick alone, so a change
    // made by the user holds for the following quotes.
    Check1(5).SetValue(ui::vbChecked);
    // Records the owner of the hook set on the next line, which the destructor compares before it
    // clears anything.
    convertingQuote = this;
    InvProds::ConvertSelected = [this](InvProds& editor) { ConvertChosenLines(editor); };
}

void QuoteF::Form_Unload(int& Cancel) {
    (void)Cancel;
    unloading_ = true;
    List2.SetVisible(false);
    DocumentState = 0;
    convertingQuote = nullptr;
    InvProds::ConvertSelected = nullptr;
    // Form_Load empties the name before it creates the file, so an empty name here means there is
    // no file to remove.
    if (!jobs::TaskFileName.empty()) jobs::RemoveTaskFile();
    core::CloseAllTables();
}

int QuoteF::TaxCodeIndex() const {
    return DocumentEditor::TaxCodeIndex();
}

std::string QuoteF::CustomerBoxText() const {
    return Text1(1).Text();
}

std::string QuoteF::QuoteNumberText() const {
    return Text1(0).Text();
}

// List1(2) holds the task lines: GetTaskList refills it and Entry counts its rows for the save.
ui::ListBox& QuoteF::QuoteTaskList() {
    return List1(2);
}

// The number goes into a label and not into the number box, which keeps its zeros and so still
// reads as a new quote.
void QuoteF::ShowNextNumber() {
    Label1(3).SetCaption(core::NextNumber(kQuoteCounter, 0));
}

// --- keys ------------------------------------------------------------------------------------

void QuoteF::Form_KeyDown(int& KeyCode, int Shift) {
    (void)Shift;
    DocumentKeyDown(KeyCode, "Q", "Q", false);
}

// --- lines -----------------------------------------------------------------------------------

void QuoteF::ShowProductLines(std::string_view ending) {
    ShowLines(0, ProductLines, ProductLineTotal, 27, ending);
}

void QuoteF::Command1_Click() {
    if (!LinesMayOpen()) return;
    core::OpenScreen("InvProds");
    // OpenScreen comes back when the editor is finished, so the list is filled again from the
    // lines as the editor left them.
    ShowProductLines("Ex");
}

void QuoteF::Command3_Click() {
    // A job needs a document date and a customer. The customer test reads the code label as a
    // number, so an emptied label counts as 0 and is refused.
    if (core::DocumentDate.empty() || static_cast<long>(core::NumericValue(Label1(19).Caption())) <= 0) {
        RefuseWithoutCustomer();
        return;
    }
    // Set just while the job screen is open, so that it can tell a call from this quote; left set,
    // it would point at a screen that may be gone.
    jobs::QuoteForJob = this;
    core::OpenScreen("Job");
    jobs::QuoteForJob = nullptr;
    // The label shows the difference of the two totals: with 500 in [2] and 80 in [5] it reads
    // 420.
    Label1(29).SetCaption(TotalCaption(jobs::JobTaskTotals[2] - jobs::JobTaskTotals[5], "Ex"));
}

// --- the other buttons -----------------------------------------------------------------------

QuoteEntry QuoteF::Entry() const {
    // Gathers boxes, ticks and the loaded quote into one value, so the checks and the store work
    // from a snapshot and not from the controls.
    QuoteEntry e;
    ReadHeader(e, 7, 6);
    // ListIndex is -1 when nothing is chosen; max turns that into code 0, the same choice
    // ClearForNextQuote sets.
    e.taxCode = std::max(0, Combo1(0).ListIndex());
    e.unpaidProforma = Check1(1).Value() == ui::vbChecked;
    e.awaitingOrder = Check1(2).Value() == ui::vbChecked;
    e.trueQuote = Check1(3).Value() == ui::vbChecked;
    e.listedTasks = List1(2).ListCount();
    e.webQuoteFlag = WebQuoteFlag;
    // Element 0 is the stored header and the rest are its lines. For a new quote the vector is
    // empty, and the test keeps `[0]` and `begin() + 1` from reaching past its end.
    if (!LoadedQuote.empty()) {
        e.loadedHeader = LoadedQuote[0];
        e.loadedLines.assign(LoadedQuote.begin() + 1, LoadedQuote.end());
    }
    return e;
}

void QuoteF::Command4_Click() {
    // Runs before Entry and Figures, so that both are built after the shown date has been taken
    // over.
    TakeShownDate();
    QuoteEntry entry = Entry();
    QuoteSave save = CheckQuoteSave(entry, Figures(), core::ScreenAnswers());
    // The tick follows the entry as it stands after the check, even when the save is then refused.
    if (!entry.printAsPdf) Check1(0).SetValue(ui::vbUnchecked);
    if (!save.message.empty()) {
        core::MsgBox(save.message);
        return;
    }
    if (save.declined) return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    StoreQuote(entry, save);
    QApplication::restoreOverrideCursor();
    // StoreQuote reports failure through the same message field. Returning here leaves the screen
    // filled, so the user can correct and save again.
    if (!save.message.empty()) {
        core::MsgBox(save.message);
        return;
    }
    core::MsgBox("Quote  saved!");
    // Copied now because ClearForNextQuote empties this label. FindRecord returns 0 when the
    // record is found.
    const std::string customer = Label1(19).Caption();
    // The customer's notes come up to be read after the save; a customer without notes gets none.
    if (!customer.empty() && core::FindRecord(customer, kCustAdd) == 0 && core::HasNotes(customer)) {
        core::NotesKey = customer;
        core::OpenScreen("CustNotes");
    }
    // The screen is emptied before the print question, so printing takes header, customer and date
    // from `save` and not from the boxes.
    ClearForNextQuote();
    if (core::MsgBox("Print Quote?", ui::vbYesNo) != ui::vbYes) {
        Text1(0).SetFocus();
        return;
    }
    PrintSavedAndClose(save.header, save.customerRecord, core::CustomerEmail(save.customerRecord),
                       save.figures.date, true);
}

// Printing needs another set of tables, so the quote's tables are closed first and opened again at
// the end; the quote screen stays in use afterwards.
void QuoteF::PrintConvertedInvoice(const std::string& header) {
    core::CloseAllTables();
    // An invoice printed from the quote screen: invoice positions, this screen's printer dialog,
    // and no e-mail block, whatever an earlier print left asked for.
    core::DocumentKind = -1;
    EmailMode = 0;
    EmailCustomerRecord.clear();
    OpenDocumentPrintSet(false);
    PrintFromEntryScreen(header, 2);
    core::DocumentKind = 1;
    core::CloseAllTables();
    OpenQuoteTables();
}

// Adds to ClearDocument what a delete does not reset: tax code, e-mail, totals and ticks.
void QuoteF::ClearForNextQuote() {
    ClearDocument();
    Combo1(0).SetListIndex(0);
    SetBoxText(7, "");
    for (int i : {27, 28, 29})
        Label1(i).SetCaption("");
    // Ticks 0 and 5 are missing on purpose from this list: the PDF choice and the stock job choice
    // carry over to the next quote.
    for (int i : {1, 2, 3, 4, 6})
        Check1(i).SetValue(ui::vbUnchecked);
    // The number just drawn is taken: the next one is shown.
    ShowNextNumber();
}

void QuoteF::StartAfterStoredQuote() {
    // ClearForNextQuote empties the number box and so the number is kept here and put back after
    // it.
    const std::string number = Text1(0).Text();
    ClearForNextQuote();
    SetBoxText(0, number);
    core::ResetDocumentState();
    DocumentState = 0;
    // Without a master record the customer has to be looked up again, which gives the new quote
    // that customer's current defaults.
    core::MasterRecord.clear();
}

void QuoteF::ClearDocument() {
    storedQuoteShown_ = false;
    Label2.SetCaption("");
    ClearLineArrays();
    jobs::EmptyTaskFile();
    jobs::ClearJobCharges();
    // With this empty, Entry passes no loaded quote to the save.
    LoadedQuote.clear();
    DocumentState = 0;
    WebQuoteFlag = 0;
    Command7.SetEnabled(false);
    for (int i = 0; i < 3; ++i)
        List1(i).Clear();
    Combo1(1).SetText("");
    Combo1(2).SetText("");
    // Emptying box 1 raises Text1_Change, which would start the customer type-ahead. State 3 makes
    // it return at once, and 0 below switches it on again.
    PickListState = 3;
    for (int i = 0; i <= 6; ++i)
        Text1(i).SetText("");
    for (int i : {16, 19, 21, 22, 23, 24, 26, 31})
        Label1(i).SetCaption("");
    PickListState = 0;
}

void QuoteF::Command7_Click() {
    TakeShownDate();
    // The last argument tells a whole conversion (true) from one of chosen lines (false). An empty
    // question means there is nothing to ask.
    const std::string question = ConversionCreditQuestion(Entry(), HeldDocumentFigures(), true);
    if (!question.empty() && core::MsgBox(question, ui::vbYesNo) != ui::vbYes) return;
    if (core::MsgBox("Convert Quote to Next Invoice Number.  Proceed?", ui::vbYesNo) != ui::vbYes) return;
    QuoteConversion conversion;
    conversion.quoteNumber = Text1(0).Text();
    conversion.addToStockJob = Check1(5).Value() == ui::vbChecked;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ConvertQuote(conversion);
    QApplication::restoreOverrideCursor();
    ShowConversion(conversion);
    // Switched off whether or not the conversion worked; the quote must be loaded again through
    // InvThere before another try.
    Command7.SetEnabled(false);
    if (!conversion.message.empty()) core::MsgBox(conversion.message);
    // A message can come with a success as well, so `converted` alone decides. On failure the
    // quote stays on the screen.
    if (!conversion.converted) return;
    core::MsgBox("Quote " + conversion.quoteNumber + " converted to unfinished invoice " +
               conversion.invoiceNumber + ".");
    if (core::MsgBox("Print Invoice?", ui::vbYesNo) == ui::vbYes) PrintConvertedInvoice(conversion.header);
    // The quote is done with, as after a save: the screen is ready for the next one.
    ClearForNextQuote();
    Text1(0).SetFocus();
}

// Called through the InvProds hook with the editor's own list. It differs from Command7_Click in
// that the quote stays loaded with its remaining lines.
void QuoteF::ConvertChosenLines(InvProds& editor) {
    const std::string question = ConversionCreditQuestion(Entry(), HeldDocumentFigures(), false);
    if (!question.empty() && core::MsgBox(question, ui::vbYesNo) != ui::vbYes) return;
    if (core::MsgBox("Convert Selected Quote Products to Next Invoice Number.  Proceed?", ui::vbYesNo) !=
        ui::vbYes)
        return;
    QuoteConversion conversion;
    conversion.quoteNumber = Text1(0).Text();
    conversion.whole = false;
    // This choice comes from the tick in the line editor, not from tick 5 of this screen.
    conversion.addToStockJob = editor.Check1(0).Value() == ui::vbChecked;
    ui::ListBox& list = editor.List1(0);
    for (int i = 0; i < list.ListCount(); ++i)
        if (list.Selected(i)) conversion.chosenLines.push_back(list.List(i));
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ConvertQuote(conversion);
    QApplication::restoreOverrideCursor();
    ShowConversion(conversion);
    if (!conversion.message.empty()) core::MsgBox(conversion.message);
    if (!conversion.converted) return;
    // The quote as loaded now has this conversion's marks: a later save compares with what this
    // desk wrote, and still finds another desk's change.
    for (const auto& [before, after] : conversion.markedLines) {
        // The search starts after the header in element 0; the inner test avoids stepping past the
        // end of an empty vector. With header, A, B and a mark on B, A is passed and B replaced.
        // Of two identical lines the first no longer matches once marked, so the next pair finds
        // the second.
        auto line = std::find(LoadedQuote.begin() + (LoadedQuote.empty() ? 0 : 1), LoadedQuote.end(), before);
        if (line != LoadedQuote.end()) *line = after;
    }
    // Runs backwards because removing a row moves the later ones up: after row 2 goes, the old row
    // 3 is row 2, and a forward loop would skip it.
    for (int i = list.ListCount() - 1; i >= 0; --i)
        if (list.Selected(i)) list.RemoveItem(i);
    // Only renumbers here: no line is in focus to be removed.
    list.SetListIndex(-1);
    editor.RemoveItemm();
    core::MsgBox("Selected products from Quote " + conversion.quoteNumber +
               " converted to unfinished invoice " + conversion.invoiceNumber + ".");
    // Answering no leaves the line editor open with the lines not yet converted; it is unloaded
    // only after a print.
    if (core::MsgBox("Print Invoice?", ui::vbYesNo) != ui::vbYes) return;
    PrintConvertedInvoice(conversion.header);
    editor.Unload();
}

// Adds the tasks of the task file to the held figures. The save needs them; the credit questions
// before a conversion do without.
DocumentFigures QuoteF::Figures() {
    DocumentFigures figures = HeldDocumentFigures();
    figures.tasks = jobs::TaskFileRecords();
    return figures;
}

void QuoteF::ShowConversion(const QuoteConversion& conversion) {
    // Empty values leave the labels as they are, so a conversion that failed early does not wipe
    // the stock job or the last invoice number shown.
    if (!conversion.stockJob.empty()) Label1(34).SetCaption(conversion.stockJob);
    if (!conversion.invoiceNumber.empty())
        Label1(32).SetCaption("Last Unfinished Inv # " + conversion.invoiceNumber);
}

void QuoteF::Command8_Click() {
    if (!FindBoxCustomer()) {
        SelectTag(kCustomer, kCustomer);
        core::MsgBox("Customer has not been entered!");
        return;
    }
    StartDeposit();
    {
        // The receipts screen posts through slot 15, which must hold the ledger meanwhile; the
        // old tasks go back into slot 15 afterwards.
        core::SlotGuard ledger({kOldTask}, {kOldTask});
        // Opened inside the guard's scope: at the closing brace the old tasks return to the slot,
        // before EndDeposit runs.
        core::OpenTable("genled", kOldTask, "CODE", kOldTask);
        core::OpenScreen("Receipts");
    }
    EndDeposit();
    // What the receipts screen displaced: its receipt-number tag in tag slot 23 and slot 3.
    if (!core::TakeTag(kCustomer, "REPCODE", kCustomerRepTag)) return;
    SelectTag(kCustomer, kCustomer);
    core::OpenTable("ProdGrp", kProdGrp, "GROUPNUM", kProdGrp);
}

void QuoteF::Command9_Click() {
    // Kept in a variable because ClearDocument empties the box before the closing message names
    // the quote.
    const std::string number = Text1(0).Text();
    if (core::MsgBox("Delete Quote " + number + "?  Proceed?", ui::vbYesNo) != ui::vbYes) return;
    QuoteDelete del = CheckQuoteDelete(number, core::ScreenAnswers());
    if (!del.message.empty()) {
        core::MsgBox(del.message);
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    DeleteQuote(number, del);
    QApplication::restoreOverrideCursor();
    if (!del.message.empty()) {
        core::MsgBox(del.message);
        return;
    }
    // Reached only when neither the check nor the delete left a message, so a refused delete keeps
    // the quote on the screen.
    ClearDocument();
    core::MsgBox("Quote " + number + " deleted!");
    Text1(0).SetFocus();
}

void QuoteF::Command10_Click() {
    // The label stays blank until a conversion reports a stock job, which ShowConversion then puts
    // there.
    ForgetStockJob();
    Label1(34).SetCaption("");
}

void QuoteF::Command11_Click() {
    // 100 tells the freight calculator that the quote editor called it.
    OpenFreightCalculator(100, false);
}

// --- the header boxes ------------------------------------------------------------------------

void QuoteF::Text1_GotFocus(int Index) {
    if (Index == 1) SetBoxText(1, core::TrimRight(Text1(1).Text()));
    Text1(Index).SelectAll();
}

void QuoteF::Text1_Change(int Index) {
    // Only the customer box has a type-ahead, and state 3 means that ClearDocument is emptying the
    // boxes.
    if (Index != 1 || PickListState == 3) return;
    CustomerTypeAhead(kPickListCaller);
    if (PickListState == 2) Text1(2).SetFocus();
}

void QuoteF::LeaveNumber() {
    // Typing 123 gives 00000123, the form in which stored numbers are sought; the comparison with
    // kNewQuote below depends on this padding too.
    SetBoxText(0, core::ZeroPad(Text1(0).Text(), 8));
    if (storedQuoteShown_ && core::NumericValue(Text1(0).Text()) == 0) StartAfterStoredQuote();
    // Another document: the previous one's job and deposit go with it.
    if (DocumentState == 1 || Text1(0).Text() != kNewQuote) {
        // A new quote whose box still reads 00000000 skips this branch and keeps its task file,
        // charges and deposit label.
        jobs::EmptyTaskFile();
        jobs::ClearJobCharges();
        Label2.SetCaption("");
    }
    DocumentState = 0;
    LoadedQuote.clear();
    SetBoxText(7, "");
    core::DocumentDate.clear();
    core::MasterRecord.clear();
    ClearLineArrays();
    for (int i = 0; i < 3; ++i)
        List1(i).Clear();
    for (int i = 1; i <= 3; ++i)
        Check1(i).SetValue(ui::vbUnchecked);
    // The old lines, date and customer record are gone by now, so InvThere starts from an empty
    // document.
    if (core::NumericValue(Text1(0).Text()) != 0)
        InvThere();
    else
        ShowNextNumber();
}

void QuoteF::CustomerLookup() {
    const std::string text = CustomerBoxKey();
    PickListState = 0;
    bool found = core::FindRecord(text, kCustomer) == 0;
    // An inactive customer is handled as not found: the box is emptied and gets the focus back for
    // another entry.
    if (found && records::Customer.get(core::RecordBuffer, "INACTIVE") == "X") {
        core::MsgBox(core::TrimRight(records::Customer.get(core::RecordBuffer, "NAME")) +
                   " is marked as 'Inactive'!");
        SetBoxText(1, "");
        Text1(1).SetFocus();
        found = false;
    }
    // Cleared before the outcome is known, so a failed lookup cannot leave the previous customer's
    // record in force.
    core::MasterRecord.clear();
    if (!found) {
        ShowNoCustomer();
    } else {
        // Copied because RecordBuffer is shared, and another lookup in the calls below would
        // overwrite it.
        const std::string c = core::RecordBuffer;
        core::MasterRecord = c;
        auto field = [&c](const char* name) { return records::Customer.get(c, name); };
        core::PriceLevel = field("TRADE") == "T" ? 1 : 0;
        // A stored quote keeps its own e-mail and delivery text. A web quote is the exception: it
        // is stored under a common customer, so the real customer entered later supplies both.
        const bool takesCustomerDefaults = DocumentState == 0 || WebQuoteFlag == 1;
        if (takesCustomerDefaults) SetBoxText(7, core::CustomerEmail(c));
        ShowCustomerDetails(c, 31);
        Label1(23).SetCaption("Ph: " + field("PHONE1") + " " + field("PHONE2") + " Fax " + field("FAX"));
        if (takesCustomerDefaults) TakeCustomerDelivery(field("CODE"));
    }
    EndCustomerLookup();
}

void QuoteF::LeaveOrderNumber() {
    // Only a new quote with an order number is checked; a stored one would find itself.
    if (Text1(0).Text() != kNewQuote || core::Trim(Text1(3).Text()).empty()) return;
    const std::string key = OrderKey();
    std::string question;
    // Quotes are searched first, and invoices only if no quote matches, so at most one question is
    // asked.
    SelectTag(kQuote, kQuoteOrderTag);
    if (core::FindRecord(key, kQuote) == 0) {
        question = "A quote " + records::Quote.get(core::RecordBuffer, "INVNUM") +
                   " for this customer already exists with this Order Number!! Proceed Anyway?  ";
    } else {
        SelectTag(kInvoice, kInvoiceOrderTag);
        if (core::FindRecord(key, kInvoice) == 0)
            question = "An invoice " + records::Invoice.get(core::RecordBuffer, "INVNUM") +
                       " for this customer already exists with this Order Number!! Proceed Anyway? ";
    }
    // Both tables go back to their usual tags before the question appears; the searches by number
    // elsewhere would otherwise run on the order tag.
    SelectTag(kQuote, kQuote);
    SelectTag(kInvoice, kInvoiceTag);
    if (!question.empty() && core::MsgBox(question, ui::vbYesNo) != ui::vbYes) SetBoxText(3, "");
}

// --- loading a stored quote ------------------------------------------------------------------

void QuoteF::StayNewQuote() {
    // What an earlier stored quote left on the screen does not become the new quote's.
    if (storedQuoteShown_) StartAfterStoredQuote();
    LoadedQuote.clear();
    // Follows StartAfterStoredQuote, which puts the typed number back into the box; the zeros must
    // be written last.
    SetBoxText(0, kNewQuote);
    DocumentState = 0;
    Command7.SetEnabled(false);
}

// All refusals come before anything is shown, so a rejected number leaves nothing half loaded.
// Then follow customer, tax, job, header, ticks, texts and lines.
void QuoteF::InvThere() {
    core::ResetDocumentState();
    DocumentState = 0;
    WebQuoteFlag = 0;
    const std::string number = Text1(0).Text();
    std::string message;
    // The order of the tests matters: the CONVERTED test reads the record that FindRecord has just
    // put into RecordBuffer.
    if (core::FindRecord(number, kQuote) != 0)
        message = "Quote number does not exist!  Leave blank or enter zero for a new quote.";
    else if (records::Quote.get(core::RecordBuffer, "CONVERTED") == "1")
        message = "Quote has been Converted to an Invoice!";
    else if (!LinesFit(number))
        // Loading part of the lines would lose the rest at the next save.
        message = "Too many lines!";
    if (!message.empty()) {
        core::MsgBox(message);
        StayNewQuote();
        return;
    }
    const std::string quote = core::GetRecord(kQuote);
    auto field = [&quote](const char* name) { return records::Quote.get(quote, name); };
    // Taken as stored, before the user can change anything; this is what a later save compares
    // with.
    LoadedQuote = StoredQuoteLines(number);

    DocumentState = 1;
    // Set before the customer is shown, so that StayNewQuote clears the whole screen if the user
    // declines there.
    storedQuoteShown_ = true;
    Command7.SetEnabled(true);
    const StoredCustomer customer = ShowStoredCustomer(StoredCustomerCode(records::Quote, quote), "Quote");
    if (customer == StoredCustomer::Declined) {
        StayNewQuote();
        return;
    }
    // The key is compared with its padding, so the trailing blank in kWebCustomer is needed. The
    // flag is set after the stored customer is shown and so takes effect at the next lookup.
    if (customer == StoredCustomer::Shown && records::Customer.get(core::MasterRecord, "SEARCHKEY") == kWebCustomer)
        WebQuoteFlag = 1;

    core::GstFree = core::ParseInt(field("TAXCODE"));
    Combo1(0).SetListIndex(core::GstFree);
    // GetTaskList reads JobNumber, so it has to be set first.
    jobs::JobNumber = field("JOBNUM");
    GetTaskList();

    ShowStoredHeader(records::Quote, quote);
    SetBoxText(7, core::Trim(field("EMAIL")));
    // The rate stays 0 unless the tax code is 0. It is fetched for the quote's own date, not for
    // today.
    core::GstRate = 0;
    if (core::GstFree == 0) core::GetGstRate(field("DATE"));
    // Comes after the customer is shown, because CustomerLookup sets the level from the customer;
    // the level stored with the quote must win.
    core::PriceLevel = core::ParseInt(field("TRADE"));
    // One character of INVTYPE2 carries all three kind ticks, and the helper splits it.
    const records::QuoteKindTicks kind = records::QuoteKindTicksOf(field("INVTYPE2")[0]);
    Check1(1).SetValue(kind.unpaidProforma ? ui::vbChecked : ui::vbUnchecked);
    Check1(2).SetValue(kind.awaitingOrder ? ui::vbChecked : ui::vbUnchecked);
    Check1(3).SetValue(kind.trueQuote ? ui::vbChecked : ui::vbUnchecked);
    Check1(4).SetValue(RecordPart(quote, records::kInvoiceUrgentPosition, 1) == "1" ? ui::vbChecked
                                                                             : ui::vbUnchecked);
    Check1(6).SetValue(RecordPart(quote, records::kInvoiceIdOrderPosition, 1) == "1" ? ui::vbChecked
                                                                              : ui::vbUnchecked);

    ShowStoredTexts(records::Qdeliv, number);

    size_t n = 0;
    table::Data4* lines = Slot(kQprod);
    // d4seek finds the first line with this number and d4skip walks on in tag order until the
    // number changes. Lines flagged X are passed over; `continue` still runs the skip.
    for (int rc = table::d4seek(lines, number); rc == table::r4success; rc = table::d4skip(lines, 1)) {
        const std::string stored = core::GetRecord(kQprod);
        if (records::Qprod.get(stored, "INVNUM") != number) break;
        if (records::Qprod.get(stored, "LINEFLAG") == "X") continue;
        const std::string code = records::Qprod.get(stored, "PRODCODE");
        std::string product = core::GetRecord(kProduct);
        // A line whose product is gone is still listed, under a made-up record with the code and a
        // warning; the blanks behind it leave room for the fields cut from it.
        if (core::FindRecord(code, kProduct) == 0)
            product = core::RecordBuffer;
        else
            product = " " + code + "    DELETED PRODUCT!! Do NOT Save!" + std::string(100, ' ');
        ProductLines[n++] = RebuildProductLine(stored, product);
    }
    ShowProductLines("ex");

    n = 0;
    lines = Slot(kQserv);
    for (int rc = table::d4seek(lines, number); rc == table::r4success; rc = table::d4skip(lines, 1)) {
        // Unlike the product loop, a flagged service line ends the walk instead of being passed
        // over.
        const std::string stored = core::GetRecord(kQserv);
        if (records::Qserv.get(stored, "INVNUM") != number || records::Qserv.get(stored, "LINEFLAG") == "1")
            break;
        ServiceLines[n++] = RebuildServiceLine(stored);
    }
    ShowServiceLines("ex");
    Text1(1).SetFocus();
}

// Counts with the same stop and skip rules as the loading loops in InvThere. A change to one must
// be made in the other, or the arrays could be overrun.
bool QuoteF::LinesFit(const std::string& number) {
    int open = 0;
    table::Data4* lines = Slot(kQprod);
    for (int rc = table::d4seek(lines, number); rc == table::r4success; rc = table::d4skip(lines, 1)) {
        const std::string stored = core::GetRecord(kQprod);
        if (records::Qprod.get(stored, "INVNUM") != number) break;
        // The count goes up only for lines not flagged X, as `&&` stops before it otherwise. The
        // 500th open line still fits; the 501st returns false.
        if (records::Qprod.get(stored, "LINEFLAG") != "X" && ++open > kMostProductLines) return false;
    }
    int services = 0;
    lines = Slot(kQserv);
    for (int rc = table::d4seek(lines, number); rc == table::r4success; rc = table::d4skip(lines, 1)) {
        const std::string stored = core::GetRecord(kQserv);
        if (records::Qserv.get(stored, "INVNUM") != number || records::Qserv.get(stored, "LINEFLAG") == "1")
            break;
        if (++services > kMostServiceLines) return false;
    }
    return true;
}

void QuoteF::GetTaskList() {
    List1(2).Clear();
    LoadJobCharges();
    // Zeroed so that nothing of the previous job gets into the totals shown at the end.
    jobs::JobTaskTotals = {};
    // Without a job the task file is emptied, so the count below is 0 and the list stays empty.
    if (core::Trim(jobs::JobNumber).empty())
        jobs::EmptyTaskFile();
    else
        jobs::LoadJobTasks(jobs::JobNumber, kTask);
    const long count = jobs::TaskCount();
    for (long k = 1; k <= count; ++k) {
        // Tasks are numbered from 1. ReadTask fills the shared TaskBuffer, which ListTask takes on
        // the next line.
        jobs::ReadTask(k);
        ListTask(jobs::TaskBuffer, static_cast<int>(k));
    }
    ShowJobTotals();
}

} // namespace sales
