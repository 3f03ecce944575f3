// Demo rows of the quote side: standard delivery instructions, comments and service
// descriptions, and an open back-order quote of Gallery One with two product lines, a service
// line and a comment.
#include <string>

#include "core/formats.h"
#include "demo_job_saves.h"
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

constexpr const char* kQuoteNumber = "00002275"; // the last quote counter 8 of the demo issues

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
    return demo;
}

// Its product lines at the wholesale prices the product lines editor offers (cost and group
// markup); its save commits both mouldings on back order.
DemoJobEntries SalesDemoEntries() {
    return {.quotes = {{.number = kQuoteNumber,
                        .date = "20261211",
                        .customer = "000003",
                        .kind = records::kBackOrderQuote,
                        .reference = "Spring exhibition stock",
                        .orderNumber = "GO-4471",
                        .comment = "Prices valid for 30 days from the quote date",
                        .products = {{"MLD-OAK20", "6", ""}, {"MLD-GLD45", "3", ""}},
                        .services = {{"Delivery within metro area", "1", "35.00"}}}}};
}

} // namespace tools
