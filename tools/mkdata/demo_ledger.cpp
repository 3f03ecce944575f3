// The demo chart of ledger accounts: section headings on the codes ending "00", every account the
// standard postings, the year-end carries and the chart's protections name, and a few expense
// accounts.
#include "core/table_access.h"
#include "demo_invoices.h"
#include "demo_rows.h"
#include "main/ledger/ledger_accounts.h"
#include "main/ledger/manual_postings.h"
#include "records/genled.h"

namespace tools {

// Builds the single Genled table that AllDemoData merges into the folder. CODE and NAME are the
// two fields set for an account; the rest stay as the layout's blank record leaves them.
DemoData LedgerDemoData() {
    // Other demo data relies on codes in this list: SaveDemoPostings names 6120, 2110 and 1040,
    // the demo expenses 6160 and 6150, and the freight line of the demo purchase order 6160.
    // Change a code here and there together.
    static const std::pair<const char*, const char*> kAccounts[] = {
        {"1000", "EQUITY"},
        {"1010", "Proprietor's Capital"},
        {"1020", "Retained Profits"},
        {"1040", "Owner's Drawings"},
        {"2000", "ASSETS"},
        {"2100", "CURRENT ASSETS"},
        {"2110", "Cash at Bank"},
        {"2120", "Petty Cash"},
        {"2140", "Trade Debtors"},
        {"2160", "Stock on Hand"},
        {"2300", "FIXED ASSETS"},
        {"2310", "Workshop Equipment"},
        {"2400", "OTHER ASSETS"},
        {"3000", "LIABILITIES"},
        {"3100", "CURRENT LIABILITIES"},
        {"3110", "Trade Creditors"},
        {"3120", "GST Collected"},
        {"3300", "LONG TERM LIABILITIES"},
        {"3310", "Equipment Loan"},
        {"4000", "INCOME"},
        {"4010", "Sales"},
        {"4910", "Closing Stock"},
        {"5000", "COST OF SALES"},
        {"5010", "Opening Stock"},
        {"5020", "Purchases"},
        {"5030", "Freight Inwards"},
        {"6000", "EXPENSES"},
        {"6050", "Depreciation"},
        {"6060", "Wages"},
        {"6110", "Rent"},
        {"6120", "Bank Fees"},
        {"6130", "Electricity"},
        {"6140", "Telephone"},
        {"6150", "Stationery and Postage"},
        {"6160", "Motor Vehicle Expenses"},
        {"6500", "TAX ACCOUNTS"},
        {"6510", "GST on Sales"},
        {"6520", "GST on Purchases"},
        {"6530", "GST Adjustments"},
        {"6540", "Income Tax Instalments"},
    };
    DemoTable genled{&records::Genled, {}};
    for (const auto& [code, name] : kAccounts)
        genled.rows.push_back(DemoRecord(records::Genled, {{"CODE", code}, {"NAME", name}}));
    DemoData data;
    data.tables.push_back(std::move(genled));

    return data;
}

// It takes no prefix and calls no StartDemoSaves, so the data folder must be set up before the
// call. The chart from LedgerDemoData has to be in that folder already, since the postings name
// its accounts.
bool SaveDemoPostings(std::string& error) {
    struct DemoPosting {
        const char* date;
        const char* flag;
        const char* code1;
        const char* code2;
        const char* amount;
        const char* details;
    };
    // The bank account 2110 stands second in the "T" row and first in the "F" row, so flag and
    // code order have to be changed together.
    static const DemoPosting kPostings[] = {
        {"10-12-2026", "T", "6120", "2110", "12.50", "Monthly account fee"},
        {"12-12-2026", "F", "2110", "1040", "500.00", "Owner's drawing"},
    };
    core::OpenTable("genled", ledger::kGenledSlot, "CODE", ledger::kGenledCodeTagSlot);
    core::OpenTable("posting", ledger::kPostingSlot, "CODE1", ledger::kCode1TagSlot);
    core::TakeTag(ledger::kPostingSlot, "CODE2", ledger::kCode2TagSlot);
    for (const DemoPosting& p : kPostings) {
        const std::string message = ledger::SaveManualPosting(p.date, p.flag, p.code1, p.code2, p.amount, p.details);
        // The save answers with a text on success as well as on failure. The comparison is exact:
        // if that wording changes in the ledger code, this reports an error for a posting that
        // went in.
        if (message != "Information Saved!") {
            error = "cannot save the demo posting of " + std::string(p.date) + ": " + message;
            return false;
        }
    }
    core::CloseAllTables();
    return true;
}

} // namespace tools
