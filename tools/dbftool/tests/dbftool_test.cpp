#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/table/table.h"
#include "testing/temp_data_folder.h"

namespace {

// The tool's tests fill their tables through the table layer alone, as its own tests do: not a
// program's updates.
[[maybe_unused]] const bool kAlone = !table::RequireUpdates(false);

// Runs dbftool with `args`; its exit code and what it printed.
int RunTool(const std::string& args, std::string& output) {
    FILE* p = ::popen((std::string(DBFTOOL_PATH) + " " + args + " 2>&1").c_str(), "r");
    if (!p) return -1;
    output.clear();
    char buf[256];
    while (size_t n = std::fread(buf, 1, sizeof buf, p))
        output.append(buf, n);
    int status = ::pclose(p);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(Dbftool, CheckReportsProblemsAndExitsNonZero) {
    testing_support::TempDataFolder folder;
    std::string out;
    ASSERT_EQ(RunTool("create " + folder.path().string() + " cust CODE:C:6 NAME:C:20", out), 0) << out;
    EXPECT_EQ(RunTool("check " + folder.prefix() + "cust.dbf", out), 0) << out;
    EXPECT_NE(out.find("no problems"), std::string::npos) << out;

    std::string bytes = folder.readFile("cust.dbf");
    bytes.pop_back();
    folder.writeFile("cust.dbf", bytes);
    EXPECT_EQ(RunTool("check " + folder.prefix() + "cust", out), 1);
    EXPECT_NE(out.find("no end mark after record 0"), std::string::npos) << out;
    EXPECT_EQ(RunTool("check " + folder.prefix() + "nosuch", out), 1);
    EXPECT_NE(out.find("cannot be opened"), std::string::npos) << out;
}

// Given the data folder, the check goes through its tables and says what the next open of each
// table repairs.
TEST(Dbftool, CheckOfAFolderSaysWhichTablesTheNextOpenRepairs) {
    testing_support::TempDataFolder folder;
    std::string out;
    for (const char* name : {"cust", "reps"})
        ASSERT_EQ(RunTool("create " + folder.path().string() + " " + name + " CODE:C:6", out), 0) << out;
    table::Code4* cb = table::code4initVB();
    table::code4safety(cb, 0);
    for (const char* name : {"cust", "reps"}) {
        table::Data4* d = table::d4open(cb, folder.prefix() + name);
        ASSERT_NE(table::i4create(d, folder.prefix() + name, {{"CODE", "CODE", ".NOT.DELETED()"}}), nullptr);
        table::d4recordLow(d) = " 000001";
        ASSERT_EQ(table::d4append(d), 0);
        table::d4close(d);
    }
    // Another program appends to reps without its index.
    table::code4autoOpen(cb, 0);
    table::Data4* d = table::d4open(cb, folder.prefix() + "reps");
    table::d4recordLow(d) = " 000002";
    ASSERT_EQ(table::d4append(d), 0);
    table::code4initUndo(cb);

    EXPECT_EQ(RunTool("check " + folder.path().string(), out), 1) << out;
    EXPECT_NE(out.find("cust: no problems"), std::string::npos) << out;
    EXPECT_NE(out.find("reps: the next open adds record 2 to the index (appended without it)"),
              std::string::npos)
        << out;

    // A table of the index catalogue without its index file; a header counting fewer records than
    // the file holds.
    ASSERT_EQ(RunTool("create " + folder.path().string() + " SpecInst CODE:C:6", out), 0) << out;
    std::string bytes = folder.readFile("cust.dbf");
    bytes[4] = 0;
    folder.writeFile("cust.dbf", bytes);
    EXPECT_EQ(RunTool("check " + folder.path().string(), out), 1) << out;
    for (const char* line : {"SpecInst: index: the index file is missing",
                             "SpecInst: the next open makes the index anew from the catalogue",
                             "cust: the header counts 0 records, the file holds 1",
                             "cust: the next open raises the count to 1"})
        EXPECT_NE(out.find(line), std::string::npos) << line << "\n" << out;

    // A dump only reads: the missing index is left for the next open to make and log.
    EXPECT_EQ(RunTool("dump " + folder.prefix() + "SpecInst", out), 0) << out;
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "SpecInst.tix"));
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "TableRepair.log"));
}

// Links and directories planted under names of the data folder: the check of the folder names
// each, as every program refuses it, and says what stands there.
TEST(Dbftool, CheckOfAFolderNamesLinksAndDirectoriesUnderFileNames) {
    testing_support::TempDataFolder folder, outside;
    std::string out;
    for (const char* name : {"cust", "reps"})
        ASSERT_EQ(RunTool("create " + folder.path().string() + " " + name + " CODE:C:6", out), 0) << out;
    outside.writeFile("target.dbf", folder.readFile("cust.dbf"));
    std::filesystem::create_symlink(outside.path() / "target.dbf", folder.path() / "linked.dbf");
    std::filesystem::create_symlink(outside.path() / "target.dbf", folder.path() / "Changes.dat");
    std::filesystem::create_symlink(outside.path() / "target.dbf", folder.path() / "reps.tix");
    std::filesystem::create_directory(folder.path() / "cust.dbf.partial");
    std::filesystem::create_directory(folder.path() / "outbox"); // a folder of its own: no file name
    EXPECT_EQ(RunTool("check " + folder.path().string(), out), 1) << out;
    const std::string refused = ", where every program uses only a plain file";
    for (const std::string& line :
         {folder.prefix() + "Changes.dat: a symbolic link stands under the name" + refused,
          folder.prefix() + "cust.dbf.partial: a directory stands under the name" + refused,
          folder.prefix() + "linked.dbf: a symbolic link stands under the name" + refused,
          folder.prefix() + "reps.tix: a symbolic link stands under the name" + refused,
          folder.prefix() + "cust: cust.dbf.partial: a directory stands under its name" + refused,
          folder.prefix() + "reps: index: a symbolic link stands under its name" + refused})
        EXPECT_NE(out.find(line), std::string::npos) << line << "\n" << out;
    EXPECT_EQ(out.find("outbox"), std::string::npos) << out;
    EXPECT_EQ(RunTool("check " + folder.prefix() + "linked", out), 1) << out;
    EXPECT_NE(out.find("linked: the table cannot be opened: a symbolic link stands under its name" + refused),
              std::string::npos)
        << out;
}

// Letters in a customer's balance: the check names the table, the record and the field, for each
// bucket of the customer table that does not hold a number, and leaves the table as it is.
TEST(Dbftool, CheckNamesAnAmountThatIsNoNumber) {
    testing_support::TempDataFolder folder;
    std::string out;
    ASSERT_EQ(RunTool("create " + folder.path().string() +
                          " customer CODE:C:6 CURRENT:C:10 DAYS30:C:10 NAME:C:20",
                      out),
              0)
        << out;
    {
        table::Code4* cb = table::code4initVB();
        table::code4autoOpen(cb, 0);
        table::Data4* d = table::d4open(cb, folder.prefix() + "customer");
        ASSERT_NE(d, nullptr);
        for (const char* rec : {" 000100    229.60     10.00ALPHA 12", " 000200    2X9.60          BETA"}) {
            table::d4appendStart(d, 0);
            table::d4recordLow(d) = rec;
            ASSERT_EQ(table::d4append(d), 0);
        }
        table::code4initUndo(cb);
    }
    const std::string bytes = folder.readFile("customer.dbf");
    EXPECT_EQ(RunTool("check " + folder.prefix() + "customer.dbf", out), 1) << out;
    EXPECT_NE(out.find("customer: record 2, field CURRENT (10 wide): \"    2X9.60\" is not a number"),
              std::string::npos)
        << out;
    EXPECT_EQ(out.find("record 1"), std::string::npos) << out;
    EXPECT_EQ(out.find("NAME"), std::string::npos) << out;
    EXPECT_EQ(folder.readFile("customer.dbf"), bytes);
}

TEST(Dbftool, DumpTakesAPathOrFolderAndNameAndPrintsUtf8) {
    testing_support::TempDataFolder folder;
    std::string out;
    ASSERT_EQ(RunTool("create " + folder.path().string() + " cust CODE:C:6 NAME:C:12", out), 0) << out;
    {
        table::Code4* cb = table::code4initVB();
        table::Data4* d = table::d4open(cb, folder.prefix() + "cust");
        ASSERT_NE(d, nullptr);
        // Windows-1252: E acute, the euro sign, a right single quote.
        table::d4recordLow(d) = " 000001CAF\xC9 \x80 O\x92N ";
        ASSERT_EQ(table::d4append(d), 0);
        table::code4initUndo(cb);
    }
    const std::string line = "     1 | 000001CAF\u00C9 \u20AC O\u2019N  |";
    for (const std::string& args :
         {"dump " + folder.prefix() + "cust.dbf", "dump " + folder.prefix() + "cust",
          "dump " + folder.path().string() + " CUST"}) {
        SCOPED_TRACE(args);
        EXPECT_EQ(RunTool(args, out), 0) << out;
        EXPECT_NE(out.find("records 1, width 19"), std::string::npos) << out;
        EXPECT_NE(out.find(line), std::string::npos) << out;
    }
    EXPECT_EQ(RunTool("dump " + folder.prefix() + "nosuch", out), 1);
    EXPECT_NE(out.find("cannot open"), std::string::npos) << out;
}

} // namespace
