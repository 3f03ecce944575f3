// Demo data of framing jobs and tasks: special instructions of every kind.
#include "demo_rows.h"
#include "records/specinst.h"

namespace tools {
namespace {

std::string Special(const char* code, const char* text, const char* price) {
    std::string record = records::SpecInst.blankRecord();
    records::SpecInst.set(record, "CODE", code);
    records::SpecInst.set(record, "DESCRIPTN", text);
    records::SpecInst.set(record, "PRICE", price);
    return record;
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

} // namespace tools
