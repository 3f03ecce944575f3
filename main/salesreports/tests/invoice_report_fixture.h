#pragma once
// The invoice report's data folder: three customers of two types with their commissions, two
// reps, two product groups with a product each, and the customer type names.
#include <string>

#include "sales_report_fixture.h"

namespace salesreports_tests {

// The start of a detail line under its invoice.
inline const std::string kDetail = "# " + std::string(15, ' ');

class InvoiceReportFixture : public SalesReportTest {
  protected:
    void SetUp() override {
        SalesReportTest::SetUp();
        MakeTables({Customer("000001", "ACME", "Acme Framing",
                             {{"ADDR4", "4000"}, {"CUSTTYPE", "01"}, {"REPCOMM", " 10%"}}),
                    Customer("000002", "BRUSH", "Brush & Easel Gallery",
                             {{"ADDR4", "4100"}, {"CUSTTYPE", "02"}, {"REPCOMM", "7.5%"}}),
                    Customer("000003", "ACORN", "Acorn Prints Branch", {{"ADDR4", "4200"}, {"CUSTTYPE", "00"}})},
                   {Rep("  1", "Rose Tanner"), Rep("  2", "Ken Oduya")},
                   {Group("   1", "Mouldings"), Group("  12", "Glass")},
                   {Product("OAK-20", "Oak frame 20mm", "   1"), Product("GLASS2", "Glass 2mm", "  12")});
        folder.writeFile("ctype.dat", "Retail              Framer              ");
    }
};

} // namespace salesreports_tests
