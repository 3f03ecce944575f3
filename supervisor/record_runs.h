#pragma once
// The menu's two runs that rewrite records in place, one table after another: the ageing of the
// customers' balances and the replacement of TAB characters. Each holds the update lock for its
// whole run (waiting until it is free), so that no document saved on another workstation meanwhile
// loses its balance or its record change; each closes its tables and file 10 at the end. A table
// that is missing or has no index ends the program through OpenTable. Both return false when the
// program has been ended, true when the run went through.
namespace supervisor {

// Moves every customer's positive balances one ageing bucket older: a positive 60-day balance into
// the 90-day one, then a positive 30-day balance into the 60-day one, then a positive current
// balance into the 30-day one. Records in which nothing moved are not written.
bool AgeCustomerBalances();

enum class TabStripTables { Product, Customer };

// Replaces every TAB character of the records of the product and product extension tables, or of
// the customer and customer addition tables, by a blank. Records without a TAB are not written.
bool StripTabCharacters(TabStripTables tables);

} // namespace supervisor
