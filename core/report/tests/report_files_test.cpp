/*
 * Runs the naming, page indexing, opening and line reading of report files against real files in a
 * temporary folder. A test first makes a ReportFolder, because the core functions take folder,
 * user, report number and font size from globals that it sets and later resets. It then writes
 * report bytes, calls the function, and compares the bytes or positions that result. Positions
 * count bytes from 1, so the one just past a file's end is its size plus 1.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "core/report/report_files.h"
#include "testing/child_process.h"
#include "report_fixture.h"

namespace {

using report_tests::NumberedReport;
using report_tests::ReportFolder;

// The 1-based byte position of line k (k = count + 1: just past the end).
std::int32_t PositionOfLine(const std::vector<std::string>& lines, int k) {
    std::int32_t position = 1;
    // The 2 added per line stands for the CR LF that ReportFolder::write puts after it; a file
    // with other line endings needs another sum.
    for (int i = 0; i < k - 1; ++i)
        position += static_cast<std::int32_t>(lines[static_cast<size_t>(i)].size() + 2);
    return position;
}

// Takes the index as bare 32-bit numbers in the machine's byte order, with no header. The division
// drops a tail of fewer than four bytes, and an empty index gives no records.
std::vector<std::int32_t> Records(const std::string& bytes) {
    std::vector<std::int32_t> records(bytes.size() / 4);
    std::memcpy(records.data(), bytes.data(), records.size() * 4);
    return records;
}

TEST(ReportFileNames, CarryUserAndNumberAndAreFoundWhateverTheirCase) {
    ReportFolder data;
    const std::string prefix = data.folder.prefix();
    EXPECT_EQ(core::ReportFileName(87), prefix + "abreport87.fil");
    EXPECT_EQ(core::PageIndexName(200), prefix + "abreport200.idx");
    EXPECT_EQ(core::AutoReportFileName("11"), prefix + "abreport11.auto");
    EXPECT_EQ(core::AutoPageIndexName("3"), prefix + "abreport3.idxA");
    // The names above were asked for while no such file existed and came back in their default
    // spelling. From here a file exists in another case, and its own spelling must be returned, so
    // these writes have to come after those expectations.
    data.write("ABREPORT87.FIL", {"x"});
    data.write("abreport3.idxa", {});
    EXPECT_EQ(core::ReportFileName(87), prefix + "ABREPORT87.FIL");
    EXPECT_EQ(core::AutoPageIndexName("3"), prefix + "abreport3.idxa");
    // With no user logged in, the name loses the user part and starts at "report".
    core::UserId.clear();
    EXPECT_EQ(core::ReportFileName(9), prefix + "report9.fil");
}

TEST(IndexReportFile, OneRecordPerScreenPageFromLineFive) {
    struct Case {
        int fontSize;
        int body;
        int linesPerPage;
        std::vector<int> pageLines; // the line each record points at
    };
    const Case cases[] = {
        // Header only: one page, pointing just past the end of the file.
        {8, 0, 22, {5}},
        {8, 43, 22, {5, 27}},
        // An exact multiple leaves an empty last page past the end (line 49 of a 48-line file).
        {8, 44, 22, {5, 27, 49}},
        {8, 45, 22, {5, 27, 49}},
        {6, 44, 44, {5, 49}},
        {6, 89, 44, {5, 49, 93}},
        {7, 30, 28, {5, 33}},
        {9, 20, 20, {5, 25}},
        {10, 19, 18, {5, 23}},
        // Another size keeps the lines per page it had (5 here).
        {12, 6, 5, {5, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("size " + std::to_string(c.fontSize) + ", " + std::to_string(c.body) + " body lines");
        ReportFolder data;
        const auto lines = NumberedReport(c.body);
        data.write("abreport87.fil", lines);
        // Longer than any index expected here, so bytes left over from it would show up as extra
        // records if the file were overwritten without being emptied.
        data.write("abreport87.idx", {"stale index with more than enough bytes for several records"});
        // A value that none of the listed font sizes sets: it shows both that sizes 6 to 10
        // replace it and that size 12 leaves it alone.
        core::LinesPerPage = 5;
        core::ReportFontSize = c.fontSize;
        core::IndexReportFile();
        EXPECT_EQ(core::LinesPerPage, c.linesPerPage);
        std::vector<std::int32_t> expected;
        for (int line : c.pageLines)
            expected.push_back(PositionOfLine(lines, line));
        EXPECT_EQ(Records(data.folder.readFile("abreport87.idx")), expected);
    }
}

TEST(IndexReportFile, AnAutomaticReportIsIndexedIntoItsIdxAFile) {
    ReportFolder data;
    const auto lines = NumberedReport(30);
    data.write("abreport2.auto", lines);
    data.write("abreport2.idxa", {"older run"});
    // A name here takes precedence over ReportNumber, which the fixture has set to 87, and selects
    // the .auto and .idxA pair.
    core::AutoReportName = "2";
    core::ReportFontSize = 8;
    core::IndexReportFile();
    // The existing index is rewritten whatever its case; report 87's index is not touched.
    const std::vector<std::int32_t> expected = {PositionOfLine(lines, 5), PositionOfLine(lines, 27)};
    EXPECT_EQ(Records(data.folder.readFile("abreport2.idxa")), expected);
    EXPECT_FALSE(std::filesystem::exists(data.folder.path() / "abreport2.idxA"));
    EXPECT_FALSE(std::filesystem::exists(data.folder.path() / "abreport87.idx"));
}

TEST(IndexReportFile, AMissingReportLeavesAnEmptyIndex) {
    ReportFolder data;
    data.write("abreport87.idx", {"stale"});
    core::ReportFontSize = 8;
    core::IndexReportFile();
    // Compared as raw bytes, since Records would hide a leftover tail shorter than four bytes.
    EXPECT_EQ(data.folder.readFile("abreport87.idx"), "");
}

TEST(OpenReportFile, EmptiesTheReportAndWritesLinesEndedByCrLf) {
    ReportFolder data;
    // The old report is much longer than the new one, so text that survived the open would show
    // after "Title". Its upper-case name also checks that the existing file is reused.
    data.write("ABREPORT87.FIL", NumberedReport(100));
    // 0 means the report is open. The test stops otherwise, as the lines below need an open
    // output.
    ASSERT_EQ(core::OpenReportFile(87), 0);
    core::ReportOutput().PrintLine(" 8 90");
    core::ReportOutput().PrintLine("Title");
    EXPECT_TRUE(core::ReportOutput().Close());
    EXPECT_EQ(data.folder.readFile("ABREPORT87.FIL"), " 8 90\r\nTitle\r\n");
    EXPECT_FALSE(std::filesystem::exists(data.folder.path() / "abreport87.fil"));
}

TEST(OpenReportFile, FailsWithNothingOpenWhileAnotherWorkstationProducesIt) {
    ReportFolder data;
    table_tests::Signal opened, release;
    // The other workstation: produces report 87 and holds it open until told to finish.
    table_tests::Child other([&] {
        // The child's result tells the steps apart: 2 for a refused open, 3 for a failed close, 0
        // when both went well.
        if (core::OpenReportFile(87) != 0) return 2;
        core::ReportOutput().PrintLine("other workstation");
        opened.raise();
        release.waitFor();
        return core::ReportOutput().Close() ? 0 : 3;
    });
    // Without this wait the parent could open the report first, and the child would be the one
    // refused.
    opened.waitFor();
    EXPECT_EQ(core::OpenReportFile(87), 1);
    EXPECT_FALSE(core::ReportOutput().IsOpen());
    release.raise();
    // Waiting for the child's end makes sure its line is written and its hold is gone before the
    // file is read and opened again.
    EXPECT_EQ(other.wait(), 0);
    // Its report was not emptied by the refused open.
    EXPECT_EQ(data.folder.readFile("abreport87.fil"), "other workstation\r\n");
    // The refusal does not last: once the other producer has closed, the same call succeeds and
    // empties the report.
    ASSERT_EQ(core::OpenReportFile(87), 0);
    core::ReportOutput().Close();
    EXPECT_EQ(data.folder.readFile("abreport87.fil"), "");
}

TEST(OpenReportFile, FailsWhenTheFileCannotBeCreated) {
    ReportFolder data;
    // This folder does not exist, and opening a report does not create it.
    core::DataFolder = data.folder.prefix() + "missing/";
    EXPECT_EQ(core::OpenReportFile(87), 1);
    EXPECT_FALSE(core::ReportOutput().IsOpen());
}

// Every line left to read, each with the position of the line after it.
std::vector<std::pair<std::string, std::int64_t>> ReadAll(core::ReportReader& reader) {
    std::string line;
    std::vector<std::pair<std::string, std::int64_t>> read;
    // Position is taken after the read, so it belongs to the following line and can be handed to
    // Seek.
    while (reader.ReadLine(line))
        read.emplace_back(line, reader.Position());
    return read;
}

TEST(ReportReader, ReadsLinesAndKnowsWhereTheNextOneStarts) {
    ReportFolder data;
    // Mixed endings of 2, 1 and 1 bytes, and none after "four": the lines take 5, 4, 6 and 4
    // bytes, so the next ones start at 6, 10, 16 and 20, the last being one past the 19 bytes.
    const std::string path = data.folder.writeFile("r.fil", "one\r\ntwo\nthree\rfour");
    core::ReportReader reader;
    ASSERT_TRUE(reader.Open(path));
    const std::vector<std::pair<std::string, std::int64_t>> expected = {
        {"one", 6}, {"two", 10}, {"three", 16}, {"four", 20}};
    EXPECT_EQ(ReadAll(reader), expected);
    std::string line;
    // The reader has already reached the end here; Seek must make it readable again.
    reader.Seek(6);
    ASSERT_TRUE(reader.ReadLine(line));
    EXPECT_EQ(line, "two");
    // A position beyond the end yields no line but does not count as a read failure.
    reader.Seek(100);
    EXPECT_FALSE(reader.ReadLine(line));
    EXPECT_FALSE(reader.Failed());
}

// Lines of every ending, some longer than the reader's buffer and some ending across its edge,
// read and skipped: both stop where a plain split stops.
TEST(ReportReader, ReadsAndSkipsLinesAcrossItsBuffer) {
    std::string text;
    std::vector<std::pair<std::string, std::int64_t>> expected;
    // The order matters because some lines are empty. The line after a lone CR ends in CR LF, so
    // an empty one gives CR CR LF, still two endings; were LF next, the two would merge into one
    // CR LF.
    const char* const ends[] = {"\r\n", "\n", "\r"};
    for (int i = 0; text.size() < 300000; ++i) {
        const std::string line(static_cast<size_t>(i * 7919 % (i % 50 == 0 ? 90001 : 301)), static_cast<char>('a' + i % 26));
        text += line + ends[i % 3];
        expected.emplace_back(line, static_cast<std::int64_t>(text.size()) + 1);
    }
    ReportFolder data;
    const std::string path = data.folder.writeFile("r.fil", text);
    core::ReportReader reader;
    ASSERT_TRUE(reader.Open(path));
    // Compared inside EXPECT_TRUE so that a failure does not print both lists, some 300000
    // characters each.
    EXPECT_TRUE(ReadAll(reader) == expected);
    core::ReportReader skipping;
    ASSERT_TRUE(skipping.Open(path));
    for (const auto& [text, next] : expected) {
        // Stops at the first wrong step, since one misplaced skip would shift the positions after
        // it.
        ASSERT_TRUE(skipping.SkipLine());
        ASSERT_EQ(skipping.Position(), next);
    }
    EXPECT_FALSE(skipping.SkipLine());
}

} // namespace
