/*
 * Builds the state the product tests run in: a fixed date, a signed-in user, a blank configuration
 * record and indexed tables in a temporary folder. SetUp runs the base fixture first, because the
 * table helpers build their paths from its folder, and then fills the core globals that TearDown
 * partly resets. Tables are created and read back through short-lived engine handles, apart from
 * the slots that core::OpenTable fills, so Stored reports what is in the files. The two Elsewhere
 * methods share one helper that changes a record behind the back of the code under test.
 */
#include "products_fixture.h"

#include "core/gst_rates.h"
#include "core/maintenance/index_catalogue.h"
#include "core/numbered_files.h"
#include "core/tests/within_update.h"
#include "core/update_lock.h"
#include "platform/table/table.h"
#include "records/config1.h"
#include "testing/fixture_tables.h"

namespace products_tests {
namespace {

// Folds only A to Z, so other bytes must match exactly. It lets a layout and a catalogue entry
// that spell a table name in different case still find each other.
bool SameLetters(std::string a, std::string b) {
    auto lower = [](std::string s) {
        for (char& c : s)
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        return s;
    };
    return lower(std::move(a)) == lower(std::move(b));
}

} // namespace

std::string Row(const records::Layout& layout, const Fields& fields) {
    return testing_support::Record(layout, fields);
}

void ProductsTest::SetUp() {
    DataFolderTest::SetUp();
    core::SetClockForTesting(kToday);
    core::Today = kToday;
    core::FinYearStart = "20240701";
    core::PrevFinYearStart = "20230701";
    core::UserId = "AD";
    core::UserLevel = 1;
    core::ConfigRecord1 = std::string(256, ' ');
    core::ProdSrchCaller = 0;
    core::PickedText.clear();
    core::MasterRecord.clear();
    core::WorkRecord.clear();
}

void ProductsTest::TearDown() {
    core::SetClockForTesting("");
    core::ConfigRecord1.clear();
    core::UserLevel = 0;
    core::ProdSrchCaller = 0;
    DataFolderTest::TearDown();
}

// The table must exist before d4open, and the index is built from rows already in place. A failed
// ASSERT leaves only this method; the calling SetUp goes on.
void ProductsTest::MakeIndexedTable(const records::Layout& layout, const std::vector<std::string>& rows) {
    testing_support::MakeTable(folder.prefix(), layout, rows);
    const core::CatalogueEntry* entry = nullptr;
    // There is no break, so the last matching entry wins; with no match the pointer stays null and
    // the assertion below names the layout.
    for (const auto& e : core::IndexCatalogue(core::CatalogueVariant::Main))
        if (SameLetters(e.tableName, layout.name())) entry = &e;
    ASSERT_NE(entry, nullptr) << layout.name();
    table::Code4* cb = table::code4initVB();
    table::code4safety(cb, 0);
    table::Data4* d = table::d4open(cb, folder.prefix() + layout.name());
    ASSERT_NE(d, nullptr);
    EXPECT_NE(table::i4create(d, folder.prefix() + layout.name(), core::TagInfos(*entry)), nullptr);
    table::code4initUndo(cb);
}

void ProductsTest::OpenGst(const std::string& rate) {
    std::string period = rate;
    // Fixes the rate at four characters: "10" becomes "10  ", and with the eight-digit start date
    // and eight blanks that makes the 20 bytes given to OpenDataFile as record length.
    period.resize(4, ' ');
    folder.writeFile("gst.dat", period + "20000701" + std::string(8, ' '));
    core::OpenDataFile("gst.dat", core::kGstRateFile, 20);
}

void ProductsTest::SetRounding(char wholesale, char retail) {
    records::BusinessDetails.set(core::ConfigRecord1, "RoundWholesale", std::string(1, wholesale));
    records::BusinessDetails.set(core::ConfigRecord1, "RoundRetail", std::string(1, retail));
}

std::vector<std::string> ProductsTest::Stored(const records::Layout& layout) const {
    std::vector<std::string> rows;
    table::Code4* cb = table::code4initVB();
    table::Data4* d = table::d4open(cb, folder.prefix() + layout.name());
    if (d) {
        // Records count from 1, so record r lands at index r - 1. An unreadable one gets a
        // placeholder to keep later positions right; a table that does not open gives an empty
        // list.
        for (long r = 1; r <= table::d4recCount(d); ++r)
            rows.push_back(table::d4go(d, r) == 0 ? table::d4recordLow(d) : "(unreadable)");
    }
    table::code4initUndo(cb);
    return rows;
}

namespace {

// Runs `change` on record `recordNo` of the table through a handle of its own; 0 when done.
template <class Change>
int ChangeElsewhere(const std::string& path, long recordNo, Change change) {
    core_tests::WithinUpdate lock; // another desk's update
    table::Code4* cb = table::code4initVB();
    table::Data4* d = table::d4open(cb, path);
    // Gives 1 when the table or record cannot be reached, otherwise the callback's own result,
    // which is 2 in both callers when the engine refuses the change.
    const int rc = d && table::d4go(d, recordNo) == 0 ? change(d) : 1;
    table::code4initUndo(cb);
    return rc;
}

} // namespace

int ProductsTest::SetElsewhere(const records::Layout& layout, long recordNo, const char* field,
                               const std::string& value) const {
    return ChangeElsewhere(folder.prefix() + layout.name(), recordNo, [&](table::Data4* d) {
        std::string rec = table::d4recordLow(d);
        layout.set(rec, field, value);
        table::d4recordLow(d) = rec;
        return table::d4writeVB(d, recordNo) == 0 ? 0 : 2;
    });
}

int ProductsTest::DeleteElsewhere(const records::Layout& layout, long recordNo) const {
    return ChangeElsewhere(folder.prefix() + layout.name(), recordNo,
                           [](table::Data4* d) { return table::d4delete(d) == 0 ? 0 : 2; });
}

} // namespace products_tests
