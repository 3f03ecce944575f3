/*
 * Decides whether one product record belongs in a report. The conditions are tested one after
 * another and the first that fails rejects the product, so they combine as "and"; a default
 * ProductSelection passes every product.
 */
#include "product_selection.h"

#include <algorithm>

#include "core/formats.h"

namespace products {

bool SelectionPasses(const ProductSelection& s, std::string_view product) {
    using Flag = ProductSelection::Flag;
    const bool inventory = records::Mid(product, {170, 1}) != "N";
    if (s.inventory == Flag::Only && !inventory) return false;
    if (s.inventory == Flag::Not && inventory) return false;
    for (const TextRange& r : s.texts) {
        const std::string field = core::PadRight(records::Mid(product, r.span), r.span.length);
        // Limits are inclusive and compared as text: an upper limit of "B" rejects "BOLT".
        if (!core::Trim(r.from).empty() && field < r.from) return false;
        if (!core::Trim(r.to).empty() && field > r.to) return false;
    }
    for (const NumberRange& r : s.numbers) {
        const double value = core::FieldVal8(product, r.position);
        if (r.from != 0 && value < r.from) return false;
        if (r.to != 0 && value > r.to) return false;
    }
    // The whole record is searched, so the text may lie in any field or run across two
    // neighbouring ones.
    if (!s.containing.empty() && core::UpperCase(product).find(s.containing) == std::string::npos)
        return false;
    const std::string group = records::Product.get(product, "GROUP");
    // With anyGroup false and no groups chosen, no product passes.
    if (!s.anyGroup && std::find(s.groups.begin(), s.groups.end(), group) == s.groups.end()) return false;
    const bool exclusive = records::Mid(product, records::kProductExclusive) == "2";
    if (s.exclusive == Flag::Only && !exclusive) return false;
    if (s.exclusive == Flag::Not && exclusive) return false;
    return true;
}

} // namespace products
