/*
 * Converts between typed text, the dd-mm-yyyy form of the screens and the yyyymmdd form of the
 * records. ValidateDate rebuilds the typed text part by part, fills what is absent from SystemDate
 * and only then tests the calendar and the period. The display and key functions cut and rejoin
 * fixed positions without testing the date, while AddDays goes through the table library's day
 * numbers. The future test reads RunningProgram, ReportNumber, FunctionCode, FirstOpenMonth and
 * TodayMonthIndex, so its answer depends on the state of the run.
 */
#include "dates.h"

#include <cmath>
#include <string>

#include "formats.h"
#include "platform/table/date4.h"
#include "run_state.h"
#include "screen_seams.h"

namespace core {
namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
bool IsBlank(std::string_view text) {
    return text.find_first_not_of(' ') == std::string_view::npos;
}

// Characters from a 0-based offset, as many as there are.
std::string Part(std::string_view text, std::size_t from, std::size_t length) {
    return from < text.size() ? std::string(text.substr(from, length)) : std::string();
}

// A typed year as four digits: below 90 is 20yy, 90 to 999 is 19yy, else its last four digits.
std::string TypedYear(std::string_view rest) {
    // NumericValue stops where the number ends, so text after the year is dropped. "24" gives
    // 2024, "95" gives 1995 and "124" gives 2024.
    double year = std::nearbyint(NumericValue(rest));
    if (year < 90)
        year += 2000;
    else if (year <= 999)
        year += 1900;
    // Garbage such as "1e300" or "-5000" must still give four digits.
    auto lastFour = static_cast<int>(std::fmod(std::fabs(year), 10000.0));
    std::string digits = std::to_string(lastFour);
    return std::string(4 - digits.size(), '0') + digits;
}

int TwoDigits(std::string_view text) {
    return (text[0] - '0') * 10 + (text[1] - '0');
}

bool IsFutureMonth(int year, int month) {
    // One running count of months makes the comparison work across years: March 2024 is 2024 * 12
    // + 3 = 24291.
    long monthIndex = static_cast<long>(year) * 12 + month;
    return monthIndex >= FirstOpenMonth && monthIndex > TodayMonthIndex;
}

// The supervisor and the import program set up no accounting periods, so they have no future.
bool FutureTestApplies(const DateRules& rules) {
    return RunningProgram == ProgramKind::Main && ReportNumber == 0 && FunctionCode != 17 &&
           FunctionCode != 43 && !rules.futureAllowed;
}

} // namespace

std::string ValidateDate(std::string_view typed, DateRules rules) {
    std::size_t first = typed.find_first_not_of(' ');
    typed = first == std::string_view::npos ? std::string_view() : typed.substr(first);
    if (typed.empty() && rules.blankAllowed) return {};
    typed = typed.substr(0, typed.find_last_not_of(' ') + 1);

    std::string result;
    std::size_t i = 0;
    while (i < typed.size()) {
        int value = 0, count = 0;
        // A part ends after two digits even without a separator, so "050324" and "5/3/24" both
        // reach "05-03-" and leave "24" for the year. A part with no digits becomes "00", which
        // the range test refuses.
        for (; count < 2 && i < typed.size() && IsDigit(typed[i]); ++count, ++i)
            value = value * 10 + (typed[i] - '0');
        result += static_cast<char>('0' + value / 10);
        result += static_cast<char>('0' + value % 10);
        while (i < typed.size() && !IsDigit(typed[i]))
            ++i;
        // A dash is added only when more digits follow, so the length after the loop tells what
        // was typed: 2 for a day, 5 for day and month, 10 for a full date.
        if (i < typed.size()) result += '-';
        if (result.size() >= 6) {
            result += TypedYear(typed.substr(i));
            break;
        }
    }

    const std::string today = SystemDate();
    if (result.empty()) result = today.substr(6, 2);
    if (result.size() < 4) result += "-" + today.substr(4, 2);
    if (result.size() < 7) result += "-" + today.substr(0, 4);

    static constexpr int kMaxDay[12] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    int day = TwoDigits(result.substr(0, 2));
    int month = TwoDigits(result.substr(3, 2));
    int year = std::stoi(result.substr(result.size() - 4));
    // The month is tested first because it indexes kMaxDay.
    if (month < 1 || month > 12 || day < 1 || day > kMaxDay[month - 1]) return {};
    // Divisibility by 4 only: 29-02-2100 passes.
    if (month == 2 && day == 29 && year % 4 != 0) return {};

    if (FutureTestApplies(rules) && IsFutureMonth(year, month)) {
        Tell("Cannot enter a future date");
        return {};
    }
    return result.substr(0, 10);
}

std::string DateToDisplay(std::string_view yyyymmdd) {
    if (IsBlank(yyyymmdd)) return std::string(10, ' ');
    return Part(yyyymmdd, 6, 2) + "-" + Part(yyyymmdd, 4, 2) + "-" + Part(yyyymmdd, 0, 4);
}

std::string DateToShortDisplay(std::string_view yyyymmdd) {
    std::string shown = DateToDisplay(yyyymmdd);
    // Padding keeps the cut at offset 8 from throwing when the text was short.
    shown.resize(10, ' ');
    return shown.substr(0, 6) + shown.substr(8, 2);
}

std::string DateToKey(std::string_view ddmmyyyy) {
    if (IsBlank(ddmmyyyy)) return std::string(8, ' ');
    std::size_t yearFrom = ddmmyyyy.size() >= 4 ? ddmmyyyy.size() - 4 : 0;
    return Part(ddmmyyyy, yearFrom, 4) + Part(ddmmyyyy, 3, 2) + Part(ddmmyyyy, 0, 2);
}

std::string AddDays(std::string_view yyyymmdd, int days) {
    if (days == 0) return std::string(yyyymmdd);
    long dayNumber = table::date4long(yyyymmdd);
    // Day number 0 means no valid date; adding days to it would invent one.
    if (dayNumber == 0) return std::string(8, ' ');
    return table::date4assign(dayNumber + days);
}

} // namespace core
