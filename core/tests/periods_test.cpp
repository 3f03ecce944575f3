/*
 * Checks how SetPeriods brings the month records and the ledger up to today's date at a program
 * start. The tests lay out a ledger, usually a Monthend.dat and sometimes a bypass.txt in the
 * fixture's folder, set the test clock and call SetPeriods. They then compare the files it leaves
 * and the globals it fills, which the rest of the program reads. Monthend with Bytes and FromBytes
 * turns the file into comparable values, and Ledger6100 gives the ledger expected after a number
 * of rollovers. The last two tests bring in other processes: two starts competing for the update
 * lock, and a start killed part-way and rolled back.
 */
#include "core/periods.h"

#include <filesystem>
#include <optional>

#include "core/update_lock.h"
#include "records/config1.h"
#include "data_folder_fixture.h"
#include "genled_fixture.h"
#include "testing/child_process.h"
#include "testing/crash_at_every_call.h"

using core::SetPeriods;
using core_tests::Account;
using core_tests::MakeGenled;
using core_tests::StoredGenled;

namespace {

// Months count from 1 to 12, so neighbouring months differ by one across a year end too: December
// 2023 is 24288 and January 2024 is 24289. Dividing by 12 does not give the year back for a
// December.
constexpr std::int32_t MonthIndex(int year, int month) {
    return year * 12 + month;
}

std::int32_t Day(const char* yyyymmdd) {
    return static_cast<std::int32_t>(table::date4long(yyyymmdd));
}

// The records of Monthend.dat; a file of a folder whose ledger never said which year it holds has
// no fourth record (0).
struct Monthend {
    // ledgerYear names a financial year by the calendar year of its 1 July, so starts on 20230703
    // and on 20240315 both leave 2023. The two month fields are MonthIndex values, while
    // yearStartDay is a day number from Day.
    std::int32_t lastMonthEnd, firstOpen, yearStartDay, ledgerYear = 0;
    bool operator==(const Monthend&) const = default;
};

// GoogleTest finds this by argument lookup when a comparison fails, so it has to stay in the
// namespace of Monthend. The day number is printed as a date to make a mismatch readable.
void PrintTo(const Monthend& m, std::ostream* os) {
    *os << "{" << m.lastMonthEnd << ", " << m.firstOpen << ", " << table::date4assign(m.yearStartDay) << ", "
        << m.ledgerYear << "}";
}

// Writes each record as four bytes, lowest byte first, whatever the byte order of the machine:
// 24283 (July 2023) becomes DB 5E 00 00. The shift works on the unsigned value, so a negative
// number would keep its bit pattern.
std::string Bytes(const Monthend& m) {
    std::string bytes;
    for (std::int32_t v : {m.lastMonthEnd, m.firstOpen, m.yearStartDay, m.ledgerYear})
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<char>((static_cast<std::uint32_t>(v) >> (8 * i)) & 0xff));
    // Three records of four bytes remain, the form of a folder whose ledger year is unknown.
    if (m.ledgerYear == 0) bytes.resize(12);
    return bytes;
}

std::optional<Monthend> FromBytes(const std::string& bytes) {
    // StoredMonthend therefore gives nullopt for a file of a wrong length as well as for a missing
    // one, and either fails the comparison with an expected Monthend.
    if (bytes.size() != 12 && bytes.size() != 16) return std::nullopt;
    std::int32_t v[4] = {};
    // With 12 bytes the loop fills three entries and v[3] keeps its 0, so a file without the
    // fourth record equals a Monthend whose ledgerYear was left at its default.
    for (size_t r = 0; r < bytes.size() / 4; ++r) {
        std::uint32_t u = 0;
        for (int i = 3; i >= 0; --i)
            u = (u << 8) | static_cast<unsigned char>(bytes[4 * r + static_cast<size_t>(i)]);
        v[r] = static_cast<std::int32_t>(u);
    }
    return Monthend{v[0], v[1], v[2], v[3]};
}

// A profit-and-loss account shows how often the ledger rolled over: its three years move one
// block older each time and no opening is carried.
std::string Ledger6100(int rollovers) {
    // Each rollover puts a blank year in front and only the first three entries are used. One
    // rollover gives blank, 100.00, 10.00 and drops the 1.00. From three rollovers on all blocks
    // are blank, so a gap over many Julys is expected as 3 although more of them passed.
    std::vector<std::string> years = {"      100.00", "       10.00", "        1.00"};
    for (int i = 0; i < rollovers; ++i)
        years.insert(years.begin(), std::string(12, ' '));
    return Account("6100", {{1, 7, years[0]}, {2, 7, years[1]}, {3, 7, years[2]}});
}

class PeriodsTest : public core_tests::DataFolderTest {
  protected:
    void SetUp() override {
        DataFolderTest::SetUp();
        // A blank record means no closing date, so EarliestOpenDate depends on the clock alone
        // until a test sets ClosedBefore.
        core::ConfigRecord1.assign(256, ' ');
    }
    void TearDown() override {
        core::SetClockForTesting("");
        DataFolderTest::TearDown();
    }
    std::optional<Monthend> StoredMonthend() {
        if (!std::filesystem::exists(folder.path() / "Monthend.dat")) return std::nullopt;
        return FromBytes(folder.readFile("Monthend.dat"));
    }
    bool BypassThere() { return std::filesystem::exists(folder.path() / "bypass.txt"); }
};

struct PeriodsCase {
    const char* what;
    const char* today;
    std::optional<Monthend> before; // nullopt: no Monthend.dat
    bool bypass;
    // Small numbers in before show whether a field was recomputed. A second start in July 2023
    // keeps 5 and 6, while a gap from January to March 2024 replaces 7 and 8 with March 2023 and 1
    // July 2023.
    Monthend after;
    int rollovers;
};

TEST_F(PeriodsTest, MonthEndStepsByTheGapSinceTheLastOne) {
    const std::int32_t jul21 = Day("20210701"), jul22 = Day("20220701"), jul23 = Day("20230701");
    const Monthend june23{MonthIndex(2023, 6), MonthIndex(2022, 7), jul21};
    const Monthend set23{MonthIndex(2023, 6), MonthIndex(2022, 9), jul22};
    const Monthend feb24{MonthIndex(2024, 2), MonthIndex(2023, 1), jul23};
    // A folder whose ledger never said which year it holds rolls by the months between starts, and
    // from then on says it holds today's year.
    const std::vector<PeriodsCase> cases = {
        {"first July start after June",
         "20230703",
         june23,
         false,
         {MonthIndex(2023, 7), MonthIndex(2022, 7), jul22, 2023},
         1},
        {"first July start, year start already set",
         "20230703",
         set23,
         false,
         {MonthIndex(2023, 7), MonthIndex(2022, 9), jul22, 2023},
         1},
        {"first July start with bypass.txt", "20230703", june23, true, june23, 0},
        {"next start in the same month",
         "20230720",
         {{MonthIndex(2023, 7), 5, 6}},
         false,
         {MonthIndex(2023, 7), 5, 6, 2023},
         0},
        {"first start in a month other than July",
         "20240315",
         feb24,
         false,
         {MonthIndex(2024, 3), MonthIndex(2023, 1), jul23, 2023},
         0},
        {"first start in a new month with bypass.txt",
         "20240315",
         feb24,
         true,
         {MonthIndex(2024, 2), MonthIndex(2023, 1), jul23, 2023},
         0},
        {"gap of two months within the year",
         "20240315",
         {{MonthIndex(2024, 1), 7, 8}},
         false,
         {MonthIndex(2024, 3), MonthIndex(2023, 3), jul23, 2023},
         0},
        {"gap of two months with bypass.txt",
         "20240315",
         {{MonthIndex(2024, 1), 7, 8}},
         true,
         {MonthIndex(2024, 3), MonthIndex(2023, 3), jul23, 2023},
         0},
        {"gap over 1 July",
         "20230814",
         june23,
         false,
         {MonthIndex(2023, 8), MonthIndex(2023, 8), jul23, 2023},
         1},
        {"gap over 1 July with bypass.txt", "20230814", june23, true, june23, 0},
        {"gap over two Julys",
         "20230814",
         {{MonthIndex(2022, 5), 7, 8}},
         false,
         {MonthIndex(2023, 8), MonthIndex(2023, 8), jul23, 2023},
         2},
        {"gap over many Julys",
         "20230814",
         {{MonthIndex(2015, 5), 7, 8}},
         false,
         {MonthIndex(2023, 8), MonthIndex(2023, 8), jul23, 2023},
         3},
        {"no Monthend.dat in July",
         "20230703",
         std::nullopt,
         false,
         {MonthIndex(2023, 7), MonthIndex(2023, 7), jul23, 2023},
         0},
        {"clock set back", "20240315", {{MonthIndex(2024, 4), 7, 8}}, false, {MonthIndex(2024, 4), 7, 8}, 0},
        // The ledger says which year it holds: it rolls once for each year it is behind, whatever
        // the months between starts say.
        {"the supervisor's rebuild reached the new year first",
         "20230703",
         {{MonthIndex(2023, 6), MonthIndex(2022, 7), jul21, 2023}},
         false,
         {MonthIndex(2023, 7), MonthIndex(2022, 7), jul22, 2023},
         0},
        {"a ledger a year behind, in the month already stepped",
         "20230720",
         {{MonthIndex(2023, 7), 5, 6, 2022}},
         false,
         {MonthIndex(2023, 7), 5, 6, 2023},
         1},
        {"a ledger a year behind, with bypass.txt",
         "20230814",
         {{MonthIndex(2023, 6), MonthIndex(2022, 7), jul21, 2022}},
         true,
         {MonthIndex(2023, 6), MonthIndex(2022, 7), jul21, 2022},
         0},
        {"a ledger two years behind",
         "20230814",
         {{MonthIndex(2023, 6), MonthIndex(2022, 7), jul21, 2021}},
         false,
         {MonthIndex(2023, 8), MonthIndex(2023, 8), jul23, 2023},
         2},
        {"a ledger ahead of a clock set back",
         "20240315",
         {{MonthIndex(2024, 4), 7, 8, 2024}},
         false,
         {MonthIndex(2024, 4), 7, 8, 2024},
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MakeGenled(folder.prefix(), {Ledger6100(0)});
        // The file left by the previous case must not reach a case that starts without one.
        // Removing a file that does not exist is no error here.
        std::filesystem::remove(folder.path() / "Monthend.dat");
        if (c.before) folder.writeFile("Monthend.dat", Bytes(*c.before));
        if (c.bypass) folder.writeFile("bypass.txt", "skip");
        core::SetClockForTesting(c.today);

        SetPeriods();

        EXPECT_FALSE(ended());
        EXPECT_EQ(StoredMonthend(), c.after);
        EXPECT_EQ(StoredGenled(folder.prefix()), std::vector<std::string>{Ledger6100(c.rollovers)});
        // SetPeriods uses the bypass up at one start. The loop relies on that too, since a
        // bypass.txt left behind would also apply to the next case.
        EXPECT_FALSE(BypassThere());
        EXPECT_EQ(core::Today, c.today);
        EXPECT_EQ(core::FirstOpenMonth, c.after.firstOpen);
        // The update lock and file 1 must be closed on every path, also where a bypass or a clock
        // set back leaves the records alone.
        EXPECT_FALSE(core::IsFileOpen(core::kUpdateLockFile));
        EXPECT_FALSE(core::IsFileOpen(1));
    }
}

TEST_F(PeriodsTest, FinancialYearAndEarliestOpenDate) {
    // The year turns on 1 July: 20240630 still belongs to the year from 20230701, and 20240701
    // starts the next. The earliest open date is the later of the previous year's start and
    // ClosedBefore, so 20240101 wins over 20220701, while blanks or zero bytes leave 20220701.
    struct Case {
        const char* today;
        // A std::string, because a C string would end at the first of the eight zero bytes in the
        // third case.
        std::string closedBefore;
        std::int32_t monthIndex;
        const char* finYearStart;
        const char* prevFinYearStart;
        const char* earliestOpen;
    } cases[] = {
        {"20240315", "        ", MonthIndex(2024, 3), "20230701", "20220701", "20220701"},
        {"20240315", "20240101", MonthIndex(2024, 3), "20230701", "20220701", "20240101"},
        {"20240315", std::string(8, '\0'), MonthIndex(2024, 3), "20230701", "20220701", "20220701"},
        {"20240630", "        ", MonthIndex(2024, 6), "20230701", "20220701", "20220701"},
        {"20240701", "        ", MonthIndex(2024, 7), "20240701", "20230701", "20230701"},
        {"20241231", "        ", MonthIndex(2024, 12), "20240701", "20230701", "20230701"},
    };
    MakeGenled(folder.prefix(), {});
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.today) + " closed before \"" + c.closedBefore + "\"");
        records::BusinessDetails.set(core::ConfigRecord1, "ClosedBefore", c.closedBefore);
        core::SetClockForTesting(c.today);
        SetPeriods();
        EXPECT_EQ(core::TodayMonthIndex, c.monthIndex);
        EXPECT_EQ(core::FinYearStart, c.finYearStart);
        EXPECT_EQ(core::PrevFinYearStart, c.prevFinYearStart);
        EXPECT_EQ(core::EarliestOpenDate, c.earliestOpen);
    }
    // A configuration record too short to hold the closing date counts as blank.
    core::ConfigRecord1.clear();
    SetPeriods();
    // The clock still stands at the last case's 20241231, whose previous financial year began on
    // 20230701.
    EXPECT_EQ(core::EarliestOpenDate, "20230701");
}

TEST_F(PeriodsTest, TwoWorkstationsStartingTogetherRollTheLedgerOverOnce) {
    MakeGenled(folder.prefix(), {Ledger6100(0)});
    folder.writeFile("Monthend.dat", Bytes({MonthIndex(2023, 6), MonthIndex(2022, 7), Day("20220701")}));
    core::SetClockForTesting("20230703");
    // Both start while a third holds the lock, so both are waiting when it is released.
    core::LockUpdates();
    // Both signals are held by reference, so they have to outlive the child that uses them.
    auto start = [](table_tests::Signal& waiting, table_tests::Signal& go) {
        return [&waiting, &go] {
            core::CloseFile(core::kUpdateLockFile); // the copy inherited from the holder
            waiting.raise();
            go.waitFor();
            SetPeriods();
            // A child's globals are its own and cannot be read by the parent, so the child checks
            // them itself and reports through its exit code, 0 for right.
            return core::FirstOpenMonth == MonthIndex(2022, 7) && core::FinYearStart == "20230701" ? 0 : 1;
        };
    };
    table_tests::Signal firstWaiting, secondWaiting, firstGo, secondGo;
    table_tests::Child first(start(firstWaiting, firstGo));
    table_tests::Child second(start(secondWaiting, secondGo));
    firstWaiting.waitFor();
    secondWaiting.waitFor();
    firstGo.raise();
    secondGo.raise();
    // Only now can either child get the lock. The first to get it rolls the ledger and records
    // 2023; the second has to find that record and change nothing.
    core::CloseFile(core::kUpdateLockFile);
    EXPECT_EQ(first.wait(), 0);
    EXPECT_EQ(second.wait(), 0);
    EXPECT_EQ(StoredMonthend(), (Monthend{MonthIndex(2023, 7), MonthIndex(2022, 7), Day("20220701"), 2023}));
    // A second rollover would show as Ledger6100(2), with the 100.00 in the third block instead of
    // the second.
    EXPECT_EQ(StoredGenled(folder.prefix()), std::vector<std::string>{Ledger6100(1)});
}

TEST_F(PeriodsTest, AMonthEndRollOverKilledAtAnyCallIsUndoneByTheNextStart) {
    MakeGenled(folder.prefix(), {Ledger6100(0), Account("2140", {{1, 7, "      250.00"}}), Account("4010")});
    folder.writeFile("Monthend.dat", Bytes({MonthIndex(2023, 6), MonthIndex(2022, 7), Day("20220701")}));
    folder.writeFile("Update.tst", "");
    core::SetClockForTesting("20230703");
    // The first function is the start that gets killed, the second the recovery run after a kill.
    // The folder must already hold its starting files, as they are the state an undone start has
    // to return to.
    const testing_support::CrashRuns runs = testing_support::CrashAtEveryCall(
        folder.path(),
        [] {
            SetPeriods();
            return core::FirstOpenMonth == MonthIndex(2022, 7) ? 0 : 1;
        },
        [] { core::RollBackInterruptedUpdate(); });
    EXPECT_EQ(runs.failure, "");
    // Guards against a run that passes because hardly any kill took place.
    EXPECT_GT(runs.killed, 20);
    // The run that went to its end rolled the ledger over once.
    EXPECT_EQ(StoredMonthend(), (Monthend{MonthIndex(2023, 7), MonthIndex(2022, 7), Day("20220701"), 2023}));
    EXPECT_EQ(StoredGenled(folder.prefix())[0], Ledger6100(1));
}

} // namespace
