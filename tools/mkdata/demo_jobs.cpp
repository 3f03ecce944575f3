// Demo data of framing jobs and tasks: special instructions of every kind, two customer jobs (one
// on a worksheet) and a stock job with their tasks, and the framed product the stock job makes.
#include <string>

#include "demo_rows.h"
#include "records/job.h"
#include "records/layout.h"
#include "records/product.h"
#include "records/quote.h"
#include "records/instruction_codes.h"
#include "records/task.h"

namespace tools {
namespace {

std::string Special(const char* code, const char* text, const char* price) {
    std::string record = records::SpecInst.blankRecord();
    records::SpecInst.set(record, "CODE", code);
    records::SpecInst.set(record, "DESCRIPTN", text);
    records::SpecInst.set(record, "PRICE", price);
    return record;
}

std::string Right(const std::string& text, size_t width) {
    return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

std::string Left(const std::string& text, size_t width) {
    std::string out = text.substr(0, width);
    out.resize(width, ' ');
    return out;
}

using records::Put;

struct DemoTask {
    const char* job;
    const char* taskNum;
    const char* description;
    const char* productCode;
    int quantity;
    char trade;
    const char* cost;
    const char* priceEx;
    const char* gst;
    int width, height;
    const char* matt;     // code of matt board 1, "" for none
    const char* moulding; // code of moulding 1
    const char* mouldingCost;
    const char* glass;
    const char* glassCost;
    const char* framedSize;
    const char* special; // special instruction 1
};

std::string TaskRecord(const DemoTask& t) {
    std::string r = records::Task.blankRecord();
    records::Task.set(r, "JOBNUM", t.job);
    records::Task.set(r, "TASKNUM", t.taskNum);
    records::Task.set(r, "PRODCODE", t.productCode);
    records::Task.set(r, "DESCRIPTN", t.description);
    records::Task.set(r, "PRODGRP", "   1");
    records::Task.set(r, "QTY", Right(std::to_string(t.quantity), 4));
    records::Task.set(r, "TRADE", std::string(1, t.trade));
    records::Task.set(r, "COSTEACH", Right(t.cost, 8));
    records::Task.set(r, "PRICEEX", Right(t.priceEx, 8));
    records::Task.set(r, "GSTEACH", Right(t.gst, 8));
    records::Task.set(r, "C1FLAG", "N");
    records::Task.set(r, "IMGTOP", Right(std::to_string(t.width), 4));
    records::Task.set(r, "IMGSIDE", Right(std::to_string(t.height), 4));
    if (*t.matt) Put(r, records::TaskMattPosition(1), Left(t.matt, 9) + "N  50  50  50    3.10");
    for (int n = *t.matt ? 2 : 1; n <= 3; ++n)
        Put(r, records::TaskMattPosition(n), Left("", 9) + "N" + std::string(12, ' ') + Right("0.00", 8));
    records::Task.set(r, "HANGOPT", "1");
    records::Task.set(r, "FRAMESIZE", t.framedSize);
    Put(r, records::TaskMouldingPosition(1), Left(t.moulding, 9) + Right(t.mouldingCost, 8));
    for (int n = 2; n <= 4; ++n)
        Put(r, records::TaskMouldingPosition(n), Left("", 9) + Right("0.00", 8));
    for (int n = 1; n <= 2; ++n)
        Put(r, records::TaskFilletPosition(n), Left("", 9) + "0" + Right("0.00", 8));
    records::Task.set(r, "GLASSCODE", t.glass);
    records::Task.set(r, "GLASSCOST", Right(t.glassCost, 8));
    records::Task.set(r, "BACKCODE", "BCK-MDF3");
    records::Task.set(r, "BACKCOST", Right("1.60", 8));
    Put(r, records::TaskSpecialPosition(1), Left(t.special, 3) + Right(*t.special ? "3.50" : "0.00", 8));
    Put(r, records::TaskSpecialPosition(2), Left("", 3) + Right("0.00", 8));
    records::Task.set(r, "C20COST", Right("1.50", 8));
    records::Task.set(r, "C21COST", Right("4.00", 8));
    return r;
}

// Its totals are those of its tasks, stored when all demo rows are gathered.
std::string JobRecord(const char* number, const char* type, const char* customer, const char* trade,
                      const char* worksheet, const char* date) {
    std::string r = records::Job.blankRecord();
    records::Job.set(r, "JOBNUM", number);
    records::Job.set(r, "JOBTYPE", type);
    records::Job.set(r, "TAXCODE", "0");
    records::Job.set(r, "DATE", date);
    records::Job.set(r, "DUEDATE", "20261218");
    records::Job.set(r, "CUSTCODE", customer);
    records::Job.set(r, "TRADE", trade);
    records::Job.set(r, "WKSHTNUM", worksheet);
    return r;
}

} // namespace

DemoData JobsDemoData() {
    DemoData demo;
    demo.tables.push_back({&records::SpecInst,
                           {
                               Special("G01", "Use non-reflective glass", "    8.50"),
                               Special("G02", "UV protective glass - handle with gloves", "    0.00"),
                               Special("M01", "Stain moulding walnut to match customer sample", "   12.00"),
                               Special("M02", "Join corners with underpinner only, no nails", "    0.00"),
                               Special("B01", "Seal the back with acid-free framing tape", "    3.50"),
                               Special("B02", "Acid-free foam board backing", "    6.00"),
                               Special("S01", "Write the job number on the backing paper", "    0.00"),
                               Special("X01", "Customer collects from the workshop", "    0.00"),
                               Special("H01", "Wet mount / hinge the artwork", "    0.00"),
                               Special("H04", "Single V groove in the top matt", "    0.00"),
                           }});

    // Counter 2 of the demo number.dat has issued 5230 and counter 3 worksheet 1210. The demo
    // invoices of 5228 and 5229 put their numbers on them when they are saved; 5225, made on
    // worksheet 1209 and not invoiced yet, is the one "Available Jobs" offers on a new invoice.
    demo.tables.push_back({&records::Job,
                           {
                               JobRecord("00005225", "0", "000001", "1", "00001209", "20261130"),
                               JobRecord("00005228", "0", "000001", "1", "00001210", "20261201"),
                               JobRecord("00005229", "0", "000003", "0", "", "20261207"),
                               JobRecord("00005230", "1", "*STOCK", "0", "", "20261208"),
                           }});
    const DemoTask tasks[] = {
        {"00005225", "01", "Football jersey, shadow box", "", 1, '1', "46.80", "117.00", "11.70", 700, 800,
         "MAT-BLK", "MLD-BLK35", "18.40", "GLS-2MM", "6.90", "   82x   92x   6", "H01"},
        {"00005225", "02", "Team photo, oak frame", "", 2, '1', "16.20", "40.50", "4.05", 400, 300, "MAT-WHT",
         "MLD-OAK20", "6.60", "GLS-2MM", "2.10", "   54x   44x   2", ""},
        {"00005228", "01", "Landscape photo, oak frame", "", 2, '1', "24.20", "60.50", "6.05", 600, 400,
         "MAT-WHT", "MLD-OAK20", "9.80", "GLS-2MM", "4.20", "   74x   54x   2", ""},
        {"00005228", "02", "Certificate, black frame", "", 5, '1', "14.80", "37.00", "3.70", 297, 210, "",
         "MLD-BLK35", "5.10", "GLS-2MM", "1.30", "   37x   29x   3", "B01"},
        {"00005229", "01", "Watercolour, white matt, gold frame", "", 1, '0', "38.60", "77.20", "7.72", 400,
         300, "MAT-WHT", "MLD-GLD45", "14.20", "GLS-UV", "9.60", "   60x   50x   0", "G01"},
        {"00005229", "02", "Mirror frame, black", "", 1, '0', "29.40", "58.80", "5.88", 900, 600, "",
         "MLD-BLK35", "16.90", "", "0.00", "   98x   68x   3", ""},
        {"00005230", "01", "A4 oak frame, white matt", "FRM-A4OAK", 10, '0', "9.80", "19.60", "1.96", 297,
         210, "MAT-WHT", "MLD-OAK20", "4.40", "GLS-2MM", "1.30", "   44x   35x   2", ""},
    };
    DemoTable taskTable{&records::Task, {}};
    for (const auto& t : tasks)
        taskTable.rows.push_back(TaskRecord(t));
    demo.tables.push_back(std::move(taskTable));

    // The framed product the stock job makes: its template task is that job's task.
    std::string framed = records::Product.blankRecord();
    records::Product.set(framed, "GROUP", "   1");
    records::Product.set(framed, "CODE", "FRM-A4OAK");
    records::Product.set(framed, "DESCRIPTIN", "A4 Oak Frame, white matt");
    records::Product.set(framed, "PRODTYPE", "1");
    records::Product.set(framed, "JOBTASK", "0000523001");
    records::Product.set(framed, "STOCKUNIT", "ea");
    records::Product.set(framed, "CURSTOCK", Right("4.00", 8));
    records::Product.set(framed, "UNITCOST", Right("9.80", 8));
    records::Product.set(framed, "INVENTORY", "Y");
    records::Product.set(framed, "PRICELIST", "Y");
    records::Product.set(framed, "COSTTYPE", "0");
    demo.tables.push_back({&records::Product, {framed}});

    // An open quote of the quote job's customer names it: the invoice's job list leaves it out.
    // Numbered below the quote demo's 2274 and the sales demo's 2275.
    demo.tables.push_back({&records::Quote,
                           {DemoRecord(records::Quote, {{"INVNUM", "00002273"},
                                                        {"CONVERTED", "0"},
                                                        {"UNFINISHED", "0"},
                                                        {"TRADE", "0"},
                                                        {"INVTYPE2", std::string(1, records::kTrueQuote)},
                                                        {"TAXCODE", "0"},
                                                        {"DATE", "20261210"},
                                                        {"CUSTCODE", "000005"},
                                                        {"REFERENCE", "Gold-framed prints, quoted"},
                                                        {"JOBNUM", "00005227"},
                                                        {"JOBCOST", Right("120.00", 8)},
                                                        {"JOBTOTAL", Right("300.00", 8)}})}});
    return demo;
}

} // namespace tools
