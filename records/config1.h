#pragma once
// config1.dat: two 256-byte records without a deletion flag. Record 1 holds the business details
// and options (ConfigRecord1), record 2 the print layout of the business documents and the two
// credit-limit tolerances (ConfigRecord2). Texts are left-aligned and filled with blanks; flags are
// "1" or "0"; positions are twips. The reserved bytes are read by nothing and every save puts
// them back as they were.
#include "layout.h"

namespace records {

inline const Layout BusinessDetails("config1",
                                    {
                                        {"BusinessName", 'C', 32},
                                        {"Abn", 'C', 14},
                                        {"Address1", 'C', 36},
                                        {"Address2", 'C', 36},
                                        {"Telephone", 'C', 14},
                                        {"Mobile", 'C', 14},
                                        {"Fax", 'C', 14},
                                        {"Email", 'C', 40},
                                        {"Reserved", 'C', 4},
                                        // Rounding of derived sell prices: 0 cents, 1 ten cents, 2 dollars.
                                        {"RoundWholesale", 'C', 1},
                                        {"RoundRetail", 'C', 1},
                                        // Price points: 0 ex GST, 1 inc GST.
                                        {"WholesalePriceInc", 'C', 1},
                                        {"RetailPriceInc", 'C', 1},
                                        // The pick lists fill once this many characters are typed.
                                        {"ProductListAfter", 'C', 1},
                                        {"CustomerListAfter", 'C', 1},
                                        {"HeadingBlankLines", 'C', 2},
                                        {"StandardInvoiceForm", 'C', 1},
                                        {"MaxListItems", 'C', 3},
                                        // A group number as ProdGrp stores it, "0000" for none.
                                        {"DefaultProductGroup", 'C', 4},
                                        {"RetailDefaultType", 'C', 1},
                                        {"ShowBankDetails", 'C', 1},
                                        {"Bsb", 'C', 6},
                                        {"AccountNo", 'C', 16},
                                        // yyyymmdd: entries before it are closed; blanks leave the
                                        // financial-year rule.
                                        {"ClosedBefore", 'C', 8},
                                        {"ConNotePrefix", 'C', 3},
                                        {"Spare", 'C', 1},
                                    },
                                    false);

// Sixteen heading items (title, business name, ABN, ... page number) placed at the top of every
// page of a business document: item k prints when character k + 1 of HeadingShow is not "0", in
// column HeadingAlign (0 left, 1 centre, 2 right) on line HeadingRow (2 characters an item).
inline constexpr int kHeadingItems = 16;

inline const Layout DocumentLayout("config1",
                                   {
                                       {"Reserved2A", 'C', 40},
                                       {"HeadingShow", 'C', kHeadingItems},
                                       {"HeadingAlign", 'C', kHeadingItems},
                                       {"HeadingRow", 'C', 2 * kHeadingItems},
                                       {"InvoiceToY", 'C', 4},
                                       {"TwipsPerLine", 'C', 4},
                                       {"HeadingOffset", 'C', 4},
                                       {"ProductLinesY", 'C', 4},
                                       {"ProductsPerPage", 'C', 2},
                                       // Font names; blank means "Arial".
                                       {"InvoiceFont", 'C', 40},
                                       {"ProductFont", 'C', 40},
                                       {"TotalsY", 'C', 5},
                                       // Percent over the credit limit allowed below and from $5000.
                                       {"OverLimitPctSmall", 'C', 2},
                                       {"OverLimitPctLarge", 'C', 2},
                                       {"Reserved2B", 'C', 45},
                                   },
                                   false);

} // namespace records
