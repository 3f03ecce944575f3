#pragma once
// Task costing by the frame formulas: one pass over the components of TaskElements that sets
// each one's material, labour and cost from its product's unit cost (Product, slot 2), the
// special instructions (SpecInst, slot 14) and FormulaRecord. The task screen runs it through
// FrameTot, with the sizes it shows and the task's price; the invoice save, the worksheets and
// the freight calculation through CostTask.
#include <cstdint>
#include <string>

#include "main/products/sell_prices.h"

namespace jobs {

// The special instructions' slot of the task screen and of the document screens.
inline constexpr int kSpecInstTaskSlot = 14;

// A formula that cannot be computed: a factor A that is blank or 0, a type without factors, a
// division by zero. The pass reports it with the number of the component being costed.
struct FormulaFault {};

// Frame formula `type` (1..25) at perimeter P (mm). Throws FormulaFault.
double FormulaValue(std::int16_t P, int type);

// The task screen's values the pass needs.
struct FrameTotInput {
    std::string productCode;
    std::string description;
    std::string groupEntry; // the chosen product group entry (its first 4 characters are the group)
    double typedWholesale = 0.0;
    double typedTrade = 0.0;
    int elementCount = 21;
};

// What the task screen shows afterwards.
struct FrameTotResult {
    bool ok = true; // false: the formula message was shown and the task screen closes
    bool mattShown = false;
    std::string mattCaption;
    bool mattOversize = false; // white on red: larger than a board sheet
    bool overallShown = false;
    std::string overallCaption;
    // The task's sell prices: from the group markups on its cost, or the price typed, which prices
    // the level of PriceLevel only.
    products::SellPrices prices;
};

// Costs components 1..elementCount, sets JobTaskList(CurrentTaskNo) when a moulding is present,
// JobTaskTotals(1) and GstRate, and returns the sell prices of the task.
// Reads the moulding depth from prodmore (slot 16) and prices through the groups (slot 3).
FrameTotResult FrameTot(const FrameTotInput& input, int show);

// Costs all 21 components of a task just unpacked by LoadTaskComponents: component 5 as a
// fourth matt board after three. A formula fault is shown (kept only, under QuietFormulaFaults)
// and the costs so far are kept.
void CostTask();

// The freight calculation's costing of a task just unpacked: the pass of CostTask up to the
// mouldings, which it does not cost. Returns the task's overall width and height (mm, 4
// characters each); empty after a formula fault, which is shown as CostTask shows it.
std::string CostTaskForFreight();

// While one lives, a formula fault of a costing pass is not shown but kept for LastFormulaFault:
// a save costs under its update lock, where no message box may wait on the user.
class QuietFormulaFaults {
  public:
    QuietFormulaFaults();
    ~QuietFormulaFaults();
    QuietFormulaFaults(const QuietFormulaFaults&) = delete;
    QuietFormulaFaults& operator=(const QuietFormulaFaults&) = delete;

  private:
    bool wasQuiet_;
};

// The formula message of the last fault kept since the outermost QuietFormulaFaults began; "" none.
const std::string& LastFormulaFault();

} // namespace jobs
