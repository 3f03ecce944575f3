/*
 * Builds data folders in temporary directories with tools::CreateDataFolder and checks the files
 * and tables left there. The options are given as folder, leave to overwrite, and demo: a plain
 * folder is checked for its files, widths and indexes, a demo folder for its contents as well.
 * TableShape and TableRecords open one table under a Code4 of their own, copy out what is asked
 * and undo the Code4, so nothing they return depends on an open table. The larger demo tests add
 * up the stored documents and compare the sums with what customers, suppliers, ledger and stock
 * hold, so a changed demo document usually moves several expected figures at once.
 */
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <map>
#include <filesystem>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

#include "core/formats.h"
#include "core/screen_seams.h"
#include "core/stored_invoice_totals.h"
#include "core/maintenance/index_catalogue.h"
#include "core/users/stored_password.h"
#include "core/users/user_file.h"
#include "platform/table/table.h"
#include "records/adjust.h"
#include "records/catalogue.h"
#include "records/customer.h"
#include "records/genled.h"
#include "records/invoice.h"
#include "records/expense.h"
#include "records/receipt.h"
#include "records/sadjust.h"
#include "records/spayment.h"
#include "records/invprod.h"
#include "records/job.h"
#include "records/prodmore.h"
#include "records/quote.h"
#include "records/prodgrp.h"
#include "records/product.h"
#include "records/sinvoice.h"
#include "records/sinvprod.h"
#include "records/sorder.h"
#include "records/sordprod.h"
#include "records/sordserv.h"
#include "records/stockchg.h"
#include "records/supplier.h"
#include "records/task.h"
#include "records/town.h"
#include "records/type_lists.h"
#include "testing/temp_data_folder.h"
#include "tools/mkdata/data_folder.h"
#include "tools/mkdata/demo_rows.h"
#include "tools/mkdata/demo_run_state.h"

namespace {

// Used to match table names whatever their case. The cast to unsigned char is needed because
// std::tolower is undefined for a negative char, which a byte above 127 is where char is signed.
std::string Lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// The target is a subfolder the test does not make itself, so the creator has to make the folder
// as well as the files.
TEST(DataFolderCreator, WritesTheStartUpFiles) {
    testing_support::TempDataFolder dir;
    auto result = tools::CreateDataFolder({dir.path().string() + "/data", false});
    ASSERT_TRUE(result.ok) << result.error;
    const auto data = dir.path() / "data";
    EXPECT_EQ(std::filesystem::file_size(data / "config1.dat"), 512u);
    // Eighty bytes hold twenty counters of four bytes each; the tests below read them by their
    // place in this file.
    EXPECT_EQ(std::filesystem::file_size(data / "number.dat"), 80u);
    EXPECT_EQ(dir.readFile("data/gst.dat"), "10  20000701        ");
    EXPECT_TRUE(std::filesystem::exists(data / "user.txt"));
    const std::string elements = dir.readFile("data/TaskElem.dat");
    EXPECT_EQ(std::count(elements.begin(), elements.end(), '\n'), 21);
    // The first line is 34 bytes with its CR and LF: the name starts at offset 3 and the number
    // stands right-aligned at offsets 29 to 31. The line ends are compared too, so writing the
    // file in another text mode or with bare line feeds fails here.
    EXPECT_EQ(elements.substr(3, 7), "Artwork");
    EXPECT_EQ(elements.substr(29, 5), " 47\r\n");
}

// Nobody answers the demo saves' messages: the job save's notice is taken as read, any other
// message gives the save up and is told; the caller's own answer is back afterwards.
TEST(DataFolderCreator, DemoSavesTakeOnlyTheJobSavesNotice) {
    testing_support::TempDataFolder dir;
    ASSERT_TRUE(tools::CreateDataFolder({dir.path().string(), false}).ok);
    // Taken before anything is changed, to compare with the handler found after the block.
    const auto before = core::CurrentScreenSeams().msgBox;
    {
        // Its destructor puts the message handler back, so the inner block has to end before the
        // last check. Declared ahead of StartDemoSaves, it keeps the state from before that call.
        tools::RunStateKept kept;
        std::string shown;
        tools::StartDemoSaves(dir.prefix(), shown);
        EXPECT_THROW(core::MsgBox("Job 000123 Saved!"), core::UnansweredQuestion) << "outside the job saves";
        EXPECT_EQ(shown, "Job 000123 Saved!");
        // Only the first refused message is kept in shown, so it has to be emptied here; otherwise
        // the check at the end of the block would still find the job notice from above.
        shown.clear();
        tools::demoMessages.jobSavedExpected = true;
        // With the flag set the very text refused above is answered OK. It is not recorded either:
        // the first message told afterwards is the stock job question.
        EXPECT_EQ(core::MsgBox("Job 000123 Saved!"), core::vbOK);
        EXPECT_THROW(core::MsgBox("Save this as a Stock Job?", core::vbYesNo), core::UnansweredQuestion);
        // Ending in the same word is not enough; a message other than the job notice is refused
        // even though the flag was set.
        EXPECT_THROW(core::MsgBox("Saved!"), core::UnansweredQuestion);
        EXPECT_EQ(shown, "Save this as a Stock Job?") << "the first message is the one told";
    }
    EXPECT_EQ(core::CurrentScreenSeams().msgBox, before);
}

// Walks the layouts and, for each, the catalogue entries of the same name. A layout with no entry
// in the catalogue is passed over without a failure, so this test does not show that each table
// has an index.
TEST(DataFolderCreator, BuildsEachTablesIndexWithTheCatalogueTags) {
    testing_support::TempDataFolder dir;
    ASSERT_TRUE(tools::CreateDataFolder({dir.path().string(), false}).ok);
    table::Code4* code = table::code4initVB();
    for (const records::Layout* layout : records::AllTables()) {
        for (const core::CatalogueEntry& entry : core::IndexCatalogue(core::CatalogueVariant::Main)) {
            // Compared without regard to case, so that a different spelling in the two lists does
            // not quietly skip a table.
            if (Lower(entry.tableName) != Lower(layout->name())) continue;
            // Adds the table's name to any failure inside this pass; the assertions on the
            // pointers would not tell which table failed.
            SCOPED_TRACE(entry.tableName);
            table::Data4* data = table::d4open(code, dir.prefix() + entry.tableName);
            ASSERT_NE(data, nullptr);
            // The index is opened on the data just opened and has to be there before d4tag can
            // find its tags.
            ASSERT_NE(table::i4open(data, dir.prefix() + entry.tableName), nullptr);
            // A missing tag is an EXPECT, not an ASSERT, so one run names all the missing tags of
            // a table.
            for (const core::TagDefinition& tag : entry.tags)
                EXPECT_NE(table::d4tag(data, tag.name), nullptr) << tag.name;
            table::d4close(data);
        }
    }
    table::code4initUndo(code);
}

// One folder goes through both calls: first without leave to overwrite, then with it. The old file
// is filled with a byte other than zero so that an untouched file and a freshly written one can be
// told apart.
TEST(DataFolderCreator, RefusesToOverwriteUnlessAsked) {
    testing_support::TempDataFolder dir;
    dir.writeFile("NUMBER.DAT", std::string(80, '\x07'));
    // The file on disk is spelled in capitals while the error names number.dat, so the search for
    // existing files has to ignore case.
    auto refused = tools::CreateDataFolder({dir.path().string(), false});
    EXPECT_FALSE(refused.ok);
    EXPECT_NE(refused.error.find("number.dat already exists"), std::string::npos) << refused.error;
    // Nothing was written.
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "config1.dat"));
    // The refusal has to come before the first write: neither a new file nor a change to the old
    // one may be left behind.
    EXPECT_EQ(dir.readFile("NUMBER.DAT"), std::string(80, '\x07'));

    // With leave to overwrite, all eighty bytes come out zero, which means every counter of a
    // plain folder starts at 0.
    auto forced = tools::CreateDataFolder({dir.path().string(), true});
    ASSERT_TRUE(forced.ok) << forced.error;
    // The existing file is replaced under its own spelling.
    EXPECT_EQ(dir.readFile("NUMBER.DAT"), std::string(80, '\0'));
    // Where the file system tells case apart, writing under the creator's own spelling would leave
    // two counter files side by side, and this catches it.
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "number.dat"));
}

TEST(DataFolderCreator, TownTableComesWithItsIndexAndTheDemoHasCustomers) {
    testing_support::TempDataFolder dir;
    auto result = tools::CreateDataFolder({dir.path().string(), false, true});
    ASSERT_TRUE(result.ok) << result.error;
    table::Code4* cb = table::code4initVB();
    table::Data4* town = table::d4open(cb, dir.prefix() + "town");
    ASSERT_NE(town, nullptr);
    ASSERT_NE(table::i4open(town, dir.prefix() + "town"), nullptr);
    // d4seek searches the selected tag, so the tag is chosen before each search: the postcode goes
    // with PCODE, the name with TOWN. A result of 0 means the key was found.
    table::d4tagSelect(town, table::d4tag(town, "PCODE"));
    EXPECT_EQ(table::d4seek(town, "3000"), 0);
    // Reads the record the search has just moved to. The field is padded to its width, so only the
    // nine letters of the name are compared.
    EXPECT_EQ(records::Town.get(table::d4recordLow(town), "TOWN").substr(0, 9), "MELBOURNE");
    table::d4tagSelect(town, table::d4tag(town, "TOWN"));
    EXPECT_EQ(table::d4seek(town, "KEW"), 0);

    table::Data4* customers = table::d4open(cb, dir.prefix() + "customer");
    ASSERT_NE(customers, nullptr);
    EXPECT_EQ(table::d4recCount(customers), 7);
    EXPECT_EQ(table::d4recordLow(customers).size(), 500u);
    table::code4initUndo(cb);
    EXPECT_EQ(dir.readFile("000001.txt").substr(0, 13), "Head office o");
}

} // namespace

namespace {

TEST(DataFolderCreator, DemoUsersLogInWithThePasswordsTheReadmeNames) {
    testing_support::TempDataFolder dir;
    tools::DataFolderOptions options;
    options.folder = dir.path().string();
    options.demo = true;
    const auto made = tools::CreateDataFolder(options);
    ASSERT_TRUE(made.ok) << made.error;
    const auto users = core::ReadUserFile(dir.prefix());
    // Guards the loop below, which dereferences the result and indexes three users.
    ASSERT_TRUE(users && users->size() == 3);
    // In the order of the user file, since the loop compares by position. The level is text of two
    // characters with its leading blank, not a number.
    const struct {
        const char* id;
        const char* password;
        const char* level;
    } want[] = {{"AD", "demo", " 1"}, {"JS", "shop", " 3"}, {"RV", "view", " 5"}};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ((*users)[i].id, want[i].id);
        EXPECT_EQ((*users)[i].levelText, want[i].level);
        // The stored form is put to StoredPasswordMatches and not compared as text, so the test
        // does not depend on how a password is encoded.
        EXPECT_TRUE(core::StoredPasswordMatches((*users)[i].storedPassword.value_or(""), want[i].password));
    }
}

// Width of the records a created table's header declares, and its record count.
std::pair<int, long> TableShape(const std::string& folderPrefix, const std::string& name) {
    table::Code4* cb = table::code4initVB();
    table::Data4* d = table::d4open(cb, folderPrefix + name);
    // A table that cannot be opened gives -1 and -1, which matches no expected width or count, so
    // the caller's comparison fails without a check of its own.
    std::pair<int, long> shape{-1, -1};
    // Both figures are copied before code4initUndo, after which d must not be used.
    if (d) shape = {table::d4recWidth_v(d), table::d4recCount(d)};
    table::code4initUndo(cb);
    return shape;
}

TEST(DataFolderCreator, ProductTablesHaveTheirRecordWidths) {
    testing_support::TempDataFolder dir;
    ASSERT_TRUE(tools::CreateDataFolder({dir.path().string(), false}).ok);
    // The first entry spells out std::pair so that the type of the list can be deduced; the others
    // are converted to it. The count is written 0L because TableShape returns its count as long.
    // No rows are expected, as this folder is made without the demo.
    for (auto [name, width] : {std::pair{"Product", 196}, {"prodmore", 256}, {"StockChg", 64}, {"ProdGrp", 64},
                               {"Invprod", 32}, {"SinvProd", 42}, {"Sorder", 150}, {"SordProd", 60}, {"SordServ", 108}, {"Sinvoice", 80}, {"SinvServ", 88},
                               {"Product3", 130}})
        EXPECT_EQ(TableShape(dir.prefix(), name), std::make_pair(width, 0L)) << name;
}

TEST(DataFolderCreator, DemoFolderHoldsProductsAndAChartOfAccounts) {
    testing_support::TempDataFolder dir;
    tools::DataFolderOptions options{dir.path().string(), false, true};
    ASSERT_TRUE(tools::CreateDataFolder(options).ok);
    EXPECT_EQ(TableShape(dir.prefix(), "ProdGrp").second, 7);
    // The products, two of them in group 6666, and the framed product the demo stock job makes.
    EXPECT_EQ(TableShape(dir.prefix(), "Product").second, 11);
    // Every product's extension record, the framed product's too: its framed size, its unpaid
    // proforma quote.
    EXPECT_EQ(TableShape(dir.prefix(), "prodmore").second, 11);
    // The figures are exact, so a document added to the demo rows or to the demo saves has to be
    // counted here too.
    EXPECT_EQ(TableShape(dir.prefix(), "StockChg").second, 2);
    EXPECT_EQ(TableShape(dir.prefix(), "Sorder").second, 1);
    EXPECT_EQ(TableShape(dir.prefix(), "SordProd").second, 3) << "with the remainder of a part delivery";
    EXPECT_EQ(TableShape(dir.prefix(), "Product3").second, 4);
    EXPECT_EQ(TableShape(dir.prefix(), "Invprod").second, 9);
    // Every account the standard postings and the year-end carries name is there.
    std::set<std::string> codes;
    table::Code4* cb = table::code4initVB();
    table::Data4* d = table::d4open(cb, dir.prefix() + "genled");
    ASSERT_NE(d, nullptr);
    // Record numbers start at 1 and run up to and including the record count. The codes are copied
    // into the set, so the table can be released before they are checked.
    for (long r = 1; r <= table::d4recCount(d); ++r)
        if (table::d4go(d, r) == 0) codes.insert(records::Genled.get(table::d4recordLow(d), "CODE"));
    table::code4initUndo(cb);
    for (const char* code : {"1020", "2140", "2160", "3120", "4010", "4910", "5010", "6510"})
        EXPECT_TRUE(codes.count(code)) << code;
    // Every demo product's group exists.
    std::set<std::string> groups;
    // Reads the rows the demo is made from, not the created tables. A table is recognised by the
    // address of its layout object. All groups are collected before any product is looked at, so
    // the order of the tables does not matter.
    for (const auto& t : tools::ProductDemoData().tables)
        if (t.layout == &records::ProdGrp)
            for (const auto& row : t.rows) groups.insert(records::ProdGrp.get(row, "GROUPNUM"));
    for (const auto& t : tools::ProductDemoData().tables) {
        if (t.layout != &records::Product) continue;
        for (const auto& row : t.rows) {
            // Both fields are compared as stored, padding included, so GROUP and GROUPNUM have to
            // hold the same text, not merely the same number.
            EXPECT_TRUE(groups.count(records::Product.get(row, "GROUP"))) << row;
        }
    }
}

} // namespace

namespace {

// Returns copies of the records in record number order, as no index is opened; tests that pick a
// row by its place rely on that. A table that cannot be opened gives an empty list, not an error,
// so callers should check the size or that something was found before trusting a loop over it.
std::vector<std::string> TableRecords(const std::string& prefix, const std::string& name) {
    std::vector<std::string> rows;
    table::Code4* code = table::code4initVB();
    table::Data4* data = table::d4open(code, prefix + name);
    // The test on data comes first so that d4recCount is not called for a table that did not open.
    for (long r = 1; data && r <= table::d4recCount(data); ++r)
        if (table::d4go(data, r) == 0) rows.push_back(table::d4recordLow(data));
    table::code4initUndo(code);
    return rows;
}

// Every numbered document of the demo folder is its own and below its counter; every job keeps
// the totals of its tasks, and one job waits on a worksheet to be invoiced.
TEST(DataFolderCreator, DemoDocumentsAreUniqueBelowTheirCountersAndJobsKeepTheirTasksTotals) {
    testing_support::TempDataFolder dir;
    tools::DataFolderOptions options;
    options.folder = dir.path().string();
    options.demo = true;
    ASSERT_TRUE(tools::CreateDataFolder(options).ok);
    const std::string counters = dir.readFile("number.dat");
    // Counters are numbered from 1 and lie four bytes apart: counter 8 is at offset 4 * 7 = 28.
    // The bytes are copied with memcpy because a string's data need not be aligned for a 32-bit
    // integer.
    auto counter = [&](int n) {
        std::int32_t value = 0;
        std::memcpy(&value, counters.data() + 4 * (n - 1), 4);
        return value;
    };
    // Pairs each table with the place of its counter. All three keep their number in the eight
    // characters after the record's first byte, which is why one substr serves them all.
    const struct {
        const char* table;
        int counter;
    } numbered[] = {{"Invoice", 1}, {"Quote", 8}, {"Job", 2}};
    for (const auto& n : numbered) {
        std::set<std::string> seen;
        const auto rows = TableRecords(dir.prefix(), n.table);
        EXPECT_FALSE(rows.empty()) << n.table;
        for (const std::string& row : rows) {
            const std::string number = row.substr(1, 8);
            EXPECT_TRUE(seen.insert(number).second) << n.table << " " << number << " twice";
            // A number equal to its counter passes: the counter holds the last number given out,
            // not the next one.
            EXPECT_LE(std::stol(number), counter(n.counter)) << n.table << " " << number;
        }
    }

    const auto tasks = TableRecords(dir.prefix(), "Task");
    std::set<std::string> jobs;
    int readyToInvoice = 0;
    for (const std::string& job : TableRecords(dir.prefix(), "Job")) {
        const std::string number = records::Job.get(job, "JOBNUM");
        // Every job is noted before those without a worksheet are skipped, because the tasks below
        // are checked against the full set.
        jobs.insert(number);
        const std::string worksheet = records::Job.get(job, "WKSHTNUM");
        if (core::Trim(worksheet).empty()) continue;
        EXPECT_LE(std::stol(worksheet), counter(3)) << number;
        // Ready to be invoiced means a worksheet number, job type 0 and a blank invoice number,
        // all three.
        if (records::Job.get(job, "JOBTYPE") == "0" && core::Trim(records::Job.get(job, "INVOICENUM")).empty())
            ++readyToInvoice;
    }
    EXPECT_GE(readyToInvoice, 1);
    // Sums per job number, built from all tasks before the jobs are read again to compare their
    // stored totals.
    std::map<std::string, double> cost, ex, gst;
    for (const std::string& task : tasks) {
        EXPECT_EQ(task.size(), 500u);
        const std::string job = records::Task.get(task, "JOBNUM");
        // A task whose job does not exist would otherwise add to a sum nobody compares.
        EXPECT_EQ(jobs.count(job), 1u) << task.substr(1, 10);
        const int q = core::ParseInt(records::Task.get(task, "QTY"));
        // The task holds amounts for one piece, so each is multiplied by the quantity: 3 pieces at
        // 2.50 add 7.50 to the job.
        cost[job] += q * core::NumericValue(records::Task.get(task, "COSTEACH"));
        ex[job] += q * core::NumericValue(records::Task.get(task, "PRICEEX"));
        gst[job] += q * core::NumericValue(records::Task.get(task, "GSTEACH"));
    }
    for (const std::string& job : TableRecords(dir.prefix(), "Job")) {
        const std::string number = records::Job.get(job, "JOBNUM");
        // Compared as text of eight characters, so rounding and padding have to agree as well as
        // the amount. A job without tasks gets 0 from the map and has to store a formatted zero.
        EXPECT_EQ(records::Job.get(job, "TOTCOST"), core::FormatMoney(cost[number], 8)) << number;
        EXPECT_EQ(records::Job.get(job, "TOTEX"), core::FormatMoney(ex[number], 8)) << number;
        EXPECT_EQ(records::Job.get(job, "TOTGST"), core::FormatMoney(gst[number], 8)) << number;
    }
    // The costing of tasks in every demo group adds its markups.
    for (const std::string& group : TableRecords(dir.prefix(), "ProdGrp")) {
        EXPECT_GT(core::NumericValue(records::ProdGrp.get(group, "TRMARKUP")), 0) << group.substr(1, 4);
        EXPECT_GT(core::NumericValue(records::ProdGrp.get(group, "WSMARKUP")), 0) << group.substr(1, 4);
    }
}

} // namespace

namespace {

TEST(DataFolderCreator, QuoteAndStandardTextTablesHaveTheirRecordWidths) {
    testing_support::TempDataFolder dir;
    ASSERT_TRUE(tools::CreateDataFolder({dir.path().string(), false}).ok);
    for (auto [name, width] : {std::pair{"Quote", 240},
                               {"Qprod", 32},
                               {"Qserv", 76},
                               {"Qdeliv", 120},
                               {"DelivIns", 112},
                               {"ServDes", 56}})
        EXPECT_EQ(TableShape(dir.prefix(), name), std::make_pair(width, 0L)) << name;
}

TEST(DataFolderCreator, DemoQuoteIsCommittedAndNumberedBeforeTheCounter) {
    testing_support::TempDataFolder dir;
    tools::DataFolderOptions options{dir.path().string(), false, true};
    ASSERT_TRUE(tools::CreateDataFolder(options).ok);
    EXPECT_EQ(TableRecords(dir.prefix(), "ServDes").size(), 3u);
    const auto quotes = TableRecords(dir.prefix(), "Quote");
    ASSERT_FALSE(quotes.empty());
    std::int32_t lastQuote = 0;
    // Counter 8, the quotes', at offset 28. The string returned by readFile lives until the end of
    // this statement, so the copy has to be made within it; a pointer kept from data() would
    // dangle.
    std::memcpy(&lastQuote, dir.readFile("number.dat").data() + 4 * 7, 4);

    // The open lines of the committing quotes are counted in their kind's counter.
    std::map<std::pair<std::string, int>, double> committed;
    for (const std::string& quote : quotes) {
        const std::string number = records::Quote.get(quote, "INVNUM");
        EXPECT_LE(std::stol(number), lastQuote) << number;
        // The kind of the quote selects the field of the product's extension record that counts
        // it. Position 0 stands for a kind that commits nothing, and a converted quote no longer
        // commits either.
        const int position = records::QuoteCommitmentPosition(records::Quote.get(quote, "INVTYPE2")[0]);
        if (records::Quote.get(quote, "CONVERTED") == "1" || position == 0) continue;
        // Sums by product and position together, so that two kinds of quote on one product stay
        // apart. Lines flagged X are left out of the sum.
        for (const std::string& line : TableRecords(dir.prefix(), "Qprod"))
            if (records::Qprod.get(line, "INVNUM") == number && records::Qprod.get(line, "LINEFLAG") != "X")
                committed[{records::Qprod.get(line, "PRODCODE"), position}] +=
                    core::NumericValue(records::Qprod.get(line, "QTY"));
    }
    int checked = 0;
    for (const std::string& more : TableRecords(dir.prefix(), "prodmore"))
        for (const auto& [key, quantity] : committed)
            if (records::Prodmore.get(more, "CODE") == key.first) {
                EXPECT_DOUBLE_EQ(core::FieldVal8(more, key.second), quantity) << key.first;
                ++checked;
            }
    // Without this the test would pass with nothing compared, for example if no quote committed
    // any stock.
    EXPECT_GT(checked, 0);
    const auto services = TableRecords(dir.prefix(), "Qserv");
    ASSERT_FALSE(services.empty());
    for (const std::string& service : services)
        EXPECT_EQ(records::Qserv.get(service, "LINEFLAG"), "0");
    // at(0) throws on an empty table and so fails the test, where an index of [0] would be
    // undefined.
    EXPECT_EQ(records::Qdeliv.get(TableRecords(dir.prefix(), "Qdeliv").at(0), "FLAG"), "1");
}

} // namespace

namespace {

// The demo invoices were saved, not written by hand: what they owe, post and take shows in the
// customers, the ledger, stock and the counters of unfinished invoices.
TEST(DataFolderCreator, DemoInvoicesLeaveTheirEffectsAsTheirSavesDo) {
    testing_support::TempDataFolder dir;
    ASSERT_TRUE(tools::CreateDataFolder({dir.path().string(), false, true}).ok);
    std::int32_t lastInvoice = 0;
    // The first counter, at offset 0, is the invoices'.
    std::memcpy(&lastInvoice, dir.readFile("number.dat").data(), 4);
    EXPECT_EQ(lastInvoice, 10483);

    // What each account owes and what the ledger got, from the stored finished invoices.
    std::map<std::string, double> owed;
    double totals = 0, gst = 0, cost = 0, productCost = 0;
    std::map<std::string, double> unfinishedQuantity;
    std::set<std::string> unfinished;
    const auto invoices = TableRecords(dir.prefix(), "Invoice");
    ASSERT_EQ(invoices.size(), 5u);
    for (const std::string& invoice : invoices) {
        const std::string number = records::Invoice.get(invoice, "INVNUM");
        // An unfinished invoice is left out of all sums: it adds nothing to a balance, the ledger
        // or the cost. Its number is kept for the check on unfinished quantities further down.
        if (records::Invoice.get(invoice, "UNFINISHED") == "1") {
            unfinished.insert(number);
            continue;
        }
        const core::StoredDocumentTotals t = core::StoredInvoiceTotals(invoice);
        owed[records::Invoice.get(invoice, "CUSTCODE")] += t.nett + t.gst;
        totals += t.nett + t.gst;
        gst += t.gst;
        cost += t.cost;
        // Two costs are kept. t.cost is the whole cost, jobs included, and is compared with the
        // ledger; COSTTOTAL covers the product lines only and is compared with the stock taken.
        productCost += core::NumericValue(records::Invoice.get(invoice, "COSTTOTAL"));
    }
    EXPECT_EQ(unfinished.size(), 1u);
    // Four finished invoices fall on three accounts. This has to be checked before the receipts
    // and adjustments, since owed[...] creates an entry for any code it is asked for.
    EXPECT_EQ(owed.size(), 3u) << "the branch's invoice is owed by its head office";
    // The demo receipts come off what their customer owes, out of 2140 into 2110.
    double received = 0;
    const auto receipts = TableRecords(dir.prefix(), "receipt");
    EXPECT_EQ(receipts.size(), 4u);
    for (const std::string& receipt : receipts) {
        double paid = 0;
        // Four amounts, each eight characters wide and lying one after another, make up what a
        // receipt pays.
        for (int position : {24, 32, 40, 48})
            paid += core::FieldVal8(receipt, position);
        owed[records::Receipt.get(receipt, "CUSTCODE")] -= paid;
        received += paid;
    }
    EXPECT_NEAR(received, 255, 0.001);
    // The demo adjustments: a normal one (total and GST) and an opening balance.
    double adjusted = 0, adjustedNormal = 0, adjustedGst = 0;
    for (const std::string& adjustment : TableRecords(dir.prefix(), "Adjust")) {
        // The total is ten characters wide at position 24 and its GST follows at 34. Both kinds of
        // adjustment change what the customer owes, but only type 0 adds to the sums for sales and
        // GST.
        const double total = core::FieldVal10(adjustment, 24);
        owed[records::Adjust.get(adjustment, "CUSTCODE")] += total;
        adjusted += total;
        if (records::Adjust.get(adjustment, "ADJTYPE") == "0") {
            adjustedNormal += total;
            adjustedGst += core::FieldVal10(adjustment, 34);
        }
    }
    EXPECT_NEAR(adjusted, 218, 0.001);
    // A customer's balance is the sum of its buckets. A customer with no documents gets 0 from the
    // map, so its buckets have to add up to nothing. The small tolerance allows for adding
    // decimals as doubles.
    for (const std::string& customer : TableRecords(dir.prefix(), "customer")) {
        const std::string code = records::Customer.get(customer, "CODE");
        double balance = 0;
        for (int position : records::kCustomerBucketPositions)
            balance += core::FieldVal10(customer, position);
        EXPECT_NEAR(balance, owed[code], 0.001) << code;
    }

    std::map<std::string, double> december;
    // Reads the one cell per account that the December checks use. The cell position counts from 1
    // and substr from 0, hence the minus one.
    for (const std::string& account : TableRecords(dir.prefix(), "genled"))
        december[records::Genled.get(account, "CODE")] =
            core::NumericValue(account.substr(records::GenledCellPosition(1, 12) - 1, records::kGenledCellWidth));
    // With no finished invoice the sums would all be zero and the equalities below could hold
    // without proving much.
    EXPECT_GT(totals, 0);
    // The opening balance is not a sale, so 4010 takes only the normal adjustments, while 2140
    // takes both kinds because both are owed.
    EXPECT_NEAR(december["4010"], totals + adjustedNormal, 0.001);
    EXPECT_NEAR(december["2140"], totals - received + adjusted, 0.001);
    EXPECT_NEAR(december["6510"], gst + adjustedGst, 0.001);
    // The demo expenses, saved by the expense save, add to 3110 and take their GST off 3120; the
    // demo supplier payments come off 3110.
    double expenseTotal = 0, expenseGst = 0, supplierPaid = 0;
    const auto expenses = TableRecords(dir.prefix(), "Expense");
    EXPECT_EQ(expenses.size(), 2u);
    for (const std::string& expense : expenses) {
        // The position comes from the layout, so this follows if a field is moved; the places read
        // by plain numbers, such as 24 and 34, do not.
        expenseTotal += core::FieldVal10(expense, records::Expense.field("TOTAL").position);
        expenseGst += core::FieldVal10(expense, records::Expense.field("GST").position);
    }
    const auto payments = TableRecords(dir.prefix(), "Spayment");
    EXPECT_EQ(payments.size(), 2u);
    for (const std::string& payment : payments)
        supplierPaid += core::FieldVal10(payment, records::Spayment.field("AMOUNT").position);
    // The demo supplier adjustments, saved by their save: 3110 takes each amount, 3120 gives up the
    // GST of the normal one, its account the rest, and the opening balance comes off 1010.
    double supplierAdjusted = 0, supplierAdjustedGst = 0, supplierOpening = 0;
    const auto supplierAdjustments = TableRecords(dir.prefix(), "Sadjust");
    EXPECT_EQ(supplierAdjustments.size(), 2u);
    for (const std::string& adjustment : supplierAdjustments) {
        const double amount = core::FieldVal10(adjustment, 24);
        supplierAdjusted += amount;
        // Any type other than 0 is counted as an opening balance, so a further kind of adjustment
        // would need a branch of its own here.
        if (records::Sadjust.get(adjustment, "ADJTYPE") == "0")
            supplierAdjustedGst += core::FieldVal10(adjustment, 34);
        else
            supplierOpening += amount;
    }
    EXPECT_NEAR(supplierAdjusted, 338.80, 0.001);
    // The supplier invoice of December (Swift Freight's SF20902), saved by its save: 3110 takes its
    // total, 3120 gives up its GST.
    double supplierInvoiced = 0, supplierInvoicedGst = 0;
    for (const std::string& invoice : TableRecords(dir.prefix(), "Sinvoice")) {
        // Dates are stored as year, month, day, so the first six characters give the month. An
        // invoice of another month was not posted to the December cell and has to stay out of
        // these sums.
        if (records::Sinvoice.get(invoice, "DATE").substr(0, 6) != "202612") continue;
        supplierInvoicedGst += core::NumericValue(records::Sinvoice.get(invoice, "GST"));
        supplierInvoiced += core::NumericValue(records::Sinvoice.get(invoice, "TOTALEX")) +
                            core::NumericValue(records::Sinvoice.get(invoice, "GST"));
    }
    EXPECT_NEAR(supplierInvoiced, 93.50, 0.001);
    // The customers' GST goes in and the GST on expenses, supplier adjustments and supplier
    // invoices comes off. Each of the four amounts is summed above from its own table.
    EXPECT_NEAR(december["3120"], gst + adjustedGst - expenseGst - supplierAdjustedGst - supplierInvoicedGst, 0.001);
    EXPECT_NEAR(december["3110"], expenseTotal - supplierPaid + supplierAdjusted + supplierInvoiced, 0.001);
    EXPECT_NEAR(december["6160"], 60 + 75, 0.001) << "the freight line and the courier run's expense";
    EXPECT_NEAR(december["6150"], 25 + 40, 0.001) << "the handling line and the packing materials";
    EXPECT_NEAR(december["5020"], -42.00, 0.001);
    // adjusted less adjustedNormal leaves the customers' opening balance; the suppliers' opening
    // balance comes off it.
    EXPECT_NEAR(december["1010"], adjusted - adjustedNormal - supplierOpening, 0.001);
    EXPECT_NEAR(supplierPaid, 430, 0.001);
    // The demo manual postings stand in the posting table and in both accounts' cells.
    EXPECT_EQ(TableRecords(dir.prefix(), "posting").size(), 2u);
    EXPECT_NEAR(december["6120"], 12.50, 0.001);
    EXPECT_NEAR(december["1040"], -500.00, 0.001);

    // The cost posted is the invoices' stored cost, their product lines' and their jobs', as the
    // ledger rebuild makes it; the supplier invoices' receipts were posted in November.
    EXPECT_LT(december["2160"], 0);
    // Compared exactly, not within a tolerance: both cells are expected to hold the same posted
    // amount.
    EXPECT_EQ(december["4910"], december["2160"]);
    EXPECT_NEAR(-december["2160"], cost, 0.001);
    // Works out each product's stock just before the invoices and jobs took theirs: the starting
    // figure, plus what supplier invoices brought in, plus the stocktake's change. An OLDSTOCK of
    // 10 with a NEWSTOCK of 8 adds -2.
    std::map<std::string, double> stockBefore;
    for (const auto& t : tools::ProductDemoData().tables)
        if (t.layout == &records::Product)
            for (const std::string& row : t.rows)
                stockBefore[records::Product.get(row, "CODE")] = core::NumericValue(records::Product.get(row, "CURSTOCK"));
    for (const std::string& line : TableRecords(dir.prefix(), "SinvProd"))
        stockBefore[records::SinvProd.get(line, "PRODCODE")] += core::NumericValue(records::SinvProd.get(line, "QTY"));
    // The stocktake's adjustments, saved before the documents.
    for (const std::string& change : TableRecords(dir.prefix(), "StockChg"))
        stockBefore[records::StockChg.get(change, "CODE")] += core::NumericValue(records::StockChg.get(change, "NEWSTOCK")) -
                                                             core::NumericValue(records::StockChg.get(change, "OLDSTOCK"));
    std::map<std::string, double> stock;
    double takenAtCost = 0;
    for (const std::string& product : TableRecords(dir.prefix(), "Product")) {
        const std::string code = records::Product.get(product, "CODE");
        stock[code] = core::NumericValue(records::Product.get(product, "CURSTOCK"));
        // A product with no earlier figure is passed over; asking the map for it would create a 0
        // and count its present stock as a negative take.
        if (stockBefore.count(code))
            takenAtCost += (stockBefore[code] - stock[code]) * core::NumericValue(records::Product.get(product, "UNITCOST"));
    }
    // The invoices' lines and the finished job's materials came off stock, each stock figure kept
    // to the cent: the job's materials are a part of its cost.
    EXPECT_NEAR(takenAtCost - productCost, 83.57, 0.1) << "the materials of job 5228";
    // The keys are product codes as stored, padded to nine characters. A key without the blanks
    // would create a new entry at 0 instead of finding the product.
    EXPECT_DOUBLE_EQ(stock["MAT-BLK  "], stockBefore["MAT-BLK  "] - 3) << "one invoice line, on no job";
    EXPECT_LT(stock["MLD-BLK35"], stockBefore["MLD-BLK35"]) << "on the finished job only";
    EXPECT_EQ(stock["MLD-GLD45"], stockBefore["MLD-GLD45"]) << "on the unfinished job only";

    // The unfinished invoice's lines are counted on unfinished invoices, and nothing else is.
    for (const std::string& line : TableRecords(dir.prefix(), "Invprod"))
        if (unfinished.count(records::Invprod.get(line, "INVNUM")))
            unfinishedQuantity[records::Invprod.get(line, "PRODCODE")] +=
                core::NumericValue(records::Invprod.get(line, "QTY"));
    EXPECT_EQ(unfinishedQuantity.size(), 1u);
    // Every product is compared, not only those on the unfinished invoice: the map gives 0 for the
    // others, so their ONUNFIN has to be zero.
    for (const std::string& more : TableRecords(dir.prefix(), "prodmore"))
        EXPECT_DOUBLE_EQ(core::NumericValue(records::Prodmore.get(more, "ONUNFIN")),
                         unfinishedQuantity[records::Prodmore.get(more, "CODE")])
            << records::Prodmore.get(more, "CODE");

    // Each demo job names the invoice it went on.
    std::map<std::string, std::string> invoiceOfJob;
    // Keyed by job number. Invoices on no job share one blank key, where the later replaces the
    // earlier; the lookup below goes by a job's own number.
    for (const std::string& invoice : invoices)
        invoiceOfJob[records::Invoice.get(invoice, "JOBNUM")] = records::Invoice.get(invoice, "INVNUM");
    int invoicedJobs = 0;
    for (const std::string& job : TableRecords(dir.prefix(), "Job")) {
        const auto on = invoiceOfJob.find(records::Job.get(job, "JOBNUM"));
        if (on == invoiceOfJob.end()) continue;
        EXPECT_EQ(records::Job.get(job, "INVOICENUM"), on->second);
        ++invoicedJobs;
    }
    // Jobs on no invoice are skipped above, so this count is what shows that the comparison took
    // place at all.
    EXPECT_EQ(invoicedJobs, 2);
}

// The demo gives the filters and batches something to show: customers of named types, invoices
// that carry their customer's e-mail address for an "As PDF" batch, a finished wholesale standard
// invoice in the demo's month for the automatic invoice and sales-analysis passes, and the
// back-order quote's antique gold moulding counted as committed.
TEST(DataFolderCreator, DemoGivesTheFiltersAndBatchesSomethingToShow) {
    testing_support::TempDataFolder dir;
    ASSERT_TRUE(tools::CreateDataFolder({dir.path().string(), false, true}).ok);
    // The file is a run of names of equal width without separators, so type n starts at (n - 1) *
    // width: type 3 starts after two full names.
    const std::string typeNames = dir.readFile("ctype.dat");
    const size_t width = static_cast<size_t>(records::CustomerType.recordWidth());
    std::set<std::string> types;
    for (const std::string& customer : TableRecords(dir.prefix(), "customer")) {
        const int type = core::ParseInt(records::Customer.get(customer, "CUSTTYPE"));
        // Both limits have to hold before the name is cut out: type 0 would turn into a huge
        // offset once converted to size_t, and one past the last name would run off the end.
        ASSERT_GE(type, 1) << records::Customer.get(customer, "CODE");
        ASSERT_LE(static_cast<size_t>(type) * width, typeNames.size());
        types.insert(core::Trim(typeNames.substr(static_cast<size_t>(type - 1) * width, width)));
    }
    EXPECT_GE(types.size(), 3u);
    // A customer whose type has a blank name would put an empty entry in the set.
    EXPECT_EQ(types.count(""), 0u);

    int emailed = 0, wholesale = 0;
    for (const std::string& invoice : TableRecords(dir.prefix(), "Invoice")) {
        if (!core::Trim(records::Invoice.get(invoice, "EMAIL")).empty()) ++emailed;
        // The four conditions have to be met by one and the same invoice; exactly one such invoice
        // is expected.
        if (records::Invoice.get(invoice, "INVTYPE2") == "0" && records::Invoice.get(invoice, "UNFINISHED") != "1" &&
            records::Invoice.get(invoice, "TRADE") == "0" && records::Invoice.get(invoice, "DATE").substr(0, 6) == "202612")
            ++wholesale;
    }
    EXPECT_GE(emailed, 1);
    EXPECT_EQ(wholesale, 1);

    // The codes are trimmed here, so products are looked up without padding, unlike the stock
    // figures in the test above. The quantity stays as stored: eight characters, right-aligned,
    // with two decimals.
    std::map<std::string, std::string> backOrdered;
    for (const std::string& more : TableRecords(dir.prefix(), "prodmore"))
        backOrdered[core::Trim(records::Prodmore.get(more, "CODE"))] = records::Prodmore.get(more, "QBACKORD");
    EXPECT_EQ(backOrdered["MLD-GLD45"], "    3.00");
}

TEST(DataFolderCreator, DemoSuppliersCarryTheDemoOrdersOpenLinesOnOrder) {
    testing_support::TempDataFolder dir;
    tools::DataFolderOptions options{dir.path().string(), false, true};
    const auto created = tools::CreateDataFolder(options);
    ASSERT_TRUE(created.ok) << created.error;
    const auto suppliers = TableRecords(dir.prefix(), "Supplier");
    // Suppliers are picked by their place below, so their number is settled first, and a supplier
    // added ahead of these would shift the checks.
    ASSERT_EQ(suppliers.size(), 4u);
    EXPECT_EQ(suppliers[0].size(), 328u);
    EXPECT_EQ(records::Supplier.get(suppliers[3], "INACTIVE"), "X");
    // 000001's value on order is the open lines of its order with GST, after part of it arrived
    // with supplier invoice AM50211.
    double total = 0;
    // A blank delivery date marks a line as still open. Product lines store a price without GST,
    // so 1.1 adds it: 2 at 10.00 count as 22.00. Service lines carry their GST in a field of its
    // own and add that instead.
    for (const std::string& line : TableRecords(dir.prefix(), "SordProd"))
        if (core::Trim(records::SordProd.get(line, "DELIVDATE")).empty())
            total += core::NumericValue(records::SordProd.get(line, "QTY")) *
                     core::NumericValue(records::SordProd.get(line, "PRICE")) * 1.1;
    for (const std::string& line : TableRecords(dir.prefix(), "SordServ"))
        if (core::Trim(records::SordServ.get(line, "DELIVDATE")).empty())
            total += core::NumericValue(records::SordServ.get(line, "QTY")) *
                     (core::NumericValue(records::SordServ.get(line, "PRICE")) +
                      core::NumericValue(records::SordServ.get(line, "GSTEACH")));
    // Compared as formatted text of ten characters, so the sum has to round to the very figure
    // stored.
    EXPECT_EQ(records::Supplier.get(suppliers[0], "ONORDER"), core::FormatMoney(total, 10));
    EXPECT_EQ(records::Supplier.get(suppliers[0], "DAYS30"), "    264.00")
        << "received in November, less the demo credit that meets it";
    // The order still has open lines, so it must not carry a finishing date.
    EXPECT_EQ(core::Trim(records::Sorder.get(TableRecords(dir.prefix(), "Sorder")[0], "FINDATE")), "");
    // Each entry is the eight-character number followed by the unfinished flag: "AM50211 " and 0
    // give "AM50211 0", while "U0000001" and 1 give "U00000011". The order is that of the records
    // in the table.
    std::vector<std::string> numbers;
    for (const std::string& invoice : TableRecords(dir.prefix(), "Sinvoice"))
        numbers.push_back(records::Sinvoice.get(invoice, "INVNUM") + records::Sinvoice.get(invoice, "UNFINISHED"));
    EXPECT_EQ(numbers, (std::vector<std::string>{"AM50211 0", "U00000011", "SF20902 0"}));
    EXPECT_EQ(TableRecords(dir.prefix(), "Sdeliv").size(), 1u);
    EXPECT_FALSE(dir.readFile("000001S.txt").empty());
}

} // namespace

namespace {

// The statement e-mail's body and the card types come with the demo only: a real folder's are the
// user's own.
TEST(DataFolderCreator, DemoFolderHoldsTheStatementMessageAndCardTypes) {
    // Two folders that differ only in the demo option, so a file found in one and not in the other
    // comes from that option.
    testing_support::TempDataFolder plain, demo;
    ASSERT_TRUE(tools::CreateDataFolder({plain.path().string(), false, false}).ok);
    ASSERT_TRUE(tools::CreateDataFolder({demo.path().string(), false, true}).ok);
    for (const char* name : {"Email Message.txt", "ccard.dat"}) {
        EXPECT_FALSE(std::filesystem::exists(plain.path() / name)) << name;
        EXPECT_TRUE(std::filesystem::exists(demo.path() / name)) << name;
    }
    // Card names are twenty characters wide with nothing between them, so the second one takes
    // offsets 20 to 39, padding included.
    EXPECT_EQ(demo.readFile("ccard.dat").substr(20, 20), "MasterCard          ");
    const std::string message = demo.readFile("Email Message.txt");
    // Two line feeds make three lines because the last line has none at its end.
    EXPECT_EQ(std::count(message.begin(), message.end(), '\n'), 2) << "three lines";
}

} // namespace
