#include "demo_rows.h"

namespace tools {
namespace {

// Adds one subsystem's demo data to the whole.
void Add(DemoData& all, DemoData part) {
    for (auto& t : part.tables) all.tables.push_back(std::move(t));
    for (auto& f : part.files) all.files.push_back(std::move(f));
}

} // namespace

DemoData SupervisorDemoData();
DemoData SupervisorSetupDemoData();
DemoData JobsDemoData();
DemoData WorksheetDemoData();
DemoData SalesDemoData();
DemoData QuoteDemoData();
DemoData PurchasingDemoData();

DemoData AllDemoData() {
    DemoData all;
    (void)Add; // each subsystem's demo_<subsystem>.cpp adds its data here: Add(all, ProductDemoData());
    Add(all, SupervisorDemoData());
    Add(all, SupervisorSetupDemoData());
    Add(all, LedgerDemoData());
    Add(all, ProductDemoData());
    Add(all, JobsDemoData());
    Add(all, CustomerDemoData());
    Add(all, WorksheetDemoData());
    Add(all, SalesDemoData());
    Add(all, QuoteDemoData());
    Add(all, ImportDemoData());
    Add(all, PurchasingDemoData());
    return all;
}

} // namespace tools
