#pragma once
// What the customer-type and rep lists of the customer report screens (transactions and
// statements, balances at a date) have selected, and the tests a customer passes against it.
#include <string>
#include <string_view>
#include <vector>

namespace receivables {

// What a customer-type and a rep list have selected.
struct TypeAndRepChoice {
    bool anyType = true;
    std::vector<bool> typeSelected; // by list index: the type number
    bool anyRep = true;
    std::vector<int> repsSelected; // the rep codes of the selected entries after the first
};

// Unless "any" is selected, the entry at the customer's type number must be selected (a number
// beyond the list counts as not selected), and a selected rep must have the customer's rep code.
bool PassesTypeAndRep(const TypeAndRepChoice& choice, std::string_view customer);

} // namespace receivables
