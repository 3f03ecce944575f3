/*
 * Works out a freight charge from the customer's postcode rates, the product lines and the tasks
 * of the attached job. Loading the form takes the postcode from the customer record and fills the
 * rate boxes; Calculate reads the boxes back, gathers products and tasks into plain structures and
 * leaves the arithmetic to ChargeFreight. The result goes to the green label and to the caller's
 * ShowFreight. The table lookups share one record buffer, so fields have to be read, or the record
 * copied, before the next lookup.
 */
#include "CalculateFreight.h"

#include <QGridLayout>
#include <QVBoxLayout>
#include <cmath>

#include "core/formats.h"
#include "core/numbered_files.h"
#include "core/run_state.h"
#include "core/table_access.h"
#include "core/screen_seams.h"
#include "main/sales/document_drawing.h"
#include "main/sales/document_lines.h"
#include "main/sales/freight.h"
#include "main/jobs/task_costing.h"
#include "main/jobs/task_record.h"
#include "main/jobs/task_state.h"
#include "main/jobs/temp_task_file.h"
#include "platform/table/table.h"
#include "records/customer.h"
#include "records/freight.h"
#include "records/prodmore.h"
#include "records/task.h"
#include "small_dialogs.h"

namespace sales {
namespace {

constexpr int kQuoteEditor = 100;
constexpr std::uint32_t kResultColor = 0x0000C000; // green
// Where the first moulding's code starts in a task record; Tasks reads nine characters from here.
const int kFirstMoulding = records::TaskMouldingPosition(1);

double Number(const ui::TextBox& box) {
    return core::NumericValue(box.Text());
}

} // namespace

CalculateFreight::CalculateFreight() : ui::Form("CalculateFreight") {
    SetCaption("Calcularte Freight");
    setFont(QFont("Arial", 9));

    const DialogFrame frame = NewDialogFrame(this);
    QVBoxLayout* page = frame.page;
    QGridLayout* boxes = frame.grid;
    struct Box {
        const char* caption;
        const char* text;
        int length;
    };
    // The factor of 125 and the markup of 15 are starting values. A rate record found for the
    // postcode replaces the markup but leaves the factor, which no table lookup sets.
    const Box fields[] = {
        {"Post Code", "", 4},   {"Volume  Factor", "125", 4}, {"Basic", "", 8},
        {"Rate per KG", "", 8}, {"Markup %", "15", 4},
    };
    for (int i = 0; i < 5; ++i) {
        Label1.Add(i).SetCaption(fields[i].caption);
        auto& box = Text1.Add(i);
        box.SetMaxLength(fields[i].length);
        box.SetText(fields[i].text);
        box.SetFontName("Courier New");
        box.SetFontSize(9);
        // The width follows the permitted length: a 4-character box is 60 pixels wide, an
        // 8-character one 96.
        box.widget()->setFixedWidth(24 + 9 * fields[i].length);
        boxes->addWidget(Label1(i).widget(), i, 0);
        boxes->addWidget(box.widget(), i, 1, Qt::AlignLeft);
    }
    page->addLayout(boxes);

    auto& result = Label1.Add(5);
    result.SetAlignment(2);
    result.SetBackColor(kResultColor);
    result.SetFontSize(12);
    result.SetFontBold(true);
    result.widget()->setMinimumHeight(36);
    page->addWidget(result.widget());

    Command1.SetCaption("Calculate ");
    Command2.SetCaption("Exit");
    AddDialogButtons(frame, Command1, Command2);

    Text1.On().GotFocus = [this](int Index) { Text1_GotFocus(Index); };
    Text1.On().KeyPress = [this](int Index, int& KeyAscii) { Text1_KeyPress(Index, KeyAscii); };
    Text1.On().LostFocus = [this](int Index) { Text1_LostFocus(Index); };
    Command1.On().Click = [this](int) { Command1_Click(); };
    Command2.On().Click = [this](int) { Unload(); };
}

void CalculateFreight::Form_Load() {
    const std::string postcode = core::Trim(records::Customer.get(core::MasterRecord, "ADDR4"));
    // A wrong length only warns. The postcode is still padded and looked up, so 800 is reported
    // and then tried as 0800, and a failed lookup brings a second message.
    if (postcode.size() != 4) core::MsgBox("There is a problem with the PostCode for this customer!");
    Text1(0).SetText(core::ZeroPad(postcode, 4));
    if (!LoadRates(Text1(0).Text())) core::MsgBox("Post Code for this customer was not found!");
}

// FindRecord leaves the rate record in RecordBuffer, and the three boxes are filled from there
// before anything else can replace it. When there is no such record the boxes keep what they had.
bool CalculateFreight::LoadRates(const std::string& postcode) {
    if (core::FindRecord(postcode, kFreightSlot) != 0) return false;
    const std::string& rates = core::RecordBuffer;
    Text1(2).SetText(core::Trim(records::Freight.get(rates, "BASIC")));
    Text1(3).SetText(core::Trim(records::Freight.get(rates, "RATE")));
    Text1(4).SetText(core::Trim(records::Freight.get(rates, "MARKUP")));
    return true;
}

void CalculateFreight::Text1_GotFocus(int Index) {
    Text1(Index).SelectAll();
}

void CalculateFreight::Text1_KeyPress(int Index, int& KeyAscii) {
    // Enter walks down the boxes; the last one, index 4, has no box after it and hands over to
    // Calculate. The cast gives both branches the same pointer type.
    ui::MoveOnEnter(KeyAscii, Index < 4 ? static_cast<ui::Control*>(&Text1(Index + 1)) : &Command1);
}

void CalculateFreight::Text1_LostFocus(int Index) {
    (void)Index;
    Text1(0).SetText(core::ZeroPad(Text1(0).Text(), 4));
    if (!LoadRates(Text1(0).Text())) core::MsgBox("Post Code was not found in the Rates Table!");
}

void CalculateFreight::Command1_Click() {
    // The boxes are read at each click, so figures typed over the table's rates count. The order
    // must follow the members of FreightRates: factor, basic, rate, markup.
    const FreightRates rates{Number(Text1(1)), Number(Text1(2)), Number(Text1(3)), Number(Text1(4))};
    std::vector<FreightProduct> products;
    for (const std::string& line : ProductLines) {
        // The product lines in use come first, so the first empty one ends the list.
        if (line.empty()) break;
        // The product joins the list before its carton is looked up. One without a prodmore record
        // therefore still reaches ChargeFreight with its code and quantity, only with no carton
        // filled in.
        FreightProduct& product = products.emplace_back();
        product.code = ProductLineCode(line);
        product.quantity = core::NumericValue(RecordPart(line, 43, 6));
        if (core::FindRecord(product.code, kPrintProdmoreSlot) != 0) continue;
        product.carton =
            FreightCarton{core::NumericValue(records::Prodmore.get(core::RecordBuffer, "CARTONVOL")),
                          core::NumericValue(records::Prodmore.get(core::RecordBuffer, "CARTONWT"))};
    }
    const FreightCharge charge = ChargeFreight(products, Tasks(), rates);
    // Missing codes are reported but don't stop the calculation: the amount is still shown and
    // passed on.
    if (!charge.missing.empty())
        core::MsgBox("Following product codes are missing weight or volume values  .." + charge.missing);

    const std::string shown = core::FormatMoney(charge.amount, 8);
    Label1(5).SetCaption(shown);
    // ShowFreight may be unset, and calling an empty std::function would throw.
    if (ShowFreight) ShowFreight(shown);
}

// Gathers the tasks from one of two sources: the temp task file for the quote editor, the Task
// table for an invoice. Both pass each task record through addTask. An unopened file, no listed
// tasks or an unknown job gives an empty list, and products alone are then charged.
std::vector<FreightTask> CalculateFreight::Tasks() {
    std::vector<FreightTask> freight;
    auto addTask = [&](const std::string& task) {
        // The freight costing's task is no task of the job screen.
        jobs::LoadTaskComponents(task, 0);
        const jobs::FreightCosting costing = jobs::CostTaskForFreight();
        if (!costing.fault.empty()) core::MsgBox(costing.fault);
        const std::string& size = costing.size;
        FreightTask& t = freight.emplace_back();
        // The size is two four-digit fields run together: 12000800 gives a width of 1200 and a
        // height of 800.
        t.width = core::NumericValue(RecordPart(size, 1, 4));
        t.height = core::NumericValue(RecordPart(size, 5, 4));
        if (core::FindRecord(RecordPart(task, kFirstMoulding, 9), kPrintProdmoreSlot) == 0)
            t.mouldingDepth = core::NumericValue(records::Prodmore.get(core::RecordBuffer, "MOULDDEPTH"));
        t.quantity = core::NumericValue(records::Task.get(task, "QTY"));
    };

    if (FreightMode == kQuoteEditor) {
        if (!core::IsFileOpen(jobs::kTaskFile)) return freight;
        // Rounding makes the count tolerant of a last record one character short: three full
        // records give slightly over 3, and three less one character give exactly 3.
        const long count = std::lround((static_cast<double>(core::FileLength(jobs::kTaskFile)) + 1) /
                                       records::kTaskRecordLength);
        for (long k = 1; k <= count; ++k) {
            jobs::ReadTask(k);
            addTask(jobs::TaskBuffer);
        }
        return freight;
    }

    // ListedTasks only switches the tasks on or off here; it doesn't limit how many are read.
    if (ListedTasks == 0) return freight;
    if (core::FindRecord(jobs::JobNumber, kInvoiceJobSlot) != 0) return freight;
    // Costing moves the product and special-instruction tables and the record buffer, never
    // the task table, so the walk goes on from where it stands.
    table::Data4* tasks = core::DataHandles[kInvoiceTaskSlot];
    // A copy, not a reference to RecordBuffer, since addTask looks up mouldings and would
    // overwrite the record it is still reading.
    std::string task;
    if (core::FindRecord(jobs::JobNumber, kInvoiceTaskSlot) != 0) return freight;
    // FindRecord stands on the job's first task and the walk runs until JOBNUM changes. The skip
    // is tested inside the loop so that the end of the table stops it before GetRecord runs again.
    for (task = core::RecordBuffer; records::Task.get(task, "JOBNUM") == jobs::JobNumber;
         task = core::GetRecord(kInvoiceTaskSlot)) {
        addTask(task);
        if (table::d4skip(tasks, 1) != table::r4success) break;
    }
    return freight;
}

} // namespace sales
