/*
 * Drives the CartGST form through simulated typing, clicks and keys, and checks the result against
 * the raw bytes of gst.dat in the fixture's folder. Records are 20 characters long, so expected
 * files are built by joining Period strings and replacing one slice. The item box chooses the
 * target: 0 appends, n rewrites record n, and the number right after the last record appends too.
 * The rate lookup is checked through the core function that leaves its answer in a global.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "core/gst_rates.h"
#include "platform/ui/testing/line_list_checks.h"
#include "platform/ui/testing/ui_driver.h"
#include "supervisor/screens/CartGST.h"
#include "supervisor/tests/supervisor_fixture.h"

namespace {

using supervisor::CartGST;
using ui::testing::UiDriver;

// A gst.dat record: the rate, the first day and the last day (8 blanks: no end).
std::string Period(std::string rate, const std::string& from, const std::string& to = "        ") {
    // Pads the rate to four characters, so that 4 + 8 + 8 gives the 20 of a record; a longer rate
    // would be cut.
    rate.resize(4, ' ');
    return rate + from + to;
}

class CartGSTTest : public supervisor_tests::SupervisorTest {
  protected:
    void SetUp() override {
        SupervisorTest::SetUp();
        // Today is fixed at 15 March 2024, since dates typed without a year take it from the
        // clock.
        core::SetClockForTesting("20240315");
    }
    void TearDown() override {
        core::SetClockForTesting("");
        SupervisorTest::TearDown();
    }
    std::string Rates() const { return folder.readFile("gst.dat"); }
    double RateOn(const std::string& date) {
        // The lookup leaves its result in core::GstRate as a fraction: a stored 10 reads back as
        // 0.10.
        core::GetGstRateFile(date);
        return core::GstRate;
    }
    void Enter(UiDriver& ui, CartGST& f, const std::string& item, const std::string& rate,
               const std::string& from, const std::string& to) {
        ui.Type(f.Text2, item);
        ui.Type(f.Text1(0), rate);
        ui.Type(f.Text1(1), from);
        ui.Type(f.Text1(2), to);
    }
    void Save(UiDriver& ui, CartGST& f) {
        // The message has to be announced before the click that raises it.
        ui.ExpectMsgBox("Information Saved");
        ui.Click(f.Command1);
        ui.VerifyAllShown();
    }
    static std::vector<std::string> Listed(const CartGST& f) {
        std::vector<std::string> lines;
        for (int i = 0; i < f.List1.ListCount(); ++i)
            lines.push_back(f.List1.List(i));
        return lines;
    }
};

TEST_F(CartGSTTest, AppendedPeriodsGiveTheRateOfTheirDates) {
    UiDriver ui;
    CartGST f;
    ui.Open(f);
    EXPECT_EQ(f.Text2.Text(), "0");
    EXPECT_EQ(f.List1.ListCount(), 0);

    Enter(ui, f, "0", "10", "01-07-2000", "30-06-2010");
    Save(ui, f);
    Enter(ui, f, "0", "12", "01-07-2010", "");
    Save(ui, f);

    EXPECT_EQ(Rates(), Period("10", "20000701", "20100630") + Period("12", "20100701"));
    EXPECT_EQ(Listed(f),
              (std::vector<std::string>{"1  10   01-07-2000 30-06-2010", "2  12   01-07-2010           "}));
    // Both ends of a period count: 30 June 2010 still has 10%, the next day has 12%, and the day
    // before the first period has no rate.
    EXPECT_DOUBLE_EQ(RateOn("20100630"), 0.10);
    EXPECT_DOUBLE_EQ(RateOn("20100701"), 0.12);
    EXPECT_DOUBLE_EQ(RateOn("20000630"), 0.0);
    // The boxes keep what was saved.
    EXPECT_EQ(f.Text1(1).Text(), "01-07-2010");
}

TEST_F(CartGSTTest, AClickOnTheHighlightedPeriodLoadsItAgain) {
    folder.writeFile("gst.dat", Period("10", "20000701", "20100630") + Period("12", "20100701"));
    UiDriver ui;
    CartGST f;
    ui.Open(f);
    ui::testing::ExpectEveryClickLoads(
        ui, f.List1, 0,
        [&f] {
            return std::vector<std::string>{f.Text2.Text(), f.Text1(0).Text(), f.Text1(1).Text(),
                                            f.Text1(2).Text()};
        },
        {"1", "10", "01-07-2000", "30-06-2010"}, [&] { Enter(ui, f, "2", "15", "01-07-2001", ""); });
}

TEST_F(CartGSTTest, APickedPeriodIsRewrittenInItsOwnRecordOnly) {
    std::string rates;
    // Taking i % 10 keeps each date at eight characters, so record 11 starts on 20000101. Only
    // that record has an end date.
    for (int i = 1; i <= 11; ++i)
        rates +=
            Period(std::to_string(i), "2000010" + std::to_string(i % 10), i == 11 ? "20101231" : "        ");
    folder.writeFile("gst.dat", rates);
    UiDriver ui;
    CartGST f;
    ui.Open(f);
    ASSERT_EQ(f.List1.ListCount(), 11);
    EXPECT_EQ(f.List1.List(10), "11  11   01-01-2000 31-12-2010");

    ui.Pick(f.List1, 1);
    EXPECT_EQ(f.Text2.Text(), "2");
    EXPECT_EQ(f.Text1(0).Text(), "2");
    EXPECT_EQ(f.Text1(1).Text(), "02-01-2000");
    EXPECT_EQ(f.Text1(2).Text(), "");
    ui.Type(f.Text1(0), "15");
    Save(ui, f);
    std::string want = rates;
    // Record 2 starts at byte 20 * (2 - 1) = 20, and every other byte must stay as it was.
    want.replace(20, 20, Period("15", "20000102"));
    EXPECT_EQ(Rates(), want);

    // Line 11 is one character wider; its own record is picked all the same.
    ui.Pick(f.List1, 10);
    EXPECT_EQ(f.Text2.Text(), "11");
    EXPECT_EQ(f.Text1(0).Text(), "11");
    EXPECT_EQ(f.Text1(1).Text(), "01-01-2000");
    EXPECT_EQ(f.Text1(2).Text(), "31-12-2010");
    ui.Type(f.Text1(2), "30-06-2011");
    Save(ui, f);
    // Record 11 starts at byte 20 * (11 - 1) = 200.
    want.replace(200, 20, Period("11", "20000101", "20110630"));
    EXPECT_EQ(Rates(), want);
    EXPECT_EQ(f.List1.ListCount(), 11);
}

TEST_F(CartGSTTest, DatesAreCompletedAndNothingIsWrittenWithoutAFromDateOrPastTheEnd) {
    const std::string two = Period("10", "20000701", "20100630") + Period("12", "20100701");
    folder.writeFile("gst.dat", two);
    UiDriver ui;
    CartGST f;
    ui.Open(f);

    // A day and month take today's year; a later month is no future date to the supervisor.
    Enter(ui, f, "0", "9", "1-7", "");
    // Leaving a date box is what completes its text, so the focus has to move before the box is
    // read.
    ui.Focus(f.Text1(0));
    EXPECT_EQ(f.Text1(1).Text(), "01-07-2024");
    EXPECT_EQ(f.Text1(2).Text(), "");
    // 31 February does not exist, so leaving the box empties it.
    ui.Type(f.Text1(2), "31-2-2025");
    ui.Focus(f.Text1(0));
    EXPECT_EQ(f.Text1(2).Text(), "");

    ui.Type(f.Text1(1), "31-02-2024");
    ui.ExpectMsgBox("No From Date!");
    ui.Click(f.Command1);

    // With two records stored, item 3 is the highest that can be written; 5 would leave a gap.
    Enter(ui, f, "5", "9", "01-01-2030", "");
    ui.ExpectMsgBox("No such Item!");
    ui.Click(f.Command1);
    ui.VerifyAllShown();
    EXPECT_EQ(Rates(), two);

    // Only the item changes: the rate 9 and the date 01-01-2030 are still in the boxes from the
    // refused save.
    ui.Type(f.Text2, "3"); // the record right after the last one
    Save(ui, f);
    EXPECT_EQ(Rates(), two + Period("9", "20300101"));
}

TEST_F(CartGSTTest, EnterMovesOnAndEnteringABoxSelectsItsText) {
    UiDriver ui;
    CartGST f;
    ui.Open(f);
    ui.Type(f.Text1(1), "01-07-2000");
    ui.Focus(f.Text2);
    EXPECT_EQ(f.Text2.SelLength(), 1);
    ui.PressKey(ui::vbKeyReturn);
    EXPECT_TRUE(f.Text1(0).HasFocus());
    ui.PressKey(ui::vbKeyReturn);
    EXPECT_TRUE(f.Text1(1).HasFocus());
    EXPECT_EQ(f.Text1(1).SelLength(), 10);
    ui.PressKey(ui::vbKeyReturn);
    EXPECT_TRUE(f.Text1(2).HasFocus());
    ui.PressKey(ui::vbKeyReturn);
    EXPECT_TRUE(f.Command1.HasFocus());
}

} // namespace
