/*
 * Checks the merge that lets two desks save the same record without undoing each other's work.
 * MergeEdits takes the record as loaded, as edited and as now stored, and the difference between
 * the first two decides which fields replace the stored ones. WriteMerged does the same on a table
 * slot, after making sure that the record is still there and still carries the same key. The
 * fixture plays the other desk by writing through a second table handle between the load and the
 * save.
 */
#include "core/record_merge.h"

#include "core/table_access.h"
#include "core/tests/within_update.h"
#include "core/update_lock.h"
#include "data_folder_fixture.h"
#include "testing/fixture_tables.h"

using testing_support::Record;

namespace {

const records::Layout kCard("card", {{"CODE", 'C', 6}, {"PHONE", 'C', 8}, {"ADDR", 'C', 10}, {"BAL", 'N', 8, 2}});

// Gives a whole record with the deletion flag in byte 0 and the fields after it, which is why the
// tests mark a card deleted by setting byte 0 to '*'. Balances are written right-aligned to the 8
// characters of BAL.
std::string Card(const std::string& code, const std::string& phone, const std::string& addr,
                 const std::string& balance = "    0.00") {
    return Record(kCard, {{"CODE", code}, {"PHONE", phone}, {"ADDR", addr}, {"BAL", balance}});
}

TEST(MergeEdits, OnlyTheFieldsTheScreenChangedReplaceWhatIsStored) {
    const std::string loaded = Card("000001", "5550001", "1 Old Rd", "   10.00");
    struct Case {
        const char* what;
        // A field counts as changed when it differs from loaded, not from stored. With only ADDR
        // edited, the stored PHONE 5550009 and balance 40.00 survive although the edited record
        // still shows 5550001 and 10.00.
        std::string edited;
        std::string stored;
        std::string expected;
    };
    const Case cases[] = {
        {"nothing touched keeps every stored change", loaded, Card("000001", "5550009", "1 Old Rd", "   40.00"),
         Card("000001", "5550009", "1 Old Rd", "   40.00")},
        {"a changed field beside another desk's change", Card("000001", "5550001", "2 New Rd", "   10.00"),
         Card("000001", "5550009", "1 Old Rd", "   40.00"), Card("000001", "5550009", "2 New Rd", "   40.00")},
        {"both desks changed one field: this later save wins", Card("000001", "5550002", "1 Old Rd", "   10.00"),
         Card("000001", "5550009", "1 Old Rd", "   10.00"), Card("000001", "5550002", "1 Old Rd", "   10.00")},
        {"a field cleared on the screen is cleared", Card("000001", "", "1 Old Rd", "   10.00"),
         Card("000001", "5550001", "1 Old Rd", "   40.00"), Card("000001", "", "1 Old Rd", "   40.00")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(core::MergeEdits(kCard, loaded, c.edited, c.stored), c.expected) << c.what;

    std::string deleted = Card("000001", "5550001", "1 Old Rd");
    deleted[0] = '*';
    // Neither loaded nor edited is flagged, so the '*' can come only from the stored record: a
    // save does not bring a deleted card back.
    EXPECT_EQ(core::MergeEdits(kCard, loaded, loaded, deleted)[0], '*') << "the flag is the stored one";
    EXPECT_TRUE(core::FieldEdited(kCard, "ADDR", loaded, Card("000001", "5550001", "9 Rd", "   10.00")));
    EXPECT_FALSE(core::FieldEdited(kCard, "PHONE", loaded, Card("000001", "5550001", "9 Rd", "   10.00")));
}

class WriteMergedTest : public core_tests::DataFolderTest {
  protected:
    void SetUp() override {
        DataFolderTest::SetUp();
        testing_support::MakeTable(folder.prefix(), kCard, {Card("000001", "5550001", "1 Old Rd", "   10.00")});
        // Slot 1 is the one the tests pass to WriteMerged, so the handle has to be in place before
        // the first call.
        core::DataHandles[1] = table::d4open(core::CodeBaseHandle, folder.prefix() + "card");
    }
    // Another desk's write of record 1, through a handle of its own.
    void StoreElsewhere(const std::string& record) {
        core_tests::WithinUpdate lock;
        // A Code4 of its own keeps this table handle and its record buffer apart from those of
        // slot 1, so WriteMerged has to read the file again to see the change.
        table::Code4* cb = table::code4initVB();
        table::Data4* d = table::d4open(cb, folder.prefix() + "card");
        ASSERT_EQ(table::d4go(d, 1), 0);
        // Replaces the record with its flag byte, so the same helper can store a deleted card.
        table::d4recordLow(d) = record;
        ASSERT_EQ(table::d4writeVB(d, 1), 0);
        table::code4initUndo(cb);
    }
    std::string Stored() {
        table::Code4* cb = table::code4initVB();
        table::Data4* d = table::d4open(cb, folder.prefix() + "card");
        // Gives an empty string when the record cannot be reached, which then fails the
        // comparison; an ASSERT is possible only in a function returning void.
        std::string record = table::d4go(d, 1) == 0 ? table::d4recordLow(d) : "";
        table::code4initUndo(cb);
        return record;
    }
};

TEST_F(WriteMergedTest, KeepsAnotherDesksChangeAndRefusesARecordGoneMeanwhile) {
    core::UpdateLockHold update; // the steps of a save, within its update
    const std::string loaded = Card("000001", "5550001", "1 Old Rd", "   10.00");
    StoreElsewhere(Card("000001", "5550009", "1 Old Rd", "   40.00"));
    // The first 1 is the slot and the second the record number. ADDR comes from the screen, PHONE
    // and BAL from the other desk.
    EXPECT_EQ(core::WriteMerged(1, 1, kCard, "CODE", loaded, Card("000001", "5550001", "2 New Rd", "   10.00")),
              core::MergeOutcome::Written);
    EXPECT_EQ(Stored(), Card("000001", "5550009", "2 New Rd", "   40.00"));
    EXPECT_EQ(core::RecordBuffer, Stored());

    // The place now holds another card: nothing written over it.
    StoreElsewhere(Card("000002", "5550002", "Elsewhere"));
    // The stored CODE is 000002 while the loaded one is 000001, so the record number alone does
    // not identify the card.
    EXPECT_EQ(core::WriteMerged(1, 1, kCard, "CODE", loaded, Card("000001", "5550001", "3 Rd", "   10.00")),
              core::MergeOutcome::Gone);
    std::string deleted = Card("000001", "5550009", "2 New Rd", "   40.00");
    deleted[0] = '*';
    StoreElsewhere(deleted);
    // Here the CODE matches again, so the deletion flag alone must lead to Gone.
    EXPECT_EQ(core::WriteMerged(1, 1, kCard, "CODE", loaded, Card("000001", "5550001", "3 Rd", "   10.00")),
              core::MergeOutcome::Gone);
    EXPECT_EQ(Stored(), deleted);
    EXPECT_EQ(core::WriteMerged(1, 7, kCard, "CODE", loaded, loaded), core::MergeOutcome::Gone) << "no such record";
}

} // namespace
