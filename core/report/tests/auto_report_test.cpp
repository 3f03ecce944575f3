/*
 * Checks the date range of each automatic report pass and the copying of a finished pass over a
 * numbered report. The period cases are pure date strings, while the copy cases build report and
 * index files in a ReportFolder and compare their bytes afterwards. A copy answers with an empty
 * string on success and with a message otherwise.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "core/report/auto_report.h"
#include "report_fixture.h"

namespace {

using report_tests::ReportFolder;

TEST(AutoReportPeriod, EachPassRunsFromItsStartToToday) {
    struct Case {
        const char* today;
        const char* pass1;
        const char* pass2;
        const char* pass3;
    };
    // Pass 1 starts on the first of the month, pass 2 on the latest 1 July and passes 3 and 4 on 1
    // January. So 30-06-2024 still gives 20230701 for pass 2, while 03-07-2024 gives 20240701.
    const Case cases[] = {
        {"20240315", "20240301", "20230701", "20240101"}, {"20240703", "20240701", "20240701", "20240101"},
        {"20240630", "20240601", "20230701", "20240101"}, {"20240101", "20240101", "20230701", "20240101"},
        {"20241231", "20241201", "20240701", "20240101"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.today);
        EXPECT_EQ(core::AutoReportPeriod(c.today, "1").first, c.pass1);
        EXPECT_EQ(core::AutoReportPeriod(c.today, "2").first, c.pass2);
        EXPECT_EQ(core::AutoReportPeriod(c.today, "3").first, c.pass3);
        EXPECT_EQ(core::AutoReportPeriod(c.today, "4").first, c.pass3);
        for (const char* pass : {"1", "2", "3", "4"})
            EXPECT_EQ(core::AutoReportPeriod(c.today, pass).last, c.today);
    }
}

TEST(CopyAutoReport, PutsThePassReportAndIndexInPlaceOfTheReport) {
    ReportFolder data;
    data.write("abreport2.auto", {"pass two"});
    // The upper-case name must still be found as pass 2's index. The explicit length 4 keeps the
    // zero bytes, at which a plain C string would end.
    data.folder.writeFile("ABREPORT2.IDXA", std::string("\x05\0\0\0", 4));
    data.write("abreport1.fil", {"old report"});
    data.folder.writeFile("abreport1.idx", std::string("\x07\0\0\0\x30\0\0\0", 8));

    EXPECT_EQ(core::CopyAutoReport("2", 1), "");
    EXPECT_EQ(data.folder.readFile("abreport1.fil"), "pass two\r\n");
    // The old index had eight bytes, so four here prove it was replaced whole, with no old record
    // left behind the new one.
    EXPECT_EQ(data.folder.readFile("abreport1.idx"), std::string("\x05\0\0\0", 4));
    // The pass stays for later activations, and no temporary file is left behind.
    EXPECT_EQ(data.folder.readFile("abreport2.auto"), "pass two\r\n");
    int files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(data.folder.path()))
        ++files;
    // The pass's two files and the report's two.
    EXPECT_EQ(files, 4);
}

TEST(CopyAutoReport, APassNeverProducedLeavesTheReportAsItWas) {
    ReportFolder data;
    data.write("abreport1.fil", {"old report"});
    data.folder.writeFile("abreport1.idx", std::string("\x07\0\0\0", 4));
    // Only the report, only the index, neither; another user's pass does not count.
    data.write("abreport3.auto", {"three"});
    data.folder.writeFile("abreport2.idxA", std::string("\x05\0\0\0", 4));
    data.write("cdreport4.auto", {"four"});
    data.folder.writeFile("cdreport4.idxA", std::string("\x05\0\0\0", 4));
    for (const char* pass : {"3", "2", "1", "4"}) {
        SCOPED_TRACE(pass);
        EXPECT_EQ(core::CopyAutoReport(pass, 1),
                  std::string("AutoReport ") + pass + " has not been produced!");
    }
    // Checked after all four refusals, so a half-present pass must not have replaced even one file
    // of the pair.
    EXPECT_EQ(data.folder.readFile("abreport1.fil"), "old report\r\n");
    EXPECT_EQ(data.folder.readFile("abreport1.idx"), std::string("\x07\0\0\0", 4));
}

} // namespace
