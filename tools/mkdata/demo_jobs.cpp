// Demo data of framing jobs and tasks: special instructions of every kind, three customer jobs
// (two on worksheets) and a stock job with their tasks, saved by the job save.
#include <string>
#include <vector>

#include "demo_job_saves.h"
#include "demo_rows.h"
#include "records/job.h"
#include "records/layout.h"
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

DemoJob Job(const char* number, const char* customer, const char* date, std::vector<FramingTask> tasks) {
    DemoJob job{number, customer, date, "20261218", {}};
    for (const FramingTask& t : tasks)
        job.tasks.push_back(FramingTaskRecord(t));
    return job;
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
    return demo;
}

// Counter 2 of the demo number.dat stands at 5224 and counter 3 at 1208 before these saves. The
// demo invoices of 5228 and 5229 put their numbers on them when they are saved; 5225, on
// worksheet 1209 and not invoiced yet, is the one "Available Jobs" offers on a new invoice. The
// stock job's save makes its framed product FRM-A4OAK, whose template task is the job's task.
DemoJobEntries JobsDemoEntries() {
    DemoJobEntries demo;
    demo.jobs = {
        Job("00005225", "HARBOURSID", "20261130",
            {{"Football jersey, shadow box", "", 1, 700, 800, "MAT-BLK", "MLD-BLK35", "GLS-2MM", "H01"},
             {"Team photo, oak frame", "", 2, 400, 300, "MAT-WHT", "MLD-OAK20", "GLS-2MM", ""}}),
        Job("00005228", "HARBOURSID", "20261201",
            {{"Landscape photo, oak frame", "", 2, 600, 400, "MAT-WHT", "MLD-OAK20", "GLS-2MM", ""},
             {"Certificate, black frame", "", 5, 297, 210, "", "MLD-BLK35", "GLS-2MM", "B01"}}),
        Job("00005229", "GALLERYONE", "20261207",
            {{"Watercolour, matt, gold frame", "", 1, 400, 300, "MAT-WHT", "MLD-GLD45", "GLS-UV", "G01"},
             {"Mirror frame, black", "", 1, 900, 600, "", "MLD-BLK35", "", ""}}),
        Job("00005230", records::kStockCustomer, "20261208",
            {{"A4 oak frame, white matt", "FRM-A4OAK", 10, 297, 210, "MAT-WHT", "MLD-OAK20", "GLS-2MM", ""}}),
    };
    demo.worksheets = {{"00001209", {"00005225"}}, {"00001210", {"00005228"}}};
    return demo;
}

} // namespace tools
