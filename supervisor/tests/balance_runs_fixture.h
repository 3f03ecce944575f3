/*
 * Runs the customer balance run over a small set of accounts and gives back what it stored,
 * reported and listed. The records are plain members, so a test changes them first, then calls
 * MakeCustomerTables, then RunCustomers, and reads the outcome with StoredCustomer and BucketsOf.
 * A test that needs its own hooks calls OpenAccounts, the run and CloseAllTables itself. The
 * records are chosen so that each account shows a different outcome of the run.
 */
#pragma once
// The balance runs' tests: five customers with their documents, the run's progress and check list
// kept.
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <signal.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "core/formats.h"
#include "core/gst_rates.h"
#include "core/table_access.h"
#include "core/tests/catalogue_tables.h"
#include "core/update_lock.h"
#include "platform/table/file_io.h"
#include "records/adjust.h"
#include "records/customer.h"
#include "records/expense.h"
#include "records/invoice.h"
#include "records/receipt.h"
#include "records/sadjust.h"
#include "records/sinvoice.h"
#include "records/spayment.h"
#include "records/supplier.h"
#include "supervisor/balance_runs.h"
#include "supervisor/tests/balance_fixture.h"
#include "supervisor/tests/run_fixture.h"

namespace supervisor_tests {

using testing_support::Record;
using V = std::vector<std::string>;

// Ten wide like the bucket columns, so the result can be compared with a raw field.
inline std::string Money(double amount) {
    return core::FormatMoney(amount, 10);
}

// 14-12-2026: months from 1 Dec, 1 Nov, 1 Oct, 1 Sep.
class BalanceRunsTest : public supervisor_tests::SupervisorRunTest {
  protected:
    // Writes the members as they stand at this call; later changes to them do not reach the
    // tables. The supplier table is empty but has to exist, because OpenAccounts opens it as well.
    void MakeCustomerTables() {
        Make(records::Customer, customers);
        Make(records::Adjust, adjustments);
        Make(records::Invoice, invoices);
        Make(records::Receipt, receipts);
        Make(records::Supplier, {});
    }
    void OpenAccounts() {
        core::OpenTable("customer", 1, "CODE", 1);
        core::OpenTable("Supplier", 2, "CODE", 2);
    }
    // Returns the run's failure text, empty when it succeeded. Progress and listed lines are
    // appended, so a test that runs twice clears them in between if it compares them.
    std::string RunCustomers(const std::string& chosen = "", bool lastMonth = true) {
        OpenAccounts();
        supervisor::BalanceRunHooks hooks;
        hooks.progress = [this](const std::string& text) { progress.push_back(text); };
        hooks.checkLine = [this](const std::string& line) { listed.push_back(line); };
        const std::string failure = supervisor::RecomputeCustomerBalances(chosen, lastMonth, hooks);
        core::CloseAllTables();
        return failure;
    }
    std::string StoredCustomer(const std::string& code) {
        for (const auto& r : StoredRecords("customer"))
            if (records::Customer.get(r, "CODE") == code) return r;
        // ADD_FAILURE marks the test failed but lets it go on, so the caller gets an empty record.
        ADD_FAILURE() << code;
        return {};
    }
    // Gives the fields as stored text, current first, so a blank bucket is not equal to a zero
    // one.
    V BucketsOf(const std::string& record, bool lastMonth = false) {
        V out;
        static const V now = {"CURRENT", "DAYS30", "DAYS60", "DAYS90"};
        static const V last = {"LMCURRENT", "LMDAYS30", "LMDAYS60", "LMDAYS90"};
        for (const auto& f : lastMonth ? last : now)
            out.push_back(records::Customer.get(record, f));
        return out;
    }

    // 000400 is 0.01 off its invoice of 50.00, within the tolerance, and so is corrected but not
    // listed. 000500 has the right total of 70 in the wrong bucket: it becomes 30 and 40 and is
    // not listed either.
    V customers = {
        balance_fixture::Customer("000100", "Framers Guild", {"", "", "", ""}),
        balance_fixture::Customer("000200", "Asleep Pty Ltd", {"5", "", "", ""}, "X"),
        balance_fixture::Customer("000300", "No Business", {"100", "", "", ""}),
        balance_fixture::Customer("000400", "Nearly Right", {"50.01", "", "", ""}),
        balance_fixture::Customer("000500", "Two Months", {"70", "", "", ""}),
    };
    // The 999 belongs to the inactive account, where it would show at once if that account were
    // recomputed.
    V adjustments = {
        balance_fixture::Adjustment("000100", "20261205", "100", "3"),
        balance_fixture::Adjustment("000100", "20261115", "50", "2"),
        balance_fixture::Adjustment("000200", "20261205", "999", "0"),
    };
    V invoices = {
        balance_fixture::Invoice("00000001", "000100", "20261201", "0", "0", "100.00", "10.00"),
        balance_fixture::Invoice("00000002", "000100", "20261201", "1", "0", "500.00",
                                 "50.00"), // consignment
        balance_fixture::Invoice("00000003", "000100", "20261201", "2", "0", "600.00", "60.00"), // proforma
        balance_fixture::Invoice("00000004", "000100", "20261201", "0", "1", "700.00", "70.00"), // unfinished
        balance_fixture::Invoice("00000005", "000400", "20261210", "0", "0", "50.00", "0.00"),
        balance_fixture::Invoice("00000006", "000500", "20261205", "0", "0", "30.00", "0.00"),
        balance_fixture::Invoice("00000007", "000500", "20261120", "0", "0", "40.00", "0.00"),
    };
    // In December the 20 comes off 90 days, leaving 100 + 50 - 20 = 130. The 10 makes 60 days -10,
    // which then moves to the oldest bucket: 120.
    V receipts = {
        balance_fixture::Receipt("000100", "20261010", {"", "", "20", ""}),
        balance_fixture::Receipt("000100", "20261203", {"", "10", "", ""}),
    };
    V progress, listed;
};

} // namespace supervisor_tests
