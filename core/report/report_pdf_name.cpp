#include "report_pdf_name.h"

#include <cstdio>
#include <optional>
#include <vector>

namespace core {
namespace {

// Room for the title's words: a file name a folder listing still shows whole.
constexpr size_t kMostTitleCharacters = 60;

// In calendar order, since MonthOf returns the index plus 1, and in lower case, since it lowers
// the word first. Shortened names do not match.
constexpr const char* kMonthNames[] = {"january", "february", "march",     "april",   "may",      "june",
                                       "july",    "august",   "september", "october", "november", "december"};

// Words that lead into the date after them and mean nothing without it.
constexpr std::string_view kLeadingWords[] = {"from", "to", "at", "date", "dated", "for", "as", "of"};

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// ASCII only and independent of the locale; in Slug any other byte ends a run.
bool IsLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string LowerCase(std::string_view text) {
    std::string lower(text);
    for (char& c : lower)
        c = Lower(c);
    return lower;
}

std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> words;
    size_t at = 0;
    while (at < line.size()) {
        while (at < line.size() && (line[at] == ' ' || line[at] == '\t'))
            ++at;
        size_t end = at;
        while (end < line.size() && line[end] != ' ' && line[end] != '\t')
            ++end;
        if (end > at) words.push_back(line.substr(at, end - at));
        at = end;
    }
    return words;
}

// The word without the punctuation that ends a sentence or a list after it.
std::string_view Bare(std::string_view word) {
    while (!word.empty() &&
           (word.back() == '.' || word.back() == ',' || word.back() == ';' || word.back() == ':'))
        word.remove_suffix(1);
    return word;
}

// Gives -1 for an empty text or one with anything but digits, so callers can check form and range
// in one comparison.
int Number(std::string_view digits) {
    int n = 0;
    for (char c : digits) {
        if (!IsDigit(c)) return -1;
        n = n * 10 + (c - '0');
    }
    return digits.empty() ? -1 : n;
}

bool IsLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// The month must be 1 to 12, as it indexes the table; callers check it first.
int DaysInMonth(int year, int month) {
    constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : days[month - 1];
}

// A day of a period; `day` 0 for the whole month.
struct Day {
    int year = 0, month = 0, day = 0;
    bool operator==(const Day&) const = default;
};

// "dd-mm-yyyy", as the reports write their dates.
std::optional<Day> DateOf(std::string_view word) {
    word = Bare(word);
    if (word.size() != 10 || word[2] != '-' || word[5] != '-') return std::nullopt;
    // "05-07-2026" gives year 2026, month 7, day 5.
    const Day d{Number(word.substr(6, 4)), Number(word.substr(3, 2)), Number(word.substr(0, 2))};
    // The month is checked before DaysInMonth is reached. "31-02-2026" is refused here and stays
    // an ordinary word.
    if (d.year < 1 || d.month < 1 || d.month > 12 || d.day < 1 || d.day > DaysInMonth(d.year, d.month))
        return std::nullopt;
    return d;
}

int MonthOf(std::string_view word) {
    const std::string lower = LowerCase(Bare(word));
    for (int m = 0; m < 12; ++m)
        if (lower == kMonthNames[m]) return m + 1;
    return 0;
}

// The month `month` names when `year` follows it: "2026", or a financial year "2026/2027" that
// runs from July, so that its months from January on fall in its second year.
std::optional<Day> MonthIn(int month, std::string_view year) {
    year = Bare(year);
    if (year.size() == 4 && Number(year) > 0) return Day{Number(year), month, 0};
    // "March 2026/2027" gives March 2027 and "August 2026/2027" gives August 2026. The two years
    // are not compared with each other.
    if (year.size() == 9 && year[4] == '/' && Number(year.substr(0, 4)) > 0 && Number(year.substr(5, 4)) > 0)
        return Day{Number(year.substr(month >= 7 ? 0 : 5, 4)), month, 0};
    return std::nullopt;
}

// A date or a month with its year at `words[i]`, and how many words it takes.
std::optional<Day> PeriodAt(const std::vector<std::string_view>& words, size_t i, size_t& taken) {
    if (const auto date = DateOf(words[i])) {
        taken = 1;
        return date;
    }
    // A month name counts only with a year after it, so the word "may" inside a title is left
    // alone.
    if (const int month = MonthOf(words[i]); month > 0 && i + 1 < words.size()) {
        if (const auto whole = MonthIn(month, words[i + 1])) {
            taken = 2;
            return whole;
        }
    }
    return std::nullopt;
}

std::vector<Day> PeriodOf(std::string_view line) {
    const std::vector<std::string_view> words = Words(line);
    std::vector<Day> days;
    for (size_t i = 0, taken = 1; i < words.size(); i += taken) {
        // Reset on each round, because PeriodAt sets it only when it finds something.
        taken = 1;
        if (const auto day = PeriodAt(words, i, taken)) days.push_back(*day);
    }
    return days;
}

std::string Digits(int n, int width) {
    char text[16];
    std::snprintf(text, sizeof text, "%0*d", width, n);
    return text;
}

std::string MonthText(const Day& d) {
    return Digits(d.year, 4) + "-" + Digits(d.month, 2);
}

std::string DayText(const Day& d) {
    return MonthText(d) + "-" + Digits(d.day, 2);
}

// Needs at least one day and looks at no more than the first two. 01-07-2026 with 30-09-2026 gives
// "2026-07-to-2026-09", 01-07-2026 with 31-07-2026 gives "2026-07", and 05-07-2026 with 31-07-2026
// gives both days in full.
std::string PeriodText(const std::vector<Day>& days) {
    const Day& from = days.front();
    if (days.size() == 1 || days[1] == from) return from.day == 0 ? MonthText(from) : DayText(from);
    Day to = days[1];
    // A month named stands for all of its days.
    const bool fromMonthStart = from.day <= 1;
    // Has to be filled in before the month-end test below, which would fail on a day of 0.
    if (to.day == 0) to.day = DaysInMonth(to.year, to.month);
    const bool toMonthEnd = to.day == DaysInMonth(to.year, to.month);
    if (fromMonthStart && toMonthEnd) {
        if (from.year == to.year && from.month == to.month) return MonthText(from);
        return MonthText(from) + "-to-" + MonthText(to);
    }
    Day start = from;
    // Reached by a whole month paired with a date inside a month: July 2026 with 15-08-2026 starts
    // at 2026-07-01.
    if (start.day == 0) start.day = 1;
    return DayText(start) + "-to-" + DayText(to);
}

bool LeadsIntoADate(std::string_view word) {
    const std::string lower = LowerCase(word);
    for (std::string_view leading : kLeadingWords)
        if (lower == leading) return true;
    return false;
}

// The title's words without its dates and the words leading into them.
std::vector<std::string_view> TitleWords(std::string_view title) {
    const std::vector<std::string_view> words = Words(title);
    std::vector<std::string_view> kept;
    for (size_t i = 0, taken = 1; i < words.size(); i += taken) {
        taken = 1;
        if (PeriodAt(words, i, taken)) {
            // Removes several words if need be: "Sales as at 30-06-2026" loses "at", then "as",
            // and keeps "Sales".
            while (!kept.empty() && LeadsIntoADate(kept.back()))
                kept.pop_back();
            continue;
        }
        kept.push_back(words[i]);
    }
    // A title may also end in such a word with no date after it, where the loop above has not
    // removed it.
    while (!kept.empty() && LeadsIntoADate(kept.back()))
        kept.pop_back();
    return kept;
}

// Lower-case letters and digits in hyphen-joined runs; a number's leading zeros dropped.
std::string Slug(const std::vector<std::string_view>& words) {
    // The last run is the one being filled. endRun opens a new one only when that is not empty, so
    // neighbouring separators do not pile up empty runs.
    std::vector<std::string> runs(1);
    auto endRun = [&runs] {
        if (!runs.back().empty()) runs.emplace_back();
    };
    for (std::string_view word : words) {
        for (char c : word) {
            if (IsLetter(c) || IsDigit(c)) {
                runs.back() += Lower(c);
            } else if (c == '&') {
                endRun();
                // The endRun before it guarantees an empty run, so nothing is overwritten: "Profit
                // & Loss" and "Profit&Loss" both give "profit-and-loss".
                runs.back() = "and";
                endRun();
            } else {
                endRun();
            }
        }
        endRun();
    }
    std::string slug;
    for (std::string& run : runs) {
        if (run.empty()) continue;
        // "007" becomes "7", and a run of zeros alone becomes "0".
        if (Number(run) >= 0) {
            const size_t first = run.find_first_not_of('0');
            run = first == std::string::npos ? "0" : run.substr(first);
        }
        // Stops before the first run that does not fit, so words stay whole: 55 characters, a
        // hyphen and 5 more make 61 and end the slug. Only a first run that is too long by itself
        // is cut.
        if (!slug.empty() && slug.size() + 1 + run.size() > kMostTitleCharacters) break;
        slug += (slug.empty() ? "" : "-") + run.substr(0, kMostTitleCharacters);
    }
    return slug;
}

} // namespace

std::string ReportPdfName(const std::array<std::string, 4>& header, int reportNumber,
                          std::string_view today) {
    std::string name = Slug(TitleWords(header[1]));
    // A title of dates or punctuation alone leaves no slug; report 87 is then called "report87".
    if (name.empty()) name = "report" + std::to_string(reportNumber);
    std::string period;
    for (size_t line : {1, 2, 3}) {
        const std::vector<Day> days = PeriodOf(header[line]);
        if (days.empty()) continue;
        period = PeriodText(days);
        break;
    }
    // Expects eight digits, year first: "20260705" gives "2026-07-05". If the text does not pass
    // these checks, the name goes without a period.
    if (period.empty() && today.size() == 8) {
        const Day day{Number(today.substr(0, 4)), Number(today.substr(4, 2)), Number(today.substr(6, 2))};
        if (day.year > 0 && day.month >= 1 && day.month <= 12 && day.day >= 1) period = DayText(day);
    }
    return name + (period.empty() ? "" : "-" + period) + ".pdf";
}

} // namespace core
