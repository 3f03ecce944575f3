// Demo rows of the quote side: standard delivery instructions, comments and service
// descriptions, and an open back-order quote of Gallery One with two product lines, a service
// line and a comment. The 6.00 of MLD-OAK20 on back order in the product demo is this quote's
// line; MLD-GLD45 has no prodmore record, so it commits nothing.
#include <string>

#include "core/formats.h"
#include "demo_rows.h"
#include "records/quote.h"
#include "records/standard_texts.h"

namespace tools {
namespace {

// A standard text of two lines of 55.
std::string StandardText(char flag, const std::string& line1, const std::string& line2 = "") {
    return DemoRecord(records::DelivIns,
                      {{"FLAG", std::string(1, flag)},
                       {"DESCRIPTN", core::PadRight(line1, 55) + core::PadRight(line2, 55)}});
}

std::string Money(double amount) {
    return core::FormatMoney(amount, 8);
}

constexpr const char* kQuoteNumber = "00002275"; // the last quote counter 8 of the demo issued

} // namespace

DemoData SalesDemoData() {
    DemoData demo;
    demo.tables.push_back({&records::DelivIns,
                           {
                               StandardText('0', "Deliver to the rear loading dock before 10 am"),
                               StandardText('0', "Customer to collect from the front counter",
                                            "Phone on arrival: 03 9555 0100"),
                               StandardText('0', "Courier: leave at reception, signature required"),
                               StandardText('1', "Prices valid for 30 days from the quote date"),
                               StandardText('1', "Framing turnaround is 10 working days from approval"),
                           }});
    demo.tables.push_back(
        {&records::ServDes,
         {
             DemoRecord(records::ServDes, {{"DESCRIPTN", "Delivery within metro area"}}),
             DemoRecord(records::ServDes, {{"DESCRIPTN", "Fitting of customer's own frame"}}),
             DemoRecord(records::ServDes, {{"DESCRIPTN", "Hanging on site, per piece"}}),
         }});

    // Wholesale prices derived from cost and group markup: 6 x 6.72 and 3 x 15.04.
    const double products = 6 * 6.72 + 3 * 15.04;
    const double services = 35.00;
    const double cost = 6 * 4.20 + 3 * 9.40;
    std::string quote = DemoRecord(records::Quote, {{"INVNUM", kQuoteNumber},
                                                    {"CONVERTED", "0"},
                                                    {"TRADE", "0"},
                                                    {"INVTYPE2", std::string(1, records::kBackOrderQuote)},
                                                    {"UNFINISHED", "0"},
                                                    {"TAXCODE", "0"},
                                                    {"DATE", "20261211"},
                                                    {"CUSTCODE", "000003"},
                                                    {"REPCODE", "  2"},
                                                    {"REFERENCE", "Spring exhibition stock"},
                                                    {"ORDERNUM", "GO-4471"},
                                                    {"DEPOSIT", Money(0)},
                                                    {"COSTTOTAL", Money(cost)},
                                                    {"PRODTOTAL", Money(products)},
                                                    {"SERVTOTAL", Money(services)},
                                                    {"GST", Money((products + services) * 0.1)},
                                                    {"JOBCOST", Money(0)},
                                                    {"JOBTOTAL", Money(0)},
                                                    {"FILL2", std::string("AD") + "20261211" + "00"},
                                                    {"DISCBASE", core::FormatMoney(products, 7)}});
    demo.tables.push_back({&records::Quote, {quote}});
    demo.tables.push_back({&records::Qprod,
                           {
                               std::string(" ") + kQuoteNumber + "MLD-OAK20   6      6.72",
                               std::string(" ") + kQuoteNumber + "MLD-GLD45   3     15.04",
                           }});
    demo.tables.push_back({&records::Qserv,
                           {std::string(" ") + kQuoteNumber + "0" +
                            core::PadRight("Delivery within metro area", 55) + "  1" + Money(services)}});
    demo.tables.push_back(
        {&records::Qdeliv,
         {DemoRecord(records::Qdeliv,
                     {{"INVNUM", kQuoteNumber},
                      {"FLAG", "1"},
                      {"DESCRIPTN", core::PadRight("Prices valid for 30 days from the quote date", 110)}})}});
    return demo;
}

} // namespace tools
