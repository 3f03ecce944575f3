/*
 * Checks how the next customer and rep codes are chosen, how a free record is found for reuse, and
 * how balance, email, rep and type are read out of a customer record. The table tests make a
 * table, open it in a numbered slot of core::DataHandles and call the function on that slot, and
 * the looped ones close the tables before the next case. The field checks need no data folder and
 * work on one blank record that is overwritten field by field.
 */
#include "main/customers/customer_codes.h"

#include "core/table_access.h"
#include "customer_fixture.h"
#include "core/customer_fields.h"
#include "records/delivery_instructions.h"
#include "records/reps.h"

using customer_tests::CustomerRow;
using testing_support::Record;

namespace {

class CustomerCodes : public customer_tests::CustomerTest {};

TEST_F(CustomerCodes, NewCustomerTakesTheLastCodePlusOneAndReusesAFreeRecord) {
    // A record coded 000000 is free, and freeRecordNo is its place counted from 1, or 0 when there
    // is none. With 1, 2, 4 and 999999 in use, one past the last code would need a seventh digit,
    // so the lowest unused code, 000003, is expected instead.
    struct Case {
        const char* name;
        std::vector<std::string> codes; // in record order
        std::string code;
        long freeRecordNo;
    } cases[] = {
        {"empty table", {}, "000001", 0},
        {"cash customer only", {"$$$$$$"}, "000001", 0},
        {"free record in between", {"000001", "000000", "000002"}, "000003", 2},
        {"free record only", {"000000"}, "000001", 1},
        {"last code in use", {"000001", "000002", "999999"}, "000003", 0},
        {"gap after the top", {"999999", "000002", "000001", "000000", "000004"}, "000003", 4},
    };
    for (const auto& c : cases) {
        std::vector<std::string> rows;
        for (const auto& code : c.codes)
            rows.push_back(CustomerRow(code, "K" + code));
        Make(records::Customer, rows);
        core::OpenTable("customer", 1, "SEARCHKEY", 21);
        // The table is opened with SEARCHKEY and CODE is only looked up here, so the d4tagSelected
        // check below holds only if NextCustomerCode selects the code tag itself.
        core::TagHandles[1] = table::d4tag(core::DataHandles[1], "CODE");
        const customers::NewCustomerCode next = customers::NextCustomerCode();
        EXPECT_EQ(next.code, c.code) << c.name;
        EXPECT_EQ(next.freeRecordNo, c.freeRecordNo) << c.name;
        EXPECT_EQ(table::d4tagSelected(core::DataHandles[1]), core::TagHandles[1]) << c.name;
        core::CloseAllTables();
    }
}

TEST_F(CustomerCodes, NewRepTakesTheFirstUnusedCode) {
    // Rep codes are three characters, right-aligned. With 1 and 10 stored the answer is 2, so a
    // gap is taken before the number after the highest.
    struct Case {
        std::vector<std::string> codes;
        std::string code;
        long freeRecordNo;
    } cases[] = {
        {{}, "  1", 0},
        {{"  1", "  2", "  4"}, "  3", 0},
        {{"  2", "000", "  1"}, "  3", 2},
        {{"  1", " 10"}, "  2", 0},
    };
    for (const auto& c : cases) {
        std::vector<std::string> rows;
        for (const auto& code : c.codes)
            rows.push_back(Record(records::Reps, {{"CODE", code}, {"NAME", "Rep"}}));
        Make(records::Reps, rows);
        core::OpenTable("reps", 2, "CODE", 2);
        EXPECT_EQ(customers::NextRepCode(2), c.code);
        EXPECT_EQ(customers::FreeRecordNumber(2, records::kFreeRepCode), c.freeRecordNo);
        core::CloseAllTables();
    }
}

TEST_F(CustomerCodes, FreeDeliveryInstructionIsFoundAndTheBufferIsLeftAlone) {
    Make(records::Cdeliv, {Record(records::Cdeliv, {{"CUSTCODE", "000004"}, {"DESCRIPTN", "Rear door"}}),
                           Record(records::Cdeliv, {{"CUSTCODE", "000000"}}),
                           Record(records::Cdeliv, {{"CUSTCODE", "000010"}, {"DESCRIPTN", "Loading dock"}})});
    core::OpenTable("Cdeliv", 11, "CODE", 11);
    // A known value in the shared buffer shows whether the search reads records into it.
    core::RecordBuffer = "kept";
    EXPECT_EQ(customers::FreeRecordNumber(11, "000000"), 2);
    EXPECT_EQ(core::RecordBuffer, "kept");
}

TEST(CustomerFields, BalanceEmailRepAndType) {
    std::string record = records::Customer.blankRecord();
    records::Customer.set(record, "CURRENT", "    100.25");
    records::Customer.set(record, "DAYS30", "    -50.50");
    records::Customer.set(record, "DAYS90", "      n/a ");
    records::Customer.set(record, "EMAIL", "receivables@harbourside-frame-makers1.co");
    records::Customer.set(record, "EMAIL2", "m.au");
    // 100.25 - 50.50 gives 49.75, as the unreadable DAYS90 adds nothing. The address is longer
    // than the 40 characters of EMAIL and runs on in EMAIL2, so the two are joined without a gap.
    EXPECT_DOUBLE_EQ(core::CustomerBalance(record), 49.75);
    EXPECT_EQ(core::CustomerEmail(record), "receivables@harbourside-frame-makers1.com.au");

    const std::vector<std::string> reps = {"No Rep Specified", "  1 Jo Citizen", "  4 Al Brown"};
    // Entry 0 stands for no rep, and a blank, zero or unlisted code falls back to it. Alignment
    // does not matter: both forms of 4 give place 2.
    struct RepCase {
        const char* code;
        int index;
    } repCases[] = {{"  4", 2}, {"4  ", 2}, {"  1", 1}, {"   ", 0}, {"  0", 0}, {"  9", 0}};
    for (const auto& c : repCases) {
        records::Customer.set(record, "REPCODE", c.code);
        EXPECT_EQ(core::RepListIndex(reps, record), c.index) << c.code;
    }

    // Characters that are not digits are passed over, so X7 gives 7 and 1- gives 1. A type beyond
    // the list gives 0: 99 fits a list of 100 but not one of 50.
    struct TypeCase {
        const char* type;
        int listCount, index;
    } typeCases[] = {{"05", 100, 5}, {"99", 100, 99}, {"99", 50, 0},
                     {"X7", 100, 7}, {"  ", 100, 0},  {"1-", 100, 1}};
    for (const auto& c : typeCases) {
        records::Customer.set(record, "CUSTTYPE", c.type);
        EXPECT_EQ(core::CustomerTypeIndex(record, c.listCount), c.index) << c.type;
    }
}

} // namespace
