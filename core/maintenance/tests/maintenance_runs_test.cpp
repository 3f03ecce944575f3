#include "core/maintenance/maintenance_runs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include <sys/stat.h>

#include "core/table_access.h"
#include "maintenance_fixture.h"
#include "platform/table/table.h"
#include "platform/table/table_check.h"
#include "testing/child_process.h"
#include "testing/engine_messages.h"

using core::CatalogueVariant;
using core::MaintenanceHooks;
using table_tests::Child;
using table_tests::Signal;

namespace {

const std::string kStatus = "Status:   \r";

class MaintenanceRunsTest : public maintenance_tests::MaintenanceTest {
  protected:
    MaintenanceHooks Recording() {
        MaintenanceHooks hooks;
        hooks.buildsBehind = behind;
        hooks.showStatus = [this](const std::string& text) { statuses.push_back(text); };
        hooks.reportMissing = [this](const std::string& name) { missing.push_back(name); };
        return hooks;
    }

    // The customer table: a live record, a deleted one, a live one.
    void MakeCustomers() {
        MakeTable("customer", {Row("customer", {{"CODE", "000100"}, {"NAME", "Avery"}}),
                               Row("customer", {{"CODE", "000200"}, {"NAME", "Brook"}}, true),
                               Row("customer", {{"CODE", "000300"}, {"NAME", "Carver"}})});
    }

    // Builds the table's index from the given tags with a library instance of its own.
    void BuildIndex(const std::string& tableName, const std::vector<table::TagInfo>& tags) {
        table::Code4* cb = table::code4initVB();
        table::code4autoOpen(cb, 0);
        table::code4safety(cb, 0);
        table::Data4* d = table::d4open(cb, folder.prefix() + tableName);
        ASSERT_NE(d, nullptr) << tableName;
        ASSERT_NE(table::i4create(d, folder.prefix() + tableName, tags), nullptr) << tableName;
        table::code4initUndo(cb);
    }

    // Opens every tag of every table of the variant present in the folder through OpenTable.
    void ExpectEveryTagOpens(CatalogueVariant variant, const std::vector<std::string>& except) {
        for (const auto& entry : core::IndexCatalogue(variant)) {
            if (std::find(except.begin(), except.end(), entry.tableName) != except.end()) continue;
            for (const auto& tag : entry.tags) {
                core::OpenTable(entry.tableName, 2, tag.name, 2);
                ASSERT_FALSE(ended()) << entry.tableName << " " << tag.name;
                table::code4close(core::CodeBaseHandle);
            }
        }
    }

    // Answers a failing OpenTable's message, which a test would then report.
    testing_support::EngineMessages ui;
    std::vector<std::string> statuses;
    std::vector<std::string> missing;
    // Each table's index finished while the next is built, as the main program's start-up runs.
    bool behind = false;
};

// The runs give the same tables and indexes whether each build is finished at once or while the
// next table is built.
class MaintenanceRunsBothWays : public MaintenanceRunsTest, public ::testing::WithParamInterface<bool> {
  protected:
    void SetUp() override {
        MaintenanceRunsTest::SetUp();
        behind = GetParam();
    }
};
INSTANTIATE_TEST_SUITE_P(Builds, MaintenanceRunsBothWays, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "LeftBehind" : "AtOnce"; });

TEST_P(MaintenanceRunsBothWays, PackRemovesDeletedRecordsSkipsAHeldTableAndStampsBothDates) {
    MakeAllTables({"oTask"});
    MakeCustomers();
    // The pack opens this one as "Posting".
    MakeTable("posting", {Row("posting", {{"CODE1", "1000"}, {"DATE", "20261101"}}, true),
                          Row("posting", {{"CODE1", "2000"}, {"DATE", "20261102"}})});
    const std::string heldRows[] = {Row("Invoice", {{"INVNUM", "00000001"}}, true),
                                    Row("Invoice", {{"INVNUM", "00000002"}})};
    MakeTable("Invoice", {heldRows[0], heldRows[1]});
    BuildIndex("Invoice", {{"INVNUM", "INVNUM", ".NOT.DELETED()", 0, 0}});
    // The towns come with the data folder; no run touches them.
    MakeTable("town", {Row("town", {{"TOWN", "Ashby"}, {"POSTCODE", "3001"}}, true)});
    BuildIndex("town", {{"POSTCODE", "POSTCODE", "", 0, 0}});
    const std::string invoiceIndex = FileBytes("Invoice.tix");
    const std::string townTable = FileBytes("town.dbf");
    const std::string townIndex = FileBytes("town.tix");

    // Another workstation has the invoices open for writing throughout the run.
    Signal opened, release;
    Child workstation([&] {
        table::Code4* cb = table::code4initVB();
        table::Data4* d = table::d4open(cb, folder.prefix() + "Invoice");
        opened.raise();
        release.waitFor();
        return d ? 0 : 1;
    });
    opened.waitFor();
    core::PackTables(CatalogueVariant::Main, Recording());
    release.raise();
    ASSERT_EQ(workstation.wait(), 0);

    EXPECT_EQ(Records("customer"),
              (std::vector<std::string>{Row("customer", {{"CODE", "000100"}, {"NAME", "Avery"}}),
                                        Row("customer", {{"CODE", "000300"}, {"NAME", "Carver"}})}));
    EXPECT_EQ(Records("posting"),
              std::vector<std::string>{Row("posting", {{"CODE1", "2000"}, {"DATE", "20261102"}})});
    EXPECT_EQ(Records("Invoice"), (std::vector<std::string>{heldRows[0], heldRows[1]}));
    EXPECT_EQ(FileBytes("Invoice.tix"), invoiceIndex);
    EXPECT_EQ(FileBytes("town.dbf"), townTable);
    EXPECT_EQ(FileBytes("town.tix"), townIndex);
    EXPECT_EQ(FileBytes("schedule.dat"), std::string(kToday) + kToday);

    // Each packed table, then each table of the catalogue, then the two closing texts.
    std::vector<std::string> expected;
    for (const auto& step : core::PackOrder(CatalogueVariant::Main))
        expected.push_back(kStatus + " Packing " + step.tableName + " ...");
    for (const auto& entry : core::IndexCatalogue(CatalogueVariant::Main))
        expected.push_back(kStatus + " Building " + entry.tableName + " ...");
    expected.push_back(kStatus + " Rebuild Complete.");
    expected.push_back(kStatus + " Index Packing / Rebuild Complete.");
    EXPECT_EQ(statuses, expected);
    // oTask, which the folder lacks, is optional: passed over in silence.
    EXPECT_EQ(missing, std::vector<std::string>{});
    EXPECT_EQ(core::Busy, 0);
    EXPECT_EQ(table::code4accessMode(core::CodeBaseHandle, 0), 0);
    EXPECT_EQ(core::DataHandles[1], nullptr);

    ExpectEveryTagOpens(CatalogueVariant::Main, {"oTask", "Invoice"});
    core::OpenTable("customer", 2, "CODE", 2);
    ASSERT_EQ(core::FindRecord("000300", 2), 0);
    EXPECT_EQ(table::d4recNoLow(core::DataHandles[2]), 2);
    EXPECT_NE(core::FindRecord("000200", 2), 0);
}

TEST_F(MaintenanceRunsTest, RebuildOnlyPacksNothingAndKeepsThePackDate) {
    MakeAllTables();
    MakeCustomers();
    folder.writeFile("schedule.dat", "2026010120260102");
    core::RebuildIndexes(CatalogueVariant::Main, Recording());

    EXPECT_EQ(Records("customer").size(), 3u);
    EXPECT_EQ(FileBytes("schedule.dat"), std::string("20260101") + kToday);
    EXPECT_EQ(statuses.front(), kStatus + " Building customer ...");
    EXPECT_EQ(statuses.back(), kStatus + " Rebuild Complete.");
    EXPECT_EQ(statuses.size(), 44u);
    EXPECT_TRUE(missing.empty());
    EXPECT_EQ(core::Busy, 0);

    ExpectEveryTagOpens(CatalogueVariant::Main, {});
    // The deleted record is in no tag, though still in the file.
    core::OpenTable("customer", 2, "CODE", 2);
    EXPECT_NE(core::FindRecord("000200", 2), 0);
    EXPECT_EQ(core::FindRecord("000300", 2), 0);
    EXPECT_EQ(table::d4recNoLow(core::DataHandles[2]), 3);
}

// A packed table is never left with an index over the old record numbers, even when the full
// rebuild that follows cannot reach it.
TEST_F(MaintenanceRunsTest, APackedTableHasItsIndexBeforeTheRunLetsGoOfIt) {
    MakeAllTables();
    MakeCustomers();
    BuildIndex("customer", core::TagInfos(core::IndexCatalogue(CatalogueVariant::Main)[0]));
    MaintenanceHooks hooks = Recording();
    hooks.rebuild = [](const core::IndexedTables&) {};
    core::PackTables(CatalogueVariant::Main, hooks);

    core::OpenTable("customer", 2, "CODE", 2);
    ASSERT_EQ(core::FindRecord("000300", 2), 0);
    EXPECT_EQ(table::d4recNoLow(core::DataHandles[2]), 2);
    EXPECT_EQ(core::RecordBuffer, Row("customer", {{"CODE", "000300"}, {"NAME", "Carver"}}));
    EXPECT_NE(core::FindRecord("000200", 2), 0);
    EXPECT_EQ(FileBytes("schedule.dat"), std::string(kToday) + kToday);
}

// The rebuild that follows a pack passes over the tables the pack has just indexed: their index
// files stay as the pack wrote them, and each tag leads to the records a rebuild of its own gives.
TEST_P(MaintenanceRunsBothWays, ThePackRunIndexesEachPackedTableOnce) {
    MakeAllTables();
    MakeCustomers();
    MakeTable("posting", {Row("posting", {{"CODE1", "2000"}, {"DATE", "20261102"}}),
                          Row("posting", {{"CODE1", "1000"}, {"DATE", "20261101"}}, true),
                          Row("posting", {{"CODE1", "1000"}, {"DATE", "20261103"}})});
    const auto& catalogue = core::IndexCatalogue(CatalogueVariant::Main);
    auto entryOf = [&](const std::string& name) {
        return *std::find_if(catalogue.begin(), catalogue.end(),
                             [&](const core::CatalogueEntry& e) { return e.tableName == name; });
    };
    const core::CatalogueEntry reindexedOnly =
        *std::find_if(catalogue.begin(), catalogue.end(), [](const core::CatalogueEntry& e) { return e.packNumber == 0; });
    // Every tag's records in tag order.
    auto tagOrders = [&](const core::CatalogueEntry& entry) {
        std::vector<std::vector<long>> orders;
        for (const auto& tag : entry.tags) {
            core::OpenTable(entry.tableName, 2, tag.name, 2);
            std::vector<long> order;
            for (int rc = table::d4top(core::DataHandles[2]); rc == 0; rc = table::d4skip(core::DataHandles[2], 1))
                order.push_back(table::d4recNoLow(core::DataHandles[2]));
            orders.push_back(order);
            table::code4close(core::CodeBaseHandle);
        }
        return orders;
    };

    // An index file built anew is written aside and renamed into place: a new inode.
    auto inode = [&](const std::string& tableName) {
        struct stat st {};
        return ::stat((folder.path() / (tableName + ".tix")).c_str(), &st) == 0 ? st.st_ino : 0;
    };
    ino_t packedBefore = 0, packedAfter = 0, onlyBefore = 0, onlyAfter = 0;
    MaintenanceHooks hooks = Recording();
    hooks.rebuild = [&](const core::IndexedTables& indexedByPack) {
        packedBefore = inode("customer");
        onlyBefore = inode(reindexedOnly.tableName);
        core::RebuildIndexes(CatalogueVariant::Main, Recording(), indexedByPack);
        packedAfter = inode("customer");
        onlyAfter = inode(reindexedOnly.tableName);
    };
    core::PackTables(CatalogueVariant::Main, hooks);
    EXPECT_NE(packedBefore, 0u);
    EXPECT_EQ(packedAfter, packedBefore);
    EXPECT_NE(onlyAfter, onlyBefore) << reindexedOnly.tableName << " is built by the rebuild";
    // Every table of the catalogue still shows in the rebuild's progress.
    EXPECT_EQ(std::count_if(statuses.begin(), statuses.end(),
                            [](const std::string& s) { return s.find(" Building ") != std::string::npos; }),
              static_cast<long>(catalogue.size()));

    const auto customerOrders = tagOrders(entryOf("customer"));
    const auto postingOrders = tagOrders(entryOf("posting"));
    EXPECT_EQ(customerOrders[0], (std::vector<long>{1, 2}));
    core::RebuildIndexes(CatalogueVariant::Main, {});
    EXPECT_EQ(tagOrders(entryOf("customer")), customerOrders);
    EXPECT_EQ(tagOrders(entryOf("posting")), postingOrders);

    // A rebuild on its own builds every index again.
    const ino_t customerIndex = inode("customer");
    core::RebuildIndexes(CatalogueVariant::Main, {});
    EXPECT_NE(inode("customer"), customerIndex);
}

// One table packed on its own: its index follows at once, nothing else is touched, and the access
// mode is back to shared afterwards.
TEST_F(MaintenanceRunsTest, OneTablePacksOnItsOwn) {
    MakeAllTables({"reps"});
    MakeCustomers();
    const std::string invoices = FileBytes("Invoice.dbf");
    const auto& steps = core::PackOrder(CatalogueVariant::Supervisor);
    auto step = [&](const std::string& name) {
        return *std::find_if(steps.begin(), steps.end(),
                             [&](const core::PackStep& s) { return s.tableName == name; });
    };
    EXPECT_TRUE(core::PackOneTable(step("customer")));
    EXPECT_FALSE(core::PackOneTable(step("reps")));
    EXPECT_EQ(table::code4accessMode(core::CodeBaseHandle, 0), 0);
    EXPECT_EQ(core::DataHandles[1], nullptr);
    EXPECT_EQ(FileBytes("Invoice.dbf"), invoices);
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "schedule.dat"));

    core::OpenTable("customer", 2, "CODE", 2);
    ASSERT_EQ(core::FindRecord("000300", 2), 0);
    EXPECT_EQ(table::d4recNoLow(core::DataHandles[2]), 2);
    EXPECT_EQ(Records("customer").size(), 2u);
}

TEST_F(MaintenanceRunsTest, SupervisorHearsOfMissingTablesExceptSinvServInTheRebuild) {
    MakeAllTables({"oTask", "SinvServ", "CredNote", "Credprod", "Credserv", "Crdeliv", "Genled"});
    core::PackTables(CatalogueVariant::Supervisor, Recording());
    // The pack misses SinvServ (Genled is not packed); the rebuild misses Genled only. The optional
    // tables a folder may lack (the old tasks, the credit notes) are passed over by both.
    EXPECT_EQ(missing, (std::vector<std::string>{"SinvServ", "Genled"}));
    EXPECT_EQ(FileBytes("schedule.dat"), std::string(kToday) + kToday);
}

TEST_F(MaintenanceRunsTest, AMainRebuildUndoesTheSupervisorsKeys) {
    MakeAllTables();
    // One customer's two adjustments of one day, the later number first in the file.
    MakeTable("adjust",
              {Row("adjust", {{"CUSTCODE", "000100"}, {"DATE", "20261201"}, {"NUMBER", "00000009"}}),
               Row("adjust", {{"CUSTCODE", "000100"}, {"DATE", "20261201"}, {"NUMBER", "00000002"}})});
    const std::string fullKey = "000100"
                                "20261201"
                                "00000002";

    struct Case {
        CatalogueVariant variant;
        long adjustmentFound; // by code, date and number 2
        bool oTaskHasJobNum;
    } cases[] = {{CatalogueVariant::Supervisor, 2, true}, {CatalogueVariant::Main, 1, false}};
    for (const auto& c : cases) {
        core::RebuildIndexes(c.variant, {});
        core::OpenTable("adjust", 2, "CODE", 2);
        // The main key holds code and date only, so the number is cut off the sought key.
        ASSERT_EQ(core::FindRecord(fullKey, 2), 0);
        EXPECT_EQ(table::d4recNoLow(core::DataHandles[2]), c.adjustmentFound);
        core::OpenTable("oTask", 3, "GROUP", 3);
        EXPECT_EQ(table::d4tag(core::DataHandles[3], "JOBNUM") != nullptr, c.oTaskHasJobNum);
        table::code4close(core::CodeBaseHandle);
    }
}

} // namespace

namespace {

// Damage the open repairs is repaired by the rebuild too, with the lines the open (or the first
// read through a damaged page) logs: a count below the records raised, a missing index made anew,
// a zeroed page; a sound table's index made again is no news.
TEST_P(MaintenanceRunsBothWays, TheRebuildRepairsWhatTheOpenRepairsWithItsLogLines) {
    MakeAllTables();
    MakeCustomers();
    core::RebuildIndexes(CatalogueVariant::Supervisor, {});
    std::filesystem::remove(folder.path() / "TableRepair.log");
    std::string customer = FileBytes("customer.dbf");
    customer[4] = 1;
    folder.writeFile("customer.dbf", customer);
    std::filesystem::remove(folder.path() / "Job.tix");
    std::string invoiceIndex = FileBytes("Invoice.tix");
    std::fill(invoiceIndex.begin() + 4096, invoiceIndex.begin() + 8192, '\0');
    folder.writeFile("Invoice.tix", invoiceIndex);

    core::RebuildIndexes(CatalogueVariant::Supervisor, Recording());
    std::string log = FileBytes("TableRepair.log");
    std::vector<std::string> lines;
    for (size_t at = 0, end; (end = log.find("\r\n", at)) != std::string::npos; at = end + 2)
        lines.push_back(log.substr(at + 20, end - at - 20)); // without the date and time
    std::sort(lines.begin(), lines.end());
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "Invoice: index rebuilt: the index file is damaged",
                         "Job: index made anew: there was no index file",
                         "customer: the header counts 1 record, the file holds 3: raised the count to 3"}));
    EXPECT_EQ(Records("customer").size(), 3u);
    for (const char* name : {"customer", "Job", "Invoice"}) {
        const table::TableCheck check = table::CheckTable(folder.prefix() + name);
        EXPECT_TRUE(check.ok() && check.repairOnOpen.empty() && check.dataRepairOnOpen.empty()) << name;
    }
    core::OpenTable("customer", 2, "CODE", 2);
    EXPECT_EQ(core::FindRecord("000300", 2), 0);
}

// An index file bigger than the rebuild reads at once (1 MB) is looked at whole: a sound one made
// again is no news, and one whose page well past the first MB was zeroed, or had its count lowered,
// is logged as damaged, by the rebuild run and by the pack run.
TEST_P(MaintenanceRunsBothWays, TheRebuildFindsADamagedPageAnywhereInABigIndex) {
    MakeAllTables();
    std::vector<std::string> rows;
    for (int n = 1; n <= 20000; ++n) {
        const std::string code = std::to_string(100000 + n);
        rows.push_back(Row("customer", {{"CODE", code}, {"NAME", "Name " + code}, {"SEARCHKEY", "KEY " + code}}));
    }
    MakeTable("customer", rows);
    core::RebuildIndexes(CatalogueVariant::Main, {});
    std::filesystem::remove(folder.path() / "TableRepair.log");

    core::RebuildIndexes(CatalogueVariant::Main, Recording());
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "TableRepair.log")) << FileBytes("TableRepair.log");

    // The last page zeroed, or its count lowered: a tree page still, which only its checksum
    // tells from a sound one.
    bool zeroed = true;
    const auto damage = [&] {
        std::string index = FileBytes("customer.tix");
        ASSERT_GT(index.size(), (size_t(1) << 20) + 4096) << "more than one piece, the damage past the first";
        if (zeroed)
            std::fill(index.end() - 4096, index.end(), '\0');
        else
            --index[index.size() - 4096 + 2];
        folder.writeFile("customer.tix", index);
    };
    const auto expectLoggedOnceAndFound = [&] {
        const std::string log = FileBytes("TableRepair.log");
        EXPECT_NE(log.find("customer: index rebuilt: the index file is damaged"), std::string::npos) << log;
        EXPECT_EQ(log.find("\r\n"), log.size() - 2) << "one line";
        core::OpenTable("customer", 2, "CODE", 2);
        EXPECT_EQ(core::FindRecord("119999", 2), 0);
        EXPECT_EQ(table::d4recNoLow(core::DataHandles[2]), 19999);
        core::CloseAllTables();
        std::filesystem::remove(folder.path() / "TableRepair.log");
    };
    for (bool z : {true, false}) {
        SCOPED_TRACE(z ? "zeroed" : "count lowered");
        zeroed = z;
        damage();
        core::RebuildIndexes(CatalogueVariant::Main, Recording());
        expectLoggedOnceAndFound();
        damage();
        core::PackTables(CatalogueVariant::Main, Recording());
        expectLoggedOnceAndFound();
    }
}

} // namespace
