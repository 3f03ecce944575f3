#pragma once
// config2.dat: one 128-byte record per report form without a deletion flag, keeping the options
// the form was left with (core/report_settings.h reads and writes a whole record). Check boxes
// and option buttons are one digit each ("1" set, "0" clear); the unused bytes are blanks.
#include <initializer_list>
#include <vector>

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

// The criteria records 3 and 4 share up to the department (positions 1-95), then their own.
inline std::vector<FieldSpec> SalesReportSettingsFields(std::initializer_list<FieldSpec> ownFields) {
    std::vector<FieldSpec> fields = {
        {"DateFrom", 'C', 10}, {"DateTo", 'C', 10},      {"NumberFrom", 'C', 8},   {"NumberTo", 'C', 8},
        {"CustomerKey", 'C', 10}, {"Reference", 'C', 32}, {"Unused1", 'C', 1}, {"OrderNumber", 'C', 10},
        {"Dept", 'C', 6},
    };
    fields.insert(fields.end(), ownFields);
    return fields;
}

// Record 3: the invoice report screen. Text boxes are kept at their widths, the rep list position
// right-aligned in two characters, the layouts "Standard", "Rep Commission", "Alternative".
inline constexpr long kInvoiceReportSettingsRecord = 3;
inline const Layout InvoiceReportSettings("config2",
                                          SalesReportSettingsFields({
                                              {"PdfDelay", 'C', 4},
                                              // Check1(0) .. Check1(9).
                                              {"Checks0", 'C', 10},
                                              {"RepPosition", 'C', 2},
                                              {"Unused2", 'C', 3},
                                              // Check1(10) .. Check1(12).
                                              {"Checks10", 'C', 3},
                                              {"Check17", 'C', 1},
                                              {"Unused3", 'C', 3},
                                              {"Layouts", 'C', 3},
                                              {"Unused4", 'C', 4},
                                          }),
                                          false);

// Record 4: the quote report screen.
inline constexpr long kQuoteReportSettingsRecord = 4;
inline const Layout QuoteReportSettings("config2",
                                        SalesReportSettingsFields({
                                            {"Unused2", 'C', 4},
                                            // Check1(0) .. Check1(6).
                                            {"Checks0", 'C', 7},
                                            {"RepPosition", 'C', 2},
                                            {"Unused3", 'C', 1},
                                            // Check1(8) .. Check1(12).
                                            {"Checks8", 'C', 5},
                                            {"Check19", 'C', 1},
                                            {"Unused4", 'C', 13},
                                        }),
                                        false);

// Record 9: the supplier payments report.
inline constexpr long kSupplierPaymentReportSettingsRecord = 9;
inline const Layout SupplierPaymentReportSettings("config2",
                                                  {
                                                      {"DateFrom", 'C', 10},
                                                      {"DateTo", 'C', 10},
                                                      {"ChequeFrom", 'C', 8},
                                                      {"ChequeTo", 'C', 8},
                                                      // The first character of each reference filter.
                                                      {"WithRef", 'C', 1},
                                                      {"NotWithRef", 'C', 1},
                                                      {"Unused1", 'C', 11},
                                                      // "Use Cheque # range", then the six payment
                                                      // types: Check1(0) .. Check1(6).
                                                      {"Checks", 'C', 7},
                                                      {"Unused2", 'C', 72},
                                                  },
                                                  false);

// Record 12: the supplier expenses report.
inline constexpr long kExpenseReportSettingsRecord = 12;
inline const Layout ExpenseReportSettings("config2",
                                          {
                                              {"Supplier", 'C', 10},
                                              {"DateFrom", 'C', 10},
                                              {"DateTo", 'C', 10},
                                              {"Unused", 'C', 98},
                                          },
                                          false);

// Record 10: the supplier invoice report.
inline constexpr long kSupplierInvoiceReportSettingsRecord = 10;
inline const Layout SupplierInvoiceReportSettings("config2",
                                                  {
                                                      {"DateFrom", 'C', 10},
                                                      {"DateTo", 'C', 10},
                                                      {"Supplier", 'C', 10},
                                                      {"Unused1", 'C', 19},
                                                      // "Finished Invoices", "Unfinished Invoices",
                                                      // "Show Products", "Show Services":
                                                      // Check1(0) .. Check1(3).
                                                      {"Checks", 'C', 4},
                                                      {"Unused2", 'C', 75},
                                                  },
                                                  false);

// Record 11: supplier transactions and statements.
inline constexpr long kSupplierTransactionSettingsRecord = 11;
inline const Layout SupplierTransactionSettings("config2",
                                                {
                                                    {"Supplier", 'C', 10},
                                                    {"DateFrom", 'C', 10},
                                                    {"DateTo", 'C', 10},
                                                    {"Minimum", 'C', 10},
                                                    {"Unused1", 'C', 9},
                                                    // The balance options Option2(0) .. Option2(4).
                                                    {"AgeOptions", 'C', 5},
                                                    {"Unused2", 'C', 74},
                                                },
                                                false);

// Record 5: the supplier orders report.
inline constexpr long kOrderReportSettingsRecord = 5;
inline const Layout OrderReportSettings("config2",
                                        {
                                            {"DateFrom", 'C', 10},
                                            {"DateTo", 'C', 10},
                                            {"NumberFrom", 'C', 8},
                                            {"NumberTo", 'C', 8},
                                            {"SupplierKey", 'C', 10},
                                            {"ProductCode", 'C', 9},
                                            {"Unused1", 'C', 44},
                                            // "Use Order # range", "Incomplete Orders",
                                            // "Completed Orders": Check1(0) .. Check1(2).
                                            {"Checks", 'C', 3},
                                            {"Unused2", 'C', 1},
                                            // "Show Products", "Show Services", "All  Products":
                                            // Check1(4) .. Check1(6).
                                            {"Lines", 'C', 3},
                                            {"Unused3", 'C', 22},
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

// Record 2: the receipts report. Check1(0) "Use Receipt # range" and the six payment types at
// 50-56; the Show options "Age Analysis" .. "Details" at 63-66 ("1" the chosen one, else blank).
inline constexpr long kReceiptReportSettingsRecord = 2;
inline const Layout ReceiptReportSettings("config2",
                                          {
                                              {"DateFrom", 'C', 10},
                                              {"DateTo", 'C', 10},
                                              {"NumberFrom", 'C', 8},
                                              {"NumberTo", 'C', 8},
                                              {"WithReference", 'C', 1},
                                              {"NotWithReference", 'C', 1},
                                              {"Unused1", 'C', 11},
                                              {"Checks", 'C', 7},
                                              {"Unused2", 'C', 6},
                                              {"Show", 'C', 4},
                                              {"Unused3", 'C', 62},
                                          },
                                          false);

// Record 6: the customer adjustments report. Its unused bytes are zero bytes.
inline constexpr long kAdjustReportSettingsRecord = 6;
inline const Layout AdjustReportSettings("config2",
                                         {
                                             {"DateFrom", 'C', 10},
                                             {"DateTo", 'C', 10},
                                             {"NumberFrom", 'C', 8},
                                             {"NumberTo", 'C', 8},
                                             {"CustomerKey", 'C', 10},
                                             {"Unused1", 'C', 53},
                                             // "Use Adjust # range", "Standard Adjustments",
                                             // "Opening Balances", "Show Assigned Period":
                                             // Check1(0) .. Check1(3).
                                             {"Checks", 'C', 4},
                                             {"Unused2", 'C', 25},
                                         },
                                         false);

// Record 7: the supplier adjustments report. Its unused bytes are zero bytes.
inline constexpr long kSupplierAdjustReportSettingsRecord = 7;
inline const Layout SupplierAdjustReportSettings("config2",
                                                 {
                                                     {"DateFrom", 'C', 10},
                                                     {"DateTo", 'C', 10},
                                                     {"NumberFrom", 'C', 8},
                                                     {"NumberTo", 'C', 8},
                                                     {"SupplierKey", 'C', 10},
                                                     {"Unused1", 'C', 53},
                                                     // "Use Adjust # range", "Standard Adjustments",
                                                     // "Opening Balances": Check1(0) .. Check1(2).
                                                     {"Checks", 'C', 3},
                                                     {"Unused2", 'C', 26},
                                                 },
                                                 false);

// Record 8: customer transactions and statements. Check1(n) at 50 + n (n 0..10, not 3), the age
// options Option2(0..4) at 70-74, the order "Code" and "Name" at 77 and 78.
inline constexpr long kStatementSettingsRecord = 8;
inline const Layout StatementSettings("config2",
                                      {
                                          {"FirstCustomer", 'C', 10},
                                          {"DateFrom", 'C', 10},
                                          {"DateTo", 'C', 10},
                                          {"Minimum", 'C', 10},
                                          {"Unused1", 'C', 9},
                                          {"Checks", 'C', 11},
                                          {"Unused2", 'C', 9},
                                          {"AgeOptions", 'C', 5},
                                          {"Unused3", 'C', 2},
                                          {"Order", 'C', 2},
                                          {"Unused4", 'C', 1},
                                          {"LastCustomer", 'C', 10},
                                          {"PdfDelay", 'C', 4},
                                          {"Unused5", 'C', 35},
                                      },
                                      false);

// Record 14: the BAS report. Built in zero bytes: a side not chosen and every byte not named
// here stay zero.
inline constexpr long kBasSettingsRecord = 14;
inline const Layout BasSettings("config2",
                                {
                                    {"DateFrom", 'C', 10},
                                    {"DateTo", 'C', 10},
                                    {"CustomerKey", 'C', 10},
                                    {"Unused1", 'C', 1},
                                    // "1" for the chosen side: sales, purchases.
                                    {"SalesSide", 'C', 1},
                                    {"PurchaseSide", 'C', 1},
                                    {"Unused2", 'C', 6},
                                    // "Show  Customers/Suppliers  Only if values", "Use Branch Office".
                                    {"Checks", 'C', 2},
                                    {"Unused3", 'C', 8},
                                    // The supplier list position, 4 digits.
                                    {"Supplier", 'C', 4},
                                    {"Unused4", 'C', 75},
                                },
                                false);

// Record 15: the sales analysis. Built in zero bytes: each box at 1 + 10 x its index filled with
// blanks to its own length, the rest of its ten bytes zero.
inline constexpr long kSalesAnalSettingsRecord = 15;
inline const Layout SalesAnalSettings("config2",
                                      {
                                          {"DateFrom", 'C', 10},
                                          {"DateTo", 'C', 10},
                                          {"NumberFrom", 'C', 8},
                                          {"Unused1", 'C', 2},
                                          {"NumberTo", 'C', 8},
                                          {"Unused2", 'C', 2},
                                          {"CustomerKey", 'C', 10},
                                          {"ProductCode", 'C', 9},
                                          {"Unused3", 'C', 10},
                                          // Check1(0) .. Check1(9).
                                          {"Checks", 'C', 10},
                                          {"Unused4", 'C', 10},
                                          // The group list position, right-aligned.
                                          {"GroupIndex", 'C', 4},
                                          // "1" for the "Product Code" order, "0" for "Product Group".
                                          {"CodeOrder", 'C', 1},
                                          {"Unused5", 'C', 1},
                                          // The rep list position, right-aligned.
                                          {"RepIndex", 'C', 4},
                                          {"Unused6", 'C', 29},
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
