#pragma once
// Which products a product report lists: text ranges and numeric bounds on fields of the product
// record, the inventory and exclusive flags, a containing text and the chosen groups.
#include <string>
#include <string_view>
#include <vector>

#include "records/product.h"

namespace products {

// A range of the characters at `span`, compared by character code; a box text that is blank
// after trimming sets no limit on its side.
struct TextRange {
    records::Span span;
    std::string from;
    std::string to;
};

// Bounds on the numeric value of the 8 characters at `position`; 0 sets no limit.
struct NumberRange {
    int position;
    double from;
    double to;
};

struct ProductSelection {
    enum class Flag { All, Only, Not };
    Flag inventory = Flag::All; // Only: not "N"; Not: "N"
    Flag exclusive = Flag::All; // Only: "2"; Not: anything but "2"
    std::vector<TextRange> texts;
    std::vector<NumberRange> numbers;
    std::string containing; // upper case, trailing blanks cut; empty: no condition
    bool anyGroup = true;
    std::vector<std::string> groups; // group numbers (4 characters) when not any group
};

bool SelectionPasses(const ProductSelection& selection, std::string_view product);

} // namespace products
