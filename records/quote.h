#pragma once
// Quote: one header record per quote, with its lines in Qprod, Qserv and Qdeliv. Positions 1-183
// are those of the invoice header (records/invoice.h), so that a quote converts into an
// unfinished invoice field for field; the FILL2 sub-fields and the order number split stand at
// the invoice's positions. CONVERTED and UNFINISHED always hold the same value: "1" closed, "0"
// open (the reverse of the invoice's UNFINISHED). FILL1, REPCOMM1, REPCOMM2, FILL3 and FILL4 are
// not written for quotes.
#include "invdeliv.h"
#include "invoice.h"
#include "invprod.h"
#include "invserv.h"
#include "layout.h"

namespace records {

inline const Layout Quote("Quote", DocumentHeaderFields({
                                       {"FILL3", 'C', 1},
                                       {"EMAIL", 'C', 44},
                                       {"DISCBASE", 'C', 7},
                                       {"FILL4", 'C', 5},
                                   }));

// Product lines of quotes; LINEFLAG "X" marks a line converted into an invoice, which no longer
// counts in any commitment and is carried over by every re-save.
inline const Layout Qprod = ProductLineRecordLayout("Qprod");
// Service lines of quotes; a record with LINEFLAG "1" ends the reading of a quote's lines.
inline const Layout Qserv = ServiceLineRecordLayout("Qserv");
// A quote's delivery instruction (FLAG "0") and comment (FLAG "1").
inline const Layout Qdeliv = DocumentTextRecordLayout("Qdeliv");

// Quote kinds (INVTYPE2). "3" is never written.
inline constexpr char kBackOrderQuote = '0';
inline constexpr char kUnpaidProformaQuote = '1';
inline constexpr char kAwaitingOrderQuote = '2';
inline constexpr char kTrueQuote = '4';

// The kind (INVTYPE2) of the unfinished invoice a quote of `quoteKind` converts into: the quote's
// kind character where invoices have a kind of that character ("0" standard, "1" consignment, "2"
// proforma), a standard invoice for any other (a true quote's "4").
constexpr char InvoiceKindOfQuote(char quoteKind) {
    return quoteKind >= '0' && quoteKind <= '2' ? quoteKind : '0';
}

// The quote editor's three kind ticks; at most one is ticked, none meaning a back order.
struct QuoteKindTicks {
    bool unpaidProforma = false;
    bool awaitingOrder = false;
    bool trueQuote = false;
};

constexpr char QuoteKindFromTicks(QuoteKindTicks ticks) {
    if (ticks.unpaidProforma) return kUnpaidProformaQuote;
    if (ticks.awaitingOrder) return kAwaitingOrderQuote;
    if (ticks.trueQuote) return kTrueQuote;
    return kBackOrderQuote;
}

// Any other stored kind ticks nothing.
constexpr QuoteKindTicks QuoteKindTicksOf(char kind) {
    return {kind == kUnpaidProformaQuote, kind == kAwaitingOrderQuote, kind == kTrueQuote};
}

// The prodmore position of the commitment counter of a quote kind (35 + 8 k for kinds 0-2: the
// back order, unpaid proforma and awaiting order counters); 0 for a kind that commits nothing.
constexpr int QuoteCommitmentPosition(char kind) {
    if (kind < kBackOrderQuote || kind > kAwaitingOrderQuote) return 0;
    return 35 + 8 * (kind - kBackOrderQuote);
}

} // namespace records
