/*
 * Tests the dispatch dialog on a stored invoice, and the consignment question whose answer is a
 * number. The fixture leaves invoice 00012345, record 2, in RecordBuffer and its number in
 * DispatchRecordNo before a dialog opens. Some tests then play another desk that changes the table
 * between opening and saving. A save has to write the dispatch fields, keep the rest of the
 * record, and refuse when the record holds another invoice number. The ConsAction tests need no
 * tables and check that the chosen option becomes the answer whichever way the dialog closes.
 */
#include "main/sales/screens/Dispatch.h"

#include <gtest/gtest.h>

#include "core/run_state.h"
#include "core/table_access.h"
#include "core/tests/within_update.h"
#include "core/update_lock.h"
#include "fake_screens.h"
#include "main/sales/screens/ConsAction.h"
#include "platform/ui/testing/ui_driver.h"
#include "platform/ui/vb.h"
#include "records/config1.h"
#include "records/invoice.h"
#include "sales_fixture.h"

namespace {

using sales_tests::Row;

class DispatchTest : public sales_tests::SalesTest {
  protected:
    void SetUp() override {
        SalesTest::SetUp();
        core::ConfigRecord1 = records::BusinessDetails.blankRecord();
        records::BusinessDetails.set(core::ConfigRecord1, "ConNotePrefix", "KVL");
        core::Today = "20260314";
        // Months are counted as year * 12 + month, here 24315. The value has to name the same
        // month as Today above.
        core::TodayMonthIndex = 2026 * 12 + 3;
        // The invoice under test comes second, so a save at the wrong record number would show up
        // in the first one.
        MakeTable(records::Invoice,
                  {Row(records::Invoice, {{"INVNUM", "00012344"}, {"REFERENCE", "Other invoice"}}),
                   Row(records::Invoice, {{"INVNUM", "00012345"}, {"REFERENCE", "Spring exhibition"}})});
        core::OpenTable("Invoice", sales::kInvoiceSlot, "INVNUM", sales::kInvoiceSlot);
        // What the invoice editor does before it opens the dialog.
        core::FindRecord("00012345", sales::kInvoiceSlot);
        // GetRecord returns the record the slot stands on, so the FindRecord call has to come
        // first.
        core::RecordBuffer = core::GetRecord(sales::kInvoiceSlot);
        sales::DispatchRecordNo = 2;
    }
    void TearDown() override {
        // These are globals, not fixture members, and would carry over into the next test.
        core::Today.clear();
        core::TodayMonthIndex = 0;
        core::UserLevel = 0;
        sales::DispatchRecordNo = 0;
        SalesTest::TearDown();
    }
    // Index 1 is record 2, the invoice under test. This overload hides the base class's Stored,
    // which is why reading another record needs the SalesTest:: qualifier.
    std::string Stored() const { return SalesTest::Stored(records::Invoice)[1]; }
    std::string Field(const char* name) const { return records::Invoice.get(Stored(), name); }

    ui::testing::UiDriver ui;
};

// Saving without a change still writes: DISPATCHED goes from blank to "0" and the configured
// prefix is filled in. The date stays blank, because today's date is put in for a ticked box.
TEST_F(DispatchTest, AnUntouchedSaveMarksTheInvoiceNotDispatchedWithTheConfiguredPrefix) {
    const std::string first = SalesTest::Stored(records::Invoice)[0];
    sales::Dispatch f;
    ui.Open(f);
    EXPECT_EQ(f.Label1(3).Caption(), "00012345");
    EXPECT_EQ(f.Check1.Value(), ui::vbUnchecked);
    EXPECT_EQ(f.Text1(0).Text(), "");
    EXPECT_EQ(f.Label1(5).Caption(), "   ") << "never saved: no prefix yet";
    EXPECT_EQ(f.Label1(4).ToolTipText(), "This can be modified in Supervisor Configure");
    ui.Click(f.Command1);
    EXPECT_FALSE(f.IsLoaded());
    EXPECT_EQ(Field("DISPATCHED"), "0");
    EXPECT_EQ(Field("DISPDATE"), std::string(8, ' '));
    EXPECT_EQ(Field("CONPREFIX"), "KVL");
    EXPECT_EQ(Field("CONNOTE"), std::string(10, ' '));
    EXPECT_EQ(core::RecordBuffer, Stored()) << "the caller shows the state from the written record";
    EXPECT_EQ(SalesTest::Stored(records::Invoice)[0], first) << "the other invoice is untouched";
}

TEST_F(DispatchTest, TickedWithoutADateSavesTodayAndATypedDateIsKept) {
    {
        sales::Dispatch f;
        ui.Open(f);
        ui.Click(f.Check1);
        ui.Type(f.Text1(1), "CN445");
        ui.Click(f.Command1);
        EXPECT_EQ(Field("DISPATCHED"), "1");
        EXPECT_EQ(Field("DISPDATE"), "20260314");
        EXPECT_EQ(Field("CONNOTE"), "CN445     ");
    }
    // Loaded again: the stored details; a date typed is validated as the box is left.
    sales::Dispatch f;
    ui.Open(f);
    EXPECT_EQ(f.Check1.Value(), ui::vbChecked);
    EXPECT_EQ(f.Text1(0).Text(), "14-03-2026");
    EXPECT_EQ(f.Label1(5).Caption(), "KVL");
    EXPECT_EQ(f.Text1(1).Text(), "CN445");
    ui.Screenshot(f, "Dispatch.png");
    // The date is read as day, month, two-digit year: 2/3/26 shows as 02-03-2026 and is stored as
    // 20260302.
    ui.Type(f.Text1(0), "2/3/26");
    ui.PressKey(ui::vbKeyReturn);
    EXPECT_TRUE(f.Text1(1).HasFocus());
    EXPECT_EQ(f.Text1(0).Text(), "02-03-2026");
    ui.PressKey(ui::vbKeyReturn);
    EXPECT_TRUE(f.Command1.HasFocus());
    ui.Click(f.Check1);
    ui.Click(f.Command1);
    EXPECT_EQ(Field("DISPATCHED"), "0");
    // Taking the tick away does not clear a date already entered.
    EXPECT_EQ(Field("DISPDATE"), "20260302");
}

TEST_F(DispatchTest, TheSaveKeepsWhatAnotherDeskChangedMeanwhile) {
    sales::Dispatch f;
    ui.Open(f);
    // Another desk records a deposit on the same invoice while the dialog is open.
    std::string other = core::GetRecord(sales::kInvoiceSlot);
    records::Invoice.set(other, "DEPOSIT", "   50.00");
    // WriteRecord is given a slot and a record number but no text, so the other desk's version
    // goes through RecordBuffer.
    core::RecordBuffer = other;
    {
        core_tests::WithinUpdate lock; // another desk's save
        core::WriteRecord(sales::kInvoiceSlot, 2);
    }
    ui.Type(f.Text1(1), "CN9");
    ui.Click(f.Command1);
    EXPECT_EQ(Field("DEPOSIT"), "   50.00");
    EXPECT_EQ(Field("CONNOTE"), "CN9       ");
    EXPECT_EQ(core::TrimRight(Field("REFERENCE")), "Spring exhibition");
}

// A record number alone does not prove it is the same invoice, so the save also compares INVNUM
// before it writes.
TEST_F(DispatchTest, AnInvoiceGoneOrRenumberedIsNotWritten) {
    sales::Dispatch f;
    ui.Open(f);
    // Record 2 now holds another invoice.
    std::string other = core::GetRecord(sales::kInvoiceSlot);
    records::Invoice.set(other, "INVNUM", "00099999");
    core::RecordBuffer = other;
    {
        core_tests::WithinUpdate lock; // another desk's save
        core::WriteRecord(sales::kInvoiceSlot, 2);
    }
    // Read after the other desk's write, so that a difference further down could come from the
    // dialog alone.
    const std::string before = Stored();
    ui.Click(f.Check1);
    ui.ExpectMsgBox("Invoice number does not exist!  ");
    ui.Click(f.Command1);
    EXPECT_EQ(Stored(), before);
    // The refusal closes the dialog as well, just as a successful save does.
    EXPECT_FALSE(f.IsLoaded());
}

TEST_F(DispatchTest, ExitAsksAndTheCloseBoxLeavesWithoutWriting) {
    const std::string before = Stored();
    sales::Dispatch f;
    ui.Open(f);
    ui.Click(f.Check1);
    ui.ExpectMsgBox("Are you sure you want to exit without saving?", ui::vbNo);
    ui.Click(f.Command2);
    EXPECT_TRUE(f.IsLoaded());
    ui.ExpectMsgBox("Are you sure you want to exit without saving?", ui::vbYes);
    ui.Click(f.Command2);
    EXPECT_FALSE(f.IsLoaded());
    EXPECT_EQ(Stored(), before);

    // The first dialog is unloaded by now, so the close box is tried on a second one.
    sales::Dispatch g;
    ui.Open(g);
    ui.Click(g.Check1);
    // No message box is queued: unlike the exit button, the close box leaves without asking.
    ui.CloseWindow(g);
    EXPECT_FALSE(g.IsLoaded());
    EXPECT_EQ(Stored(), before);
}

TEST_F(DispatchTest, AReportsOnlyUserSavesNothing) {
    const std::string before = Stored();
    core::UserLevel = 5;
    sales::Dispatch f;
    ui.Open(f);
    ui.Click(f.Check1);
    ui.ExpectMsgBox("You have No Access to this function!");
    ui.Click(f.Command1);
    EXPECT_EQ(Stored(), before);
}

// The answer is the chosen option's index plus 1, which keeps 0 free for "not answered yet".
// Escape, the button and the close box are each tried, because each must set it.
TEST(ConsActionTest, TheChosenOptionIsTheAnswerHoweverTheDialogCloses) {
    ui::testing::UiDriver ui;
    {
        sales::ConsAction f;
        ui.Open(f);
        EXPECT_TRUE(f.Option1(0).Value());
        EXPECT_EQ(f.ConsignmentChoice, 0) << "no answer while it is open";
        ui.Screenshot(f, "ConsAction.png");
        ui.PressKey(ui::vbKeyEscape);
        EXPECT_FALSE(f.IsLoaded());
        EXPECT_EQ(f.ConsignmentChoice, 1);
    }
    {
        sales::ConsAction f;
        ui.Open(f);
        ui.Click(f.Command1);
        EXPECT_EQ(f.ConsignmentChoice, 1);
    }
    {
        sales::ConsAction f;
        ui.Open(f);
        ui.Click(f.Option1(1));
        // The close box does not fall back to the first option: the second was chosen, so the
        // answer is 2.
        ui.CloseWindow(f);
        EXPECT_FALSE(f.IsLoaded());
        EXPECT_EQ(f.ConsignmentChoice, 2);
    }
    sales::ConsAction f;
    ui.Open(f);
    ui.Click(f.Option1(1));
    ui.PressKey(ui::vbKeyEscape);
    EXPECT_EQ(f.ConsignmentChoice, 2);
}

// The invoice save's consignment question, asked of the invoice screen: the dialog opens and its
// answer is the save's, however it closes.
TEST(ConsActionTest, TheInvoiceSavesQuestionIsTheDialogsAnswer) {
    ui::testing::UiDriver ui;
    // Queued before the question is asked, since AskConsignmentAction returns after the dialog has
    // closed. The cast to a reference throws if some other screen opens instead.
    ui.ExpectModal("ConsAction", [&](ui::Form& form) {
        auto& action = dynamic_cast<sales::ConsAction&>(form);
        ui.Click(action.Option1(1));
        action.Unload();
    });
    EXPECT_EQ(sales::AskConsignmentAction(), 2);
    // Nothing is clicked this time, so the first option, set when the dialog opens, gives 1.
    ui.ExpectModal("ConsAction", [&](ui::Form& form) { ui.CloseWindow(form); });
    EXPECT_EQ(sales::AskConsignmentAction(), 1);
    ui.VerifyAllShown();
}

} // namespace
