/*
 * Gives the adjustment tests one known starting state and the means to read back what a save or
 * delete changed. SetUp writes the tables and sets the global dates and configuration; tests that
 * call the save directly then open the tables with OpenTables and pass it a variation of Entry.
 * Cell and Buckets look at the stored rows afterwards.
 */
#pragma once
// Supplier adjustments over a data folder with one supplier, the adjustments table, the ledger
// accounts they post to and the adjustment counter, for the save's tests and the screen's.
#include <string>
#include <vector>

#include "core/formats.h"
#include "core/ledger_posting.h"
#include "core/table_access.h"
#include "core/tests/genled_fixture.h"
#include "main/purchasing/sadjustment_save.h"
#include "purchasing_fixture.h"
#include "records/config1.h"
#include "records/genled.h"
#include "records/sadjust.h"

namespace purchasing_tests {

using purchasing::SupplierAdjustmentEntry;

class SupplierAdjustmentsTest : public PurchasingTest {
  protected:
    void SetUp() override {
        PurchasingTest::SetUp();
        // The current year runs from 1 July 2026, so Entry's date of 10-12-2026 falls in its
        // December. The day before EarliestOpenDate, 30-06-2025, is the last closed one.
        core::FinYearStart = "20260701";
        core::PrevFinYearStart = "20250701";
        core::EarliestOpenDate = "20250701";
        core::ConfigRecord1 = std::string(256, ' ');
        // No pick list opens for the few letters the test types.
        records::BusinessDetails.set(core::ConfigRecord1, "CustomerListAfter", "9");
        OpenGstRates();
        // The 40 already in CURRENT shows whether a save adds to a bucket or overwrites it.
        Make(records::Supplier,
             {SupplierRow("000101", "ACME",
                                            {{"NAME", "Acme Mouldings"},
                                             {"ADDR1", "5 Mill Lane"},
                                             {"ADDR2", "Dandenong"},
                                             {"CURRENT", Money(40)},
                                             {"DAYS30", Money(0)},
                                             {"DAYS60", Money(0)},
                                             {"DAYS90", Money(0)}})});
        Make(records::Sadjust);
        std::vector<std::string> ledger;
        for (const char* code : {"0999", "1010", "1500", "2999", "3110", "3120", "4010", "5020"})
            ledger.push_back(core_tests::Account(code));
        core_tests::MakeGenled(folder.prefix(), ledger);
        // number.dat: counter 12 at 20.
        std::string bytes(20 * 4, '\0');
        // Counters take four bytes each, low byte first, so the twelfth starts at byte 44.
        // Standing at 20, it makes the next adjustment 00000021.
        bytes[11 * 4] = 20;
        folder.writeFile("number.dat", bytes);
    }
    void TearDown() override {
        core::CloseAllTables();
        for (auto* text : {&core::EarliestOpenDate, &core::FinYearStart, &core::PrevFinYearStart})
            text->clear();
        core::ConfigRecord1.clear();
        core::PriceLevel = 0;
        PurchasingTest::TearDown();
    }
    static std::string Money(double amount) { return core::FormatMoney(amount, 10); }
    // Slots 1, 3 and 7 are the ones the adjustment screen uses as well.
    static void OpenTables() {
        core::OpenTable("supplier", 1, "CODE", 1);
        core::TakeTag(1, "SEARCHKEY", 21);
        core::OpenTable("SAdjust", 3, "CODE", 3);
        core::TakeTag(3, "NUMBER", 13);
        core::OpenTable("genled", 7, "CODE", 7);
    }
    // Amounts are text, as typed in the boxes. Type 0 is a standard adjustment and 1 an opening
    // balance; period picks the ageing bucket, with 0 for CURRENT, 1 for DAYS30 and 2 for DAYS60.
    static SupplierAdjustmentEntry Entry(const std::string& amount, const std::string& gst,
                                         const std::string& account, int type = 0, int period = 1) {
        SupplierAdjustmentEntry e;
        e.code = "000101";
        e.date = "10-12-2026";
        e.taxInvoice = "CR-55";
        e.amount = amount;
        e.gst = gst;
        e.details = "Short delivery";
        e.type = type;
        e.period = period;
        e.account = account;
        return e;
    }
    // December's cell of the current financial year.
    double Cell(const std::string& code) const {
        for (const std::string& r : core_tests::StoredGenled(folder.prefix()))
            if (r.substr(1, 4) == code)
                return core::NumericValue(r.substr(records::GenledCellPosition(1, 12) - 1, 12));
        // An impossible balance, so that a missing account cannot pass for one at zero.
        return -999999;
    }
    // Returns the first supplier row's buckets in the order CURRENT, DAYS30, DAYS60, DAYS90.
    std::vector<double> Buckets() {
        std::vector<double> b;
        const std::string r = Stored(records::Supplier).at(0);
        for (int p : records::kSupplierBucketPositions)
            b.push_back(core::FieldVal10(r, p));
        return b;
    }
};

} // namespace purchasing_tests
