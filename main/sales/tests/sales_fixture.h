#pragma once
// A data folder with gst.dat open for the run (10 % from 1 July 2000) and the document state the
// totals read put back after each test.
#include "core/formats.h"
#include "core/gst_rates.h"
#include "core/numbered_files.h"
#include "core/tests/data_folder_fixture.h"
#include "main/jobs/task_state.h"
#include "main/sales/document_lines.h"

namespace sales_tests {

class SalesTest : public core_tests::DataFolderTest {
  protected:
    void SetUp() override {
        DataFolderTest::SetUp();
        folder.writeFile("gst.dat", std::string("10  ") + "20000701" + std::string(8, ' '));
        core::OpenDataFile("gst", core::kGstRateFile, 20);
        Reset();
    }
    void TearDown() override {
        Reset();
        DataFolderTest::TearDown();
    }
    static void Reset() {
        sales::ProductLines.assign(sales::kProductLinePlaces, "");
        sales::ServiceLines.assign(sales::kServiceLinePlaces, "");
        jobs::JobNumber.clear();
        jobs::JobCharges = {};
        jobs::JobTaskTotals = {};
        core::DocumentKind = 0;
        core::DocumentDate.clear();
        core::PriceLevel = 0;
        core::DocumentTotalArray = {};
        core::StoredTotals = {};
    }
};

// A product line as the line editor builds it: code, description, quantity, mark, price, total,
// level, cost.
inline std::string ProductLine(const std::string& code, int quantity, double price, bool special = false,
                               double unitCost = 0) {
    return core::PadRight(code, 9) + " " + core::PadRight("Description of " + code, 32) + " " +
           core::RightAlignNum(std::to_string(quantity), 4) + (special ? "#" : " ") + " " +
           core::FormatMoney(price, 9) + core::FormatMoney(quantity * price, 9) + " W " +
           core::FormatMoney(quantity * unitCost, 8);
}

// A service line: description, quantity, price, total.
inline std::string ServiceLine(const std::string& description, int quantity, double price) {
    return core::PadRight(description, 55) + " " + core::RightAlignNum(std::to_string(quantity), 3) + " " +
           core::FormatMoney(price, 8) + " " + core::FormatMoney(quantity * price, 8);
}

} // namespace sales_tests
