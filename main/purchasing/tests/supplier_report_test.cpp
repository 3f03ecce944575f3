/*
 * Checks the supplier list report in two parts. The first test parses descriptor texts from
 * kSupplierReportFields and lays them out without a table or file, then compares end, font size,
 * page width and layout line. The second opens the table the fixture filled, writes the report
 * once per filter case to a TAB file and reads the codes back from it. Each case starts from a
 * fresh choice, so it states just what differs from the defaults.
 */
#include "main/purchasing/supplier_report.h"

#include <gtest/gtest.h>

#include <functional>

#include "core/field_descriptor.h"
#include "core/report/column_report.h"
#include "core/report/report_files.h"
#include "supplier_report_fixture.h"

namespace {

using namespace purchasing_tests;

class SuppRepTest : public SupplierReportTest {};

TEST(SupplierColumns, TheListAndItsLayout) {
    const auto& lines = purchasing::kSupplierReportFields;
    EXPECT_EQ(lines.front(), "CODE            (2,6,6)");
    EXPECT_EQ(lines[kBalance], "Balance         (315,10,10)+1");
    EXPECT_EQ(lines.back(), "On Order        (315,10,10)");

    // Parses the descriptors at the given places, with '+' as the marker to look for, and lays
    // them out in that order.
    auto layout = [&](std::vector<int> places) {
        std::vector<core::FieldDescriptor> fields;
        for (int i : places)
            fields.push_back(core::ParseFieldDescriptor(lines[static_cast<size_t>(i)], "+"));
        return core::LayOutColumns(std::move(fields));
    };
    struct Case {
        std::vector<int> places;
        int end, fontSize, pageWidth;
        const char* head; // the start of the layout line
    } cases[] = {
        {{kCode}, 9, 9, 11, " 9 11  2 6"},
        {{kCode, kName}, 40, 9, 42, " 9 42  2 6  930"},
        {{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18}, 338, 7, 340, " 7340  2 6  910"},
    };
    for (const Case& c : cases) {
        const core::ReportColumns columns = layout(c.places);
        EXPECT_EQ(columns.end, c.end);
        EXPECT_EQ(columns.fontSize, c.fontSize);
        EXPECT_EQ(columns.pageWidth, c.pageWidth);
        // rfind from place 0 can match only at the start, so this is a prefix test. In " 9 42  2 6
        // 930" the font size 9 and page width 42 come first, then start and width of each column:
        // 2 and 6, then 9 and 30.
        EXPECT_EQ(columns.layoutLine.rfind(c.head, 0), 0u) << columns.layoutLine;
    }
    EXPECT_EQ(layout({kBalance}).fields[0].marker, '+');
    EXPECT_EQ(layout({kOnOrder}).fields[0].marker, 0);
}

// The codes each choice lists, from the TAB file's first column.
TEST_F(SuppRepTest, EachFilterLeavesOutItsSuppliers) {
    ASSERT_TRUE(purchasing::OpenSupplierReportTable());
    using Choice = purchasing::SupplierReportChoice;
    // The post code To leaves its own value out, while name To SMITH still takes the supplier
    // named smith. 000002 has its -4.00 in DAYS90 alone and passes balance To -4, so the older
    // buckets count; the 123.45 on order of 000005 does not, since it passes balance To 0.
    struct Case {
        const char* what;
        std::function<void(Choice&)> set;
        Lines listed;
    } cases[] = {
        {"defaults: inactive and the free record left out", [](Choice&) {}, {"000001", "000002", "000003", "000005"}},
        {"inactive only", [](Choice& c) { c.activeOnly = false, c.inactiveOnly = true; }, {"000004"}},
        {"neither tick", [](Choice& c) { c.activeOnly = false; }, {"000001", "000002", "000003", "000004", "000005"}},
        {"code range", [](Choice& c) { c.codeFrom = "2", c.codeTo = "000003"; }, {"000002", "000003"}},
        {"search key, any case", [](Choice& c) { c.searchKeyFrom = "b", c.searchKeyTo = "smith"; }, {"000002", "000005"}},
        {"post code To 3000 leaves 3000 out", [](Choice& c) { c.postcodeTo = "3000"; }, {"000001", "000005"}},
        {"post code To 3001 takes it", [](Choice& c) { c.postcodeFrom = "2001", c.postcodeTo = "3001"; }, {"000002"}},
        {"name From SMITH", [](Choice& c) { c.nameFrom = "SMITH"; }, {"000002", "000003"}},
        {"name To SMITH", [](Choice& c) { c.nameTo = "SMITH"; }, {"000001", "000002", "000005"}},
        {"contact", [](Choice& c) { c.contactFrom = "b", c.contactTo = "JO BROWN"; }, {"000001"}},
        {"balance From", [](Choice& c) { c.balanceFrom = "0.01"; }, {"000001"}},
        {"balance To, no number reads 0", [](Choice& c) { c.balanceTo = "abc"; }, {"000002", "000003", "000005"}},
        {"balance To with a leading number", [](Choice& c) { c.balanceTo = "-4x"; }, {"000002"}},
        {"containing, inside an amount", [](Choice& c) { c.containing = "20.5  "; }, {"000001"}},
        {"containing, any case", [](Choice& c) { c.containing = "freight"; }, {"000005"}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        Choice c;
        // With the code as sole column, a data line starts with its six characters; the filters
        // still test fields that are not printed.
        c.descriptors = {std::string(purchasing::kSupplierReportFields[kCode])};
        c.tabFile = true;
        k.set(c);
        core::ReportWriter out;
        ASSERT_TRUE(out.Create(folder.prefix() + "run.tab"));
        const long count = purchasing::WriteSupplierReport(c, out, {});
        // Closed before the file is read back, so that buffered lines are in it.
        out.Close();
        Lines codes;
        const Lines lines = folder.readLines("run.tab");
        for (size_t i = 1; i < lines.size(); ++i)
            codes.push_back(lines[i].substr(0, 6));
        EXPECT_EQ(codes, k.listed);
        EXPECT_EQ(count, static_cast<long>(codes.size()));
    }
}

} // namespace
