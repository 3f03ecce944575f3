#include "core/sought_records.h"

#include "catalogue_tables.h"
#include "core/formats.h"
#include "core/run_state.h"
#include "core/table_access.h"
#include "core/update_lock.h"
#include "data_folder_fixture.h"
#include "records/customer.h"

using testing_support::Record;

namespace {

constexpr int kSlot = 1;

std::string Customer(const std::string& code, const std::string& name, bool deleted = false) {
    std::string r = Record(records::Customer, {{"CODE", code}, {"NAME", name}});
    if (deleted) r[0] = '*';
    return r;
}

class SoughtRecordsTest : public core_tests::DataFolderTest {
  protected:
    void SetUp() override {
        DataFolderTest::SetUp();
        // Out of code order, a code twice (a seek finds the first), a deleted record.
        core_tests::MakeCatalogueTable(folder.prefix(), records::Customer,
                                       {Customer("000007", "Seventh"), Customer("000002", "Second, deleted", true),
                                        Customer("000003", "Third"), Customer("000001", "First"),
                                        Customer("000003", "Third again"), Customer("000009", "Ninth")});
        core::OpenTable("customer", kSlot, "CODE", kSlot);
        core::TakeTag(kSlot, "SEARCHKEY", 21);
    }
    void TearDown() override {
        core::CloseAllTables();
        DataFolderTest::TearDown();
    }
};

// Whether a run seeks each key or reads the table whole after the first keys, every key gives
// what FindRecord gives: the record and found, or blanks; RecordBuffer holds it after.
TEST_F(SoughtRecordsTest, ReadingTheWholeTableFindsWhatSeeksFind) {
    const std::vector<std::string> keys = {"000001", "000003", "000004", "000002", "000009", "000007",
                                           "000001", "00000",  "",       "000003", "000008", "00000777"};
    struct Expected {
        std::int16_t result;
        std::string record;
    };
    std::vector<Expected> expected;
    for (const std::string& key : keys) {
        const std::int16_t result = core::FindRecord(key, kSlot);
        expected.push_back({result, core::RecordBuffer});
    }
    ASSERT_EQ(core::TrimRight(records::Customer.get(expected[1].record, "NAME")), "Third");
    ASSERT_NE(expected[3].result, 0) << "the deleted record is not under the tag";

    for (size_t readWholeAfter : {size_t{0}, size_t{2}, size_t{1000}}) {
        SCOPED_TRACE(readWholeAfter);
        core::SoughtRecords sought(kSlot, core::CustomerCodeKey, readWholeAfter);
        for (size_t i = 0; i < keys.size(); ++i) {
            SCOPED_TRACE(keys[i]);
            core::RecordBuffer = "left over";
            bool found = false;
            const std::string& record = sought.Find(keys[i], &found);
            EXPECT_EQ(found, expected[i].result == 0);
            EXPECT_EQ(record, expected[i].record);
            EXPECT_EQ(core::RecordBuffer, expected[i].record);
        }
        // The table's tag is the one selected before.
        EXPECT_EQ(core::FindRecord("000009", kSlot), 0);
    }
}

// The keys sought before the whole read answer as they did then, though the table changed in
// between (a record renamed, a key added), and the read answers the rest; a view gives what a
// look-up gives, leaving RecordBuffer alone where the whole read answers.
TEST_F(SoughtRecordsTest, KeysSoughtBeforeTheWholeReadKeepTheirAnswers) {
    core::UpdateLockHold update; // the steps of a save, within its update
    core::SoughtRecords sought(kSlot, core::CustomerCodeKey, 2);
    const std::string first = sought.Find("000001");
    const std::string blank = sought.Find("000004");
    ASSERT_EQ(core::TrimRight(records::Customer.get(first, "NAME")), "First");
    core::RecordBuffer = Customer("000001", "First, renamed");
    core::WriteRecord(kSlot, 4);
    core::RecordBuffer = Customer("000004", "Fourth");
    core::WriteRecord(kSlot, 0);

    struct Case {
        std::string key;
        bool found;
        std::string name;
    };
    const Case cases[] = {{"000003", true, "Third"},  {"000001", true, "First"}, {"000004", false, ""},
                          {"000009", true, "Ninth"},  {"000008", false, ""},     {"000001", true, "First"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        bool found = !c.found;
        const std::string record = sought.Find(c.key, &found);
        EXPECT_EQ(found, c.found);
        EXPECT_EQ(core::TrimRight(records::Customer.get(record, "NAME")), c.name);
        if (!c.found) {
            EXPECT_EQ(record, blank);
        }
        found = !c.found;
        EXPECT_EQ(sought.View(c.key, &found), record);
        EXPECT_EQ(found, c.found);
    }

    // Read whole at once, with nothing sought before: the view leaves RecordBuffer as it was.
    core::SoughtRecords whole(kSlot, core::CustomerCodeKey, 0);
    whole.Find("000009");
    for (const Case& c : {Case{"000001", true, "First, renamed"}, Case{"000004", true, "Fourth"},
                          Case{"000008", false, ""}}) {
        SCOPED_TRACE(c.key);
        core::RecordBuffer = "left over";
        bool found = !c.found;
        EXPECT_EQ(core::TrimRight(records::Customer.get(std::string(whole.View(c.key, &found)), "NAME")), c.name);
        EXPECT_EQ(found, c.found);
        EXPECT_EQ(core::RecordBuffer, "left over");
    }
}

} // namespace
