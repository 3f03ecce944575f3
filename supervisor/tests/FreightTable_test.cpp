/*
 * Drives the freight screen with scripted typing and clicks, and checks its message boxes, its
 * four text boxes, its list and the records stored in the Freight table. A test makes the table
 * before it opens the screen; the last one leaves it out, to see the program end. Input goes in
 * through Fill, Listed and Boxes read the screen back, and StoredRecords reads the file, so what
 * is shown and what is written are checked apart. An expected message has to be scripted before
 * the click that raises it.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "core/tests/within_update.h"
#include "platform/table/index.h"
#include "platform/table/table.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/testing/line_list_checks.h"
#include "platform/ui/testing/ui_driver.h"
#include "records/freight.h"
#include "supervisor/screens/FreightTable.h"
#include "supervisor/tests/supervisor_fixture.h"

namespace {

using supervisor::FreightTable;
using ui::testing::UiDriver;

class FreightTableTest : public supervisor_tests::SupervisorTest {
  protected:
    // Rows are raw fixed-width records that begin with the delete flag, a blank for a live record.
    // The last two numbers touch: "0.800015  " is 0.8000 followed by 15.
    void MakeFreight(const std::vector<std::string>& rows = {}) {
        MakeIndexedTable(records::Freight, rows, {"POSTCODE"});
    }
    void Fill(UiDriver& ui, FreightTable& f, const std::vector<std::string>& values) {
        // The values must hold at least four entries, because operator[] does not check the range.
        for (int i = 0; i < 4; ++i)
            ui.Type(f.Text1(i), values[static_cast<size_t>(i)]);
    }
    static std::vector<std::string> Listed(const FreightTable& f) {
        std::vector<std::string> lines;
        for (int i = 0; i < f.List1.ListCount(); ++i)
            lines.push_back(f.List1.List(i));
        return lines;
    }
    static std::vector<std::string> Boxes(const FreightTable& f) {
        return {f.Text1(0).Text(), f.Text1(1).Text(), f.Text1(2).Text(), f.Text1(3).Text()};
    }
};

TEST_F(FreightTableTest, AClickOnTheHighlightedPostcodeLoadsItAgain) {
    MakeFreight({" 6000   25.00  0.800015  ", " 2000    9.50  0.350012  "});
    UiDriver ui;
    FreightTable f;
    ui.Open(f);
    // Row 1 is 6000 although it is stored first, since the list runs in postcode order. The last
    // lambda overwrites all four boxes, so text left from an earlier load cannot pass for a new
    // one.
    ui::testing::ExpectEveryClickLoads(
        ui, f.List1, 1, [&f] { return Boxes(f); }, {"6000", "25.00", "0.8000", "15"},
        [&] {
            Fill(ui, f, {"6001", "30", "1", "9"});
        });
}

TEST_F(FreightTableTest, ANewPostcodeIsAppendedAfterTheQuestionAndAnOldOneReplacedInPlace) {
    MakeFreight({" 6000   25.00  0.800015  ", " 2000    9.50  0.350012  "});
    UiDriver ui;
    FreightTable f;
    ui.Open(f);
    EXPECT_EQ(Listed(f),
              (std::vector<std::string>{"2000      9.50    0.3500  12  ", "6000     25.00    0.8000  15  "}));

    // The short forms typed here come back normalised: 800 is stored as 0800, 12 as 12.00 and 1.5
    // as 1.5000.
    Fill(ui, f, {"800", "12", "1.5", "10"});
    ui.ExpectMsgBox("This is a new Post Code!  Are you sure you wish to continue?", ui::vbYes);
    ui.ExpectMsgBox("Saved ok!");
    ui.Click(f.Command1);
    ui.VerifyAllShown();
    // The new record is last in the file but first in the list, because the file keeps the order
    // of adding and the list sorts by postcode.
    EXPECT_EQ(StoredRecords("Freight").back(), " 0800   12.00  1.500010  ");
    EXPECT_EQ(Boxes(f), (std::vector<std::string>{"", "", "", ""}));
    EXPECT_EQ(Listed(f).front(), "0800     12.00    1.5000  10  ");

    // Typed with its leading zero it is the same postcode: no question, replaced where it stands.
    Fill(ui, f, {"0800", "15", "1.5", "10"});
    ui.ExpectMsgBox("Saved ok!");
    ui.Click(f.Command1);
    ui.VerifyAllShown();
    // The whole file is compared, so a second 0800 record or a changed neighbour would fail too.
    // Only the basic figure differs from the first save, 15.00 for 12.00.
    EXPECT_EQ(StoredRecords("Freight"),
              (std::vector<std::string>{" 6000   25.00  0.800015  ", " 2000    9.50  0.350012  ",
                                        " 0800   15.00  1.500010  "}));
    EXPECT_EQ(Listed(f),
              (std::vector<std::string>{"0800     15.00    1.5000  10  ", "2000      9.50    0.3500  12  ",
                                        "6000     25.00    0.8000  15  "}));

    // No to a new postcode: nothing written, the boxes kept.
    Fill(ui, f, {"3000", "-5", "2", "8"});
    // The negative basic figure gets as far as this question, so the check for a valid value does
    // not stop it.
    ui.ExpectMsgBox("This is a new Post Code!  Are you sure you wish to continue?", ui::vbNo);
    ui.Click(f.Command1);
    ui.VerifyAllShown();
    EXPECT_EQ(StoredRecords("Freight").size(), 3u);
    EXPECT_EQ(Boxes(f), (std::vector<std::string>{"3000", "-5", "2", "8"}));

    // Row 1 is now 2000, since 0800 has taken row 0. Picking it replaces the entry that was kept
    // after the No.
    ui.Pick(f.List1, 1);
    EXPECT_EQ(Boxes(f), (std::vector<std::string>{"2000", "9.50", "0.3500", "12"}));
}

TEST_F(FreightTableTest, APostcodeAddedAtAnotherDeskWhileTheQuestionWasOpenIsReplacedNotAddedTwice) {
    MakeFreight({" 6000   25.00  0.800015  "});
    UiDriver ui;
    FreightTable f;
    ui.Open(f);
    Fill(ui, f, {"800", "12", "1.5", "10"});
    // The hooks are swapped for one that does work while the question is open, which a scripted
    // answer cannot do, and are put back after the click.
    const ui::DialogHooks before = ui::CurrentDialogHooks();
    ui::SetDialogHooks({[&](const ui::MsgBoxCall& call) {
                            // rfind with position 0 tests whether the prompt starts with this
                            // text. Other prompts, such as the one after saving, just get OK, so
                            // the append runs for the question alone.
                            if (call.prompt.rfind("This is a new Post Code!", 0) != 0) return ui::vbOK;
                            // Another desk adds 0800 meanwhile, in an update of its own.
                            core_tests::WithinUpdate lock;
                            // A separate Code4 stands for the other desk, with its own handle on
                            // the table.
                            table::Code4* cb = table::code4initVB();
                            table::Data4* d = table::d4open(cb, folder.prefix() + "Freight");
                            // The index has to be open during the append, or 0800 would not be
                            // entered in it and a search by postcode would miss the record.
                            table::i4open(d, folder.prefix() + "Freight");
                            // The order matters: appendStart prepares the record buffer, the
                            // assignment fills it, and append writes it out, returning 0 on
                            // success.
                            table::d4appendStart(d, 0);
                            table::d4recordLow(d) = " 0800    9.00  1.000010  ";
                            EXPECT_EQ(table::d4append(d), 0);
                            // Closes the other desk's table before Yes is returned and the screen
                            // goes on to write.
                            table::code4initUndo(cb);
                            return ui::vbYes;
                        },
                        {}, {}});
    ui.Click(f.Command1);
    ui::SetDialogHooks(before);
    // The screen's 12.00 and 1.5000 stand in place of the other desk's 9.00 and 1.0000, and there
    // is still one 0800. That takes a look for the postcode after the answer, since before the
    // question it was not there.
    EXPECT_EQ(StoredRecords("Freight"),
              (std::vector<std::string>{" 6000   25.00  0.800015  ", " 0800   12.00  1.500010  "}));
}

TEST_F(FreightTableTest, TheFirstBoxWithoutAValueIsNamedAndNothingIsWritten) {
    MakeFreight();
    // The name is the word the message must contain. Empty text, letters and zero all count as no
    // value, and {"800", "0.00" as rate, empty markup} style entries with two bad boxes must name
    // just the leftmost.
    struct Case {
        std::vector<std::string> boxes;
        const char* name;
    } cases[] = {
        {{"", "", "", ""}, "Post Code"},     {{"abc", "12", "1", "10"}, "Post Code"},
        {{"800", "0", "1", "10"}, "Basic"},  {{"800", "12", "0.00", ""}, "Rate"},
        {{"800", "12", "1", "0"}, "Markup"},
    };
    UiDriver ui;
    FreightTable f;
    ui.Open(f);
    // One screen serves all the cases, so Fill has to set all four boxes each time, or values from
    // the case before would remain.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Fill(ui, f, c.boxes);
        ui.ExpectMsgBox(std::string("Must enter a valid ") + c.name + " value!");
        ui.Click(f.Command1);
        ui.VerifyAllShown();
    }
    EXPECT_TRUE(StoredRecords("Freight").empty());
}

TEST_F(FreightTableTest, AMissingTableEndsTheProgram) {
    UiDriver ui;
    FreightTable f;
    // No table is made here, and the message is scripted before Open because opening the screen is
    // what fails.
    ui.ExpectMsgBoxContaining("Freight");
    ui.Open(f);
    ui.VerifyAllShown();
    EXPECT_TRUE(ended());
}

} // namespace
#include "core/tests/within_update.h"
