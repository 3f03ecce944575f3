/*
 * Fills the tables that a general ledger rebuild reads, runs the rebuild for a fixed day and reads
 * single month cells back out of the ledger records. A test calls MakeTables, then Run, then
 * Ledger, and passes a record from that map to CellOf. The amounts are small and mostly different,
 * so a wrong cell usually shows which source went astray.
 */
#pragma once
// The ledger rebuild's test: sixteen accounts and one source of each kind spread over the three
// blocks, the run's stages kept.
#include <chrono>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "core/formats.h"
#include "core/gst_rates.h"
#include "core/table_access.h"
#include "core/tests/catalogue_tables.h"
#include "core/update_lock.h"
#include "records/customer.h"
#include "records/genled.h"
#include "records/posting.h"
#include "records/sinvprod.h"
#include "records/sinvserv.h"
#include "records/supplier.h"
#include "supervisor/ledger_rebuild.h"
#include "supervisor/tests/balance_fixture.h"
#include "supervisor/tests/run_fixture.h"

namespace supervisor_tests {

namespace bf = balance_fixture;
using testing_support::Record;
using V = std::vector<std::string>;

// Account 6999, which one of the expenses names, is left out on purpose.
inline const V kAccounts = {"0500", "1010", "1020", "2110", "2140", "2160", "3110", "3120",
                            "4010", "4910", "5010", "5020", "6100", "6200", "6300", "6510"};

// Each block is 144 characters, twelve months of twelve. Filling them with nines makes a cell that
// the rebuild fails to write stand out, where a blank or a zero could pass for a result.
inline std::string Account(const std::string& code) {
    std::string r = Record(records::Genled, {{"CODE", code}, {"NAME", "Account " + code}});
    // Whatever the live postings wrote is replaced.
    for (int block = 1; block <= 3; ++block)
        records::Put(r, records::GenledBlockPosition(block), std::string(144, '9'));
    return r;
}

inline std::string Posting(const std::string& date, const std::string& addTake, const std::string& code1,
                           const std::string& code2, const std::string& amount) {
    return Record(records::Posting, {{"DATE", date},
                                     {"ADDTAKE", addTake},
                                     {"CODE1", code1},
                                     {"CODE2", code2},
                                     {"AMOUNT", bf::Money(amount, 10)},
                                     {"DETAILS", "Transfer"}});
}

// 14-12-2026: blocks from 1 July 2026, 2025, and before.
class LedgerRebuildTest : public supervisor_tests::SupervisorRunTest {
  protected:
    // One source of each kind, spread over the three blocks, and one dated after block 1.
    void MakeTables(const V& accounts = kAccounts) {
        // A test can pass a shorter list to see what happens when an account does not exist.
        V ledger;
        for (const auto& code : accounts)
            ledger.push_back(Account(code));
        Make(records::Genled, ledger);
        Make(records::Invoice, {
                                   bf::Invoice("00000001", "000100", "20240815", "0", "0", "100", "10", "40"),
                                   bf::Invoice("00000002", "000100", "20240815", "0", "1", "500", "50", "10"),
                                   bf::Invoice("00000003", "000100", "20240815", "1", "0", "500", "50", "10"),
                                   bf::Invoice("00000004", "000100", "20240815", "2", "0", "500", "50", "10"),
                                   bf::Invoice("00000005", "000100", "20270701", "0", "0", "999", "0"),
                               });
        Make(records::Adjust, {bf::Adjustment("000100", "20261010", "22", "0", "0", "2"),
                               bf::Adjustment("000100", "20200101", "300", "3", "1")});
        Make(records::Receipt, {bf::Receipt("000100", "20260105", {"", "", "50", "5"})});
        // The invoice's 200 is made up by its two lines: 2 at 50.00 for a product and 1 at 100.00
        // booked to account 6300. With the 20 on top, 220 is owed to the supplier.
        Make(records::Sinvoice, {bf::SupplierInvoice("000010", "A100", "20261201", "200", "20")});
        Make(records::SinvProd,
             {Record(
                 records::SinvProd,
                 {{"INVNUM", "A100"}, {"PRODCODE", "FR100"}, {"QTY", "    2.00"}, {"PRICE", "   50.00"}})});
        Make(records::SinvServ,
             {Record(records::SinvServ,
                     {{"INVNUM", "A100"}, {"GLCODE", "6300"}, {"QTY", "   1"}, {"PRICE", "  100.00"}})});
        Make(records::Expense, {bf::Expense("000010", "20260710", "33", "3", "6100"),
                                bf::Expense("000010", "20260711", "9", "0", "6999")}); // no such account
        Make(records::Sadjust, {bf::SupplierAdjustment("000010", "20261105", "11", "0", "0", "1", "6200"),
                                bf::SupplierAdjustment("000010", "20250901", "500", "0", "1")});
        // This payment is later than the day of the run but still counts, because block 1 runs to
        // the end of June 2027.
        Make(records::Spayment, {bf::SupplierPayment("000010", "20270105", "44", "0")});
        Make(records::Posting,
             {Posting("20251201", "T", "6100", "2110", "70"), Posting("20270201", "T", "4010", "4010", "5"),
              Posting("20261120", "F", "0500", "6100", "8")});
    }
    // Stages are added to those of earlier runs, so a test that checks them does so after its
    // first run.
    void Run() {
        supervisor::RebuildLedger("20261214", [this](const std::string& s) { stages.push_back(s); });
        EXPECT_FALSE(ended());
        EXPECT_FALSE(core::IsFileOpen(core::kUpdateLockFile));
        EXPECT_FALSE(core::IsFileOpen(core::kGstRateFile));
    }
    std::map<std::string, std::string> Ledger() {
        std::map<std::string, std::string> byCode;
        for (const auto& r : StoredRecords("genled"))
            byCode[records::Genled.get(r, "CODE")] = r;
        return byCode;
    }
    // Months count from July, so 1 is July and 12 is June. Block 3 starts at 291 and not 288
    // because three characters lie between it and block 2: June of block 2 starts at 144 + 26 +
    // 144 = 314 and ends at 325, and July of block 3 starts at 291 + 26 + 12 = 329.
    static std::string CellOf(const std::string& record, int block, int month) {
        const int offset = block == 1 ? 0 : block == 2 ? 144 : 291;
        return records::Mid(record, offset + 26 + 12 * month, 12);
    }
    V stages;
};

} // namespace supervisor_tests
