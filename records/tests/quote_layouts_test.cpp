/*
 * Checks the layouts of the quote, its lines and the standard texts, then the one-character kind
 * of a quote. The layout test compares position, width and type for each field listed. The kind
 * test goes from ticks to kind and back, so the two conversions must stay inverse to each other
 * for the kinds listed.
 */
#include <gtest/gtest.h>

#include "records/quote.h"
#include "records/standard_texts.h"

namespace {

TEST(QuoteLayouts, FieldsStandWhereEveryReaderLooksForThem) {
    // Positions count from 1 and include the deletion flag. The last field listed for each table
    // ends at its record width: FILL4 at 236 with width 5 ends at 240, and PRICE of Qprod at 25
    // with width 8 ends at 32.
    struct Placed {
        const records::Layout* layout;
        const char* field;
        int position;
        int width;
    } cases[] = {
        {&records::Quote, "INVNUM", 2, 8},       {&records::Quote, "CONVERTED", 10, 1},
        {&records::Quote, "INVTYPE2", 12, 1},    {&records::Quote, "UNFINISHED", 13, 1},
        {&records::Quote, "TAXCODE", 14, 1},     {&records::Quote, "DATE", 16, 8},
        {&records::Quote, "CUSTCODE", 24, 6},    {&records::Quote, "BRANCHCODE", 30, 6},
        {&records::Quote, "REFERENCE", 39, 30},  {&records::Quote, "REPCOMM2", 69, 2},
        {&records::Quote, "ORDERNUM", 71, 10},   {&records::Quote, "DEPOSIT", 87, 8},
        {&records::Quote, "GST", 127, 8},        {&records::Quote, "JOBNUM", 135, 8},
        {&records::Quote, "JOBTOTAL", 159, 8},   {&records::Quote, "REPCOMM1", 167, 2},
        {&records::Quote, "FILL2", 169, 15},     {&records::Quote, "FILL3", 184, 1},
        {&records::Quote, "EMAIL", 185, 44},     {&records::Quote, "DISCBASE", 229, 7},
        {&records::Quote, "FILL4", 236, 5},      {&records::Qprod, "PRODCODE", 10, 9},
        {&records::Qprod, "QTY", 19, 4},         {&records::Qprod, "SPECIAL", 23, 1},
        {&records::Qprod, "LINEFLAG", 24, 1},    {&records::Qprod, "PRICE", 25, 8},
        {&records::Qserv, "LINEFLAG", 10, 1},    {&records::Qserv, "DESCRIPTN", 11, 55},
        {&records::Qserv, "QTY", 66, 3},         {&records::Qserv, "PRICE", 69, 8},
        {&records::Qdeliv, "FLAG", 10, 1},       {&records::Qdeliv, "DESCRIPTN", 11, 110},
        {&records::DelivIns, "FLAG", 2, 1},      {&records::DelivIns, "DESCRIPTN", 3, 110},
        {&records::ServDes, "DESCRIPTN", 2, 55},
    };
    for (const auto& c : cases) {
        const records::Field& f = c.layout->field(c.field);
        EXPECT_EQ(f.position, c.position) << c.layout->name() << "." << c.field;
        EXPECT_EQ(f.length, c.width) << c.layout->name() << "." << c.field;
        // Prices, quantities and dates are character fields too, so their contents are text and
        // must be parsed before any sum.
        EXPECT_EQ(f.type, 'C') << c.layout->name() << "." << c.field;
    }
    EXPECT_EQ(records::Quote.recordWidth(), 240);
    EXPECT_EQ(records::Qprod.recordWidth(), 32);
    EXPECT_EQ(records::Qserv.recordWidth(), 76);
    EXPECT_EQ(records::Qdeliv.recordWidth(), 120);
    EXPECT_EQ(records::DelivIns.recordWidth(), 112);
    EXPECT_EQ(records::ServDes.recordWidth(), 56);
}

// Each kind but one has a counter, given as a position: 35, 43 and 51, eight bytes apart. Kind 4,
// the true quote, gives 0, meaning no counter, so a caller must test for 0 before using the result
// as a position.
TEST(QuoteKinds, TicksKindsAndCommitmentCounters) {
    struct Case {
        // At most one tick is set in a row. No tick at all is a kind of its own, 0, and it does
        // commit stock at 35.
        records::QuoteKindTicks ticks;
        char kind;
        int commitment;
    } cases[] = {
        {{false, false, false}, '0', 35},
        {{true, false, false}, '1', 43},
        {{false, true, false}, '2', 51},
        {{false, false, true}, '4', 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(records::QuoteKindFromTicks(c.ticks), c.kind);
        // Converting back must restore each tick separately, or a quote opened and saved again
        // would change its kind.
        const records::QuoteKindTicks back = records::QuoteKindTicksOf(c.kind);
        EXPECT_EQ(back.unpaidProforma, c.ticks.unpaidProforma) << c.kind;
        EXPECT_EQ(back.awaitingOrder, c.ticks.awaitingOrder) << c.kind;
        EXPECT_EQ(back.trueQuote, c.ticks.trueQuote) << c.kind;
        EXPECT_EQ(records::QuoteCommitmentPosition(c.kind), c.commitment) << c.kind;
    }
    // A kind that is never written commits nothing and ticks nothing.
    EXPECT_EQ(records::QuoteCommitmentPosition('3'), 0);
    // The round trip does not keep an unknown kind: 3 becomes no ticks, and no ticks become 0.
    EXPECT_EQ(records::QuoteKindFromTicks(records::QuoteKindTicksOf('3')), '0');
}

} // namespace
