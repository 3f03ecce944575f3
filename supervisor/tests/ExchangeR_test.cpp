/*
 * Tests the ExchangeR form, which keeps up to nine import codes in Exchange.dat. A record is 20
 * bytes, a description of 12 and a right-aligned rate of 8, and the code is not stored but given
 * by the record's position. The tests fill the three boxes, save, and compare the file's text and
 * the list lines.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "platform/ui/testing/ui_driver.h"
#include "supervisor/screens/ExchangeR.h"
#include "supervisor/tests/supervisor_fixture.h"

namespace {

using supervisor::ExchangeR;
using ui::testing::UiDriver;

class ExchangeRTest : public supervisor_tests::SupervisorTest {
  protected:
    void Fill(UiDriver& ui, ExchangeR& f, const std::string& code, const std::string& description,
              const std::string& rate) {
        ui.Type(f.Text1(0), code);
        ui.Type(f.Text1(1), description);
        ui.Type(f.Text1(2), rate);
    }
    // For saves that must succeed: any other message than the confirmation fails the test.
    void Save(UiDriver& ui, ExchangeR& f, const std::string& code, const std::string& description,
              const std::string& rate) {
        Fill(ui, f, code, description, rate);
        ui.ExpectMsgBox("Saved OK!");
        ui.Click(f.Command1);
        ui.VerifyAllShown();
    }
    std::string Codes() const { return folder.readFile("Exchange.dat"); }
};

TEST_F(ExchangeRTest, OnlyTheLastFailingCheckIsShownAndNothingIsWritten) {
    // The checks run in the order code, description, rate, and a later failure replaces an earlier
    // one: with all three boxes empty only the rate is reported. The saved case has to stay last,
    // because the others expect a file that is still empty.
    struct Case {
        const char* code;
        const char* description;
        const char* rate;
        const char* message; // nullptr: saved
    } cases[] = {
        {"", "", "", "No Exchange Rate!"},
        {"", "", "0.65", "No Description!"},
        {"", "US Dollar", "", "No Exchange Rate!"},
        {"", "US Dollar", "0.65", "Import Code must be a number between 1-9)"},
        {"0", "US Dollar", "0.65", "Import Code must be a number between 1-9)"},
        {"x", "US Dollar", "0.65", "Import Code must be a number between 1-9)"},
        {"1", "", "", "No Exchange Rate!"},
        {"1", "", "0.65", "No Description!"},
        {"1", "US Dollar", "", "No Exchange Rate!"},
        {"1", "   ", "0.65", "No Description!"},
        {"1", "US Dollar", "0.65", nullptr},
    };
    UiDriver ui;
    ExchangeR f;
    ui.Open(f);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.code) + "/" + c.description + "/" + c.rate);
        // One form serves all cases, so every box is filled again, including those that must be
        // empty.
        Fill(ui, f, c.code, c.description, c.rate);
        ui.ExpectMsgBox(c.message ? c.message : "Saved OK!");
        ui.Click(f.Command1);
        ui.VerifyAllShown();
        EXPECT_EQ(Codes(), c.message ? "" : "US Dollar       0.65");
    }
}

TEST_F(ExchangeRTest, RatesAreRoundedToCentsAndEachCodeKeepsItsRecord) {
    UiDriver ui;
    ExchangeR f;
    ui.Open(f);
    Save(ui, f, "1", "Rounded down", "1.2345");
    Save(ui, f, "2", "Rounded up", "1.2389");
    // A rate that is no number is still accepted; only an empty one is refused. Saving code 3
    // again then replaces that record instead of adding one.
    Save(ui, f, "3", "No number", "abc");
    Save(ui, f, "3", "Euro", "0.61");
    EXPECT_EQ(Codes(), std::string("Rounded down    1.23") + "Rounded up      1.24" + "Euro            0.61");
    ASSERT_EQ(f.List1.ListCount(), 3);
    EXPECT_EQ(f.List1.List(2), "3 Euro             0.61");

    // A description longer than the box is cut by the box itself.
    ui.Type(f.Text1(1), "Hong Kong Dollar");
    // Twelve characters are left, the width of the description in the record.
    EXPECT_EQ(f.Text1(1).Text(), "Hong Kong Do");
}

TEST_F(ExchangeRTest, CodesSkippedOverAreWrittenBlank) {
    folder.writeFile("Exchange.dat", std::string("US Dollar       0.65") + "Euro            0.60");
    UiDriver ui;
    ExchangeR f;
    ui.Open(f);
    ASSERT_EQ(f.List1.ListCount(), 2);
    EXPECT_EQ(f.List1.List(0), "1 US Dollar        0.65");

    // Two records exist, so 3 to 6 are filled with 20 blanks each and code 7 starts at byte 120.
    Save(ui, f, "7", "Yen", "95.5");
    const std::string blank(20, ' ');
    EXPECT_EQ(Codes(), std::string("US Dollar       0.65") + "Euro            0.60" + blank + blank + blank +
                           blank + "Yen            95.50");
    ASSERT_EQ(f.List1.ListCount(), 7);
    // A blank record is listed by its code alone, with no 0.00 in place of a rate.
    EXPECT_EQ(f.List1.List(3), "4" + std::string(22, ' '));
    EXPECT_EQ(f.List1.List(6), "7 Yen             95.50");
}

TEST_F(ExchangeRTest, OnlyTheFirstNineRecordsAreListed) {
    std::string codes;
    for (int i = 1; i <= 11; ++i)
        codes += "Code " + std::to_string(i) + std::string(i < 10 ? 6 : 5, ' ') + "    1.00";
    folder.writeFile("Exchange.dat", codes);
    UiDriver ui;
    ExchangeR f;
    ui.Open(f);
    // Codes have one digit, so records 10 and 11 stay in the file without being listed.
    EXPECT_EQ(f.List1.ListCount(), 9);
    EXPECT_EQ(f.List1.List(8), "9 Code 9           1.00");
}

} // namespace
