// A run cut short and started again applies each line of its file once; two imports at once take
// turns with the not-found lists.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "core/document_counters.h"
#include "core/formats.h"
#include "core/numbered_files.h"
#include "core/screen_seams.h"
#include "core/table_access.h"
#include "core/tests/other_desk.h"
#include "core/update_lock.h"
#include "import/import_progress.h"
#include "import/tests/import_progress_fixture.h"
#include "import/web_quotes.h"
#include "records/customer.h"
#include "records/layout.h"
#include "records/product.h"
#include "records/quote.h"
#include "testing/child_process.h"
#include "testing/engine_messages.h"

namespace {

using data_import::EndMessage;
using data_import::RunOutcome;
using import_tests::KillPoint;
using records::Mid;
using testing_support::Record;
using ImportProgressTest = import_tests::ImportProgressRunTest;

// Two imports of one data folder at once: the second is told which desk's import has the not-found
// lists since when, and leaves or waits; neither run's not-found lines are lost or mixed.
TEST_F(ImportProgressTest, ASecondImportWhileOneRunsIsToldAndLeavesOrWaits) {
    // The first desk's file: line n sets the stock of A1, A2 or A3 to n; every 8th is not there.
    std::string first = "Code\tStock\r\n", firstNotFound;
    for (int n = 2; n <= 81; ++n) {
        const std::string line = n % 8 == 0 ? "NOPE" + std::to_string(n) + "\t1"
                                            : "A" + std::to_string(n % 3 + 1) + "\t" + std::to_string(n);
        first += line + "\r\n";
        if (n % 8 == 0) firstNotFound += line + "\r\n";
    }
    const std::string firstEnd =
        "Operation Complete! 70 lines applied, 10 not found, 67 warnings: see NotFound.txt";
    for (const bool wait : {false, true}) {
        SCOPED_TRACE(wait ? "waits" : "leaves");
        EmptyFolder();
        MakeStock();
        const std::string firstPath = folder.writeFile("CURSTOCK.TXT", first);
        const std::string secondPath =
            folder.writeFile("UNITCOST.TXT", "Code\tCost\r\nA1\t2.5\r\nGONE\t1\r\n");
        table_tests::Signal paused, goOn;
        table_tests::Child desk([&] {
            return EndMessage(import_tests::RunHeldPartWay(firstPath, 30, paused, goOn)) == firstEnd ? 0 : 1;
        });
        paused.waitFor();
        std::vector<data_import::RunningImport> told;
        const RunOutcome second = data_import::RunImport(2, secondPath, data_import::OrderMode::Replace, {},
                                                         {}, [&](const data_import::RunningImport& other) {
                                                             told.push_back(other);
                                                             if (wait) goOn.raise();
                                                             return wait;
                                                         });
        ASSERT_EQ(told.size(), 1u);
        char host[256] = "";
        ::gethostname(host, sizeof host - 1);
        EXPECT_EQ(told[0].desk, host);
        EXPECT_EQ(told[0].name, "CURSTOCK.TXT");
        EXPECT_EQ(told[0].since.substr(0, 11), "14-12-2026 ");
        if (!wait) {
            EXPECT_EQ(second.kind, RunOutcome::Cancelled);
            // The first run's lines so far are there, and nothing else.
            const std::string soFar = NotFoundText();
            EXPECT_FALSE(soFar.empty());
            EXPECT_EQ(firstNotFound.compare(0, soFar.size(), soFar), 0) << soFar;
            goOn.raise();
        }
        ASSERT_EQ(desk.wait(), 0) << "the first run did not end with: " << firstEnd;
        // The last line of each product: 81 sets A1, 79 A2, and 77 A3 (80 is not there).
        EXPECT_EQ(Stock(), (std::vector<std::string>{"81.00", "79.00", "77.00"}));
        const std::string unitCost = records::Product.get(Stored("Product")[0], "UNITCOST");
        if (wait) {
            EXPECT_EQ(EndMessage(second),
                      "Operation Complete! 1 line applied, 1 not found: see NotFound.txt");
            EXPECT_EQ(NotFoundText(), "GONE\t1\r\n");
            EXPECT_EQ(unitCost, "    2.50");
        } else {
            EXPECT_EQ(NotFoundText(), firstNotFound);
            EXPECT_NE(unitCost, "    2.50");
        }
    }
}

// An import that waited for another desk's run and then finds its own file changed meanwhile is
// refused before it takes the not-found lists over, as one whose file changes while it is first
// read: the other desk's lists stay byte for byte, for its clerk to look at.
// The file is saved again while the desk waits: written over in place, or (as many programs save)
// written anew beside it and renamed over its name, which leaves the file the desk has open as it was.
class ImportProgressWaitTest : public ImportProgressTest, public ::testing::WithParamInterface<bool> {};

TEST_P(ImportProgressWaitTest, AnImportThatWaitedAndFindsItsFileChangedLeavesTheOtherDesksLists) {
    // Line n sets the stock of A1 to n; every 4th is not there.
    std::string first = "Code\tStock\r\n", firstNotFound, firstReasons;
    int lastA1 = 0;
    for (int n = 2; n <= 41; ++n) {
        const std::string line = n % 4 == 0 ? "NOPE" + std::to_string(n) + "\t1" : "A1\t" + std::to_string(n);
        first += line + "\r\n";
        std::string reason = "product not found";
        if (n % 4 == 0) {
            firstNotFound += line + "\r\n";
        } else {
            const int earlier = std::exchange(lastA1, n);
            if (earlier == 0) continue;
            reason = "warning: product A1 also on line " + std::to_string(earlier) + ": the later value kept";
        }
        firstReasons += "CURSTOCK.TXT\t" + std::to_string(n) + "\t" + reason + "\t\"" + line + "\"\r\n";
    }
    MakeStock();
    const std::string firstPath = folder.writeFile("CURSTOCK.TXT", first);
    const std::string secondPath = folder.writeFile("UNITCOST.TXT", "Code\tCost\r\nA1\t2.5\r\nGONE\t1\r\n");
    table_tests::Signal paused, goOn;
    table_tests::Child desk([&] {
        return import_tests::RunHeldPartWay(firstPath, 10, paused, goOn).kind == RunOutcome::Complete ? 0 : 1;
    });
    paused.waitFor();
    const RunOutcome second =
        data_import::RunImport(2, secondPath, data_import::OrderMode::Replace, {}, {}, [&](const auto&) {
            // While this desk waits, its file is saved again from the sheet.
            const std::string again = "Code\tCost\r\nA1\t3.75\r\n";
            if (GetParam())
                EXPECT_EQ(::rename(folder.writeFile("UNITCOST.TXT.new", again).c_str(), secondPath.c_str()),
                          0);
            else
                folder.writeFile("UNITCOST.TXT", again);
            goOn.raise();
            return true;
        });
    ASSERT_EQ(desk.wait(), 0);
    EXPECT_EQ(
        EndMessage(second),
        "Cannot read the input file specified (the file changed while it was read)! Nothing was imported.");
    EXPECT_EQ(NotFoundText(), firstNotFound);
    EXPECT_EQ(folder.readFile("NotFound-reasons.txt"), firstReasons);
    EXPECT_NE(records::Product.get(Stored("Product")[0], "UNITCOST"), "    3.75");
}

INSTANTIATE_TEST_SUITE_P(Ways, ImportProgressWaitTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "SavedByARenameOverIt" : "WrittenInPlace");
                         });

// A file written over in place while it is read (a copy over it, as `cat new > FILE` does) stops the
// run after the last line of the file it began with; its record stays stopped at that line, so
// the same file is later gone on with, and no line of the other bytes is applied.
TEST_F(ImportProgressTest, AFileWrittenOverInPlaceStopsAfterTheLastLineOfTheFileItBeganWith) {
    // Line n sets A1, A2 or A3 to n; the file spans three blocks of the reader.
    std::string file = "Code\tStock\r\n";
    constexpr long kLines = 20000;
    for (long n = 2; n <= kLines; ++n)
        file += "A" + std::to_string(n % 3 + 1) + "\t" + std::to_string(n) + "\r\n";
    const auto writeOver = [](const std::string& path, const std::string& bytes) {
        std::ofstream out(path, std::ios::binary | std::ios::trunc); // the same file, emptied and written
        out << bytes;
    };
    struct Case {
        const char* name;
        std::function<void(const std::string& path)> change;
        bool stops = true;
    } cases[] = {
        // A save that writes a new file and puts it in the old one's place: the run reads the file
        // it began with to its end.
        {"a new file renamed over it",
         [&](const std::string& path) {
             std::ofstream(path + ".new", std::ios::binary) << "Code\tStock\r\nA1\t900001\r\n";
             std::filesystem::rename(path + ".new", path);
         },
         false},
        {"another sheet copied over it",
         [&](const std::string& path) { writeOver(path, "Code\tStock\r\nA1\t900001\r\nA2\t900002\r\n"); }},
        {"cut to nothing", [&](const std::string& path) { writeOver(path, ""); }},
        {"other bytes of the same size, its time set back",
         [&](const std::string& path) {
             struct stat before;
             ASSERT_EQ(::stat(path.c_str(), &before), 0);
             std::string other = file;
             for (size_t at = 70000; at < other.size(); ++at)
                 if (other[at] == '\t') other[at + 1] = '9'; // every later value starts with 9
             writeOver(path, other);
             const timespec times[2] = {before.st_atim, before.st_mtim};
             ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EmptyFolder();
        MakeStock();
        const std::string path = folder.writeFile("CURSTOCK.TXT", file);
        long shown = 0;
        const RunOutcome outcome =
            data_import::RunImport(3, path, data_import::OrderMode::Replace, [&](const std::string&) {
                if (++shown == 100) c.change(path); // between two reads of the file
            });
        if (!c.stops) {
            EXPECT_EQ(outcome.kind, RunOutcome::Complete);
            EXPECT_EQ(Stock(), (std::vector<std::string>{"19998.00", "19999.00", "20000.00"}));
            continue;
        }
        ASSERT_EQ(outcome.kind, RunOutcome::Stopped);
        const long last = outcome.lines;
        EXPECT_EQ(EndMessage(outcome), "Import stopped after line " + std::to_string(last) +
                                           ": the file changed while it was read!");
        // Every line of the first block of the file, and none after it.
        EXPECT_GT(last, 100);
        EXPECT_LT(last, kLines / 2);
        std::vector<std::string> stock(3);
        for (long n = last - 2; n <= last; ++n)
            stock[static_cast<size_t>(n % 3)] = std::to_string(n) + ".00";
        EXPECT_EQ(Stock(), stock);

        // The record stays stopped at that line: the file as it began is gone on with after it.
        folder.writeFile("CURSTOCK.TXT", file);
        std::vector<data_import::EarlierRun> asked;
        const RunOutcome again =
            data_import::RunImport(3, path, data_import::OrderMode::Replace, {},
                                   [&](const std::string&, const data_import::EarlierRun& earlier) {
                                       asked.push_back(earlier);
                                       return data_import::EarlierRunChoice::GoOn;
                                   });
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_TRUE(asked[0].sameFile);
        EXPECT_FALSE(asked[0].complete);
        EXPECT_EQ(asked[0].lastLine, last);
        EXPECT_EQ(again.kind, RunOutcome::Complete);
        EXPECT_EQ(Stock(), (std::vector<std::string>{"19998.00", "19999.00", "20000.00"}));
    }
}

// A desk that only asks about an earlier run holds nothing: another desk imports meanwhile,
// untold. The claim taken with the answer finds the record changed (the lists replaced), and the
// question is asked again with what now stands.
TEST_F(ImportProgressTest, ADeskAskingAboutAnEarlierRunHoldsNoClaim) {
    MakeStock();
    const std::string path = folder.writeFile("CURSTOCK.TXT", "Code\tStock\r\nA1\t5\r\nNOPE\t1\r\nA2\t6\r\n");
    StoppedRun(path, 3, {1, 1, 0, 0, 0}, {{3, "NOPE\t1"}});
    const std::string otherPath = folder.writeFile("UNITCOST.TXT", "Code\tCost\r\nA3\t2.5\r\nGONE\t1\r\n");
    std::vector<data_import::EarlierRun> asked;
    const RunOutcome outcome = data_import::RunImport(
        3, path, data_import::OrderMode::Replace, {},
        [&](const std::string&, const data_import::EarlierRun& earlier) {
            asked.push_back(earlier);
            if (asked.size() == 1) {
                // Another desk's import while the question is open: it is not told of this one.
                table_tests::Child desk([&] {
                    core_tests::BecomeAnotherDesk();
                    bool told = false;
                    const RunOutcome other = data_import::RunImport(
                        2, otherPath, data_import::OrderMode::Replace, {}, {},
                        [&](const data_import::RunningImport&) { return told = true, false; });
                    return !told && EndMessage(other) ==
                                        "Operation Complete! 1 line applied, 1 not found: see NotFound.txt"
                               ? 0
                               : 1;
                });
                EXPECT_EQ(desk.wait(), 0) << "the other desk was held or told";
            }
            return data_import::EarlierRunChoice::GoOn;
        });
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_TRUE(asked[0].listsKept);
    EXPECT_FALSE(asked[1].listsKept);
    EXPECT_EQ(asked[1].listsTakenBy, "UNITCOST.TXT");
    EXPECT_EQ(outcome.kind, RunOutcome::Complete);
    EXPECT_NE(
        EndMessage(outcome).find("NotFound.txt holds only the lines left out after line 3: the import of "
                                 "UNITCOST.TXT on 14-12-2026 "),
        std::string::npos)
        << EndMessage(outcome);
    EXPECT_EQ(Stock(), (std::vector<std::string>{"1.00", "6.00", "1.00"}));
    EXPECT_EQ(records::Product.get(Stored("Product")[2], "UNITCOST"), "    2.50");
    EXPECT_EQ(NotFoundText(), "");
}

// Web quotes: each order of the file becomes one quote, also across a kill and a go-on.
TEST_F(ImportProgressTest, AWebImportKilledPartWayAddsEachQuoteOnce) {
    constexpr long kOrders = 150;
    std::string file;
    for (long n = 1; n <= kOrders; ++n)
        file += "1,20261201,O" + std::to_string(n) + ",WEBSITE,P1,1,10\n";
    for (int writes : {0, 2, 5}) {
        SCOPED_TRACE("killed at write " + std::to_string(writes));
        EmptyFolder();
        Make(records::Customer,
             {Record(records::Customer, {{"CODE", "000009"}, {"SEARCHKEY", "PENCUSINP1"}})});
        Make(records::Product, {Record(records::Product, {{"CODE", "P1"}, {"UNITCOST", "    5.00"}})});
        Make(records::Quote);
        Make(records::Qprod);
        folder.writeFile("gst.dat", std::string("10  20000101        "));
        folder.writeFile("number.dat", core_tests::NumberFile(8, 500));
        const std::string path = folder.writeFile("orders.csv", file);
        table_tests::Child child([&] {
            KillPoint kill(20, writes);
            if (!data_import::OpenWebQuoteTables()) return 1;
            data_import::ImportWebQuotes(path, [&](const std::vector<std::string>&) { kill.Shown(); });
            return 0;
        });
        ASSERT_EQ(child.wait(), -SIGKILL) << "the run ended before its kill";

        testing_support::EngineMessages ui;
        ui.ExpectMsgBoxContaining("The last import of orders.csv stopped after line ", core::vbYes);
        // The import program started again: its start rolls back what the dead run left half done,
        // before the screen opens its tables.
        core::RollBackInterruptedUpdate();
        ASSERT_TRUE(data_import::OpenWebQuoteTables());
        // Asked in a message box, as the import screen asks it.
        const auto outcome = data_import::ImportWebQuotes(
            path, {}, [](const std::string& name, const data_import::EarlierRun& earlier) {
                const data_import::ImportQuestion q = data_import::EarlierRunQuestion(name, earlier);
                return data_import::EarlierRunChoiceOf(earlier, core::MsgBox(q.text, q.buttons));
            });
        core::SetMousePointer(core::vbDefault); // as the screen does after its run
        core::CloseAllTables();
        ui.VerifyAllShown();
        EXPECT_EQ(outcome.kind, data_import::WebImportOutcome::Done);
        std::map<std::string, int> orders;
        std::map<std::string, int> numbers;
        for (const auto& quote : Stored("Quote")) {
            ++orders[core::Trim(Mid(quote, 71, 10))];
            ++numbers[Mid(quote, 2, 8)];
        }
        EXPECT_EQ(orders.size(), static_cast<size_t>(kOrders));
        EXPECT_EQ(numbers.size(), static_cast<size_t>(kOrders));
        for (const auto& [order, count] : orders)
            EXPECT_EQ(count, 1) << order;
        EXPECT_EQ(Stored("Qprod").size(), static_cast<size_t>(kOrders));
        EXPECT_EQ(core::NextNumber(8, 0), "00000" + std::to_string(501 + kOrders));
    }
}
} // namespace
