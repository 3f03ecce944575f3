#pragma once
// The accounting periods of a start of the main program, and the month-end step between starts.
namespace core {

// Sets Today, TodayMonthIndex, FirstOpenMonth, FinYearStart, PrevFinYearStart and EarliestOpenDate
// under the update lock. Monthend.dat keeps the month of the last month-end step (record 1), the
// first open month (record 2), the day number of the 1 July it was set for (record 3) and the
// calendar year in which the financial year the ledger's current block holds begins (record 4; 0
// while no program has said). The first start in a new month makes the month-end step; after a
// longer gap the file is set afresh. The ledger rolls over once for each financial year it is
// behind today's (a ledger that never said which year it holds: at the first start in July after
// a June, or once per financial year crossed by a longer gap), and then holds today's year.
// bypass.txt in the data folder makes one start skip the step and the roll-over (the file is
// deleted).
void SetPeriods();

// Records that the ledger's current block holds the financial year beginning in July of `year`,
// as the supervisor's ledger rebuild leaves it. The caller holds the update lock.
void RecordLedgerYear(int year);

} // namespace core
