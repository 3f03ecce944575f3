#pragma once
// The job save: checks the job shown on the job screen, asks what it must, then under one hold of
// the update lock gives the job its number, deletes the stored job with its tasks, writes the job
// record and its tasks from the temp task file and, for a stock job, the finished products the
// tasks make. Every question comes before the lock; every message after it.
//
// Reads JobNumber (the job last loaded, "00000000" or empty when none), JobDate, PriceLevel and
// the temp task file; the job screen's tables stand in slots 1 customer (CODE in tag slot 1,
// SEARCHKEY in 21), 2 Product, 12 Job, 13 Task, 16 prodmore and 24 Invoice (INVNUM in tag slot 25).
#include <array>
#include <string>

#include "core/answers.h"

namespace jobs {

// What the save reads of the job screen.
struct JobEntries {
    std::string jobNumber;  // Text1(0)
    std::string customer;   // Text1(1), the search key
    std::string date;       // Text1(2), dd-mm-yyyy
    std::string dueDate;    // Text1(3), dd-mm-yyyy
    std::string discount;   // Text1(4), as typed
    int taxCode = 0;        // the index of Combo1(0)
    bool updateStockJob = false; // Check1: "Update the  Job  and Task number  if the job is a  pre-existing Stock Job"
    bool finishStockJob = false; // Check2: "Mark Stock Job as finished"
};

enum class JobSaveResult {
    Saved,            // written, or deleted; the message is "Job n Saved!"
    NotSaved,         // refused or not confirmed; nothing written
    StockJobDeclined, // a blank customer not taken as a stock job: the customer box gets the focus
};

struct JobSaveOutcome {
    JobSaveResult result = JobSaveResult::NotSaved;
    // The message the save ends with, for the screen to show with the lock released: a refusal,
    // the job found finished, or "Job n Saved!"; empty when a question was declined.
    std::string message;
};

// What the checks of a job save read besides the entries: the temp task file and the tables as
// the save begins.
struct JobCheckFacts {
    long taskCount = 0;
    bool shownJobStored = false;   // the job shown, typed under its own number, is stored: no tasks deletes it
    bool customerFound = false;    // the customer typed is stored (not asked of the stock customer)
    long taskWithoutProduct = 0;   // a stock job's first task with no product code; 0 when none
};

// The customer box names the stock customer: "*STOCK", or blank (the save has asked "Save this as
// a Stock Job?" and been told Yes).
bool StockCustomerEntered(const JobEntries& entries);

// Why the job may not be saved, of the refusals that apply the one the save says; empty when it
// may be.
std::string JobRefusal(const JobEntries& entries, const JobCheckFacts& facts);

// Asks its Yes/No questions through `answers`.
JobSaveOutcome SaveJob(const JobEntries& entries, const core::Answers& answers = {});

// Adds a task record's cost, price ex GST and GST, each times its quantity, to totals (1), (2)
// and (4), as the save totals a job's tasks into JobTaskTotals.
void AddTaskToTotals(const std::string& task, std::array<double, 7>& totals);

} // namespace jobs
