/*
 * Drives two sales screens through the UI driver: the breakdown of a document's totals (FullDet)
 * and the list of open quotes or invoices (QuoteLst). Both take their input from program-wide
 * state, so a test fills the globals and table slots first, opens the form, compares captions or
 * list lines, and closes it again. FullDet shows DocumentTotalArray, which EditorStandIn fills
 * from the held lines. QuoteLst reads the table in slot 4 and hands its choice back in PickedText.
 */
#include <gtest/gtest.h>

#include "core/table_access.h"
#include "main/jobs/task_state.h"
#include "main/sales/screens/FullDet.h"
#include "main/sales/screens/QuoteLst.h"
#include "main/sales/document_totals.h"
#include "platform/table/index.h"
#include "platform/ui/testing/ui_driver.h"
#include "platform/ui/vb.h"
#include "records/customer.h"
#include "records/invoice.h"
#include "records/quote.h"
#include "sales_fixture.h"

namespace sales_tests {
namespace {

using ui::testing::UiDriver;

// The editor that opens the breakdown: its tax-code index, deposit and discount.
struct EditorStandIn {
    // In the cases below, 0 puts 10% GST on the lines and 1 puts none.
    int taxCode = 0;
    // Kept as text, the form DocumentTotals takes; left empty, nothing comes off the total.
    std::string discount;
    // What the editor does as it opens the breakdown.
    void MakeTotals() const {
        // The result goes into a global that the form reads, so this has to run before each
        // opening or the form shows the figures of the case before.
        core::DocumentTotalArray =
            sales::DocumentTotals(sales::HeldDocumentFigures(), taxCode, "0.00", discount);
    }
};

class FullDetTest : public SalesTest {
  protected:
    void SetUp() override {
        SalesTest::SetUp();
        core::DocumentDate = "20240315";
    }
    void TearDown() override {
        // The last case leaves the kind at 1, which later tests would inherit.
        core::DocumentKind = 0;
        SalesTest::TearDown();
    }
    // The 24 boxes row by row.
    static std::vector<std::string> Boxes(const sales::FullDet& f) {
        std::vector<std::string> boxes;
        // Labels 12 to 35 are eight rows of three: ex GST, GST and inc GST. Row r, counted from 0,
        // starts at label 12 + 3r, so the grand total starts at 33.
        for (int i = 12; i <= 35; ++i)
            boxes.push_back(f.Label1(i).Caption());
        return boxes;
    }
    EditorStandIn editor;
    UiDriver ui;
};

TEST_F(FullDetTest, TheTotalsAreBrokenIntoRowsExGstGstAndIncGst) {
    sales::ProductLines[0] = ProductLine("MAT01", 1, 100);
    sales::ServiceLines[0] = ServiceLine("Fitting", 1, 50);
    editor.discount = "15";
    struct Case {
        const char* name;
        int taxCode;
        int kind;
        // Entries 2 to 6 fill the job rows: 200 ex GST, 220 with GST, 20 GST, and 10 with 1 GST
        // taken off, which leaves 190 + 19 = 209.
        std::array<double, 7> job;
        std::vector<std::string> boxes;
        const char* caption;
    } cases[] = {
        {"taxable, no job", 0, 0, {},
         {"  100.00", "   10.00", "  110.00", "   50.00", "    5.00", "   55.00", "   15.00", "    1.50", "   16.50",
          "  135.00", "   13.50", "  148.50", "    0.00", "    0.00", "    0.00", "    0.00", "    0.00", "    0.00",
          "    0.00", "    0.00", "    0.00", "  135.00", "   13.50", "  148.50"},
         "Invoice Details"},
        {"second tax code, a job with its own GST", 1, 1, {0, 80, 200, 220, 20, 10, 1},
         {"  100.00", "    0.00", "  100.00", "   50.00", "    0.00", "   50.00", "   15.00", "    0.00", "   15.00",
          "  135.00", "    0.00", "  135.00", "  200.00", "   20.00", "  220.00", "   10.00", "    1.00", "   11.00",
          "  190.00", "   19.00", "  209.00", "  325.00", "   19.00", "  344.00"},
         "Quote Details"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The second tax code frees the lines from GST while the job keeps its own, so the grand
        // total is 135 + 190 = 325 ex GST plus 19, or 344.
        editor.taxCode = c.taxCode;
        core::DocumentKind = c.kind;
        // Set for every case, with zeros where there is no job, so that no job figures are left
        // from another case.
        jobs::JobTaskTotals = c.job;
        editor.MakeTotals();
        sales::FullDet f;
        ui.Open(f);
        EXPECT_EQ(Boxes(f), c.boxes);
        EXPECT_EQ(f.Caption(), c.caption);
        EXPECT_EQ(f.Label1(36).Caption(), c.kind == 0 ? "Invoice Total" : "Quote Details");
        // The form may read the shared totals but not change them, because the editor goes on
        // using them.
        EXPECT_EQ(core::DocumentTotalArray.products, 100) << "left for the editor";
        // Either key closes the form; each is tried with one kind of document.
        ui.PressKey(c.kind == 0 ? ui::vbKeyEscape : ui::vbKeyF2);
        EXPECT_FALSE(f.IsLoaded());
    }
}

TEST_F(FullDetTest, AValueTooWideForItsBoxIsCut) {
    // Each line fits its places; their total does not fit the box.
    sales::ProductLines[0] = ProductLine("MAT01", 1, 61728.39);
    // Twice 61728.39 is 123456.78, nine characters for a box of eight.
    sales::ProductLines[1] = ProductLine("MAT02", 1, 61728.39);
    editor.taxCode = 2;
    editor.MakeTotals();
    sales::FullDet f;
    ui.Open(f);
    // The last digit is dropped, not rounded: rounding would give 123456.8.
    EXPECT_EQ(f.Label1(12).Caption(), "123456.7");
    EXPECT_EQ(f.Label1(33).Caption(), "123456.7");
    ui.Click(f.Command1);
}

// The caller's document table in slot 4 (tags INVNUM, UNFINISHED in tag slot 33, CODE in 34)
// and the customers in slot 1.
class QuoteLstTest : public SalesTest {
  protected:
    void SetUp() override {
        SalesTest::SetUp();
        // Customer 000009, named by one of the quotes below, is left out so that a listed document
        // has no name to show.
        MakeTable(records::Customer, {Customer("000001", "Gallery One"), Customer("000002", "Smith Art Supplies")});
        // The rows are stored out of date order, so the order of the list has to come from the
        // form. The UNFINISHED flag works in opposite ways: listed quotes carry "0", listed
        // invoices "1".
        MakeTable(records::Quote, {
                                      Document(records::Quote, "00000012", "0", "20250310", "000001", "Spring show"),
                                      Document(records::Quote, "00000010", "1", "20250101", "000001", "Converted"),
                                      Document(records::Quote, "00000011", "0", "20250205", "000002", "Branch order"),
                                      Document(records::Quote, "00000013", "0", "20250115", "000009", "Lost customer"),
                                  });
        MakeTable(records::Invoice, {
                                        Document(records::Invoice, "00000101", "1", "20250301", "000002", "Open one"),
                                        Document(records::Invoice, "00000100", "0", "20250201", "000002", "Finished"),
                                        Document(records::Invoice, "00000102", "1", "20250220", "000001", "Framing"),
                                    });
        core::OpenTable("customer", 1, "CODE", 1);
        // The form reads both globals as it opens, so nothing may be left from an earlier test.
        core::PickedText.clear();
        core::MasterRecord.clear();
    }
    // Slot 4 takes either table. It ends on the number tag, the one that must be selected again
    // once the form has used the table.
    void Open(const char* table) {
        core::OpenTable(table, 4, "INVNUM", 4);
        core::TakeTag(4, "UNFINISHED", 33);
        core::TakeTag(4, "CODE", 34);
        table::d4tagSelect(core::DataHandles[4], core::TagHandles[4]);
    }
    static std::string Customer(const char* code, const char* name) {
        return Row(records::Customer, {{"CODE", code}, {"NAME", name}});
    }
    static std::string Document(const records::Layout& layout, const char* number, const char* unfinished,
                                const char* date, const char* customer, const char* reference) {
        return Row(layout, {{"INVNUM", number},
                            {"UNFINISHED", unfinished},
                            {"DATE", date},
                            {"CUSTCODE", customer},
                            {"REFERENCE", reference}});
    }
    static std::vector<std::string> Lines(const sales::QuoteLst& f) {
        std::vector<std::string> lines;
        for (int i = 0; i < f.List1.ListCount(); ++i)
            lines.push_back(f.List1.List(i));
        return lines;
    }
    UiDriver ui;
};

TEST_F(QuoteLstTest, OpenDocumentsOfACustomerOrOfAllAreListedInDateOrder) {
    // Names fill 32 places; a reference is padded to 30 and followed by two blanks, so both kinds
    // of line are equally long.
    const std::string gallery = core::PadRight("Gallery One", 32);
    const std::string smith = core::PadRight("Smith Art Supplies", 32);
    struct Case {
        const char* name;
        const char* table;
        // "Q" goes with the quotes; the invoice cases pass an empty text or "X".
        const char* picked;
        // The customer code starts at the second character, after the record's first byte. An
        // empty or blank record asks for all customers.
        std::string master;
        const char* caption;
        const char* heading;
        std::vector<std::string> lines;
    } cases[] = {
        {"quotes of all customers", "Quote", "Q", "", "Quote List", "Quote Num   Date          Customer",
         {"00000013 15-01-2025 " + std::string(32, ' '), "00000011 05-02-2025 " + smith,
          "00000012 10-03-2025 " + gallery}},
        {"quotes of one customer", "Quote", "Q", " 000001", "Quote List", " Quote#   Date         Reference",
         {"00000012 10-03-2025 " + core::PadRight("Spring show", 30) + "  "}},
        {"a branch's quotes stand under its head office", "Quote", "Q", " 000003", "Quote List",
         " Quote#   Date         Reference", {}},
        {"unfinished invoices of all customers", "Invoice", "", "   ", "Invoice List",
         "  Invoice  Date         Customer ",
         {"00000102 20-02-2025 " + gallery, "00000101 01-03-2025 " + smith}},
        {"unfinished invoices of one customer", "Invoice", "X", " 000002", "Invoice List",
         " Invoice  Date         Reference", {"00000101 01-03-2025 " + core::PadRight("Open one", 30) + "  "}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Open(c.table);
        core::PickedText = c.picked;
        core::MasterRecord = c.master;
        sales::QuoteLst f;
        ui.Open(f);
        // Cleared as the form opens; otherwise a caller could take the "Q" for a picked number
        // after the form is closed without a choice.
        EXPECT_EQ(core::PickedText, "");
        EXPECT_EQ(f.Caption(), c.caption);
        EXPECT_EQ(f.Label2.Caption(), c.table == std::string("Quote") ? "Unfinished Quotes" : "Unfinished Invoices");
        EXPECT_EQ(f.Label1.Caption(), c.heading);
        EXPECT_EQ(Lines(f), c.lines);
        // The form has to give the table back on its number tag whatever order it listed the
        // documents in.
        EXPECT_EQ(table::d4tagSelected(core::DataHandles[4]), core::TagHandles[4]);
        ui.Click(f.Command1);
        EXPECT_EQ(core::PickedText, "");
        // The next case may put the other table into slot 4. Closing everything takes the
        // customers along, so they are opened again.
        core::CloseAllTables();
        core::OpenTable("customer", 1, "CODE", 1);
    }
}

TEST_F(QuoteLstTest, APickedLineHandsBackItsNumberAndTheTableGoesBackToItsNumberTag) {
    Open("Quote");
    core::PickedText = "Q";
    sales::QuoteLst f;
    ui.Open(f);
    // Moves the table off the number tag while the form is open, so the check below proves that
    // picking a line selects it again.
    table::d4tagSelect(core::DataHandles[4], core::TagHandles[33]); // as a caller might leave it
    // Index 2 is the third line by date: 00000013 in January, 00000011 in February, 00000012 in
    // March.
    ui.Pick(f.List1, 2);
    EXPECT_FALSE(f.IsLoaded());
    EXPECT_EQ(core::PickedText, "00000012");
    EXPECT_EQ(table::d4tagSelected(core::DataHandles[4]), core::TagHandles[4]);
}

} // namespace
} // namespace sales_tests
