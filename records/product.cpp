/*
 * Reads and patches fixed-width product records by 1-based position, brings typed codes into
 * blank-padded upper-case form, and reads blank flags as their defaults.
 */
#include "product.h"

#include <algorithm>

namespace records {
namespace {

char FlagOrYes(std::string_view product, std::string_view field) {
    const std::string v = Product.get(product, field);
    // Any other character comes back as stored, not only Y or N.
    return v.empty() || v[0] == ' ' ? 'Y' : v[0];
}

} // namespace

std::string Mid(std::string_view record, Span span) {
    return Mid(record, span.position, span.length);
}

void SetMid(std::string& record, Span span, std::string_view value) {
    const auto end = static_cast<size_t>(span.position - 1 + span.length);
    // Without this, replace would throw when the span starts past the record's end;
    // kProductPickLocation {182, 3} needs 184 characters.
    if (record.size() < end) record.resize(end, ' ');
    std::string v(value.substr(0, static_cast<size_t>(span.length)));
    v.resize(static_cast<size_t>(span.length), ' ');
    record.replace(static_cast<size_t>(span.position - 1), v.size(), v);
}

std::string ProductCode(std::string_view typed) {
    std::string code(typed.substr(0, kProductCodeLength));
    // Typed "ab-1" ends as "AB-1" and five blanks; characters outside the allowed set pass through
    // for IsValidProductCode to reject.
    code.resize(kProductCodeLength, ' ');
    for (char& c : code)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return code;
}

bool IsValidProductCode(std::string_view code) {
    if (code.size() != kProductCodeLength) return false;
    bool anyNonBlank = false;
    for (char c : code) {
        // Lower case fails here, so typed text needs ProductCode first.
        const bool allowed = c == ' ' || c == ',' || c == '-' || c == '.' || c == '/' || c == '?' || c == '@' ||
                             (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z');
        if (!allowed) return false;
        if (c != ' ') anyNonBlank = true;
    }
    return anyNonBlank;
}

char InventoryFlag(std::string_view product) {
    return FlagOrYes(product, "INVENTORY");
}

char PriceListFlag(std::string_view product) {
    return FlagOrYes(product, "PRICELIST");
}

char CostType(std::string_view product) {
    return Product.get(product, "COSTTYPE") == "1" ? '1' : '0';
}

} // namespace records
