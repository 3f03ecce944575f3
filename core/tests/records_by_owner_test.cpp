/*
 * Checks that RecordsByOwner, which reads a table whole and groups its records by an owner field,
 * gives the same records in the same order as seeking the owner along the table's tag. Walked does
 * the seek and skip and serves as the yardstick, and Given collects what RecordsByOwner returns.
 * The fixture fills an expense and an invoice line table so that file order, key order and
 * deletions all matter. A last test makes sure that the whole read does not change the tag
 * selected in the slot.
 */
#include "core/records_by_owner.h"

#include "catalogue_tables.h"
#include "core/formats.h"
#include "core/table_access.h"
#include "data_folder_fixture.h"
#include "platform/table/table.h"
#include "records/expense.h"
#include "records/sinvprod.h"

using testing_support::Record;

namespace {

// Each number serves both as the table slot and as the tag slot in OpenTable.
constexpr int kExpenses = 1;
constexpr int kLines = 2;

std::string Expense(const std::string& supplier, const std::string& date, const std::string& number,
                    const std::string& details, bool deleted = false) {
    std::string r = Record(records::Expense,
                           {{"SUPPCODE", supplier}, {"DATE", date}, {"INVNUM", number}, {"DETAILS", details}});
    if (deleted) r[0] = '*';
    return r;
}

std::string Line(const std::string& number, const std::string& product, bool deleted = false) {
    std::string r = Record(records::SinvProd, {{"INVNUM", number}, {"PRODCODE", product}});
    if (deleted) r[0] = '*';
    return r;
}

class RecordsByOwnerTest : public core_tests::DataFolderTest {
  protected:
    void SetUp() override {
        DataFolderTest::SetUp();
        // Stored out of key order, owners among each other, equal keys, deleted records.
        core_tests::MakeCatalogueTable(
            folder.prefix(), records::Expense,
            {Expense("000002", "20240301", "B", "two late"), Expense("000001", "20240301", "Z", "one first z"),
             Expense("000001", "20240101", "A", "one early"), Expense("000002", "20240101", "A", "two deleted", true),
             Expense("000001", "20240301", "A", "one a, first"), Expense("000003", "        ", "C", "three undated"),
             Expense("000001", "20240301", "A", "one a, second"), Expense("000002", "20231231", "X", "two early"),
             Expense("000001", "20240301", "Z", "one second z")});
        core_tests::MakeCatalogueTable(folder.prefix(), records::SinvProd,
                                       {Line("INV2", "P1"), Line("INV1", "P1"), Line("INV2", "P2", true),
                                        Line("INV1", "P3"), Line("INV2", "P3"), Line("INV1", "P1")});
        core::OpenTable("Expense", kExpenses, "CODE", kExpenses);
        core::OpenTable("SinvProd", kLines, "INVNUM", kLines);
    }
    void TearDown() override {
        // The tables are closed before the base class takes down the folder they lie in.
        core::CloseAllTables();
        DataFolderTest::TearDown();
    }

    // The records a walk along the slot's selected tag gives from a seek of `owner` while its
    // key begins with it.
    static std::vector<std::string> Walked(int slot, const std::string& owner, const core::RecordsByOwner::Keep& keep) {
        std::vector<std::string> records;
        table::Data4* d = core::Slot(slot);
        for (int rc = table::d4seek(d, owner); rc == 0; rc = table::d4skip(d, 1)) {
            const std::string record = core::GetRecord(slot);
            // Byte 0 is the deletion flag, so the comparison starts at 1. This works only where
            // the owner is the first field of the record, as SUPPCODE and INVNUM are here.
            if (record.compare(1, owner.size(), owner) != 0) break;
            // An empty Keep converts to false and lets every record through. A rejected record is
            // skipped without ending the walk, since later ones of the same owner may pass.
            if (!keep || keep(record)) records.push_back(record);
        }
        return records;
    }
    static std::vector<std::string> Given(const core::RecordsByOwner& byOwner, const std::string& owner) {
        std::vector<std::string> records;
        // Of yields views, which are copied into strings so that the result can be compared and
        // kept on its own.
        for (std::string_view record : byOwner.Of(owner))
            records.emplace_back(record);
        return records;
    }
};

// Each owner's records come in the order the tag gives them (key, then record number), the
// deleted ones left out, whether kept whole or filtered; an owner without records gets none.
TEST_F(RecordsByOwnerTest, EachOwnersRecordsComeInTheTagsOrder) {
    // Dates are yyyymmdd text, so comparing text compares dates. Supplier 000002 loses its
    // 20231231 record, and 000003 loses its only one, because blanks sort before digits.
    const core::RecordsByOwner::Keep from2024 = [](std::string_view r) {
        return records::Expense.get(r, "DATE") >= "20240101";
    };
    for (const core::RecordsByOwner::Keep& keep : {core::RecordsByOwner::Keep{}, from2024}) {
        SCOPED_TRACE(keep ? "from 2024" : "all");
        const core::RecordsByOwner expenses(kExpenses, records::Expense, "SUPPCODE", {"DATE", "INVNUM"}, keep);
        for (const std::string owner : {"000001", "000002", "000003", "000004"}) {
            SCOPED_TRACE(owner);
            EXPECT_EQ(Given(expenses, owner), Walked(kExpenses, owner, keep));
        }
        std::vector<std::string> details;
        for (const std::string& r : Given(expenses, "000001"))
            details.push_back(core::TrimRight(records::Expense.get(r, "DETAILS")));
        // Spelled out so that the test does not rest on Walked alone. The two records with date
        // 20240301 and number A have equal keys and come in file order, as do the two with Z. All
        // five are from 2024, so the list holds with and without the filter.
        EXPECT_EQ(details, (std::vector<std::string>{"one early", "one a, first", "one a, second", "one first z",
                                                     "one second z"}));
        EXPECT_TRUE(Given(expenses, "000004").empty());
        // A seek would accept 00000 as the beginning of 000001, but the look-up by owner must not.
        EXPECT_TRUE(Given(expenses, "00000").empty()) << "an owner is its field's full width";
    }

    // No further order fields are given, so all lines of one invoice have equal keys and come by
    // record number.
    const core::RecordsByOwner lines(kLines, records::SinvProd, "INVNUM");
    for (const std::string owner : {"INV1    ", "INV2    ", "INV3    "}) {
        SCOPED_TRACE(owner);
        EXPECT_EQ(Given(lines, owner), Walked(kLines, owner, {}));
    }
    // INV2 has three lines, of which P2 is deleted. The check also has to stop the test before
    // element 1 is read from a shorter list.
    ASSERT_EQ(Given(lines, "INV2    ").size(), 2u);
    EXPECT_EQ(records::SinvProd.get(Given(lines, "INV2    ")[1], "PRODCODE"), "P3       ");
}

// Reading the table whole leaves the slot on the tag it had.
TEST_F(RecordsByOwnerTest, TheSlotKeepsItsTag) {
    const core::RecordsByOwner expenses(kExpenses, records::Expense, "SUPPCODE", {"DATE", "INVNUM"});
    table::Data4* d = core::Slot(kExpenses);
    // Goes to the first record along the selected tag. Under CODE that is supplier 000001's
    // earliest expense; in file order it would be "two late".
    ASSERT_EQ(table::d4top(d), 0);
    EXPECT_EQ(core::TrimRight(records::Expense.get(core::GetRecord(kExpenses), "DETAILS")), "one early");
}

} // namespace
