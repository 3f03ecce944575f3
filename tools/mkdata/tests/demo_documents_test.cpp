// The demo folder's invoices and quotes print as pages a customer could be sent: read back from
// the PDF, and laid out without one text over another.
#include <QProcess>
#include <QString>
#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "core/formats.h"
#include "core/run_state.h"
#include "core/table_access.h"
#include "main/sales/document_drawing.h"
#include "main/sales/screens/document_print.h"
#include "main/sales/document_totals.h"
#include "platform/print/devices.h"
#include "platform/print/printer.h"
#include "platform/print/recording.h"
#include "records/config1.h"
#include "tools/mkdata/tests/demo_folder_fixture.h"

namespace {

// The text comes from the external pdftotext program, which must be on the path; the "-" sends its
// result to standard output instead of a file. The checks are EXPECT, so a timeout after 30
// seconds or a nonzero exit code marks the test failed but still returns whatever output was read.
QString PdfToText(const std::string& pdf) {
    QProcess process;
    process.start("pdftotext", {QString::fromStdString(pdf), "-"});
    EXPECT_TRUE(process.waitForFinished(30000));
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Edges are in the draw calls' own coordinates, with y growing down the page, so top is the
// smaller value and bottom the larger.
struct Box {
    std::string text;
    double left, top, right, bottom;
};

// The texts of a recorded page as boxes one em high and the recording's character width wide
// (trailing blanks left out), so that two boxes meeting means two texts printed over each other.
std::vector<Box> TextBoxes(const std::vector<print::DrawCall>& calls) {
    std::vector<Box> boxes;
    for (const print::DrawCall& call : calls) {
        if (call.kind != print::DrawCall::Kind::Text) continue;
        const std::string text = core::TrimRight(call.text);
        if (text.empty()) continue;
        // Leading blanks still count towards the width because the text starts at call.x with
        // them. The length is in bytes, so a character stored as several bytes widens its box by
        // that many.
        const double width = static_cast<double>(text.size()) * call.font.size *
                             print::RecordingDevice::kCharWidthPerPoint;
        // One point of font size is 20 units of y: a 10 point text at y 1000 gets a box from 1000
        // to 1200.
        boxes.push_back({text, call.x, call.y, call.x + width, call.y + call.font.size * 20});
    }
    return boxes;
}

class DemoDocuments : public mkdata_tests::DemoFolderTest {
  protected:
    void SetUp() override {
        DemoFolderTest::SetUp();
        core::CustomerCodeColumn = 24;
        core::Copies = 1;
    }
    void TearDown() override {
        // The printer is shared by the whole process, so a fresh recording device replaces the one
        // the last test set, and nothing later prints to that test's PDF or recording.
        print::ThePrinter().SetDevice(std::make_shared<print::RecordingDevice>());
        core::DocumentKind = 0;
        core::CustomerCodeColumn = 0;
        DemoFolderTest::TearDown();
    }

    // Prints the stored document `number` to `device`; returns its total inc GST as printed.
    std::string Print(bool quote, const std::string& number, std::shared_ptr<print::Device> device) {
        core::DocumentKind = quote ? 1 : 0;
        sales::OpenDocumentPrintSet(quote);
        // Zero means the record was found. A miss fails the test but does not stop this method.
        EXPECT_EQ(core::FindRecord(number, 4), 0) << number;
        // The copy keeps this document's record for the totals, the page count and the printing,
        // whatever is read into the shared buffer afterwards.
        const std::string record = core::RecordBuffer;
        const core::StoredDocumentTotals totals = sales::StoredInvoiceTotals(record);
        core::PageCount = sales::InvoicePageCount(record);
        print::ThePrinter().SetDevice(std::move(device));
        EXPECT_TRUE(sales::PrintDocument(record, 0));
        // Formatting to 11 places pads a short amount on the left; the padding is trimmed so the
        // result can be searched for in the page text.
        return sales::TrimLeft(core::FormatMoney(totals.nett + totals.gst, 11));
    }
};

TEST_F(DemoDocuments, AnInvoiceAndAQuoteReadBackWithNumberCustomerAndTotal) {
    const struct {
        bool quote;
        const char* number;
        const char* customer;
        const char* words;
    } cases[] = {
        {false, "00010481", "Harbourside Framing Pty Ltd", "Invoice No.: 00010481"},
        {true, "00002274", "Fitzroy Art Studio", "Quote No.: 00002274"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        const std::string pdf = (dir.path() / (std::string(c.number) + ".pdf")).string();
        // The printer still holds the PDF device when the file is read below, so PrintDocument has
        // to have completed the file by the time it returns.
        const std::string total = Print(c.quote, c.number, print::MakePdfFileDevice(pdf));
        const QString text = PdfToText(pdf);
        EXPECT_TRUE(text.contains(c.words)) << text.toStdString();
        EXPECT_TRUE(text.contains(c.customer)) << text.toStdString();
        EXPECT_TRUE(text.contains(QString::fromStdString("TOTAL  $ " + total)) ||
                    text.contains(QString::fromStdString(total)))
            << total << "\n"
            << text.toStdString();
        EXPECT_TRUE(text.contains("Riverside Picture Framing")) << text.toStdString();
    }
}

TEST_F(DemoDocuments, NoTextPrintsOverAnotherAndTheLinesStayBelowTheHeading) {
    const struct {
        bool quote;
        const char* number;
    } cases[] = {{false, "00010481"}, {false, "00010479"}, {true, "00002274"}, {true, "00002275"}};
    // The same y is the limit for both bands: headings may end on it and product lines may start
    // on it.
    const long linesY = sales::ReadDocumentLayout().productLinesY;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        auto device = std::make_shared<print::RecordingDevice>();
        Print(c.quote, c.number, device);
        const std::vector<Box> boxes = TextBoxes(device->calls());
        ASSERT_FALSE(boxes.empty());
        // Everything drawn before the column heads belongs to the heading band.
        const auto heads = std::find_if(boxes.begin(), boxes.end(), [](const Box& b) { return b.text == "Qty"; });
        // This has to be an ASSERT: without a "Qty" box the first loop below would hold the whole
        // page to the heading's limit and the second would check nothing.
        ASSERT_NE(heads, boxes.end());
        // The split follows the order of drawing, not the position, so a heading text drawn after
        // "Qty" would be checked as a product line and fail.
        for (auto b = boxes.begin(); b != heads; ++b) EXPECT_LE(b->bottom, linesY) << b->text;
        for (auto b = heads; b != boxes.end(); ++b) EXPECT_GE(b->top, linesY) << b->text;
        for (size_t i = 0; i < boxes.size(); ++i)
            for (size_t j = i + 1; j < boxes.size(); ++j) {
                const Box& a = boxes[i];
                const Box& b = boxes[j];
                // Boxes meet only if they overlap both across and down. The comparisons are
                // strict, so a text from 1000 to 1200 and one directly under it from 1200 to 1400
                // pass.
                const bool meet = a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
                EXPECT_FALSE(meet) << '"' << a.text << "\" and \"" << b.text << '"';
            }
    }
}

// The cases fix a line width of 55. Fifty letters, a blank and eight more make 59, so the break
// falls at the blank and the remaining words share the next line; 60 letters without a blank are
// cut into 55 and 5. The 105 trailing blanks bring "Short" to 110 characters, two full widths, yet
// must add no blank second line, and an empty text gives no lines at all.
TEST(DeliveryLines, BreakAtTheTextsOwnLineBreaksAndAtBlanks) {
    using sales::DeliveryLines;
    const std::string fifty(50, 'a');
    const struct {
        std::string text;
        std::vector<std::string> lines;
    } cases[] = {
        {"Deliver to the rear loading dock in Wharf Lane.\r\nRing 03 9555 0100 on arrival.",
         {"Deliver to the rear loading dock in Wharf Lane.", "Ring 03 9555 0100 on arrival."}},
        {fifty + " bbbbbbbb cc", {fifty, "bbbbbbbb cc"}},
        {std::string(60, 'x'), {std::string(55, 'x'), std::string(5, 'x')}},
        {"Short" + std::string(105, ' '), {"Short"}},
        {"", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(DeliveryLines(c.text), c.lines) << c.text;
}

} // namespace
