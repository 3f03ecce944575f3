/*
 * Works the Task screen as a clerk would, with keys, clicks and list picks, and checks where the
 * focus lands, what the boxes show and what reaches TaskElements and the task file. Text2 holds
 * the columns of the element chosen in List1, and CurrentElement says which one that is; List1
 * counts from 0, elements from 1. Values typed into Text2 are looked for in TaskElements only
 * after the element has been left. The screens also read globals such as CurrentTaskNo and
 * TaskBuffer while loading, so the tests set these before Open and unload one screen before
 * opening another.
 */
#include "main/jobs/screens/Task.h"

#include <QTest>

#include "main/jobs/screens/AddFreeText.h"
#include "records/config1.h"
#include "task_screen_fixture.h"

namespace {

using jobs::CurrentElement;
using jobs::Task;
using jobs::TaskElements;
using ui::testing::UiDriver;

class TaskTest : public jobs_tests::TaskScreenTest {
  protected:
    // Gives the Text2 index of the box with the focus, 1 to 8, or 0 when the focus is elsewhere,
    // such as in a header box.
    static int FocusedColumn(Task& f) {
        for (int i = 1; i <= 8; ++i)
            if (f.Text2(i).HasFocus()) return i;
        return 0;
    }
    // (element, focused column) from element 1's code box on, a press of `key` at a time, until
    // the focus stays or `most` places were seen.
    static std::vector<std::pair<int, int>> Walk(UiDriver& ui, Task& f, int key, size_t most) {
        // Starts in the code box of whichever element is current, so a caller that wants element 1
        // must have it selected; a screen just opened does.
        ui.Focus(f.Text2(1));
        std::vector<std::pair<int, int>> visited{{CurrentElement, FocusedColumn(f)}};
        while (visited.size() < most) {
            ui.PressKey(key);
            const std::pair<int, int> at{CurrentElement, FocusedColumn(f)};
            // Element and column are compared together: going from {5, 1} to {6, 1} keeps the
            // column but is still a move.
            if (at == visited.back()) break;
            visited.push_back(at);
        }
        return visited;
    }
    // Types the free text into the box opened modally and closes it with Enter.
    void ExpectFreeText(UiDriver& ui, const std::string& text) {
        // Must be called before the action that opens the box, since the handler runs while the
        // box is up. The driver is captured by reference and has to live until then; the text is
        // copied.
        ui.ExpectModal("AddFreeText", [&ui, text](ui::Form& form) {
            ui.Type(static_cast<jobs::AddFreeText&>(form).Text1, text);
            ui.PressKey(ui::vbKeyReturn);
        });
    }
};

TEST_F(TaskTest, LoadingShowsTheTaskOfTheTempFile) {
    std::string t = TaskRecord("Sunset print");
    // Put counts positions from 1, substr from 0: a price put at 70 is read back with substr(69,
    // 8).
    jobs_tests::Put(t, 12, "FRAMED1  ");
    jobs_tests::Put(t, 53, "   2");
    jobs_tests::Put(t, 70, "   55.00");
    // The option is stored as its list index plus 1, so '3' selects index 2.
    jobs_tests::Put(t, 203, "3");
    jobs_tests::Put(t, 444, "Sign on the back");
    // This mark is what makes the stored price appear in the fixed price box.
    jobs_tests::Put(t, 500, "#");
    MakeTaskFile({TaskRecord("First"), t});
    jobs::CurrentTaskNo = 2;
    UiDriver ui;
    Task f;
    ui.Open(f);
    EXPECT_EQ(f.Caption(), "Task Entry       <F1> Help       <F4> Product         <F8>  Toggle");
    EXPECT_EQ(f.Text1(0).Text(), "FRAMED1");
    EXPECT_EQ(f.Text1(1).Text(), "Sunset print");
    EXPECT_EQ(f.Combo1.Text().substr(0, 4), "   2");
    EXPECT_EQ(f.Combo2.Text(), "Landscape <--");
    EXPECT_EQ(f.Text1(2).Text(), "   55.00");
    EXPECT_TRUE(f.Text1(2).Visible());
    EXPECT_FALSE(f.Text1(3).Visible());
    EXPECT_EQ(jobs::FreeText, "Sign on the back");
    EXPECT_EQ(CurrentElement, 1);
    EXPECT_EQ(f.Text2(1).Text(), "ART");
    EXPECT_EQ(f.Text2(4).Text(), "500");
    EXPECT_EQ(f.Text2(5).Text(), "") << "a 0 shows empty";
    ASSERT_EQ(f.List1.ListCount(), 21);
    EXPECT_EQ(f.List1.List(0).substr(0, 38), " 1 Artwork            ART          1 N");
    EXPECT_EQ(f.List1.List(0).size(), 82u);
    EXPECT_EQ(f.Label1(29).Caption(), "2");
    EXPECT_EQ(f.Label1(20).Caption(), "   55.00") << "one item at the fixed price";
    EXPECT_EQ(jobs::TaskFormLoaded, 1);
    ui.Screenshot(f, "/tmp/jobs_Task.png");
    EXPECT_EQ(f.Label1(10).Caption().substr(0, 12), "Sunset print");
}

TEST_F(TaskTest, NewTaskTakesTheGroupOfTheTaskJobScreenReadLast) {
    MakeTaskFile();
    // Task 1 has no record yet, so the screen finds its group in whatever task the buffer last
    // held. Only the group is taken over; the code box stays empty.
    jobs::TaskBuffer = TaskRecord("Other");
    jobs_tests::Put(jobs::TaskBuffer, 53, "   2");
    UiDriver ui;
    Task f;
    ui.Open(f);
    EXPECT_EQ(jobs::CurrentTaskNo, 1);
    EXPECT_EQ(f.Combo1.Text().substr(0, 4), "   2");
    EXPECT_EQ(f.Text1(0).Text(), "");
    EXPECT_EQ(f.Combo2.ListIndex(), -1);
    f.Unload();

    // Without a group of its own, or with the first one, the configured default group.
    core::ConfigRecord1 = records::BusinessDetails.blankRecord();
    records::BusinessDetails.set(core::ConfigRecord1, "DefaultProductGroup", "   2");
    // Blank, first group and 9 all have to end at the configured 2. The buffer is filled anew
    // before each screen opens.
    for (const std::string group : {"    ", "   1", "   9"}) {
        jobs_tests::Put(jobs::TaskBuffer, 53, group);
        Task g;
        ui.Open(g);
        EXPECT_EQ(g.Combo1.Text().substr(0, 4), "   2") << "'" << group << "'";
        g.Unload();
    }
    // A default of zeros counts as none, which leaves the first group as the last resort.
    records::BusinessDetails.set(core::ConfigRecord1, "DefaultProductGroup", "0000");
    Task h;
    ui.Open(h);
    EXPECT_EQ(h.Combo1.Text().substr(0, 4), "   1") << "no default: the first group";
    // The configuration record is a global, so it is emptied here to keep the default group from
    // reaching other tests.
    core::ConfigRecord1.clear();
}

TEST_F(TaskTest, EnterWalksTheEnabledColumnsOfEveryElement) {
    MakeTaskFile();
    UiDriver ui;
    Task f;
    ui.Open(f);
    // The limit of 60 leaves room for all the stops, so the walk ends because the focus stays put
    // and its last entry is the true end.
    const std::vector<std::pair<int, int>> visited = Walk(ui, f, ui::vbKeyReturn, 60);
    // Element 1 (code, quantity, oval, top, side), then element 2's columns and so on.
    const std::vector<std::pair<int, int>> start = {{1, 1}, {1, 2}, {1, 3}, {1, 4}, {1, 6}, {2, 1},
                                                    {2, 3}, {2, 4}, {2, 5}, {2, 6}, {2, 8}, {3, 1}};
    // Fatal on purpose: the next check reads 12 entries and would run past the end of a shorter
    // walk.
    ASSERT_GE(visited.size(), start.size());
    EXPECT_EQ((std::vector<std::pair<int, int>>(visited.begin(), visited.begin() + 12)), start);
    EXPECT_EQ(visited.back(), (std::pair<int, int>{21, 8})) << "Enter at the last column of 21 stays";
    // Elements of the code alone go straight on to the next element.
    EXPECT_NE(std::find(visited.begin(), visited.end(), std::pair<int, int>{5, 1}), visited.end());
    // Element 5 has a code box and no quantity, so {5, 1} is visited and {5, 2} is not.
    EXPECT_EQ(std::find(visited.begin(), visited.end(), std::pair<int, int>{5, 2}), visited.end());
}

// Tab goes through each element's boxes in the order they stand, as Enter does: the size typed
// after Tab from the artwork's Top box lands in its Side box.
TEST_F(TaskTest, TabWalksTheEnabledColumnsInScreenOrder) {
    MakeTaskFile();
    UiDriver ui;
    Task f;
    ui.Open(f);
    // 13 places are 12 presses, enough to cross from element 1 into 2 and from 2 into 3.
    EXPECT_EQ(Walk(ui, f, ui::vbKeyTab, 13), (std::vector<std::pair<int, int>>{{1, 1}, {1, 2}, {1, 3}, {1, 4}, {1, 6}, {2, 1}, {2, 3},
                                                          {2, 4}, {2, 5}, {2, 6}, {2, 8}, {3, 1}, {3, 3}}))
        << "on from the cost box to the next element's code, as Enter";
    // Shift+Tab walks back over the boxes the element leaves out.
    ui.Pick(f.List1, 0);
    // Begins in the Side box, column 6. The artwork has no column 5, so the first step back lands
    // in 4 and four presses reach the code.
    ui.Focus(f.Text2(6));
    std::vector<int> back{FocusedColumn(f)};
    for (int press = 0; press < 4; ++press) {
        ui.PressKey(ui::vbKeyTab, ui::vbShiftMask);
        back.push_back(FocusedColumn(f));
    }
    EXPECT_EQ(back, (std::vector<int>{6, 4, 3, 2, 1}));

    ui.Pick(f.List1, 0);
    ui.Focus(f.Text2(4));
    ui.TypeKeys("500");
    ui.PressKey(ui::vbKeyTab);
    ui.TypeKeys("400");
    // This Tab leaves element 1 for the code box of element 2.
    ui.PressKey(ui::vbKeyTab);
    EXPECT_EQ(TaskElements[1].CompTop, 500);
    EXPECT_EQ(TaskElements[1].CompSide, 400);
    // A blank code here shows that none of the typed digits spilled over into the next element.
    EXPECT_EQ(TaskElements[2].CompCode, std::string(9, ' '));
}

// A code the type-ahead list completes moves the focus on to the quantity by itself; the Tab the
// clerk types after the code is that move, not one more, so the sizes land where they are meant.
TEST_F(TaskTest, TabAfterACompletedCodeIsTheMoveTheCompletionMade) {
    struct Case {
        std::string typed;
        int key;
    };
    // "GLS" is the only code beginning with G: completed at the first letter.
    const Case cases[] = {{"GLS", ui::vbKeyTab}, {"G", ui::vbKeyTab}, {"gls", ui::vbKeyReturn}};
    MakeTaskFile();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        UiDriver ui;
        Task f;
        ui.Open(f);
        ui.Focus(f.Text2(1));
        ui.TypeKeys(c.typed);
        ui.PressKey(c.key);
        // Column 2 in all three cases: the completion had already moved the focus there, and a
        // second move would have put it in column 3.
        EXPECT_EQ(FocusedColumn(f), 2);
        ui.TypeKeys("3");
        // The first press goes from quantity to the oval box, where nothing is typed; the next two
        // reach Top for 500 and Side for 400. The press after the loop moves on to element 2.
        for (const char* size : {"", "500", "400"}) {
            ui.PressKey(c.key);
            ui.TypeKeys(size);
        }
        ui.PressKey(c.key);
        EXPECT_EQ(CurrentElement, 2);
        EXPECT_EQ(TaskElements[1].CompCode, "GLS      ");
        EXPECT_EQ(TaskElements[1].CompQty, 3);
        EXPECT_EQ(TaskElements[1].CompTop, 500);
        EXPECT_EQ(TaskElements[1].CompSide, 400);
        EXPECT_EQ(FocusedColumn(f), 1);
        EXPECT_EQ(f.Text2(1).Text(), "") << "nothing typed into the next element";
        f.Unload();
    }
}

TEST_F(TaskTest, ElementWithoutColumnsPassesTheFocusOn) {
    std::string lines;
    for (int k = 1; k <= 21; ++k) {
        auto line = records::kDefaultTaskElements[static_cast<size_t>(k - 1)];
        // A mask of 0 gives element 3 no columns at all, so the focus has nowhere to rest in it.
        // The array counts from 0, hence k - 1 above.
        if (k == 3) line.mask = 0;
        lines += records::TaskElementLineText(k, line) + "\r\n";
    }
    // Written before the screen opens, so that the changed columns are the ones it works with.
    folder.writeFile("TaskElem.dat", lines);
    MakeTaskFile();
    UiDriver ui;
    Task f;
    ui.Open(f);
    ui.Click(f.Command2(0));
    EXPECT_EQ(CurrentElement, 2);
    // One press goes from 2 to 4: element 3 is entered and passes the focus straight on.
    ui.Click(f.Command2(0));
    EXPECT_EQ(CurrentElement, 4);
    EXPECT_TRUE(f.Text2(1).HasFocus());
    ui.Click(f.Command2(1));
    EXPECT_EQ(CurrentElement, 4) << "going back into element 3 passes on again";
    ui.Pick(f.List1, 0);
    ui.Click(f.Command2(1));
    EXPECT_EQ(CurrentElement, 1) << "no element before the first";
    ui.Pick(f.List1, 20);
    ui.Click(f.Command2(0));
    EXPECT_EQ(CurrentElement, 21) << "none after the last";
}

TEST_F(TaskTest, ACodeBoxLeftEmptyStaysEmptyAndAClickIntoItSelectsItsCode) {
    MakeTaskFile();
    UiDriver ui;
    Task f;
    ui.Open(f);
    // Checks both code boxes, the one in the header and the one in the row. Moving to the price
    // box makes each run its leaving code, which must not fill the empty box with blanks.
    for (ui::TextBox* box : {&f.Text1(0), &f.Text2(1)}) {
        ui.Focus(*box);
        ui.Focus(f.Text1(2));
        EXPECT_EQ(box->Text(), "") << "no padding left to type past";
    }
    ui.Type(f.Text2(1), "art");
    ui.Focus(f.Text2(2));
    // Fatal if it fails, because the selection test below means nothing without a code in the box.
    ASSERT_EQ(f.Text2(1).Text(), "ART") << "a code shows without the blanks of its field";
    // The click that enters the box leaves its whole code selected: typing replaces it.
    QTest::mouseClick(f.Text2(1).widget(), Qt::LeftButton, Qt::NoModifier, QPoint(4, 4));
    ASSERT_TRUE(f.Text2(1).HasFocus());
    // If the click had only placed the cursor, the letters would join ART instead of replacing it.
    ui.TypeKeys("mld");
    // Case and trailing blanks are evened out, so that only the letters decide.
    EXPECT_EQ(core::UpperCase(core::TrimRight(f.Text2(1).Text())), "MLD");
}

TEST_F(TaskTest, LeavingNumberColumnsCleansThem) {
    MakeTaskFile();
    UiDriver ui;
    Task f;
    ui.Open(f);
    ui.Type(f.Text2(1), "art");
    // An empty quantity beside a code becomes 1 when the box is left.
    ui.Type(f.Text2(2), "");
    ui.Type(f.Text2(3), "y");
    // Characters that are not digits are dropped and the rest closes up: 12a3 becomes 123, and 4x0
    // becomes 40.
    ui.Type(f.Text2(4), "12a3");
    ui.Type(f.Text2(6), "4x0");
    // Leaving the Side box runs the last of the clean-ups; the other boxes were left as the next
    // one was typed into.
    ui.Focus(f.Text2(1));
    EXPECT_EQ(f.Text2(1).Text(), "ART");
    EXPECT_EQ(f.Text1(1).Text(), "Sunset print") << "the artwork's description";
    EXPECT_EQ(f.Text2(2).Text(), "1");
    EXPECT_EQ(jobs::TaskQuantities[1], 1);
    EXPECT_EQ(f.Text2(3).Text(), "Y");
    EXPECT_EQ(f.Text2(4).Text(), "123");
    EXPECT_EQ(f.Text2(6).Text(), "40");
    // The flag knows only Y and N. A small y was raised to Y above, and anything like x falls back
    // to N.
    ui.Type(f.Text2(3), "x");
    ui.Focus(f.Text2(1));
    EXPECT_EQ(f.Text2(3).Text(), "N");

    // Picking another row leaves element 1, and its cleaned values can then be read from
    // TaskElements.
    ui.Pick(f.List1, 4);
    EXPECT_EQ(TaskElements[1].CompTop, 123);
    EXPECT_EQ(TaskElements[1].CompFlag, "N");
}

TEST_F(TaskTest, FreeTextTypedIntoTheFirstInstructionIsFiledUnderTheSecond) {
    MakeTaskFile();
    UiDriver ui;
    Task f;
    ui.Open(f);
    ui.Pick(f.List1, 14);
    ASSERT_EQ(CurrentElement, 15);
    ui.Type(f.Text2(1), "m01");
    ui.Focus(f.Text2(8));
    EXPECT_EQ(core::NumericValue(f.Text2(8).Text()), 12.0) << "the instruction's price";
    // Stepping to element 16 and back files M01 under element 15, so the test can tell whether the
    // z typed next overwrites it.
    ui.Click(f.Command2(0));
    ui.Click(f.Command2(1));
    ASSERT_EQ(CurrentElement, 15);
    ExpectFreeText(ui, "Hang with the wire 10cm from the top");
    ui.Type(f.Text2(1), "z");
    ui.Focus(f.Text2(8));
    // Confirms that the free text box really opened before the results are read.
    ui.VerifyAllShown();
    EXPECT_EQ(CurrentElement, 16);
    EXPECT_EQ(jobs::FreeText, "Hang with the wire 10cm from the top");
    EXPECT_EQ(f.Label1(10).Caption(), jobs::FreeText);
    ui.Click(f.Command2(0));
    EXPECT_EQ(TaskElements[16].CompCode, "Z        ");
    // The z moved to element 16 along with the focus, so the instruction filed earlier is still in
    // place.
    EXPECT_EQ(TaskElements[15].CompCode, "M01      ");
}

TEST_F(TaskTest, AfterTheListsFreeTextEveryLeavingLandsInTheCostBox) {
    MakeTaskFile();
    TaskElements = {};
    UiDriver ui;
    Task f;
    ui.Open(f);
    ui.Pick(f.List1, 15);
    ExpectFreeText(ui, "Customer's own glass");
    ui.Type(f.Text2(1), "Z");
    ui.Focus(f.Text2(8));
    ui.VerifyAllShown();
    ui.Click(f.Command2(1));
    ExpectFreeText(ui, "Customer's own glass, handle with care");
    // Element 16 already holds Z, so picking it in the list opens the free text box again, and the
    // handler has to be ready before the pick.
    ui.Pick(f.List1, 15);
    ui.VerifyAllShown();
    // In this state a move of the focus to another box ends in the cost box, whether it was aimed
    // at the row or at the header.
    EXPECT_EQ(f.PickListState, 4);
    ui.Focus(f.Text2(2));
    EXPECT_TRUE(f.Text2(8).HasFocus());
    ui.Focus(f.Text1(0));
    EXPECT_TRUE(f.Text2(8).HasFocus());
    // Page Down does not get out of element 16 either; picking a row in the list does, and it sets
    // the state back to 0.
    ui.PressKey(ui::vbKeyPageDown);
    EXPECT_EQ(CurrentElement, 16);
    ui.Pick(f.List1, 0);
    EXPECT_EQ(CurrentElement, 1);
    EXPECT_EQ(f.PickListState, 0);
    ui.Focus(f.Text2(2));
    EXPECT_TRUE(f.Text2(2).HasFocus());
}

TEST_F(TaskTest, ProductSearchFillsTheHeaderOrTheRow) {
    MakeTaskFile();
    UiDriver ui;
    Task f;
    ui.Open(f);
    auto pick = [&](const std::string& code) {
        // Stands in for a clerk's choice in the search window: the code is handed over in
        // PickedText and the window closes. F4 serves the box with the focus, so the focus has to
        // be set before pick is called.
        ui.ExpectModal("ProdSrch", [code](ui::Form& form) {
            core::PickedText = code;
            form.Unload();
        });
        ui.PressKey(ui::vbKeyF4);
        ui.VerifyAllShown();
    };
    ui.Focus(f.Text1(0));
    pick("MLD20");
    EXPECT_EQ(f.Text1(0).Text(), "MLD20");
    EXPECT_EQ(f.Text1(1).Text(), "MLD20 product");
    EXPECT_TRUE(f.Text1(1).HasFocus());

    // Index 5 is element 6, the moulding.
    ui.Pick(f.List1, 5);
    ui.Focus(f.Text2(1));
    pick("MLD30");
    EXPECT_EQ(f.Text2(1).Text(), "MLD30");
    EXPECT_EQ(core::TrimRight(f.Label1(10).Caption()), "MLD30 product");
    EXPECT_TRUE(f.Text2(8).HasFocus()) << "moulding: from quantity on to the cost";
}

TEST_F(TaskTest, CtrlAndALetterPicksThatEntryOfTheTypeAheadList) {
    MakeTaskFile();
    UiDriver ui;
    Task f;
    ui.Open(f);
    ui.Pick(f.List1, 5);
    ui.Type(f.Text2(1), "MLD");
    ASSERT_TRUE(f.List2(1).Visible());
    // The letters follow the row index: row 0 is A, so row 1, MLD20, answers to Ctrl+B.
    EXPECT_EQ(f.List2(1).List(1).substr(0, 13), "MLD20     ^B ");
    // Ctrl arrives as a key of its own before the letter, and the list has to stay open through
    // it.
    ui.PressKey(ui::vbKeyControl);
    ui.PressKey(ui::vbKeyB, ui::vbCtrlMask);
    EXPECT_FALSE(f.List2(1).Visible());
    EXPECT_EQ(f.Text2(1).Text(), "MLD20");
    EXPECT_EQ(core::TrimRight(f.Label1(10).Caption()), "MLD20 product");
}

TEST_F(TaskTest, OriginalDetailsConvertTheTemplatePriceToTheCustomersLevel) {
    auto product = [](const std::string& code, const std::string& jobTask) {
        std::string p = jobs_tests::Product(code, "   30.00");
        // The reference is the job number followed by the task number: 0000001201 is job 00000012,
        // task 01, matching positions 2 and 10 of the template records below.
        jobs_tests::Put(p, 48, jobTask);
        return p;
    };
    jobs_tests::MakeIndexedTable(folder.prefix(), records::Product,
                                 {jobs_tests::Product("ART", "    0.00"), product("FRAMEW", "0000001201"),
                                  product("FRAMET", "0000001202")});
    core::OpenTable("Product", 2, "CODE", 2);
    auto template_ = [](const std::string& num, char trade, const std::string& price) {
        std::string t = TaskRecord("Template " + num);
        jobs_tests::Put(t, 2, "00000012");
        jobs_tests::Put(t, 10, num);
        jobs_tests::Put(t, 53, "   2"); // trade markup 10
        // Set by plain index, counting from 0, unlike the Put calls around it, which count from 1.
        t[60] = trade;
        jobs_tests::Put(t, 70, price);
        return t;
    };
    MakeTaskTable({template_("01", '0', "   45.00"), template_("02", '1', "   55.00")});
    MakeTaskFile({TaskRecord("Task one")});
    const struct {
        const char* code;
        int level;
        const char* price;
        // The two templates start from different prices and levels but meet at 50.00: with the
        // markup of 10, 45 / 0.9 and 55 / 1.1 both give 50. The tax is a tenth of that, 5.00.
        const char* gst;
    } cases[] = {{"FRAMEW", 1, "   50.00", "    5.00"}, {"FRAMET", 0, "   50.00", "    5.00"}};
    for (const auto& c : cases) {
        // Set before the screen opens and opposite to the template's own level, so that a
        // conversion is needed in both cases.
        jobs::CustomerPriceLevel = c.level;
        jobs::CurrentTaskNo = 1;
        UiDriver ui;
        Task f;
        ui.Open(f);
        // Ticked before the code is typed, as leaving the code box is what brings the template in.
        ui.Click(f.Check1);
        ui.Type(f.Text1(0), c.code);
        ui.Focus(f.Text1(1));
        // No button was pressed: leaving the code box alone has already written the task.
        const std::string stored = Record(1);
        EXPECT_EQ(stored.substr(69, 8), c.price) << c.code;
        EXPECT_EQ(stored.substr(77, 8), c.gst) << c.code;
        // The stored level is the customer's, not the one copied from the template.
        EXPECT_EQ(stored[60], c.level == 1 ? '1' : '0');
        EXPECT_EQ(f.Text1(1).Text().substr(0, 8), "Template");
        f.Unload();
    }
}

TEST_F(TaskTest, F8HidesTheCostTotalAcrossTasks) {
    MakeTaskFile({TaskRecord("One"), TaskRecord("Two")});
    UiDriver ui;
    Task f;
    ui.Open(f);
    EXPECT_TRUE(f.Label1(26).Visible());
    ui.PressKey(ui::vbKeyF8);
    EXPECT_FALSE(f.Label1(26).Visible());
    EXPECT_FALSE(f.Label1(25).Visible());
    // Loading task 2 refreshes the labels, and the total must stay hidden through that until F8 is
    // pressed again.
    ui.Click(f.Command3(0));
    EXPECT_EQ(jobs::CurrentTaskNo, 2);
    EXPECT_FALSE(f.Label1(26).Visible());
    ui.PressKey(ui::vbKeyF8);
    EXPECT_TRUE(f.Label1(26).Visible());
}

TEST_F(TaskTest, CostingFaultClosesTheScreen) {
    // Emptied and then written to the formula file before the screen opens, so the costing meets a
    // missing value.
    jobs_tests::SetFormula("MattLabourA", "");
    WriteFormulaFile();
    std::string t = TaskRecord("Matted");
    // A board with its sizes makes the costing need the matt labour formula.
    jobs_tests::Put(t, 104, "MB1      N  50  50  50    0.00");
    MakeTaskFile({t});
    UiDriver ui;
    // Registered before Open, because the message comes up while the screen is still loading.
    ui.ExpectMsgBox("Values MUST be entered for all items in Frame Formulas (c=5)");
    Task f;
    ui.Open(f);
    EXPECT_FALSE(f.IsLoaded());
    EXPECT_EQ(jobs::TaskFormLoaded, 0);
    EXPECT_EQ(Record(1), t) << "nothing written";
}

} // namespace
