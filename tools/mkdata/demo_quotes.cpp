// Demo quote of the quote editor: an unpaid proforma quote of Fitzroy Art Studio for two framed
// A4 prints (the product the stock job demo makes) and on-site hanging, with a notes file, ready
// to be converted into an unfinished invoice. Its save commits the two prints on unpaid proformas.
#include <string>

#include "demo_job_saves.h"
#include "demo_rows.h"
#include "records/quote.h"

namespace tools {
namespace {

constexpr const char* kQuoteNumber = "00002274"; // issued after the quote of the quote job, 2273

} // namespace

DemoData QuoteDemoData() {
    DemoData demo;
    demo.files.push_back({std::string("Q") + kQuoteNumber + ".txt",
                          "Hang before the exhibition opens on 20 December; ring Lena on arrival.\r\n"});
    return demo;
}

DemoJobEntries QuoteDemoEntries() {
    return {.quotes = {{.number = kQuoteNumber,
                        .date = "20261210",
                        .customer = "000005",
                        .kind = records::kUnpaidProformaQuote,
                        .reference = "Exhibition prints",
                        .orderNumber = "FAS-0912",
                        .deposit = "50.00",
                        .products = {{"FRM-A4OAK", "2", ""}},
                        .services = {{"Hanging on site, per piece", "2", "45.00"}}}}};
}

} // namespace tools
