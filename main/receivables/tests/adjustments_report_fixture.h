/*
 * Sets up five adjustments around one financial year and the means to run the report over them and
 * compare it line by line. AdjustRow builds the stored records, Run writes the report to its file
 * and reads it back as lines, and Body builds the line expected for one adjustment. Body and
 * AdjustRow derive the invoice and reason texts from the same last three digits, so they must be
 * changed together.
 */
#pragma once
// The adjustments and their parties the adjustments report's tests share, the run's and the screen's.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "core/report/report_files.h"
#include "main/receivables/adjustments_report.h"
#include "receivables_fixture.h"
#include "records/adjust.h"
#include "records/config2.h"
#include "records/prodgrp.h"
#include "records/prodmore.h"
#include "records/product.h"

namespace adjustments_report_tests {

using namespace receivables_tests;
using Lines = std::vector<std::string>;

// The texts use the number from its sixth digit on: 00000005 gives "T005" and "Adjustment 005".
// The number needs at least five characters, because substr throws when the start lies beyond the
// end.
inline std::string AdjustRow(const std::string& number, const std::string& date, const std::string& code,
                             double total, double gst, const std::string& type = "0",
                             const std::string& period = "0") {
    return testing_support::Record(records::Adjust, {{"CUSTCODE", code},
                                                     {"DATE", date},
                                                     {"TAXINVNUM", "T" + number.substr(5)},
                                                     {"TOTAL", Money(total)},
                                                     {"GST", Money(gst)},
                                                     {"DETAILS", "Adjustment " + number.substr(5)},
                                                     {"ADJTYPE", type},
                                                     {"PERIOD", period},
                                                     {"NUMBER", number}});
}

class AdjustmentsReport : public ReceivablesRulesTest {
  protected:
    void SetUp() override {
        ReceivablesRulesTest::SetUp();
        MakeTable(records::Customer, {CustomerRow("000001", "GALLERY", "Harbour Gallery"),
                                      CustomerRow("000002", "STUDIO", "North Studio")});
        // The first two rows fall on either side of 1 July 2024, and 6 and 13 on either side of 30
        // June 2025, to test both ends of a range. Number 7 is dated before 6, so date order and
        // number order differ; its customer 000009 has no row, which leaves the name blank.
        MakeTable(records::Adjust, {
                                       AdjustRow("00000004", "20240630", "000001", 11, 1),
                                       AdjustRow("00000005", "20240701", "000001", 110, 10),
                                       AdjustRow("00000006", "20250630", "000002", -110, -10, "0", "3"),
                                       AdjustRow("00000007", "20250101", "000009", 50, 0, "1", "1"),
                                       AdjustRow("00000013", "20250701", "000002", 22, 2),
                                   });
        core::OpenTable("Customer", 1, "Code", 1);
        core::TakeTag(1, "SEARCHKEY", 21);
        core::OpenTable("Adjust", 4, "NUMBER", 4);
        core::TakeTag(4, "DATE", 24);
    }
    // Report 16 must be open before the writer runs and closed before the file is read, so that
    // buffered output is on disk. The file is read as binary, hence the removal of the carriage
    // return from each line.
    Lines Run(const receivables::AdjustReportChoice& c) {
        EXPECT_EQ(core::OpenReportFile(16), 0);
        std::vector<std::string> progress;
        receivables::WriteAdjustmentsReport(c, [&](const std::string& p) { progress.push_back(p); });
        core::ReportOutput().Close();
        std::ifstream in(core::ReportFileName(16), std::ios::binary);
        Lines lines;
        std::string line;
        while (std::getline(in, line)) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            lines.push_back(line);
        }
        return lines;
    }
    // The first column is the adjustment number or, with periods shown, the bucket's name; either
    // must be eight characters wide to keep the columns in place. The number passed is the
    // three-digit form.
    static std::string Body(const std::string& first, const std::string& date, const std::string& name,
                            const std::string& number, double ex, double gst, double total) {
        return " " + first + " " + date + " " + core::PadRight(name, 32) + " " +
               core::PadRight("T" + number, 8) + " " + core::PadRight("Adjustment " + number, 32) + " " +
               core::FormatMoney(ex, 11) + core::FormatMoney(gst, 11) + core::FormatMoney(total, 11);
    }
    const std::string heading = std::string(" Adj Num  Date       Customer        ") + std::string(17, ' ') +
                                "Tax Inv#  Reason" + std::string(27, ' ') +
                                " Amount Ex        GST     Total    ";
};

} // namespace adjustments_report_tests
