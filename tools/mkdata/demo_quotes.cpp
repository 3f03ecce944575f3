// Demo rows of the quote editor: an unpaid proforma quote of Fitzroy Art Studio for two framed
// A4 prints (the manufactured product of the stock job demo) and on-site hanging, with a notes
// file, ready to be converted into an unfinished invoice. The framed product has no prodmore
// record, so the quote commits nothing.
#include <string>

#include "core/formats.h"
#include "demo_rows.h"
#include "records/quote.h"

namespace tools {
namespace {

constexpr const char* kQuoteNumber = "00002274"; // issued before the sales demo's 2275

std::string Money(double amount) {
    return core::FormatMoney(amount, 8);
}

} // namespace

DemoData QuoteDemoData() {
    DemoData demo;
    const double products = 2 * 38.50;
    const double services = 2 * 45.00;
    std::string quote =
        DemoRecord(records::Quote, {{"INVNUM", kQuoteNumber},
                                    {"CONVERTED", "0"},
                                    {"TRADE", "1"},
                                    {"INVTYPE2", std::string(1, records::kUnpaidProformaQuote)},
                                    {"UNFINISHED", "0"},
                                    {"TAXCODE", "0"},
                                    {"DATE", "20261210"},
                                    {"CUSTCODE", "000005"},
                                    {"REPCODE", "  2"},
                                    {"REFERENCE", "Exhibition prints"},
                                    {"ORDERNUM", "FAS-0912"},
                                    {"DEPOSIT", Money(50)},
                                    {"COSTTOTAL", Money(2 * 9.80)},
                                    {"PRODTOTAL", Money(products)},
                                    {"SERVTOTAL", Money(services)},
                                    {"GST", Money((products + services) * 0.1)},
                                    {"JOBCOST", Money(0)},
                                    {"JOBTOTAL", Money(0)},
                                    {"FILL2", std::string("AD") + "20261210" + "00"},
                                    {"EMAIL", "accounts.payable@fitzroy-artstudio-frame.com"},
                                    {"DISCBASE", core::FormatMoney(products, 7)}});
    demo.tables.push_back({&records::Quote, {quote}});
    demo.tables.push_back(
        {&records::Qprod, {std::string(" ") + kQuoteNumber + "FRM-A4OAK   2  " + Money(38.50)}});
    demo.tables.push_back({&records::Qserv,
                           {std::string(" ") + kQuoteNumber + "0" +
                            core::PadRight("Hanging on site, per piece", 55) + "  2" + Money(45.00)}});
    demo.files.push_back({std::string("Q") + kQuoteNumber + ".txt",
                          "Hang before the exhibition opens on 20 December; ring Lena on arrival.\r\n"});
    return demo;
}

} // namespace tools
