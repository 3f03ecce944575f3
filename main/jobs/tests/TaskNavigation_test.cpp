/*
 * Drives the Task screen through stepping between tasks, repeating one and closing, then reads the
 * task file back with Record and RecordCount to see what was written. CheckTask is also called
 * directly, over a table of cases that each start from cleared elements. The tests share globals
 * with the screen: CurrentTaskNo picks the task a screen shows, so it is set before Open, and
 * TaskElements holds the rows being checked. Offsets given to substr count from 0: the task number
 * stands at 9 in hexadecimal, the description at 20 and the quantity at 56.
 */
#include "main/jobs/screens/Task.h"

#include <QTest>
#include <functional>

#include "task_screen_fixture.h"

namespace {

using jobs::Task;
using jobs::TaskElements;
using jobs_tests::Put;
using ui::testing::UiDriver;

class TaskNavigationTest : public jobs_tests::TaskScreenTest {
  protected:
    // Opens the screen on an empty task and lays `setup` into its elements and header.
    struct Case {
        const char* name;
        std::function<void(Task&)> setup;
        // 1 goes on to the next task, -1 back to the previous one and 999 repeats; an empty task
        // is refused for 1 and 999 but passes for -1.
        int direction;
        std::string message;
        // Expected CheckElement: the row at fault, or 0 when nothing is wrong or the whole task is
        // empty.
        int element;
    };
};

// A task that passes every check: the artwork, sized, one of it.
void Valid(Task& f) {
    // The description sits in a header box, not in TaskElements, so the two are set separately.
    f.Text1(1).SetText("Print");
    auto& item = TaskElements[1];
    item.CompCode = "ART      ";
    item.CompQty = 1;
    item.CompTop = 500;
    item.CompSide = 400;
}

// Pads to the nine characters of a code field, so "FIL" gets six blanks. Quantity, sizes and board
// number are left alone, which lets a case raise the fault for a missing one by setting the code
// only.
void Code(int k, const std::string& code) {
    TaskElements[static_cast<size_t>(k)].CompCode = core::PadRight(code, 9);
}

TEST_F(TaskNavigationTest, CheckFindsTheFirstFaultyElement) {
    MakeTaskFile();
    UiDriver ui;
    Task f;
    ui.Open(f);
    const std::vector<Case> cases = {
        {"empty, forwards", [](Task&) {}, 1, "No information  entered for this task!", 0},
        {"empty, repeat", [](Task&) {}, 999, "No information  entered for this task!", 0},
        {"empty, backwards", [](Task&) {}, -1, "", 0},
        {"never written", [](Task&) { TaskElements[1].CompCode = std::string(9, '\0'); }, 1,
         "No information  entered for this task!", 0},
        {"valid", Valid, 1, "", 0},
        {"stock job, no code",
         [](Task& f) {
             Valid(f);
             // A stock job also needs the product code in Text1(0), which Valid leaves empty.
             jobs::StockJobFlag = 1;
         },
         1, "Must have Product Code for Stock Job!", 1},
        {"stock job, nothing",
         [](Task& f) {
             Valid(f);
             jobs::StockJobFlag = 1;
             // Code and description are now both missing; the description is reported first.
             f.Text1(1).SetText("");
         },
         1, "Must have description!", 1},
        {"unknown artwork",
         [](Task& f) {
             Valid(f);
             Code(1, "NOPE");
         },
         1, "Product (1) does not exist!", 1},
        {"unknown artwork, no quantity",
         [](Task& f) {
             Valid(f);
             Code(1, "NOPE");
             // Two faults in one row: the quantity is checked before the product is looked up.
             TaskElements[1].CompQty = 0;
         },
         1, "No quantity!", 1},
        {"no quantity, no size",
         [](Task& f) {
             Valid(f);
             TaskElements[1].CompQty = 0;
             // The size comes before the quantity, so the order within a row is size, quantity,
             // product.
             TaskElements[1].CompSide = 0;
         },
         1, "Image size is incomplete!", 1},
        {"unknown board without size",
         [](Task& f) {
             Valid(f);
             // Only the code is set, so the sizes are still 0 and stop the check before the
             // unknown code is looked up.
             Code(2, "NOPE");
         },
         1, "Matt Board size is incomplete!", 2},
        {"unknown glass",
         [](Task& f) {
             Valid(f);
             // Glass gets as far as the product lookup without a size or quantity of its own.
             Code(13, "NOPE");
         },
         1, "Product (13) does not exist!", 13},
        {"fillet without board number",
         [](Task& f) {
             Valid(f);
             Code(11, "FIL");
         },
         1, "No Matt Board number specified!", 11},
        {"fillet on board 2 with only matt 2",
         [](Task& f) {
             Valid(f);
             Code(3, "MB1");
             // With its sizes filled, element 3 passes the board check and the run reaches the
             // fillet in element 12; element 2 stays blank.
             TaskElements[3].CompTop = TaskElements[3].CompBottom = TaskElements[3].CompSide = 20;
             Code(12, "FIL");
             TaskElements[12].CompMattNo = 2;
         },
         1, "Fillet references a non-existent Matt Board Number!", 12},
        {"free text in the first instruction",
         [](Task& f) {
             Valid(f);
             // The message counts instructions from 0 while CheckElement keeps the row number: row
             // 15 is instruction 0, row 16 is instruction 1. The same Z is accepted in row 16.
             Code(15, "Z");
         },
         1, "Special Instruction 0 does not exist!", 15},
        {"free text in the second",
         [](Task& f) {
             Valid(f);
             Code(16, "Z");
         },
         1, "", 0},
        {"unknown second instruction",
         [](Task& f) {
             Valid(f);
             Code(16, "Q99");
         },
         1, "Special Instruction 1 does not exist!", 16},
        {"item without quantity",
         [](Task& f) {
             Valid(f);
             Code(19, "HOOK");
         },
         1, "No quantity!", 19},
        {"NULs of a code count as blanks",
         [](Task& f) {
             Valid(f);
             TaskElements[10].CompCode = std::string(9, '\0');
         },
         1, "", 0},
    };
    for (const auto& c : cases) {
        // Elements, header boxes and the stock flag outlive a case because one screen serves the
        // whole table; without this reset a fault would carry over into the next case.
        TaskElements = {};
        for (auto& e : TaskElements)
            e.CompCode = std::string(9, ' ');
        f.Text1(0).SetText("");
        f.Text1(1).SetText("");
        jobs::StockJobFlag = 0;
        c.setup(f);
        EXPECT_EQ(f.CheckTask(c.direction), c.message) << c.name;
        EXPECT_EQ(jobs::CheckElement, c.element) << c.name;
    }
    // A fillet without a code loses its board number.
    TaskElements[11].CompCode = std::string(9, ' ');
    // The result of CheckTask is ignored below, as only its side effect on the row matters: 3 must
    // become 0.
    TaskElements[11].CompMattNo = 3;
    Valid(f);
    f.CheckTask(1);
    EXPECT_EQ(TaskElements[11].CompMattNo, 0);
}

TEST_F(TaskNavigationTest, NextAndPrevStayWithinOneTo250) {
    MakeTaskFile({TaskRecord("First")});
    jobs::TaskBuffer = TaskRecord("Last");
    // Writes the buffer far beyond the single record made above, so the records in between, 249
    // among them, were never filled.
    jobs::WriteTask(250);
    jobs::CurrentTaskNo = 250;
    UiDriver ui;
    Task f;
    ui.Open(f);
    ui.Type(f.Text1(1), "Last, renamed");
    ui.Click(f.Command3(0));
    EXPECT_EQ(jobs::CurrentTaskNo, 250);
    // 250 is 15 * 16 + 10, hence FA. Next at the upper limit still saves the task, but stays on
    // it.
    EXPECT_EQ(Record(250).substr(9, 2), "FA");
    EXPECT_EQ(Record(250).substr(20, 13), "Last, renamed");
    EXPECT_EQ(f.Text1(1).Text(), "Last, renamed");
    EXPECT_TRUE(f.Text1(0).HasFocus());

    // The arrow under the task buttons acts as "&Prev Task".
    QTest::mouseClick(f.Image1(3).widget(), Qt::LeftButton);
    EXPECT_EQ(jobs::CurrentTaskNo, 249);
    EXPECT_EQ(f.Text1(1).Text(), "") << "a record never written shows as an empty task";

    f.Unload();
    // Set before the second screen opens, because loading shows the task this number names.
    jobs::CurrentTaskNo = 1;
    Task g;
    ui.Open(g);
    ui.Type(g.Text1(1), "First, renamed");
    ui.Click(g.Command3(1));
    EXPECT_EQ(jobs::CurrentTaskNo, 1);
    EXPECT_EQ(Record(1).substr(20, 14), "First, renamed");
    EXPECT_EQ(Record(1).substr(9, 2), "01");
}

TEST_F(TaskNavigationTest, RepeatCopiesTheTaskOverTheNextOne) {
    std::string third = TaskRecord("Third");
    MakeTaskFile({TaskRecord("One"), TaskRecord("Two"), third, TaskRecord("Four")});
    jobs::CurrentTaskNo = 3;
    UiDriver ui;
    Task f;
    ui.Open(f);
    ui.Click(f.Command3(2));
    EXPECT_EQ(jobs::CurrentTaskNo, 4);
    EXPECT_EQ(RecordCount(), 4);
    EXPECT_EQ(Record(3).substr(9, 2), "03");
    EXPECT_EQ(Record(4).substr(9, 2), "04");
    // Compared from offset 11 on, as the task number in front of it must differ: the copy carries
    // 04, not the 03 of its source.
    EXPECT_EQ(Record(4).substr(11), Record(3).substr(11));
    EXPECT_EQ(f.Text1(1).Text(), "Third");

    f.Unload();
    // At 250 there is no next task to copy onto, so Repeat must leave both the number and the
    // record as they are.
    jobs::TaskBuffer = TaskRecord("Last");
    jobs::WriteTask(250);
    jobs::CurrentTaskNo = 250;
    Task g;
    ui.Open(g);
    ui.Click(g.Command3(2));
    EXPECT_EQ(jobs::CurrentTaskNo, 250);
    EXPECT_EQ(Record(250).substr(9, 2), "FA");
    EXPECT_EQ(Record(250).substr(20, 4), "Last");
}

TEST_F(TaskNavigationTest, FaultyTaskIsNeitherWrittenNorLeft) {
    MakeTaskFile({TaskRecord("One", 1, 500, 0)});
    UiDriver ui;
    Task f;
    ui.Open(f);
    // List index 6 is element 7. Starting away from the fault shows that the refusal brings the
    // clerk back to element 1.
    ui.Pick(f.List1, 6);
    ui.ExpectMsgBox("Image size is incomplete!");
    ui.Click(f.Command3(0));
    EXPECT_EQ(jobs::CurrentTaskNo, 1);
    EXPECT_EQ(jobs::CurrentElement, 1);
    EXPECT_EQ(RecordCount(), 1);
    EXPECT_EQ(Record(1), TaskRecord("One", 1, 500, 0));

    // An empty new task may be left backwards: it is written.
    ui.Type(f.Text2(6), "400");
    ui.Click(f.Command3(0));
    EXPECT_EQ(jobs::CurrentTaskNo, 2);
    ui.ExpectMsgBox("No information  entered for this task!");
    ui.Click(f.Command3(0));
    ui.Click(f.Command3(1));
    EXPECT_EQ(jobs::CurrentTaskNo, 1);
    EXPECT_EQ(RecordCount(), 2);
    EXPECT_EQ(Record(2).substr(56, 4), "    ") << "quantity 0";
}

TEST_F(TaskNavigationTest, ClosingChecksTheTaskAndAsksToDiscardIt) {
    MakeTaskFile({TaskRecord("One")});
    const std::string stored = Record(1);
    {
        UiDriver ui;
        Task f;
        ui.Open(f);
        ui.Type(f.Text2(2), "0");
        // Leaving the quantity box runs its clean-up before the close; a typed 0 stays 0, whereas
        // an empty box would turn into 1.
        ui.Focus(f.Text2(4));
        ui.ExpectMsgBox("No quantity!\rDiscard this Task?", ui::vbNo);
        ui.Click(f.Command1);
        EXPECT_TRUE(f.IsLoaded());
        EXPECT_EQ(jobs::CurrentElement, 1);
        ui.ExpectMsgBox("No quantity!\rDiscard this Task?", ui::vbYes);
        // Escape closes the way Command1 does and asks the same question; Yes unloads the screen
        // without writing.
        ui.PressKey(ui::vbKeyEscape);
        EXPECT_FALSE(f.IsLoaded());
        EXPECT_EQ(Record(1), stored);
        EXPECT_EQ(jobs::TaskFormLoaded, 0);
    }
    {
        // Both header boxes empty: no check, nothing written.
        jobs::CurrentTaskNo = 2;
        UiDriver ui;
        Task f;
        ui.Open(f);
        ui.Type(f.Text2(6), "300");
        ui.CloseWindow(f);
        EXPECT_FALSE(f.IsLoaded());
        EXPECT_EQ(RecordCount(), 1);
    }
    {
        // A clean task is written as it closes.
        jobs::CurrentTaskNo = 1;
        UiDriver ui;
        Task f;
        ui.Open(f);
        ui.Type(f.Text1(1), "One, closed");
        ui.Click(f.Command1);
        EXPECT_FALSE(f.IsLoaded());
        EXPECT_EQ(Record(1).substr(20, 11), "One, closed");
    }
}

TEST_F(TaskNavigationTest, FixedPriceAboveFourCentsIsFlaggedAndShownAgain) {
    MakeTaskFile({TaskRecord("One"), TaskRecord("Two")});
    UiDriver ui;
    Task f;
    ui.Open(f);
    ui.Type(f.Text1(2), "0.04");
    ui.Click(f.Command3(0));
    // The mark at 499 records that the price was fixed by hand. 0.04 is stored as the price but
    // gets no mark; 0.05 gets '#'.
    EXPECT_EQ(Record(1)[499], ' ');
    EXPECT_EQ(Record(1).substr(69, 8), "    0.04") << "the price is used";
    EXPECT_EQ(Record(1)[202], '0') << "no hanging option";
    ui.Click(f.Command3(1));
    // Without the mark the stored 0.04 is not put back into the box.
    EXPECT_EQ(f.Text1(2).Text(), "");
    ui.Type(f.Text1(2), "0.05");
    ui.Pick(f.Combo2, 11);
    ui.Click(f.Command3(0));
    EXPECT_EQ(Record(1)[499], '#');
    // The hanging option is one character, '0' plus the list index plus 1: index 11 gives '0' +
    // 12, which is '<', and no choice gives '0'.
    EXPECT_EQ(Record(1)[202], '<');
    ui.Click(f.Command3(1));
    EXPECT_EQ(f.Text1(2).Text(), "    0.05");
    EXPECT_EQ(f.Combo2.ListIndex(), 11);
}

TEST_F(TaskNavigationTest, PackedTaskHoldsTheCostingAndTheQuantities) {
    MakeTaskFile({TaskRecord("One", 3)});
    UiDriver ui;
    Task f;
    ui.Open(f);
    // Index 12 is element 13, the glass.
    ui.Pick(f.List1, 12);
    ui.Type(f.Text2(1), "gls");
    ui.Click(f.Command3(0));
    const std::string t = Record(1);
    EXPECT_EQ(t.substr(336, 9), "GLS      ");
    // 200000 is 500 * 400, and 200000 * 30 * 1.1 / 1e6 is 6.6, the same glass amount that goes
    // into the price below.
    EXPECT_EQ(t.substr(345, 8), core::FormatMoney(jobs_tests::Labour(1800, 4) + 200000 * 30 * 1.1 / 1e6, 8));
    EXPECT_EQ(jobs::TaskQuantities[1], 3);
    EXPECT_EQ(t.substr(56, 4), "   3");
    EXPECT_EQ(t[60], '0');
    // Glass, consumables (wholesale) and fitting with glass at P = 1800.
    const double e = 1800.0 / 1357;
    // The three terms in e add up to 8e, about 10.61; with 6.6 that makes 17.21. The price is for
    // one item and is not multiplied by the quantity of 3.
    EXPECT_EQ(t.substr(61, 8), core::FormatMoney(e * 4 * 0.5 + 6.6 + e * 2 + e * 8 * 0.5, 8));
}

} // namespace
