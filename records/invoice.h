#pragma once
// Invoice: one header record per sales invoice; its lines are in Invprod, Invserv and Invdeliv.
// The quote header shares positions 1-183. The catalogue keys on INVNUM, CUSTCODE, DATE,
// INVTYPE2, UNFINISHED, REPCODE, JOBNUM, BRANCHCODE, ORDERNUM and FILL2, so those stay whole
// fields; the parts of FILL2 are named by position below. The rep commission is stored split
// (characters 1-2 at REPCOMM1, 3-4 at REPCOMM2), and so is the order number (1-10 at ORDERNUM,
// 11-13 at the end of FILL2).
#include <initializer_list>
#include <vector>

#include "layout.h"

namespace records {

// The header fields that invoices and quotes share: positions 2-183.
inline std::vector<FieldSpec> DocumentHeaderFields() {
    return {
        {"INVNUM", 'C', 8},     {"CONVERTED", 'C', 1},  {"TRADE", 'C', 1},     {"INVTYPE2", 'C', 1},
        {"UNFINISHED", 'C', 1}, {"TAXCODE", 'C', 1},    {"FILL1", 'C', 1},     {"DATE", 'C', 8},
        {"CUSTCODE", 'C', 6},   {"BRANCHCODE", 'C', 6}, {"REPCODE", 'C', 3},   {"REFERENCE", 'C', 30},
        {"REPCOMM2", 'C', 2},   {"ORDERNUM", 'C', 10},  {"DEPT", 'C', 6},      {"DEPOSIT", 'C', 8},
        {"DISCOUNT", 'C', 8},   {"COSTTOTAL", 'C', 8},  {"PRODTOTAL", 'C', 8}, {"SERVTOTAL", 'C', 8},
        {"GST", 'C', 8},        {"JOBNUM", 'C', 8},     {"JOBDISC", 'C', 8},   {"JOBCOST", 'C', 8},
        {"JOBTOTAL", 'C', 8},   {"REPCOMM1", 'C', 2},   {"FILL2", 'C', 15},
    };
}

// Appends a document kind's own fields to the shared header fields.
inline std::vector<FieldSpec> DocumentHeaderFields(std::initializer_list<FieldSpec> ownFields) {
    std::vector<FieldSpec> fields = DocumentHeaderFields();
    fields.insert(fields.end(), ownFields);
    return fields;
}

inline const Layout Invoice("Invoice", DocumentHeaderFields({
                                           {"DISPATCHED", 'C', 1},
                                           {"DISPDATE", 'C', 8},
                                           {"CONPREFIX", 'C', 3},
                                           {"CONNOTE", 'C', 10},
                                           {"EMAIL", 'C', 44},
                                           {"DISCBASE", 'C', 7},
                                       }));

// The parts of FILL2: who created the invoice (UserId, 2), when (yyyymmdd, 8), "1" marked
// URGENT, "1" an ID order, and characters 11-13 of the customer order number.
inline constexpr int kInvoiceCreatedByPosition = 169;
inline constexpr int kInvoiceCreatedOnPosition = 171;
inline constexpr int kInvoiceUrgentPosition = 179;
inline constexpr int kInvoiceIdOrderPosition = 180;
inline constexpr int kInvoiceOrderTailPosition = 181;
inline constexpr int kInvoiceOrderTailWidth = 3;

} // namespace records
