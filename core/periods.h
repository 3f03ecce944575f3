#pragma once
// The accounting periods of a start of the main program, and the month-end step between starts.
namespace core {

// Sets Today, TodayMonthIndex, FirstOpenMonth, FinYearStart, PrevFinYearStart and EarliestOpenDate
// under the update lock. Monthend.dat keeps the month of the last month-end step (record 1), the
// first open month (record 2) and the day number of the 1 July it was set for (record 3). The
// first start in a new month makes the month-end step, and in July the ledger's year-end roll-over;
// after a longer gap the file is set afresh, rolling the ledger once per financial year crossed.
// bypass.txt in the data folder makes one start skip the step (the file is deleted).
void SetPeriods();

} // namespace core
