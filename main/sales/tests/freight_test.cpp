/*
 * Checks that ChargeFreight turns product lines, framing tasks and a set of rates into one amount,
 * plus a list of the product codes whose carton lacks a weight or a volume. A product line is
 * charged by the greater of its carton weight and its cubic weight, a task by the cubic weight of
 * its packed box. The basic charge is added to these and the markup is applied to the whole.
 */
#include "main/sales/freight.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using sales::FreightCarton;
using sales::FreightProduct;
using sales::FreightRates;
using sales::FreightTask;

TEST(FreightCharge, LinesByTheGreaterWeightTasksByTheirPackedBoxBasicAndMarkupOnTop) {
    const FreightRates plain{125, 0, 1.2, 0};
    // 497 x 697 framed: packed 537 x 737 mm, 30 mm deep moulding packed 70 mm.
    const FreightTask framed{1, 497, 697, 30};
    // The first case weighs 0.05 x 125 = 6.25 against a carton weight of 4, so two cost 2 x 6.25 x
    // 1.2 = 15. With a basic charge of 10 and a markup of 15%, two at 10 come to (10 + 24) x 1.15
    // = 39.10.
    struct Case {
        const char* what;
        std::vector<FreightProduct> products;
        std::vector<FreightTask> tasks;
        FreightRates rates;
        double amount;
        // Each listed code is padded to ten characters and the codes are run together, so the
        // spaces in the expected text count.
        std::string missing;
    } cases[] = {
        {"cubic weight over carton weight",
         {{"CTN4", 2, FreightCarton{0.05, 4}}},
         {},
         plain,
         2 * 6.25 * 1.2,
         ""},
        {"carton weight over cubic weight",
         {{"CTN8", 2, FreightCarton{0.05, 8}}},
         {},
         plain,
         2 * 8 * 1.2,
         ""},
        {"no weight: the cubic weight, and listed",
         {{"NOWT", 2, FreightCarton{0.01, 0}}},
         {},
         plain,
         3,
         "NOWT      "},
        {"no volume: the weight, and listed",
         {{"NOVOL", 1, FreightCarton{0, 3}}},
         {},
         plain,
         3.6,
         "NOVOL     "},
        {"no prodmore record: nothing, not listed", {{"NOREC", 5, std::nullopt}}, {}, plain, 0, ""},
        {"every code missing a value listed in line order",
         {{"NOWT", 1, FreightCarton{0.01, 0}},
          {"CTN4", 1, FreightCarton{0.05, 4}},
          {"NOVOL", 1, FreightCarton{0, 3}}},
         {},
         plain,
         1.25 * 1.2 + 6.25 * 1.2 + 3 * 1.2,
         "NOWT      NOVOL     "},
        {"the markup covers the basic charge", {}, {}, {125, 10, 1.2, 15}, 11.5, ""},
        {"basic, a line and the markup",
         {{"CTN4", 2, FreightCarton{0.05, 4}}},
         {},
         {200, 10, 1.2, 15},
         (10 + 2 * 10 * 1.2) * 1.15,
         ""},
        {"a task by its packed box", {}, {framed}, {125, 0, 1000, 0}, 125 * 0.537 * 0.737 * 0.07 * 1000, ""},
        {"a task's quantity, and one whose moulding has no record",
         {},
         {{3, 497, 697, 30}, {2, 497, 697, std::nullopt}},
         {125, 0, 1000, 0},
         3 * 125 * 0.537 * 0.737 * 0.07 * 1000,
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const sales::FreightCharge charge = sales::ChargeFreight(c.products, c.tasks, c.rates);
        EXPECT_NEAR(charge.amount, c.amount, 1e-9);
        EXPECT_EQ(charge.missing, c.missing);
    }
}

} // namespace
