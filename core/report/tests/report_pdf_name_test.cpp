// The name a report's PDF is proposed under, from the headers the report producers write.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "core/report/report_pdf_name.h"

namespace {

// One report header and the file name it must lead to. The header holds the report's first four
// lines, of which the first is the layout line and adds nothing to the name.
struct NameCase {
    const char* what;
    std::array<std::string, 4> header;
    // Used in the name when the header has no title, as in "report34".
    int number;
    const char* name;
};

TEST(ReportPdfName, TheTitlesWordsAndItsPeriod) {
    // The title's words come first and the period last, wherever in the header the period stood.
    // Dates read day-month-year: 01-11-2026 to 30-11-2026 covers one whole month and shortens to
    // 2026-11, while 01-12-2026 to 10-12-2026 keeps both days. 12-13-2026 has no valid month, so
    // it stays among the words and the print day is added. "from" goes along with a date but stays
    // before plain numbers, as in "from-500-to-600".
    const NameCase cases[] = {
        {"profit and loss of one month, the month in a financial year's heading",
         {" 9100  637 4812 6012 7412", " Profit & Loss Account", "",
          "# 2   For December  2026/2027.                                          Last Year"},
         34,
         "profit-and-loss-account-2026-12.pdf"},
        {"a month of a financial year from January on falls in its second year",
         {" 9100  637 4812 6012", " Profit & Loss Account", "", "# 2   For March  2025/2026."},
         34,
         "profit-and-loss-account-2026-03.pdf"},
        {"the year to date: whole months",
         {" 9100  637 4812 6012 7412", " Profit & Loss Account", "# 2 From 01-07-2026 to 31-12-2026",
          "# 2   For Year to Date."},
         34,
         "profit-and-loss-account-2026-07-to-2026-12.pdf"},
        {"a date the title stands at",
         {" 9100  637 4812 6012", " Balance Sheet at 31-12-2026.", "", ""},
         34,
         "balance-sheet-2026-12-31.pdf"},
        {"days that are not whole months",
         {" 7148  210", "Supplier Invoice Report from 01-12-2026 to 10-12-2026.", "", ""},
         50,
         "supplier-invoice-report-2026-12-01-to-2026-12-10.pdf"},
        {"a period in the first heading line, the account's number kept",
         {" 8 97  237 4010", " Postings: 2010 Cash at Bank                    ",
          " From 01-11-2026  to  30-11-2026.", " Balancing Ledger"},
         36,
         "postings-2010-cash-at-bank-2026-11.pdf"},
        {"words after the period",
         {" 7112  237", "BAS   Report from 01-11-2026 to 30-11-2026  Sales/Supplies.", "", ""},
         38,
         "bas-report-sales-supplies-2026-11.pdf"},
        {"an empty start date",
         {" 8114  2 8", "Supplier Payment Report from  to 10-12-2026.", "", ""},
         52,
         "supplier-payment-report-2026-12-10.pdf"},
        {"a leap year's February",
         {" 8 60  2 3", "Bulk Pick Report from 01-02-2028 to 29-02-2028", "", ""},
         72,
         "bulk-pick-report-2028-02.pdf"},
        {"numbers lose their leading zeros; no date: the day it is printed",
         {" 8114  2 8", "Supplier Payment Report from 00000500 to 00000600.", "", ""},
         52,
         "supplier-payment-report-from-500-to-600-2026-12-15.pdf"},
        {"a worksheet document",
         {" 9 60", " Worksheet 00001211 (P)  Master Sheet  Part A  Date 14-12-2026.", "", ""},
         200,
         "worksheet-1211-p-master-sheet-part-a-2026-12-14.pdf"},
        {"no title: the report's number",
         {" 9100  637 4812 6012", "", "", ""},
         34,
         "report34-2026-12-15.pdf"},
        {"no header at all", {"", "", "", ""}, 87, "report87-2026-12-15.pdf"},
        {"signs and letters beyond plain ASCII part the words",
         {" 8 90", "Caf\xe9 / Gallery \"Stock\" 12-13-2026", "", ""},
         20,
         "caf-gallery-stock-12-13-2026-2026-12-15.pdf"},
    };
    // The last argument is the print day as year, month and day; it ends up in the name when the
    // header gives no usable date.
    for (const NameCase& c : cases)
        EXPECT_EQ(core::ReportPdfName(c.header, c.number, "20261215"), c.name) << c.what;
}

TEST(ReportPdfName, ALongTitleIsCutAtAWordAndKeepsItsPeriod) {
    // The title is cut before "framers", which would take it from 57 to 65 characters. The period
    // follows that point in the header, so it has to be found in the full title before the cut and
    // added whole afterwards.
    const std::string name = core::ReportPdfName(
        {" 7131",
         "Sales Analysis  for 003 Wollongong Harbourside Galleries and Framers Pty Ltd Branch Office "
         "01-03-2024 to 15-03-2024.",
         "", ""},
        11, "20261215");
    EXPECT_EQ(name, "sales-analysis-for-3-wollongong-harbourside-galleries-and-2024-03-01-to-2024-03-15.pdf");
}

} // namespace
