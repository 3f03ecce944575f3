// The page model the documents draw with, checked on the recording device's fixed metrics
// (10 twips wide and 23 twips high per point of font size).
#include <QColor>
#include <QFont>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QImage>
#include <gtest/gtest.h>
#include <utility>

#include "platform/print/devices.h"
#include "platform/print/fonts.h"
#include "platform/print/printer.h"
#include "platform/print/recording.h"
#include "testing/temp_data_folder.h"

namespace {

using print::DrawCall;
using Kind = print::DrawCall::Kind;

// Google Test builds a fresh fixture for every test, so the calls start empty and the printer at
// position 0, 0, which several expectations below rely on.
struct RecordedPrinter : ::testing::Test {
    // Shared with the printer, so a test can read back what was drawn. It must stay declared
    // before the printer, as members are initialised in order of declaration.
    std::shared_ptr<print::RecordingDevice> device = std::make_shared<print::RecordingDevice>();
    print::Printer printer{device};

    std::vector<Kind> kinds() const {
        std::vector<Kind> result;
        for (const DrawCall& call : device->calls())
            result.push_back(call.kind);
        return result;
    }
};

TEST_F(RecordedPrinter, TextWithAndWithoutLineEndMovesThePosition) {
    printer.FontSize = 10;
    printer.CurrentX = 1860;
    printer.CurrentY = 500;
    printer.PrintNoLineEnd("Name");
    EXPECT_EQ(printer.CurrentX, 1860 + 4 * 100);
    EXPECT_EQ(printer.CurrentY, 500);
    printer.Print("  3000");
    EXPECT_EQ(printer.CurrentX, 0);
    EXPECT_EQ(printer.CurrentY, 500 + 230);
    printer.Print();
    EXPECT_EQ(printer.CurrentY, 500 + 460);

    // The empty Print moved the position down but recorded no call, so three prints leave two
    // texts.
    ASSERT_EQ(device->calls().size(), 2u);
    EXPECT_EQ(device->calls()[0].x, 1860);
    EXPECT_EQ(device->calls()[1].x, 2260);
    EXPECT_EQ(device->calls()[1].y, 500);
    EXPECT_EQ(device->calls()[1].text, "  3000");
}

// Eight characters need 800 twips. In a room of 1000 they keep stretch 1 and advance by 800. In a
// room of 600 they are narrowed to 600 / 800 = 0.75, and the position advances by the narrowed
// width, from 2000 to 2600.
TEST_F(RecordedPrinter, PrintWithinNarrowsOnlyATextWiderThanItsRoom) {
    printer.FontSize = 10; // 100 twips a character
    printer.PrintWithin("12345678", 1000);
    EXPECT_EQ(printer.CurrentX, 800);
    printer.CurrentX = 2000;
    printer.PrintWithin("12345678", 600);
    EXPECT_EQ(printer.CurrentX, 2600);
    printer.CurrentX = 3000;
    printer.PrintWithin("1234", 0); // no room given: as it is
    EXPECT_EQ(printer.CurrentX, 3400);
    const auto& calls = device->calls();
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].font.stretch, 1);
    EXPECT_DOUBLE_EQ(calls[1].font.stretch, 0.75);
    EXPECT_EQ(calls[1].x, 2000);
    EXPECT_EQ(calls[2].font.stretch, 1);
}

TEST_F(RecordedPrinter, LineBreaksInsideATextStartNewLinesAtTheLeftEdge) {
    // An e-mail block page is printed as one text of lines joined by CR LF.
    printer.FontSize = 10;
    printer.CurrentX = 300;
    // The first line starts at the current x of 300, the later ones at 0. The empty third line
    // records no call but still takes its 230 twips, so "last" lands at 3 * 230 = 690 and the
    // position ends at 920.
    printer.Print("#_ email a@b.com _#\r\n#_ emailsubject x _#\r\n\r\nlast");
    ASSERT_EQ(device->texts(),
              (std::vector<std::string>{"#_ email a@b.com _#", "#_ emailsubject x _#", "last"}));
    EXPECT_EQ(device->calls()[0].x, 300);
    EXPECT_EQ(device->calls()[1].x, 0);
    EXPECT_EQ(device->calls()[1].y, 230);
    EXPECT_EQ(device->calls()[2].y, 690);
    EXPECT_EQ(printer.CurrentY, 920);
    // Measuring follows the same line breaks: the height is two lines of 230, and the width is
    // that of the widest line, four characters of 100, with the break itself adding nothing.
    EXPECT_EQ(printer.TextHeight("a\r\nb"), 460);
    EXPECT_EQ(printer.TextWidth("ab\r\nabcd"), 400);
}

// The font members are read when a text is printed, so changing them afterwards leaves calls
// already recorded as they were.
TEST_F(RecordedPrinter, EachTextCarriesTheFontItWasPrintedIn) {
    printer.FontName = "Arial";
    printer.FontSize = 12;
    printer.FontBold = true;
    printer.Print("Tax Invoice");
    printer.FontBold = false;
    printer.FontUnderline = true;
    printer.FontSize = 10;
    printer.PrintNoLineEnd("INVOICE TO");
    printer.FontUnderline = false;
    printer.FontItalic = true;
    printer.FontName = "Courier New";
    printer.Print("x");
    printer.FontName = "Wingdings";
    printer.PrintNoLineEnd("#");

    const auto& calls = device->calls();
    ASSERT_EQ(calls.size(), 4u);
    // The three flags of a FontSpec are bold, italic and underline, in that order.
    EXPECT_EQ(calls[0].font, (print::FontSpec{"Arial", 12, true, false, false}));
    EXPECT_EQ(calls[1].font, (print::FontSpec{"Arial", 10, false, false, true}));
    EXPECT_EQ(calls[2].font, (print::FontSpec{"Courier New", 10, false, true, false}));
    EXPECT_EQ(calls[3].font.name, "Wingdings");
    // The recorded text stays "#"; the swap to a scissors sign is tested on TextFor further down.
    EXPECT_EQ(calls[3].text, "#");
    EXPECT_EQ(printer.TextWidth("abc"), 300);
}

TEST_F(RecordedPrinter, LinesBoxesAndPictures) {
    testing_support::TempDataFolder folder;
    QImage logo(30, 20, QImage::Format_RGB32);
    logo.fill(Qt::red);
    const std::string logoPath = (folder.path() / "logo.jpg").string();
    // Stops the test here if the file was not written, since a missing picture is skipped silently
    // and the later failure would mislead.
    ASSERT_TRUE(logo.save(QString::fromStdString(logoPath)));

    printer.Line(10, 20, 3000, 20);
    EXPECT_EQ(printer.CurrentX, 3000);
    printer.Box(100, 100, 500, 400);
    printer.Box(100, 100, 500, 400, true);
    printer.PaintPicture(logoPath, 4443, 100, 1500, 1500);
    // A picture file that does not exist is passed over without an exception and without a call,
    // which is why five drawing calls record four entries.
    printer.PaintPicture((folder.path() / "missing.jpg").string(), 0, 0, 10, 10);

    ASSERT_EQ(kinds(), (std::vector<Kind>{Kind::Line, Kind::Box, Kind::FilledBox, Kind::Picture}));
    const DrawCall& picture = device->calls()[3];
    EXPECT_EQ(picture.text, logoPath);
    EXPECT_EQ(picture.x, 4443);
    // For a picture x2 and y2 hold the width and height, not the far corner, which would be 5943
    // across.
    EXPECT_EQ(picture.x2, 1500);
    EXPECT_EQ(picture.y2, 1500);
    ASSERT_TRUE(picture.image);
    // The image is recorded in its own pixel size, not scaled to the 1500 twips asked for.
    EXPECT_EQ(picture.image->size(), QSize(30, 20));
}

TEST_F(RecordedPrinter, PageBreaksAndJobEnds) {
    printer.Print("page 1");
    printer.CurrentY = 4000;
    printer.NewPage();
    EXPECT_EQ(printer.CurrentX, 0);
    EXPECT_EQ(printer.CurrentY, 0);
    printer.Print("page 2");
    printer.NewPage(); // right before the end: no blank page
    printer.EndDoc();
    printer.EndDoc(); // a job with no output sends nothing
    // A break in a job without output counts for nothing: neither it nor the EndDoc after it is
    // recorded.
    printer.NewPage();
    printer.EndDoc();
    printer.Print("next job");
    printer.EndDoc();

    EXPECT_EQ(kinds(), (std::vector<Kind>{Kind::Text, Kind::PageBreak, Kind::Text, Kind::EndDoc, Kind::Text,
                                          Kind::EndDoc}));
    // The text after the break starts at the top, although the position stood at 4000 before it.
    EXPECT_EQ(device->calls()[2].y, 0);
    EXPECT_EQ(device->jobCount(), 2);
}

// Unlike a break right before EndDoc, both breaks count here because output follows them, so
// "three" falls on the third page.
TEST_F(RecordedPrinter, APageLeftEmptyBetweenTwoBreaksIsKept) {
    printer.Print("one");
    printer.NewPage();
    printer.NewPage();
    printer.Print("three");
    printer.EndDoc();
    EXPECT_EQ(kinds(),
              (std::vector<Kind>{Kind::Text, Kind::PageBreak, Kind::PageBreak, Kind::Text, Kind::EndDoc}));
}

// Fails the first text it is given, as a printer that jams.
struct JammingDevice : print::RecordingDevice {
    int jobsStarted = 0, jobsAbandoned = 0;
    bool jam = true;
    void startJob() override { ++jobsStarted; }
    void abortJob() override { ++jobsAbandoned; }
    void text(double x, double y, const print::FontSpec& font, std::string_view text) override {
        // The exchange clears the flag before throwing, so the next text goes through. The throw
        // comes before the base call, so the failed text is not recorded.
        if (std::exchange(jam, false)) throw print::PrinterError("paper jam");
        RecordingDevice::text(x, y, font, text);
    }
};

// The failure reaches the caller after the job is abandoned, and the printer then counts as having
// no job open. The EndDoc that follows therefore sends nothing, and the second Print starts a new
// job: two started, one abandoned, one completed.
TEST(PrinterFailure, AFailedJobIsDroppedAndTheNextOneStartsAfresh) {
    auto device = std::make_shared<JammingDevice>();
    print::Printer printer(device);
    EXPECT_THROW(printer.Print("first"), print::PrinterError);
    EXPECT_EQ(device->jobsAbandoned, 1);
    printer.EndDoc(); // nothing left to end
    printer.Print("second");
    printer.EndDoc();
    EXPECT_EQ(device->jobsStarted, 2);
    EXPECT_EQ(device->texts(), std::vector<std::string>{"second"});
    EXPECT_EQ(device->jobCount(), 1);
}

TEST(PrinterFailure, APrinterThatIsNotThereFailsAtTheFirstOutput) {
    // Making the device does not fail for an unknown name; the error is held back until there is
    // something to print.
    print::Printer printer(print::MakeSystemPrinterDevice("no-such-printer-here"));
    EXPECT_NO_THROW(printer.EndDoc());
    EXPECT_THROW(printer.Print("text"), print::PrinterError);
    EXPECT_NO_THROW(printer.EndDoc());
}

// The job mixes two font weights, a line, a picture given as an image instead of a path, a page
// break and the job's end, so Replay has to carry over each of these.
TEST_F(RecordedPrinter, ATwoPageJobReplaysToTheSameCalls) {
    printer.FontBold = true;
    printer.Print("Heading");
    printer.FontBold = false;
    printer.CurrentX = 700;
    printer.PrintNoLineEnd("ABC123");
    printer.Line(10, 900, 9000, 900);
    QImage logo(4, 4, QImage::Format_RGB32);
    logo.fill(Qt::blue);
    printer.PaintPicture(logo, 10, 10, 100, 100);
    printer.NewPage();
    printer.Print("second page");
    printer.EndDoc();

    print::RecordingDevice copy;
    print::Replay(device->calls(), copy);
    EXPECT_EQ(copy.calls(), device->calls());
}

TEST_F(RecordedPrinter, ScaleIsThePrintableAreaOfA4) {
    // A4 is about 11906 by 16838 twips, so the printable area is 720 twips, half an inch, less in
    // both directions.
    EXPECT_EQ(printer.ScaleWidth(), 11186);
    EXPECT_EQ(printer.ScaleHeight(), 16118);
    const std::vector<std::string> fonts = printer.Fonts();
    EXPECT_NE(std::find(fonts.begin(), fonts.end(), "Arial Narrow"), fonts.end());
}

// Counts the dark pixels of a region of the image.
int DarkPixels(const QImage& image, const QRect& region) {
    // A gray value below 200 of 255 counts as dark, so partly covered edge pixels count too. The
    // region must lie within the image.
    int dark = 0;
    // The bottom and right of a QRect are its last row and column, not one past them, hence the
    // inclusive comparisons.
    for (int y = region.top(); y <= region.bottom(); ++y)
        for (int x = region.left(); x <= region.right(); ++x)
            dark += qGray(image.pixel(x, y)) < 200;
    return dark;
}

TEST(PageImage, DrawsThePageAtScreenScale) {
    // 15 twips to the pixel: text at (1500, 3000) twips starts at pixel (100, 200).
    auto pages = std::make_shared<print::PageImageDevice>();
    print::Printer printer(pages);
    printer.FontSize = 12;
    printer.CurrentX = 1500;
    printer.CurrentY = 3000;
    printer.Print("MMMMMMMMMM");
    const double width = printer.TextWidth("MMMMMMMMMM") / 15;
    printer.Line(0, 6000, 3000, 6000);
    printer.NewPage();
    printer.Print("page two");
    printer.EndDoc();

    ASSERT_EQ(pages->pageCount(), 2);
    const QImage page = pages->page(0);
    // The printable area at 15 twips to the pixel: 11186 / 15 and 16118 / 15, rounded to 746 and
    // 1075.
    EXPECT_EQ(page.size(), QSize(746, 1075));
    // A point is 20 twips, so 12 points make 240 twips, or 16 pixels.
    const int textHeight = 12 * 20 / 15;
    EXPECT_GT(DarkPixels(page, QRect(100, 200, static_cast<int>(width), textHeight)), 100);
    EXPECT_EQ(DarkPixels(page, QRect(0, 0, 98, 390)), 0);    // nothing left of the text
    EXPECT_EQ(DarkPixels(page, QRect(0, 180, 746, 18)), 0);  // nothing above it
    // 6000 / 15 is row 400; three rows are searched to allow for rounding. The line is 200 pixels
    // long, and 150 dark ones are enough.
    EXPECT_GT(DarkPixels(page, QRect(0, 399, 200, 3)), 150); // the line at 6000 twips
    // Page two has its text at the very top, so anything dark lower down would have leaked from
    // page one.
    EXPECT_EQ(DarkPixels(pages->page(1), QRect(0, 30, 746, 500)), 0);
    EXPECT_GT(DarkPixels(pages->page(1), QRect(0, 0, 746, 20)), 20);
}

TEST(PageImage, ScissorsSignIsDrawnFromAFontThatHasIt) {
    EXPECT_EQ(print::TextFor("Wingdings", "#"), QString::fromUcs4(U"\u2702"));
    EXPECT_EQ(print::TextFor("Arial", "#"), "#");
    // Asks the chosen family itself for the sign, as mapping the text is no use if the font lacks
    // the glyph.
    EXPECT_TRUE(QFontMetricsF(QFont(print::FamilyFor("Wingdings"))).inFontUcs4(0x2702));

    auto pages = std::make_shared<print::PageImageDevice>();
    print::Printer printer(pages);
    printer.FontName = "Wingdings";
    printer.FontSize = 20;
    printer.PrintNoLineEnd("#");
    printer.EndDoc();
    EXPECT_GT(DarkPixels(pages->page(0), QRect(0, 0, 40, 30)), 20);
}

// The lower case "arial narrow" shows that names match regardless of case, and Verdana that a name
// without a replacement comes back unchanged.
TEST(Fonts, DocumentFontsResolveToMetricCompatibleFamilies) {
    const struct {
        const char* name;
        const char* family;
    } cases[] = {{"Arial", "Liberation Sans"},
                 {"arial narrow", "Liberation Sans Narrow"},
                 {"Courier New", "Liberation Mono"},
                 {"Verdana", "Verdana"}};
    for (const auto& c : cases) {
        EXPECT_EQ(print::FamilyFor(c.name), c.family) << c.name;
        // Verdana is not required to be installed, so just the replacement families are looked up.
        if (std::string_view(c.name) != "Verdana") {
            // QFontInfo tells the family really used, so a substitute for a missing font shows up
            // as a different name.
            EXPECT_EQ(QFontInfo(QFont(c.family)).family(), c.family) << "font not installed: " << c.family;
        }
    }
}

} // namespace
