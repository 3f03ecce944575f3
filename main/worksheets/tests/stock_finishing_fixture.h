/*
 * Sets up what finishing a stock job reads and offers lookups of what it wrote. SetUp fills the
 * customers, ledger and formulas but makes no tables: a test adds its products, jobs and tasks and
 * then calls MakeTables. After the run, the lookups read the stored tables again, not the vectors,
 * so they show what was really saved. The financial years, formula record and current task number
 * are globals, which TearDown resets.
 */
#pragma once
// Stock jobs to finish: products with stock and costs, stock jobs, the costing fixture's formulas
// and the two ledger accounts the change in stock value is posted to.
#include <string>

#include "core/formats.h"
#include "main/jobs/tests/costing_fixture.h"
#include "records/formula.h"
#include "records/genled.h"
#include "worksheet_tables.h"

namespace worksheet_tests {

// Amounts are right-aligned in eight characters, so "40.00" is stored as "   40.00". Without
// wsPrice the price point stays blank.
inline std::string Stocked(const std::string& code, const std::string& unitCost, const std::string& stock,
                           const std::string& wsPrice = "") {
    return testing_support::Record(records::Product, {{"GROUP", "   1"},
                                                      {"CODE", code},
                                                      {"DESCRIPTIN", code + " product"},
                                                      {"CURSTOCK", Right(stock, 8)},
                                                      {"UNITCOST", Right(unitCost, 8)},
                                                      {"WSPRICE", Right(wsPrice, 8)}});
}

// An invoice value such as "   12.00" makes the job one that was finished before, which a run
// leaves as it is.
inline JobRow StockJob(const std::string& number, const std::string& invoice = "") {
    return JobRow{number, '1', "20261210", "20261220", "*STOCK", "00001210", invoice};
}

class FinishingFixture : public WorksheetTest {
  protected:
    void SetUp() override {
        WorksheetTest::SetUp();
        // The jobs are dated December 2026, so their postings fall in the year starting here.
        core::FinYearStart = "20260701";
        core::PrevFinYearStart = "20250701";
        // The costing fixture's formulas: with no moulding width the minimum of 25 mm is costed.
        core::FormulaRecord = records::Formula.blankRecord();
        for (const auto& [field, value] : jobs_tests::kFormulas)
            jobs_tests::SetFormula(field, value);
        // The record is set up both in memory and in the formula file, so the two agree.
        folder.writeFile(records::kFormulaFileName, core::FormulaRecord);
        customers = {Customer("000001", "ACME01", "Acme Galleries")};
        ledger = {testing_support::Record(records::Genled, {{"CODE", "2160"}, {"NAME", "Stock on Hand"}}),
                  testing_support::Record(records::Genled, {{"CODE", "4910"}, {"NAME", "Closing Stock"}})};
    }
    void TearDown() override {
        core::FinYearStart.clear();
        core::PrevFinYearStart.clear();
        core::FormulaRecord.clear();
        jobs::CurrentTaskNo = 0;
        WorksheetTest::TearDown();
    }

    // A missing product gives "(none)", which matches no expected amount.
    std::string Stock(const std::string& code) const {
        for (const std::string& p : Stored("Product"))
            if (core::TrimRight(records::Product.get(p, "CODE")) == code) return core::Trim(records::Product.get(p, "CURSTOCK"));
        return "(none)";
    }
    // Not trimmed, unlike Stock, so tests compare all eight characters.
    std::string PricePoint(const std::string& code) const {
        for (const std::string& p : Stored("Product"))
            if (core::TrimRight(records::Product.get(p, "CODE")) == code) return records::Product.get(p, "WSPRICE");
        return "(none)";
    }
    std::string Invoice(const std::string& job) const { return records::Job.get(StoredJob(job), "INVOICENUM"); }
    // December's cell of the current year.
    std::string LedgerCell(const std::string& code) const {
        // GenledCellPosition counts from 1, hence the - 1; a cell is 12 characters wide.
        for (const std::string& a : Stored("genled"))
            if (records::Genled.get(a, "CODE") == code)
                return a.substr(static_cast<size_t>(records::GenledCellPosition(1, 12) - 1), 12);
        return "(none)";
    }

};

} // namespace worksheet_tests
