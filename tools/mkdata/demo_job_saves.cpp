/*
 * Turns the collected demo jobs, quotes and worksheets into stored records by filling the screens'
 * shared state and then calling the programs' own saves. SaveDemoJobsAndQuotes gathers the
 * entries, sorts them into number order, opens the tables and saves one entry after another, with
 * the worksheet run last. Jobs and quotes with tasks both go through EnterTasks, which costs each
 * task and appends it to the temp task file. Date, GST rate, price level and stock flag travel in
 * globals of core and jobs, so they must be set before the tasks are costed. Errors come back as
 * text, empty meaning success, and the first one ends the run.
 */
#include "demo_job_saves.h"

#include <algorithm>

#include "core/customer_fields.h"
#include "core/dates.h"
#include "core/formats.h"
#include "core/formula_file.h"
#include "core/gst_rates.h"
#include "core/message_answers.h"
#include "core/numbered_files.h"
#include "core/run_state.h"
#include "core/screen_seams.h"
#include "core/table_access.h"
#include "demo_run_state.h"
#include "main/jobs/job_save.h"
#include "main/jobs/task_costing.h"
#include "main/jobs/task_record.h"
#include "main/jobs/task_state.h"
#include "main/jobs/temp_task_file.h"
#include "main/products/sell_prices.h"
#include "main/sales/document_lines.h"
#include "main/sales/quote_save.h"
#include "main/sales/quote_slots.h"
#include "main/worksheets/worksheet_numbers.h"
#include "main/worksheets/worksheet_slots.h"
#include "records/customer.h"
#include "records/job.h"
#include "records/quote.h"
#include "records/task.h"

namespace tools {
namespace {

using namespace sales::quote_slots;

// The job's tasks as the task screen leaves them in the temp task file: each costed by the frame
// formulas and priced at the level the job's customer set, then packed and written as record k.
std::string EnterTasks(const DemoJob& job) {
    // The file is appended to below and shared by successive saves, so without this a quote would
    // also pick up the tasks of the entry before it.
    jobs::EmptyTaskFile();
    // JobTaskList and TaskQuantities span all the tasks of a job and are cleared once here;
    // TaskElements belongs to one task and is cleared inside the loop.
    jobs::JobTaskList = {};
    jobs::TaskQuantities = {};
    for (size_t i = 0; i < job.tasks.size(); ++i) {
        const std::string& entered = job.tasks[i];
        const std::string name = "task " + std::to_string(i + 1) + " of job " + job.number;
        jobs::CurrentTaskNo = static_cast<int>(i + 1);
        jobs::TaskElements = {};
        jobs::LoadTaskComponents(entered, jobs::CurrentTaskNo);
        // The code column offers an instruction's price as its cost.
        for (size_t k : {15u, 16u}) {
            // A reference, so the cost set below lands in TaskElements, which is packed into the
            // task record at the end of the loop.
            jobs::TaskComponent& c = jobs::TaskElements[k];
            const std::string code = core::PadRight(c.CompCode, 3).substr(0, 3);
            // The padding above guarantees three characters, so code[0] is valid even for an empty
            // code. Blank codes and codes starting with Z keep the cost they were loaded with and
            // are not looked up.
            if (core::Trim(code).empty() || code[0] == 'Z') continue;
            if (core::FindRecord(code, jobs::kSpecInstTaskSlot) != 0) return name + ": no instruction " + code;
            c.CompCost = core::FieldVal8(core::RecordBuffer, 59);
        }
        jobs::FrameTotInput input;
        input.productCode = records::Task.get(entered, "PRODCODE");
        input.description = records::Task.get(entered, "DESCRIPTN");
        input.groupEntry = records::Task.get(entered, "PRODGRP");
        input.elementCount = jobs::kElements;
        // Runs after the instruction costs are in place. The header's cost, prices and framed size
        // are read only after this call.
        const jobs::FrameTotResult costed = jobs::FrameTot(input, 1);
        if (!costed.ok) return "cannot cost " + name;
        // A PriceLevel other than 1 counts as level 0, both here and in the header, so that the
        // stored level matches the prices. Index 1 gives the price before GST and index 3 the GST.
        auto prices = [&](int k) { return costed.prices.AtLevel(core::PriceLevel == 1 ? 1 : 0, k); };
        jobs::TaskHeader h;
        h.taskNo = jobs::CurrentTaskNo;
        h.productCode = input.productCode;
        h.description = input.description;
        h.groupEntry = input.groupEntry;
        h.priceLevel = core::PriceLevel == 1 ? 1 : 0;
        h.cost = jobs::JobTaskTotals[1];
        h.priceEx = prices(1);
        h.gst = prices(3);
        h.hangingIndex = jobs::HangingIndex(records::Task.get(entered, "HANGOPT")[0]);
        // JobTaskList is indexed from 1 like the task numbers: the first task, i = 0, reads entry
        // 1.
        h.framedSize = jobs::JobTaskList[i + 1];
        h.freeText = core::TrimRight(records::Task.get(entered, "FREETEXT"));
        jobs::TaskBuffer = jobs::PackTaskRecord(h, jobs::TaskElements);
        jobs::AppendTask();
    }
    return {};
}

// What the date box and the tax code set for a job of `date`, for its tasks.
void Dated(const std::string& date) {
    // The rate depends on the job's date, so this must run before EnterTasks, and with the GST
    // file already open. GstFree is cleared so that no earlier setting carries over.
    core::Today = date;
    jobs::JobDate = date;
    core::GstFree = 0;
    core::GetGstRate(date);
}

} // namespace

// Sizes and quantity are right-aligned in four places, so a width of 700 becomes " 700". Costs and
// prices stay as the blank record has them, for EnterTasks to work out.
std::string FramingTaskRecord(const FramingTask& t) {
    // Cuts or pads to exactly the given width, so that a value put by position fills its own field
    // and does not run into the next.
    auto left = [](const std::string& text, size_t width) {
        std::string out = text.substr(0, width);
        out.resize(width, ' ');
        return out;
    };
    std::string r = records::Task.blankRecord();
    records::Task.set(r, "PRODCODE", t.productCode);
    records::Task.set(r, "DESCRIPTN", t.description);
    records::Task.set(r, "PRODGRP", t.group);
    records::Task.set(r, "QTY", core::RightAlignNum(std::to_string(t.quantity), 4));
    records::Task.set(r, "C1FLAG", "N");
    records::Task.set(r, "IMGTOP", core::RightAlignNum(std::to_string(t.width), 4));
    records::Task.set(r, "IMGSIDE", core::RightAlignNum(std::to_string(t.height), 4));
    // The code takes nine places, followed by the flag and three margins of four places each:
    // "MAT-WHT" becomes "MAT-WHT  N  50  50  50", 22 characters. Without a matt the blank record's
    // own content stays.
    if (!t.matt.empty()) records::Put(r, records::TaskMattPosition(1), left(t.matt, 9) + "N  50  50  50");
    records::Task.set(r, "HANGOPT", "1");
    records::Put(r, records::TaskMouldingPosition(1), left(t.moulding, 9));
    records::Task.set(r, "GLASSCODE", t.glass);
    records::Task.set(r, "BACKCODE", t.backing);
    records::Put(r, records::TaskSpecialPosition(1), left(t.special, 3));
    return r;
}

// The file is removed only if one was created, so this also works when opening the tables failed
// before that point.
TaskStateKept::~TaskStateKept() {
    if (!jobs::TaskFileName.empty()) jobs::RemoveTaskFile();
    jobs::TaskElements = {};
    jobs::TaskQuantities = {};
    jobs::JobTaskList = {};
    jobs::CurrentTaskNo = 0;
    jobs::TaskBuffer.clear();
    jobs::StockJobFlag = 0;
    jobs::JobDate.clear();
}

// The job screen: the customer box sets the level, the task screen the tasks, then the save.
std::string SaveEnteredJob(const DemoJob& job) {
    Dated(job.date);
    jobs::ClearJobCharges();
    // Reset first because a stock job looks up no customer and would otherwise be priced at the
    // level of the job before it.
    core::PriceLevel = 0;
    const bool stock = job.customer == records::kStockCustomer;
    if (!stock) {
        // A job names its customer by search key, padded to ten places, whereas a quote uses the
        // customer code. The usual tag is selected again before the result is tested, so that a
        // failed search does not leave later lookups on the wrong key.
        core::SelectTag(kCustomer, kCustomerSearchKeyTag);
        const bool found = core::FindRecord(core::PadRight(job.customer, 10), kCustomer) == 0;
        core::SelectTag(kCustomer, kCustomer);
        if (!found) return "job " + job.number + ": no customer " + job.customer;
        // Still reads the record found above, so no other lookup may come in between. "T" gives
        // level 1, anything else level 0.
        core::PriceLevel = records::Customer.get(core::RecordBuffer, "TRADE") == "T" ? 1 : 0;
    }
    jobs::StockJobFlag = stock ? 1 : 0;
    std::string error = EnterTasks(job);
    if (!error.empty()) return error;
    jobs::JobEntries entries;
    entries.customer = job.customer;
    entries.date = core::DateToDisplay(job.date);
    entries.dueDate = core::DateToDisplay(job.dueDate);
    // A question is a fault of the demo: the demo's message answer notes it and gives the save up.
    const jobs::JobSaveOutcome saved = jobs::SaveJob(entries, core::ScreenAnswers());
    if (saved.result != jobs::JobSaveResult::Saved)
        return "job " + job.number + " not saved: " + saved.message;
    // The save draws the number itself, so a mismatch shows only once the job is stored. An empty
    // number in the entry accepts whatever was drawn.
    if (!job.number.empty() && jobs::JobNumber != job.number)
        return "job " + job.number + " saved as " + jobs::JobNumber;
    return {};
}

// The quote editor: customer, date and lines, the job screen's tasks in quote mode, then the save,
// which takes all of it as the quote's entry and figures.
std::string SaveEnteredQuote(const DemoQuote& q) {
    const std::string name = "quote " + q.number;
    core::Today = q.date;
    if (core::FindRecord(q.customer, kCustomer) != 0) return name + ": no customer " + q.customer;
    // Copied because the product lookups below reuse RecordBuffer, while the customer's e-mail
    // address is still needed near the end.
    const std::string customer = core::RecordBuffer;
    sales::DocumentFigures figures;
    figures.date = q.date;
    figures.priceLevel = records::Customer.get(customer, "TRADE") == "T" ? 1 : 0;

    for (const DemoQuoteProduct& p : q.products) {
        if (core::FindRecord(core::PadRight(p.code, 9), kProduct) != 0) return name + ": no product " + p.code;
        const std::string product = core::RecordBuffer;
        const products::SellPrices sellPrices = products::CalcSellPrices(product, q.date);
        const double offered = sellPrices.AtLevel(figures.priceLevel, 1);
        // A blank price takes the one offered at the quote's level on its date; a typed price is
        // passed on as it stands.
        const std::string price = p.price.empty() ? core::FormatMoney(offered, 8) : p.price;
        figures.productLines.push_back(sales::BuildProductLine(
            product, p.quantity, price, sales::SalePriceApplies(sellPrices, figures.priceLevel),
            figures.priceLevel));
    }
    for (const DemoQuoteService& s : q.services)
        figures.serviceLines.push_back(sales::BuildServiceLine(s.description, s.quantity, s.price));

    if (!q.job.tasks.empty()) {
        // The job screen in quote mode and its task screen cost the tasks on the quote's day and level.
        Dated(q.date);
        // EnterTasks prices by core::PriceLevel and not by the figures, so the quote's level is
        // copied there. The stock flag is cleared because the job saved just before may have been
        // a stock job.
        core::PriceLevel = figures.priceLevel;
        jobs::StockJobFlag = 0;
        std::string error = EnterTasks(q.job);
        if (!error.empty()) return error;
        figures.tasks = jobs::TaskFileRecords();
        // What the job screen hands back when it closes in quote mode.
        figures.jobCharges = {std::string(8, ' '), q.job.date, q.job.dueDate, std::string(8, ' ')};
    }

    sales::QuoteEntry entry;
    entry.number = "00000000";
    entry.customerCode = q.customer;
    entry.orderNumber = q.orderNumber;
    entry.reference = q.reference;
    entry.email = core::CustomerEmail(customer);
    entry.deposit = core::FormatMoney(core::NumericValue(q.deposit), 8);
    entry.comment = q.comment;
    // At most one of the three flags is set; a kind that matches none of them leaves all three
    // false.
    entry.unpaidProforma = q.kind == records::kUnpaidProformaQuote;
    entry.awaitingOrder = q.kind == records::kAwaitingOrderQuote;
    entry.trueQuote = q.kind == records::kTrueQuote;
    entry.listedTasks = static_cast<int>(figures.tasks.size());
    // A demo quote is new: a question about a stored job is a fault of the demo, said as its message.
    std::string question;
    // Notes the question and answers No. The lambda holds references to local variables, so it
    // must not be used after this function returns.
    core::Answers answers;
    answers.ask = [&](const std::string& asked, int) {
        question = asked;
        return core::vbNo;
    };
    sales::QuoteSave save = sales::CheckQuoteSave(entry, figures, answers);
    // A question counts as an error even if the check itself gave no message; this has to be
    // settled before StoreQuote, which runs only while the message is empty.
    if (save.message.empty() && !question.empty()) save.message = question;
    if (save.message.empty()) sales::StoreQuote(entry, save);
    if (!save.message.empty()) return name + ": " + save.message;
    if (!q.number.empty() && save.number != q.number) return name + " saved as " + save.number;
    if (!q.job.tasks.empty() && !q.job.number.empty() && save.jobNumber != q.job.number)
        return "job " + q.job.number + " of " + name + " saved as " + save.jobNumber;
    return {};
}

// The caller passes the worksheets in number order, since each run draws the next number. A
// mismatch is noticed only after that worksheet's jobs are marked.
std::string RunEnteredWorksheets(const std::vector<DemoWorksheet>& worksheets) {
    core::CloseAllTables();
    core::OpenTable("job", worksheets::kJobSlot, "WKSHTNUM", worksheets::kJobSlot);
    if (!core::TakeTag(worksheets::kJobSlot, "JOBNUM", worksheets::kJobNumberTagSlot)) return "no job table";
    for (const DemoWorksheet& w : worksheets) {
        const std::string number = worksheets::MarkWorksheetJobs(w.jobs);
        if (!w.number.empty() && number != w.number) return "worksheet " + w.number + " run as " + number;
    }
    return {};
}

namespace {

// Takes the part by value so that its entries can be moved out; entries already in the list keep
// their place in front.
void Add(DemoJobEntries& all, DemoJobEntries part) {
    for (auto& j : part.jobs) all.jobs.push_back(std::move(j));
    for (auto& q : part.quotes) all.quotes.push_back(std::move(q));
    for (auto& w : part.worksheets) all.worksheets.push_back(std::move(w));
}

} // namespace

// A pointer to `shown` is kept for the messages, so the string must outlive the saves. The GST
// file and the temp task file are opened only if they are not there yet, so a repeated call does
// not create a second task file.
bool OpenJobSaveTables(std::string& shown) {
    // The job save ends with its "Job n Saved!": any other message means the data is wrong.
    demoMessages = {&shown, true};
    if (!core::IsFileOpen(core::kGstRateFile)) core::OpenDataFile("gst", core::kGstRateFile, 20);
    core::LoadFormulaRecord();
    return core::IsFileOpen(core::kGstRateFile) && OpenQuoteTables() &&
           (!jobs::TaskFileName.empty() || jobs::CreateTaskFile());
}

bool SaveDemoJobsAndQuotes(const std::string& prefix, std::string& error) {
    DemoJobEntries all;
    Add(all, JobsDemoEntries());
    Add(all, WorksheetDemoEntries());
    Add(all, QuoteDemoEntries());
    Add(all, SalesDemoEntries());

    // In the order the counters must issue their numbers: jobs and quote jobs by job number,
    // then the quotes without a job by quote number.
    struct Save {
        // Numbers are zero-padded to eight digits, so text order is number order, and "Q" sorts
        // after the digits: "00005230" comes before any key such as "Q00000001". An entry of a job
        // without a number has an empty key and comes first.
        std::string key;
        const DemoJob* job;
        const DemoQuote* quote;
    };
    // Holds pointers into the lists of `all`, so no job or quote may be added, removed or
    // reordered from here on.
    std::vector<Save> saves;
    for (const DemoJob& j : all.jobs) saves.push_back({j.number, &j, nullptr});
    for (const DemoQuote& q : all.quotes)
        saves.push_back({q.job.tasks.empty() ? "Q" + q.number : q.job.number, nullptr, &q});
    std::sort(saves.begin(), saves.end(), [](const Save& a, const Save& b) { return a.key < b.key; });
    std::sort(all.worksheets.begin(), all.worksheets.end(),
              [](const DemoWorksheet& a, const DemoWorksheet& b) { return a.number < b.number; });

    // Destroyed in reverse order: the task state is cleaned up and its file removed before the
    // kept run state is released. Both happen on the early returns too.
    RunStateKept kept;
    TaskStateKept taskState;
    std::string shown;
    StartDemoSaves(prefix, shown);
    if (!OpenJobSaveTables(shown)) {
        error = "cannot open the tables of the demo jobs";
        return false;
    }
    // `shown` is tested after each save because a save can report success and still have shown a
    // message, which also ends the run.
    for (const Save& s : saves) {
        error = s.job ? SaveEnteredJob(*s.job) : SaveEnteredQuote(*s.quote);
        if (error.empty() && !shown.empty())
            error = (s.job ? "job " + s.job->number : "quote " + s.quote->number) + ": " + shown;
        if (!error.empty()) {
            error = "cannot save the demo " + error;
            return false;
        }
    }
    // Must come last: it marks jobs that have to be stored already, and it closes the tables the
    // saves above work on.
    error = RunEnteredWorksheets(all.worksheets);
    if (error.empty() && !shown.empty()) error = shown;
    if (!error.empty()) {
        error = "cannot run the demo worksheets: " + error;
        return false;
    }
    return true;
}

} // namespace tools
