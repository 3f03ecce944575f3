#pragma once
// Dates as the records hold them (yyyymmdd, 8 blanks when empty) and as the screens show and take
// them (dd-mm-yyyy).
#include <string>
#include <string_view>

namespace core {

// What a date box takes beyond the usual.
struct DateRules {
    bool futureAllowed = false; // a later month than today's (a job's due date)
    bool blankAllowed = false;  // a blank text, which stays blank (a report's open end)
};

// What the user typed made into a dd-mm-yyyy date: parts of up to two digits split by anything
// else, the rest after day and month the year (below 90 in 2000s, 90 to 999 in 1900s); a missing
// day, month or year comes from today. An impossible date gives "" without a message. In the main
// program, while ReportNumber is 0, a date in a later month than today's is refused with "Cannot
// enter a future date" unless FunctionCode is 17 or 43 or the rules allow the future. A blank text
// gives "" when the rules allow it, else today.
std::string ValidateDate(std::string_view typed, DateRules rules = {});

// yyyymmdd as dd-mm-yyyy; 10 blanks for a blank date.
std::string DateToDisplay(std::string_view yyyymmdd);

// yyyymmdd as dd-mm-yy (the report lines' short form); 8 blanks for a blank date.
std::string DateToShortDisplay(std::string_view yyyymmdd);

// dd-mm-yyyy as yyyymmdd; 8 blanks for a blank text.
std::string DateToKey(std::string_view ddmmyyyy);

// The yyyymmdd date `days` later (earlier when negative); 0 days gives the text unchanged. A blank
// or impossible date gives 8 blanks, which compare below every date.
std::string AddDays(std::string_view yyyymmdd, int days);

} // namespace core
