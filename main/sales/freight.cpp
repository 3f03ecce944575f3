/*
 * Sums the freight of each product line and job task on top of the basic charge, then applies the
 * markup to that sum, without rounding.
 */
#include "freight.h"

#include "core/formats.h"

namespace sales {
namespace {

// Each side of a task's box, and its depth, gains this much packing (mm).
constexpr double kPacking = 40;

} // namespace

FreightCharge ChargeFreight(const std::vector<FreightProduct>& products,
                            const std::vector<FreightTask>& tasks, const FreightRates& rates) {
    FreightCharge charge;
    double freight = rates.basic;
    for (const FreightProduct& line : products) {
        if (!line.carton) continue;
        const FreightCarton& c = *line.carton;
        // The code is only noted: the line is still charged by whichever of the two figures is
        // present.
        if (c.volume == 0 || c.weight == 0) charge.missing += core::PadRight(line.code, 9) + " ";
        const double cubic = c.volume * rates.factor;
        const double charged = cubic > c.weight ? cubic : c.weight;
        freight += line.quantity * charged * rates.rate;
    }
    double packed = 0;
    for (const FreightTask& task : tasks) {
        const double width = task.width + kPacking;
        const double height = task.height + kPacking;
        // Without a depth the box counts 0 kg and the task adds nothing, whereas a known depth of
        // 0 still gets its packing.
        const double depth = task.mouldingDepth ? *task.mouldingDepth + kPacking : 0;
        const double box = rates.factor * (width / 1000) * (height / 1000) * (depth / 1000);
        packed += task.quantity * box * rates.rate;
    }
    freight += packed;
    charge.amount = (rates.markup + 100) * freight / 100;
    return charge;
}

} // namespace sales
