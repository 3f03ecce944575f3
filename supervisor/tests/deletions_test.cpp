/*
 * Exercises the supervisor's clean-up runs, which delete products, groups, customers and note
 * files that nothing needs any more. The tests write small tables or files into the fixture's
 * folder, call a run, then compare its return value with what is left on disk. In two of them
 * another desk saves while the run is going, timed from the run's own progress callback. The order
 * matters there: the desk is set up first, released from inside the callback, and its save is
 * confirmed before the run's results are judged.
 */
#include <filesystem>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/formats.h"
#include "core/table_access.h"
#include "platform/table/file_io.h"
#include "records/customer.h"
#include "records/delivery_instructions.h"
#include "records/invoice.h"
#include "records/invprod.h"
#include "records/job.h"
#include "records/prodgrp.h"
#include "records/prodmore.h"
#include "records/product.h"
#include "records/product3.h"
#include "records/quote.h"
#include "records/sinvprod.h"
#include "records/sordprod.h"
#include "records/task.h"
#include "supervisor/deletions.h"
#include "supervisor/tests/balance_fixture.h"
#include "supervisor/tests/deletions_fixture.h"
#include "supervisor/tests/run_fixture.h"

namespace {

using namespace supervisor_tests;

// Blanks are part of both lists, so the comparison is exact. The product list is 36 characters:
// nine for FR700, nine blanks, then eighteen holding FR800, which starts one blank in, and GL100.
// The group list takes four characters a number. With group.TXT gone the group list is empty and
// the call still returns normally.
TEST_F(DeletionsTest, KeepListsAreJoinedAsTheirLinesAreMade) {
    MakeProducts();
    EXPECT_EQ(supervisor::ProductKeepList(), "FR700    " + std::string(9, ' ') + " FR800   GL100    ");
    EXPECT_EQ(supervisor::GroupKeepList(), "  50  60");
    std::filesystem::remove(folder.prefix() + "group.TXT");
    EXPECT_EQ(supervisor::GroupKeepList(), "");
}

// The table of cases drives the whole test: its codes become the products, its flags give the
// expected count and its reasons label a failure. A new row that stays also needs a quote line,
// invoice line or task below that names its code.
TEST_F(DeletionsTest, WhatOpenQuotesAndUnfinishedJobsNameStays) {
    // TaskNaming is handed the position in the task record at which the code goes, so one helper
    // can reach the framed product, a moulding, a matt board, the glass or a priced item.
    const int framed = records::Task.field("PRODCODE").position;
    struct Case {
        const char* code;
        bool stays;
        const char* why;
    } cases[] = {
        {"QB100", true, "on an open back order"},
        {"QP200", true, "on an unpaid proforma with a deposit"},
        {"QX300", true, "a converted line of a quote still open"},
        {"QC400", false, "only on a quote closed by conversion"},
        {"UI500", true, "on an unfinished invoice"},
        {"SJ600", true, "the framed product of a stock job not finished"},
        {"FS700", false, "the framed product of a finished stock job"},
        {"MD800", true, "a moulding of a job on an unfinished invoice"},
        {"GL900", false, "the glass of a job on a finished invoice"},
        {"IT010", true, "the second priced item of a job not yet invoiced"},
        {"MA020", true, "the third matt board of a quote's job"},
        {"QI030", true, "the quantity item of a job not yet invoiced"},
        {"GN040", false, "a job whose invoice is gone: done with"},
        {"NO050", false, "nothing names it"},
    };
    // All the products go into group 10, so that group stays in use as long as one of them is
    // kept.
    V products;
    for (const auto& c : cases)
        products.push_back(Product("  10", c.code, "0"));
    Make(records::Product, products);
    Make(records::Prodmore, {});
    // UI500 is named by this invoice line alone, and its invoice, 00000501, is one of the two made
    // below.
    Make(records::Invprod,
         {Record(records::Invprod, {{"INVNUM", "00000501"}, {"PRODCODE", "UI500"}, {"QTY", "   1"}})});
    Make(records::SinvProd, {});
    Make(records::SordProd, {});
    // One group for each outcome: 10 is held by the products that stay, 30 only by the task that
    // names GL900, and 40 by nothing.
    Make(records::ProdGrp, {Group("  10"), Group("  30"), Group("  40")});
    // The lists are quotes, quote lines, jobs, invoices and tasks. Invoices 501 and 502 differ
    // only in their fifth argument, 1 against 0, and that makes 501 the unfinished one: job 13
    // keeps MD800 through it while job 14 lets GL900 go. A blank invoice number on job 15 means
    // not yet invoiced and keeps its products, but job 17 names invoice 599, which is not in the
    // list, so its product goes.
    MakeDocuments(
        {Quote("00000001", records::kBackOrderQuote, "0"),
         Quote("00000002", records::kUnpaidProformaQuote, "0", "50"),
         Quote("00000003", records::kTrueQuote, "0"), Quote("00000004", records::kAwaitingOrderQuote, "1")},
        {QuoteLine("00000001", "QB100"), QuoteLine("00000002", "QP200"), QuoteLine("00000003", "QX300", "X"),
         QuoteLine("00000004", "QC400")},
        {Job("00000011", records::kStockJob, records::kStockCustomer, ""),
         Job("00000012", records::kStockJob, records::kStockCustomer, records::kFinishedStockJob),
         Job("00000013", records::kCustomerJob, "000100", "00000501"),
         Job("00000014", records::kCustomerJob, "000100", "00000502"),
         Job("00000015", records::kCustomerJob, "000100", ""),
         Job("00000016", records::kQuoteJob, "000100", ""),
         Job("00000017", records::kCustomerJob, "000100", "00000599")},
        {bf::Invoice("00000501", "000100", "20261201", "0", "1", "10", "1"),
         bf::Invoice("00000502", "000100", "20261201", "0", "0", "10", "1")},
        {TaskNaming("00000011", "01", framed, "SJ600"), TaskNaming("00000012", "01", framed, "FS700"),
         TaskNaming("00000013", "01", records::TaskMouldingPosition(2), "MD800"),
         TaskNaming("00000014", "01", records::Task.field("GLASSCODE").position, "GL900", "  30"),
         TaskNaming("00000015", "01", records::TaskItemPosition(2), "IT010"),
         TaskNaming("00000015", "02", records::Task.field("C19CODE").position, "QI030"),
         TaskNaming("00000016", "01", records::TaskMattPosition(3), "MA020"),
         TaskNaming("00000017", "01", records::Task.field("C1CODE").position, "GN040")});

    // Both expectations come from the table: nine codes stay and five go.
    std::set<std::string> kept;
    int gone = 0;
    for (const auto& c : cases)
        c.stays ? void(kept.insert(c.code)) : void(++gone);
    // An empty callback is accepted, so a caller need not show progress.
    EXPECT_EQ(supervisor::DeleteUnusedProducts({}), gone);
    EXPECT_EQ(Codes(StoredRecords("Product"), records::Product, "CODE"), kept);
    // The set comparison above only prints two lists. This pass names the code that went wrong and
    // the reason it should have stayed or gone.
    for (const auto& c : cases)
        EXPECT_EQ(kept.count(c.code) == 1, c.stays) << c.code << ": " << c.why;

    // A group that only a task names (of a finished job too) stays; one nothing names goes.
    EXPECT_EQ(supervisor::DeleteUnusedGroups(), 1);
    // The groups were stored right-aligned in four characters, but Codes gives them back without
    // the blanks, so the expected set holds plain numbers.
    EXPECT_EQ(Codes(StoredRecords("ProdGrp"), records::ProdGrp, "GROUPNUM"),
              (std::set<std::string>{"10", "30"}));
    // The run must let go of the update lock when it ends, or the other desks would go on waiting.
    EXPECT_FALSE(core::IsFileOpen(core::kUpdateLockFile));
}

// What a desk waiting for the run's update lock saves at its next hand-over counts for the products
// after.
TEST_F(DeletionsTest, AQuoteSavedAtAnotherDeskDuringTheRunKeepsItsProduct) {
    // ZZ900 is the product the other desk will quote. It comes last in code order, so it is still
    // to be judged when the desk saves after the first product. Nothing names any of the four at
    // the start, so without that save all of them would go.
    Make(records::Product, {Product("  10", "AA100", "0"), Product("  10", "AA200", "0"),
                            Product("  10", "AA300", "0"), Product("  10", "ZZ900", "0")});
    Make(records::Prodmore, {});
    Make(records::Invprod, {});
    Make(records::SinvProd, {});
    Make(records::SordProd, {});
    MakeDocuments();
    // Made before the run; told to save after the first product, whose tests of use read the
    // tables, it waits for the run's lock and is let in at the run's next hand-over.
    core_tests::WaitingDesk desk([&] {
        // The desk opens the tables through a session of its own, as a separate program would, and
        // closes them with it at the end.
        table::Code4* cb = table::code4initVB();
        bool saved = true;
        // The quote and its line are both saved, since it takes an open quote as well as a line
        // naming ZZ900 to keep the product.
        for (const auto& [name, record] :
             {std::pair<const char*, std::string>{"Quote", Quote("00000009", '0', "0")},
              {"Qprod", QuoteLine("00000009", "ZZ900")}}) {
            table::Data4* d = table::d4open(cb, folder.prefix() + name);
            if (!d) {
                saved = false;
                continue;
            }
            table::d4appendStart(d, 0);
            table::d4recordLow(d) = record;
            // The append stands before the && so that it is carried out even when the table before
            // it failed. One failure still leaves saved false to the end.
            saved = table::d4append(d) == 0 && saved;
        }
        table::code4initUndo(cb);
        return saved;
    });
    int shown = 0;
    const int deleted = supervisor::DeleteUnusedProducts([&](const std::string&) {
        // The desk is released once, at the second product shown. The callback then lasts longer
        // than the run's pace, so that the run comes to a hand-over and the desk gets its turn.
        if (++shown != 2) return;
        desk.Go();
        OutlastThePace();
    });
    // Checked first, because a save that failed would also let ZZ900 be deleted and the counts
    // below would blame the run.
    ASSERT_TRUE(desk.Saved());
    EXPECT_EQ(deleted, 3);
    EXPECT_EQ(Codes(StoredRecords("Product"), records::Product, "CODE"), (std::set<std::string>{"ZZ900"}));
}

TEST_F(DeletionsTest, TheCashAndTheWebCustomerStay) {
    // The balances are left blank, so no customer here stays because of money owed.
    auto customer = [](const std::string& code, const std::string& searchKey) {
        std::string r = bf::Customer(code, "Customer " + code, {"", "", "", ""});
        records::Customer.set(r, "SEARCHKEY", searchKey);
        return r;
    };
    // PENCUSIN is only the beginning of the web customer's key PENCUSINP1, so 000005 shows that
    // the whole key has to match.
    Make(records::Customer, {customer(std::string(records::kCashCustomerCode), "*CASH"),
                             customer("000005", "PENCUSIN"),   // not the web key: goes
                             customer("000006", "PENCUSINP1"), // the web customer
                             customer("000007", "SMITH")});    // goes
    Make(records::Cdeliv, {});
    Make(records::Adjust, {});
    Make(records::Invoice, {});
    Make(records::Receipt, {});
    Make(records::Job, {});
    // The web customer's imported quotes are no transactions of its own.
    Make(records::Quote, {Record(records::Quote, {{"INVNUM", "00000001"}, {"CUSTCODE", "000006"}})});

    EXPECT_EQ(supervisor::DeleteCustomersWithoutTransactions({}), 2);
    EXPECT_EQ(Codes(StoredRecords("customer"), records::Customer, "CODE"),
              (std::set<std::string>{std::string(records::kCashCustomerCode), "000006"}));
}

// Each customer that stays has a single reason to, so a failure points at the one test of use that
// broke. A reason added to the run needs a customer of its own here.
TEST_F(DeletionsTest, CustomersWithoutTransactionsGoUnlessNamedOrOwing) {
    const auto& c = records::Customer;
    auto customer = [&](const std::string& code, const std::string& headOffice = "", const std::string& owes = "") {
        std::string r = bf::Customer(code, "Customer " + code, {owes, "", "", ""});
        c.set(r, "HEADOFFICE", headOffice);
        return r;
    };
    Make(records::Customer, {
                                customer("000100"),           // an adjustment
                                customer("000200"),           // head office of 000300
                                customer("000300", "000200"), // an invoice
                                customer("000400"),           // branch of an invoice
                                customer("000500"),           // nothing: goes
                                customer("000600", "", "12.50"), // owes, nothing else
                                customer("000700"),           // a receipt
                                customer("000800"),           // a job
                                customer("000900"),           // nothing: goes
                            });
    Make(records::Adjust, {bf::Adjustment("000100", "20260101", "5", "0")});
    // One invoice covers two customers: 000300, who is invoiced, and 000400, who is named only as
    // its branch.
    std::string invoice = bf::Invoice("00000001", "000300", "20260101", "0", "0", "10", "1");
    records::Invoice.set(invoice, "BRANCHCODE", "000400");
    Make(records::Invoice, {invoice});
    Make(records::Receipt, {bf::Receipt("000700", "20260101", {"", "", "", "5"})});
    Make(records::Job, {Record(records::Job, {{"JOBNUM", "00000001"}, {"DATE", "20260101"}, {"CUSTCODE", "000800"}})});
    // A delivery address is no transaction: 000500 goes although it has one, and the address goes
    // with it. The address of 000100 must survive.
    Make(records::Cdeliv, {Record(records::Cdeliv, {{"CUSTCODE", "000500"}, {"DESCRIPTN", "Back door"}}),
                           Record(records::Cdeliv, {{"CUSTCODE", "000100"}, {"DESCRIPTN", "Front door"}})});
    // The two names differ by one letter, so deleting by a pattern such as 000500* would take the
    // supplier's notes too.
    folder.writeFile("000500.txt", "notes");
    folder.writeFile("000500S.txt", "a supplier's notes");

    V shown;
    EXPECT_EQ(supervisor::DeleteCustomersWithoutTransactions([&](const std::string& s) { shown.push_back(s); }), 2);
    // Every customer is shown once, the seven that stay as well as the two that go.
    EXPECT_EQ(shown.size(), 9u);
    EXPECT_EQ(Codes(StoredRecords("customer"), c, "CODE"),
              (std::set<std::string>{"000100", "000200", "000300", "000400", "000600", "000700", "000800"}));
    // StoredRecords also returns records that are merely marked as deleted, so seven records mean
    // that the table was packed.
    EXPECT_EQ(StoredRecords("customer").size(), 7u);
    EXPECT_EQ(Codes(StoredRecords("Cdeliv"), records::Cdeliv, "CUSTCODE"), (std::set<std::string>{"000100"}));
    EXPECT_FALSE(std::filesystem::exists(folder.prefix() + "000500.txt"));
    EXPECT_TRUE(std::filesystem::exists(folder.prefix() + "000500S.txt"));
}

// A head office goes too once the only customer that named it has gone; an invoice another desk
// saves after the run has worked out what goes, before the run deletes it, keeps its customer and
// the customer it names as branch: each customer is tested again under the lock, in the hold that
// deletes it.
TEST_F(DeletionsTest, WhatTheRunDeletesAndWhatAnotherDeskSavesCountForTheCustomersAfter) {
    const auto& c = records::Customer;
    auto customer = [&](const std::string& code, const std::string& headOffice = "") {
        std::string r = bf::Customer(code, "Customer " + code, {"", "", "", ""});
        c.set(r, "HEADOFFICE", headOffice);
        return r;
    };
    // The desk's later invoice names 000600 as its customer and 000500 as its branch. At the start
    // neither has any transaction, so both begin as customers to be deleted.
    Make(records::Customer, {customer("000100", "000200"), // nothing: goes
                             customer("000200"),           // named only by 000100: goes after it
                             customer("000300", "000400"), // an invoice
                             customer("000400"),           // head office of 000300: stays
                             customer("000500"),           // branch of that invoice
                             customer("000600")});         // invoiced at another desk during the run
    Make(records::Cdeliv, {});
    Make(records::Adjust, {});
    Make(records::Invoice, {bf::Invoice("00000001", "000300", "20260101", "0", "0", "10", "1")});
    Make(records::Receipt, {});
    Make(records::Job, {});
    // Made before the run; told to save as the run shows the customers that stay (worked out from
    // the tables as it read them), it saves at once: the run holds no lock while it works out.
    core_tests::WaitingDesk desk([&] {
        table::Code4* cb = table::code4initVB();
        table::Data4* d = table::d4open(cb, folder.prefix() + "Invoice");
        bool saved = d != nullptr;
        if (saved) {
            table::d4appendStart(d, 0);
            std::string invoice = bf::Invoice("00000002", "000600", "20260102", "0", "0", "20", "2");
            records::Invoice.set(invoice, "BRANCHCODE", "000500");
            table::d4recordLow(d) = invoice;
            saved = table::d4append(d) == 0;
        }
        table::code4initUndo(cb);
        return saved;
    });
    std::vector<std::string> shown;
    const int deleted = supervisor::DeleteCustomersWithoutTransactions([&](const std::string& name) {
        // The name arrives padded to its field width. The trailing blanks are cut so that it can
        // be compared with plain text.
        shown.push_back(name.substr(0, name.find_last_not_of(' ') + 1));
        // The second name is 000400, the last of the customers that stay from the start. Releasing
        // the desk here puts its invoice after the working out and before the first deletion.
        if (shown.size() != 2) return;
        desk.Go();
        OutlastThePace();
    });
    ASSERT_TRUE(desk.Saved());
    // Each customer shown once: those that stay as the run works out, then those it tests again
    // under the lock.
    EXPECT_EQ(shown, (V{"Customer 000300", "Customer 000400", "Customer 000100", "Customer 000200",
                        "Customer 000500", "Customer 000600"}));
    EXPECT_EQ(deleted, 2);
    EXPECT_EQ(Codes(StoredRecords("customer"), c, "CODE"),
              (std::set<std::string>{"000300", "000400", "000500", "000600"}));
    EXPECT_FALSE(core::IsFileOpen(core::kUpdateLockFile));
}

// Each customer is tested against tables held in memory: the run's calls grow with the tables'
// bytes and its deletions, not with the customers it tests, where seeking each code in four tables
// cost some twenty-five calls a customer.
TEST_F(DeletionsTest, TestingACustomerCostsNoCall) {
    // Gives the file calls of one run over the given number of customers, each with an invoice,
    // plus one customer without. That single deletion keeps the cost of deleting alike for both
    // sizes.
    auto callsFor = [&](int customers) {
        V rows, invoices;
        for (int n = 1; n <= customers; ++n) {
            const std::string code = core::ZeroPad(std::to_string(n), 6);
            rows.push_back(bf::Customer(code, "Customer " + code, {"", "", "", ""}));
            invoices.push_back(bf::Invoice(core::ZeroPad(std::to_string(n), 8), code, "20260101", "0", "0", "10", "1"));
        }
        rows.push_back(bf::Customer("999999", "Customer 999999", {"", "", "", ""})); // nothing: goes
        Make(records::Customer, rows);
        Make(records::Invoice, invoices);
        for (const auto* layout : {&records::Cdeliv, &records::Adjust, &records::Receipt, &records::Job})
            Make(*layout, {});
        // Taken after the tables are made, so that writing them is not counted.
        const table::IoCallCounts before = table::IoCalls();
        EXPECT_EQ(supervisor::DeleteCustomersWithoutTransactions({}), 1);
        return (table::IoCalls() - before).Total();
    };
    // The second run has 190 customers more, and 380 allows two calls for each, to cover the
    // larger tables. At twenty-five calls a customer the growth would be about 4750.
    const uint64_t few = callsFor(10), many = callsFor(200);
    EXPECT_LT(many, few + 380) << few << " calls for 10 customers, " << many << " for 200";
}

// Below 1234 only the two files of number 1233 go, whichever case their extension has. The
// lower-case q, the letter V, the seven-digit number and the .doc file do not match, and 1234
// itself is not below the limit. With no number given, nothing is deleted. The names need a file
// system that tells .txt from .TXT.
TEST_F(DeletionsTest, NotesBelowTheNumberGoByExactName) {
    const V names = {"Q00001233.txt", "Q00001234.txt", "q00000001.txt", "Q00001233.TXT", "V00000005.txt",
                     "Q0000123.txt", "Q00000001.doc"};
    struct Case {
        const char* number;
        std::set<std::string> left;
    } cases[] = {
        {"1234", {"Q00001234.txt", "q00000001.txt", "V00000005.txt", "Q0000123.txt", "Q00000001.doc"}},
        {"", {"Q00001233.txt", "Q00001234.txt", "q00000001.txt", "Q00001233.TXT", "V00000005.txt", "Q0000123.txt",
              "Q00000001.doc"}},
    };
    for (const auto& c : cases) {
        for (const auto& n : names)
            folder.writeFile(n, "x");
        supervisor::DeleteNotesBelow('Q', c.number);
        // The set takes in everything in the folder, so a stray file fails the comparison too. The
        // leftovers are then removed so that the next case starts empty.
        std::set<std::string> left;
        for (const auto& e : std::filesystem::directory_iterator(folder.path()))
            left.insert(e.path().filename().string());
        EXPECT_EQ(left, c.left) << c.number;
        for (const auto& n : left)
            std::filesystem::remove(folder.prefix() + n);
    }
}

TEST_F(Group6666Test, WaitsForTheLockThenDeletesTheGroupWithItsRecordsAndPacks) {
    MakeGroup();
    V shown;
    EXPECT_TRUE(WaitsForAnotherDesk([&] {
        EXPECT_EQ(supervisor::DeleteGroup6666([&](const std::string& s) { shown.push_back(s); }), 2);
    }));
    // Each line shown is the code padded to 10 characters followed by the name padded to 32.
    EXPECT_EQ(shown, V({"OLD1      Product OLD1" + std::string(20, ' '), "OLD2      Product OLD2" + std::string(20, ' ')}));
    EXPECT_EQ(Codes(StoredRecords("Product"), records::Product, "CODE"), (std::set<std::string>{"FR100", "ZZ1"}));
    EXPECT_EQ(StoredRecords("Product").size(), 2u);
    EXPECT_EQ(StoredRecords("prodmore").size(), 1u);
    EXPECT_EQ(StoredRecords("Product3").size(), 0u);
    EXPECT_FALSE(core::IsFileOpen(core::kUpdateLockFile));

    // Nothing left: nothing deleted, the tables packed all the same.
    EXPECT_EQ(supervisor::DeleteGroup6666({}), 0);
}

TEST_F(Group6666Test, ATableAnotherDeskHoldsKeepsItsMarksOutOfEveryTag) {
    MakeGroup();
    table_tests::Signal opened, done;
    table_tests::Child other([&] {
        table::Code4* cb = table::code4initVB();
        table::Data4* d = table::d4open(cb, folder.prefix() + "prodmore");
        opened.raise();
        done.waitFor();
        table::code4initUndo(cb);
        return d ? 0 : 1;
    });
    // The run may start only once the other desk has the table open, or it could pack prodmore
    // before there was anything in the way.
    opened.waitFor();
    EXPECT_EQ(supervisor::DeleteGroup6666({}), 2);
    // The other desk waits for this signal, so it has to be raised before its exit code is
    // awaited.
    done.raise();
    EXPECT_EQ(other.wait(), 0);
    const V extensions = StoredRecords("prodmore");
    // Stops the test here if the count is wrong, since the next line reads the first record.
    ASSERT_EQ(extensions.size(), 2u); // not packed
    // The first byte of a dBASE record is its deletion mark, and an asterisk means deleted. The
    // record is marked but still takes its place, while Product, which nobody holds, is packed to
    // two.
    EXPECT_EQ(extensions[0][0], '*');
    EXPECT_EQ(StoredRecords("Product").size(), 2u);
}

} // namespace
