/*
 * Runs the job entry screen, on its own or on behalf of a quote. Form_Load picks the mode: alone,
 * the screen creates a task file, opens the tables and saves through SaveJob; for a quote, it
 * takes the header from JobCharges and hands it back on unload. Tasks live in the task file, not
 * in the list box, so after a change FillTaskList rebuilds the list and sums, and then GetJobInfo
 * works out the GST and discount and shows the amounts. PickListState and pickListOff_ keep text
 * set by code from acting like typing in the customer box.
 */
#include "Job.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QImage>
#include <QPainter>
#include <QVBoxLayout>
#include <algorithm>
#include <filesystem>

#include "Task.h"
#include "core/answers.h"
#include "core/dates.h"
#include "core/document_counters.h"
#include "core/formats.h"
#include "core/gst_rates.h"
#include "core/run_state.h"
#include "core/screen_seams.h"
#include "core/screens/picklists/party_search.h"
#include "core/screens/picklists/pick_lists.h"
#include "core/screens/screen_registry.h"
#include "core/table_access.h"
#include "core/user_rights.h"
#include "main/jobs/job_records.h"
#include "main/jobs/job_save.h"
#include "main/jobs/job_slots.h"
#include "main/jobs/orientations.h"
#include "main/jobs/task_search.h"
#include "main/jobs/task_state.h"
#include "main/jobs/temp_task_file.h"
#include "platform/table/resolve_data_file.h"
#include "platform/table/table.h"
#include "platform/ui/dialogs.h"
#include "quote_job_link.h"
#include "records/customer.h"
#include "records/job.h"
#include "records/layout.h"
#include "records/quote.h"

namespace jobs {
namespace {

using namespace job_slots;
// Form_Load takes the product GROUP tag under this number, and F4 selects it while the product
// search is open.
constexpr int kProductGroupTag = 32;
constexpr int kQuoteSlot = 4;
constexpr int kQuoteNumberTag = 4;
constexpr int kQuoteJobTag = 35;
constexpr int kInvoiceNumberTag = 25;
constexpr int kInvoiceJobTag = 29;
constexpr int kJobCounter = 2;
// A padded job number equal to this stands for a new job; refused numbers are also reset to it.
constexpr const char* kNoJob = "00000000";

// The order matters: a job stores the list index, not the digit shown. A stored '1' selects "2
// GST free Supply", and index 0 is the one entry for which GetJobInfo fetches a GST rate.
const char* const kTaxCodes[] = {"1  Taxable Supply", "2  GST free Supply", "3  Export",
                                 "4  Input Taxed Supply"};

using core::SelectTag;
using records::Mid;

bool OldTasksPresent() {
    // With an error code passed in, a missing folder or file gives false instead of an exception.
    std::error_code error;
    return std::filesystem::is_regular_file(table::ResolveDataFile(core::DataFolder, "otask.dbf"), error);
}

// The picture of Image1: a small adding machine.
QImage TotalsPicture() {
    QImage image(30, 30, QImage::Format_ARGB32);
    // A new QImage holds undefined pixels, so it has to be filled before anything is drawn.
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QColor(60, 60, 60));
    p.setBrush(QColor(230, 230, 215));
    p.drawRoundedRect(QRectF(3, 2, 24, 26), 3, 3);
    p.setBrush(QColor(170, 210, 170));
    p.drawRect(QRectF(6, 5, 18, 6));
    p.setBrush(QColor(90, 90, 90));
    // Nine keys, 6.5 apart across and 4.5 down: they start at x 6, 12.5 and 19 and at y 14, 18.5
    // and 23. The last one ends at 23, 26, inside the body, which reaches 27, 28.
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col)
            p.drawRect(QRectF(6 + col * 6.5, 14 + row * 4.5, 4, 3));
    return image;
}

} // namespace

// Formats the task now in TaskBuffer; k gives just the number printed in front, so the caller must
// read task k first. The amounts are per unit in the record and multiplied here: quantity 3 at
// price 10.00 with GST 1.00 shows 30.00, 3.00 and 33.00. Any mode but 0 stops after the
// description.
std::string TaskListLine(long k, int mode) {
    const double q = core::ParseInt(Mid(TaskBuffer, 57, 4));
    std::string line = core::FormatIntBlank(static_cast<int>(k), 3) + " " + Mid(TaskBuffer, 57, 4) + " " +
                       Mid(TaskBuffer, 21, 32);
    if (mode != 0) return line;
    const double c = core::FieldVal8(TaskBuffer, 62);
    const double p = core::FieldVal8(TaskBuffer, 70);
    const double g = core::FieldVal8(TaskBuffer, 78);
    return line + " " + core::FormatMoney(q * c, 9) + core::FormatMoney(q * p, 9) + core::FormatMoney(q * g, 9) +
           core::FormatMoney(q * (p + g), 10);
}

// The order of the steps counts: the control array elements must exist before captions, fonts and
// layouts refer to them, and the character width is measured after SetLooks has set the list's
// font.
Job::Job() : ui::Form("Job") {
    SetCaption("Job   <F3> Cust Srch  <F4> Product   <F5> Cust Edit   <F6> Task Srch  <F8> Toggle  <F9> Notes");
    KeyPreview = true;
    AddControls();
    SetCaptions();
    SetLooks();

    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(12, 10, 12, 10);
    page->setSpacing(8);
    LayOutHeader(*page);
    // The lists follow the columns of the fixed-pitch task list.
    const double charWidth = ui::CharacterWidth(List1);
    LayOutTaskList(*page, charWidth);
    LayOutTotals(*page);
    LayOutButtons(*page);
    // The pick list is in no layout, so its width is fixed here and its place is set by
    // Form_Resize.
    List2.widget()->setFixedWidth(static_cast<int>(charWidth * 56) + 30);
    ConnectEvents();
}

// The indexes carry meaning throughout the class. For Text1 they are 0 job number, 1 customer, 2
// date, 3 due date and 4 discount, and Text1_KeyPress relies on that order.
void Job::AddControls() {
    for (int i = 0; i <= 44; ++i)
        Label1.Add(i);
    for (int i = 0; i <= 4; ++i)
        Text1.Add(i);
    Combo1.Add(0);
    Command2.Add(0);
    Command2.Add(1);
}

void Job::SetCaptions() {
    const std::pair<int, const char*> captions[] = {
        {0, "Job Number"}, {1, "Customer"},   {2, "Date"},          {3, "Due Date"},
        {5, "Discount"},   {6, "GST code"},   {7, "Next Job#"},     {10, "Job Type"},
        {11, " Tasks"},    {13, "Total Cost"}, {17, "Total Ex"},    {19, "GST"},
        {33, "Total Inc"}, {21, "Discount"},  {23, "less GST"},     {25, "  Nett  "},
        {26, "Total Ex"},  {28, "GST"},       {29, "Total Inc"},    {44, "Enter customer first"},
        {9, "TN  Qty  Description                       Cost     Price Ex      GST   Price Inc"},
    };
    for (const auto& [index, caption] : captions)
        Label1(index).SetCaption(caption);
    // The lengths match the stored forms: LeaveJobNumber pads the number to 8, LeaveCustomer pads
    // the search key to 10, and Form_Unload pads the discount to 8.
    Text1(0).SetMaxLength(8);
    Text1(1).SetMaxLength(10);
    Text1(2).SetMaxLength(10);
    Text1(3).SetMaxLength(10);
    Text1(4).SetMaxLength(8);
    Text1(4).SetToolTipText(
        "Job Only. Note: First or Lat character  % for percentage discount  or  flat discount  amount");
    Combo1(0).SetStyle(ui::ComboBox::DropDownList);
    Command1.SetCaption("&Task Entry");
    Command2(0).SetCaption("&Delete Task");
    Command2(0).SetToolTipText("Delete a task from a Job");
    Command2(1).SetCaption("Delete &ALL Tasks");
    Command2(1).SetToolTipText("Delete ALL tasks from a Job ...then click Save to delete Job");
    Command3.SetCaption("E&xit");
    Command4.SetCaption("Sa&ve");
    Check1.SetCaption("Update the  Job  and Task number  if the job is a  pre-existing Stock Job");
    Check2.SetCaption("Mark Stock Job as finished");
    Image1.SetPicture(TotalsPicture());
    Image1.SetToolTipText("Totals");
}

void Job::SetLooks() {
    // Heading, task list and pick list are lined up by counting characters, which needs a
    // fixed-pitch font.
    for (ui::Control* c : std::initializer_list<ui::Control*>{&Label1(9), &List1, &List2}) {
        c->SetFontName("Courier New");
        c->SetFontSize(8.25);
    }
    for (int i : {8, 4, 38, 35})
        Label1(i).SetFontBold(true);
    // These labels hold the amounts and the task count that GetJobInfo fills in.
    for (int i : {12, 14, 18, 20, 34, 22, 24, 27, 30, 31}) {
        Label1(i).SetAlignment(1);
        Label1(i).SetFontName("Courier New");
        Label1(i).widget()->setMinimumWidth(80);
    }
    Label1(44).SetForeColor(0x00800000);
    List2.SetStyle(ui::ListBox::Checkbox);
    List2.SetVisible(false);
    // A pick is a click on the list: the customer box keeps the focus until the pick moves it.
    List2.widget()->setFocusPolicy(Qt::NoFocus);
}

// The job's number, customer, dates, discount and tax code, and the two ticks under them.
void Job::LayOutHeader(QVBoxLayout& page) {
    auto* header = new QGridLayout;
    header->setHorizontalSpacing(8);
    header->setVerticalSpacing(6);
    header->addWidget(Label1(0).widget(), 0, 0);
    header->addWidget(Text1(0).widget(), 0, 1);
    header->addWidget(Label1(7).widget(), 0, 2, Qt::AlignRight);
    header->addWidget(Label1(8).widget(), 0, 3);
    header->addWidget(Label1(10).widget(), 0, 4, Qt::AlignRight);
    header->addWidget(Label1(4).widget(), 0, 5);
    header->addWidget(Label1(1).widget(), 1, 0);
    header->addWidget(Text1(1).widget(), 1, 1);
    header->addWidget(Label1(38).widget(), 1, 2, 1, 4);
    auto* address = new QVBoxLayout;
    address->setSpacing(2);
    for (int i : {40, 41, 42, 43})
        address->addWidget(Label1(i).widget());
    // The address block spans the four rows from the date to the tax code, and the top alignment
    // keeps its lines together when those rows are taller.
    header->addLayout(address, 2, 2, 4, 4, Qt::AlignTop);
    header->addWidget(Label1(2).widget(), 2, 0);
    header->addWidget(Text1(2).widget(), 2, 1);
    header->addWidget(Label1(3).widget(), 3, 0);
    header->addWidget(Text1(3).widget(), 3, 1);
    header->addWidget(Label1(5).widget(), 4, 0);
    header->addWidget(Text1(4).widget(), 4, 1);
    header->addWidget(Label1(6).widget(), 5, 0);
    auto* tax = new QHBoxLayout;
    tax->addWidget(Combo1(0).widget());
    tax->addWidget(Label1(35).widget());
    tax->addStretch(1);
    header->addLayout(tax, 5, 1, 1, 2);
    for (int i : {0, 1, 2, 3, 4})
        Text1(i).widget()->setFixedWidth(110);
    Combo1(0).widget()->setMinimumWidth(190);
    Label1(38).widget()->setMinimumWidth(360);
    header->setColumnStretch(5, 1);
    page.addLayout(header);

    auto* ticks = new QHBoxLayout;
    ticks->addWidget(Check1.widget());
    ticks->addSpacing(20);
    ticks->addWidget(Check2.widget());
    ticks->addStretch(1);
    page.addLayout(ticks);
}

void Job::LayOutTaskList(QVBoxLayout& page, double charWidth) {
    auto* taskBlock = new QVBoxLayout;
    // No gap, so the column heading sits directly on the list it describes.
    taskBlock->setSpacing(0);
    taskBlock->addWidget(Label1(9).widget());
    taskBlock->addWidget(List1.widget(), 1);
    // A full line takes 79 characters: 41 for number, quantity and description, a space, then
    // amounts of 9, 9, 9 and 10. The 88 leave some room, and the 24 pixels are added on top.
    List1.widget()->setMinimumSize(static_cast<int>(charWidth * 88) + 24, 220);
    page.addLayout(taskBlock, 1);
}

void Job::LayOutTotals(QVBoxLayout& page) {
    auto* totals = new QGridLayout;
    totals->setHorizontalSpacing(8);
    totals->setVerticalSpacing(3);
    // Each pair takes two grid columns, the caption and the amount to its right, so pairs start at
    // columns 0, 2, 4 and 7. Column 6 is kept for the "Nett" caption and column 9 for the picture.
    auto pair = [totals](ui::Label& caption, ui::Label& amount, int row, int column) {
        totals->addWidget(caption.widget(), row, column, Qt::AlignRight);
        totals->addWidget(amount.widget(), row, column + 1);
    };
    pair(Label1(11), Label1(12), 0, 0);
    pair(Label1(13), Label1(14), 1, 0);
    pair(Label1(17), Label1(18), 0, 2);
    pair(Label1(19), Label1(20), 1, 2);
    pair(Label1(33), Label1(34), 2, 2);
    pair(Label1(21), Label1(22), 0, 4);
    pair(Label1(23), Label1(24), 1, 4);
    totals->addWidget(Label1(25).widget(), 0, 6, 3, 1, Qt::AlignCenter);
    pair(Label1(26), Label1(27), 0, 7);
    pair(Label1(28), Label1(30), 1, 7);
    pair(Label1(29), Label1(31), 2, 7);
    totals->addWidget(Image1.widget(), 0, 9, 3, 1, Qt::AlignCenter);
    totals->setColumnStretch(10, 1);
    page.addLayout(totals);
    Label1(25).SetFontBold(true);
}

void Job::LayOutButtons(QVBoxLayout& page) {
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(6);
    buttons->addWidget(Command1.widget());
    buttons->addWidget(Label1(44).widget());
    buttons->addSpacing(12);
    buttons->addWidget(Command2(0).widget());
    buttons->addWidget(Command2(1).widget());
    buttons->addStretch(1);
    buttons->addWidget(Command4.widget());
    buttons->addWidget(Command3.widget());
    page.addLayout(buttons);
}

void Job::ConnectEvents() {
    Text1.On().GotFocus = [this](int Index) { Text1_GotFocus(Index); };
    Text1.On().KeyPress = [this](int Index, int& KeyAscii) { Text1_KeyPress(Index, KeyAscii); };
    Text1.On().Change = [this](int Index) { Text1_Change(Index); };
    Text1.On().LostFocus = [this](int Index) { Text1_LostFocus(Index); };
    // A click and a tick both count as a pick. The index check drops clicks that leave no row
    // selected.
    List2.On().Click = [this](int) {
        if (List2.ListIndex() >= 0) List2_ItemCheck(List2.ListIndex());
    };
    List2.On().ItemCheck = [this](int, int Item) { List2_ItemCheck(Item); };
    List1.On().Click = [this](int) { List1_Click(); };
    // Works the amounts out again on request, for instance after the discount, date or tax code
    // was changed without touching a task.
    Image1.On().MouseDown = [this](int, int, int, int, int) { GetJobInfo(); };
    Command1.On().Click = [this](int) { Command1_Click(); };
    Command2.On().Click = [this](int Index) { Command2_Click(Index); };
    Command3.On().Click = [this](int) { Command3_Click(); };
    Command4.On().Click = [this](int) { Command4_Click(); };
}

void Job::Form_Resize() {
    // Turns the lower left corner of the customer box into form coordinates, so that the pick list
    // hangs right below it. Text1_Change calls this too, since the list can appear without a
    // resize.
    const QPoint at = Text1(1).widget()->mapTo(this, QPoint(0, Text1(1).widget()->height()));
    List2.widget()->move(at);
    // The list overlaps the boxes below it and has to be on top of them.
    List2.widget()->raise();
}

// --- opening and closing ---------------------------------------------------------------------

void Job::Form_Load() {
    // Taken once at load; the other methods test this flag and not DocumentKind.
    quoteMode_ = core::DocumentKind != 0;
    JobTaskList = {};
    LoadOrientations();
    pickListOff_ = 0;
    TaskEntryBlocked = 0;
    Combo1(0).Clear();
    for (const char* code : kTaxCodes)
        Combo1(0).AddItem(code);
    Combo1(0).SetListIndex(0);

    if (quoteMode_) {
        // For a quote there is nothing to save here: the header goes back through JobCharges and
        // the tasks through the quote's task list.
        Command4.SetVisible(false);
        QuoteJobLink* quote = QuoteForJob;
        // State 3 keeps Text1_Change from opening the pick list while the customer box is filled
        // by code.
        PickListState = 3;
        if (quote) {
            Text1(1).SetText(quote->CustomerBoxText());
            Combo1(0).SetListIndex(quote->TaxCodeIndex());
        }
        // JobCharges holds number, date key, due date key and discount in elements 0 to 3, the
        // same layout that Form_Unload writes.
        Text1(0).SetText(core::TrimRight(JobCharges[0]));
        ShowDates(JobCharges[1], JobCharges[2]);
        Text1(4).SetText(core::TrimRight(JobCharges[3]));
        PickListState = 0;
        FillTaskList(0);
        GetJobInfo();
    } else {
        ClearJobCharges();
        // Without a task file there is nowhere to keep tasks, so loading ends before any table is
        // opened.
        if (!CreateTaskFile()) return;
        core::CustomerCaller = 0;
        core::CustSrchCaller = 1;
        core::ProdSrchCaller = 1;
        // The customer table rests on its CODE tag. Code that needs another tag selects it and
        // switches back afterwards, as LeaveCustomer does with SEARCHKEY.
        core::OpenTable("customer", kCustomerSlot, "CODE", kCustomerCodeTag);
        core::TakeTag(kCustomerSlot, "SEARCHKEY", kSearchKeyTag);
        core::TakeTag(kCustomerSlot, "HEADOFFICE", 22);
        core::TakeTag(kCustomerSlot, "REPCODE", 23);
        core::TakeTag(kCustomerSlot, "POSTCODE", 24);
        core::OpenTable("Product", kProductSlot, "CODE", kProductCodeTag);
        core::TakeTag(kProductSlot, "GROUP", kProductGroupTag);
        core::OpenTable("Prodgrp", 3, "GroupNum", 3);
        core::OpenTable("ProdMore", kProdmoreSlot, "CODE", kProdmoreSlot);
        core::OpenTable("job", kJobSlot, "JOBNUM", kJobSlot);
        core::OpenTable("task", kTaskSlot, "JOBNUM", kTaskSlot);
        core::TakeTag(kTaskSlot, "GROUP", 37);
        core::OpenTable("invoice", kInvoiceSlot, "INVNUM", kInvoiceNumberTag);
        core::OpenTable("SpecInst", 14, "CODE", 14);
        if (OldTasksPresent()) core::OpenTable("otask", 15, "GROUP", 15);
        FreeText.clear();
    }
    CurrentElement = 1;
    CurrentTaskNo = 1;
    Label1(8).SetCaption(core::NextNumber(kJobCounter, 0));
}

void Job::Form_Unload(int& Cancel) {
    if (quoteMode_) {
        // Written in the form Form_Load reads back: texts padded to 8 characters and dates as
        // keys.
        JobCharges[0] = core::PadRight(Text1(0).Text(), 8);
        JobCharges[1] = core::DateToKey(Text1(2).Text());
        JobCharges[2] = core::DateToKey(Text1(3).Text());
        JobCharges[3] = core::PadRight(Text1(4).Text(), 8);
        return;
    }
    // The question depends on tasks being listed. After a save the list is empty, so the screen
    // then closes without asking.
    if (List1.ListCount() > 0 &&
        core::MsgBox("Are you sure you wish to exit the Job screen?", ui::vbYesNo) != ui::vbYes) {
        Cancel = 1;
        return;
    }
    core::CloseAllTables();
    if (!TaskFileName.empty()) RemoveTaskFile();
}

void Job::Command3_Click() {
    // Mode 1 fills the quote's own list, with number, quantity and description but no amounts.
    if (quoteMode_) FillTaskList(1);
    Unload();
}

// --- header boxes ----------------------------------------------------------------------------

void Job::Text1_GotFocus(int Index) {
    ui::TextBox& box = Text1(Index);
    // Trimming the padded text would count as a change and open the pick list, so the state is set
    // to 3 for the moment and then put back as it was.
    const int state = PickListState;
    PickListState = 3;
    box.SetText(core::TrimRight(box.Text()));
    PickListState = state;
    box.SelectAll();
    // While the job number or customer box has the focus, the task button and F6 do nothing;
    // moving on to the date, due date or discount box releases both.
    const bool header = Index <= 1;
    TaskEntryBlocked = header ? 1 : 0;
    TaskSearchAllowed = header ? 0 : 1;
}

void Job::Text1_KeyPress(int Index, int& KeyAscii) {
    if (KeyAscii != ui::vbKeyReturn) return;
    // Zero swallows the Enter key, so the box does not handle it as well.
    KeyAscii = 0;
    // Enter walks through boxes 0 to 4 in order and from the discount to the task button.
    if (Index < 4)
        Text1(Index + 1).SetFocus();
    else
        Command1.SetFocus();
}

void Job::Text1_Change(int Index) {
    // Just the customer box has a pick list, and state 3 marks text set by code.
    if (Index != 1 || PickListState == 3) return;
    core::CustomerPickList(Text1(1).Text(), List2, 3, &Text1(1));
    Form_Resize();
    // When the state reads 2 after the call, the focus moves on to the date, and leaving the
    // customer box runs LeaveCustomer. pickListOff_ prevents the jump while a search or editor key
    // is being handled.
    if (PickListState == 2 && pickListOff_ == 0) Text1(2).SetFocus();
}

void Job::Text1_LostFocus(int Index) {
    switch (Index) {
    case 0:
        LeaveJobNumber();
        break;
    case 1:
        LeaveCustomer();
        break;
    case 2:
        Text1(2).SetText(core::ValidateDate(Text1(2).Text()));
        // Taken after validation, because the box may hold a different text by then.
        JobDate = core::DateToKey(Text1(2).Text());
        break;
    case 3:
        // A due date may lie ahead of today, so this check explicitly allows future dates.
        Text1(3).SetText(core::ValidateDate(Text1(3).Text(), {.futureAllowed = true}));
        break;
    default:
        break;
    }
}

void Job::LeaveJobNumber() {
    // "123" becomes "00000123", the form in which numbers are compared and looked up.
    const std::string number = core::ZeroPad(Text1(0).Text(), 8);
    Text1(0).SetText(number);
    if (number == kNoJob) {
        // A new job: tasks shown stay, but none of them belongs to a stored job any more.
        JobNumber = kNoJob;
        Label1(8).SetCaption(core::NextNumber(kJobCounter, 0));
        return;
    }
    // The job shown already: loading it again would throw away the tasks changed since.
    if (number == JobNumber) return;
    // GetExistJob takes the number from this variable, so it is set before the call.
    JobNumber = number;
    if (!GetExistJob()) {
        // Without the reset, typing the refused number again would pass for the job already shown
        // and skip the lookup.
        JobNumber = kNoJob;
        Text1(0).SetText(kNoJob);
    }
}

// Loads the job named by JobNumber into the boxes and the task file. The checks come before the
// first box is filled, so a refused job leaves the entries and tasks on the screen as they were;
// each refusal shows its message and resets JobNumber.
bool Job::GetExistJob() {
    if (FindJob(JobNumber, kJobSlot) != 0) {
        JobNumber = kNoJob;
        core::MsgBox("Job does not exist!");
        return false;
    }
    // A copy is needed because RecordBuffer is shared: the quote, invoice and customer lookups
    // below replace its contents.
    const std::string job = core::RecordBuffer;
    if (JobIsFinished(job, kInvoiceSlot)) {
        JobNumber = kNoJob;
        core::MsgBox("Cannot modify a finished Job!");
        return false;
    }
    if (quoteMode_) {
        // MasterRecord holds the customer here, with the code in six characters from position 2.
        if (records::Job.get(job, "CUSTCODE") != Mid(core::MasterRecord, 2, 6)) {
            core::MsgBox("The Job Number entered is for a different customer!");
            JobNumber = kNoJob;
            return false;
        }
        const std::string quoteNumber = QuoteForJob ? QuoteForJob->QuoteNumberText() : std::string();
        // A job counts as attached when a quote or an invoice found by its job number carries a
        // number other than this quote's. Finding the quote itself is no obstacle.
        bool attached = false;
        SelectTag(kQuoteSlot, kQuoteJobTag);
        if (core::FindRecord(JobNumber, kQuoteSlot) == 0 &&
            records::Quote.get(core::RecordBuffer, "INVNUM") != quoteNumber)
            attached = true;
        // Back to the number tag whatever was found, so that later lookups by quote number work.
        SelectTag(kQuoteSlot, kQuoteNumberTag);
        if (!attached) {
            SelectTag(kInvoiceSlot, kInvoiceJobTag);
            if (core::FindRecord(JobNumber, kInvoiceSlot) == 0 &&
                Mid(core::RecordBuffer, 2, 8) != quoteNumber)
                attached = true;
            SelectTag(kInvoiceSlot, kInvoiceNumberTag);
        }
        if (attached) {
            core::MsgBox("The Job Number entered is attached to another Quote/Invoice!");
            JobNumber = kNoJob;
            return false;
        }
    }

    core::FindRecord(records::Job.get(job, "CUSTCODE"), kCustomerSlot);
    PickListState = 3;
    Text1(1).SetText(core::TrimRight(records::Customer.get(core::RecordBuffer, "SEARCHKEY")));
    ShowDates(records::Job.get(job, "DATE"), records::Job.get(job, "DUEDATE"));
    Text1(4).SetText(records::Job.get(job, "DISCOUNT"));
    // The tax code is one digit at offset 10 of the record: '2' selects index 2, "3  Export". A
    // character outside the list leaves the selection as it is.
    const int taxCode = job[10] - '0';
    if (taxCode >= 0 && taxCode < Combo1(0).ListCount()) Combo1(0).SetListIndex(taxCode);
    PickListState = 0;

    // The order is fixed: tasks into the task file, then list and sums from the file, then the
    // amounts from the sums.
    LoadJobTasks(JobNumber, kTaskSlot);
    FillTaskList(0);
    GetJobInfo();
    // Name, address and price level are not filled here; LeaveCustomer does that when this box
    // loses the focus.
    Text1(1).SetFocus();
    return true;
}

void Job::ShowDates(const std::string& date, const std::string& dueDate) {
    // A blank date leaves the box as it stands rather than emptying it.
    if (!core::Trim(date).empty()) Text1(2).SetText(core::DateToDisplay(date));
    if (!core::Trim(dueDate).empty()) Text1(3).SetText(core::DateToDisplay(dueDate));
}

// Looks up the customer typed, picked or found by search, and shows the details. A blank key or
// "*STOCK" makes a stock job and skips the lookup; a key that is not found shows "Not selected"
// and leaves StockJobFlag at 0.
void Job::LeaveCustomer() {
    StockJobFlag = 0;
    // Search keys are compared in capitals at the full ten characters, so "smith" becomes "SMITH"
    // followed by five spaces.
    const std::string key = core::UpperCase(core::PadRight(Text1(1).Text(), 10));
    PickListState = 3;
    if (Text1(1).Text() != key) Text1(1).SetText(key);
    bool found = false;
    if (key == std::string(10, ' ') || key == "*STOCK    ") {
        StockJobFlag = 1;
    } else {
        SelectTag(kCustomerSlot, kSearchKeyTag);
        found = core::FindRecord(key, kCustomerSlot) == 0;
        // Kept apart from RecordBuffer, which the next lookup replaces; the details below are read
        // from this copy.
        core::MasterRecord = core::RecordBuffer;
        SelectTag(kCustomerSlot, kCustomerCodeTag);
    }
    if (!found) {
        Label1(4).SetCaption("Stock Job");
        Label1(38).SetCaption(StockJobFlag == 1 ? "Stock Job" : "Not selected");
        for (int i : {40, 41, 42, 43})
            Label1(i).SetCaption("");
    } else {
        const std::string& c = core::MasterRecord;
        auto field = [&c](const char* name) { return records::Customer.get(c, name); };
        core::PriceLevel = CustomerPriceLevel = field("TRADE") == "T" ? 1 : 0;
        // The code must stay at the front of this caption: F9 takes its first six characters as
        // the key for the notes.
        Label1(38).SetCaption(field("CODE") + " " + field("NAME"));
        Label1(35).SetCaption(CustomerPriceLevel == 1 ? "Trade" : "W'sale");
        Label1(40).SetCaption(core::Trim(field("ADDR1")));
        Label1(41).SetCaption(core::Trim(field("ADDR2")) + " " + core::Trim(field("ADDR3")));
        Label1(42).SetCaption("Ph: " + field("PHONE1") + " " + field("PHONE2") + " Fax " + field("FAX"));
        Label1(43).SetCaption(field("TERMS"));
        Label1(4).SetCaption("Normal Job");
    }
    List2.SetVisible(false);
    // Typing in the customer box may open the pick list again from here on.
    PickListState = 0;
}

void Job::List2_ItemCheck(int Item) {
    // The callback lets a picked customer go through the same lookup as a typed key.
    core::TakePartyPick(core::kCustomerParty, List2, Item, Text1(1), Text1(2), [this] { LeaveCustomer(); });
}

// --- task list -------------------------------------------------------------------------------

void Job::FillTaskList(int mode) {
    // Rebuilds a list from the task file and adds up JobTaskTotals on the way: 1 cost, 2 price ex,
    // 3 price inc, 4 GST, 5 discount, 6 GST on the discount. Mode 1 fills the quote's list instead
    // of this screen's.
    ui::ListBox* target = &List1;
    if (mode == 1) {
        if (!QuoteForJob) return;
        target = &QuoteForJob->QuoteTaskList();
    }
    // A deletion makes the count and the task numbers stale, so the pass starts over with an empty
    // list and zero sums. If the third of five tasks has quantity 0, it is deleted and the
    // remaining tasks are read again from the first.
    bool restart = true;
    while (restart) {
        restart = false;
        target->Clear();
        JobTaskTotals = {};
        const long count = TaskCount();
        for (long k = 1; k <= count; ++k) {
            ReadTask(k);
            const int q = core::ParseInt(Mid(TaskBuffer, 57, 4));
            if (q < 1) {
                DeleteTask(k);
                restart = true;
                break;
            }
            const std::string taskNumber = core::ToHex2(std::to_string(k));
            // Task numbers must follow the position in the file, so they are corrected here after
            // deletions. Position 10 for Mid and offset 9 for replace are the same two characters,
            // and an unchanged task is not written back.
            if (Mid(TaskBuffer, 10, 2) != taskNumber) {
                TaskBuffer.replace(9, 2, taskNumber);
                WriteTask(k);
            }
            JobTaskTotals[1] += q * core::FieldVal8(TaskBuffer, 62);
            JobTaskTotals[2] += q * core::FieldVal8(TaskBuffer, 70);
            JobTaskTotals[4] += q * core::FieldVal8(TaskBuffer, 78);
            // TaskListLine reads TaskBuffer, so the line has to be made before the next task is
            // read.
            target->AddItem(TaskListLine(k, mode));
        }
    }
    JobTaskTotals[3] = JobTaskTotals[4] + JobTaskTotals[2];
    JobTaskTotals[5] = core::AmountOrPercent(Text1(4).Text(), JobTaskTotals[2]);
    JobTaskTotals[6] = JobTaskTotals[5] * core::GstRate;
}

void Job::GetJobInfo() {
    JobDate = core::DateToKey(Text1(2).Text());
    // With any tax code but the first, the rate stays 0, and so does the GST on the discount. The
    // GST of the tasks themselves comes from their records and is not altered here.
    core::GstRate = 0.0;
    if (Combo1(0).ListIndex() == 0) {
        // GstFree as a document screen left it is no tax code of this job's.
        core::GstFree = 0;
        core::GetGstRate(JobDate);
    }
    Label1(35).SetCaption(core::PriceLevel != 0 ? " Trade" : " Wholesale");
    // FillTaskList worked this out too, but the discount box and the rate may have changed since.
    JobTaskTotals[5] = core::AmountOrPercent(Text1(4).Text(), JobTaskTotals[2]);
    JobTaskTotals[6] = JobTaskTotals[5] * core::GstRate;
    Label1(12).SetCaption(std::to_string(TaskCount()));
    const auto& t = JobTaskTotals;
    auto money = [this](int label, double amount) { Label1(label).SetCaption(core::FormatMoney(amount, 8)); };
    money(18, t[2]);
    money(20, t[4]);
    money(34, t[3]);
    money(14, t[1]);
    money(22, t[5]);
    money(24, t[6]);
    // The net figures take the discount off both parts. With 100.00 ex, 10.00 GST, a discount of
    // 10.00 and a rate of 0.1, they are 90.00, 9.00 and 99.00.
    money(27, t[2] - t[5]);
    money(30, t[4] - t[6]);
    money(31, t[4] + t[2] - t[5] - t[6]);
}

void Job::List1_Click() {
    // Rows count from 0 and tasks from 1. With no row selected, the current task stays.
    if (List1.ListIndex() >= 0) CurrentTaskNo = List1.ListIndex() + 1;
}

void Job::Command1_Click() {
    if (TaskEntryBlocked == 1) return;
    {
        // The inner block destroys the task screen before the list is read again from the task
        // file.
        Task task;
        ui::ShowModal(task);
    }
    FillTaskList(0);
    GetJobInfo();
}

void Job::Command2_Click(int Index) {
    if (!core::UserMay(core::UserAction::Delete)) return;
    if (Index == 0) {
        if (List1.ListIndex() < 0) {
            core::MsgBox("No task has been selected!");
            return;
        }
        const int t = List1.ListIndex() + 1;
        if (core::MsgBox("About to delete Task " + std::to_string(t) + "!  Proceed?", ui::vbYesNo) == ui::vbYes)
            DeleteTask(t);
    } else if (core::MsgBox("Delete ALL tasks!  Proceed?", ui::vbYesNo) == ui::vbYes) {
        EmptyTaskFile();
    }
    // Runs after a "No" as well, which just shows the same tasks again. After a deletion it
    // renumbers the tasks that are left.
    FillTaskList(0);
    GetJobInfo();
}

void Job::Command4_Click() {
    JobEntries entries;
    entries.jobNumber = Text1(0).Text();
    entries.customer = Text1(1).Text();
    entries.date = Text1(2).Text();
    entries.dueDate = Text1(3).Text();
    entries.discount = Text1(4).Text();
    // With nothing selected the index is -1, which is saved as code 0.
    entries.taxCode = std::max(Combo1(0).ListIndex(), 0);
    entries.updateStockJob = Check1.Value() == ui::vbChecked;
    entries.finishStockJob = Check2.Value() == ui::vbChecked;
    const JobSaveOutcome outcome = SaveJob(entries, core::ScreenAnswers());
    if (!outcome.message.empty()) core::MsgBox(outcome.message);
    // A saved job clears the screen for the next one. A declined stock job sends the user back to
    // the customer box, and otherwise the entries stay for another try.
    switch (outcome.result) {
    case JobSaveResult::Saved:
        ClearForNextJob();
        break;
    case JobSaveResult::StockJobDeclined:
        Text1(1).SetFocus();
        break;
    case JobSaveResult::NotSaved:
        break;
    }
}

void Job::ClearForNextJob() {
    ClearJobCharges();
    EmptyTaskFile();
    CurrentElement = 1;
    CurrentTaskNo = 1;
    FreeText.clear();
    // Emptying the customer box must not open the pick list.
    PickListState = 3;
    for (int i = 0; i <= 4; ++i)
        Text1(i).SetText("");
    PickListState = 0;
    for (int i : {12, 14, 18, 20, 22, 24, 27, 30, 31, 34, 35, 38, 40, 41, 42, 43})
        Label1(i).SetCaption("");
    // The empty list also lets Form_Unload close the screen without its question.
    List1.Clear();
    Text1(0).SetFocus();
}

// --- keys ------------------------------------------------------------------------------------

void Job::Form_KeyDown(int& KeyCode, int Shift) {
    (void)Shift;
    switch (KeyCode) {
    case ui::vbKeyF3:
        CustomerSearch();
        break;
    case ui::vbKeyF4:
        // Set while the search screen is open, so that no change to the customer box moves the
        // focus; it is cleared once the key is done.
        pickListOff_ = 1;
        // The product search runs on the GROUP tag, and the rest of the job code expects CODE
        // again afterwards.
        SelectTag(kProductSlot, kProductGroupTag);
        core::OpenScreen("ProdSrch");
        SelectTag(kProductSlot, kProductCodeTag);
        break;
    case ui::vbKeyF5:
        CustomerEditor();
        break;
    case ui::vbKeyF6:
        if (TaskSearchAllowed == 1) TaskSearch();
        break;
    case ui::vbKeyF7:
        if (OldTasksPresent()) OldTaskSearch();
        break;
    case ui::vbKeyF8: {
        // Caption and amount of the total cost are switched together, following the amount's
        // present state.
        const bool shown = Label1(14).Visible();
        Label1(13).SetVisible(!shown);
        Label1(14).SetVisible(!shown);
        break;
    }
    case ui::vbKeyF9:
        core::NotesKey = Label1(38).Caption().substr(0, 6);
        // Without a customer the caption holds words such as "Stock Job" and gives no number, so
        // no notes are opened.
        if (core::NumericValue(core::NotesKey) > 0) core::OpenScreen("CustNotes");
        break;
    case ui::vbKeyEscape:
        KeyCode = 0;
        pickListOff_ = 0;
        Unload();
        return;
    default: {
        // Any other key may be a shortcut into the pick list, and it counts just while that list
        // is showing.
        const int picked = core::PickListHotKey(KeyCode, List2);
        if (picked >= 0 && List2.Visible()) List2_ItemCheck(picked);
        pickListOff_ = 0;
        return;
    }
    }
    if (HotKeyCountdown > 0) --HotKeyCountdown;
    pickListOff_ = 0;
}

void Job::CustomerSearch() {
    pickListOff_ = 1;
    const auto customer = core::PartyFromSearch(core::kCustomerParty);
    // Leaving the search without a choice keeps the customer entered before.
    if (!customer) return;
    List2.SetVisible(false);
    PickListState = 3;
    // With the state at 3 the new text triggers no lookup of its own, which is why LeaveCustomer
    // is called directly.
    Text1(1).SetText(core::TrimRight(core::SearchKeyOf(core::kCustomerParty, *customer)));
    LeaveCustomer();
    Text1(2).SetFocus();
}

void Job::CustomerEditor() {
    pickListOff_ = 1;
    core::CustomerCaller = 2;
    // The editor hands back the search key it shows; nothing when it was not shown.
    core::CustomerEditorKey.clear();
    core::OpenScreen("Customer");
    core::CustomerCaller = 0;
    // Unlike in CustomerSearch, the state is not set to 3, so the key passes through Text1_Change
    // as if typed, while pickListOff_ keeps the focus from jumping to the date.
    if (!core::CustomerEditorKey.empty()) Text1(1).SetText(core::CustomerEditorKey);
}

void Job::TaskSearch() {
    // A copy's GST is the rate of today, whatever tax code a document screen left in GstFree.
    core::GstFree = 0;
    core::GetGstRate(core::Today);
    pickListOff_ = 1;
    // Cleared first, so that closing the search without a pick is not taken for an earlier choice.
    PickedTaskCount = 0;
    core::OpenScreen("TaskSrch");
    // Both tags are put back before the copying starts, and also when nothing was picked.
    SelectTag(kTaskSlot, kTaskJobTag);
    SelectTag(kProductSlot, kProductCodeTag);
    if (PickedTaskCount == 0) return;
    if (const TaskCopy copy = CopyPickedTasks(); !copy.message.empty()) core::MsgBox(copy.message);
    // The list is filled again even when the copy gave a message, so it shows what the task file
    // holds now.
    FillTaskList(0);
    GetJobInfo();
}

void Job::OldTaskSearch() {
    pickListOff_ = 1;
    PickedTaskCount = 0;
    core::OpenScreen("oTaskSch");
    // The product tag is put back before the early return, so it is right whether or not a task
    // was picked.
    SelectTag(kProductSlot, kProductCodeTag);
    if (PickedTaskCount == 0) return;
    if (const TaskCopy copy = CopyPickedOldTasks(); !copy.message.empty()) core::MsgBox(copy.message);
    FillTaskList(0);
    GetJobInfo();
}

} // namespace jobs
