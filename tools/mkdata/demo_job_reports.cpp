// Demo data of the job reports: the invoices of two demo jobs, one finished and one not, so that
// the products-invoiced-from-jobs report has tasks to total.
#include <string>

#include "demo_rows.h"
#include "records/invoice.h"

namespace tools {
namespace {

struct JobInvoice {
    const char* number;
    const char* date;
    const char* customer;
    const char* trade;
    const char* unfinished;
    const char* job;
    const char* jobCost;
    const char* jobTotal;
    const char* gst;
};

std::string Money(const char* amount) {
    const std::string text = amount;
    return std::string(8 - text.size(), ' ') + text;
}

std::string InvoiceRecord(const JobInvoice& i) {
    const records::Layout& l = records::Invoice;
    std::string r = l.blankRecord();
    l.set(r, "INVNUM", i.number);
    l.set(r, "CONVERTED", "0");
    l.set(r, "TRADE", i.trade);
    l.set(r, "INVTYPE2", "0");
    l.set(r, "UNFINISHED", i.unfinished);
    l.set(r, "TAXCODE", "0");
    l.set(r, "DATE", i.date);
    l.set(r, "CUSTCODE", i.customer);
    l.set(r, "REFERENCE", std::string("Framing job ") + (i.job + 4));
    for (const char* zero : {"DEPOSIT", "COSTTOTAL", "PRODTOTAL", "SERVTOTAL"})
        l.set(r, zero, Money("0.00"));
    l.set(r, "GST", Money(i.gst));
    l.set(r, "JOBNUM", i.job);
    l.set(r, "JOBCOST", Money(i.jobCost));
    l.set(r, "JOBTOTAL", Money(i.jobTotal));
    l.set(r, "FILL2", std::string("AD") + i.date + "00");
    l.set(r, "DISPATCHED", "0");
    l.set(r, "DISCBASE", "   0.00");
    return r;
}

} // namespace

DemoData JobReportDemoData() {
    DemoData demo;
    // The last two invoice numbers the demo counters issued; the jobs name them back.
    demo.tables.push_back({&records::Invoice,
                           {
                               InvoiceRecord({"00010481", "20261214", "000001", "1", "0", "00005228",
                                              "122.40", "306.00", "30.60"}),
                               InvoiceRecord({"00010482", "20261215", "000003", "0", "1", "00005229", "68.00",
                                              "136.00", "13.60"}),
                           }});
    return demo;
}

} // namespace tools
