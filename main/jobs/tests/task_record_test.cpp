/*
 * Checks how a 500-byte task record is split into components and put together again, and how its
 * price moves between wholesale and trade. Loading fills the shared TaskElements, the record
 * buffer and, for a valid task number, the per-task quantity and framed size; packing builds the
 * bytes from a header and the components. HeaderOf takes the framed size from the per-task array,
 * so a record must be loaded before its header is made. The shared arrays outlive a test, which is
 * why the fixture clears them first. The price tests convert a record in place.
 */
#include "main/jobs/task_record.h"

#include <gtest/gtest.h>

#include "core/formats.h"
#include "core/run_state.h"
#include "costing_fixture.h"
#include "jobs_fixture.h"
#include "records/task.h"

using jobs::TaskElements;
using jobs_tests::Put;

namespace {

class TaskRecordTest : public ::testing::Test {
  protected:
    void SetUp() override {
        TaskElements = {};
        jobs::TaskQuantities = {};
        jobs::JobTaskList = {};
        jobs::CurrentTaskNo = 3;
        jobs::TaskFormLoaded = 0;
    }
    void TearDown() override {
        jobs::CurrentTaskNo = 0;
        jobs::TaskFormLoaded = 0;
    }

    // The header values the task screen would give for `record`.
    static jobs::TaskHeader HeaderOf(const std::string& record, double typedPrice) {
        jobs::TaskHeader h;
        h.taskNo = jobs::CurrentTaskNo;
        // Offsets here count from 0 while Put counts from 1, so offset 11 is position 12.
        h.productCode = record.substr(11, 9);
        h.description = record.substr(20, 32);
        // Only the first four characters come from the record; the text after them must not reach
        // the packed bytes, or the round trip would differ.
        h.groupEntry = record.substr(52, 4) + " Framed prints";
        h.priceLevel = record[60] == '1' ? 1 : 0;
        h.cost = core::NumericValue(record.substr(61, 8));
        h.priceEx = core::NumericValue(record.substr(69, 8));
        h.gst = core::NumericValue(record.substr(77, 8));
        h.hangingIndex = jobs::HangingIndex(record[202]);
        h.framedSize = jobs::JobTaskList[static_cast<size_t>(jobs::CurrentTaskNo)];
        h.freeText = record.substr(443, 54);
        h.typedPrice = typedPrice;
        return h;
    }
};

// Every component filled, laid out by position alone.
std::string FullRecord() {
    // Widths are fixed: a board takes 30 bytes (code 9, flag 1, three sizes of 4, cost 8), a
    // moulding 17 and a fillet 18. Four mouldings from 224 therefore end at 291, and component 10
    // starts at 292. A text of another length would shift the fields written with it.
    std::string r(500, ' ');
    Put(r, 10, "03");
    Put(r, 12, "FRAME01  ");
    Put(r, 21, "Sunset print, double matt");
    Put(r, 53, " 120");
    Put(r, 57, "   2");
    Put(r, 61, "1");
    Put(r, 62, "   45.10   99.00    9.90");
    Put(r, 86, "PRINT    Y 500 400");
    Put(r, 104, "MB100    Y  50  60  40    3.25");
    Put(r, 134, "MB200    N  10  10  10    1.50");
    Put(r, 164, "MB300        5   5   5    0.75");
    // The 3 after the nine-character code is the hanging option at position 203, not part of
    // component 5.
    Put(r, 194, "SPACER1  3");
    Put(r, 208, "   68x   58x   3");
    Put(r, 224, "ML20        12.40ML30         8.00ML40         6.10ML50         2.00");
    Put(r, 292, "OBJ1     ");
    Put(r, 301, "FIL1     2    4.40FIL2     1    3.30");
    Put(r, 337, "GL2MM        7.70BB3MM        2.20");
    Put(r, 371, "H04    5.00Z      1.00");
    Put(r, 393, "ITEM17     ITEM18     ");
    Put(r, 415, "HOOK        4    0.80    1.20");
    Put(r, 444, "Float the print, signature visible");
    // Position 498 is the dash of component 20, 499 that of component 21, and 500 marks a typed
    // price.
    Put(r, 498, "- #");
    return r;
}

// The field checks pin the positions, and the byte comparison at the end catches a field that
// packing drops or moves. The typed price of 99.0 is what brings back the # in the last byte.
TEST_F(TaskRecordTest, FullRecordUnpacksByPositionAndPacksBackByteForByte) {
    const std::string record = FullRecord();
    jobs::LoadTaskComponents(record, jobs::CurrentTaskNo);

    EXPECT_EQ(core::RecordBuffer, record);
    const auto& e = TaskElements;
    EXPECT_EQ(e[1].CompQty, 2);
    EXPECT_EQ(jobs::TaskQuantities[3], 2);
    EXPECT_EQ(e[1].CompCode, "PRINT    ");
    EXPECT_EQ(e[1].CompFlag, "Y");
    EXPECT_EQ(e[1].CompTop, 500);
    EXPECT_EQ(e[1].CompSide, 400);
    EXPECT_EQ(e[2].CompCode, "MB100    ");
    EXPECT_EQ(e[2].CompFlag, "Y");
    EXPECT_EQ(e[2].CompTop, 50);
    EXPECT_EQ(e[2].CompBottom, 60);
    EXPECT_EQ(e[2].CompSide, 40);
    EXPECT_DOUBLE_EQ(e[2].CompCost, 3.25);
    EXPECT_EQ(e[4].CompCode, "MB300    ");
    EXPECT_DOUBLE_EQ(e[4].CompCost, 0.75);
    EXPECT_EQ(e[5].CompCode, "SPACER1  ");
    EXPECT_EQ(jobs::JobTaskList[3], "   68x   58x   3");
    EXPECT_EQ(e[6].CompCode, "ML20     ");
    EXPECT_DOUBLE_EQ(e[6].CompCost, 12.40);
    EXPECT_EQ(e[9].CompCode, "ML50     ");
    EXPECT_DOUBLE_EQ(e[9].CompCost, 2.00);
    EXPECT_EQ(e[10].CompCode, "OBJ1     ");
    EXPECT_EQ(e[11].CompMattNo, 2);
    EXPECT_DOUBLE_EQ(e[12].CompCost, 3.30);
    EXPECT_EQ(e[13].CompCode, "GL2MM    ");
    EXPECT_DOUBLE_EQ(e[14].CompCost, 2.20);
    // The three stored characters come back padded to nine, like the other codes.
    EXPECT_EQ(e[15].CompCode, "H04      ");
    EXPECT_EQ(e[16].CompCode, "Z        ");
    EXPECT_DOUBLE_EQ(e[16].CompCost, 1.00);
    EXPECT_EQ(e[17].CompCode, "ITEM17   ");
    EXPECT_EQ(e[18].CompCode, "ITEM18   ");
    EXPECT_EQ(e[19].CompCode, "HOOK     ");
    EXPECT_EQ(e[19].CompQty, 4);
    EXPECT_DOUBLE_EQ(e[20].CompCost, 0.80);
    // This code and the next come from single bytes, so a blank one gives an empty string and not
    // nine blanks.
    EXPECT_EQ(e[20].CompCode, "-");
    EXPECT_EQ(e[21].CompCode, "");
    EXPECT_DOUBLE_EQ(e[21].CompCost, 1.20);

    EXPECT_EQ(jobs::PackTaskRecord(HeaderOf(record, 99.0), TaskElements), record);
    EXPECT_EQ(records::Task.recordWidth(), 500);
}

TEST_F(TaskRecordTest, BlankNumbersUnpackToZeroAndZerosPackAsBlanks) {
    std::string record = FullRecord();
    Put(record, 57, "    ");
    Put(record, 96, "        ");
    // Position 114 starts the first board's top, bottom and side, four characters each.
    Put(record, 104 + 10, "            ");
    Put(record, 424, "    ");
    // The leftover 9 shows that a blank field overwrites the old quantity with 0.
    TaskElements[1].CompQty = 9;
    jobs::LoadTaskComponents(record, jobs::CurrentTaskNo);
    EXPECT_EQ(TaskElements[1].CompQty, 0);
    EXPECT_EQ(jobs::TaskQuantities[3], 0);
    EXPECT_EQ(TaskElements[1].CompTop, 0);
    EXPECT_EQ(TaskElements[2].CompBottom, 0);
    EXPECT_EQ(TaskElements[19].CompQty, 0);
    EXPECT_EQ(jobs::PackTaskRecord(HeaderOf(record, 99.0), TaskElements), record);
}

// Codes may come back empty or as NULs, so the check is only that nothing else is left after
// trimming. Numbers read as 0, and the framed size passes through unchanged both ways.
TEST_F(TaskRecordTest, RecordNeverWrittenHasNoCodesAndKeepsItsFramedSizeNuls) {
    const std::string nuls(500, '\0');
    jobs::LoadTaskComponents(nuls, jobs::CurrentTaskNo);
    for (int k = 1; k <= 21; ++k) {
        EXPECT_EQ(core::Trim(TaskElements[static_cast<size_t>(k)].CompCode).find_first_not_of('\0'),
                  std::string::npos)
            << k;
        EXPECT_EQ(TaskElements[static_cast<size_t>(k)].CompQty, 0) << k;
        EXPECT_EQ(TaskElements[static_cast<size_t>(k)].CompCost, 0.0) << k;
    }
    EXPECT_EQ(jobs::JobTaskList[3], std::string(16, '\0'));

    jobs::TaskHeader header;
    header.taskNo = 3;
    header.framedSize = jobs::JobTaskList[3];
    const std::string packed = jobs::PackTaskRecord(header, TaskElements);
    // A shorter string could make the substr calls below throw, so the size is asserted first.
    ASSERT_EQ(packed.size(), 500u);
    EXPECT_EQ(packed.substr(207, 16), std::string(16, '\0'));
    EXPECT_EQ(packed.substr(56, 4), "    "); // quantity
    EXPECT_EQ(packed.substr(202, 1), "0");   // no hanging option
    EXPECT_EQ(packed.substr(497, 3), "   "); // flags and fixed price
}

TEST_F(TaskRecordTest, StoredFieldsOnlyAreReplaced) {
    // The record has no place for these four fields in these components, so loading leaves them
    // alone. Code that needs an empty set must clear TaskElements before loading, as SetUp does.
    TaskElements[1].CompCost = 7.5;
    TaskElements[5].CompTop = 9;
    TaskElements[17].CompCost = 2.25;
    TaskElements[3].CompMaterial = 1.5;
    jobs::LoadTaskComponents(FullRecord(), jobs::CurrentTaskNo);
    EXPECT_DOUBLE_EQ(TaskElements[1].CompCost, 7.5);
    EXPECT_EQ(TaskElements[5].CompTop, 9);
    EXPECT_DOUBLE_EQ(TaskElements[17].CompCost, 2.25);
    EXPECT_DOUBLE_EQ(TaskElements[3].CompMaterial, 1.5);
}

// The per-task arrays take the record at the task number given, whatever task the job screen
// has in hand: a task costed away from the screens (0) leaves them as they are.
TEST_F(TaskRecordTest, PerTaskArraysOnlyForTasksOneTo250) {
    for (int taskNo : {0, 251, -1}) {
        jobs::TaskQuantities[0] = 77;
        jobs::TaskQuantities[3] = 5;
        jobs::LoadTaskComponents(FullRecord(), taskNo);
        EXPECT_EQ(jobs::TaskQuantities[0], 77) << taskNo;
        EXPECT_EQ(jobs::TaskQuantities[3], 5) << taskNo << ": not the job screen's task";
        EXPECT_EQ(TaskElements[1].CompQty, 2) << taskNo;
    }
    // CurrentTaskNo is still 3, so a value in element 250 shows that the argument picks the
    // element.
    jobs::LoadTaskComponents(FullRecord(), 250);
    EXPECT_EQ(jobs::TaskQuantities[250], 2);
    EXPECT_EQ(jobs::JobTaskList[250], "   68x   58x   3");
}

// The hanging option comes back as the task screen's list selection; nothing else is moved.
TEST_F(TaskRecordTest, HangingOptionComesBackAsTheListSelection) {
    std::string record = FullRecord();
    // The index is the stored character less '1': '3' gives 2, and '<', eleven places after '1',
    // gives 11. A '0', a blank and a NUL all give -1, which packs as '0', so the blank and the NUL
    // do not survive a round trip.
    const std::vector<std::pair<char, int>> cases = {{'0', -1}, {' ', -1}, {'\0', -1},
                                                     {'1', 0},  {'3', 2},  {'<', 11}};
    for (const auto& [stored, index] : cases) {
        record[202] = stored;
        EXPECT_EQ(jobs::LoadTaskComponents(record, jobs::CurrentTaskNo), index) << int(stored);
        jobs::TaskHeader h = HeaderOf(record, 99.0);
        EXPECT_EQ(jobs::PackTaskRecord(h, TaskElements)[202], index < 0 ? '0' : stored) << int(stored);
    }
}

// H041 loses its fourth character because the field holds three. An empty code packs as a blank
// flag, while "-x" still counts as a dash by its first character. A typed price of 0.05 sets the
// last mark and 0.04 does not.
TEST_F(TaskRecordTest, PackCutsSpecialCodesAndSetsFlags) {
    jobs::LoadTaskComponents(FullRecord(), jobs::CurrentTaskNo);
    TaskElements[15].CompCode = "H041     ";
    TaskElements[20].CompCode = "";
    TaskElements[21].CompCode = "-x";
    jobs::TaskHeader h = HeaderOf(FullRecord(), 0.04);
    std::string packed = jobs::PackTaskRecord(h, TaskElements);
    EXPECT_EQ(packed.substr(370, 11), "H04    5.00");
    EXPECT_EQ(packed.substr(497, 3), " - ");
    h.typedPrice = 0.05;
    EXPECT_EQ(jobs::PackTaskRecord(h, TaskElements)[499], '#');
}

// The largest number with a per-task element, 250, is FA and still fits positions 10 and 11.
TEST_F(TaskRecordTest, TaskNumberIsTwoHexDigits) {
    for (const auto& [taskNo, text] :
         std::vector<std::pair<int, std::string>>{{1, "01"}, {16, "10"}, {250, "FA"}}) {
        jobs::TaskHeader h;
        h.taskNo = taskNo;
        EXPECT_EQ(jobs::PackTaskRecord(h, TaskElements).substr(9, 2), text);
    }
}

// The price level a copied task takes, as the job screen's F6 and the task screen's "Get Original
// details" both convert it: groups 1 (trade markup 25) and 2 (10) are in slot 3, group 9 is not.
class TaskPriceLevelTest : public jobs_tests::CostingTest {
  protected:
    // The customer's level and the GST rate are globals and would carry over into later tests.
    void TearDown() override {
        jobs::CustomerPriceLevel = 0;
        core::GstRate = 0;
        CostingTest::TearDown();
    }
};

TEST_F(TaskPriceLevelTest, PriceAtTheCustomersLevelToWholeTradeDollarsOrExactWholesale) {
    struct Case {
        int customerLevel;
        char storedLevel;
        const char* group;
        const char* price;
        const char* priceAfter;
        const char* gstAfter;
    };
    // Group 2 adds a tenth: 45.00 becomes 49.50 and then 50.00. Group 1 adds a quarter: 0.40
    // becomes 0.50 and then 1.00. Going down divides by the same factor: 10.00 / 1.1 = 9.0909,
    // stored as 9.09 with GST 0.91.
    const Case cases[] = {
        // Up to trade: whole dollars, halves away from zero, so a credit mirrors its charge.
        {1, '0', "   2", "   45.00", "   50.00", "    5.00"}, // 49.50
        {1, '0', "   2", "  -45.00", "  -50.00", "   -5.00"},
        {1, '0', "   2", "   13.99", "   15.00", "    1.50"}, // 15.389
        {1, '0', "   2", "  -10.40", "  -11.00", "   -1.10"}, // -11.44
        {1, '0', "   2", "  -13.99", "  -15.00", "   -1.50"},
        {1, '0', "   1", "   12.00", "   15.00", "    1.50"},
        {1, '0', "   1", "    0.40", "    1.00", "    0.10"}, // 0.50
        {1, '0', "   1", "   -0.40", "   -1.00", "   -0.10"}, // -0.50
        {1, '0', "   1", "   -0.39", "    0.00", "    0.00"}, // -0.4875
        {1, '0', "   2", "    0.00", "    0.00", "    0.00"},
        {1, '0', "   9", "   45.00", "   45.00", "    4.50"}, // no group: no markup
        // Down to wholesale: exactly, the money fields to the cent.
        {0, '1', "   2", "   55.00", "   50.00", "    5.00"},
        {0, '1', "   2", "  -55.00", "  -50.00", "   -5.00"},
        {0, '1', "   2", "   10.00", "    9.09", "    0.91"},
        {0, '1', "   2", "    0.00", "    0.00", "    0.00"},
        // Already at the customer's level: as stored.
        {1, '1', "   2", "   45.00", "   45.00", "    9.99"},
        {0, '0', "   2", "  -45.00", "  -45.00", "    9.99"},
    };
    core::GstRate = 0.1;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "level " << c.customerLevel << " group" << c.group << " price" << c.price);
        jobs::CustomerPriceLevel = c.customerLevel;
        std::string task(500, ' ');
        Put(task, 53, c.group);
        Put(task, 61, std::string(1, c.storedLevel));
        Put(task, 62, "    4.00");
        Put(task, 70, c.price);
        // No converted case expects a GST of 9.99, so finding it afterwards shows that the field
        // was left alone.
        Put(task, 78, "    9.99");
        const std::string before = task;
        jobs::ConvertTaskToPriceLevel(task);
        EXPECT_EQ(task.substr(69, 8), c.priceAfter);
        EXPECT_EQ(task.substr(77, 8), c.gstAfter);
        EXPECT_EQ(task[60], c.customerLevel == 1 ? '1' : '0');
        // The pieces joined here leave out position 61 and positions 70 to 85, the level, price
        // and GST, which are the only bytes allowed to change.
        EXPECT_EQ(task.substr(0, 60) + task.substr(61, 8) + task.substr(85),
                  before.substr(0, 60) + before.substr(61, 8) + before.substr(85))
            << "cost and all else stay";
    }
}

} // namespace
