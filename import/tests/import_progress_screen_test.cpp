// A run cut short and started again from the import screen applies each line of its file once; a
// file that cannot be read touches nothing.
#include <gtest/gtest.h>

#include <signal.h>

#include <QTimer>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "core/formats.h"
#include "core/table_access.h"
#include "core/tests/other_desk.h"
#include "core/update_lock.h"
#include "import/import_progress.h"
#include "import/import_values.h"
#include "import/screens/ImportD.h"
#include "import/tests/import_progress_fixture.h"
#include "platform/table/file_io.h"
#include "platform/ui/app.h"
#include "platform/ui/testing/ui_driver.h"
#include "records/product.h"
#include "records/sorder.h"
#include "records/sordprod.h"
#include "records/supplier.h"
#include "testing/child_process.h"

namespace {

using namespace import_tests;
using data_import::EndMessage;
using data_import::RunOutcome;
using records::Mid;
using testing_support::Record;
using ui::testing::UiDriver;

class ImportProgressTest : public import_tests::ImportProgressRunTest {
  protected:
    void SetUp() override {
        ImportProgressRunTest::SetUp();
        ui::SetProgramFolderForTesting(folder.prefix());
    }
    void TearDown() override {
        ui::SetProgramFolderForTesting("");
        ImportProgressRunTest::TearDown();
    }

    // Runs option `option` over the file at `path` from the import screen, as a clerk does.
    void RunFromScreen(UiDriver& ui, int option, const std::string& path, int modeBox = 0) {
        data_import::ImportD f;
        ui.Open(f);
        ui.Click(f.Option1(option - 1));
        if (modeBox != 0) {
            ui.Click(f.Check1(0));
            ui.Click(f.Check1(modeBox));
        }
        ui.Type(f.Text1(0), path);
        ui.Click(f.Command1);
        ui.VerifyAllShown();
        f.Unload();
    }
};

// The same file again: the clerk is asked, and says whether it is imported again.
TEST_F(ImportProgressTest, AFileImportedInFullIsImportedAgainOnlyWhenTheClerkSaysSo) {
    MakeStock();
    const std::string path = folder.writeFile("CURSTOCK.TXT", "Code\tStock\r\nA1\t5\r\nA2\t6\r\n");
    UiDriver ui;
    ui.ExpectMsgBox("Operation Complete! 2 lines applied");
    RunFromScreen(ui, 3, path);
    EXPECT_EQ(Stock(), (std::vector<std::string>{"5.00", "6.00", "1.00"}));

    Make(records::Product, {Record(records::Product, {{"CODE", "A1"}, {"CURSTOCK", "    9.00"}})});
    ui.ExpectMsgBoxContaining("CURSTOCK.TXT was imported in full on 14-12-2026 ", ui::vbNo);
    RunFromScreen(ui, 3, path);
    EXPECT_EQ(Stock(), (std::vector<std::string>{"9.00"}));
    EXPECT_EQ(ui.MessagesShown().back().buttons, ui::vbYesNo + ui::vbQuestion + ui::vbDefaultButton2);

    ui.ExpectMsgBoxContaining("CURSTOCK.TXT was imported in full on 14-12-2026 ", ui::vbYes);
    ui.ExpectMsgBox("Operation Complete! 1 line applied, 1 not found: see NotFound.txt");
    RunFromScreen(ui, 3, path);
    EXPECT_EQ(Stock(), (std::vector<std::string>{"5.00"}));

    // Another file of the same name is a new file: no question.
    folder.writeFile("CURSTOCK.TXT", "Code\tStock\r\nA1\t7\r\n");
    ui.ExpectMsgBox("Operation Complete! 1 line applied");
    RunFromScreen(ui, 3, path);
    EXPECT_EQ(Stock(), (std::vector<std::string>{"7.00"}));
}

// A run that stopped part-way: the clerk goes on after the last line it kept, starts again, or
// imports nothing; NotFound.txt goes on from what the first part left in it.
TEST_F(ImportProgressTest, AStoppedRunGoesOnAfterItsLastLineOrStartsAgain) {
    const std::string file = "Code\tStock\r\nA1\t5\r\nNOPE\t1\r\nA2\t6\r\nGONE\t2\r\nA3\t7\r\n";
    struct Case {
        int answer;
        std::vector<std::string> stock;
        std::string notFound, message;
    } cases[] = {
        {ui::vbYes,
         {"1.00", "6.00", "7.00"},
         "NOPE\t1\r\nGONE\t2\r\n",
         // The counts of the whole file: the first part's are on record.
         "Operation Complete! 3 lines applied, 2 not found: see NotFound.txt\n\nThe import went on after "
         "line 3, "
         "where the last one stopped: the counts are those of the whole file."},
        {ui::vbNo,
         {"5.00", "6.00", "7.00"},
         "NOPE\t1\r\nGONE\t2\r\n",
         "Operation Complete! 3 lines applied, 2 not found: see NotFound.txt"},
        {ui::vbCancel, {"1.00", "1.00", "1.00"}, "NOPE\t1\r\n", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        EmptyFolder();
        MakeStock();
        const std::string path = folder.writeFile("curstock.txt", file);
        // The first part, lines 1 to 3, as a run that stopped there left it.
        StoppedRun(path, 3, {1, 1, 0, 0, 0}, {{3, "NOPE\t1"}});

        UiDriver ui;
        ui.ExpectMsgBoxContaining("The last import of curstock.txt stopped after line 3 on 14-12-2026 ",
                                  c.answer);
        if (!c.message.empty()) ui.ExpectMsgBox(c.message);
        RunFromScreen(ui, 3, path);
        EXPECT_EQ(ui.MessagesShown().front().buttons, ui::vbYesNoCancel + ui::vbQuestion);
        EXPECT_EQ(Stock(), c.stock);
        EXPECT_EQ(NotFoundText(), c.notFound);
    }

    // The file changed since the run stopped: only a start from the first line is offered.
    EmptyFolder();
    MakeStock();
    const std::string path = folder.writeFile("CURSTOCK.TXT", file);
    StoppedRun(path, 3, {1, 1, 0, 0, 0}, {{3, "NOPE\t1"}});
    folder.writeFile("CURSTOCK.TXT", file + "A1\t8\r\n");
    UiDriver ui;
    ui.ExpectMsgBoxContaining("stopped after line 3 on 14-12-2026 ", ui::vbYes);
    ui.ExpectMsgBox("Operation Complete! 4 lines applied, 2 not found, 1 warning: see NotFound.txt");
    RunFromScreen(ui, 3, path);
    EXPECT_NE(ui.MessagesShown().front().prompt.find(
                  ", and the file has changed since. Import this file from "
                  "its first line? Then the lines already imported are applied again."),
              std::string::npos);
    EXPECT_EQ(Stock(), (std::vector<std::string>{"8.00", "6.00", "7.00"}));
}

// Going on after NotFound.txt was emptied or edited by hand since the run stopped: the question and
// the end message say that the list is not what the run left, as when another import replaced it.
TEST_F(ImportProgressTest, AGoOnAfterNotFoundWasEmptiedOrEditedSaysSo) {
    const std::string file = "Code\tStock\r\nA1\t5\r\nNOPE\t1\r\nA2\t6\r\nGONE\t2\r\n";
    const struct {
        const char* name;
        std::string notFound; // as the clerk left it; "-": untouched
        bool said;
    } cases[] = {
        {"untouched", "-", false},
        {"emptied", "", true},
        {"edited", "NOPE\t1\r\nworked through\r\n", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EmptyFolder();
        MakeStock();
        const std::string path = folder.writeFile("CURSTOCK.TXT", file);
        StoppedRun(path, 3, {1, 1, 0, 0, 0}, {{3, "NOPE\t1"}});
        if (std::string(c.notFound) != "-") folder.writeFile("NotFound.txt", c.notFound);
        UiDriver ui;
        ui.ExpectMsgBoxContaining("The last import of CURSTOCK.TXT stopped after line 3 on ", ui::vbYes);
        ui.ExpectMsgBoxContaining("Operation Complete! 2 lines applied, 2 not found: see NotFound.txt");
        RunFromScreen(ui, 3, path);
        const std::string& question = ui.MessagesShown().front().prompt;
        const std::string& end = ui.MessagesShown().back().prompt;
        EXPECT_EQ(
            question.find("\n\nNotFound.txt is no longer as that run left it (emptied or edited since): "
                          "going on adds the lines left out after line 3 to what it holds now.") !=
                std::string::npos,
            c.said)
            << question;
        EXPECT_EQ(
            end.find(" NotFound.txt was emptied or edited after the last run stopped: it holds what was "
                     "left in it then and the lines left out after line 3, which may not add up to the "
                     "counts.") != std::string::npos,
            c.said)
            << end;
        EXPECT_EQ(NotFoundText(),
                  (std::string(c.notFound) == "-" ? "NOPE\t1\r\n" : c.notFound) + "GONE\t2\r\n");
    }
}

// A desk waiting for another desk's import can leave: Esc, the Cancel beside the waiting caption, or
// closing the screen stop the wait, and nothing is imported: every file of the folder stays as it
// was.
TEST_F(ImportProgressTest, AWaitGivenUpImportsNothingAndLeavesEveryFileAsItWas) {
    std::string first = "Code\tStock\r\n";
    for (int n = 2; n <= 60; ++n)
        first += "A" + std::to_string(n % 3 + 1) + "\t" + std::to_string(n) + "\r\n";
    const struct {
        const char* name;
        std::function<void(UiDriver&, data_import::ImportD&)> leave;
        bool closes;
    } cases[] = {
        {"Esc", [](UiDriver& ui, data_import::ImportD&) { ui.PressKey(ui::vbKeyEscape); }, false},
        {"Cancel", [](UiDriver& ui, data_import::ImportD& f) { ui.Click(f.Command4); }, false},
        {"the screen closed", [](UiDriver& ui, data_import::ImportD& f) { ui.CloseWindow(f); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EmptyFolder();
        MakeStock();
        const std::string firstPath = folder.writeFile("CURSTOCK.TXT", first);
        const std::string secondPath =
            folder.writeFile("UNITCOST.TXT", "Code\tCost\r\nA1\t2.5\r\nGONE\t1\r\n");
        folder.writeFile("NotFound.txt", "earlier\r\n");
        table_tests::Signal paused, goOn;
        table_tests::Child desk(
            [&] { return RunHeldPartWay(firstPath, 20, paused, goOn).kind == RunOutcome::Complete ? 0 : 1; });
        paused.waitFor();
        std::map<std::string, std::string> before;
        for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
            before[entry.path().filename().string()] = folder.readFile(entry.path().filename().string());

        UiDriver ui;
        data_import::ImportD f;
        ui.Open(f);
        ui.Click(f.Option1(1));
        ui.Type(f.Text1(0), secondPath);
        ui.ExpectMsgBoxContaining("The import of CURSTOCK.TXT at desk ", ui::vbYes);
        bool left = false;
        QTimer look;
        look.setInterval(5);
        QObject::connect(&look, &QTimer::timeout, [&] {
            if (left || !f.Command4.Visible()) return;
            left = true;
            EXPECT_EQ(f.Label5.Caption().rfind("Waiting for the import of CURSTOCK.TXT at desk ", 0), 0u)
                << f.Label5.Caption();
            c.leave(ui, f);
        });
        look.start();
        ui.Click(f.Command1);
        look.stop();
        ui.VerifyAllShown();
        EXPECT_TRUE(left);
        EXPECT_EQ(ui.MessagesShown().size(), 1u);
        EXPECT_FALSE(f.Command4.Visible());
        EXPECT_EQ(core::Busy, 0);
        EXPECT_EQ(f.isVisible(), !c.closes);
        std::map<std::string, std::string> after;
        for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
            after[entry.path().filename().string()] = folder.readFile(entry.path().filename().string());
        EXPECT_EQ(after, before);
        if (!c.closes) f.Unload();
        goOn.raise();
        ASSERT_EQ(desk.wait(), 0);
    }
}

// After an Add Mode run that stopped, a run from the first line (the clerk answering "No: start
// again", or "Yes" to the file that has changed since) runs in the mode ticked now, which its
// question names: the order's quantities are those of that mode.
TEST_F(ImportProgressTest, ARunFromTheFirstLineRunsInTheModeItsQuestionNames) {
    const std::string firstPart = "Order\tProduct\tQty\r\n42\tP\t8\r\n";
    const std::string file = firstPart + "42\tQ\t3\r\n";
    struct Case {
        bool changed; // the file changed since the run stopped
        int modeBox;  // ticked now: 0 Replace, 1 Add
        const char* named;
        const char* lineP; // the quantity of P's open line at the end
        const char* onOrderP;
        double supplier;
    } cases[] = {
        // Replace: 8 takes the place of the 13 the first part left (5 + 8); P on order 13 - 5 = 8.
        {false, 0, " in Replace Mode, as ticked now", "    8.00", "    8.00", 88.0 - 143.0 + 88.0 + 6.6},
        // Add: 8 is added again.
        {false, 1, " in Add Mode, as ticked now", "   21.00", "   21.00", 88.0 + 88.0 + 6.6},
        {true, 0, " in Replace Mode, as ticked now", "    8.00", "    8.00", 88.0 - 143.0 + 88.0 + 6.6},
        {true, 1, " in Add Mode, as ticked now", "   21.00", "   21.00", 88.0 + 88.0 + 6.6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.changed ? "changed file," : "same file,") + c.named);
        EmptyFolder();
        Make(records::Product,
             {Record(records::Product, {{"CODE", "P"}, {"UNITCOST", "   10.00"}, {"ONORDER", "    5.00"}}),
              Record(records::Product, {{"CODE", "Q"}, {"UNITCOST", "    2.00"}, {"ONORDER", "    0.00"}})});
        Make(records::SordProd,
             {Record(records::SordProd, {{"ORDNUM", "00000042"}, {"PRODCODE", "P"}, {"QTY", "    5.00"}})});
        Make(records::Supplier, {Record(records::Supplier, {{"CODE", "000001"}, {"ONORDER", "      0.00"}})});
        Make(records::Sorder, {Record(records::Sorder, {{"ORDERNUM", "00000042"}, {"SUPPCODE", "000001"}})});
        // The first part in Add Mode: P's line 5 + 8.
        const std::string path = folder.writeFile("PURCHORD.TXT", firstPart);
        ASSERT_EQ(data_import::RunImport(7, path, data_import::OrderMode::Add).kind, RunOutcome::Complete);
        folder.writeFile("PURCHORD.TXT", file);
        StoppedRun(path, 2, {1, 0, 0, 0, 0}, {}, 7, data_import::OrderMode::Add);
        if (c.changed) folder.writeFile("PURCHORD.TXT", file + "42\tNOPE\t1\r\n");

        UiDriver ui;
        ui.ExpectMsgBoxContaining("The last import of PURCHORD.TXT stopped after line 2 on ",
                                  c.changed ? ui::vbYes : ui::vbNo);
        ui.ExpectMsgBoxContaining("Operation Complete! 2 lines applied");
        RunFromScreen(ui, 7, path, c.modeBox);
        const std::string& question = ui.MessagesShown().front().prompt;
        EXPECT_NE(question.find(c.changed
                                    ? std::string("Import this file from its first line") + c.named + "?"
                                    : std::string("No: start again from the first line") + c.named + " ("),
                  std::string::npos)
            << question;
        const auto lines = Stored("SordProd");
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_EQ(records::SordProd.get(lines[0], "QTY"), c.lineP);
        EXPECT_EQ(records::SordProd.get(lines[1], "QTY"), "    3.00");
        EXPECT_EQ(records::Product.get(Stored("Product")[0], "ONORDER"), c.onOrderP);
        EXPECT_EQ(records::Product.get(Stored("Product")[1], "ONORDER"), "    3.00");
        EXPECT_DOUBLE_EQ(core::NumericValue(records::Supplier.get(Stored("Supplier")[0], "ONORDER")),
                         core::RoundCents(c.supplier));
    }
}

// A progress file an older build wrote (records of 128 bytes, no mode or counts) is read, and
// written again in today's layout.
TEST_F(ImportProgressTest, AnOlderProgressFileIsReadAndWrittenAgainInTodaysLayout) {
    MakeStock();
    const std::string path = folder.writeFile("CURSTOCK.TXT", "Code\tStock\r\nA1\t5\r\nA2\t6\r\nA3\t7\r\n");
    data_import::ImportFileReader reader;
    ASSERT_TRUE(reader.Open(path));
    char record[129];
    std::snprintf(record, sizeof record, "%-64s %016llu %016llx S %010d 202612130915  \r\n", "CURSTOCK.TXT",
                  reader.size(), reader.digest(), 2);
    const std::string other = std::string(record).replace(0, 12, "USDOLLAR.TXT");
    folder.writeFile("ImportProgress.dat", std::string(record) + other);
    UiDriver ui;
    ui.ExpectMsgBoxContaining(
        "The last import of CURSTOCK.TXT stopped after line 2 on 13-12-2026 09:15. Go on "
        "after line 2?",
        ui::vbYes);
    ui.ExpectMsgBoxContaining("Operation Complete! 2 lines applied\n\nThe import went on after line 2");
    RunFromScreen(ui, 3, path);
    EXPECT_EQ(Stock(), (std::vector<std::string>{"1.00", "6.00", "7.00"}));
    const std::string progress = folder.readFile("ImportProgress.dat");
    ASSERT_EQ(progress.size() % 384, 0u);
    EXPECT_EQ(progress.compare(384, 12, "USDOLLAR.TXT"), 0);
    EXPECT_EQ(progress.substr(382, 2), "\r\n");
}

// A file this desk may not read says why, and touches neither NotFound.txt nor its reasons file.
TEST_F(ImportProgressTest, AFileThatCannotBeReadSaysWhyAndTouchesNothing) {
    MakeStock();
    folder.writeFile("NotFound.txt", "earlier run\r\n");
    folder.writeFile("NotFound-reasons.txt", "earlier run\r\n");
    const std::string path = folder.writeFile("CURSTOCK.TXT", "Code\tStock\r\nA1\t5\r\n");
    {
        table::FileOps ops = table::DefaultFileOps();
        ops.open = RefusingOpen;
        SeamGuard seam(ops);
        failingPath = path;
        refuseOpen = true;
        UiDriver ui;
        ui.ExpectMsgBox("Cannot read the input file specified (Permission denied)! Nothing was imported.");
        RunFromScreen(ui, 3, path);
    }
    EXPECT_EQ(NotFoundText(), "earlier run\r\n");
    EXPECT_EQ(ReasonsText(), "earlier run\r\n");
    EXPECT_EQ(Stock(), (std::vector<std::string>{"1.00", "1.00", "1.00"}));
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "ImportProgress.dat"));
}

// A read that fails part-way keeps the lines before it, and the next run goes on after them.
TEST_F(ImportProgressTest, AReadFailingPartWayKeepsTheLinesBeforeItAndTheNextRunGoesOn) {
    MakeStock();
    // Two blocks of the file: the second is read only once the lines of the first are applied.
    std::string file = "Code\tStock\r\n";
    long lines = 1;
    while (file.size() < 70 * 1024) {
        file += std::string("A") + static_cast<char>('1' + lines % 3) + "\t" + std::to_string(lines) + "\r\n";
        ++lines;
    }
    const std::string path = folder.writeFile("CURSTOCK.TXT", file);
    RunOutcome outcome;
    {
        table::FileOps ops = table::DefaultFileOps();
        ops.open = RefusingOpen;
        ops.pread = FailingPread;
        SeamGuard seam(ops);
        failingPath = path;
        outcome = data_import::RunImport(3, path, data_import::OrderMode::Replace);
    }
    ASSERT_EQ(outcome.kind, RunOutcome::Stopped);
    EXPECT_GT(outcome.lines, 1000);
    EXPECT_LT(outcome.lines, lines);
    EXPECT_EQ(EndMessage(outcome), "Import stopped after line " + std::to_string(outcome.lines) +
                                       ": the file could not be read (Input/output error)!");
    // The last line kept set its product's stock.
    const long last = outcome.lines;
    EXPECT_EQ(Stock()[static_cast<size_t>((last - 1) % 3)], std::to_string(last - 1) + ".00");

    UiDriver ui;
    ui.ExpectMsgBoxContaining("stopped after line " + std::to_string(last) + " on ", ui::vbYes);
    // Three products take every line: each after its first is a code already in the file, in either
    // part. The counts are those of the whole file.
    ui.ExpectMsgBox(
        "Operation Complete! " + std::to_string(lines - 1) + " lines applied, " + std::to_string(lines - 4) +
        " warnings: see NotFound-reasons.txt\n\nThe import went on after line " + std::to_string(last) +
        ", where the last one stopped: the counts are those of the whole file.");
    RunFromScreen(ui, 3, path);
    for (long n = lines - 3; n < lines; ++n)
        EXPECT_EQ(Stock()[static_cast<size_t>(n % 3)], std::to_string(n) + ".00");
}

// Option 7 in Add mode over an order: a run killed part-way (a child process, killed between two
// holds of the update lock or at a chosen write inside one), then run again on the same file from
// the import screen, going on where it stopped: every line's effect is there exactly once.
class KilledOrderRunTest : public ImportProgressTest {
  protected:
    static constexpr int kProducts = 12;
    static constexpr long kLines = 240;
    static std::string Code(int product) { return "P" + std::to_string(product); }

    void MakeOrder() {
        EmptyFolder();
        std::vector<std::string> products, lines;
        for (int p = 1; p <= kProducts; ++p) {
            products.push_back(Record(
                records::Product, {{"CODE", Code(p)}, {"UNITCOST", "    2.00"}, {"ONORDER", "    1.00"}}));
            lines.push_back(Record(records::SordProd,
                                   {{"ORDNUM", "00000042"}, {"PRODCODE", Code(p)}, {"QTY", "    1.00"}}));
        }
        Make(records::Product, products);
        Make(records::SordProd, lines);
        Make(records::Supplier, {Record(records::Supplier, {{"CODE", "000001"}, {"ONORDER", "      0.00"}})});
        Make(records::Sorder, {Record(records::Sorder, {{"ORDERNUM", "00000042"}, {"SUPPCODE", "000001"}})});
    }
    // Line n (2 ..) adds n % 3 + 1 of product n % 12 + 1; every 25th names a product that is not there.
    static std::string File() {
        std::string file = "Order\tProduct\tQty\r\n";
        for (long n = 2; n <= kLines + 1; ++n)
            file += n % 25 == 0 ? "42\tNOPE" + std::to_string(n) + "\t1\r\n"
                                : "42\t" + Code(static_cast<int>(n % kProducts) + 1) + "\t" +
                                      std::to_string(n % 3 + 1) + "\r\n";
        return file;
    }
    // NotFound.txt holding the lines not found after line `notFoundAfter`.
    void ExpectEveryLineOnce(long notFoundAfter = 0) {
        std::map<std::string, long> added;
        std::string notFound;
        long total = 0;
        for (long n = 2; n <= kLines + 1; ++n) {
            if (n % 25 == 0) {
                if (n > notFoundAfter) notFound += "42\tNOPE" + std::to_string(n) + "\t1\r\n";
                continue;
            }
            added[Code(static_cast<int>(n % kProducts) + 1)] += n % 3 + 1;
            total += n % 3 + 1;
        }
        const auto products = Stored("Product");
        const auto lines = Stored("SordProd");
        ASSERT_EQ(lines.size(), static_cast<size_t>(kProducts));
        for (int p = 1; p <= kProducts; ++p) {
            const std::string expected =
                data_import::FormatMoneyFit(1.0 + static_cast<double>(added[Code(p)]), 8);
            EXPECT_EQ(records::SordProd.get(lines[static_cast<size_t>(p - 1)], "QTY"), expected) << Code(p);
            EXPECT_EQ(records::Product.get(products[static_cast<size_t>(p - 1)], "ONORDER"), expected)
                << Code(p);
        }
        EXPECT_DOUBLE_EQ(core::NumericValue(records::Supplier.get(Stored("Supplier")[0], "ONORDER")),
                         core::RoundCents(2.2 * static_cast<double>(total)));
        EXPECT_EQ(NotFoundText(), notFound);
        EXPECT_FALSE(std::filesystem::exists(folder.path() / "Update.jnl"));
    }
};

TEST_F(KilledOrderRunTest, EveryLinesEffectIsThereOnceAfterAKillAndAGoOn) {
    // Writes after a hold was let go before the kill: 0 kills between two holds.
    for (int writes : {0, 1, 2, 3, 4, 5, 6, 8, 11, 15, 21}) {
        SCOPED_TRACE("killed at write " + std::to_string(writes));
        MakeOrder();
        const std::string path = folder.writeFile("PURCHORD.TXT", File());
        table_tests::Child child([&] {
            KillPoint kill(30, writes);
            data_import::RunImport(7, path, data_import::OrderMode::Add,
                                   [&](const std::string&) { kill.Shown(); });
            return 0;
        });
        ASSERT_EQ(child.wait(), -SIGKILL) << "the run ended before its kill";

        UiDriver ui;
        ui.ExpectMsgBoxContaining("The last import of PURCHORD.TXT stopped after line ", ui::vbYes);
        ui.ExpectMsgBoxContaining("Operation Complete! ");
        RunFromScreen(ui, 7, path, 1);
        ExpectEveryLineOnce();
    }
}

// A run killed in Add mode, another import of the folder in between, then the first gone on from a
// screen that starts on Replace Mode: it goes on in Add mode, as the question says, tells that its
// first part's not-found lines were replaced, and ends with the counts of the whole file.
TEST_F(KilledOrderRunTest, ARunGoneOnAfterAnotherImportKeepsItsModeAndSaysItsNotFoundLinesWereReplaced) {
    MakeOrder();
    const std::string path = folder.writeFile("PURCHORD.TXT", File());
    table_tests::Child child([&] {
        KillPoint kill(30, 0);
        data_import::RunImport(7, path, data_import::OrderMode::Add,
                               [&](const std::string&) { kill.Shown(); });
        return 0;
    });
    ASSERT_EQ(child.wait(), -SIGKILL) << "the run ended before its kill";

    UiDriver ui;
    ui.ExpectMsgBox("Operation Complete! 1 line applied, 1 not found: see NotFound.txt");
    RunFromScreen(ui, 3, folder.writeFile("CURSTOCK.TXT", "Code\tStock\r\nP1\t4\r\nGONE\t1\r\n"));
    EXPECT_EQ(NotFoundText(), "GONE\t1\r\n");

    ui.ExpectMsgBoxContaining("The last import of PURCHORD.TXT stopped after line ", ui::vbYes);
    ui.ExpectMsgBoxContaining(
        "Operation Complete! 231 lines applied, 9 not found: see NotFound.txt\n\nThe import "
        "went on after line ");
    RunFromScreen(ui, 7, path);
    const auto& shown = ui.MessagesShown();
    const std::string& question = shown[shown.size() - 2].prompt;
    const std::string lead = "The last import of PURCHORD.TXT stopped after line ";
    const long last = std::atol(question.substr(lead.size()).c_str());
    ASSERT_GT(last, 30);
    ASSERT_LT(last, kLines);
    const std::string line = std::to_string(last);
    EXPECT_NE(question.find("\n\nIt ran in Add Mode: going on runs in Add Mode too, whatever is ticked now."),
              std::string::npos)
        << question;
    EXPECT_NE(question.find("\n\nNotFound.txt no longer holds the lines it left out up to line " + line +
                            ": the import of CURSTOCK.TXT on 14-12-2026 "),
              std::string::npos)
        << question;
    // Starting again would run in the mode ticked now, which the question names.
    EXPECT_NE(question.find("No: start again from the first line in Replace Mode, as ticked now (the lines "
                            "already imported are applied again: in Replace Mode their quantities replace "
                            "those of the open order lines)."),
              std::string::npos)
        << question;
    const std::string& end = shown.back().prompt;
    EXPECT_NE(
        end.find("The import went on after line " + line +
                 ", where the last one stopped: the counts are those of the whole file. NotFound.txt holds "
                 "only the lines left out after line " +
                 line + ": the import of CURSTOCK.TXT on 14-12-2026 "),
        std::string::npos)
        << end;
    ExpectEveryLineOnce(last);
}

} // namespace
