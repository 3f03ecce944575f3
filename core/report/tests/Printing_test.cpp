/*
 * Checks how the lines of a report file become printed pages. The tests write a small report, work
 * the Printing screen through the driver and compare the draw calls that a recording device kept.
 * A hook stands in for the print dialog and hands the screen the fixture's device and number of
 * copies, or no answer, so a test sets those members before it clicks. Expected positions are
 * worked out in twips from the recording device's fixed metrics. The report number, the busy flag
 * and the hooks are globals that outlive a test, which is why the fixture installs and clears its
 * hooks around each one.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <algorithm>
#include <filesystem>

#include "core/formats.h"
#include "core/report/screens/Printing.h"
#include "platform/print/email_device.h"
#include "platform/print/pdf_folder.h"
#include "platform/print/print_dialog.h"
#include "platform/print/recording.h"
#include "platform/ui/testing/ui_driver.h"
#include "records/config1.h"
#include "report_fixture.h"

namespace {

using print::DrawCall;
using print::FontSpec;
using report_tests::ReportFolder;
using ui::testing::UiDriver;

// Recording metrics: a line is 23 twips a point high, a character 10 twips a point wide.
constexpr double kLine9 = 9 * 23, kLine12 = 12 * 23, kLine14 = 14 * 23;
constexpr double kHeight = 16118;
// 11186 twips across 90 characters.
constexpr double kCell = 124;

// One drawn text as the tests compare it. Equality is exact, positions included, which works
// because the metrics and gaps used here are whole twips; a fractional metric would call for a
// tolerance.
struct Text {
    std::string text;
    double x, y;
    FontSpec font;
    bool operator==(const Text&) const = default;
};

// Lets a failed comparison print the text, its place and its font instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const Text& t) {
    return out << '"' << t.text << "\" at " << t.x << "," << t.y << " " << t.font.name << " " << t.font.size
               << (t.font.bold ? " bold" : "") << (t.font.italic ? " italic" : "");
}

// The texts of the calls, one vector per page of each job.
std::vector<std::vector<Text>> Pages(const std::vector<DrawCall>& calls) {
    // Begins with one open page, and each page break or end of a job opens the next. The last job
    // therefore leaves an empty page behind, dropped at the end; an empty page further forward is
    // kept, so the indices the tests use still hold. No calls at all give no pages.
    std::vector<std::vector<Text>> pages(1);
    for (const DrawCall& call : calls) {
        if (call.kind == DrawCall::Kind::Text) pages.back().push_back({call.text, call.x, call.y, call.font});
        if (call.kind == DrawCall::Kind::PageBreak || call.kind == DrawCall::Kind::EndDoc)
            pages.emplace_back();
    }
    if (pages.back().empty()) pages.pop_back();
    return pages;
}

// The first-page banner: the business name in its 32 characters, then the page number.
std::string FirstBanner() {
    return "  Corva Test Framers              "
           "         Page: 1";
}

FontSpec Arial(double size, bool bold = false, bool italic = false) {
    return FontSpec{"Arial", size, bold, italic};
}

// Fixture for printing through the screen with a prepared dialog answer. The hook reads the
// members when the dialog is asked for, so a change made after SetUp still counts.
class Printer : public ::testing::Test {
  protected:
    void SetUp() override {
        core::ConfigRecord1 = records::BusinessDetails.blankRecord();
        records::BusinessDetails.set(core::ConfigRecord1, "BusinessName", "Corva Test Framers");
        print::SetPrintDialogHook(
            [this](const print::PrintChoice& offered) -> std::optional<print::PrintChoice> {
                ++dialogs;
                offeredPdf = offered.pdfPath;
                // No value stands for a dialog the user closed. The offer was counted and noted
                // above, so a test can still see that the dialog came up.
                if (!answer) return std::nullopt;
                print::PrintChoice choice = offered;
                choice.copies = copies;
                choice.device = device;
                return choice;
            });
    }
    // Both hooks may refer to this fixture or to locals of the test, and would dangle if they
    // stayed set for the next test.
    void TearDown() override {
        print::SetPrintDialogHook({});
        core::PdfStatementDelayText = nullptr;
        core::ConfigRecord1.clear();
    }

    // Sets the global report number along with the file, so the screen looks for the file just
    // written. A test of a missing report sets the number alone.
    void Write(const std::vector<std::string>& lines, int number = 87) {
        core::ReportNumber = number;
        data.write("abreport" + std::to_string(number) + ".fil", lines);
    }
    // Opens the screen, picks the font entry and prints.
    void Print(int fontEntry = 0) {
        core::Printing f;
        ui.Open(f);
        if (fontEntry != 0) ui.Pick(f.Combo1, fontEntry);
        ui.Click(f.Command1);
        // A finished run closes the screen, as do a missing report and a printer failure. A test
        // that closes the dialog without an answer leaves the screen loaded and so can't use this
        // helper.
        EXPECT_FALSE(f.IsLoaded());
        EXPECT_EQ(core::Busy, 0);
    }

    ReportFolder data;
    UiDriver ui;
    std::shared_ptr<print::RecordingDevice> device = std::make_shared<print::RecordingDevice>();
    int copies = 1;
    bool answer = true;
    int dialogs = 0;
    std::string offeredPdf; // the PDF file the last dialog proposed
};

TEST_F(Printer, DrawsEachDirectiveWithItsPositionAndFont) {
    Write({" 8 90  110 12 8", "Stock Report", "# 1Period", "Product        Qty", "Frames           12",
           "Mats           0.00", "^bTotal", "^xy", "# 5Number = 12", "`bi1406Styled", "~ cut here",
           "NeNewPage", "Last"});
    Print();
    const std::string banner = FirstBanner();
    // In numbers: the third heading line is at 2 x 276 + 100 = 652, the body at 652 + 414 + 100 =
    // 1166, and an ordinary row takes 30 + 207 = 237.
    const double head = 2 * kLine12 + 100; // top of heading line 3
    const double body = head + 2 * kLine9 + 100;
    const double row = 30 + kLine9;
    // Text shorter than the ten-character first column is moved right to end with it, counted in
    // characters: "Total" has 5 and starts at cell 6, "^xy" has 3 and starts at cell 8. Figures go
    // by their drawn width: "12" is 180 twips wide and starts at 2480 - 180 = 2300. Lines with a
    // directive leave out the 30-twip gap and advance by their own font's height: "Number = 12" is
    // at 2114, "Styled" at 2114 + 207 = 2321 and the scissors at 2321 + 322 = 2643.
    const std::vector<Text> first = {
        {banner, 0, 0, Arial(12, true)},
        {" Stock Report", 0, kLine12, Arial(12, true)},
        {"Period", kCell, head, Arial(9, true)},
        // Heading cells keep "0" and "0.00"; "Qty", over the figures of its column, ends where
        // they end.
        {"Product   ", kCell, head + kLine9, Arial(9, true)},
        {"Qty", 20 * kCell - device->textWidth(Arial(9, true), "Qty"), head + kLine9, Arial(9, true)},
        {"Frames    ", kCell, body + 30, Arial(9)},
        // A figure ends on its column's end (20 cells from the left), whatever the font's widths.
        {"12", 20 * kCell - device->textWidth(Arial(9), "12"), body + 30, Arial(9)},
        {"Mats      ", kCell, body + row + 30, Arial(9)}, // "0.00" left out
        {"Total", 6 * kCell, body + 2 * row + 30, Arial(9, true)},
        {"^xy", 8 * kCell, body + 3 * row + 30, Arial(9)}, // drawn whole
        {"Number = 12", 5 * kCell, body + 4 * row, Arial(9)},
        {"Styled", 6 * kCell, body + 4 * row + kLine9, Arial(14, true, true)},
        {"#", 0, body + 4 * row + kLine9 + kLine14, FontSpec{"Wingdings", 9}},
        {" cut here", 90, body + 4 * row + kLine9 + kLine14, Arial(9)},
    };
    // The second page repeats the title and headings at the same heights, but its headings are
    // plain where the first page's are bold.
    const std::vector<Text> second = {
        {"  Report continued                                 Page: 2", 0, 0, Arial(12, true)},
        {" Stock Report", 0, kLine12, Arial(12, true)},
        {"Period", kCell, head, Arial(9)},
        {"Product   ", kCell, head + kLine9, Arial(9)},
        {"Qty", 20 * kCell - device->textWidth(Arial(9), "Qty"), head + kLine9, Arial(9)},
        {"Last", 7 * kCell, body + 30, Arial(9)},
    };
    EXPECT_EQ(second[0].text.size(), 56u + 2);
    const auto pages = Pages(device->calls());
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[0], first);
    EXPECT_EQ(pages[1], second);
    EXPECT_EQ(device->jobCount(), 1);
    EXPECT_EQ(core::ReportFontSize, 9);
    EXPECT_EQ(core::CurrentPage, 2);
}

// The four lines before the rows are the layout, the title and two heading lines; the first
// heading line is blank and draws nothing.
TEST_F(Printer, BreaksThePageBeforeALineThatWouldStartWithin300TwipsOfTheBottom) {
    std::vector<std::string> lines = {" 8 90  110", "Long Report", "", "Heading"};
    for (int i = 1; i <= 70; ++i)
        lines.push_back("Row " + std::to_string(i));
    Write(lines);
    Print();
    const auto pages = Pages(device->calls());
    ASSERT_EQ(pages.size(), 2u);
    // Rows start every 30 + 207 twips from 1166 + 30: row 62 starts at 15653, row 63 would start
    // its 30-twip gap at 15860, and 15860 + 300 is past 16118.
    const Text& last = pages[0].back();
    EXPECT_EQ(last.text, "Row 62");
    EXPECT_EQ(last.y, 15653);
    // Takes the 30-twip gap off again, since the limit applies to where the row begins and not to
    // its text: 15623 + 300 = 15923 still fits.
    EXPECT_LE(last.y - 30 + 300, kHeight);
    EXPECT_EQ(pages[1][0].text, "  Report continued                                 Page: 2");
    // Text 0 is the banner and text 1 the title, and the blank heading line adds none, so the
    // headings come at 2 and the first row at 3.
    EXPECT_EQ(pages[1][2].text, "Heading");
    EXPECT_EQ(pages[1][3].text, "Row 63");
    EXPECT_EQ(pages[1].back().text, "Row 70");
}

TEST_F(Printer, WorksheetDocumentsStartOnTheirOwnPagesInArialNarrowWithFixedRows) {
    // A worksheet document with its own four header lines. Its rows are named after the first five
    // letters of the title, "Glass 1" or "Mould 1", so a row on the wrong document's page shows up
    // at once.
    auto document = [](const std::string& title, int rows) {
        std::vector<std::string> lines = {" 8 90  110", title, "", "Code"};
        for (int i = 1; i <= rows; ++i)
            lines.push_back(title.substr(0, 5) + " " + std::to_string(i));
        return lines;
    };
    // Sixty rows are just too many for one page, so each document takes two and the file four, all
    // in one job.
    std::vector<std::string> lines = document("Glass Cut Sheet", 60);
    lines.push_back("WorksheetNewPage");
    for (const std::string& line : document("Moulding Summary", 60))
        lines.push_back(line);
    Write(lines, 200);
    Print(2); // the chosen font does not apply to worksheets

    const auto pages = Pages(device->calls());
    ASSERT_EQ(pages.size(), 4u);
    // 207 + 207 + 100 + 100 = 614, where the first row begins; its text is 30 lower.
    const double y0 = std::round(kLine9 + kLine9 + 100 + 100);
    for (const auto& page : pages)
        for (const Text& t : page)
            EXPECT_EQ(t.font.name, "Arial Narrow") << t;
    EXPECT_EQ(pages[0][0], (Text{" Glass Cut Sheet", 0, 0, FontSpec{"Arial Narrow", 9, true}}));
    EXPECT_EQ(pages[0][1], (Text{"Code", 7 * kCell, kLine9, FontSpec{"Arial Narrow", 9, true}}));
    // Every line read takes a row of 265 twips.
    EXPECT_EQ(pages[0][2], (Text{"Glass 1", 4 * kCell, y0 + 30, FontSpec{"Arial Narrow", 9}}));
    EXPECT_EQ(pages[0][3].y, y0 + 265 + 30);
    // Row 58 would start within 300 twips of the bottom: page 2, numbered without a sign place.
    EXPECT_EQ(pages[0].back().text, "Glass 58");
    // "Glass 58" begins its row at 614 + 57 x 265 = 15719, and 300 more stays inside 16118. "Glass
    // 59" would begin at 15984 and pass it, so it opens the second page.
    EXPECT_EQ(pages[1][0].text, " Glass Cut Sheet  Page 2");
    EXPECT_EQ(pages[1][2], (Text{"Glass 59", 3 * kCell, y0 + 30, FontSpec{"Arial Narrow", 9}}));
    EXPECT_EQ(pages[1].back().text, "Glass 60");
    // The second document: its own heading and pages from 1.
    EXPECT_EQ(pages[2][0], (Text{" Moulding Summary", 0, 0, FontSpec{"Arial Narrow", 9, true}}));
    EXPECT_EQ(pages[2][2].text, "Mould 1");
    EXPECT_EQ(pages[2][2].y, y0 + 30);
    EXPECT_EQ(pages[3][0].text, " Moulding Summary  Page 2");
    EXPECT_EQ(device->jobCount(), 1);
}

// Three customers' statements behind one report header. Each has a "PDFinstructions" line, 30
// lines of instructions, the statement itself and "EndDoc".
std::vector<std::string> Statements() {
    std::vector<std::string> lines = {" 8 90  110", "Customer Statements", "", "Date      Details"};
    for (int customer = 1; customer <= 3; ++customer) {
        const std::string code = "00000" + std::to_string(customer);
        lines.push_back("PDFinstructions");
        const std::vector<std::string> block = {"#_ email c" + code + "@example.com _#",
                                                "#_ emailsubject Statement for Period ending 31-03-2024 _#",
                                                "#_ emailAttachmentName S" + code + "20240331.pdf _#",
                                                "#_ emailbody Please find your statement attached.",
                                                "The Corva team _#"};
        // The five lines of instructions are filled up with blanks to 30, so that the statement's
        // own first line comes after the whole block.
        for (int i = 0; i < 30; ++i)
            lines.push_back(i < 5 ? block[static_cast<size_t>(i)] : "");
        lines.push_back("`b 1430STATEMENT");
        lines.push_back("Customer  " + code);
        lines.push_back("EndDoc");
    }
    return lines;
}

TEST_F(Printer, EachStatementIsAJobOfItsOwnOpeningWithItsInstructionPage) {
    Write(Statements(), 9);
    // Counts how often the delay is asked for: once for each of the three statements.
    int delayAsked = 0;
    // A negative delay never pauses.
    core::PdfStatementDelayText = [&] {
        ++delayAsked;
        return std::string("-5");
    };
    Print();
    EXPECT_EQ(delayAsked, 3);
    EXPECT_EQ(device->jobCount(), 3);
    const auto pages = Pages(device->calls());
    ASSERT_EQ(pages.size(), 6u);
    // Two pages to a customer, the instructions before the statement: customer 2 has pages 2 and
    // 3, counted from 0.
    for (int customer = 1; customer <= 3; ++customer) {
        const auto& instructions = pages[static_cast<size_t>(2 * customer - 2)];
        // The 25 blank lines of the block draw nothing, which leaves five texts, set 207 twips
        // apart without the gap of ordinary rows.
        ASSERT_EQ(instructions.size(), 5u);
        EXPECT_EQ(instructions[0].text, "#_ email c00000" + std::to_string(customer) + "@example.com _#");
        EXPECT_EQ(instructions[0].y, 0);
        EXPECT_EQ(instructions[4].y, 4 * kLine9);
        // No banner or heading on a statement page.
        const auto& statement = pages[static_cast<size_t>(2 * customer - 1)];
        ASSERT_EQ(statement.size(), 2u);
        EXPECT_EQ(statement[0], (Text{"STATEMENT", 30 * kCell, 0, Arial(14, true)}));
        // The layout has a single column of ten characters, so the line is expected cut after
        // "Customer  ", without the code.
        EXPECT_EQ(statement[1].text, "Customer  ");
    }
}

TEST_F(Printer, TheEmailDeviceReceivesOneMessagePerStatement) {
    Write(Statements(), 9);
    print::EmailSettings settings;
    settings.dataFolder = data.folder.prefix();
    settings.outbox = "outbox";
    // The recording device has no part here: this test's own hook replaces the fixture's and
    // supplies the email device, made when the dialog is asked for.
    device = nullptr;
    print::SetPrintDialogHook([&](const print::PrintChoice& offered) -> std::optional<print::PrintChoice> {
        print::PrintChoice choice = offered;
        choice.device = print::MakeEmailDevice(settings);
        return choice;
    });
    Print();
    const QStringList messages =
        QDir(QString::fromStdString(settings.OutboxPath())).entryList({"*.eml"}, QDir::Files, QDir::Name);
    ASSERT_EQ(messages.size(), 3);
    for (int customer = 1; customer <= 3; ++customer) {
        // The message takes its name from the emailAttachmentName instruction, with .eml in place
        // of .pdf. Only the end is compared, which leaves open what comes before it.
        const QString name = "S00000" + QString::number(customer) + "20240331.eml";
        EXPECT_EQ(std::count_if(messages.begin(), messages.end(),
                                [&](const QString& m) { return m.endsWith(name); }),
                  1)
            << name.toStdString();
    }
}

TEST_F(Printer, EveryCopyIsAJobNumberedFromPageOne) {
    // Seventy rows run over onto a second page, so three copies make six pages, and a page number
    // carried from one copy to the next would show.
    std::vector<std::string> lines = {" 8 90  110", "Copies", "", ""};
    for (int i = 1; i <= 70; ++i)
        lines.push_back("Row " + std::to_string(i));
    lines.push_back("# 5Number = 70");
    Write(lines);
    copies = 3;
    Print();
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(device->jobCount(), 3);
    const auto pages = Pages(device->calls());
    ASSERT_EQ(pages.size(), 6u);
    for (size_t copy = 0; copy < 3; ++copy) {
        EXPECT_EQ(pages[2 * copy][0].text, FirstBanner());
        // The continued banner is 58 characters long, so its last seven, from position 51, are
        // "Page: 2".
        EXPECT_EQ(pages[2 * copy + 1][0].text.substr(51), "Page: 2");
        // The last line of the file is printed.
        EXPECT_EQ(pages[2 * copy + 1].back().text, "Number = 70");
    }
}

TEST_F(Printer, AMissingReportIsToldOncePerCopyAndNothingIsPrinted) {
    core::ReportNumber = 87;
    copies = 2;
    // One expected message for each of the two copies; the screen still closes, as Print checks.
    ui.ExpectMsgBox("You must produce a report before it can be printed!!");
    ui.ExpectMsgBox("You must produce a report before it can be printed!!");
    Print();
    EXPECT_TRUE(device->calls().empty());
}

TEST_F(Printer, AFileEndingInsideAHeaderEndsTheJobWithWhatWasPrinted) {
    // The second document stops after its title, short of its two heading lines. Not even the
    // title is drawn, while the first document's page is kept.
    Write({" 8 90  110", "First", "", "", "Row 1", "WorksheetNewPage", " 8 90  110", "Second"}, 200);
    Print();
    EXPECT_EQ(device->texts(), (std::vector<std::string>{" First", "Row 1"}));
    EXPECT_EQ(device->jobCount(), 1);
    // The device goes on adding to its record, so the first run's calls must go before the second
    // run is checked.
    device->clear();
    Write({" 8 90  110", "Title only"});
    Print();
    EXPECT_TRUE(device->calls().empty());
}

TEST_F(Printer, TheChosenFontIsTheBodyFontAndComesBackAfterAScissorsLine) {
    // The screen is worked by hand here because the place of Courier New in the list depends on
    // the fonts installed and has to be looked up first.
    Write({" 8 90  110", "Fonts", "", "", "Before", "~ cut", "After"});
    core::Printing f;
    ui.Open(f);
    ASSERT_GT(f.Combo1.ListCount(), 1);
    EXPECT_EQ(f.Combo1.List(0), "Not Soecified!");
    EXPECT_EQ(f.Combo1.ListIndex(), 0);
    int courier = -1;
    for (int i = 1; i < f.Combo1.ListCount(); ++i)
        if (f.Combo1.List(i) == "Courier New") courier = i;
    ASSERT_GT(courier, 0);
    ui.Pick(f.Combo1, courier);
    ui.Click(f.Command1);
    std::vector<std::string> fonts;
    for (const DrawCall& call : device->calls())
        if (call.kind == DrawCall::Kind::Text) fonts.push_back(call.font.name);
    // In order: banner, title, "Before", the scissors sign, the text beside it and "After". The
    // chosen font covers the banner and title too, but the words on the scissors line stay in
    // Arial.
    EXPECT_EQ(fonts, (std::vector<std::string>{"Courier New", "Courier New", "Courier New", "Wingdings",
                                               "Arial", "Courier New"}));
}

TEST_F(Printer, CancelAndAClosedDialogLeaveWithoutPrinting) {
    Write({" 8 90  110", "Report", "", "", "Row"});
    core::Printing f;
    ui.Open(f);
    EXPECT_EQ(f.Caption(), "Print ");
    EXPECT_EQ(f.Label1(0).Caption(), "Click   Start   to  Begin ....");
    // Closing the dialog leaves the screen open and idle, so that the user can start again.
    answer = false;
    ui.Click(f.Command1);
    EXPECT_EQ(dialogs, 1);
    EXPECT_TRUE(f.IsLoaded());
    EXPECT_EQ(core::Busy, 0);
    // While printing, the buttons and the close box do nothing.
    core::Busy = 1;
    // With an answer ready again, a click that got through would raise the count of dialogs, which
    // is checked to be still 1.
    answer = true;
    ui.Click(f.Command1);
    ui.Click(f.Command2);
    ui.CloseWindow(f);
    EXPECT_TRUE(f.IsLoaded());
    EXPECT_EQ(dialogs, 1);
    // The same button that was ignored a moment ago closes the screen once Busy is 0, and marks
    // the printing as cancelled.
    core::Busy = 0;
    ui.Click(f.Command2);
    EXPECT_FALSE(f.IsLoaded());
    EXPECT_EQ(core::PrintCancelled, 1);
    EXPECT_TRUE(device->calls().empty());
}

// A report sent to a PDF file is proposed under its own title and period, in the folder of the last
// PDF written, as the documents are; two reports, two names.
TEST_F(Printer, APdfIsProposedUnderTheReportsTitleAndPeriodInTheLastPdfFolder) {
    const std::filesystem::path pdfs = data.folder.path() / "pdfs";
    std::filesystem::create_directories(pdfs);
    // Takes the path of a file and keeps its folder: the proposals below land in "pdfs" under
    // names of their own.
    print::RememberPdfFolder((pdfs / "invoice10485.pdf").string());
    core::Today = "20261215";
    Write({" 9100  637 4812 6012 7412", " Profit & Loss Account", "",
           "# 2   For December  2026/2027.                                          Last Year", "Row"},
          34);
    Print();
    // The title goes to lower case, "&" becomes "and" and blanks become hyphens; December of
    // 2026/2027 becomes 2026-12.
    EXPECT_EQ(std::filesystem::path(offeredPdf), pdfs / "profit-and-loss-account-2026-12.pdf");
    Write({" 7148  210", "Supplier Invoice Report from 01-12-2026 to 10-12-2026.", "", "", "Row"}, 50);
    Print();
    EXPECT_EQ(std::filesystem::path(offeredPdf),
              pdfs / "supplier-invoice-report-2026-12-01-to-2026-12-10.pdf");
    // A report not produced yet: its number and the day, and the message as before.
    core::ReportNumber = 51;
    ui.ExpectMsgBox("You must produce a report before it can be printed!!");
    Print();
    EXPECT_EQ(std::filesystem::path(offeredPdf), pdfs / "report51-2026-12-15.pdf");
}

// Fails at the given text call, as a printer that goes away in the middle of a job.
class FailingDevice : public print::RecordingDevice {
  public:
    explicit FailingDevice(int failAt) : failAt_(failAt) {}
    void text(double x, double y, const FontSpec& font, std::string_view text) override {
        if (++texts_ == failAt_) throw print::PrinterError("the printer is out of paper");
        RecordingDevice::text(x, y, font, text);
    }
    void abortJob() override { ++aborted; }
    int aborted = 0;

  private:
    int failAt_;
    int texts_ = 0;
};

TEST_F(Printer, APrinterFailureDropsTheJobAndLeavesTheScreenIdle) {
    Write({" 8 90  110", "Report", "", "", "Row 1", "Row 2", "Row 3"});
    // The fourth text is "Row 2", after the banner, the title and "Row 1", so the failure comes in
    // the middle of a page.
    auto failing = std::make_shared<FailingDevice>(4);
    device = failing;
    copies = 2;
    ui.ExpectMsgBoxContaining("out of paper");
    Print();
    // One abort although two copies were asked for: the failure ends the run and the second copy
    // isn't tried. No job counts as finished, and a failure isn't taken for a cancel by the user.
    EXPECT_EQ(failing->aborted, 1);
    EXPECT_EQ(failing->jobCount(), 0);
    EXPECT_EQ(core::PrintCancelled, 0);
}

// Stands outside the fixture because nothing is printed; it needs only a data folder with a logo
// in it.
TEST(PrintingLogo, LoadsTheScreenWithoutShowingIt) {
    ReportFolder data;
    QImage logo(40, 20, QImage::Format_RGB32);
    logo.fill(Qt::red);
    ASSERT_TRUE(logo.save(QString::fromStdString((data.folder.path() / "Logo.JPG").string()), "JPG"));
    const QImage& picture = core::PrintingLogo();
    // Compares the size alone, since JPG compression may alter the colours slightly.
    EXPECT_EQ(picture.size(), QSize(40, 20));
    EXPECT_TRUE(core::PrintingForm().IsLoaded());
    EXPECT_FALSE(core::PrintingForm().isVisible());
}

} // namespace
