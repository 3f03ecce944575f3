/*
 * Checks where the fields of the customer and its related tables stand, and the two customer
 * helpers that depend on those places. The first test looks fields up by name and compares them
 * with literal numbers, so a change of one width shows up in the fields after it. The other two
 * start from a blank customer record, change a few bytes and read the result back through the
 * layout or a helper.
 */
#include <gtest/gtest.h>

#include "records/custadd.h"
#include "records/customer.h"
#include "records/delivery_instructions.h"
#include "records/reps.h"
#include "records/town.h"

namespace {

using records::Customer;

// One expected field. The position counts from 1 with the deletion flag as byte 1, so the first
// field of a record stands at 2.
struct Placed {
    const records::Layout* layout;
    const char* field;
    int position;
    int width;
};

TEST(CustomerLayouts, FieldsStandWhereEveryReaderLooksForThem) {
    // The list is a selection, not a full tiling: ADDR1 ends at 74 and the next customer row is
    // ADDR4 at 125. A field left out is still covered in part, since a change in its width moves
    // the rows behind it.
    const Placed cases[] = {
        {&Customer, "CODE", 2, 6},
        {&Customer, "SEARCHKEY", 8, 10},
        {&Customer, "NAME", 18, 32},
        {&Customer, "ADDR1", 50, 25},
        {&Customer, "ADDR4", 125, 10},
        {&Customer, "PHONE1", 135, 14},
        {&Customer, "FAX", 163, 14},
        {&Customer, "EMAIL", 177, 40},
        {&Customer, "CONTACT", 217, 30},
        {&Customer, "ABN", 247, 14},
        {&Customer, "TERMS", 261, 16},
        {&Customer, "REPCODE", 277, 3},
        {&Customer, "FILL280", 280, 1},
        {&Customer, "CUSTTYPE", 281, 2},
        {&Customer, "CREDLIMIT", 283, 5},
        {&Customer, "FILL288", 288, 1},
        {&Customer, "EMAIL2", 289, 4},
        {&Customer, "HEADOFFICE", 293, 6},
        {&Customer, "LAYOUT", 299, 1},
        {&Customer, "ADDRTYPE", 300, 1},
        {&Customer, "NOTE1", 301, 20},
        {&Customer, "NOTE2", 321, 20},
        {&Customer, "FILL341", 341, 4},
        {&Customer, "BANK", 345, 14},
        {&Customer, "BRANCH", 359, 20},
        {&Customer, "DRAWER", 379, 25},
        {&Customer, "TRADE", 404, 1},
        {&Customer, "CURRENT", 405, 10},
        {&Customer, "DAYS90", 435, 10},
        {&Customer, "LMCURRENT", 445, 10},
        {&Customer, "LMDAYS90", 475, 10},
        {&Customer, "ONCONSIGN", 485, 10},
        {&Customer, "REPCOMM", 495, 4},
        {&Customer, "INACTIVE", 499, 1},
        {&Customer, "ZONE", 500, 1},
        {&records::CustAdd, "SEARCHKEY", 8, 10},
        {&records::CustAdd, "ACCCONTACT", 18, 32},
        {&records::CustAdd, "ACCPHONE", 50, 14},
        {&records::CustAdd, "ACCEMAIL", 64, 50},
        {&records::CustAdd, "CHECKNOTES", 114, 1},
        {&records::CustAdd, "EMAILSTMT", 115, 1},
        {&records::CustAdd, "TRADE", 116, 1},
        {&records::Cdeliv, "CUSTCODE", 2, 6},
        {&records::Cdeliv, "DESCRIPTN", 8, 110},
        {&records::Sdeliv, "SUPPCODE", 2, 6},
        {&records::Sdeliv, "DESCRIPTN", 8, 110},
        {&records::Reps, "CODE", 2, 3},
        {&records::Reps, "POSTCODE", 105, 10},
        {&records::Reps, "PHONE1", 115, 12},
        {&records::Reps, "OWED", 151, 10},
        {&records::Reps, "EMAIL", 161, 40},
        {&records::Town, "TOWN", 2, 34},
        {&records::Town, "PCODE", 36, 4},
    };
    for (const auto& c : cases) {
        const records::Field& f = c.layout->field(c.field);
        EXPECT_EQ(f.position, c.position) << c.layout->name() << "." << c.field;
        EXPECT_EQ(f.length, c.width) << c.layout->name() << "." << c.field;
    }
    // The widths catch a change behind the last field listed. For Customer, ZONE at 500 with width
    // 1 is the final byte; for Town, PCODE at 36 with width 4 ends at 39.
    EXPECT_EQ(Customer.recordWidth(), 500);
    EXPECT_EQ(records::CustAdd.recordWidth(), 256);
    EXPECT_EQ(records::Cdeliv.recordWidth(), 118);
    EXPECT_EQ(records::Sdeliv.recordWidth(), 118);
    EXPECT_EQ(records::Reps.recordWidth(), 200);
    EXPECT_EQ(records::Town.recordWidth(), 39);
}

// The address is stored in two fields that do not adjoin, EMAIL (40 bytes at 177) and EMAIL2 (4
// bytes at 289). The first case has 44 characters, so it fills both and leaves "m.au" for the
// second.
TEST(CustomerLayouts, EmailSplitsAfterFortyCharacters) {
    struct Case {
        std::string email, first, second;
    } cases[] = {
        {"receivables@harbourside-frame-makers1.com.au", "receivables@harbourside-frame-makers1.co", "m.au"},
        {std::string(40, 'a'), std::string(40, 'a'), "    "},
        {"jo@kew.au", "jo@kew.au" + std::string(31, ' '), "    "},
    };
    for (const auto& c : cases) {
        std::string record = Customer.blankRecord();
        // Old text in the second field must be blanked when a shorter address is saved, or its
        // tail would be joined to the new one.
        Customer.set(record, "EMAIL2", "old!");
        records::SetCustomerEmail(record, c.email);
        EXPECT_EQ(Customer.get(record, "EMAIL"), c.first) << c.email;
        EXPECT_EQ(Customer.get(record, "EMAIL2"), c.second) << c.email;
    }
}

// The index is the letter's code less 64, so A gives 1 and D gives 4. It counts only when LAYOUT
// holds an asterisk: " C" gives 0, not 3.
TEST(CustomerLayouts, AddressTypeCountsOnlyInTheCurrentLayout) {
    struct Case {
        // With 5 entries the valid indexes are 0 to 4. E would be 5, one past the end, and gives
        // -1, while a blank or @ gives 0.
        const char* layoutAndType;
        int listCount, index;
    } cases[] = {
        {"*A", 5, 1},
        {"*D", 5, 4},
        {"*E", 5, -1},
        {"*@", 5, 0},
        {"* ", 5, 0},
        // An older record holds a card type where the address type would be.
        {"12", 5, 0},
        {" C", 5, 0},
    };
    for (const auto& c : cases) {
        std::string record = Customer.blankRecord();
        // Offset 298 is position 299, so the two characters land in LAYOUT and ADDRTYPE.
        record.replace(298, 2, c.layoutAndType);
        EXPECT_EQ(records::AddressTypeIndex(record, c.listCount), c.index) << c.layoutAndType;
        EXPECT_EQ(records::IsCurrentCustomerLayout(record), c.layoutAndType[0] == '*') << c.layoutAndType;
    }
}

} // namespace
