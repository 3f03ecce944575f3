// A small chart of ledger accounts: those the standard postings and the year-end carries use.
#include "demo_rows.h"
#include "records/genled.h"

namespace tools {

DemoData LedgerDemoData() {
    static const std::pair<const char*, const char*> kAccounts[] = {
        {"1010", "Proprietor's Capital"}, {"1020", "Retained Profits"},   {"2110", "Cash at Bank"},
        {"2140", "Trade Debtors"},        {"2160", "Stock on Hand"},      {"3110", "Trade Creditors"},
        {"3120", "GST Collected"},        {"4010", "Sales"},              {"4910", "Closing Stock"},
        {"5010", "Opening Stock"},        {"5020", "Purchases"},          {"6510", "GST on Sales"},
    };
    DemoTable genled{&records::Genled, {}};
    for (const auto& [code, name] : kAccounts) {
        std::string rec = records::Genled.blankRecord();
        records::Genled.set(rec, "CODE", code);
        records::Genled.set(rec, "NAME", name);
        genled.rows.push_back(rec);
    }
    DemoData data;
    data.tables.push_back(std::move(genled));
    return data;
}

} // namespace tools
