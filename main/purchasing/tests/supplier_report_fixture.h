#pragma once
// The supplier list report over six suppliers: active and inactive ones, the free record, and
// balances in several buckets; for the report run's tests and the screen's.
#include <string>
#include <vector>

#include "core/report/report_state.h"
#include "core/run_state.h"
#include "core/table_access.h"
#include "purchasing_fixture.h"

namespace purchasing_tests {

using Lines = std::vector<std::string>;

// Places (0-based) of some columns in the information list.
constexpr int kCode = 0, kName = 2, kPostcode = 6, kDays30 = 14, kBalance = 17, kOnOrder = 18;

class SupplierReportTest : public PurchasingTest {
  protected:
    void SetUp() override {
        PurchasingTest::SetUp();
        Make(records::Supplier,
             {
                 SupplierRow("000003", "SMITHERS", {{"NAME", "Smithers"}, {"POSTCODE", "3001"}}),
                 SupplierRow("000001", "ALPHA",
                             {{"NAME", "Alpha Mouldings"},
                              {"POSTCODE", "2000"},
                              {"CONTACT", "jo brown"},
                              {"CURRENT", "    100.00"},
                              {"DAYS30", "     20.50"}}),
                 SupplierRow("000002", "SMITH",
                             {{"NAME", "smith"}, {"POSTCODE", "3000"}, {"CONTACT", "Ann"}, {"DAYS90", "     -4.00"}}),
                 SupplierRow("000004", "DELTA",
                             {{"NAME", "Delta Glass"}, {"INACTIVE", "X"}, {"DAYS60", "      5.00"}}),
                 SupplierRow("000000", "FREE", {{"NAME", "Free record"}}),
                 SupplierRow("000005", "EPS", {{"NAME", "Eps Freight"}, {"ONORDER", "    123.45"}}),
             });
    }
    void TearDown() override {
        core::Busy = 0;
        core::ReportNumber = 0;
        core::CloseAllTables();
        PurchasingTest::TearDown();
    }
};

} // namespace purchasing_tests
