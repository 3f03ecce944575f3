/*
 * Turns the shared adjustments report screen into the supplier one by handing
 * receivables::AdjustRep a filled-in AdjustRepParty with its texts, tables, report number and
 * settings record.
 */
#include "SAdjustRep.h"

#include "core/party.h"
#include "main/receivables/adjustments_report.h"
#include "records/config2.h"

namespace purchasing {
namespace {

receivables::AdjustRepParty SupplierParty() {
    receivables::AdjustRepParty p;
    p.formName = "SAdjustRep";
    p.caption = "Supplier Adjustments  Report";
    p.nobodyAtStart = "All  Suppliers";
    p.nobodyFound = "All Suppliers";
    p.partyTable = "supplier";
    p.adjustmentTable = "Sadjust";
    p.pickCaller = 12;
    p.reportNumber = receivables::kSupplierAdjustReportNumber;
    p.settingsRecord = records::kSupplierAdjustReportSettingsRecord;
    // Settings and party go over as addresses, so both objects must outlive the screen.
    p.settings = &records::SupplierAdjustReportSettings;
    p.keyField = "SupplierKey";
    p.keptChecks = 3;
    p.party = &core::kSupplierParty;
    return p;
}

} // namespace

SAdjustRep::SAdjustRep() : receivables::AdjustRep(SupplierParty()) {}

} // namespace purchasing
