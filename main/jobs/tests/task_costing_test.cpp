/*
 * Checks the material and labour cost of a framing task against figures worked out from known
 * prices, widths and formula values. Apart from the direct formula checks, a test fills numbered
 * component slots, runs a costing pass and reads the results from the same slots. Slots keep their
 * codes between passes, so a later step builds on an earlier one until a slot is set again or
 * blanked. Faults surface differently: the screen's pass shows a message, while the shared costing
 * and the freight request hand the text back.
 */
#include "main/jobs/task_costing.h"

#include "costing_fixture.h"
#include "testing/engine_messages.h"

namespace {

using jobs::CostTask;
using jobs::FormulaValue;
using jobs::FrameTot;
using jobs_tests::Labour;
using testing_support::EngineMessages;

class TaskCostingTest : public jobs_tests::CostingTest {
  protected:
    // The screen's pass with a typed wholesale price, so that no group pricing runs.
    jobs::FrameTotResult Screen(double typed = 100.0) {
        jobs::FrameTotInput input;
        input.groupEntry = "   1 Framed prints";
        input.typedWholesale = typed;
        input.typedTrade = typed;
        return FrameTot(input, 1);
    }
    static void Image(int width, int height, const std::string& flag = "N") {
        Set(1, "ART", 1, flag, width, 0, height);
    }
};

TEST_F(TaskCostingTest, FormulaValueByTypeAndPerimeter) {
    // The divisor is (P - 914) / A + 914, here with A = 2: 543 + 914 = 1457, so the factor is
    // about 1.373. At P = 914 it is 1, leaving 10 x 0.5 = 5 for type 1.
    const double e2000 = 2000 / (1086 / 2.0 + 914);
    const struct {
        int P;
        int type;
        double value;
    } cases[] = {
        {914, 1, 5.0},   {2000, 1, e2000 * 10 * 0.5},        {914, 7, 3.0},  {2000, 8, e2000 * 2},
        {914, 25, 15.0}, {2000, 25, e2000 * 20 * 0.5 * 1.5}, {914, 21, 6.0}, {914, 24, 3.5},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(FormulaValue(static_cast<std::int16_t>(c.P), c.type), c.value, 1e-9)
            << c.P << " " << c.type;

    EXPECT_THROW(FormulaValue(914, 26), jobs::FormulaFault);
    EXPECT_THROW(FormulaValue(914, 0), jobs::FormulaFault);
    jobs_tests::SetFormula("MattLabourA", "0");
    EXPECT_THROW(FormulaValue(914, 1), jobs::FormulaFault);
    jobs_tests::SetFormula("MattLabourA", "");
    EXPECT_THROW(FormulaValue(914, 1), jobs::FormulaFault);
    // P = 0 with A = 1 divides by zero too.
    jobs_tests::SetFormula("GlassLabourA", "1");
    // With A = 1 the divisor is -914 + 914.
    EXPECT_THROW(FormulaValue(0, 4), jobs::FormulaFault);
}

// With no board set, glass and backboard take the image size: area 200000, perimeter 1800. Glass
// at 30 a square metre with a tenth for waste costs 6.60; the backboard at 12 has no waste and
// costs 2.40.
TEST_F(TaskCostingTest, ImageOnlyCostsGlassAndBackboardOnTheImageArea) {
    Image(500, 400, "Y"); // doubled backboard labour
    Set(13, "GLS");
    Set(14, "BB3");
    Screen();
    EXPECT_NEAR(E(13).CompMaterial, 200000 * 30 * 1.1 / 1e6, 1e-9);
    EXPECT_NEAR(E(13).CompLabour, Labour(1800, 4), 1e-9);
    EXPECT_NEAR(E(13).CompCost, E(13).CompMaterial + E(13).CompLabour, 1e-9);
    EXPECT_NEAR(E(14).CompLabour, 2 * Labour(1800, 3), 1e-9);
    EXPECT_NEAR(E(14).CompMaterial, 200000 * 12 / 1e6, 1e-9);

    // A small image: its perimeter is raised to 914; a backboard of 4.5 mm rounds to 4: type 6.
    Image(300, 100);
    // The image was set again with flag N, so this backboard's labour is charged once.
    Set(14, "BB5");
    Screen();
    EXPECT_NEAR(E(13).CompLabour, 2.0, 1e-9);
    EXPECT_NEAR(E(14).CompLabour, 3.0, 1e-9);
    EXPECT_NEAR(jobs::JobTaskTotals[1], E(13).CompCost + E(14).CompCost + E(20).CompCost + E(21).CompCost,
                1e-9);
}

// The cut-out window is taken off the material: 600 x 520 x 1.2 - 500 x 420 = 164400, or 3.288 at
// 20 a square metre. The 350 side of the second image is too short, so the full 378000 is charged,
// 7.56.
TEST_F(TaskCostingTest, LargeWindowIsSalvagedOnlyWhenBothSidesExceed399) {
    const struct {
        int width, height;
        double outer;
        bool salvaged;
    } cases[] = {{500, 420, 600.0 * 520, true}, {600, 350, 700.0 * 450, false}};
    for (const auto& c : cases) {
        Image(c.width, c.height);
        Set(2, "MB1", 0, "N", 50, 50, 50);
        Screen();
        const double area = c.outer * 1.2 - (c.salvaged ? 210000 : 0);
        EXPECT_NEAR(E(2).CompMaterial, 20 * area / 1e6, 1e-9) << c.width;
    }
    // An oval board is never salvaged.
    Image(500, 420);
    Set(2, "MB1", 0, "Y", 50, 50, 50);
    Screen();
    EXPECT_NEAR(E(2).CompMaterial, 20 * 312000 * 1.2 / 1e6, 1e-9);
}

TEST_F(TaskCostingTest, OvalBoardLabourDoublesUnlessSalvageIsOff) {
    Image(300, 200);
    Set(2, "MB1", 0, "N", 20, 20, 20);
    Set(3, "MB2", 0, "Y", 10, 10, 10);
    Set(4, "MB1", 0, "N", 5, 5, 5);
    Screen();
    // The three boards are charged on the same outer edge: the side borders 20, 10 and 5 add 2 x
    // 35 = 70 to each dimension, so P = 1280.
    const int P = 2 * ((300 + 70) + (200 + 70));
    EXPECT_NEAR(E(2).CompLabour, Labour(P, 10), 1e-9);
    EXPECT_NEAR(E(3).CompLabour, 2 * Labour(P, 10), 1e-9);
    EXPECT_NEAR(E(4).CompLabour, Labour(P, 10), 1e-9);
    jobs_tests::SetFormula("MattSalvage", "N");
    Screen();
    EXPECT_NEAR(E(3).CompLabour, Labour(P, 10), 1e-9);
}

// Slot 3 is empty, so slot 4 is passed over and its borders stay out of the caption: 500 + 2 x 50
// = 600 by 400 + 50 + 50 = 500.
TEST_F(TaskCostingTest, BoardWithoutItsPredecessorIsNeitherCostedNorSized) {
    Image(500, 400);
    Set(2, "MB1", 0, "N", 50, 50, 50);
    Set(4, "MB1", 0, "N", 30, 30, 30);
    const auto shown = Screen();
    EXPECT_EQ(E(4).CompCost, 0.0);
    EXPECT_EQ(shown.mattCaption, " Matts: Top  600 Side  500");
    EXPECT_FALSE(shown.mattOversize);
}

// No board is set, so the image alone gives the size. A piece fits up to 1017 x 813: 814 x 813
// passes because one side may exceed 813, while 814 x 814 fits neither way round.
TEST_F(TaskCostingTest, MattCaptionTurnsRedForBoardsLargerThanASheet) {
    const struct {
        int width, height;
        bool oversize;
    } cases[] = {
        {1018, 100, true}, {100, 1018, true}, {814, 814, true}, {1017, 813, false}, {814, 813, false}};
    for (const auto& c : cases) {
        Image(c.width, c.height);
        EXPECT_EQ(Screen().mattOversize, c.oversize) << c.width << " x " << c.height;
    }
}

// The cost takes 25 instead of the 15 mm width, 2000 mm at 4.00 a metre = 8.00. The caption takes
// the true width and 3 mm more: 500 + 2 x 15 + 3 = 533.
TEST_F(TaskCostingTest, NarrowMouldingCostsAtTheMinimumButSizesAtItsWidth) {
    Image(500, 400);
    Set(6, "MLD15");
    const auto shown = Screen();
    EXPECT_NEAR(E(6).CompLabour, Labour(1800, 8), 1e-9); // f = 1 at the minimum width
    EXPECT_NEAR(E(6).CompMaterial, 4.00 * (8 * 25 + 1800) / 1000, 1e-9);
    EXPECT_EQ(shown.overallCaption, " O'all: Top  533 Side  433 Depth   0");
}

// The unknown code in slot 7 ends the costed run, yet slot 8 still widens the frame: 500 + 2 x 20
// + 2 x 30 + 3 = 603.
TEST_F(TaskCostingTest, MouldingOffTheRunCostsNothingButCountsInTheOverallSize) {
    Image(500, 400);
    Set(6, "MLD20");
    Set(7, "NOSUCH");
    Set(8, "MLD30");
    const auto shown = Screen();
    EXPECT_GT(E(6).CompCost, 0.0);
    EXPECT_EQ(E(8).CompCost, 0.0);
    EXPECT_EQ(shown.overallCaption, " O'all: Top  603 Side  503 Depth  30");
}

TEST_F(TaskCostingTest, ThreeMouldingsGiveTheOverallAndFramedSize) {
    Image(500, 400);
    Set(6, "MLD20");
    Set(7, "MLD30");
    Set(8, "MLD40");
    const auto shown = Screen();
    EXPECT_EQ(shown.overallCaption, " O'all: Top  683 Side  583 Depth  30");
    // Stored in whole centimetres: 683, 583 and 30 mm become 68, 58 and 3.
    EXPECT_EQ(jobs::JobTaskList[1], "   68x   58x   3");
    // The second moulding sits outside the first, which is costed at the minimum width of 25:
    // P grows by 8 x 25.
    const double f2 = 30 / (25 + (30 - 25) / 2.0);
    EXPECT_NEAR(E(7).CompLabour, Labour(2000, 8) * f2, 1e-9);
    EXPECT_NEAR(E(7).CompMaterial, 6.00 * 1.1 * (8 * 30 + 2000) / 1000, 1e-9);

    // Without a moulding code the framed size keeps its text.
    jobs::JobTaskList[1] = "   10x   10x   1";
    for (int k : {6, 7, 8})
        Set(k, "");
    EXPECT_EQ(Screen().overallCaption, " O'all: Top  503 Side  403 Depth   0");
    EXPECT_EQ(jobs::JobTaskList[1], "   10x   10x   1");
}

// Board 1 is slot 2. Fillet material follows the window, 2 x (500 + 400) = 1800 mm, while labour
// follows the board's outer edge, 2 x (600 + 500) = 2200.
TEST_F(TaskCostingTest, FilletLinesTheWindowOfItsBoard) {
    Image(500, 400);
    Set(2, "MB1", 0, "N", 50, 50, 50);
    Set(11, "FIL", 0, " ", 0, 0, 0, 1);
    Set(12, "FIL", 0, " ", 0, 0, 0, 2); // no board 2
    Screen();
    EXPECT_NEAR(E(11).CompMaterial, 1800 * 4.00 * 1.05 / 1000, 1e-9);
    EXPECT_NEAR(E(11).CompLabour, Labour(2200, 5), 1e-9);
    EXPECT_EQ(E(12).CompCost, 0.0);
}

TEST_F(TaskCostingTest, SpecialInstructionsByTheirFirstLetter) {
    Image(500, 400);
    Set(15, "H04", 0, " ", 0, 0, 0, 0, 99.0);
    Set(16, "M01", 0, " ", 0, 0, 0, 0, 7.25);
    Screen();
    EXPECT_NEAR(E(15).CompLabour, Labour(1800, 9), 1e-9);
    EXPECT_EQ(E(15).CompMaterial, 0.0);
    EXPECT_NEAR(E(16).CompLabour, 7.25, 1e-9); // typed cost, not the stored price
    EXPECT_NEAR(E(16).CompCost, 7.25, 1e-9);

    // H15 raises labour and material by half: its 15 a square metre on 0.2 square metres gives
    // 4.50, against 3.00 for H02.
    Set(15, "H15");
    Set(16, "H02");
    Screen();
    EXPECT_NEAR(E(15).CompLabour, Labour(1800, 20) * 1.5, 1e-9);
    EXPECT_NEAR(E(15).CompMaterial, 200000 * 15 * 1.5 / 1e6, 1e-9);
    EXPECT_NEAR(E(16).CompMaterial, 200000 * 15 / 1e6, 1e-9);

    Set(15, "NOP", 0, " ", 0, 0, 0, 0, 4.0); // not found: adds nothing, its cost stays shown
    Set(16, "Z", 0, " ", 0, 0, 0, 0, 6.5);   // free text: its cost is labour
    Screen();
    EXPECT_EQ(E(15).CompLabour, 0.0);
    EXPECT_EQ(E(15).CompCost, 4.0);
    EXPECT_NEAR(E(16).CompLabour, 6.5, 1e-9);
    // The 4.00 still shown in slot 15 must stay out of the total.
    EXPECT_NEAR(jobs::JobTaskTotals[1], 6.5 + E(20).CompCost + E(21).CompCost, 1e-9);
}

TEST_F(TaskCostingTest, ConsumablesByPriceLevelAndFittingByGlass) {
    Image(300, 100); // P = 914: e = 1
    Screen();
    EXPECT_NEAR(E(20).CompMaterial, 2.0, 1e-9); // wholesale: type 8
    EXPECT_NEAR(E(21).CompLabour, 3.0, 1e-9);   // no glass: type 9
    core::PriceLevel = 1;
    Set(13, "GLS");
    Screen();
    EXPECT_NEAR(E(20).CompCost, 3.0, 1e-9); // trade: type 7
    EXPECT_NEAR(E(21).CompCost, 4.0, 1e-9); // glass: type 10
    // A dash switches the charge off; trailing blanks do not matter and are gone from the slot
    // afterwards.
    Set(20, "-  ");
    Set(21, "-");
    Screen();
    EXPECT_EQ(E(20).CompCost, 0.0);
    EXPECT_EQ(E(21).CompCost, 0.0);
    EXPECT_EQ(E(20).CompCode, "-");
}

// Element 1 is the price before GST, 3 the GST and 2 their sum, 100 + 10 = 110. Even 0.03 counts
// as typed.
TEST_F(TaskCostingTest, TypedPriceIsTakenAtTheJobDateRate) {
    Image(300, 100);
    core::PriceLevel = 1;
    const products::SellPrices prices = Screen(100.0).prices;
    EXPECT_NEAR(prices.TradePrices[1], 100.0, 1e-9);
    EXPECT_NEAR(prices.TradePrices[3], 10.0, 1e-9);
    EXPECT_NEAR(prices.TradePrices[2], 110.0, 1e-9);
    EXPECT_EQ(prices.WholesalePrices[1], 0.0) << "a typed trade price prices the trade level only";
    EXPECT_NEAR(Screen(0.03).prices.TradePrices[1], 0.03, 1e-12);
}

// Zero typed prices bring in the group's markups: the cost of 5.00 doubles to 10.00 wholesale, and
// a quarter more makes 12.50 trade.
TEST_F(TaskCostingTest, UntypedPriceComesFromTheGroupMarkupsOnTheTaskCost) {
    Image(300, 100);
    const products::SellPrices prices = Screen(0.0).prices;
    const double cost = jobs::JobTaskTotals[1];
    EXPECT_NEAR(cost, 5.0, 1e-9); // consumables 2.00 and fitting 3.00
    EXPECT_NEAR(prices.WholesalePrices[1], 10.0, 1e-9);
    EXPECT_NEAR(prices.WholesalePrices[3], 1.0, 1e-9);
    EXPECT_NEAR(prices.TradePrices[1], 12.5, 1e-9);
}

TEST_F(TaskCostingTest, BlankFactorStopsThePassWithTheComponentNumber) {
    jobs_tests::SetFormula("MattLabourA", "");
    Image(500, 400);
    EXPECT_TRUE(Screen().ok) << "no matt board: the factor is not used";
    Set(2, "MB1", 0, "N", 50, 50, 50);
    {
        EngineMessages messages;
        messages.ExpectMsgBox("Values MUST be entered for all items in Frame Formulas (c=5)");
        EXPECT_FALSE(Screen().ok);
    }
    // The factor is restored first, or the pass would stop again at the board before reaching slot
    // 15.
    jobs_tests::SetFormula("MattLabourA", "2");
    Set(15, "H20");
    {
        EngineMessages messages;
        messages.ExpectMsgBox("Values MUST be entered for all items in Frame Formulas (c=15)");
        EXPECT_FALSE(Screen().ok);
    }
}

// Three boards with 10 mm borders grow 300 x 200 to 360 x 260. The fourth adds nothing to that
// size but is charged on it: 10 x 1.2 x 0.0936 = 1.1232.
TEST_F(TaskCostingTest, SharedCostingTakesComponentFiveAsAFourthBoard) {
    Image(300, 200);
    Set(2, "MB1", 0, "N", 10, 10, 10);
    Set(3, "MB1", 0, "N", 10, 10, 10);
    Set(4, "MB1", 0, "N", 10, 10, 10);
    Set(5, "MB2", 0, "N", 0, 0, 0);
    Set(13, "GLS");
    EXPECT_EQ(CostTask(), "");
    const double outer = 360.0 * 260;
    const int P = 2 * (360 + 260);
    EXPECT_NEAR(E(5).CompLabour, Labour(P, 10), 1e-9);
    EXPECT_NEAR(E(5).CompMaterial, 10 * 1.2 * outer / 1e6, 1e-9);
    // Material is unit cost times the quantity used: square metres of glass with its waste.
    EXPECT_NEAR(E(13).CompMaterial / 30.00, outer * 1.1 / 1e6, 1e-12);

    // With two boards only, component 5 gets nothing.
    Set(4, "");
    CostTask();
    EXPECT_EQ(E(5).CompMaterial, 0.0);
}

TEST_F(TaskCostingTest, SharedCostingRoundsMouldingWidthsAndKeepsLengthsIn16Bits) {
    Image(500, 400);
    Set(6, "MLDW"); // 30.5 mm: 30 by halves to even
    CostTask();
    // Rounding up to 31 would give 10.24 instead of 10.20.
    EXPECT_NEAR(E(6).CompMaterial, 5.00 * (8 * 30 + 1800) / 1000, 1e-9);

    Image(16300, 50); // P = 32700; 8 x 20 more overflows
    // A signed 16-bit length ends at 32767. P still fits, so the board is costed; the moulding
    // left in slot 6 then passes the limit before the glass is reached.
    Set(2, "MB1");
    Set(13, "GLS");
    // The fault is handed back, not shown: a save costs under its update lock.
    EngineMessages messages;
    EXPECT_EQ(CostTask(), "Values MUST be entered for all items in Frame Formulas (c=6)");
    EXPECT_TRUE(messages.MessagesShown().empty());
    // It returns with what it costed before the fault.
    EXPECT_GT(E(2).CompCost, 0.0);
    EXPECT_EQ(E(13).CompCost, 0.0);
}

TEST_F(TaskCostingTest, FreightRequestGivesTheOverallSize) {
    Image(500, 400);
    Set(6, "MLD20");
    Set(7, "MLD30");
    EXPECT_EQ(jobs::CostTaskForFreight().size, " 603 503");
    EXPECT_EQ(jobs::CostTaskForFreight().fault, "");
    EXPECT_EQ(E(6).CompCost, 0.0);

    // A formula fault before the mouldings gives no size, whatever record the pass read last, and
    // its message for the freight screen to show.
    jobs_tests::SetFormula("MattLabourA", "");
    // The mouldings are still set, so only the stop at this board explains the empty size.
    Set(2, "MB1", 0, "N", 50, 50, 50);
    const jobs::FreightCosting faulty = jobs::CostTaskForFreight();
    EXPECT_EQ(faulty.size, "");
    EXPECT_EQ(faulty.fault, "Values MUST be entered for all items in Frame Formulas (c=5)");
}

} // namespace
