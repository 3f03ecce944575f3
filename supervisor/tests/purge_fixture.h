/*
 * Fills a data folder for either side of the purge, runs PurgeBefore on it and gives the tests
 * ways to compare what is left. A test calls MakeCustomerSide, MakeSupplierTables or both,
 * replaces single tables where its case needs other records, then calls Purge. Afterwards it looks
 * at the remaining numbers, the recomputed balances or the bytes of the whole folder. The bytes
 * have to be taken before the purge, since ExpectUnchanged compares the folder with that earlier
 * copy.
 */
#pragma once
// The purge's tests: the customer and supplier sides' tables with documents before and after the
// cut-off of 30-06-2026, and the folder's bytes to compare.
#include <cerrno>
#include <filesystem>
#include <map>
#include <random>
#include <set>
#include <signal.h>
#include <string>
#include <unistd.h>
#include <vector>

#include "core/document_counters.h"
#include "core/formats.h"
#include "core/numbered_files.h"
#include "core/purge_cut_offs.h"
#include "core/run_state.h"
#include "core/table_access.h"
#include "core/tests/within_update.h"
#include "core/update_lock.h"
#include "platform/table/file_io.h"
#include "platform/table/table_check.h"
#include "records/genled.h"
#include "records/invdeliv.h"
#include "records/invprod.h"
#include "records/invserv.h"
#include "records/job.h"
#include "records/posting.h"
#include "records/prodmore.h"
#include "records/product.h"
#include "records/quote.h"
#include "records/sinvprod.h"
#include "records/sinvserv.h"
#include "records/sorder.h"
#include "records/sordprod.h"
#include "records/sordserv.h"
#include "records/supplier.h"
#include "records/task.h"
#include "supervisor/balance_runs.h"
#include "supervisor/ledger_rebuild.h"
#include "supervisor/purge.h"
#include "supervisor/tests/balance_fixture.h"
#include "supervisor/tests/run_fixture.h"
#include "testing/child_process.h"

namespace supervisor_tests {

namespace bf = balance_fixture;
using testing_support::Record;
using V = std::vector<std::string>;

// The number is enough here, as a line stays or goes with the document that bears its number.
inline std::string Line(const records::Layout& layout, const std::string& number) {
    return Record(layout, {{"INVNUM", number}});
}

// The defaults describe a job not yet invoiced, which stays whatever its date. To be removable a
// job needs both a worksheet and an invoice number, or type "2" for a quote job, and no remaining
// document that names it.
inline std::string Job(const std::string& number, const std::string& date, const std::string& customer,
                       const std::string& worksheet, const std::string& invoice = "",
                       const std::string& type = "0") {
    return Record(records::Job, {{"JOBNUM", number},
                                 {"JOBTYPE", type},
                                 {"DATE", date},
                                 {"CUSTCODE", customer},
                                 {"WKSHTNUM", worksheet},
                                 {"INVOICENUM", invoice}});
}

inline std::string Task(const std::string& job, const std::string& task) {
    return Record(records::Task, {{"JOBNUM", job}, {"TASKNUM", task}});
}

// The document or job number at position 2 of each record.
inline V Numbers(const V& rows) {
    V numbers;
    // Position 1 holds the deletion mark, so the number starts at 2. Blanks are kept: supplier
    // invoice 1234 comes back as "1234    ".
    for (const auto& r : rows)
        numbers.push_back(records::Mid(r, 2, 8));
    return numbers;
}

// A record starting with '*' is deleted but still in the file until the table is packed. Leaving
// those out lets a table be compared by content, whether or not it has been packed.
inline V Live(const V& rows) {
    V live;
    for (const auto& r : rows)
        if (r[0] != '*') live.push_back(r);
    return live;
}

class PurgeTest : public supervisor_tests::SupervisorRunTest {
  protected:
    void MakeCustomerSide() {
        // 0.10 and -0.11 lie on either side of the smallest balance carried forward: 000200 gets
        // no balance forward, 000300 does.
        Make(records::Customer, {bf::Customer("000100", "Framers Guild", {"", "", "", "-125.40"}),
                                 bf::Customer("000200", "Small Change", {"", "", "", "0.10"}),
                                 bf::Customer("000300", "Tiny Credit", {"", "", "", "-0.11"})});
        Make(records::Product, {});
        Make(records::Prodmore, {});
        Make(records::Supplier, {});
        // The cut-off day itself belongs to the period: the adjustment of 20260630 is removed, the
        // one of 20260701 stays.
        Make(records::Adjust, {bf::Adjustment("000100", "20260101", "100", "0"),
                               bf::Adjustment("000100", "20260701", "7", "0"),
                               bf::Adjustment("000200", "        ", "0.10", "0"), // blank date: purged
                               bf::Adjustment("000300", "20260630", "-0.11", "0")});
        // Only 00000001 goes. 00000005 is kept by its date, the three between by their kind or
        // their unfinished flag although they lie in the period.
        Make(records::Invoice, {
                                   bf::Invoice("00000001", "000100", "20260301", "0", "0", "100", "10"),
                                   bf::Invoice("00000002", "000100", "20260302", "1", "0", "50", "5"),
                                   bf::Invoice("00000003", "000100", "20260303", "2", "0", "60", "6"),
                                   bf::Invoice("00000004", "000100", "20260304", "0", "1", "70", "7"),
                                   bf::Invoice("00000005", "000100", "20260801", "0", "0", "80", "8"),
                               });
        V lines, services, deliveries;
        for (const char* n : {"00000001", "00000002", "00000003", "00000004", "00000005"}) {
            // Two product lines to an invoice, so a purge that stopped at the first match would
            // leave one behind.
            lines.push_back(Line(records::Invprod, n));
            lines.push_back(Line(records::Invprod, n));
            services.push_back(Line(records::Invserv, n));
            deliveries.push_back(Record(records::Invdeliv, {{"INVNUM", n}, {"FLAG", "0"}}));
        }
        Make(records::Invprod, lines);
        Make(records::Invserv, services);
        Make(records::Invdeliv, deliveries);
        // Worksheet order puts the later job first. The earlier one is done with: worked and invoiced.
        Make(records::Job, {Job("00000010", "20260801", "000100", "000001"),
                            Job("00000011", "20260115", "000100", "000002", "00000001"),
                            Job("00000012", "20260101", "*STOCK", "000003")});
        // Job 00000011 has two tasks, and both must go with it.
        Make(records::Task, {Task("00000010", "01"), Task("00000011", "01"), Task("00000011", "02"),
                             Task("00000012", "01")});
        Make(records::Receipt, {bf::Receipt("000100", "20260401", {"", "", "300", "35.40"}),
                                bf::Receipt("000100", "20260702", {"", "", "", "1"})});
        Make(records::Quote, {});
        // Counter 11 stands at 5, written as the programs write number.dat: within an update.
        core_tests::WithinUpdate lock;
        core::OpenDataFile("number", 3, 4);
        // From 5, the two balances forward take 00000006 and 00000007, and the counter ends at 7.
        core::WriteFileLong(3, 11, 5);
        core::CloseFile(3);
    }
    // Each customer's four buckets as the balance run works them out from the transactions.
    std::map<std::string, V> Balances() {
        // The balance run writes its results into the customer table, so calling this changes the
        // folder. The tables are closed again before the records are read back.
        core::OpenTable("customer", 1, "CODE", 1);
        core::OpenTable("Supplier", 2, "CODE", 2);
        supervisor::RecomputeCustomerBalances("", false, {});
        core::CloseAllTables();
        std::map<std::string, V> balances;
        for (const auto& r : StoredRecords("customer")) {
            V buckets;
            // The order fixes the index the tests use: [3] is DAYS90. Values stay as stored text,
            // such as "      0.10".
            for (const char* f : {"CURRENT", "DAYS30", "DAYS60", "DAYS90"})
                buckets.push_back(records::Customer.get(r, f));
            balances[records::Customer.get(r, "CODE")] = buckets;
        }
        return balances;
    }
    // Every file of the data folder by name, with its bytes.
    std::map<std::string, std::string> FolderBytes() {
        std::map<std::string, std::string> bytes;
        for (const auto& e : std::filesystem::directory_iterator(folder.path()))
            bytes[e.path().filename().string()] = folder.readFile(e.path().filename().string());
        return bytes;
    }
    // Every file of `before` holds what it held (the update lock's files aside).
    void ExpectUnchanged(const std::map<std::string, std::string>& before) {
        // Goes by the names in `before`, so a file added since then does not count as a change.
        for (const auto& [name, content] : before)
            if (name != "Update.tst" && name != "Update.jnl") {
                EXPECT_EQ(folder.readFile(name), content) << name;
            }
    }
    // The supplier 000010 with no transactions.
    void MakeSupplierTables() {
        Make(records::Supplier,
             {Record(records::Supplier, {{"CODE", "000010"}, {"NAME", "Moulding Mills"}})});
        for (const auto* layout : {&records::Sadjust, &records::Sinvoice, &records::SinvProd,
                                   &records::SinvServ, &records::Spayment, &records::Expense,
                                   &records::Sorder, &records::SordProd, &records::SordServ})
            Make(*layout, {});
    }
    // Returns the refusal or warning text, empty when the run went through without one. The
    // default cut-off is the latest day accepted while the clock stands in the financial year from
    // 01-07-2026. Tests in which the run ends the program call PurgeBefore directly.
    std::string Purge(bool customers, bool suppliers, bool invoicesOnly = false,
                      const std::string& cutOff = "20260630") {
        supervisor::PurgeChoice choice;
        choice.cutOff = cutOff;
        choice.customers = customers;
        choice.suppliers = suppliers;
        choice.invoicesOnly = invoicesOnly;
        // Cleared for each run, so `shown` holds the texts of the last one alone.
        shown.clear();
        const std::string result =
            supervisor::PurgeBefore(choice, [this](const std::string& s) { shown.push_back(s); });
        EXPECT_FALSE(core::IsFileOpen(core::kUpdateLockFile));
        return result;
    }
    V shown;
};

inline std::string ForwardRecord(const std::string& code, const std::string& total,
                                 const std::string& number) {
    // `total` must come already 10 wide, like "   -125.40". The part before `number` is 1 + 6 + 16
    // + 10 + 10 + 32 + 2 = 77 characters, the length to which the killed-run test cuts Adjust
    // records to leave the drawn number out. The dates are fixed, so this matches purges to
    // 30-06-2026 only.
    return " " + code + "2026063020260630" + total + "      0.00" +
           core::PadRight("Balance at 30-06-2026", 32) + "13" + number + "   ";
}

} // namespace supervisor_tests
