#pragma once
// Look-ups of the worksheet runs on the worksheet screen's open tables (worksheet_slots.h). Each
// leaves the record found in RecordBuffer, as FindRecord does.
#include <string>
#include <string_view>

namespace worksheets {

// Opens the worksheet screen's tables into their slots (worksheet_slots.h), with the job table's
// JOBNUM and DATE tags, and reads formula.cfg. False when a table could not be opened (the
// program has ended).
bool OpenWorksheetTables();

// What a stock job's documents show for the customer: "STOCK" as the search key (8, 10) and
// "Stock Job" as the name (18, only 9 characters).
inline const std::string kStockText = "       STOCK     Stock Job";

// The characters from the 1-based position (fewer at the end of a short text).
std::string Mid(std::string_view text, int position, int length);
bool IsBlank(std::string_view text);

// Seeks the whole 9-character code on the product table; a blank code is never found.
bool FindProduct(const std::string& code);
// Product.DESCRIPTIN (32) of the code, blanks when the code is blank or not found.
std::string ProductDescription(const std::string& code);

// The job record of the number, sought along the JOBNUM tag (the job table is back on its
// WKSHTNUM tag afterwards); blanks when there is none.
std::string FindJob(const std::string& jobNumber);
// The stock text for a stock job ("*STOCK"), else the customer record of its code, blanks when
// the customer is missing.
std::string JobCustomer(const std::string& job);

} // namespace worksheets
