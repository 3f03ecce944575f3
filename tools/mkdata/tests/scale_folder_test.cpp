/*
 * Tests the scale folder maker first on its planned counts alone, then on a real folder at a
 * thousandth of full size. That folder's tables are read back from disk and compared with the
 * counts the maker returned, so the plan and the files have to agree. A second folder made from
 * the same seed must repeat the compared files byte for byte. Fractions out of range and a folder
 * already holding a table must be refused.
 */
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>

#include "core/formats.h"
#include "platform/table/table_check.h"
#include "records/genled.h"
#include "testing/temp_data_folder.h"
#include "tools/mkdata/scale_folder.h"

namespace {

namespace fs = std::filesystem;

// A file that can't be opened comes back as an empty string, which Records below reports as -1,
// distinct from a table with no records.
std::string Bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The record count of a table's header, deleted records included.
long Records(const fs::path& folder, const std::string& table) {
    const std::string head = Bytes(folder / (table + ".dbf")).substr(0, 8);
    if (head.size() < 8) return -1;
    std::uint32_t n = 0;
    // The count sits in bytes 4 to 7, low byte first, so the loop starts at the high byte: 33 00
    // 00 00 in hex gives 51, the 50 customers and the cash customer.
    for (int i = 7; i >= 4; --i) n = n * 256 + static_cast<unsigned char>(head[static_cast<size_t>(i)]);
    return static_cast<long>(n);
}

tools::ScaleResult Make(const fs::path& folder, std::uint64_t seed) {
    tools::ScaleOptions options;
    options.folder = folder.string();
    options.seed = seed;
    options.fraction = 0.001;
    return tools::MakeScaleFolder(options);
}

TEST(ScaleFolder, CountsFollowTheFraction) {
    const tools::ScaleCounts full = tools::ScaledCounts(1);
    EXPECT_EQ(full.customers, 50000);
    EXPECT_EQ(full.products, 5000);
    EXPECT_EQ(full.groups, 200);
    EXPECT_EQ(full.invoices, 100000);
    EXPECT_EQ(full.jobs, 33334);
    EXPECT_EQ(full.quotes, 20000);
    EXPECT_EQ(full.receipts, 30000);
    EXPECT_EQ(full.suppliers, 2000);
    EXPECT_EQ(full.orders, 10000);
    EXPECT_EQ(full.supplierInvoices, 10000);
    const tools::ScaleCounts tenth = tools::ScaledCounts(0.1);
    EXPECT_EQ(tenth.customers, 5000);
    EXPECT_EQ(tenth.invoices, 10000);
    EXPECT_EQ(tenth.quotes, 2000);
    EXPECT_EQ(tenth.receipts, 3000);
}

// A tiny folder made twice from one seed: every table whole and indexed, the documents counted as
// planned, the ledger posted, and the same bytes both times.
TEST(ScaleFolder, MakesWholeTablesFromTheSeedAlone) {
    testing_support::TempDataFolder dir;
    const fs::path first = dir.path() / "first";
    const tools::ScaleResult made = Make(first, 7);
    ASSERT_TRUE(made.ok) << made.error;
    const tools::ScaleCounts& c = made.counts;
    EXPECT_EQ(c.customers, 50);
    EXPECT_EQ(c.invoices, 100);

    int tables = 0;
    for (const fs::directory_entry& e : fs::directory_iterator(first)) {
        if (e.path().extension() != ".dbf") continue;
        ++tables;
        const table::TableCheck check = table::CheckTable((first / e.path().stem()).string());
        // The message is built only when the check fails, so front() is not reached for a table
        // that passes.
        EXPECT_TRUE(check.ok()) << e.path().filename() << ": "
                                << (check.dataProblems.empty() ? check.indexProblems.front() : check.dataProblems.front());
    }
    // Without this a folder holding no tables would pass the loop above unchecked.
    EXPECT_GT(tables, 30);

    EXPECT_EQ(Records(first, "customer"), c.customers + 1) << "and the cash customer";
    EXPECT_EQ(Records(first, "Product"), c.products);
    EXPECT_EQ(Records(first, "ProdGrp"), c.groups);
    EXPECT_EQ(Records(first, "Supplier"), c.suppliers);
    EXPECT_EQ(Records(first, "Invoice"), c.invoices);
    EXPECT_EQ(Records(first, "Job"), c.jobs);
    EXPECT_EQ(Records(first, "Task"), made.tasks);
    EXPECT_EQ(Records(first, "Quote"), c.quotes);
    EXPECT_EQ(Records(first, "receipt"), c.receipts);
    EXPECT_EQ(Records(first, "Sorder"), c.orders);
    EXPECT_EQ(Records(first, "Sinvoice"), c.supplierInvoices);
    EXPECT_EQ(made.unbalanced, 0) << "the balance rebuild found every account's total right";
    // The number of tasks is not fixed by the plan, only bounded: between one and three per job on
    // average.
    EXPECT_GE(made.tasks, c.jobs);
    EXPECT_LE(made.tasks, 3 * c.jobs);
    EXPECT_FALSE(fs::exists(first / "TaskAD0.tsk")) << "the temp task file is gone";

    // The invoices' sales reached the ledger: account 4010 has a figure in the current year.
    const std::string ledger = Bytes(first / "genled.dbf");
    EXPECT_NE(ledger.find("4010"), std::string::npos);
    bool posted = false;
    // Bytes 8 and 9 hold the header's length, low byte first; the first record starts right after
    // it.
    const size_t headerLength = static_cast<unsigned char>(ledger[8]) + 256u * static_cast<unsigned char>(ledger[9]);
    const size_t width = static_cast<size_t>(records::Genled.recordWidth());
    // Steps one whole record at a time; the bound leaves out trailing bytes too few to make a
    // record.
    for (size_t at = headerLength; at + width <= ledger.size(); at += width) {
        const std::string record = ledger.substr(at, width);
        if (records::Genled.get(record, "CODE") != "4010") continue;
        // One month other than zero is enough. Block 1 is the current year, and the cell position
        // counts from 1 where substr counts from 0, hence the - 1.
        for (int month = 1; month <= 12; ++month)
            posted = posted || core::NumericValue(record.substr(static_cast<size_t>(records::GenledCellPosition(1, month) - 1),
                                                                static_cast<size_t>(records::kGenledCellWidth))) != 0;
    }
    EXPECT_TRUE(posted);

    const fs::path second = dir.path() / "second";
    const tools::ScaleResult again = Make(second, 7);
    ASSERT_TRUE(again.ok) << again.error;
    // Compared inside EXPECT_TRUE so that a mismatch prints the table's name instead of two binary
    // files.
    for (const char* table : {"customer.dbf", "Invoice.dbf", "Invprod.dbf", "Task.dbf", "genled.dbf", "Sinvoice.dbf"})
        EXPECT_TRUE(Bytes(first / table) == Bytes(second / table)) << table;
    EXPECT_EQ(Bytes(first / "number.dat"), Bytes(second / "number.dat"));
}

TEST(ScaleFolder, RefusesAFractionOutsideOneAndAFolderInUse) {
    testing_support::TempDataFolder dir;
    tools::ScaleOptions options;
    options.folder = (dir.path() / "scale").string();
    options.fraction = 0;
    EXPECT_FALSE(tools::MakeScaleFolder(options).ok);
    options.fraction = 1.5;
    EXPECT_FALSE(tools::MakeScaleFolder(options).ok);
    fs::create_directories(dir.path() / "scale");
    // The unnamed stream closes at the end of this statement, so the "x" is on disk before the
    // maker runs.
    std::ofstream(dir.path() / "scale" / "customer.dbf") << "x";
    // Back to a valid fraction, so that the refusal can only come from the folder.
    options.fraction = 0.001;
    const tools::ScaleResult refused = tools::MakeScaleFolder(options);
    EXPECT_FALSE(refused.ok);
    EXPECT_NE(refused.error.find("already exists"), std::string::npos) << refused.error;
    // The refusal must also leave the existing file as it was.
    EXPECT_EQ(Bytes(dir.path() / "scale" / "customer.dbf"), "x");
}

} // namespace
