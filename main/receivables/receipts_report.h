#pragma once
// The receipts report (report 6): the receipts of a date or number range, for one customer or
// all, by payment type and reference, as an age analysis, cheque details, card details or
// details, with their totals. Works on the screen's tables: customer 1 (CODE tag), receipt 12
// (RECEIPTNUM in tag slot 12, DATE in tag slot 24).
#include <array>
#include <functional>
#include <string>

namespace receivables {

inline constexpr int kReceiptReportNumber = 6;
inline constexpr int kReceiptReportSlot = 12;
inline constexpr int kReceiptReportDateTag = 24;

enum class ReceiptLayout { AgeAnalysis, ChequeDetail, CardDetail, Details };

struct ReceiptReportChoice {
    bool numberRange = false;
    std::string dateFrom, dateTo;     // dd-mm-yyyy as the boxes hold them
    std::string numberFrom, numberTo; // as the boxes hold them
    std::string customerCode;         // "" all customers
    std::string withReference, notWithReference;
    std::array<bool, 6> types{true, true, true, true, true, true}; // cash .. other
    ReceiptLayout layout = ReceiptLayout::AgeAnalysis;
};

// Writes the report to the open report file; `progress` gets each receipt's number as it is read.
// Returns the number of receipts listed.
long WriteReceiptsReport(const ReceiptReportChoice& choice, const std::function<void(const std::string&)>& progress);

} // namespace receivables
