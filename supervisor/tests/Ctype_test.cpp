/*
 * Tests the Ctype form, which edits a file of fixed-width names where a type's number is its
 * record position. One form serves two files, and it learns which from the globals TypeFileName
 * and TypeRecordLength, so Choose must run before the form is opened. The tests then save through
 * the number and name boxes and compare the file and the list lines with names built by Padded.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "platform/ui/testing/line_list_checks.h"
#include "platform/ui/testing/ui_driver.h"
#include "supervisor/screens/Ctype.h"
#include "supervisor/screens/supervisor_state.h"
#include "supervisor/tests/supervisor_fixture.h"

namespace {

using supervisor::Ctype;
using ui::testing::UiDriver;

// What sets one use of the form apart from the other: the two values Choose passes on, then the
// file, caption and label the tests expect to result from them.
struct Mode {
    const char* fileName;
    int recordLength;
    const char* file;
    const char* caption;
    const char* label;
};
constexpr Mode kCustomerTypes{"Ctype", 20, "Ctype.dat", "Customer Types Entry", "Customer Type"};
constexpr Mode kAddressTypes{"AddressT", 10, "AddressT.dat", "Address Type List", "Address Type"};

class CtypeTest : public supervisor_tests::SupervisorTest {
  protected:
    static void Choose(const Mode& mode) {
        supervisor::TypeFileName = mode.fileName;
        supervisor::TypeRecordLength = mode.recordLength;
    }
    static std::vector<std::string> Lines(const Ctype& f) {
        std::vector<std::string> lines;
        for (int i = 0; i < f.List1.ListCount(); ++i) lines.push_back(f.List1.List(i));
        return lines;
    }
    static void Save(UiDriver& ui, Ctype& f, const std::string& number, const std::string& name) {
        ui.Type(f.Text1(0), number);
        ui.Type(f.Text1(1), name);
        ui.Click(f.Command1);
    }
    // Gives a name as the file holds it, cut or filled with blanks to the record width: "Retail
    // Customers Group" has 22 characters and becomes "Retail Customers Gro" at 20 and "Retail Cus"
    // at 10.
    static std::string Padded(const std::string& name, int width) {
        std::string text = name.substr(0, static_cast<size_t>(width));
        text.resize(static_cast<size_t>(width), ' ');
        return text;
    }
};

TEST_F(CtypeTest, AClickOnTheHighlightedTypeLoadsItAgain) {
    Choose(kCustomerTypes);
    folder.writeFile("ctype.dat", Padded("Retail", 20) + Padded("Trade", 20));
    UiDriver ui;
    Ctype f;
    ui.Open(f);
    // Position 1 is type number 2. The last callback overwrites both boxes, so a click that did
    // not load the type again would leave "1" and "Wholesale" showing.
    ui::testing::ExpectEveryClickLoads(
        ui, f.List1, 1,
        [&f] {
            return std::vector<std::string>{f.Text1(0).Text(), f.Text1(1).Text()};
        },
        {"2", "Trade"},
        [&] {
            ui.Type(f.Text1(0), "1");
            ui.Type(f.Text1(1), "Wholesale");
        });
}

TEST_F(CtypeTest, BothListsStartEmptyAndTheFirstSaveMakesTheFile) {
    for (const Mode& mode : {kCustomerTypes, kAddressTypes}) {
        SCOPED_TRACE(mode.file);
        Choose(mode);
        UiDriver ui;
        Ctype f;
        ui.Open(f);
        EXPECT_EQ(f.Caption(), mode.caption);
        EXPECT_EQ(f.Label1.Caption(), mode.label);
        EXPECT_EQ(f.Text1(1).MaxLength(), mode.recordLength);
        EXPECT_EQ(f.List1.ListCount(), 0);

        // The name is longer than either record, so the box limit cuts it in both modes.
        Save(ui, f, "1", "Retail Customers Group");
        EXPECT_EQ(folder.readFile(mode.file), Padded("Retail Customers Group", mode.recordLength));
        EXPECT_EQ(Lines(f), std::vector<std::string>{" 1 " + Padded("Retail Customers Group", mode.recordLength)});
        EXPECT_TRUE(f.List1.HasFocus());
        EXPECT_TRUE(ui.MessagesShown().empty());
    }
}

TEST_F(CtypeTest, NumbersOutOfRangeSaveNothingAndGapsGetBlankNames) {
    // The upper limit depends on the mode: 27 is refused for address types, which accept 26, but
    // saved for customer types. Zero, an empty box and a letter are refused too.
    struct Case {
        const Mode& mode;
        const char* number;
        bool saved;
    } cases[] = {
        {kAddressTypes, "27", false}, {kCustomerTypes, "27", true}, {kAddressTypes, "26", true},
        {kCustomerTypes, "0", false}, {kCustomerTypes, "", false},  {kAddressTypes, "x", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.mode.file) + " " + c.number);
        const std::string before = Padded("One", c.mode.recordLength) + Padded("Two", c.mode.recordLength);
        folder.writeFile(c.mode.file, before);
        Choose(c.mode);
        UiDriver ui;
        Ctype f;
        ui.Open(f);
        Save(ui, f, c.number, "New");
        const std::string after = folder.readFile(c.mode.file);
        if (!c.saved) {
            EXPECT_EQ(after, before);
            // Leaving here also keeps std::stoi away from "" and "x", on which it would throw.
            continue;
        }
        const int n = std::stoi(c.number);
        ASSERT_EQ(after.size(), static_cast<size_t>(n * c.mode.recordLength));
        EXPECT_EQ(after.substr(0, before.size()), before);
        // The file starts with two records, so 3 to n - 1 are the gap. For customer type 27 that
        // is 24 blank records, 480 bytes, between the 40 old bytes and the 20 new ones, 540 in
        // all.
        EXPECT_EQ(after.substr(before.size(), static_cast<size_t>((n - 3) * c.mode.recordLength)),
                  std::string(static_cast<size_t>((n - 3) * c.mode.recordLength), ' '));
        EXPECT_EQ(after.substr(after.size() - static_cast<size_t>(c.mode.recordLength)),
                  Padded("New", c.mode.recordLength));
        EXPECT_EQ(f.List1.ListCount(), n);
        // Line n - 2 is the last one of the gap, number n - 1. A gap is listed with its number and
        // a blank name; the number needs no leading blank here because it is 25 or 26.
        EXPECT_EQ(f.List1.List(n - 2), std::to_string(n - 1) + " " + std::string(c.mode.recordLength, ' '));
    }
}

TEST_F(CtypeTest, SavingOverANumberReplacesOnlyThatRecordAndAPickFillsTheBoxes) {
    Choose(kCustomerTypes);
    folder.writeFile("ctype.dat", Padded("Retail", 20) + Padded("Trade", 20) + Padded("Wholesale", 20));
    UiDriver ui;
    Ctype f;
    ui.Open(f);
    EXPECT_EQ(Lines(f), (std::vector<std::string>{" 1 " + Padded("Retail", 20), " 2 " + Padded("Trade", 20),
                                                  " 3 " + Padded("Wholesale", 20)}));
    // The name arrives in the box without the blanks that fill its record.
    ui.Pick(f.List1, 1);
    EXPECT_EQ(f.Text1(0).Text(), "2");
    EXPECT_EQ(f.Text1(1).Text(), "Trade");

    // Enter in the number box moves on; Enter in the name box saves.
    ui.Type(f.Text1(0), "3");
    ui.PressKey(ui::vbKeyReturn);
    EXPECT_TRUE(f.Text1(1).HasFocus());
    ui.Type(f.Text1(1), "Galleries");
    ui.PressKey(ui::vbKeyReturn);
    EXPECT_EQ(folder.readFile("ctype.dat"), Padded("Retail", 20) + Padded("Trade", 20) + Padded("Galleries", 20));
    EXPECT_EQ(f.List1.List(2), " 3 " + Padded("Galleries", 20));
    EXPECT_TRUE(f.List1.HasFocus());

    // A blank name empties the type; nothing is deleted.
    Save(ui, f, "1", "");
    // The blanked record keeps its place, so Trade and Galleries keep the numbers 2 and 3.
    EXPECT_EQ(folder.readFile("ctype.dat"), std::string(20, ' ') + Padded("Trade", 20) + Padded("Galleries", 20));
    ui.Click(f.Command2);
    EXPECT_FALSE(f.IsLoaded());
}

} // namespace
