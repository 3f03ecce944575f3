#pragma once
// config2.dat: one 128-byte record per report form without a deletion flag, keeping the options
// the form was left with (core/report_settings.h reads and writes a whole record). Check boxes
// and option buttons are one digit each ("1" set, "0" clear); the unused bytes are blanks.
#include "layout.h"

namespace records {

// Record 1: the job report.
inline constexpr long kJobReportSettingsRecord = 1;
inline const Layout JobReportSettings("config2",
                                      {
                                          {"DateFrom", 'C', 10},
                                          {"DateTo", 'C', 10},
                                          {"JobFrom", 'C', 8},
                                          {"JobTo", 'C', 8},
                                          {"CustomerKey", 'C', 10},
                                          {"Unused1", 'C', 5},
                                          // The exclude boxes, "Show Tasks" and the job
                                          // number range: Check1(2) .. Check1(7).
                                          {"Checks", 'C', 6},
                                          {"Unused2", 'C', 2},
                                          // The job kinds Option2(0) .. Option2(4).
                                          {"JobKinds", 'C', 5},
                                          {"Unused3", 'C', 64},
                                      },
                                      false);

// Record 13: the postings and expenses report.
inline constexpr long kPostRepSettingsRecord = 13;
inline const Layout PostRepSettings("config2",
                                    {
                                        {"DateFrom", 'C', 10},
                                        {"DateTo", 'C', 10},
                                        {"Unused1", 'C', 29},
                                        // "Expense Ledgers Only", "Collate Ledgers for Period".
                                        {"Checks", 'C', 2},
                                        {"Unused2", 'C', 8},
                                        // "Expenses", "Postings".
                                        {"Kinds", 'C', 2},
                                        {"Unused3", 'C', 67},
                                    },
                                    false);

// Record 16: the bulk pick location report.
inline constexpr long kBulkPickSettingsRecord = 16;
inline const Layout BulkPickSettings("config2",
                                     {
                                         {"DateFrom", 'C', 10},
                                         {"DateTo", 'C', 10},
                                         {"Unused1", 'C', 3},
                                         // "Standard", "Consignment", "Proforma": Check1(0) .. Check1(2).
                                         {"Kinds", 'C', 3},
                                         {"Unused2", 'C', 102},
                                     },
                                     false);

// Record 17: the products invoiced from jobs.
inline constexpr long kJobProdSettingsRecord = 17;
inline const Layout JobProdSettings("config2",
                                    {
                                        {"DateFrom", 'C', 10},
                                        {"DateTo", 'C', 10},
                                        // Check1(0) .. Check1(5).
                                        {"Checks", 'C', 6},
                                        {"Unused", 'C', 102},
                                    },
                                    false);

} // namespace records
