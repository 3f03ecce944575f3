#pragma once
// The demo jobs, worksheets and quotes, saved by the programs' own saves once the products, groups,
// instructions, customers and frame formulas are written: each task costed by the frame formulas
// as the task screen costs it, each job stored by the job save, the jobs put on worksheets by the
// worksheet run and each quote stored by the quote save, with the numbers their counters draw.
#include <string>
#include <vector>

namespace tools {

// A job as entered on the job screen. Each task is a Task record as the task screen holds it
// before costing: product code, description, group, quantity, sizes, component codes, the
// hanging option and free text; its costs, prices and framed size are left to the costing.
struct DemoJob {
    std::string number;   // the number its save must draw; empty: whatever the counter draws
    std::string customer; // the customer's search key; "*STOCK" for a stock job
    std::string date;     // yyyymmdd
    std::string dueDate;  // yyyymmdd
    std::vector<std::string> tasks;
};

// A task as typed on the task screen: a matt board with 50 mm margins, a moulding, glass, a
// backing board and one special instruction; the costing works out the rest.
struct FramingTask {
    std::string description;
    std::string productCode;
    int quantity = 1;
    int width = 0, height = 0;
    std::string matt;     // code of matt board 1, "" for none
    std::string moulding; // code of moulding 1
    std::string glass;
    std::string special; // special instruction 1
    std::string backing = "BCK-MDF3";
    std::string group = "   1";
};

// The Task record of `t` as the task screen holds it before costing.
std::string FramingTaskRecord(const FramingTask& t);

// A product line as the product lines editor adds it; a blank price takes the price the editor
// offers at the quote's level.
struct DemoQuoteProduct {
    std::string code;
    std::string quantity;
    std::string price;
};

struct DemoQuoteService {
    std::string description;
    std::string quantity;
    std::string price;
};

// A quote as entered in the quote editor; a quote job's tasks come with it and its job number is
// drawn by the quote's save.
struct DemoQuote {
    std::string number; // the number its save must draw; empty: whatever the counter draws
    std::string date;   // yyyymmdd
    std::string customer;
    char kind = '0'; // records::kBackOrderQuote ...
    std::string reference;
    std::string orderNumber;
    std::string deposit = "0.00";
    std::string email;
    std::string comment;
    std::vector<DemoQuoteProduct> products;
    std::vector<DemoQuoteService> services;
    DemoJob job; // no tasks: no job
};

// Worksheet `number` holds these jobs.
struct DemoWorksheet {
    std::string number; // the number its run must draw; empty: whatever the counter draws
    std::vector<std::string> jobs;
};

struct DemoJobEntries {
    std::vector<DemoJob> jobs;
    std::vector<DemoQuote> quotes;
    std::vector<DemoWorksheet> worksheets;
};

// Each subsystem's jobs, quotes and worksheets.
DemoJobEntries JobsDemoEntries();
DemoJobEntries WorksheetDemoEntries();
DemoJobEntries QuoteDemoEntries();
DemoJobEntries SalesDemoEntries();

// The task state the job and quote saves leave behind, put back to a job-less start at the end;
// the temp task file removed.
class TaskStateKept {
  public:
    TaskStateKept() = default;
    ~TaskStateKept();
    TaskStateKept(const TaskStateKept&) = delete;
    TaskStateKept& operator=(const TaskStateKept&) = delete;
};

// Opens what the job and quote saves work on, with the saves' run state set up (StartDemoSaves):
// the GST periods, the frame formulas, the quote editor's tables and the temp task file. Every
// message but the job save's own "Job n Saved!" lands in `shown`. False when one could not be opened.
bool OpenJobSaveTables(std::string& shown);

// One job as the job screen saves it (tasks costed as the task screen costs them), and one quote
// as the quote editor saves it, on the tables OpenJobSaveTables opened, the clock on their date.
// Empty, or what went wrong. jobs::JobNumber holds the job's number afterwards.
std::string SaveEnteredJob(const DemoJob& job);
std::string SaveEnteredQuote(const DemoQuote& quote);

// Runs the worksheets in turn, each putting its number on its jobs, as the worksheet run does;
// every table is closed first and the job table left open. Empty, or what went wrong.
std::string RunEnteredWorksheets(const std::vector<DemoWorksheet>& worksheets);

// Saves every demo job and quote in number order, then runs the worksheets, into the data folder
// at `prefix` (ending in "/"). False, with `error` set, when one could not be saved or its save drew
// another number than the demo's.
bool SaveDemoJobsAndQuotes(const std::string& prefix, std::string& error);

} // namespace tools
