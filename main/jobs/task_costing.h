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
// JobTaskTotals(1) and GstRate, and returns the sell prices of the task. A formula fault is shown
// here (the task screen closes after it).
// Reads the moulding depth from prodmore (slot 16) and prices through the groups (slot 3).
FrameTotResult FrameTot(const FrameTotInput& input, int show);

// Costs all 21 components of a task just unpacked by LoadTaskComponents: component 5 as a
// fourth matt board after three. After a formula fault the costs so far are kept and its message
// is handed back, not shown: a save costs under its update lock, where no message box may wait on
// the user, and tells it afterwards. "" when every component was costed.
std::string CostTask();

// The freight calculation's costing of a task just unpacked: the pass of CostTask up to the
// mouldings, which it does not cost.
struct FreightCosting {
    std::string size;  // the task's overall width and height (mm, 4 characters each); empty after a fault
    std::string fault; // the formula message, for the caller to show; "" none
};
FreightCosting CostTaskForFreight();

} // namespace jobs
