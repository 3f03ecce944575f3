#pragma once
// The customer-type and rep lists of the customer report screens (transactions and statements,
// balances at a date): filled from the tables, and read into the choice the runs test.
#include <string_view>

#include "main/receivables/customer_lists.h"

namespace ui {
class ListBox;
}

namespace receivables {

// "Don't Check >Any " then the ctype.dat names, record n at index n; the reps from code "  1" up,
// code (3), a blank and name (25), after `anyRep`. The first entry of each is selected.
void FillCustomerTypeList(ui::ListBox& list);
void FillRepList(ui::ListBox& list, std::string_view anyRep);

// What the two lists have selected.
TypeAndRepChoice ReadTypeAndRepLists(const ui::ListBox& types, const ui::ListBox& reps);

} // namespace receivables
