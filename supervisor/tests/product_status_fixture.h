/*
 * Builds a small set of tables whose product quantities can be added up by hand, and runs
 * RebuildProductStatus over them. The free functions make single fixed-width records, MakeTables
 * stores them table by table, and Run does the rebuild and checks that nothing was left open. A
 * test calls MakeTables first, then Run, and compares the stored counters with what CountersOf
 * gives.
 */
#pragma once
// The product status rebuild's tests: three products, the quotes, invoices and orders that count
// for them, and the run's progress kept.
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "core/formats.h"
#include "core/gst_rates.h"
#include "core/table_access.h"
#include "core/tests/catalogue_tables.h"
#include "core/update_lock.h"
#include "records/customer.h"
#include "records/invoice.h"
#include "records/invprod.h"
#include "records/prodmore.h"
#include "records/product.h"
#include "records/quote.h"
#include "records/sorder.h"
#include "records/sordprod.h"
#include "records/supplier.h"
#include "supervisor/product_status.h"
#include "supervisor/tests/run_fixture.h"

namespace supervisor_tests {

using testing_support::Record;
using V = std::vector<std::string>;

// Serves quotes and invoices alike, but `unfinished` reads differently in the two: in MakeTables
// "1" marks a quote that is closed and an invoice that is still unfinished. On quotes, `kind` "0"
// feeds the first counter, "2" the third and "3" the fourth.
inline std::string Header(const records::Layout& layout, const std::string& number, const std::string& date,
                          const std::string& kind, const std::string& unfinished) {
    return Record(layout, {{"INVNUM", number},
                           {"INVTYPE2", kind},
                           {"UNFINISHED", unfinished},
                           {"DATE", date},
                           {"CUSTCODE", "000100"}});
}

// A `flag` of "X" marks a converted line, which the rebuild passes over even though its quote is
// open.
inline std::string Line(const records::Layout& layout, const std::string& number, const std::string& code,
                        const std::string& quantity, const std::string& flag = "") {
    return Record(layout, {{"INVNUM", number},
                           {"PRODCODE", code},
                           {"QTY", core::RightAlignNum(quantity, 4)},
                           {"SPECIAL", ""},
                           {"LINEFLAG", flag},
                           {"PRICE", "    1.00"}});
}

// A blank `delivered` means the goods are still to come, so the line can count as on order. The
// quantity is written 8 wide with decimals: "2.5" is stored as "    2.50".
inline std::string OrderLine(const std::string& order, const std::string& code, const std::string& quantity,
                             const std::string& delivered = "") {
    return Record(records::SordProd, {{"ORDNUM", order},
                                      {"PRODCODE", code},
                                      {"QTY", core::FormatMoney(core::NumericValue(quantity), 8)},
                                      {"DELIVDATE", delivered}});
}

inline std::string Order(const std::string& number, const std::string& date,
                         const std::string& finished = "") {
    return Record(records::Sorder,
                  {{"ORDERNUM", number}, {"SUPPCODE", "000010"}, {"DATE", date}, {"FINDATE", finished}});
}

// ONORDER starts at 99.00, which matches none of the expected totals, so a product whose stock on
// order was not rebuilt shows up.
inline std::string Product(const std::string& code, const std::string& description) {
    return Record(records::Product, {{"GROUP", "  10"},
                                     {"CODE", code},
                                     {"DESCRIPTIN", description},
                                     {"CURSTOCK", "   12.00"},
                                     {"ONORDER", "   99.00"},
                                     {"UNITCOST", "    3.50"}});
}

inline std::string Extension(const std::string& code) {
    std::string r = Record(records::Prodmore,
                           {{"CODE", code}, {"BARCODE", "9300000000001"}, {"SUPPPROD", "SUP-" + code}});
    // Five counters of 8 characters lie at offsets 0, 8, 16, 24 and 32 from the first. The
    // starting 77.00 equals no expected count, so a counter left unwritten cannot pass for a right
    // one, even where 0.00 is due.
    for (int k = 0; k < 5; ++k)
        records::Put(r, records::kFirstCommitmentPosition + 8 * k, "   77.00");
    return r;
}

inline std::string Counters(const std::string& record) {
    return records::Mid(record, records::kFirstCommitmentPosition, 40);
}

// Values go in stored order: back order, a second counter that stays 0 in these tests, awaiting
// order, unfinished, proforma.
inline std::string CountersOf(std::vector<double> q) {
    std::string out;
    for (double x : q)
        out += core::FormatMoney(x, 8);
    return out;
}

// 14-12-2026; ten days back is 04-12-2026.
class ProductStatusTest : public supervisor_tests::SupervisorRunTest {
  protected:
    void MakeTables() {
        Make(records::Product, {Product("FR100", "Oak frame 20mm"), Product("GL200", "Clear glass 2mm"),
                                Product("MT300", "Mat board white")});
        // GL200 has no extension record, so the run has to add one, which then comes third.
        Make(records::Prodmore, {Extension("FR100"), Extension("MT300")});
        Make(records::Quote,
             {
                 Header(records::Quote, "00000001", "20261204", "0", "0"), // on the start date
                 Header(records::Quote, "00000002", "20261205", "1", "1"), // closed
                 Header(records::Quote, "00000003", "20261206", "4", "0"), // plain quote
                 Header(records::Quote, "00000004", "20261203", "2", "0"), // before the start
                 Header(records::Quote, "00000005", "20261210", "3", "0"),
                 Header(records::Quote, "00000006", "20261214", "2", "0"),
             });
        // Numbers 00000000 and 00000099 lie below and above the real quotes, so a lookup that
        // settled for the nearest header instead of an exact match would add a glaring 50.
        Make(records::Qprod, {
                                 Line(records::Qprod, "00000001", "FR100", "2"),
                                 Line(records::Qprod, "00000001", "FR100", "7", "X"),
                                 Line(records::Qprod, "00000001", "FR100", "3"),
                                 Line(records::Qprod, "00000001", "GL200", "1"),
                                 Line(records::Qprod, "00000002", "FR100", "4"),
                                 Line(records::Qprod, "00000003", "FR100", "9"),
                                 Line(records::Qprod, "00000004", "FR100", "6"),
                                 Line(records::Qprod, "00000005", "FR100", "1"),
                                 Line(records::Qprod, "00000006", "FR100", "8"),
                                 Line(records::Qprod, "00000000", "FR100", "50"), // no such quote
                                 Line(records::Qprod, "00000099", "FR100", "50"), // no such quote
                             });
        // The unfinished flag outweighs the kind: 00000011 and 00000013 are both proformas, yet
        // the first feeds the unfinished counter and the second the proforma one.
        Make(records::Invoice,
             {
                 Header(records::Invoice, "00000011", "20261205", "2", "1"), // unfinished proforma
                 Header(records::Invoice, "00000012", "20261205", "1", "0"), // consignment
                 Header(records::Invoice, "00000013", "20261214", "2", "0"), // proforma
                 Header(records::Invoice, "00000014", "20261205", "0", "0"), // standard
                 Header(records::Invoice, "00000015", "20261201", "2", "1"), // before the start
             });
        // Keep the order of these lines: the test of another desk's save overwrites record 7, the
        // line of 00000016.
        Make(records::Invprod, {
                                   Line(records::Invprod, "00000011", "FR100", "2"),
                                   Line(records::Invprod, "00000012", "FR100", "5"),
                                   Line(records::Invprod, "00000013", "FR100", "4"),
                                   Line(records::Invprod, "00000014", "FR100", "3"),
                                   Line(records::Invprod, "00000015", "FR100", "30"),
                                   Line(records::Invprod, "00000010", "FR100", "60"), // no such invoice
                                   Line(records::Invprod, "00000016", "FR100", "60"), // no such invoice
                               });
        // Orders count from the day after the start date, quotes from the start date itself:
        // 00000103 of 04-12-2026 is left out, while quote 00000001 of the same day is in.
        Make(records::Sorder, {Order("00000101", "20261205"), Order("00000102", "20261205", "20261210"),
                               Order("00000103", "20261204"), Order("00000104", "20261213")});
        // FR100 comes to 3 + 2.5 = 5.50 on order and GL200 to 1.00; MT300 has no line and must
        // drop from 99.00 to 0.00.
        Make(records::SordProd, {
                                    OrderLine("00000101", "FR100", "10", "20261209"), // received
                                    OrderLine("00000101", "FR100", "3"),
                                    OrderLine("00000102", "FR100", "4"), // completed order
                                    OrderLine("00000103", "FR100", "5"), // dated on the start date
                                    OrderLine("00000109", "FR100", "6"), // no such order
                                    OrderLine("00000104", "FR100", "2.5"),
                                    OrderLine("00000104", "GL200", "1"),
                                });
    }
    // An empty `chosen` takes every product, a code padded to 9 characters just that one. With
    // `daysBack` 0 the start date is today.
    void Run(const std::string& chosen, int daysBack, supervisor::ProductStatusParts parts) {
        supervisor::RebuildProductStatus(chosen, daysBack, parts,
                                         [this](const std::string& t) { shown.push_back(t); });
        EXPECT_FALSE(ended());
        EXPECT_FALSE(core::IsFileOpen(core::kUpdateLockFile));
        for (int slot = 3; slot <= 18; ++slot)
            EXPECT_EQ(core::Slot(slot), nullptr) << slot;
    }
    // One text per product and part, in the order handled. Run does not clear it, so a second run
    // in the same test adds to the first one's.
    V shown;
};

} // namespace supervisor_tests
