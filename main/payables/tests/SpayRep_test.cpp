/*
 * Tests the supplier payments report screen from typed criteria to printed lines, and then what
 * the next visit gets back. The first form runs the report and is closed, after which the settings
 * record is checked as text. A second form shows those settings and opens the earlier report
 * without a new run.
 */
#include "main/payables/screens/SpayRep.h"

#include "platform/ui/testing/ui_driver.h"
#include "payments_report_fixture.h"

namespace {

using namespace payments_report_tests;

TEST_F(PaymentsReport, TheScreenKeepsItsCriteriaInSettingsRecord9) {
    ui::testing::UiDriver ui;
    {
        payables::SpayRep f;
        ui.Open(f);
        EXPECT_EQ(f.Caption(), "Supplier Payments Report");
        EXPECT_EQ(core::ReportNumber, 26);
        EXPECT_TRUE(f.Option1(2).Value());
        ui.Type(f.Text1(0), "1/12/26");
        ui.PressKey(ui::vbKeyReturn);
        EXPECT_TRUE(f.Text1(1).HasFocus());
        ui.Type(f.Text1(1), "10/12/26");
        ui.Type(f.Text1(2), "");
        ui.Type(f.Text1(3), "600");
        ui.Type(f.Text1(4), "AB");
        ui.Type(f.Text1(5), "C");
        // Moving the focus away makes the last box typed in take its final form. The number 600 is
        // padded to eight digits, while the blank lower number stays blank on the screen.
        ui.Focus(f.Text1(0));
        EXPECT_EQ(f.Text1(3).Text(), "00000600");
        EXPECT_EQ(f.Text1(2).Text(), "");
        for (int i : {2, 4})
            ui.Click(f.Check1(i));
        ui.Click(f.Command1);
        EXPECT_TRUE(f.Command2.HasFocus());
        EXPECT_EQ(core::Busy, 0);
        const auto lines = Lines();
        ASSERT_EQ(lines.size(), 4u + 1 + 3) << "the one direct deposit with reference AB";
        // Number 550 lies within the chosen range, which runs up to 600.
        EXPECT_EQ(lines[4].substr(1, 8), "00000550");
        ui.CloseWindow(f);
    }
    const std::string settings = core::ReadReportSettings(records::kSupplierPaymentReportSettingsRecord);
    // The blank lower number is saved as zeros, and only the first letter of AB is kept, followed
    // by the C. The seven digits at the end are the check boxes from 0 on, with 2 and 4 ticked.
    EXPECT_EQ(settings.substr(0, 56), "01-12-2026"
                                      "10-12-2026"
                                      "00000000"
                                      "00000600"
                                      "AC" +
                                          std::string(11, ' ') + "0010100");
    payables::SpayRep g;
    ui.Open(g);
    EXPECT_EQ(g.Text1(0).Text(), "01-12-2026");
    // The blank box comes back as the stored zeros and not as a blank.
    EXPECT_EQ(g.Text1(2).Text(), "00000000");
    EXPECT_EQ(g.Text1(4).Text(), "A");
    EXPECT_EQ(g.Text1(5).Text(), "C");
    EXPECT_EQ(g.Check1(2).Value(), ui::vbChecked);
    EXPECT_EQ(g.Check1(3).Value(), ui::vbUnchecked);
    EXPECT_EQ(g.Check1(4).Value(), ui::vbChecked);
    bool shown = false;
    ui.ExpectModal("RepShow2", [&](ui::Form& viewer) {
        shown = true;
        viewer.Unload();
    });
    ui.Click(g.Command2);
    ui.VerifyAllShown();
    EXPECT_TRUE(shown) << "the report of the last run, before any run of this visit";
}

} // namespace
