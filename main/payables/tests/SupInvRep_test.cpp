/*
 * Tests the supplier invoice report screen: its lookups, the criteria it keeps, the notes flag it
 * shares with the customer screens, and the name proposed for its PDF. While the form is open
 * core::SupplierNotes is 1, and it has to be 0 again afterwards, because the customer notes screen
 * opened later in the same run depends on it. The main test therefore goes through two report
 * forms and then writes a customer note.
 */
#include "main/payables/screens/SupInvRep.h"

#include "core/report/tests/proposed_pdf.h"
#include "main/customers/screens/CustNotes.h"
#include "platform/ui/testing/ui_driver.h"
#include "platform/ui/vb.h"
#include "supplier_invoice_report_fixture.h"

namespace {

using namespace supplier_invoice_report_tests;

TEST_F(SupplierInvoiceReport, TheScreenKeepsItsCriteriaAndLeavesNoSupplierNotesBehind) {
    MakeScreenTables();
    ui::testing::UiDriver ui;
    {
        payables::SupInvRep f;
        ui.Open(f);
        EXPECT_EQ(f.Caption(), "Supplier Invoice Report");
        EXPECT_EQ(core::ReportNumber, 24);
        EXPECT_EQ(core::SupplierNotes, 1);
        EXPECT_EQ(f.Label1(12).Caption(), ">All Products");
        ui.Type(f.Text1(0), "1/12/26");
        ui.PressKey(ui::vbKeyReturn);
        ui.Type(f.Text1(1), "10/12/26");
        ui.PressKey(ui::vbKeyReturn);
        EXPECT_TRUE(f.Text1(2).HasFocus());
        ui.Type(f.Text1(2), "ALP");
        EXPECT_TRUE(f.Text1(8).HasFocus()) << "a single match moves on to the product";
        EXPECT_EQ(f.Text1(2).Text(), "ALPINE    ");
        EXPECT_EQ(f.Label1(16).Caption(), core::PadRight("Alpine Mouldings", 30));
        EXPECT_EQ(f.Label1(10).Caption(), "40 Factory Road  FOOTSCRAY\nBalance $120.50");
        // A product code that is not found is put in capitals, padded to nine characters and left
        // in the box, while the label falls back to all products.
        ui.Type(f.Text1(8), "zzz");
        ui.PressKey(ui::vbKeyReturn);
        EXPECT_TRUE(f.Command1.HasFocus());
        EXPECT_EQ(f.Text1(8).Text(), "ZZZ      ");
        EXPECT_EQ(f.Label1(12).Caption(), "> All products");
        ui.Type(f.Text1(8), "");
        ui.Focus(f.Text1(0));
        // Boxes 0 and 3 are ticked, which gives the 1001 in the settings record.
        ui.Click(f.Check1(0));
        ui.Click(f.Check1(3));
        ui.PressKey(ui::vbKeyF2);
        EXPECT_TRUE(f.Command2.HasFocus());
        EXPECT_EQ(Invoices(), (Lines{"AM100", "AM101"})) << "Alpine's finished invoices";
        EXPECT_EQ(f.Label1(3).Caption(), "U0000001");

        ui.Type(f.Text1(2), "NOBODY");
        ui.Focus(f.Text1(0));
        EXPECT_EQ(f.Label1(16).Caption(), "Not selected");
        EXPECT_EQ(f.Label1(10).Caption(), "");
        // A supplier that is not found also empties the shared record, so the supplier found
        // before it does not linger there.
        EXPECT_TRUE(core::MasterRecord.empty());
        // This code is in the box when Escape closes the form, so it is the one the settings keep,
        // although the report was run for Alpine.
        ui.Type(f.Text1(2), "CLEARVIEW");
        ui.Focus(f.Text1(0));
        ui.PressKey(ui::vbKeyEscape);
        EXPECT_FALSE(f.IsLoaded());
    }
    EXPECT_EQ(core::SupplierNotes, 0);
    const std::string settings = core::ReadReportSettings(records::kSupplierInvoiceReportSettingsRecord);
    // The parts add up to 128 characters: two dates and the supplier at ten each, 19 blanks, four
    // check boxes and 75 blanks.
    EXPECT_EQ(settings, "01-12-202610-12-2026CLEARVIEW " + std::string(19, ' ') + "1001" + std::string(75, ' '));
    {
        payables::SupInvRep g;
        ui.Open(g);
        EXPECT_EQ(g.Text1(2).Text(), "CLEARVIEW");
        EXPECT_TRUE(ui::Ticked(g.Check1(0)));
        EXPECT_FALSE(ui::Ticked(g.Check1(1)));
        EXPECT_TRUE(ui::Ticked(g.Check1(3)));
        EXPECT_FALSE(g.List2(0).Visible()) << "restoring the box opens no pick list";
        // The restored supplier is not looked up: the report covers every supplier.
        ui.Click(g.Command1);
        // Invoices of other suppliers appear as well, even though the box shows CLEARVIEW.
        EXPECT_EQ(Invoices(), (Lines{"AM100", "AM100", "AM101", "GONE-1", "CV9"}));
        ui.Click(g.Command3);
    }

    // The customer editor's notes of customer 000123 are the customer's, not supplier 000123's.
    core::NotesKey = "000123";
    customers::CustNotes notes;
    ui.Open(notes);
    EXPECT_EQ(notes.Caption(), "Customer Notes");
    ui.Type(notes.Text1, "customer note");
    ui.Click(notes.Command1);
    // The customer's file is named by the number alone. A flag still set by the report screen
    // would show up as a file with an S after the number.
    EXPECT_EQ(folder.readFile("000123.txt"), "customer note\r\n");
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "000123S.txt"));
}

// The report sent to a PDF file is proposed under its title and its dates.
TEST_F(SupplierInvoiceReport, ItsPdfIsNamedAfterTheReportAndItsDates) {
    MakeScreenTables();
    ui::testing::UiDriver ui;
    payables::SupInvRep f;
    ui.Open(f);
    ui.Type(f.Text1(0), "1/12/26");
    ui.Type(f.Text1(1), "10/12/26");
    ui.Type(f.Text1(2), "");
    ui.Click(f.Command1);
    // The output choice is made after the run and before Command2, which then proposes a file
    // name.
    ui.Click(f.Option1(1));
    // The dates are turned to year, month, day for the file name: 01-12-2026 becomes 2026-12-01.
    EXPECT_EQ(report_tests::ProposedPdfName(ui, [&] { ui.Click(f.Command2); }),
              "supplier-invoice-report-2026-12-01-to-2026-12-10.pdf");
    ui.Click(f.Command3);
}

} // namespace
