// PDF output read back with pdftotext (poppler-utils).
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <filesystem>
#include <gtest/gtest.h>

#include "platform/print/devices.h"
#include "platform/print/printer.h"
#include "testing/temp_data_folder.h"

namespace {

// Prints through a Printer onto the PDF file device and checks the files with pdftotext, since the
// finished PDF is all there is to look at. This helper runs the tool with the output file given as
// "-", so the text arrives on standard output and is decoded as UTF-8. The tests call it after
// EndDoc, which finishes the file.
QString PdfToText(const std::string& pdf, const QStringList& options = {}) {
    QProcess process;
    process.start("pdftotext", options + QStringList{QString::fromStdString(pdf), "-"});
    EXPECT_TRUE(process.waitForFinished(30000));
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

TEST(PdfFile, TwoPagesReadBackInOrder) {
    testing_support::TempDataFolder folder;
    const std::string path = (folder.path() / "invoice.pdf").string();
    print::Printer printer(print::MakePdfFileDevice(path));
    printer.FontName = "Arial";
    printer.FontSize = 12;
    printer.FontBold = true;
    printer.Print("Tax Invoice");
    printer.FontBold = false;
    printer.FontSize = 9;
    printer.CurrentX = 100;
    // Stays on the same line, so the three columns are placed by CurrentX alone and must read back
    // as one line of text.
    printer.PrintNoLineEnd("   2");
    printer.CurrentX = 700;
    printer.PrintNoLineEnd("FRAME01");
    printer.CurrentX = 2400;
    // The literal is split because "c" is a hex digit and would otherwise be taken into the \xE9
    // escape.
    printer.Print("Oak moulding \xE9"
                  "cru"); // Windows-1252 e acute
    printer.Line(10, 2000, 11000, 2000);
    printer.NewPage();
    printer.FontName = "Courier New";
    printer.Print("Continued on page 2");
    // A page break with nothing after it must not add an empty page to the file.
    printer.NewPage();
    printer.EndDoc();

    const QString text = PdfToText(path, {"-layout"});
    const QStringList pages = text.split('\f', Qt::SkipEmptyParts);
    ASSERT_GE(pages.size(), 2) << text.toStdString();
    // Counts the pages that hold any visible character.
    EXPECT_EQ(pages.filter(QRegularExpression("\\S")).size(), 2) << "no blank third page";
    const qsizetype title = pages[0].indexOf("Tax Invoice");
    const qsizetype line =
        pages[0].indexOf(QRegularExpression(QString::fromUtf8("2 +FRAME01 +Oak moulding \xC3\xA9"
                                                              "cru")));
    EXPECT_GE(title, 0) << pages[0].toStdString();
    EXPECT_GT(line, title) << pages[0].toStdString();
    EXPECT_TRUE(pages[1].contains("Continued on page 2"));
}

TEST(PdfFile, PositionsAreMeasuredFromThePrintableArea) {
    // The page has quarter-inch (18 point) margins; 1440 twips are 72 points.
    testing_support::TempDataFolder folder;
    const std::string path = (folder.path() / "place.pdf").string();
    print::Printer printer(print::MakePdfFileDevice(path));
    printer.FontSize = 10;
    printer.CurrentX = 1440;
    printer.CurrentY = 2880;
    printer.Print("Placed");
    printer.EndDoc();

    // With -bbox the tool lists each word with its box in points, measured from the top left of
    // the page.
    const QString html = PdfToText(path, {"-bbox"});
    const QRegularExpression word(
        R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="[\d.]+" yMax="([\d.]+)">Placed<)re");
    const QRegularExpressionMatch match = word.match(html);
    ASSERT_TRUE(match.hasMatch()) << html.toStdString();
    // 1440 twips are 72 points, plus the 18 point margin: the word should start at 90, give or
    // take one.
    EXPECT_NEAR(match.captured(1).toDouble(), 18 + 72, 1.0);
    // The text cell starts at 2880 twips: the word's box lies within the 10 point line below it.
    EXPECT_GE(match.captured(2).toDouble(), 18 + 144 - 1.0);
    EXPECT_LE(match.captured(3).toDouble(), 18 + 144 + 12.0);
}

// One device serves both jobs; the second must go to "report (2).pdf" and leave the first file as
// it was.
TEST(PdfFile, EachJobIsAFileOfItsOwn) {
    testing_support::TempDataFolder folder;
    const std::string path = (folder.path() / "report.pdf").string();
    print::Printer printer(print::MakePdfFileDevice(path));
    for (const char* copy : {"copy one", "copy two"}) {
        printer.Print(copy);
        printer.EndDoc();
    }
    EXPECT_TRUE(PdfToText(path).contains("copy one"));
    EXPECT_TRUE(PdfToText((folder.path() / "report (2).pdf").string()).contains("copy two"));
}

TEST(PdfFile, AnUnwritableFileIsAPrinterError) {
    testing_support::TempDataFolder folder;
    print::Printer printer(print::MakePdfFileDevice((folder.path() / "no-such-folder" / "x.pdf").string()));
    printer.Print("text");
    // Print above goes through, and the error comes only when the job ends. The missing folder is
    // not created.
    EXPECT_THROW(printer.EndDoc(), print::PrinterError);
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "no-such-folder"));
}

} // namespace
