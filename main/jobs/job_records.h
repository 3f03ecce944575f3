#pragma once
// Job records: finding a job by number, the finished test, drawing a new job number and writing
// a job.
#include <string>
#include <string_view>

namespace jobs {

// Seeks the 8-digit job number on the JOBNUM tag of `jobSlot` (which it selects); 0 when found,
// with the job in RecordBuffer, otherwise blanks of the record width there.
int FindJob(std::string_view jobNumber, int jobSlot);

// A job is finished when its INVOICENUM is not blank and names no invoice, or an invoice whose
// UNFINISHED flag is not "1"; "99999999" and a money amount (stock jobs closed) always are.
// `invoiceSlot` holds the Invoice table with its INVNUM tag selected. RecordBuffer is kept.
bool JobIsFinished(std::string_view jobRecord, int invoiceSlot);

// Takes the next number of counter 2, again while a job in `jobSlot` already has it. The caller
// holds the update lock. Empty when number.dat cannot be opened (the program has ended).
std::string DrawJobNumber(int jobSlot);

struct JobHeader {
    std::string jobNumber;
    char jobType = '0';
    char taxCode = '0';
    std::string date;    // yyyymmdd
    std::string dueDate; // yyyymmdd
    std::string customerCode;
    char trade = '0';
    std::string discount; // as typed
    double totalCost = 0.0;
    double totalEx = 0.0;
    double totalGst = 0.0;
    std::string worksheetNumber;
    std::string invoiceNumber;
};

// The 82-character Job record of the header.
std::string JobRecordText(const JobHeader& job);

// Appends the job to the table of `jobSlot` (a job is never rewritten in place).
void WriteJob(const JobHeader& job, int jobSlot);

} // namespace jobs
