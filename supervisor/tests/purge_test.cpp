#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "core/document_counters.h"
#include "core/formats.h"
#include "core/ledger_carry.h"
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
#include "supervisor/tests/purge_fixture.h"
#include "supervisor/tests/run_fixture.h"
#include "testing/child_process.h"
#include "testing/engine_messages.h"

namespace {

using namespace supervisor_tests;

TEST_F(PurgeTest, TheCustomerSideRemovesThePeriodAndCarriesEachBalanceForward) {
    MakeCustomerSide();
    EXPECT_EQ(Purge(true, false), "");
    EXPECT_FALSE(ended());

    // 100 + 110 (the standard invoice only) - 335.40 = -125.40; 0.10 stays below the threshold;
    // -0.11 is carried.
    const V adjustments = StoredRecords("Adjust");
    ASSERT_EQ(adjustments.size(), 3u); // packed: the removed ones are gone from the file
    EXPECT_EQ(records::Adjust.get(adjustments[0], "DATE"), "20260701");
    EXPECT_EQ(adjustments[1], ForwardRecord("000100", "   -125.40", "00000006"));
    EXPECT_EQ(adjustments[2], ForwardRecord("000300", "     -0.11", "00000007"));
    core::OpenDataFile("number", 3, 4);
    EXPECT_EQ(core::ReadFileLong(3, 11), 7);
    core::CloseFile(3);

    // The consignment, proforma and unfinished invoices of the period are still in use: they stay
    // with their lines.
    EXPECT_EQ(Numbers(StoredRecords("Invoice")), V({"00000002", "00000003", "00000004", "00000005"}));
    EXPECT_EQ(Numbers(StoredRecords("Invprod")), V({"00000002", "00000002", "00000003", "00000003",
                                                    "00000004", "00000004", "00000005", "00000005"}));
    EXPECT_EQ(Numbers(StoredRecords("Invserv")), V({"00000002", "00000003", "00000004", "00000005"}));
    EXPECT_EQ(Numbers(StoredRecords("Invdeliv")), V({"00000002", "00000003", "00000004", "00000005"}));
    EXPECT_EQ(Numbers(StoredRecords("Job")), V({"00000010", "00000012"})); // later job and stock job stay
    EXPECT_EQ(Numbers(StoredRecords("Task")), V({"00000010", "00000012"}));
    EXPECT_EQ(StoredRecords("receipt").size(), 1u);
    EXPECT_EQ(shown, V({core::PadRight("Framers Guild", 32), core::PadRight("Small Change", 32),
                        core::PadRight("Tiny Credit", 32), "Packing files ..."}));
    // No copy is left beside the tables.
    for (const auto& e : std::filesystem::directory_iterator(folder.path()))
        EXPECT_NE(e.path().filename().string().rfind(".purge", 0), 0u) << e.path();
}

// The balances forward take the counter's next numbers in customer order, going on from 1 after
// 99999999, and the counter keeps the last.
TEST_F(PurgeTest, TheBalancesForwardTakeTheCountersNextNumbersInTurn) {
    struct Case {
        std::int32_t stored;
        const char *first, *second;
        std::int32_t after;
    };
    for (const Case& k : {Case{0, "00000001", "00000002", 2}, Case{99999998, "99999999", "00000001", 1},
                          Case{99999999, "00000001", "00000002", 2}}) {
        MakeCustomerSide();
        {
            core_tests::WithinUpdate lock; // number.dat written as the programs write it
            core::OpenDataFile("number", 3, 4);
            core::WriteFileLong(3, 11, k.stored);
            core::CloseFile(3);
        }
        EXPECT_EQ(Purge(true, false), "");
        const V adjustments = StoredRecords("Adjust");
        ASSERT_EQ(adjustments.size(), 3u);
        EXPECT_EQ(adjustments[1], ForwardRecord("000100", "   -125.40", k.first)) << k.stored;
        EXPECT_EQ(adjustments[2], ForwardRecord("000300", "     -0.11", k.second)) << k.stored;
        core::OpenDataFile("number", 3, 4);
        EXPECT_EQ(core::ReadFileLong(3, 11), k.after) << k.stored;
        core::CloseFile(3);
    }
}

// The run reads each table whole: its calls grow with the tables' bytes, not with the customers,
// where a seek and walk of each table per customer cost some forty calls a customer.
TEST_F(PurgeTest, ItsCallsDoNotGrowWithTheCustomers) {
    auto callsFor = [&](int customers) {
        V rows, adjustments, invoices, lines, receipts;
        for (int n = 1; n <= customers; ++n) {
            const std::string code = core::ZeroPad(std::to_string(n), 6);
            const std::string number = core::ZeroPad(std::to_string(n), 8);
            rows.push_back(bf::Customer(code, "Customer " + code, {"", "", "", ""}));
            adjustments.push_back(bf::Adjustment(code, "20260101", "5", "0"));
            invoices.push_back(bf::Invoice(number, code, "20260301", "0", "0", "100", "10"));
            lines.push_back(Line(records::Invprod, number));
            receipts.push_back(bf::Receipt(code, "20260401", {"", "", "", "50"}));
        }
        Make(records::Customer, rows);
        Make(records::Adjust, adjustments);
        Make(records::Invoice, invoices);
        Make(records::Invprod, lines);
        Make(records::Receipt, receipts);
        for (const auto* layout : {&records::Product, &records::Prodmore, &records::Supplier, &records::Invserv,
                                   &records::Invdeliv, &records::Job, &records::Task, &records::Quote})
            Make(*layout, {});
        const table::IoCallCounts before = table::IoCalls();
        EXPECT_EQ(Purge(true, false), "");
        const uint64_t calls = (table::IoCalls() - before).Total();
        EXPECT_EQ(StoredRecords("Adjust").size(), static_cast<size_t>(customers)); // one balance forward each
        return calls;
    };
    const uint64_t few = callsFor(10), many = callsFor(200);
    EXPECT_LT(many, few + 190) << few << " calls for 10 customers, " << many << " for 200";
}

TEST_F(PurgeTest, ASecondRunWithTheSameCutOffChangesNoBalance) {
    MakeCustomerSide();
    Purge(true, false);
    const auto balancesAfterFirst = Balances();
    Purge(true, false);
    EXPECT_EQ(Balances(), balancesAfterFirst);
    const V adjustments = StoredRecords("Adjust");
    ASSERT_EQ(adjustments.size(), 3u);
    EXPECT_EQ(adjustments[1], ForwardRecord("000100", "   -125.40", "00000008"));
}

TEST_F(PurgeTest, TheRecomputedBalancesAreTheSameBeforeAndAfter) {
    MakeCustomerSide();
    auto before = Balances();
    Purge(true, false);
    auto after = Balances();
    // 000200's 0.10 is below the smallest balance carried forward: it goes with its records.
    EXPECT_EQ(before["000200"][3], "      0.10");
    EXPECT_EQ(after["000200"][3], "      0.00");
    before.erase("000200");
    after.erase("000200");
    EXPECT_EQ(after, before);
}

// Another desk's work while it has Invoice open: opened once `go` is raised (at once without one),
// `opened` raised, kept open until `done` is raised. 0 when it opened.
int InvoiceOpenAtADesk(const std::string& prefix, table_tests::Signal* go, table_tests::Signal& opened,
                       table_tests::Signal& done) {
    if (go) go->waitFor();
    table::Code4* cb = table::code4initVB();
    table::Data4* d = table::d4open(cb, prefix + "Invoice");
    opened.raise();
    done.waitFor();
    table::code4initUndo(cb);
    return d ? 0 : 1;
}

TEST_F(PurgeTest, ATableOpenAtAnotherDeskStopsTheRunBeforeAnything) {
    MakeCustomerSide();
    const std::map<std::string, std::string> bytes = FolderBytes();
    table_tests::Signal opened, done;
    table_tests::Child other([&] { return InvoiceOpenAtADesk(folder.prefix(), nullptr, opened, done); });
    opened.waitFor();
    EXPECT_EQ(Purge(true, true), "No other users can be on system!");
    done.raise();
    EXPECT_EQ(other.wait(), 0);
    ExpectUnchanged(bytes);
}

// The purge's own open of a table it rewrites, after its check that no desk has one open: the
// moment a desk starting a save opens Invoice in the tests below.
std::function<void()> beforeOwnInvoiceOpen;
int invoiceOpens = 0;
int OpenMeetingADesk(const char* path, int flags, mode_t mode) {
    const std::string p(path);
    if (p.size() >= 12 && core::UpperCase(p.substr(p.size() - 12)) == "/INVOICE.DBF" && ++invoiceOpens == 2 &&
        beforeOwnInvoiceOpen)
        beforeOwnInvoiceOpen();
    return table::DefaultFileOps().open(path, flags, mode);
}

// A desk that opens Invoice between the purge's check and the purge's own open (a save started as
// the purge starts) is met as a desk on the system: the purge refuses with nothing changed and the
// program goes on; once the desk is gone the purge runs.
TEST_F(PurgeTest, ADeskOpeningATableAsThePurgeStartsStopsItAndTheProgramGoesOn) {
    MakeCustomerSide();
    std::map<std::string, std::string> bytes = FolderBytes();
    table_tests::Signal go, opened, done;
    table_tests::Child desk([&] { return InvoiceOpenAtADesk(folder.prefix(), &go, opened, done); });
    invoiceOpens = 0;
    beforeOwnInvoiceOpen = [&] {
        go.raise();
        opened.waitFor();
    };
    table::FileOps ops = table::DefaultFileOps();
    ops.open = OpenMeetingADesk;
    table::SetFileOps(ops);
    const std::string refused = Purge(true, false);
    table::SetFileOps(table::DefaultFileOps());
    beforeOwnInvoiceOpen = nullptr;
    done.raise();
    EXPECT_EQ(desk.wait(), 0);
    EXPECT_EQ(refused, "No other users can be on system!");
    EXPECT_EQ(invoiceOpens, 2) << "the desk came between the check and the purge's own open";
    EXPECT_FALSE(ended());
    ExpectUnchanged(bytes);

    EXPECT_EQ(Purge(true, false), "");
    EXPECT_FALSE(ended());
    EXPECT_NE(folder.readFile("Invoice.dbf"), bytes["Invoice.dbf"]) << "the period's invoices are gone";
}

TEST_F(PurgeTest, TheSupplierSideWithAndWithoutInvoicesOnly) {
    for (bool invoicesOnly : {false, true}) {
        const auto& s = records::Supplier;
        Make(records::Customer, {});
        Make(records::Supplier, {Record(s, {{"CODE", "000010"}, {"NAME", "Moulding Mills"}}),
                                 Record(s, {{"CODE", "000020"}, {"NAME", "Glass Works"}})});
        Make(records::Sadjust, {bf::SupplierAdjustment("000010", "20260101", "40", "0")});
        // Both suppliers numbered an invoice 1234; the second one's stays.
        Make(records::Sinvoice, {bf::SupplierInvoice("000010", "1234", "20260201", "100", "10"),
                                 bf::SupplierInvoice("000010", "U0000001", "20260202", "20", "2"),
                                 bf::SupplierInvoice("000020", "1234", "20260801", "5", "0"),
                                 bf::SupplierInvoice("000010", "777", "20260203", "1", "0")});
        Make(records::SinvProd, {Line(records::SinvProd, "1234"), Line(records::SinvProd, "U0000001"),
                                 Line(records::SinvProd, "777")});
        Make(records::SinvServ, {Line(records::SinvServ, "777")});
        Make(records::Spayment, {bf::SupplierPayment("000010", "20260301", "50", "0")});
        Make(records::Expense, {bf::Expense("000010", "20260401", "9.40")});
        // A completed order, every line received.
        Make(records::Sorder, {Record(records::Sorder, {{"ORDERNUM", "00000001"},
                                                        {"SUPPCODE", "000010"},
                                                        {"DATE", "20260105"},
                                                        {"FINDATE", "20260201"}})});
        Make(records::SordProd,
             {Record(records::SordProd,
                     {{"ORDNUM", "00000001"}, {"PRODCODE", "FR100"}, {"DELIVDATE", "20260201"}})});
        Make(records::SordServ,
             {Record(records::SordServ, {{"ORDNUM", "00000001"}, {"DELIVDATE", "20260201"}})});
        {
            core_tests::WithinUpdate lock; // number.dat written as the programs write it
            core::OpenDataFile("number", 3, 4);
            core::WriteFileLong(3, 12, 20);
            core::CloseFile(3);
        }

        EXPECT_EQ(Purge(false, true, invoicesOnly), "");
        const auto& i = records::Sinvoice;
        V invoices;
        for (const auto& r : StoredRecords("Sinvoice"))
            invoices.push_back(i.get(r, "SUPPCODE") + core::Trim(i.get(r, "INVNUM")));
        // The unfinished one stays, whatever its date.
        EXPECT_EQ(invoices, V({"000010U0000001", "0000201234"}));
        // The kept invoices keep the lines of their numbers; the others' lines go.
        EXPECT_EQ(Numbers(StoredRecords("SinvProd")), V({"1234    ", "U0000001"}));
        EXPECT_EQ(StoredRecords("SinvServ").size(), 0u);
        const V adjustments = StoredRecords("Sadjust");
        if (invoicesOnly) {
            EXPECT_EQ(adjustments.size(), 1u);
            EXPECT_EQ(StoredRecords("Spayment").size(), 1u);
            EXPECT_EQ(StoredRecords("Expense").size(), 1u);
            EXPECT_EQ(StoredRecords("Sorder").size(), 1u);
            EXPECT_EQ(StoredRecords("SordProd").size(), 1u);
        } else {
            // 40 + 110 + 1 - 50 + 9.40 = 110.40 (the unfinished invoice stays and counts on its
            // own), current, ledger 1010, counter 12.
            ASSERT_EQ(adjustments.size(), 1u);
            EXPECT_EQ(adjustments[0], " 0000102026063020260630    110.40      0.00" +
                                          core::PadRight("Balance at 30-06-2026", 32) + "10101000000021   ");
            EXPECT_EQ(StoredRecords("Spayment").size(), 0u);
            EXPECT_EQ(StoredRecords("Expense").size(), 0u);
            EXPECT_EQ(StoredRecords("Sorder").size(), 0u);
            EXPECT_EQ(StoredRecords("SordProd").size(), 0u);
            EXPECT_EQ(StoredRecords("SordServ").size(), 0u);
        }
        EXPECT_EQ(shown, V({"000010 " + core::PadRight("Moulding Mills", 30), "000020 " + core::PadRight("Glass Works", 30)}));
    }
}

// A run killed at any moment leaves every table whole: its old records or its purged ones.
TEST_F(PurgeTest, AKilledRunLeavesEachTableOldOrPurged) {
    MakeCustomerSide();
    const V tables = {"Adjust", "Invoice", "Invprod", "Invserv", "Invdeliv", "Job", "Task", "receipt"};
    std::map<std::string, V> before, after;
    for (const auto& t : tables)
        before[t] = Live(StoredRecords(t));
    const std::string snapshot = folder.path().string() + "-snapshot";
    std::filesystem::remove_all(snapshot);
    std::filesystem::copy(folder.path(), snapshot, std::filesystem::copy_options::recursive);
    Purge(true, false);
    for (const auto& t : tables)
        after[t] = Live(StoredRecords(t));

    std::mt19937 random(7);
    for (int round = 0; round < 6; ++round) {
        std::filesystem::remove_all(folder.path());
        std::filesystem::copy(snapshot, folder.path(), std::filesystem::copy_options::recursive);
        const pid_t pid = ::fork();
        if (pid == 0) {
            core::CodeBaseHandle = table::code4initVB();
            supervisor::PurgeBefore(supervisor::PurgeChoice{"20260630", true, false, false}, {});
            ::_exit(0);
        }
        ::usleep(static_cast<useconds_t>(random() % 40000));
        ::kill(pid, SIGKILL);
        table_tests::WaitForExit(pid);
        // The next program's start rolls a dead update back: the indexes as sound as their tables,
        // none left for an open to rebuild.
        core::RollBackInterruptedUpdate();
        for (const auto& t : tables)
            EXPECT_EQ(table::CheckTable(folder.prefix() + t).repairOnOpen.find("rebuilds the index"),
                      std::string::npos)
                << t << " round " << round << ": " << table::CheckTable(folder.prefix() + t).repairOnOpen;
        for (const auto& t : tables) {
            const V now = Live(StoredRecords(t));
            // The balance-forward numbers depend on when the counter was drawn: compare the rest.
            auto strip = [&](V rows) {
                if (t == "Adjust")
                    for (auto& r : rows)
                        r = r.substr(0, 77);
                return rows;
            };
            EXPECT_TRUE(strip(now) == strip(before[t]) || strip(now) == strip(after[t])) << t << " round " << round;
        }
        // Each table checks clean once its next opening has brought the index up to date.
        for (const auto& t : tables) {
            table::Code4* cb = table::code4initVB();
            table::Data4* d = table::d4open(cb, folder.prefix() + t);
            EXPECT_NE(table::i4open(d, folder.prefix() + t), nullptr) << t;
            table::code4initUndo(cb);
            const table::TableCheck check = table::CheckTable(folder.prefix() + t);
            EXPECT_TRUE(check.ok()) << t << " round " << round;
        }
    }
    std::filesystem::remove_all(snapshot);
}

// A run killed as its copies take the tables' names, once the first, the second or the fifth
// table has its new file and index in place: the next start rolls its update back, and every
// table checks clean, its index as sound as itself, none left for an open to rebuild.
TEST_F(PurgeTest, ARunRolledBackLeavesEveryIndexAsSoundAsItsTable) {
    MakeCustomerSide();
    const V tables = {"Adjust", "Invoice", "Invprod", "Invserv", "Invdeliv", "Job", "Task", "receipt"};
    const std::string snapshot = folder.path().string() + "-snapshot";
    std::filesystem::remove_all(snapshot);
    std::filesystem::copy(folder.path(), snapshot, std::filesystem::copy_options::recursive);
    for (int movedIn : {1, 2, 5}) {
        SCOPED_TRACE(std::to_string(movedIn) + " tables moved in");
        std::filesystem::remove_all(folder.path());
        std::filesystem::copy(snapshot, folder.path(), std::filesystem::copy_options::recursive);
        const int died =
            table_tests::Child([&] {
                static int left;
                left = movedIn;
                table::FileOps ops = table::DefaultFileOps();
                ops.rename = [](const char* from, const char* to) {
                    const int rc = table::DefaultFileOps().rename(from, to);
                    const std::string_view f(from), t(to);
                    if (t.ends_with(".tix") && f.find(core::kPurgeCopyPrefix) != f.npos &&
                        t.find(core::kPurgeCopyPrefix) == t.npos && --left == 0)
                        ::raise(SIGKILL);
                    return rc;
                };
                table::SetFileOps(ops);
                core::CodeBaseHandle = table::code4initVB();
                supervisor::PurgeBefore(supervisor::PurgeChoice{"20260630", true, false, false}, {});
                return 0;
            }).wait();
        ASSERT_EQ(died, -SIGKILL);
        core::RollBackInterruptedUpdate();
        EXPECT_NE(folder.readFile("TableRepair.log").find("Update.jnl: rolled back"), std::string::npos);
        for (const auto& t : tables) {
            const table::TableCheck check = table::CheckTable(folder.prefix() + t);
            EXPECT_TRUE(check.ok()) << t;
            EXPECT_EQ(check.repairOnOpen, "") << t;
        }
    }
    std::filesystem::remove_all(snapshot);
}

// A run killed while it writes its copies leaves its copy folder behind. The next start of a program
// clears it and says so in the log, unless another desk holds the update lock: a purge running
// there (on another machine, its process number means nothing here) holds it for as long as its
// folder lives.
TEST_F(PurgeTest, TheNextStartClearsTheCopiesOfAPurgeThatDiedButNotThoseOfALiveOne) {
    MakeCustomerSide();
    table_tests::Child purge([] {
        core::CodeBaseHandle = table::code4initVB();
        table::FileOps ops = table::DefaultFileOps();
        // Killed as it makes the second file of its copies, a table already copied.
        ops.open = [](const char* path, int flags, mode_t mode) {
            static int made = 0;
            if (std::string(path).find("/.purge-") != std::string::npos && (flags & O_CREAT) && ++made == 2)
                ::raise(SIGKILL);
            return table::DefaultFileOps().open(path, flags, mode);
        };
        table::SetFileOps(ops);
        supervisor::PurgeBefore(supervisor::PurgeChoice{"20260630", true, false, false}, {});
        return 0;
    });
    ASSERT_EQ(purge.wait(), -SIGKILL);
    auto copyFolders = [&] {
        V names;
        for (const auto& e : std::filesystem::directory_iterator(folder.path()))
            if (e.path().filename().string().starts_with(".purge-")) names.push_back(e.path().filename().string());
        return names;
    };
    const V left = copyFolders();
    ASSERT_EQ(left.size(), 1u);
    auto log = [&] {
        return std::filesystem::exists(folder.path() / "TableRepair.log") ? folder.readFile("TableRepair.log") : "";
    };

    // Another desk holds the lock: for all this desk knows, its purge is writing into the folder.
    {
        table_tests::Signal locked, done;
        table_tests::Child desk([&] {
            core::CloseAllFiles();
            core::LockUpdates();
            locked.raise();
            done.waitFor();
            core::CloseFile(core::kUpdateLockFile);
            return 0;
        });
        locked.waitFor();
        core::RollBackInterruptedUpdate();
        EXPECT_EQ(copyFolders(), left);
        done.raise();
        EXPECT_EQ(desk.wait(), 0);
    }
    EXPECT_EQ(log().find(".purge-"), std::string::npos) << log();

    core::RollBackInterruptedUpdate();
    EXPECT_TRUE(copyFolders().empty());
    EXPECT_NE(log().find(left[0] + ": removed what a purge that did not finish left ("), std::string::npos) << log();
    EXPECT_FALSE(core::IsFileOpen(core::kUpdateLockFile));
    // The purge then runs whole.
    EXPECT_EQ(Purge(true, false), "");
    EXPECT_TRUE(copyFolders().empty());
}

// A job goes only once done with (worked and invoiced, or a quote job) and named by no document
// that stays: an invoice the run keeps, by the invoice's JOBNUM or the job's INVOICENUM, or a quote.
TEST_F(PurgeTest, AJobStaysWhileItIsWorkedOnOrADocumentThatStaysNamesIt) {
    MakeCustomerSide();
    auto invoice = [](const std::string& number, const std::string& date, const std::string& unfinished,
                      const std::string& job) {
        std::string r = bf::Invoice(number, "000100", date, "0", unfinished, "10", "1");
        records::Invoice.set(r, "JOBNUM", job);
        return r;
    };
    auto quote = [](const std::string& number, const std::string& closed, const std::string& job) {
        return Record(records::Quote, {{"INVNUM", number},
                                       {"CONVERTED", closed},
                                       {"INVTYPE2", "4"},
                                       {"UNFINISHED", closed},
                                       {"DATE", "20260101"},
                                       {"CUSTCODE", "000100"},
                                       {"JOBNUM", job}});
    };
    // 00000041 lies in the period and goes; 00000042, unfinished, stays there; the invoices of
    // August stay.
    Make(records::Invoice,
         {invoice("00000041", "20260201", "0", "00000021"), invoice("00000042", "20260202", "1", "00000029"),
          invoice("00000051", "20260801", "0", "00000022"), invoice("00000052", "20260801", "1", "00000023"),
          invoice("00000053", "20260801", "0", ""), invoice("00000054", "20260801", "0", "00000025")});
    Make(records::Quote, {quote("00002273", "0", "00000031"), quote("00002274", "1", "00000033")});
    struct Case {
        const char* job;
        const char* type;
        const char* worksheet;
        const char* invoice;
        bool stays;
    } cases[] = {
        {"00000021", "0", "00000001", "00000041", false}, // billed by an invoice that goes
        {"00000022", "0", "00000001", "00000051", true},  // billed by a kept invoice
        {"00000023", "0", "00000001", "00000052", true},  // on a kept unfinished invoice
        {"00000024", "0", "00000001", "00000053", true},  // its invoice stays, though it names no job
        {"00000025", "0", "00000001", "00000041", true},  // a kept invoice names it
        {"00000026", "0", "00000001", "", true},          // worked, not yet invoiced
        {"00000027", "0", "", "00000041", true},          // invoice gone, yet never on a worksheet
        {"00000028", "0", "", "", true},                  // waiting for a worksheet
        {"00000029", "0", "00000001", "00000042", true},  // on an unfinished invoice of the period
        {"00000031", "2", "", "", true},                  // its quote is open
        {"00000032", "2", "", "", false},                 // its quote is gone
        {"00000033", "0", "00000001", "00000041", true},  // converted: the closed quote still shows it
    };
    V jobs, tasks, kept;
    for (const auto& c : cases) {
        jobs.push_back(Job(c.job, "20260101", "000100", c.worksheet, c.invoice, c.type));
        tasks.push_back(Task(c.job, "01"));
        if (c.stays) kept.push_back(c.job);
    }
    Make(records::Job, jobs);
    Make(records::Task, tasks);

    EXPECT_EQ(Purge(true, false), "");
    EXPECT_EQ(Numbers(StoredRecords("Job")), kept);
    EXPECT_EQ(Numbers(StoredRecords("Task")), kept);
    EXPECT_EQ(Numbers(StoredRecords("Invoice")),
              V({"00000042", "00000051", "00000052", "00000053", "00000054"}));
}

// An order goes only once completed with every line received: an outstanding order and one with a
// line still to come are counted on order, and stay whole.
TEST_F(PurgeTest, AnOrderStaysWhileItIsOutstandingOrALineIsToCome) {
    MakeSupplierTables();
    struct Case {
        const char* order;
        const char* date;
        const char* finished;
        const char* productReceived;
        const char* serviceReceived;
        bool stays;
    } cases[] = {
        {"00000001", "20260105", "20260201", "20260201", "20260201", false}, // completed, all received
        {"00000002", "20260105", "", "", "", true},                          // outstanding
        {"00000003", "20260105", "20260201", "", "20260201", true},          // completed, a product to come
        {"00000004", "20260105", "20260201", "20260201", "", true},          // completed, a service to come
        {"00000005", "20260105", "", "20260201", "20260201", true},          // outstanding, all received
        {"00000006", "20260701", "20260801", "20260801", "20260801", true},  // after the period
    };
    V orders, products, services, kept;
    for (const auto& c : cases) {
        orders.push_back(Record(
            records::Sorder,
            {{"ORDERNUM", c.order}, {"SUPPCODE", "000010"}, {"DATE", c.date}, {"FINDATE", c.finished}}));
        // A part delivered earlier, then the line of the case.
        products.push_back(Record(
            records::SordProd,
            {{"ORDNUM", c.order}, {"PRODCODE", "FR100"}, {"QTY", "    4.00"}, {"DELIVDATE", "20260110"}}));
        products.push_back(Record(records::SordProd, {{"ORDNUM", c.order},
                                                      {"PRODCODE", "FR100"},
                                                      {"QTY", "   16.00"},
                                                      {"DELIVDATE", c.productReceived}}));
        services.push_back(
            Record(records::SordServ, {{"ORDNUM", c.order}, {"DELIVDATE", c.serviceReceived}}));
        if (c.stays) kept.push_back(c.order);
    }
    Make(records::Sorder, orders);
    Make(records::SordProd, products);
    Make(records::SordServ, services);

    EXPECT_EQ(Purge(false, true), "");
    EXPECT_EQ(Numbers(StoredRecords("Sorder")), kept);
    V keptLines;
    for (const auto& order : kept)
        keptLines.insert(keptLines.end(), {order, order});
    EXPECT_EQ(Numbers(StoredRecords("SordProd")), keptLines);
    EXPECT_EQ(Numbers(StoredRecords("SordServ")), kept);
}

// The latest cut-off is the last day of the financial year before the one the clock date lies in.
TEST_F(PurgeTest, TheCutOffMayNotLieInTheCurrentFinancialYear) {
    const std::string refused2026 =
        "Cut-off date must not be after 30-06-2026, the end of the last financial year!";
    const std::string refused2027 =
        "Cut-off date must not be after 30-06-2027, the end of the last financial year!";
    struct Case {
        const char* today;
        const char* cutOff;
        std::string refusal;
    } cases[] = {
        {"20261214", "20260630", ""},          {"20261214", "20260701", refused2026},
        {"20261214", "20261214", refused2026}, {"20261214", "20991231", refused2026},
        {"20270630", "20260630", ""},          {"20270630", "20260701", refused2026},
        {"20270701", "20270630", ""},          {"20270701", "20270701", refused2027},
        {"20261214", "19991231", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(supervisor::CutOffRefusal(c.cutOff, c.today), c.refusal) << c.today << " " << c.cutOff;

    // Refused before anything is written; the day before is taken.
    MakeCustomerSide();
    const auto bytes = FolderBytes();
    EXPECT_EQ(Purge(true, true, false, "20260701"), refused2026);
    ExpectUnchanged(bytes);
    EXPECT_EQ(Purge(true, false, false, "20260630"), "");
    EXPECT_EQ(Numbers(StoredRecords("Invoice")), V({"00000002", "00000003", "00000004", "00000005"}));
}

// Each side records how far it removed which documents, and on which day, for the reports; a later
// purge moves a cut-off on, never back.
TEST_F(PurgeTest, EachSideRecordsItsCutOffAndTheDayOfThePurge) {
    MakeCustomerSide();
    MakeSupplierTables();
    using core::PurgedDocuments;
    EXPECT_EQ(core::LastPurge(PurgedDocuments::Customer).cutOff, "");
    EXPECT_TRUE(core::PurgedPeriodLines({PurgedDocuments::Customer}, "").empty());

    core::SetClockForTesting("20261214");
    EXPECT_EQ(Purge(false, true, true, "20260331"), "");
    EXPECT_EQ(folder.readFile("Purged.dat"), "I2026033120261214\r\n");
    EXPECT_EQ(Purge(true, false, false, "20260630"), "");
    core::SetClockForTesting("20261215");
    EXPECT_EQ(Purge(false, true, false, "20260630"), "");
    EXPECT_EQ(Purge(true, false, false, "20260131"), "");
    EXPECT_EQ(folder.readFile("Purged.dat"),
              "C2026063020261214\r\nI2026063020261215\r\nS2026063020261215\r\n");

    const auto last = core::LastPurge(PurgedDocuments::Customer);
    EXPECT_EQ(last.cutOff + " " + last.purgedOn, "20260630 20261214");
    EXPECT_EQ(
        core::PurgedPeriodLines({PurgedDocuments::Customer}, "20260630"),
        V({"# 1Documents dated to 30-06-2026 were removed by the purge of 14-12-2026: this report shows only "
           "those kept."}));
    EXPECT_TRUE(core::PurgedPeriodLines({PurgedDocuments::Customer}, "20260701").empty());
    EXPECT_EQ(
        core::PurgedPeriodLines({PurgedDocuments::Supplier, PurgedDocuments::SupplierInvoices}, "        ")
            .size(),
        1u);
}

// Purged up to the end of the last financial year, the ledger rebuilt from what is left keeps the
// whole current year: its months and its profit.
TEST_F(PurgeTest, APurgeThenTheLedgerRebuildKeepsTheCurrentYear) {
    MakeCustomerSide();
    MakeSupplierTables();
    Make(records::Customer, {bf::Customer("000100", "Framers Guild", {"", "", "", ""})});
    Make(records::Invoice, {bf::Invoice("00000001", "000100", "20251015", "0", "0", "200", "20", "80"),
                            bf::Invoice("00000002", "000100", "20260630", "0", "0", "100", "10", "40"),
                            bf::Invoice("00000003", "000100", "20260701", "0", "0", "300", "30", "90"),
                            bf::Invoice("00000004", "000100", "20261115", "0", "0", "50", "5", "20")});
    Make(records::Receipt, {bf::Receipt("000100", "20260105", {"", "", "", "100"}),
                            bf::Receipt("000100", "20260910", {"", "", "", "200"})});
    Make(records::Adjust, {bf::Adjustment("000100", "20251201", "-15", "0", "0", "-1.50"),
                           bf::Adjustment("000100", "20261010", "22", "0", "0", "2")});
    Make(records::Sinvoice, {bf::SupplierInvoice("000010", "A100", "20260301", "100", "10"),
                             bf::SupplierInvoice("000010", "A200", "20260801", "60", "6")});
    Make(records::SinvProd,
         {Record(records::SinvProd,
                 {{"INVNUM", "A100"}, {"PRODCODE", "FR100"}, {"QTY", "    2.00"}, {"PRICE", "   50.00"}}),
          Record(records::SinvProd,
                 {{"INVNUM", "A200"}, {"PRODCODE", "FR100"}, {"QTY", "    1.00"}, {"PRICE", "   60.00"}})});
    Make(records::Expense, {bf::Expense("000010", "20251101", "33", "3", "6100"),
                            bf::Expense("000010", "20260710", "44", "4", "6100")});
    Make(records::Spayment, {bf::SupplierPayment("000010", "20260201", "50", "0"),
                             bf::SupplierPayment("000010", "20261105", "70", "0")});
    Make(records::Sadjust, {bf::SupplierAdjustment("000010", "20260415", "11", "0", "0", "1", "6200")});
    Make(records::Posting, {});
    V ledger;
    for (const char* code : {"1010", "1020", "2110", "2140", "2160", "3110", "3120", "4010", "4910", "5010",
                             "5020", "6100", "6200", "6510"})
        ledger.push_back(Record(records::Genled, {{"CODE", code}, {"NAME", code}}));
    Make(records::Genled, ledger);
    auto rebuilt = [&] {
        supervisor::RebuildLedger(core::SystemDate(), {});
        std::map<std::string, std::string> byCode;
        for (const auto& r : StoredRecords("genled"))
            byCode[records::Genled.get(r, "CODE")] = r;
        return byCode;
    };
    auto cell = [](const std::string& record, int month) {
        return core::NumericValue(
            records::Mid(record, records::GenledBlockPosition(1) + 12 * (month - 1), 12));
    };
    // The year's profit: income accounts up to 4999 less the expense accounts above.
    auto profit = [&](const std::map<std::string, std::string>& accounts) {
        double sum = 0;
        for (const auto& [code, r] : accounts)
            for (int month = 1; month <= 12 && code >= "4000"; ++month)
                sum += (code <= "4999" ? 1 : -1) * cell(r, month);
        return core::FormatMoney(sum, 12);
    };
    const auto before = rebuilt();

    // Inside the current year the purge is refused; at its start it is taken.
    EXPECT_NE(Purge(true, true, false, "20261031"), "");
    EXPECT_EQ(Purge(true, true, false, "20260630"), "");
    EXPECT_EQ(Numbers(StoredRecords("Invoice")), V({"00000003", "00000004"}));
    // What the removed documents fed into the BAS, on their days: sales with GST and their GST,
    // acquisitions with GST and the GST paid; no receipt, payment or balance forward.
    const std::map<std::pair<char, std::string>, double> figures = {
        {{'G', "20251015"}, 20},  {{'G', "20251201"}, -1.5}, {{'G', "20260630"}, 10},
        {{'P', "20251101"}, 33},  {{'P', "20260301"}, 110},  {{'P', "20260415"}, 11},
        {{'S', "20251015"}, 220}, {{'S', "20251201"}, -15},  {{'S', "20260630"}, 110},
        {{'T', "20251101"}, 3},   {{'T', "20260301"}, 10},   {{'T', "20260415"}, 1}};
    EXPECT_EQ(core::ReadPurgedFigures().Amounts(), figures);
    const auto after = rebuilt();
    EXPECT_EQ(profit(after), profit(before));
    // 4010 407, 4910 -50 (and the stock carried, which 5010 takes back), 5020 60, 6100 40, 6510 37.
    EXPECT_EQ(profit(after), core::FormatMoney(407 - 50 - 60 - 40 - 37, 12));
    for (const auto& [code, r] : before) {
        // July opens with the balances carried from the purged years, which the purge sums up.
        for (int month = 2; month <= 12; ++month)
            EXPECT_EQ(cell(after.at(code), month), cell(r, month)) << code << " month " << month;
        if (code == "2140" || code == "3110" || code == "4010" || code == "6100") {
            EXPECT_EQ(cell(after.at(code), 1), cell(r, 1)) << code << " July";
        }
    }
    // And every other cell of the three years as well: what the purged records made is carried.
    EXPECT_EQ(after, before);
}

// Every kind of transaction over four financial years, the oldest before the ledger's three: a
// purge to the end of the last year, then the rebuild, leaves every cell of every year as the
// rebuild made it before; so does a second purge to the same day, and one that takes only the
// supplier invoices.
TEST_F(PurgeTest, APurgeThenTheLedgerRebuildLeavesEveryCellOfEveryYear) {
    const V kAccounts = {"1010", "1020", "2110", "2140", "2160", "3110", "3120", "4010",
                         "4910", "5010", "5020", "6100", "6200", "6300", "6400", "6510"};
    auto invoice = [](const std::string& number, const std::string& date, const std::string& kind,
                      const std::string& unfinished, const std::string& products, const std::string& discount,
                      const std::string& gst, const std::string& cost) {
        std::string r = bf::Invoice(number, "000100", date, kind, unfinished, products, gst, cost);
        records::Invoice.set(r, "DISCOUNT", core::PadRight(discount, 8));
        return r;
    };
    auto productLine = [](const std::string& number, const std::string& qty, const std::string& price) {
        return Record(records::SinvProd, {{"INVNUM", number},
                                          {"PRODCODE", "FR100"},
                                          {"QTY", bf::Money(qty, 8)},
                                          {"PRICE", bf::Money(price, 8)}});
    };
    auto serviceLine = [](const std::string& number, const std::string& account, const std::string& qty,
                          const std::string& price) {
        return Record(records::SinvServ, {{"INVNUM", number},
                                          {"GLCODE", account},
                                          {"QTY", core::PadRight(qty, 4)},
                                          {"PRICE", bf::Money(price, 8)}});
    };
    for (bool invoicesOnly : {false, true}) {
        SCOPED_TRACE(invoicesOnly ? "supplier invoices only" : "everything");
        MakeCustomerSide();
        MakeSupplierTables();
        Make(records::Supplier, {Record(records::Supplier, {{"CODE", "000010"}, {"NAME", "Moulding Mills"}}),
                                 Record(records::Supplier, {{"CODE", "000020"}, {"NAME", "Glass Works"}})});
        Make(records::Customer, {bf::Customer("000100", "Framers Guild", {"", "", "", ""})});
        Make(records::Invoice, {invoice("00000001", "20230815", "0", "0", "80", "", "8", "30"),
                                invoice("00000002", "20241015", "0", "0", "200", "33.33%", "13.33", "80"),
                                invoice("00000003", "20251130", "0", "0", "18.20", "33.33%", "1.21", "7"),
                                invoice("00000004", "20260630", "0", "0", "100", "5", "9.50", "40"),
                                invoice("00000005", "20260301", "1", "0", "60", "", "6", "25"),
                                invoice("00000006", "20260302", "0", "1", "70", "", "7", "30"),
                                invoice("00000007", "20260701", "0", "0", "300", "", "30", "90")});
        Make(records::Receipt, {bf::Receipt("000100", "20240105", {"", "", "", "100"}),
                                bf::Receipt("000100", "20260105", {"", "10", "", "90"}),
                                bf::Receipt("000100", "20260910", {"", "", "", "200"})});
        Make(records::Adjust, {bf::Adjustment("000100", "        ", "4", "0", "0", "0.40"),
                               bf::Adjustment("000100", "20231201", "12", "0", "1"),
                               bf::Adjustment("000100", "20251201", "-15", "0", "0", "-1.50"),
                               bf::Adjustment("000100", "20261010", "22", "0", "0", "2")});
        // Invoice 1234 of 000010 goes; 000020's of the same number stays, and both count its lines.
        Make(records::Sinvoice, {bf::SupplierInvoice("000010", "A100", "20240301", "100", "10"),
                                 bf::SupplierInvoice("000010", "1234", "20260302", "40.03", "4"),
                                 bf::SupplierInvoice("000020", "1234", "20260801", "40.03", "4"),
                                 bf::SupplierInvoice("000010", "U0000001", "20260303", "20", "2"),
                                 bf::SupplierInvoice("000010", "A200", "20260801", "60", "6")});
        Make(records::SinvProd, {productLine("A100", "2", "50"), productLine("1234", "2.75", "3.33"),
                                 productLine("U0000001", "1", "20"), productLine("A200", "1", "60")});
        Make(records::SinvServ,
             {serviceLine("1234", "6400", "1.5", "20.05"), serviceLine("A100", "6300", "1", "7")});
        Make(records::Expense, {bf::Expense("000010", "20231101", "33", "3", "6100"),
                                bf::Expense("000010", "20260110", "11", "1", "6200"),
                                bf::Expense("000010", "20260710", "44", "4", "6100")});
        Make(records::Spayment, {bf::SupplierPayment("000010", "20240201", "50", "0"),
                                 bf::SupplierPayment("000010", "20261105", "70", "0")});
        Make(records::Sadjust, {bf::SupplierAdjustment("000010", "20250415", "11", "0", "0", "1", "6200"),
                                bf::SupplierAdjustment("000010", "20230415", "25", "0", "1")});
        Make(records::Posting, {Record(records::Posting, {{"DATE", "20250505"},
                                                          {"ADDTAKE", "T"},
                                                          {"CODE1", "6300"},
                                                          {"CODE2", "2110"},
                                                          {"AMOUNT", bf::Money("15", 10)},
                                                          {"DETAILS", "Transfer"}})});
        V ledger;
        for (const auto& code : kAccounts)
            ledger.push_back(Record(records::Genled, {{"CODE", code}, {"NAME", code}}));
        Make(records::Genled, ledger);
        std::filesystem::remove(folder.path() / "Ledcarry.dat");

        supervisor::RebuildLedger(core::SystemDate(), {});
        const V before = StoredRecords("genled");
        EXPECT_EQ(Purge(!invoicesOnly, true, invoicesOnly, "20260630"), "");
        supervisor::RebuildLedger(core::SystemDate(), {});
        EXPECT_EQ(StoredRecords("genled"), before);
        EXPECT_EQ(Purge(!invoicesOnly, true, invoicesOnly, "20260630"), "");
        supervisor::RebuildLedger(core::SystemDate(), {});
        EXPECT_EQ(StoredRecords("genled"), before);
        EXPECT_FALSE(ended());
    }
}

// Without a Sadjust table the supplier side has nowhere to carry its balances: it removes nothing,
// and the customer side runs all the same. Its invoices alone may still go, as they carry nothing.
TEST_F(PurgeTest, WithoutSadjustTheSupplierSideRemovesNothing) {
    MakeCustomerSide();
    MakeSupplierTables();
    Make(records::Sinvoice, {bf::SupplierInvoice("000010", "1234", "20260201", "100", "10")});
    Make(records::Spayment, {bf::SupplierPayment("000010", "20260301", "50", "0")});
    for (const auto& e : std::filesystem::directory_iterator(folder.path()))
        if (core::UpperCase(e.path().stem().string()) == "SADJUST") std::filesystem::remove(e.path());
    const std::set<std::string> supplierTables = {"SUPPLIER", "SINVOICE", "SINVPROD", "SINVSERV", "SPAYMENT",
                                                  "EXPENSE",  "SORDER",   "SORDPROD", "SORDSERV"};
    std::map<std::string, std::string> supplierSide;
    for (const auto& [name, bytes] : FolderBytes())
        if (supplierTables.count(core::UpperCase(std::filesystem::path(name).stem().string())) != 0)
            supplierSide[name] = bytes;
    ASSERT_EQ(supplierSide.size(), 2 * supplierTables.size()); // each table with its index

    EXPECT_EQ(Purge(false, true), "Sadjust table is missing: supplier details not removed!");
    EXPECT_EQ(Purge(true, true), "Sadjust table is missing: supplier details not removed!");
    ExpectUnchanged(supplierSide);
    EXPECT_EQ(Numbers(StoredRecords("Invoice")),
              V({"00000002", "00000003", "00000004", "00000005"})); // the customer side went through
    EXPECT_EQ(Purge(false, true, true), "");
    EXPECT_EQ(StoredRecords("Sinvoice").size(), 0u);
    EXPECT_EQ(StoredRecords("Spayment").size(), 1u);
}

// The customer side cannot carry its balances without Adjust either: the table is one the side
// opens, so the run ends before anything is written.
TEST_F(PurgeTest, WithoutAdjustTheCustomerSideEndsBeforeAnyWrite) {
    MakeCustomerSide();
    for (const auto& e : std::filesystem::directory_iterator(folder.path()))
        if (core::UpperCase(e.path().stem().string()) == "ADJUST") std::filesystem::remove(e.path());
    const auto bytes = FolderBytes();
    testing_support::EngineMessages ui;
    ui.ExpectMsgBox("Could Not Open adjust (No such file or directory). Nothing was saved.");
    supervisor::PurgeBefore(supervisor::PurgeChoice{"20260630", true, false, false}, {});
    ui.VerifyAllShown();
    EXPECT_TRUE(ended());
    core::CloseFile(core::kUpdateLockFile);
    ExpectUnchanged(bytes);
}

// A copy that cannot be written (the disk is full) ends the run with every table and counter as it
// was: the run's update is rolled back, and the message says so.
TEST_F(PurgeTest, ACopyThatCannotBeWrittenEndsTheRunWithNothingSaved) {
    MakeCustomerSide();
    const auto bytes = FolderBytes();
    table::FileOps full = table::DefaultFileOps();
    full.pwrite = [](int fd, const void* buf, size_t n, off_t at) -> ssize_t {
        char path[512];
        const ssize_t length = ::readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), path, sizeof path - 1);
        if (length > 0 && std::string(path, static_cast<size_t>(length)).find("/.purge-") != std::string::npos) {
            errno = ENOSPC;
            return -1;
        }
        return table::DefaultFileOps().pwrite(fd, buf, n, at);
    };
    table::SetFileOps(full);
    {
        testing_support::EngineMessages ui;
        ui.ExpectMsgBox("Could Not Write to Invoice: the disk is full. Nothing was saved.");
        supervisor::PurgeBefore(supervisor::PurgeChoice{"20260630", true, false, false}, {});
        ui.VerifyAllShown();
    }
    table::SetFileOps(table::DefaultFileOps());
    EXPECT_TRUE(ended());
    EXPECT_FALSE(core::IsFileOpen(core::kUpdateLockFile));
    ExpectUnchanged(bytes);
}

} // namespace
