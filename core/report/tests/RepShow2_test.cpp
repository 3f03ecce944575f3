#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <algorithm>
#include <cmath>
#include <filesystem>

#include "core/formats.h"
#include "core/report/screens/RepShow2.h"
#include "core/report/report_files.h"
#include "core/report/screens/viewer_canvas.h"
#include "platform/ui/app.h"
#include "platform/ui/testing/ui_driver.h"
#include "platform/ui/user_settings.h"
#include "platform/ui/vb.h"
#include "report_fixture.h"
#include "testing/child_process.h"

namespace {

using report_tests::NumberedReport;
using report_tests::ReportFolder;
using ui::testing::UiDriver;

// 9195 twips across 90 characters; the body starts at a sixth of 6270 twips.
constexpr int kCell = 102;
constexpr double kBodyTop = 1045;

class Viewer : public ::testing::Test {
  protected:
    void SetUp() override {
        core::SetClockForTesting("20240315");
        // The viewer at the screen's own size (9195 x 6270 twips), as a user who sized it so.
        ui::SetUserSetting("ReportViewerSize", "613x418");
    }
    void TearDown() override {
        core::SetClockForTesting("");
        ui::SetUserSetting("ReportViewerSize", "");
    }

    // Writes report 87 (or `number`) with its page index, as a producer does.
    void Produce(const std::vector<std::string>& lines, int number = 87) {
        core::ReportNumber = number;
        data.write("abreport" + std::to_string(number) + ".fil", lines);
        core::ReportFontSize = core::ReportLayoutLine(lines[0], 60).fontSize;
        core::IndexReportFile();
    }

    static std::vector<std::string> Texts(const std::vector<print::DrawCall>& calls) {
        std::vector<std::string> texts;
        for (const auto& call : calls)
            texts.push_back(call.text);
        return texts;
    }
    static std::string FirstLine(const core::RepShow2& f) {
        return f.Canvas().Page().empty() ? "" : f.Canvas().Page().front().text;
    }

    ReportFolder data;
    UiDriver ui;
};

TEST_F(Viewer, DrawsTheHeadingOnceAndTheFirstPageBelowIt) {
    Produce({" 8 90  110 12 8", "Sales by Product", "# 1Period 01-03-2024 to 15-03-2024",
             "Product        Qty", "Frames           12", "Glass             0", "Mats           0.00"});
    core::LinesPerPage = 44; // from an earlier report: the viewer takes its own
    core::RepShow2 f;
    ui.Open(f);
    EXPECT_EQ(f.Caption(), "Display");
    EXPECT_EQ(core::LinesPerPage, 22);
    EXPECT_EQ(core::ReportFontSize, 8);

    const auto& heading = f.Canvas().Background();
    ASSERT_EQ(Texts(heading),
              (std::vector<std::string>{"Sales by Product", " Date of Printing: 15-03-2024",
                                        "Period 01-03-2024 to 15-03-2024", "Product   ", "Qty"}));
    EXPECT_EQ(heading[0].font, (print::FontSpec{"Arial", 12, true, false}));
    EXPECT_EQ(heading[0].y, 0);
    EXPECT_GT(heading[1].y, heading[0].y);
    // Line 3 at one character cell; line 4 as cells, italic in the report's size, the heading of
    // the figures' column ending where they end.
    EXPECT_EQ(heading[2].x, kCell);
    EXPECT_EQ(heading[2].font, (print::FontSpec{"Arial", 8, true, true}));
    EXPECT_EQ(heading[3].x, 1 * kCell);
    core::ViewerCanvas measure(kCell * 90, 6270, 0, 0);
    EXPECT_DOUBLE_EQ(heading[4].x + measure.textWidth(heading[4].font, "Qty"), 20 * kCell);
    EXPECT_GT(heading[3].y, heading[2].y);

    // The body: bold, not italic, from a sixth of the height; "0" and "0.00" cells empty.
    const auto& page = f.Canvas().Page();
    ASSERT_EQ(Texts(page), (std::vector<std::string>{"Frames    ", "12", "Glass     ", "Mats      "}));
    EXPECT_EQ(page[0].y, kBodyTop);
    EXPECT_EQ(page[0].font, (print::FontSpec{"Arial", 8, true, false}));
    // A figure ends on its column's end, 20 cells from the left, whatever the font's widths.
    EXPECT_DOUBLE_EQ(page[1].x + measure.textWidth(page[1].font, "12"), 20 * kCell);
    EXPECT_EQ(page[1].y, page[0].y);
    EXPECT_GT(page[2].y, page[1].y);
}

// Lines of the job report, the master sheet and the product list as their producers write them:
// the columns of the layout line give the texts, and with the screen's font, wider than the grid,
// each text still ends inside its column, clear of the next one.
TEST_F(Viewer, EachCellIsDrawnInsideItsOwnColumn) {
    const std::string jobLayout = " 7134  2 8 10 9 20 8 2937 6810 78 8 8610 96 910510116 8125 8";
    struct Case {
        std::string layout, line;
        std::vector<std::string> texts;
    } cases[] = {
        {jobLayout,
         " 00005228 01-12-26 18-12-26 000001 Harbourside Framing Pty Ltd         632.40    0.00    632.40"
         "    63.24    695.64 00001210 00010481",
         {"00005228", "01-12-26", "18-12-26", "000001 Harbourside Framing Pty Ltd   ", "632.40", "632.40",
          "63.24", "695.64", "00001210", "00010481"}},
        // The task line puts the product code's ninth character between the columns.
        {jobLayout, "     001  FRM-A4OAK    Desc A4 oak frame, white matt                Grp    1 Qty   10",
         {"001 ", "FRM-A4OA", "Desc", "A4 oak frame, white matt             ", "Grp    1 ", "Qty   10"}},
        {" 9130  2 8 11 3 1510 2732 66 4 71 4 76 4 83 9 96 9108 9120 9",
         " 00005228 001 HARBOURSID  Landscape photo, oak frame                2  300  400   OBJ-FLAT "
         "    MLD-OAK40   MLD-GOLD2   MLD-WHT20",
         {"00005228", "001", "HARBOURSID", "Landscape photo, oak frame      ", "2", "300", "400", "OBJ-FLAT ",
          "MLD-OAK40", "MLD-GOLD2", "MLD-WHT20"}},
        {" 9 46  2 9 1232", " FRM-A4OAK A4 oak frame, white matt", {"FRM-A4OAK", "A4 oak frame, white matt"}},
    };
    core::ViewerCanvas measure(9195, 6270, 0x000000, 0xFFFFFF);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        Produce({c.layout, "Columns", "", "", c.line}, 7);
        core::RepShow2 f;
        ui.Open(f);
        const auto& page = f.Canvas().Page();
        ASSERT_EQ(Texts(page), c.texts);
        const core::ReportLayout layout = core::ReportLayoutLine(c.layout, 60);
        const double m = core::CharacterCell(9195, layout.pageWidth);
        for (const print::DrawCall& call : page) {
            const auto column = std::find_if(layout.columns.begin(), layout.columns.end(), [&](const auto& k) {
                return call.x >= k.start * m && call.x < (k.start + k.width) * m;
            });
            ASSERT_NE(column, layout.columns.end()) << call.text;
            EXPECT_LE(call.x + measure.textWidth(call.font, call.text), (column->start + column->width) * m + 0.01)
                << call.text;
        }
        // On the screen: nothing drawn in the blank cells between two texts.
        measure.Clear();
        for (const print::DrawCall& call : page)
            measure.text(call.x, call.y, call.font, call.text);
        const QImage shown = measure.Render();
        const QRgb background = qRgb(0, 0, 0);
        for (size_t i = 0; i + 1 < page.size(); ++i) {
            const int from = static_cast<int>(std::ceil((page[i].x + measure.textWidth(page[i].font, page[i].text)) /
                                                        ui::kTwipsPerPixel)) + 1;
            const int to = static_cast<int>(page[i + 1].x / ui::kTwipsPerPixel) - 1;
            const int top = static_cast<int>(page[i].y / ui::kTwipsPerPixel);
            const int rows = static_cast<int>(measure.lineHeight(page[i].font) / ui::kTwipsPerPixel);
            for (int x = from; x < to; ++x)
                for (int y = top; y < top + rows; ++y)
                    ASSERT_EQ(shown.pixel(x, y), background) << "between " << page[i].text << " and "
                                                             << page[i + 1].text << " at " << x << ", " << y;
        }
        ui.Click(f.Command8);
    }
}

TEST_F(Viewer, DrawsEachDirectiveAsAScreenLine) {
    Produce({" 8 90  110", "Directives", "", "", "NeNewPage", "^bTotal", "^xSub", "# 5Number = 12",
             "`b 1430STATEMENT", "~ cut here", "PDFinstructions", "EndDoc"});
    core::RepShow2 f;
    ui.Open(f);
    const auto& page = f.Canvas().Page();
    ASSERT_EQ(Texts(page), (std::vector<std::string>{"Total", "Sub", "Number = 12", " STATEMENT",
                                                     "  cut here", "PDFinstruc", "EndDoc"}));
    const std::vector<double> x = {6 * kCell, 8 * kCell, 5 * kCell, 0, 0, 1 * kCell, 5 * kCell};
    for (size_t i = 0; i < x.size(); ++i)
        EXPECT_EQ(page[i].x, x[i]) << page[i].text;
    // "NeNewPage" takes a line of its own; every line read counts.
    EXPECT_GT(page[0].y, kBodyTop);
    for (size_t i = 1; i < page.size(); ++i)
        EXPECT_GT(page[i].y, page[i - 1].y);
}

TEST_F(Viewer, PagesAndScrollsByButtonsAndKeys) {
    Produce(NumberedReport(150)); // seven pages of 22 lines, the last of 18
    core::RepShow2 f;
    ui.Open(f);
    auto at = [&](int page, const std::string& first) {
        EXPECT_EQ(core::CurrentPage, page);
        EXPECT_EQ(FirstLine(f), first);
    };
    at(1, "Line 1");
    EXPECT_EQ(f.Canvas().Page().size(), 22u);
    ui.Click(f.Command2);
    at(2, "Line 23");
    ui.Click(f.Command3);
    at(1, "Line 1");
    for (int i = 0; i < 21; ++i)
        ui.Click(f.Command4);
    at(1, "Line 22");
    EXPECT_EQ(f.ScrollOffset(), 21);
    ui.Click(f.Command4);
    at(2, "Line 23");
    EXPECT_EQ(f.ScrollOffset(), 0);
    ui.PressKey(ui::vbKeyPageDown);
    at(3, "Line 45");
    // Up at a page top: one line up, the last line of the page before.
    ui.Click(f.Command5);
    at(2, "Line 44");
    EXPECT_EQ(f.Canvas().Page().size(), 22u);
    EXPECT_EQ(f.Canvas().Page().back().text, "Line 65");
    ui.PressKey(ui::vbKeyDown);
    at(3, "Line 45");
    ui.PressKey(ui::vbKeyUp);
    at(2, "Line 44");
    ui.PressKey(ui::vbKeyHome);
    at(1, "Line 1");
    ui.PressKey(ui::vbKeyUp);
    at(1, "Line 1");
    EXPECT_EQ(f.ScrollOffset(), 0);
    ui.Click(f.Command2);
    ui.Click(f.Command2);
    ui.Click(f.Command6);
    at(7, "Line 133"); // from page 3, at most to the last page
    ui.Click(f.Command2);
    at(7, "Line 133");
    // Down past the last line of the last page leaves the page empty.
    for (int i = 0; i < 22; ++i)
        ui.PressKey(ui::vbKeyDown);
    EXPECT_EQ(core::CurrentPage, 7);
    EXPECT_EQ(f.ScrollOffset(), 22);
    EXPECT_TRUE(f.Canvas().Page().empty());
    EXPECT_EQ(f.Canvas().Background().size(), 4u); // the heading stays
    ui.PressKey(ui::vbKeyPageUp, ui::vbShiftMask);
    at(1, "Line 1");
    ui.PressKey(ui::vbKeyEnd);
    at(7, "Line 133");
    ui.PressKey(ui::vbKeyEscape);
    EXPECT_FALSE(f.IsLoaded());
    // Shown again, it starts over with one heading.
    ui.Open(f);
    at(1, "Line 1");
    EXPECT_EQ(f.Canvas().Background().size(), 4u);
    ui.Click(f.Command8);
}

TEST_F(Viewer, FastForwardAndBackMoveTenPages) {
    Produce(NumberedReport(20 * 22 - 1)); // twenty pages
    core::RepShow2 f;
    ui.Open(f);
    ui.Click(f.Command2);
    ui.Click(f.Command2);
    ui.PressKey(ui::vbKeyPageDown, ui::vbShiftMask);
    EXPECT_EQ(core::CurrentPage, 13);
    ui.Click(f.Command7);
    EXPECT_EQ(core::CurrentPage, 3);
    ui.Click(f.Command9);
    EXPECT_EQ(core::CurrentPage, 20);
    EXPECT_EQ(FirstLine(f), "Line 419");
    ui.PressKey(ui::vbKeyPageUp, ui::vbCtrlMask);
    EXPECT_EQ(core::CurrentPage, 10);
    ui.Click(f.Command2);
    ui.Click(f.Command2);
    ui.Click(f.Command7);
    EXPECT_EQ(core::CurrentPage, 2);
    ui.Click(f.Command7);
    EXPECT_EQ(core::CurrentPage, 1);
    ui.Click(f.Command8);
    EXPECT_FALSE(f.IsLoaded());
}

TEST_F(Viewer, StatementsShowNoHeading) {
    Produce({" 8 90  110", "Customer Statements", "Third", "Fourth", "Line 1"}, 9);
    core::RepShow2 f;
    ui.Open(f);
    EXPECT_TRUE(f.Canvas().Background().empty());
    ASSERT_EQ(Texts(f.Canvas().Page()), std::vector<std::string>{"Line 1"});
    EXPECT_EQ(f.Canvas().Page()[0].y, kBodyTop);
}

TEST_F(Viewer, AMissingReportIsReplacedByAnEmptyOne) {
    core::ReportNumber = 87;
    core::RepShow2 f;
    ui.ExpectMsgBox("You must produce a report before it can be printed!!");
    ui.Open(f);
    ui.VerifyAllShown();
    EXPECT_EQ(data.folder.readFile("abreport87.fil"), " 8 90\r\n\r\n\r\n\r\n");
    EXPECT_EQ(data.folder.readFile("abreport87.idx").size(), 4u);
    EXPECT_TRUE(f.Canvas().Page().empty());
    // Empty title and date line only.
    EXPECT_EQ(Texts(f.Canvas().Background()), std::vector<std::string>{" Date of Printing: 15-03-2024"});
}

TEST_F(Viewer, AZeroPageRecordIsAReportErrorAndTheViewerStaysUsable) {
    Produce(NumberedReport(30));
    data.folder.writeFile("abreport87.idx", std::string(4, '\0') + std::string("\x31\0\0\0", 4));
    core::RepShow2 f;
    ui.ExpectMsgBox("Report Error!");
    ui.Open(f);
    ui.VerifyAllShown();
    EXPECT_TRUE(f.Canvas().Page().empty());
    EXPECT_EQ(f.Canvas().Background().size(), 4u);
    // Page 2's record is good: "&Next" reaches it and draws from the byte it gives.
    ui.Click(f.Command2);
    EXPECT_EQ(core::CurrentPage, 2);
    EXPECT_EQ(FirstLine(f), "Line 1");
    ui.ExpectMsgBox("Report Error!");
    ui.Click(f.Command1);
    ui.VerifyAllShown();
    EXPECT_EQ(FirstLine(f), "Line 1");
}

TEST_F(Viewer, AnotherWorkstationCannotProduceTheReportWhileItIsShown) {
    Produce(NumberedReport(5));
    auto produceElsewhere = [] {
        table_tests::Child other([] { return core::OpenReportFile(87); });
        return other.wait();
    };
    {
        core::RepShow2 f;
        ui.Open(f);
        EXPECT_EQ(produceElsewhere(), 1);
        ui.Click(f.Command8);
        EXPECT_FALSE(f.IsLoaded());
    }
    EXPECT_EQ(produceElsewhere(), 0);
}

// A heading word that runs one character past its column is shown whole, placed as its column
// places it, and the word before the next column is not taken into it.
TEST_F(Viewer, HeadingWordsPastTheirColumnAreShownWhole) {
    Produce({" 7112  237 4312 5612 6912 8212 9512",
             "BAS   Report from 01-07-2026 to 30-09-2026  Sales/Supplies.",
             " Sales Dissection" + std::string(26, ' ') +
                 "GST free G3  Taxable  G6   Total            G9        Total  G1   ",
             "   Customer" + std::string(32, ' ') +
                 "Invoiced G5  Invoiced G8 Invoice (ex)         GST   Invoice(inc) ",
             " Riverside   Invoice(inc)"});
    core::RepShow2 f;
    ui.Open(f);
    const std::vector<std::string> heading = Texts(f.Canvas().Background());
    ASSERT_EQ(heading.size(), 14u);
    EXPECT_EQ(heading[8], "Customer                           ");
    EXPECT_EQ(heading.back(), "Invoice(inc)");
    EXPECT_EQ(f.Canvas().Background().back().x, (95 + 12 - 11) * core::CharacterCell(9195, 112));
    ui.Click(f.Command8);
}

// A column's figures end on its last character cell whatever their length, so that a total of
// more digits stands in its column under the lines above it; texts keep their places.
TEST_F(Viewer, FiguresOfAColumnEndTogether) {
    auto row = [](const char* name, const char* figure) {
        const std::string f(figure);
        return " " + core::PadRight(name, 20) + " " + std::string(12 - f.size(), ' ') + f;
    };
    Produce({" 7 60  220 2312", "Totals", "", "", row("Customer one", "815.80"), row("Customer two", "1167.60"),
             row("Customer three", "12345.6-")});
    core::RepShow2 f;
    ui.Open(f);
    const auto& page = f.Canvas().Page();
    ASSERT_EQ(Texts(page), (std::vector<std::string>{"Customer one        ", "815.80", "Customer two        ",
                                                      "1167.60", "Customer three      ", "12345.6-"}));
    const int c = core::CharacterCell(f.Canvas().printableWidth(), 60);
    core::ViewerCanvas measure(f.Canvas().printableWidth(), 6270, 0, 0);
    for (std::size_t i : {1u, 3u, 5u})
        EXPECT_NEAR(page[i].x + measure.textWidth(page[i].font, page[i].text), 35 * c, 0.01) << page[i].text;
    for (std::size_t i : {0u, 2u, 4u})
        EXPECT_EQ(page[i].x, 2 * c);
    ui.Click(f.Command8);
}

// The BAS listing in a viewer as wide as the working area, where a character cell is far wider
// than the font's figures: each heading of a figure column stands over that column's figures
// (its last letter within a figure's width of their end), "Total" over "Invoice (ex)"; the
// customer heading keeps over the names.
TEST_F(Viewer, HeadingsStandOverTheFiguresOfTheirColumns) {
    ui::SetUserSetting("ReportViewerSize", "1265x700");
    Produce({" 7112  237 4312 5612 6912 8212 9512",
             "BAS   Report from 01-11-2026 to 30-11-2026  Sales/Supplies.",
             " Sales Dissection" + std::string(26, ' ') +
                 "GST free G3  Taxable  G6   Total            G9        Total  G1   ",
             "   Customer" + std::string(32, ' ') +
                 "Invoiced G5  Invoiced G8 Invoice (ex)         GST   Invoice(inc) ",
             " 000001 Alpha Framing                           120.00       180.00       300.00        18.00  "
             "     318.00",
             " 000002 Beta Galleries Head Office                0.00       315.00       315.00        31.50  "
             "     346.50"},
            36);
    core::RepShow2 f;
    ui.Open(f);
    const auto& heading = f.Canvas().Background();
    const auto& page = f.Canvas().Page();
    core::ViewerCanvas measure(f.Canvas().printableWidth(), 6270, 0, 0);
    const auto call = [](const std::vector<print::DrawCall>& calls, const std::string& text) {
        const auto found = std::find_if(calls.begin(), calls.end(), [&](const auto& c) { return c.text == text; });
        EXPECT_NE(found, calls.end()) << text;
        return found == calls.end() ? print::DrawCall{} : *found;
    };
    const auto right = [&](const print::DrawCall& c) { return c.x + measure.textWidth(c.font, c.text); };
    const print::DrawCall figure = call(page, "300.00");
    const double digit = measure.textWidth(figure.font, "0");
    ASSERT_GT(core::CharacterCell(f.Canvas().printableWidth(), 112), 1.5 * digit) << "a grid wider than the font";
    const struct {
        const char* heading;
        const char* figure;
        double after; // where the heading's last letter may end past the figures' end
    } columns[] = {
        {"GST free G3", "120.00", 0},   {"Invoiced G5", "120.00", 0}, {"Taxable  G6", "180.00", 0},
        {"Invoiced G8", "180.00", 0},   {"Invoice (ex)", "300.00", 0}, {"GST", "18.00", 0},
        {"Total  G1", "318.00", 0},     {"Invoice(inc)", "318.00", digit},
    };
    for (const auto& c : columns) {
        SCOPED_TRACE(c.heading);
        const double figureEnd = right(call(page, c.figure));
        const double headingEnd = right(call(heading, c.heading));
        EXPECT_LE(headingEnd, figureEnd + c.after + 1);
        EXPECT_GE(headingEnd, figureEnd + c.after - digit - 1);
    }
    const print::DrawCall total = call(heading, "Total");
    const print::DrawCall invoice = call(heading, "Invoice (ex)");
    EXPECT_GE(total.x, invoice.x);
    EXPECT_LE(right(total), right(invoice));
    EXPECT_EQ(call(heading, "Customer                           ").x, 4 * core::CharacterCell(f.Canvas().printableWidth(), 112));
    ui.Click(f.Command8);
}

// A user who never sized the viewer gets the screen's working area: the columns spread over its
// width, the body starts under the heading as at the screen's own size and fills the rest, the
// paging stays the report's.
// A size the user gives is kept for the next report.
TEST_F(Viewer, OpensAtTheWorkingAreaAndKeepsTheSizeTheUserGives) {
    ui::SetUserSetting("ReportViewerSize", "");
    Produce(NumberedReport(150)); // seven pages of 22 lines
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    {
        core::RepShow2 f;
        ui.Open(f);
        EXPECT_GE(f.frameGeometry().width(), area.width() - 20);
        EXPECT_GE(f.frameGeometry().height(), area.height() - 50);
        EXPECT_LE(f.frameGeometry().height(), area.height());
        const auto& page = f.Canvas().Page();
        ASSERT_GT(page.size(), 22u) << "a taller window shows more of the report";
        EXPECT_EQ(page.front().text, "Line 1");
        // The body starts under the heading as at the screen's own size: no empty band between.
        EXPECT_EQ(page.front().y, 6270 / 6);
        EXPECT_LT(f.Canvas().Background().back().y, page.front().y);
        EXPECT_EQ(static_cast<int>(f.Canvas().printableWidth()), f.width() * ui::kTwipsPerPixel);
        const double bottom = page.back().y + (page[1].y - page[0].y);
        EXPECT_LE(bottom, f.Command1.widget()->y() * ui::kTwipsPerPixel) << "the last line above the buttons";
        for (ui::CommandButton* b : {&f.Command1, &f.Command8})
            EXPECT_GT(b->widget()->y() + b->widget()->height(), f.height() - 40)
                << "buttons along the bottom";
        // Paging keeps the report's pages of 22 lines.
        ui.Click(f.Command2);
        EXPECT_EQ(core::CurrentPage, 2);
        EXPECT_EQ(FirstLine(f), "Line 23");
        // The user makes it smaller: the page is drawn again for the new size, which is kept.
        f.resize(800, 600);
        ui::DoEvents();
        EXPECT_EQ(ui::UserSetting("ReportViewerSize"), "800x600");
        EXPECT_EQ(FirstLine(f), "Line 23");
        EXPECT_EQ(static_cast<int>(f.Canvas().printableWidth()), 800 * ui::kTwipsPerPixel);
        ui.Click(f.Command8);
    }
    core::RepShow2 again;
    ui.Open(again);
    EXPECT_EQ(again.size(), QSize(800, 600));
    ui.Click(again.Command8);
}

} // namespace
