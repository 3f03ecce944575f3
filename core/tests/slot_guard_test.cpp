/*
 * Checks SlotGuard, which lets a nested screen use a table slot its caller already occupies and
 * puts the caller's table and tags back when the guard goes out of scope. The fixture opens the
 * caller's town table, and each test creates a guard in an inner block, acts as the nested screen
 * there and looks at the slot after the block. The three cases are a slot emptied for another
 * table, a slot lent with its table still open, and all tables closed meanwhile.
 */
#include "core/slot_guard.h"

#include "catalogue_tables.h"
#include "core/table_access.h"
#include "data_folder_fixture.h"
#include "records/reps.h"
#include "records/town.h"

using testing_support::Record;

namespace {

constexpr int kSlot = 9;

class SlotGuardTest : public core_tests::DataFolderTest {
  protected:
    void SetUp() override {
        DataFolderTest::SetUp();
        core_tests::MakeCatalogueTable(folder.prefix(), records::Town,
                                       {Record(records::Town, {{"TOWN", "KEW"}, {"PCODE", "3101"}}),
                                        Record(records::Town, {{"TOWN", "ALTONA"}, {"PCODE", "3018"}}),
                                        Record(records::Town, {{"TOWN", "MALVERN"}, {"PCODE", "3144"}})});
        core_tests::MakeCatalogueTable(folder.prefix(), records::Reps,
                                       {Record(records::Reps, {{"CODE", "  1"}, {"NAME", "Jo Rep"}})});
        // The caller: town in slot 9 along PCODE (tag slot 19), standing on KEW.
        core::OpenTable("town", kSlot, "TOWN", kSlot);
        callerTable = core::DataHandles[kSlot];
        core::TagHandles[19] = table::d4tag(callerTable, "PCODE");
        // Tag slot 9 holds TOWN, but the caller works along PCODE, so the guard must restore the
        // selected tag as well as the handles.
        table::d4tagSelect(callerTable, core::TagHandles[19]);
        ASSERT_EQ(table::d4seek(callerTable, "3101"), 0);
    }

    // Reads through the saved pointer, not the slot, so it works while the guard has the slot
    // empty.
    std::string CallerTown() { return records::Town.get(table::d4recordLow(callerTable), "TOWN"); }

    table::Data4* callerTable = nullptr;
};

TEST_F(SlotGuardTest, NestedScreenGetsTheSlotAndTheCallerGetsItsTableBack) {
    table::Tag4* pcode = core::TagHandles[19];
    {
        core::SlotGuard guard({kSlot}, {kSlot, 19});
        EXPECT_EQ(core::DataHandles[kSlot], nullptr);
        core::OpenTable("reps", kSlot, "CODE", kSlot);
        // A different handle shows that the caller's table was set aside, not reused.
        ASSERT_NE(core::DataHandles[kSlot], callerTable);
        EXPECT_EQ(core::FindRecord("  1", kSlot), 0);
        // The caller's table was not touched meanwhile.
        EXPECT_EQ(CallerTown().substr(0, 3), "KEW");
    }
    EXPECT_EQ(core::DataHandles[kSlot], callerTable);
    EXPECT_EQ(core::TagHandles[19], pcode);
    // Name order and postcode order are the same for these towns, so this comparison is what tells
    // PCODE from TOWN.
    EXPECT_EQ(table::d4tagSelected(callerTable), pcode);
    EXPECT_EQ(table::d4skip(callerTable, 1), 0);
    // The position was kept too: 3144 follows KEW's 3101, whereas in file order ALTONA would come
    // next.
    EXPECT_EQ(CallerTown().substr(0, 7), "MALVERN") << "still along PCODE from KEW";
}

TEST_F(SlotGuardTest, LentSlotStaysOpenAndGetsItsTagBack) {
    {
        core::SlotGuard guard({kSlot}, {kSlot});
        guard.Lend(kSlot);
        EXPECT_EQ(core::DataHandles[kSlot], callerTable);
        // Needs the TOWN tag still in its tag slot after Lend. In file order the top record would
        // be KEW, not ALTONA.
        table::d4tagSelect(callerTable, core::TagHandles[kSlot]); // the nested screen's own order
        table::d4top(callerTable);
        EXPECT_EQ(CallerTown().substr(0, 6), "ALTONA");
    }
    EXPECT_EQ(core::DataHandles[kSlot], callerTable);
    EXPECT_EQ(table::d4tagSelected(callerTable), core::TagHandles[19]);
    EXPECT_EQ(table::d4top(callerTable), 0);
    EXPECT_EQ(CallerTown().substr(0, 6), "ALTONA") << "3018 is the lowest postcode";
}

TEST_F(SlotGuardTest, AfterEveryTableWasClosedNothingKeptComesBack) {
    {
        core::SlotGuard guard({kSlot}, {kSlot, 19});
        core::OpenTable("reps", kSlot, "CODE", kSlot);
        // Closes the caller's table as well, so callerTable no longer points to an open table and
        // the guard must not put it back.
        core::CloseAllTables();
    }
    EXPECT_EQ(core::DataHandles[kSlot], nullptr);
    EXPECT_EQ(core::TagHandles[19], nullptr);
}

} // namespace
