/*
 * Pins down how core reads typed dates, when it refuses a future month, and how it converts and
 * shifts date keys. The DateEntry tests work on globals of core: the fixture sets the clock and
 * month limits beforehand and resets them afterwards, while the bodies choose the program, report
 * and function. ValidateDate answers with the completed date or an empty text, and a refused
 * future month also shows a message box. AddDays is compared with day arithmetic from std::chrono.
 */
#include "core/dates.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "core/run_state.h"
#include "testing/engine_messages.h"

namespace {

using namespace core;

// Today is 10-03-2024 on an entry screen of the main program; message boxes are scripted and
// any other one fails the test.
class DateEntry : public testing::Test {
  protected:
    void SetUp() override {
        SetClockForTesting("20240310");
        // A month index is year * 12 + month, so months compare as plain integers across a year
        // end: March 2024 is 24291 and July 2023 is 24283.
        TodayMonthIndex = 2024 * 12 + 3;
        FirstOpenMonth = 2023 * 12 + 7;
    }
    void TearDown() override {
        // These settings are globals, so a value left behind would change what ValidateDate
        // accepts in a later test.
        SetClockForTesting("");
        RunningProgram = ProgramKind::Main;
        ReportNumber = FunctionCode = 0;
        TodayMonthIndex = FirstOpenMonth = 0;
    }
    testing_support::EngineMessages ui;
};

TEST_F(DateEntry, CompletesAndChecksCalendarDates) {
    ReportNumber = 7; // no future test: these are about reading the text
    // The year rows show how short and long years are read: 89 becomes 2089 but 90 becomes 1990,
    // 150 counts by its last two digits (2050) and 12345 by its last four (2345).
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"5", "05-03-2024"},
        {"5/6", "05-06-2024"},
        {"050607", "05-06-2007"},
        {"5.6.7", "05-06-2007"},
        {"5-6-07", "05-06-2007"},
        {"5 6 1999", "05-06-1999"},
        {"  5-6-07  ", "05-06-2007"},
        {"01122024", "01-12-2024"},
        {"", "10-03-2024"},
        {"   ", "10-03-2024"},
        {"1-1-89", "01-01-2089"},
        {"1-1-90", "01-01-1990"},
        {"1-1-150", "01-01-2050"},
        {"1-1-12345", "01-01-2345"},
        {"29-2-2024", "29-02-2024"},
        {"29-2-2100", "29-02-2100"}, // divisibility by 4 only
        {"31-12-2023", "31-12-2023"},
        {"31-4-2024", ""},
        {"29-2-2023", ""},
        {"30-2-2024", ""},
        {"0-1-2024", ""},
        {"32-1-2024", ""},
        {"1-0-2024", ""},
        {"1-13-2024", ""},
        {"abc", ""},
    };
    for (const auto& [typed, expected] : cases)
        EXPECT_EQ(ValidateDate(typed), expected) << '"' << typed << '"';
}

TEST_F(DateEntry, RefusesALaterMonthOnlyOnEntryScreens) {
    struct Case {
        const char* what;
        std::string typed;
        int reportNumber, functionCode;
        bool futureAllowed;
        int firstOpenMonth;
        std::string expected;
        bool message;
    };
    const int open = 2023 * 12 + 7;
    // April 2024 has index 24292, one above today's 24291, so it is refused unless another column
    // lifts the rule. With the first open month at 24293 the same date lies below it and passes.
    // The last row is no calendar date and comes back empty without the future message.
    const std::vector<Case> cases = {
        {"later day this month", "25-03-2024", 0, 0, false, open, "25-03-2024", false},
        {"past month", "28-02-2024", 0, 0, false, open, "28-02-2024", false},
        {"next month", "01-04-2024", 0, 0, false, open, "", true},
        {"next year", "5-1-25", 0, 0, false, open, "", true},
        {"report screen", "01-04-2024", 5, 0, false, open, "01-04-2024", false},
        {"receipts", "01-04-2024", 0, 17, false, open, "01-04-2024", false},
        {"rep details", "01-04-2024", 0, 43, false, open, "01-04-2024", false},
        {"another function", "01-04-2024", 0, 31, false, open, "", true},
        {"future allowed", "01-04-2024", 0, 0, true, open, "01-04-2024", false},
        {"before the first open month", "01-04-2024", 0, 0, false, 2024 * 12 + 5, "01-04-2024", false},
        {"impossible and future", "31-04-2024", 0, 0, false, open, "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.message) ui.ExpectMsgBox("Cannot enter a future date");
        ReportNumber = c.reportNumber;
        FunctionCode = c.functionCode;
        FirstOpenMonth = c.firstOpenMonth;
        EXPECT_EQ(ValidateDate(c.typed, {.futureAllowed = c.futureAllowed}), c.expected);
        ui.VerifyAllShown();
    }
}

TEST_F(DateEntry, BlankStaysBlankWhileAllowed) {
    EXPECT_EQ(ValidateDate("", {.blankAllowed = true}), "");
    EXPECT_EQ(ValidateDate("    ", {.blankAllowed = true}), "");
    EXPECT_EQ(ValidateDate("5", {.blankAllowed = true}), "05-03-2024");
}

TEST_F(DateEntry, SupervisorAndImportNeverRefuseTheFuture) {
    // With the same settings the main program refuses 01-04-2024; an impossible date is turned
    // away here too.
    for (ProgramKind kind : {ProgramKind::Supervisor, ProgramKind::Import}) {
        RunningProgram = kind;
        EXPECT_EQ(ValidateDate("01-04-2024"), "01-04-2024");
        EXPECT_EQ(ValidateDate("31-04-2024"), "");
    }
}

// A missing date is blanks at full width, eight characters as a key or short display and ten as a
// display; an empty text gives the same blanks.
TEST(DateForms, ConvertBetweenKeyAndDisplay) {
    EXPECT_EQ(DateToDisplay("20240310"), "10-03-2024");
    EXPECT_EQ(DateToDisplay("        "), "          ");
    EXPECT_EQ(DateToDisplay(""), "          ");
    EXPECT_EQ(DateToKey("10-03-2024"), "20240310");
    EXPECT_EQ(DateToKey("          "), "        ");
    EXPECT_EQ(DateToKey(""), "        ");
    EXPECT_EQ(DateToKey(DateToDisplay("19991231")), "19991231");
    EXPECT_EQ(DateToShortDisplay("20240310"), "10-03-24");
    EXPECT_EQ(DateToShortDisplay("        "), "        ");
    EXPECT_EQ(DateToShortDisplay(""), "        ");
}

std::string KeyOf(std::chrono::sys_days day) {
    std::chrono::year_month_day ymd(day);
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d%02u%02u", int(ymd.year()), unsigned(ymd.month()),
                  unsigned(ymd.day()));
    return buf;
}

TEST(AddDays, AgreesWithAnIndependentDayCount) {
    EXPECT_EQ(AddDays("20240225", 5), "20240301");
    EXPECT_EQ(AddDays("20230701", 364), "20240629");
    using namespace std::chrono;
    // Around a leap century (2000) and a century that is not one (2100).
    for (year first : {year(1999), year(2099)}) {
        // Runs from 1 December to 31 March two years later, so the whole century year and both its
        // ends are covered.
        const sys_days from = sys_days(first / December / 1);
        const sys_days to = sys_days((first + years(2)) / March / 31);
        for (sys_days day = from; day <= to; day += days(1)) {
            // The outer offsets are the limits of a signed 16-bit integer; 28, 29, 365 and 366 sit
            // where a leap day shifts the result.
            for (int offset : {-32768, -400, -366, -365, -31, -1, 1, 28, 29, 59, 364, 365, 366, 32767}) {
                ASSERT_EQ(AddDays(KeyOf(day), offset), KeyOf(day + days(offset)))
                    << KeyOf(day) << " + " << offset;
            }
        }
    }
}

// An offset of zero hands the text back unchanged, even junk. Other offsets need a real
// eight-digit date: 2023 has no 29 February, so stepping back from it gives blanks, not the 28th.
TEST(AddDays, ZeroDaysKeepsTheTextAndBadDatesGiveBlanks) {
    EXPECT_EQ(AddDays("20240310", 0), "20240310");
    EXPECT_EQ(AddDays("        ", 0), "        ");
    EXPECT_EQ(AddDays("junk", 0), "junk");
    EXPECT_EQ(AddDays("        ", 5), "        ");
    EXPECT_EQ(AddDays("20230229", -1), "        ");
    EXPECT_EQ(AddDays("2024", 1), "        ");
}

} // namespace
