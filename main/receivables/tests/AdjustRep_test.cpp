/*
 * Drives the adjustments report screen through simulated typing, clicks and modal dialogs, over
 * tables and files in the fixture's folder. One test checks that the choices survive in
 * config2.dat and come back in a new screen; the other checks how a run of notes ends, in the
 * preview and on the printer. Expected dialogs are queued before the click that raises them.
 */
#include "main/receivables/screens/AdjustRep.h"

#include "core/screens/screen_registry.h"
#include "main/receivables/screens/AdjCanvas.h"
#include "platform/print/print_dialog.h"
#include "platform/print/recording.h"
#include "platform/ui/testing/ui_driver.h"
#include "adjustments_report_fixture.h"

namespace {

using namespace adjustments_report_tests;

TEST_F(AdjustmentsReport, TheScreenKeepsItsChoicesInRecordSix) {
    core::CloseAllTables();
    MakeTable(records::Product);
    MakeTable(records::ProdGrp);
    MakeTable(records::Prodmore);
    ui::testing::UiDriver ui;
    {
        receivables::AdjustRep f;
        ui.Open(f);
        EXPECT_EQ(f.Caption(), "Customer Adjustments  Report");
        EXPECT_EQ(f.Text1(0).Text(), "");
        EXPECT_TRUE(ui::Ticked(f.Check1(1)));
        EXPECT_TRUE(ui::Ticked(f.Check1(2)));
        EXPECT_FALSE(ui::Ticked(f.Check1(0)));
        ui.Type(f.Text1(0), "1/7/24");
        ui.Type(f.Text1(1), "30/6/25");
        ui.Type(f.Text1(2), "5");
        ui.Type(f.Text1(4), "studio");
        // Moving the focus off the customer box makes the screen look up "studio" and show the
        // name, so this must precede the label check.
        ui.Focus(f.Text1(3));
        EXPECT_EQ(f.Label1(16).Caption(), core::PadRight("North Studio", 32));
        ui.Click(f.Check1(3));
        ui.Click(f.Check1(2));
        ui.Screenshot(f, "/tmp/adjustrep.png");
        ui.Click(f.Command1);
        ASSERT_FALSE(folder.readLines("abreport16.fil").empty());
        EXPECT_EQ(folder.readLines("abreport16.fil").back(), "# 1 1 Adjustments.") << "the studio's standard one";
        ui.Click(f.Command3);
    }
    // Records are 128 bytes, so the sixth starts at 5 * 128. Its first 46 bytes are two dates of
    // 10, two numbers of 8 and a key of 10.
    const std::string stored = folder.readFile("config2.dat").substr(5 * 128, 128);
    EXPECT_EQ(stored.substr(0, 46), "01-07-202430-06-20250000000500000000STUDIO    ");
    EXPECT_EQ(stored.substr(46, 53), std::string(53, '\0'));
    // The ticks of Check1(0) to Check1(3): 1 and 2 started ticked, then 3 was clicked on and 2
    // off, which gives 0101.
    EXPECT_EQ(stored.substr(99, 4), "0101");
    EXPECT_EQ(stored.substr(103), std::string(25, '\0'));
    receivables::AdjustRep again;
    ui.Open(again);
    // The number typed as "5" comes back in its stored form of eight digits, and the key in
    // capitals.
    EXPECT_EQ(again.Text1(2).Text(), "00000005");
    EXPECT_EQ(again.Text1(4).Text(), "STUDIO");
    EXPECT_EQ(again.Label1(16).Caption(), core::PadRight("North Studio", 32));
    EXPECT_FALSE(ui::Ticked(again.Check1(2)));
    EXPECT_TRUE(ui::Ticked(again.Check1(3)));
    ui.Click(again.Command3);
}

TEST_F(AdjustmentsReport, TheScreensNotesRunPreviewsUntilExitAndStopsAtACancelledDialog) {
    core::CloseAllTables();
    MakeTable(records::Product);
    MakeTable(records::ProdGrp);
    MakeTable(records::Prodmore);
    // Earlier content lets the later check tell an emptied file from one that was never touched.
    folder.writeFile("abreport16.fil", "an earlier report\r\n");
    core::RegisterScreen<receivables::AdjCanvas>("AdjCanvas");
    ui::testing::UiDriver ui;
    receivables::AdjustRep f;
    ui.Open(f);
    ui.Type(f.Text1(0), "1/7/24");
    ui.Type(f.Text1(1), "30/6/25");
    ui.Click(f.Check1(7));
    // Declared before the handlers, which capture it by reference and run only during the click on
    // Command1.
    std::vector<std::string> shown;
    ui.ExpectModal("AdjCanvas", [&](ui::Form& canvas) {
        auto& note = static_cast<receivables::AdjCanvas&>(canvas);
        shown.push_back(records::Adjust.get(core::PickedText, "NUMBER"));
        ui.Click(note.Command1); // "N&ext Adjustment"
    });
    // Two previews are queued and the second leaves by Exit, so a third would have no handler and
    // no entry in shown.
    ui.ExpectModal("AdjCanvas", [&](ui::Form& canvas) {
        auto& note = static_cast<receivables::AdjCanvas&>(canvas);
        shown.push_back(records::Adjust.get(core::PickedText, "NUMBER"));
        ui.Click(note.Command4); // "E&xit"
    });
    ui.Click(f.Command1);
    EXPECT_EQ(shown, (std::vector<std::string>{"00000005", "00000007"})) << "the third never shows";
    // The flag that Exit raised must be down again after the run, or it could end a later one.
    EXPECT_FALSE(core::PrintRunEnded);
    EXPECT_EQ(folder.readFile("abreport16.fil"), "") << "emptied, not listed";
    EXPECT_EQ(core::Busy, 0);

    // On the printer a cancelled dialog stops the run: one message, nothing printed.
    auto device = std::make_shared<print::RecordingDevice>();
    print::ThePrinter().SetDevice(device);
    ui.Click(f.Option1(1));
    // An empty result stands for a cancelled dialog; the recording device then proves that no
    // print call was made.
    ui.ExpectPrintDialog([](const print::PrintChoice&) { return std::nullopt; });
    ui.ExpectMsgBox("Printer Problem");
    ui.Click(f.Command1);
    EXPECT_TRUE(device->calls().empty());
    EXPECT_EQ(core::Busy, 0);
    ui.VerifyAllShown();
    ui.Click(f.Command3);
}

} // namespace
