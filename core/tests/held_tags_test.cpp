#include "core/held_tags.h"

#include "catalogue_tables.h"
#include "core/formats.h"
#include "core/table_access.h"
#include "data_folder_fixture.h"
#include "platform/table/table.h"
#include "records/receipt.h"

using testing_support::Record;

namespace {

constexpr int kSlot = 5;

std::string Receipt(const std::string& code, const std::string& date, const std::string& number,
                    bool deleted = false) {
    std::string r = Record(records::Receipt, {{"CUSTCODE", code}, {"DATE", date}, {"RECEIPTNUM", number}});
    if (deleted) r[0] = '*';
    return r;
}

class HeldTagTest : public core_tests::DataFolderTest {
  protected:
    void TearDown() override {
        core::CloseAllTables();
        DataFolderTest::TearDown();
    }
    // The record numbers a seek of `key` and a walk to the end give along the table's tag.
    static std::vector<long> Sought(const std::string& key) {
        std::vector<long> numbers;
        table::Data4* d = core::Slot(kSlot);
        for (int rc = table::d4seek(d, key); core::Positioned(rc); rc = table::d4skip(d, 1))
            numbers.push_back(table::d4recNoLow(d));
        return numbers;
    }
    static std::vector<long> Held(const core::HeldTag& held, const std::string& key) {
        std::vector<long> numbers;
        for (std::size_t at = held.Seek(key); at < held.size(); ++at) {
            numbers.push_back(held.RecordNo(at));
            table::d4go(core::Slot(kSlot), held.RecordNo(at));
            EXPECT_EQ(held.Record(at), core::GetRecord(kSlot)) << "record " << held.RecordNo(at);
        }
        return numbers;
    }
};

// Records out of key order, equal keys (record order between them), deleted records the tag
// leaves out, a blank date: every seek (whole keys, a code alone, a code and a blank, keys
// between, before and after every key, wider than the key) walks the held entries as the tag.
TEST_F(HeldTagTest, SeeksAndWalksAsTheTagDoes) {
    core_tests::MakeCatalogueTable(
        folder.prefix(), records::Receipt,
        {Receipt("000003", "20240105", "00000001"), Receipt("000001", "20240301", "00000002"),
         Receipt("000003", "20231231", "00000003", true), Receipt("000001", "20240301", "00000004"),
         Receipt("000002", "        ", "00000005"), Receipt("000001", "20240101", "00000006"),
         Receipt("000003", "20240105", "00000007"), Receipt("000001", "20240301", "00000008", true),
         Receipt("000009", "20250101", "00000009")});
    core::OpenTable("receipt", kSlot, "CODE", kSlot);
    const core::HeldTag held(kSlot);
    ASSERT_TRUE(held.held());
    EXPECT_EQ(held.size(), 7u) << "the deleted records are not under the tag";
    for (const std::string key :
         {"", " ", "0", "000001", "000001 ", "00000120240301", "00000120240302", "000002", "000002 ",
          "00000220240101", "000003", "00000320240105", "000004", "000009", "00000920250101", "000010",
          "00000920250101EXTRA", "9"}) {
        SCOPED_TRACE("key '" + key + "'");
        EXPECT_EQ(Held(held, key), Sought(key));
    }
    EXPECT_EQ(Sought("00000120240301"), (std::vector<long>{2, 4, 5, 1, 7, 9}));
}

TEST_F(HeldTagTest, AnEmptyTableOrOneWithoutATagHoldsNothingToWalk) {
    core_tests::MakeCatalogueTable(folder.prefix(), records::Receipt, {Receipt("000001", "20240101", "1", true)});
    core::OpenTable("receipt", kSlot, "CODE", kSlot);
    const core::HeldTag empty(kSlot);
    EXPECT_TRUE(empty.held());
    EXPECT_EQ(empty.Seek("000001"), 0u);
    EXPECT_EQ(empty.size(), 0u);

    table::d4tagSelect(core::Slot(kSlot), nullptr);
    const core::HeldTags tags({kSlot, 7});
    EXPECT_EQ(tags.Of(kSlot), nullptr) << "no tag selected: the slot is sought as before";
    EXPECT_EQ(tags.Of(7), nullptr) << "no table";
}

} // namespace
