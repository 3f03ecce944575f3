#pragma once
// prodmore: at most one extension record per product (same code): SALE prices, the commitment
// counters of quotes and invoices, pending stock, carton and product dimensions. A product
// without one reads as 256 blanks: no commitments, no pending stock, no SALE prices.
#include "layout.h"

namespace records {

inline const Layout Prodmore("prodmore", {
                                             {"CODE", 'C', 9},
                                             {"USPRICE", 'C', 8},
                                             {"BARCODE", 'C', 16},
                                             {"QBACKORD", 'C', 8},
                                             {"QUNPAIDPRO", 'C', 8},
                                             {"QAWAITORD", 'C', 8},
                                             {"ONUNFIN", 'C', 8},
                                             {"ONPROFORMA", 'C', 8},
                                             {"CARTONLEN", 'C', 6},
                                             {"CARTONWID", 'C', 6},
                                             {"CARTONDEP", 'C', 6},
                                             {"CARTONVOL", 'C', 8},
                                             {"CARTONWT", 'C', 6},
                                             {"SUPPPROD", 'C', 14},
                                             {"ITEMWEIGHT", 'C', 10},
                                             {"GLASSDIM", 'C', 10},
                                             {"FINWEIGHT", 'C', 10},
                                             {"DIMIMPORT", 'C', 16},
                                             {"DIMMANUF", 'C', 16},
                                             {"PENDING", 'C', 8},
                                             {"MOULDDEPTH", 'C', 5},
                                             {"SALEWS", 'C', 8},
                                             {"SALETR", 'C', 8},
                                             {"RRP_FACTOR", 'C', 4},
                                             {"RRP", 'C', 8},
                                             {"CLASSIF", 'C', 8},
                                             {"RESERVED", 'C', 25},
                                         });

// The five commitment counters, 8 characters each from position 35: back order, unpaid proforma
// and awaiting order number quotes (a quote of kind k counts at 35 + 8 k), unfinished and
// proforma invoices.
inline constexpr int kCommitmentCounters = 5;
inline constexpr int kFirstCommitmentPosition = 35;

} // namespace records
