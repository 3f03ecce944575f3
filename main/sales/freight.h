#pragma once
// The freight charge of a document's product lines and of its job's framed tasks at a postcode's
// rates: each line by the greater of its carton's weight and cubic weight, each task by the cubic
// weight of its packed box, the basic charge on top and the markup over the whole.
#include <optional>
#include <string>
#include <vector>

namespace sales {

// The rates as the freight calculator's boxes hold them.
struct FreightRates {
    double factor = 0; // kilograms a cubic metre counts as
    double basic = 0;
    double rate = 0;   // a kilogram
    double markup = 0; // percent
};

// A carton as prodmore gives it: volume in cubic metres, weight in kilograms.
struct FreightCarton {
    double volume = 0;
    double weight = 0;
};

// A product line: its code and quantity, and its product's carton; none when the product has no
// prodmore record (the line is not charged).
struct FreightProduct {
    std::string code;
    double quantity = 0;
    std::optional<FreightCarton> carton;
};

// A task of the job: its quantity and overall framed size in mm; the depth of its first moulding
// in mm, none when that moulding has no prodmore record (the task is not charged).
struct FreightTask {
    double quantity = 0;
    double width = 0, height = 0;
    std::optional<double> mouldingDepth;
};

struct FreightCharge {
    double amount = 0;
    // The codes of the charged lines whose carton lacks a weight or a volume, each padded to 9
    // characters and followed by a space; empty when none.
    std::string missing;
};

FreightCharge ChargeFreight(const std::vector<FreightProduct>& products,
                            const std::vector<FreightTask>& tasks, const FreightRates& rates);

} // namespace sales
