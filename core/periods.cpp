#include "periods.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>

#include "ledger_posting.h"
#include "numbered_files.h"
#include "platform/table/date4.h"
#include "platform/table/file_io.h"
#include "platform/table/resolve_data_file.h"
#include "records/config1.h"
#include "run_state.h"
#include "update_lock.h"

namespace core {
namespace {

constexpr int kMonthendFile = 1;
constexpr int kLongLength = 4;
constexpr long kLastMonthEnd = 1;
constexpr long kFirstOpen = 2;
constexpr long kYearStartDay = 3;
constexpr long kLedgerYear = 4;
constexpr const char* kBypassName = "bypass.txt";
// After three roll-overs every block holds only the carried openings, so more change nothing.
constexpr int kMostRolloversWorthRunning = 3;

int Digits(const std::string& text, size_t from, size_t count) {
    int value = 0;
    for (size_t i = from; i < from + count && i < text.size(); ++i)
        if (text[i] >= '0' && text[i] <= '9') value = value * 10 + (text[i] - '0');
    return value;
}

// The year in which the financial year of a month starts (July to June).
int FinancialYear(int year, int month) {
    return month < 7 ? year - 1 : year;
}

int FinancialYearOfMonthIndex(std::int32_t monthIndex) {
    std::int32_t year = (monthIndex - 1) / 12;
    return FinancialYear(year, monthIndex - year * 12);
}

std::string FirstOfJuly(int year) {
    return std::to_string(year) + "0701";
}

// ClosedBefore of the configuration, or "" when it holds only blanks or NUL bytes.
std::string ClosedBefore() {
    const std::string date = records::BusinessDetails.get(ConfigRecord1, "ClosedBefore");
    if (date.size() < 8) return "";
    bool blank = std::all_of(date.begin(), date.end(), [](char c) { return c == ' ' || c == '\0'; });
    return blank ? "" : date;
}

// False when the roll-over ended the program (its end closes the numbered files).
bool RollLedgerOver() {
    YearEndRollover();
    return IsFileOpen(kMonthendFile);
}

} // namespace

void RecordLedgerYear(int year) {
    OpenDataFile("Monthend", kMonthendFile, kLongLength);
    if (!IsFileOpen(kMonthendFile)) return;
    if (ReadFileLong(kMonthendFile, kLedgerYear) != year) WriteFileLong(kMonthendFile, kLedgerYear, year);
    CloseFile(kMonthendFile);
}

void SetPeriods() {
    LockUpdates();
    if (!IsFileOpen(kUpdateLockFile)) return; // the program has ended

    const std::string bypassPath = table::ResolveDataFile(DataFolder, kBypassName);
    std::error_code error;
    const bool bypass = std::filesystem::exists(bypassPath, error);

    Today = SystemDate();
    const int year = Digits(Today, 0, 4);
    const int month = Digits(Today, 4, 2);
    TodayMonthIndex = year * 12 + month;
    const int finYear = FinancialYear(year, month);

    OpenDataFile("Monthend", kMonthendFile, kLongLength);
    if (!IsFileOpen(kMonthendFile)) {
        CloseFile(kUpdateLockFile);
        return;
    }
    const std::int32_t lastMonthEnd = ReadFileLong(kMonthendFile, kLastMonthEnd);
    const std::int32_t ledgerYear = ReadFileLong(kMonthendFile, kLedgerYear);
    const std::int64_t gap = std::int64_t{TodayMonthIndex} - lastMonthEnd;

    // The month-end step this start makes, and the roll-overs the months since the last one owe.
    enum class Step { None, Afresh, MonthEnd } step = Step::None;
    int rollsByMonths = 0;
    bool stepWaits = false;
    if (gap > 1) {
        // A gap over 1 July still owes the ledger its roll-overs; a new file (0) owes none. Setting
        // the file afresh without them would leave the new year's postings on last year's figures,
        // so with bypass.txt the whole step waits for the next start.
        const int yearsCrossed = lastMonthEnd > 0 ? finYear - FinancialYearOfMonthIndex(lastMonthEnd) : 0;
        stepWaits = yearsCrossed > 0 && bypass;
        if (!stepWaits) {
            step = Step::Afresh;
            rollsByMonths = std::max(yearsCrossed, 0);
        }
    } else if (gap == 1) {
        stepWaits = bypass && month == 7;
        if (!bypass) {
            step = Step::MonthEnd;
            rollsByMonths = month == 7 ? 1 : 0;
        }
    }
    // The ledger's own year decides, so that it rolls once a year whichever program reaches the
    // new year first (the supervisor's ledger rebuild builds the new year and records it). Only a
    // folder whose ledger never said which year it holds goes by the months between starts.
    int rolls = rollsByMonths;
    bool ledgerWaits = stepWaits;
    if (ledgerYear > 0) {
        const int owed = std::max(finYear - ledgerYear, 0);
        ledgerWaits = bypass && owed > 0;
        rolls = ledgerWaits ? 0 : owed;
    }
    for (int i = 0; i < std::min(rolls, kMostRolloversWorthRunning); ++i)
        if (!RollLedgerOver()) return;

    if (step == Step::Afresh) {
        WriteFileLong(kMonthendFile, kLastMonthEnd, TodayMonthIndex);
        WriteFileLong(kMonthendFile, kFirstOpen, finYear * 12 + month);
        WriteFileLong(kMonthendFile, kYearStartDay,
                      static_cast<std::int32_t>(table::date4long(FirstOfJuly(finYear))));
    } else if (step == Step::MonthEnd) {
        WriteFileLong(kMonthendFile, kLastMonthEnd, TodayMonthIndex);
        if (month == 7) {
            std::string yearStart = table::date4assign(ReadFileLong(kMonthendFile, kYearStartDay));
            if (yearStart < FirstOfJuly(year - 1)) {
                WriteFileLong(kMonthendFile, kFirstOpen, (year - 1) * 12 + 7);
                WriteFileLong(kMonthendFile, kYearStartDay,
                              static_cast<std::int32_t>(table::date4long(FirstOfJuly(year - 1))));
            }
        }
    }
    // A ledger that never said which year it holds is taken to hold today's once the months agree
    // (a clock set back says nothing).
    if (!ledgerWaits && ledgerYear < finYear && (ledgerYear > 0 || gap >= 0))
        WriteFileLong(kMonthendFile, kLedgerYear, finYear);

    FirstOpenMonth = ReadFileLong(kMonthendFile, kFirstOpen);
    CloseFile(kMonthendFile);
    // Through the table layer, so that the update's journal puts it back should the update not end.
    if (bypass) table::Io().unlink(bypassPath.c_str());

    FinYearStart = FirstOfJuly(finYear);
    PrevFinYearStart = FirstOfJuly(finYear - 1);
    std::string closedBefore = ClosedBefore();
    EarliestOpenDate = closedBefore.empty() ? PrevFinYearStart : closedBefore;

    CloseFile(kUpdateLockFile);
}

} // namespace core
