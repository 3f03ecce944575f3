#pragma once
// The customer-type and rep lists of the customer report screens (transactions and statements,
// balances at a date) and the tests a customer passes against what is selected in them.
#include <string>
#include <string_view>
#include <vector>

namespace ui {
class ListBox;
}

namespace receivables {

// "Don't Check >Any " then the ctype.dat names, record n at index n; the reps from code "  1" up,
// code (3), a blank and name (25), after `anyRep`. The first entry of each is selected.
void FillCustomerTypeList(ui::ListBox& list);
void FillRepList(ui::ListBox& list, std::string_view anyRep);

// What a customer-type and a rep list have selected.
struct TypeAndRepChoice {
    bool anyType = true;
    std::vector<bool> typeSelected; // by list index: the type number
    bool anyRep = true;
    std::vector<int> repsSelected; // the rep codes of the selected entries after the first
};
TypeAndRepChoice ReadTypeAndRepLists(const ui::ListBox& types, const ui::ListBox& reps);

// Unless "any" is selected, the entry at the customer's type number must be selected (a number
// beyond the list counts as not selected), and a selected rep must have the customer's rep code.
bool PassesTypeAndRep(const TypeAndRepChoice& choice, std::string_view customer);

} // namespace receivables
