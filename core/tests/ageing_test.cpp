/*
 * Checks how an amount is spread over a customer's or supplier's four ageing buckets, first on the
 * record text alone and then through to the stored table. WithBuckets builds both the record a
 * step starts from and the one expected after it, so a comparison covers the whole record and not
 * just the buckets. MasterRecord is a shared global that the ageing calls change in place, so the
 * tests set it before a call. The tests on the stored table also need Today and a customer table
 * open in slot 1.
 */
#include "core/ageing.h"

#include <array>

#include "core/table_access.h"
#include "core/update_lock.h"
#include "data_folder_fixture.h"
#include "testing/fixture_tables.h"

using core::AgeBuckets;
using core::kCustomerParty;
using core::kSupplierParty;
using core::MasterRecord;
using core::UpdateAgeing;
using testing_support::Record;

namespace {

// Only the positions the ageing touches: the code and the four buckets.
const records::Layout kCustomer("customer", {{"CODE", 'C', 6},
                                             {"FILL1", 'C', 255},
                                             {"FILL1B", 'C', 142},
                                             {"CURRENT", 'C', 10},
                                             {"DAYS30", 'C', 10},
                                             {"DAYS60", 'C', 10},
                                             {"DAYS90", 'C', 10},
                                             {"FILL2", 'C', 56}});
// The buckets follow 273 characters of other fields here but 403 in the customer layout. Ageing a
// record with the other side's positions would therefore write into the filler and fail a
// whole-record comparison.
const records::Layout kSupplier("Supplier", {{"CODE", 'C', 6},
                                             {"FILL1", 'C', 267},
                                             {"CURRENT", 'C', 10},
                                             {"DAYS30", 'C', 10},
                                             {"DAYS60", 'C', 10},
                                             {"DAYS90", 'C', 10},
                                             {"FILL2", 'C', 14}});
// The order is that of the bucket numbers passed to AgeBuckets: 0 is CURRENT, 2 is DAYS60, 3 is
// DAYS90.
const char* const kBuckets[] = {"CURRENT", "DAYS30", "DAYS60", "DAYS90"};

using Buckets = std::array<std::string, 4>;

// The two fillers get text, not blanks, so that a write outside the buckets shows when records are
// compared.
std::string WithBuckets(const records::Layout& layout, const std::string& code, const Buckets& b) {
    std::string rec =
        Record(layout, {{"CODE", code}, {"FILL1", "name and address"}, {"FILL2", "last month"}});
    for (size_t i = 0; i < 4; ++i)
        layout.set(rec, kBuckets[i], b[i]);
    return rec;
}

Buckets BucketsOf(const records::Layout& layout, const std::string& rec) {
    Buckets b;
    for (size_t i = 0; i < 4; ++i)
        b[i] = layout.get(rec, kBuckets[i]);
    return b;
}

class AgeingTest : public core_tests::DataFolderTest {
  protected:
    // The base fixture does not clear these two globals, so a notes key or master record would
    // otherwise carry over into the next test.
    void TearDown() override {
        core::NotesKey.clear();
        MasterRecord.clear();
        DataFolderTest::TearDown();
    }
};

// The blank bucket counts as zero and the negative one is subtracted: 10.00 + 2.50 + 0 - 1.25 =
// 11.25.
TEST(AccountBalance, AddsTheFourBucketsOfEitherSide) {
    const Buckets b = {"     10.00", "      2.50", "          ", "     -1.25"};
    EXPECT_DOUBLE_EQ(core::AccountBalance(WithBuckets(kCustomer, "000001", b), kCustomerParty), 11.25);
    EXPECT_DOUBLE_EQ(core::AccountBalance(WithBuckets(kSupplier, "000001", b), kSupplierParty), 11.25);
    EXPECT_DOUBLE_EQ(core::AccountBalance("", kCustomerParty), 0) << "a record cut short holds nothing";
}

// The amount first goes into its own bucket, and a bucket left negative is then met from the
// positive ones, oldest first. With 100.00 and 50.00, a payment of -120 into bucket 0 leaves -20
// there, which takes DAYS30 from 50 to 30. With -250 against 10, 20, 30 and 40, bucket 0 falls to
// -240, the 40, 30 and 20 are used up, and -150 remains as a credit.
TEST_F(AgeingTest, AgeBucketsLetsCreditsMeetTheOldestBalancesFirst) {
    const std::string zero = "      0.00";
    struct Case {
        const char* what;
        const char* notesKey;
        Buckets before;
        double amount;
        int bucket;
        Buckets after;
    } cases[] = {
        {"payment less than the buckets",
         "",
         {"100.00", "50.00", "", ""},
         -120,
         0,
         {zero, "     30.00", zero, zero}},
        {"payment beyond the buckets", "", {"", "", "", "100"}, -150, 0, {"    -50.00", zero, zero, zero}},
        {"a negative bucket before", "", {"", "-20", "", ""}, 100, 0, {"     80.00", zero, zero, zero}},
        {"positive amount, no negative bucket",
         "",
         {"10", "20", "30", "40"},
         5.5,
         2,
         {"     10.00", "     20.00", "     35.50", "     40.00"}},
        {"credit larger than all buckets",
         "",
         {"10", "20", "30", "40"},
         -250,
         0,
         {"   -150.00", zero, zero, zero}},
        {"credit into the oldest bucket",
         "",
         {"100", "", "", "10"},
         -30,
         3,
         {"     80.00", zero, zero, zero}},
        {"blank and non-numeric buckets",
         "",
         {"", "abc", "  ", "-"},
         25,
         1,
         {zero, "     25.00", zero, zero}},
        {"a code in NotesKey",
         "000123",
         {"100.00", "50.00", "", ""},
         -120,
         0,
         {zero, "     30.00", zero, zero}},
        // The side is the caller's to say; a notes key naming the supplier does not move it.
        {"\"Supplier\" in NotesKey",
         "Supplier",
         {"100.00", "50.00", "", ""},
         -120,
         0,
         {zero, "     30.00", zero, zero}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        core::NotesKey = c.notesKey;
        MasterRecord = WithBuckets(kCustomer, "000100", c.before);
        AgeBuckets(c.amount, c.bucket, kCustomerParty);
        EXPECT_EQ(MasterRecord, WithBuckets(kCustomer, "000100", c.after));
    }

    // A supplier's positions are aged; the rest stays.
    MasterRecord = WithBuckets(kSupplier, "000100", {"100.00", "50.00", "", ""});
    // Same figures as the first customer case, so the supplier's side must give the same buckets
    // at its own positions.
    AgeBuckets(-120, 0, kSupplierParty);
    EXPECT_EQ(MasterRecord, WithBuckets(kSupplier, "000100", {zero, "     30.00", zero, zero}));
}

class UpdateAgeingTest : public AgeingTest {
  protected:
    void SetUp() override {
        AgeingTest::SetUp();
        // The rows stand in descending code order, so record order and CODE order differ. 000200
        // has a neighbour on both sides, and a write that hit the wrong record would show.
        stored = {WithBuckets(kCustomer, "000300", {"1", "2", "3", "4"}),
                  WithBuckets(kCustomer, "000200", {"", "", "", ""}),
                  WithBuckets(kCustomer, "000100", {"5", "6", "7", "8"})};
        testing_support::MakeTable(folder.prefix(), kCustomer, stored);
        table::Code4* cb = table::code4initVB();
        table::code4safety(cb, 0);
        table::Data4* d = table::d4open(cb, folder.prefix() + "customer");
        ASSERT_NE(
            table::i4create(d, folder.prefix() + "customer", {{"CODE", "CODE", ".NOT.DELETED()", 0, 0}}),
            nullptr);
        // This instance only built the table and index; it is released before OpenTable opens the
        // same files through CodeBaseHandle.
        table::code4initUndo(cb);
        core::OpenTable("customer", 1, "CODE", 1);
        ASSERT_FALSE(ended());
    }

    // Reads by record number rather than along the tag, so the rows come back in the order of
    // `stored`, and an appended record would lengthen the list.
    std::vector<std::string> StoredCustomers() {
        std::vector<std::string> rows;
        table::Data4* d = core::DataHandles[1];
        for (long r = 1; r <= table::d4recCount(d); ++r) {
            EXPECT_EQ(table::d4go(d, r), 0);
            rows.push_back(table::d4recordLow(d));
        }
        return rows;
    }

    std::vector<std::string> stored;
};

// Buckets go by calendar month, not by days elapsed: seen from 10 January 2024, 15 December is 26
// days back yet falls in DAYS30. Anything three or more months back goes to DAYS90, and so do a
// later month and a blank date.
TEST_F(UpdateAgeingTest, AgesByTheMonthOfTheDateAndRewritesTheMasterRecord) {
    core::UpdateLockHold update; // the steps of a save, within its update
    const std::string zero = "      0.00", ten = "     10.00";
    struct Case {
        const char* today;
        const char* date;
        Buckets after;
    } cases[] = {
        {"20240315", "20240301", {ten, zero, zero, zero}}, {"20240315", "20240229", {zero, ten, zero, zero}},
        {"20240315", "20240131", {zero, zero, ten, zero}}, {"20240315", "20231231", {zero, zero, zero, ten}},
        {"20240315", "20240401", {zero, zero, zero, ten}}, {"20240315", "        ", {zero, zero, zero, ten}},
        {"20240110", "20240102", {ten, zero, zero, zero}}, {"20240110", "20231215", {zero, ten, zero, zero}},
        {"20240110", "20231130", {zero, zero, ten, zero}}, {"20240110", "20231031", {zero, zero, zero, ten}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("today ") + c.today + ", date " + c.date);
        core::Today = c.today;
        // The caller's copy of the record may differ from the stored one: it is written whole.
        MasterRecord = WithBuckets(kCustomer, "000200", {"", "", "", ""});
        // The date makes this text different in every case, so a write that did not happen would
        // leave the previous case's text in the table. The emptied buckets also show that ageing
        // starts from MasterRecord, not from the 10.00 stored a case earlier.
        kCustomer.set(MasterRecord, "FILL1", std::string("changed on ") + c.date);
        UpdateAgeing(10, c.date, kCustomerParty);
        EXPECT_FALSE(ended());
        std::string expected = WithBuckets(kCustomer, "000200", c.after);
        kCustomer.set(expected, "FILL1", std::string("changed on ") + c.date);
        EXPECT_EQ(MasterRecord, expected);
        EXPECT_EQ(core::RecordBuffer, expected);
        EXPECT_EQ(StoredCustomers(), (std::vector<std::string>{stored[0], expected, stored[2]}));
    }
}

// 000250 lies between two stored codes, so a seek can stop on 000300, the first record after the
// key. Taking that for a match would overwrite another customer. The buckets in MasterRecord are
// aged all the same; just the table stays as it was.
TEST_F(UpdateAgeingTest, AMasterRecordNotFoundIsNotWritten) {
    core::Today = "20240315";
    MasterRecord = WithBuckets(kCustomer, "000250", {"", "", "", ""});
    UpdateAgeing(10, "20240301", kCustomerParty);
    EXPECT_FALSE(ended());
    EXPECT_EQ(BucketsOf(kCustomer, MasterRecord),
              (Buckets{"     10.00", "      0.00", "      0.00", "      0.00"}));
    EXPECT_EQ(StoredCustomers(), stored);
}

} // namespace
