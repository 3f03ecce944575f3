// What a saved invoice does to counters, stock, the customer and the ledger, its giving back, and
// the credit-limit check, over the invoice editor's tables in a temporary data folder.
#include "main/sales/invoice_effects.h"

#include <string>
#include <vector>

#include "core/formats.h"
#include "core/run_state.h"
#include "core/table_access.h"
#include "core/tests/genled_fixture.h"
#include "core/update_lock.h"
#include "invoice_fixture.h"
#include "main/sales/document_lines.h"
#include "main/sales/invoice_save.h"
#include "main/sales/invoice_slots.h"
#include "records/config1.h"
#include "testing/answers.h"
#include "testing/engine_messages.h"

using sales::InvoiceKind;
using sales_tests::CustomerRecord;
using sales_tests::Money8;
using sales_tests::Fields;
using sales_tests::ProductLine;
using sales_tests::ProductRecord;
using sales_tests::Row;
using sales_tests::TaskRecord;

namespace {

// The two counters are what unfinished and proforma invoices add to; the fixture starts them at 1
// and 2, so a change to the wrong one shows.
std::string ProdmoreRecord(const std::string& code, double unfinished, double proforma) {
    return Row(records::Prodmore, {{"CODE", code}, {"ONUNFIN", Money8(unfinished)}, {"ONPROFORMA", Money8(proforma)}});
}

// Sets up one customer, a few products and the stored invoice 00000050 in the tables map. A test
// may alter that map before it calls Open, which makes the tables from it and opens them; Reopen
// opens them again without resetting what was stored. Tests call CloseAllTables before they check
// the stored figures.
class InvoiceEffects : public sales_tests::InvoiceFolderTest {
  protected:
    void SetUp() override {
        InvoiceFolderTest::SetUp();
        // The invoice's date, 20240614, falls in the financial year that starts here. These are
        // globals, so TearDown clears them again for the tests that follow.
        core::FinYearStart = "20230701";
        core::PrevFinYearStart = "20220701";
        tables["customer"] = {CustomerRecord("000001", "SMITHART",
                                             {{"NAME", "Smith Art"},
                                              {"CREDLIMIT", " 1000"},
                                              {"ONCONSIGN", core::FormatMoney(5, 10)},
                                              {"DAYS30", core::FormatMoney(40, 10)}})};
        tables["Product"] = {ProductRecord("P1", "Gold moulding", 20, 50), ProductRecord("P2", "Mat board", 4, 10),
                             ProductRecord("FILLET", "Fillet", 5, 30), ProductRecord("HOOK", "Hook", 1.5, 100),
                             ProductRecord("TAPE", "Tape", 0.01, 7)};
        tables["prodmore"] = {ProdmoreRecord("P1", 1, 2)};
        for (const char* code : kLedgerCodes)
            tables["genled"].push_back(core_tests::Account(code));
        tables["Invoice"] = {Row(records::Invoice, {{"INVNUM", "00000050"},
                                                    {"CUSTCODE", "000001"},
                                                    {"DATE", "20240614"},
                                                    {"UNFINISHED", "0"},
                                                    {"INVTYPE2", "0"},
                                                    {"TAXCODE", "0"},
                                                    {"PRODTOTAL", Money8(100)},
                                                    {"GST", Money8(10)},
                                                    {"COSTTOTAL", Money8(60)}})};
        // Two of these lines belong to invoice 00000050. GONE has no record in the Product table,
        // so giving it back must cope with a missing product. The line of 00000051 is there to
        // show that another invoice's lines are left alone.
        tables["Invprod"] = {
            Row(records::Invprod, {{"INVNUM", "00000050"}, {"PRODCODE", "P1"}, {"QTY", "   3"}, {"PRICE", Money8(30)}}),
            Row(records::Invprod, {{"INVNUM", "00000050"}, {"PRODCODE", "GONE"}, {"QTY", "   1"}, {"PRICE", Money8(10)}}),
            Row(records::Invprod, {{"INVNUM", "00000051"}, {"PRODCODE", "P1"}, {"QTY", "   9"}, {"PRICE", Money8(1)}}),
        };
        tables["Invserv"] = {Row(records::Invserv, {{"INVNUM", "00000050"}, {"DESCRIPTN", "Fitting"}, {"QTY", "  1"}}),
                             Row(records::Invserv, {{"INVNUM", "00000051"}, {"DESCRIPTN", "Other"}, {"QTY", "  1"}})};
        tables["Invdeliv"] = {Row(records::Invdeliv, {{"INVNUM", "00000050"}, {"FLAG", "0"}, {"DESCRIPTN", "Dock"}}),
                              Row(records::Invdeliv, {{"INVNUM", "00000050"}, {"FLAG", "1"}, {"DESCRIPTN", "Thanks"}})};
    }
    void TearDown() override {
        core::FinYearStart.clear();
        core::PrevFinYearStart.clear();
        InvoiceFolderTest::TearDown();
    }

    // Rebuilds the stored tables from the map, so a loop that calls it for each case starts from
    // the same stock, counters and balances each time.
    void Open() {
        MakeTables();
        Reopen();
    }
    // Opens the tables as they are stored now.
    void Reopen() {
        ASSERT_TRUE(sales::invoice_slots::OpenInvoiceTables());
        ASSERT_EQ(core::FindRecord("000001", sales::invoice_slots::kCustomer), 0);
        // The find has just left the customer's row in RecordBuffer, so it is copied at once,
        // before another lookup can replace it.
        core::MasterRecord = core::RecordBuffer;
    }

    // The figures of a save dated in the invoice's month, with its product lines.
    static sales::DocumentFigures FiguresWith(std::vector<std::string> productLines) {
        sales::DocumentFigures figures;
        figures.date = "20240614";
        figures.productLines = std::move(productLines);
        return figures;
    }

    // A header just written, as far as the effects read it: its nett (all products), its GST and
    // its product lines' and job's costs.
    static std::string HeaderOf(double nett, double gst, double productCost, double jobCost = 0) {
        return Row(records::Invoice, {{"PRODTOTAL", Money8(nett)},
                                      {"GST", Money8(gst)},
                                      {"COSTTOTAL", Money8(productCost)},
                                      {"JOBCOST", Money8(jobCost)}});
    }

    // The code is padded to nine characters, the width product codes have in these records, so
    // that P1 is looked up as a whole code and not as the start of a longer one.
    double CounterOf(const std::string& code, int position) {
        return core::FieldVal8(Stored(records::Prodmore, 2, core::PadRight(code, 9)), position);
    }
    std::string Customer() { return Stored(records::Customer, 2, "000001"); }
    // Bucket 0 is the current amount and bucket 1 the DAYS30 amount, which the fixture starts at
    // 40.
    double Bucket(int n) { return core::FieldVal10(Customer(), records::kCustomerBucketPositions[n]); }
    double Consignment() { return core::NumericValue(records::Customer.get(Customer(), "ONCONSIGN")); }
};

// The line is 3 of P1 at a third of 100, with a nett of 100, GST of 10 and a cost of 60.
// Unfinished raises its counter from 1 to 4 and a finished proforma raises the other from 2 to 5,
// with no stock, balance or ledger change. Consignment takes stock from 50 to 47, the consignment
// balance from 5 to 115, and posts the cost alone. Standard takes the same stock, adds 110 to the
// current bucket and posts total, GST and cost.
TEST_F(InvoiceEffects, EachKindOfInvoiceChangesItsOwnRecords) {
    core::UpdateLockHold update; // the steps of a save, within its update
    struct Case {
        const char* what;
        bool unfinished;
        InvoiceKind kind;
        double gst;
        double onUnfinished, onProforma, stock, current, consignment;
        std::vector<double> ledger;
    } cases[] = {
        {"unfinished", true, InvoiceKind::Standard, 10, 4, 2, 50, 0, 5, {0, 0, 0, 0, 0, 0}},
        {"finished proforma", false, InvoiceKind::Proforma, 10, 1, 5, 50, 0, 5, {0, 0, 0, 0, 0, 0}},
        {"finished consignment", false, InvoiceKind::Consignment, 10, 1, 2, 47, 0, 115, {0, 0, 0, 0, -60, -60}},
        {"finished standard", false, InvoiceKind::Standard, 10, 1, 2, 47, 110, 5, {110, 110, 10, 10, -60, -60}},
        {"GST-free standard", false, InvoiceKind::Standard, 0, 1, 2, 47, 100, 5, {100, 100, 0, 0, -60, -60}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Open();
        const sales::DocumentFigures figures = FiguresWith({ProductLine("P1", 3, 100.0 / 3)});
        // As the save does: the counter after each line, then the finished effects.
        if (c.unfinished || c.kind == InvoiceKind::Proforma)
            sales::CommitProductLine(figures.productLines[0], c.unfinished);
        // A finished proforma goes through this step too, and its case shows that the step leaves
        // stock, customer and ledger alone for that kind.
        if (!c.unfinished) sales::ApplyFinishedInvoice(c.kind, HeaderOf(100, c.gst, 60), figures);
        core::CloseAllTables();
        EXPECT_DOUBLE_EQ(CounterOf("P1", sales::kOnUnfinishedPosition), c.onUnfinished);
        EXPECT_DOUBLE_EQ(CounterOf("P1", sales::kOnProformaPosition), c.onProforma);
        EXPECT_DOUBLE_EQ(StockOf("P1"), c.stock);
        EXPECT_DOUBLE_EQ(Bucket(0), c.current) << "aged into the invoice month";
        // The older 40 must stay in its own bucket: the invoice is added to the current amount and
        // does not move what was already owed.
        EXPECT_DOUBLE_EQ(Bucket(1), 40);
        EXPECT_DOUBLE_EQ(Consignment(), c.consignment);
        EXPECT_EQ(Ledger(), c.ledger);
    }
}

// The first task counts twice, so it takes 2 of P2 for 8.00, fillet worth 10.00 and 2 x 3 hooks at
// 1.50 for 9.00. With 0.01 for the tape the cost is 27.01. The fillet is costed as an amount, and
// 10.00 at 5.00 a unit becomes 2 off the stock of 30. The tape adds to the cost but its stock
// stays at 7.
TEST_F(InvoiceEffects, TheJobsMaterialsAreTakenFromStockAtTheirCost) {
    core::UpdateLockHold update; // the steps of a save, within its update
    std::string task1 = TaskRecord("00000501", "01", 2, "Framed print", 0, 0, 0);
    // Positions count from 1 as in the record layouts, and the text overwrites in place, so the
    // fields after it keep their positions.
    auto put = [](std::string& task, int position, const std::string& text) {
        task.replace(static_cast<size_t>(position - 1), text.size(), text);
    };
    put(task1, 86, "P2       "); // component 1: u 4.00 a piece
    put(task1, 292, "FILLET   "); // component 10: material at its unit cost 5.00
    put(task1, 415, "HOOK     "); // component 19: 3 a task
    put(task1, 424, "   3");
    put(task1, 498, "--");
    std::string task2 = TaskRecord("00000501", "02", 1, "Taped card", 0, 0, 0);
    put(task2, 292, "TAPE     "); // unit cost 0.01: a cost, no stock
    put(task2, 498, "--");
    // This task uses P2 as well but belongs to another job. Were it taken too, P2 would fall by 5
    // more instead of ending at 10 - 2 = 8.
    std::string other = TaskRecord("00000777", "01", 5, "Another job", 0, 0, 0);
    put(other, 86, "P2       ");
    tables["Task"] = {task1, task2, other};
    tables["Job"] = {Row(records::Job, {{"JOBNUM", "00000501"}, {"CUSTCODE", "000001"}})};
    Open();
    testing_support::EngineMessages messages; // no formula message expected
    EXPECT_NEAR(sales::JobStockAdjust("00000501"), 2 * 4.0 + 2 * 5.0 + 2 * 3 * 1.5 + 0.01, 1e-9);
    core::CloseAllTables();
    EXPECT_DOUBLE_EQ(StockOf("P2"), 8);
    EXPECT_DOUBLE_EQ(StockOf("FILLET"), 28) << "cost 10.00 at 5.00 a unit";
    EXPECT_DOUBLE_EQ(StockOf("HOOK"), 94);
    EXPECT_DOUBLE_EQ(StockOf("TAPE"), 7);

    // What is posted with the product cost is the job's stored cost, not the materials taken.
    Reopen();
    // The header has no nett, GST or product cost, so the job cost of 30 is all there is to post.
    // The expected -30 also shows that taking the materials, worth 27.01, posted nothing to this
    // account itself.
    sales::ApplyFinishedInvoice(InvoiceKind::Consignment, HeaderOf(0, 0, 0, 30), FiguresWith({}));
    core::CloseAllTables();
    EXPECT_NEAR(Ledger()[4], -30, 0.005);

    // A job that is not there, or none, takes nothing.
    Reopen();
    // An unknown job number and an empty one both cost 0 and raise no failure, so a caller can
    // pass on the number of an invoice without a job.
    EXPECT_DOUBLE_EQ(sales::JobStockAdjust("00000999"), 0);
    EXPECT_DOUBLE_EQ(sales::JobStockAdjust(""), 0);
}

// The save costs the job's tasks once under its update lock: what that costing gathered is taken
// from stock as a costing again would take it, each product's stock read afresh before it is
// rewritten, so that a product two tasks name loses both quantities.
TEST_F(InvoiceEffects, WhatTheCostingGatheredIsTakenAsACostingAgainWouldTakeIt) {
    core::UpdateLockHold update; // the steps of a save, within its update
    auto put = [](std::string& task, int position, const std::string& text) {
        task.replace(static_cast<size_t>(position - 1), text.size(), text);
    };
    std::string task1 = TaskRecord("00000501", "01", 2, "Framed print", 0, 0, 0);
    put(task1, 86, "P2       ");
    put(task1, 292, "FILLET   ");
    put(task1, 415, "HOOK     ");
    put(task1, 424, "   3");
    put(task1, 498, "--");
    std::string task2 = TaskRecord("00000501", "02", 1, "Taped card", 0, 0, 0);
    put(task2, 86, "P2       ");
    put(task2, 292, "TAPE     ");
    put(task2, 498, "--");
    tables["Task"] = {task1, task2};
    tables["Job"] = {Row(records::Job, {{"JOBNUM", "00000501"}, {"CUSTCODE", "000001"}})};
    testing_support::EngineMessages messages; // no formula message expected
    for (const bool gathered : {false, true}) {
        SCOPED_TRACE(gathered ? "taken as gathered" : "costed again");
        // Opening anew puts the stock back to its starting figures, so the second pass does not
        // take from what the first one left.
        Open();
        double cost = 0;
        if (gathered) {
            sales::JobStockTakes takes;
            // The costing returns an empty text when it finds no fault, and fills takes on the
            // way. The list has to be marked complete before it is used in place of a second
            // costing.
            ASSERT_EQ(sales::JobCostingFault("", "00000501", &takes), "");
            ASSERT_TRUE(takes.complete);
            cost = sales::TakeJobStock("", "00000501", &takes);
        } else {
            cost = sales::TakeJobStock("", "00000501");
        }
        // The first task costs 8.00 + 10.00 + 9.00 and the second 4.00 for P2 and 0.01 for the
        // tape, 31.01 in all.
        EXPECT_NEAR(cost, 2 * 4.0 + 2 * 5.0 + 2 * 3 * 1.5 + 4.0 + 0.01, 1e-9);
        core::CloseAllTables();
        EXPECT_DOUBLE_EQ(StockOf("P2"), 7) << "2 for the first task, 1 for the second";
        EXPECT_DOUBLE_EQ(StockOf("FILLET"), 28);
        EXPECT_DOUBLE_EQ(StockOf("HOOK"), 94);
        EXPECT_DOUBLE_EQ(StockOf("TAPE"), 7);
    }
}

// Applying an invoice and then reversing it must cancel out exactly: 3 of P1 go from 50 to 47 and
// back, and 110 goes into the current bucket and out again. The reversal has just the stored
// header and the stored lines to work from, so these have to agree with what was applied.
TEST_F(InvoiceEffects, AFinishedInvoiceSavedAgainUnchangedLeavesEverythingAsItWas) {
    core::UpdateLockHold update; // the steps of a save, within its update
    Open();
    const std::vector<double> ledgerBefore = Ledger();
    // The same header text serves both calls, so the amounts posted and the amounts given back
    // come from one source.
    const std::string header = Stored(records::Invoice, 2, "00000050");
    // The effects of its first save, as stored in its header: 3 of P1, 100.00 + 10.00, cost 60.00.
    sales::ApplyFinishedInvoice(InvoiceKind::Standard, header,
                                FiguresWith({ProductLine("P1", 3, 100.0 / 3)}));
    sales::ReverseExistInv(header);
    core::CloseAllTables();
    EXPECT_EQ(Ledger(), ledgerBefore);
    EXPECT_DOUBLE_EQ(StockOf("P1"), 50);
    EXPECT_DOUBLE_EQ(Bucket(0), 0);
    EXPECT_DOUBLE_EQ(Bucket(1), 40);
    // Its lines are gone, the header and the other invoice's lines stay.
    for (const records::Layout* layout : {&records::Invprod, &records::Invserv, &records::Invdeliv}) {
        // The invoice number takes positions 2 to 9 of each of these line records, which is offset
        // 1 and length 8 here.
        for (const std::string& r : LiveRecords(*layout))
            EXPECT_EQ(r.substr(1, 8), "00000051") << layout->name();
    }
    // The loop above would also pass over an empty table, so this makes sure that the line of the
    // other invoice is still there.
    EXPECT_EQ(LiveRecords(records::Invprod).size(), 1u);
    EXPECT_NE(Stored(records::Invoice, 2, "00000050"), "");
}

// The materials are 2 of P2 at 4.00, a cost of 8.00, and bring its stock from 10 to 8. Saving
// again must leave it at 8; a second take on top of the first would make it 6. The ledger has to
// end where the first save left it, with 60 + 8 = 68 of cost posted.
TEST_F(InvoiceEffects, AFinishedInvoiceWithAJobSavedAgainTakesItsMaterialsOnce) {
    core::UpdateLockHold update; // the steps of a save, within its update
    std::string task = TaskRecord("00000501", "01", 2, "Framed print", 0, 0, 0);
    // The offsets 85 and 497 are positions 86 and 498 of the task record, counted from 0.
    task.replace(85, 9, "P2       ");
    task.replace(497, 2, "--");
    tables["Task"] = {task};
    tables["Job"] = {Row(records::Job, {{"JOBNUM", "00000501"}, {"CUSTCODE", "000001"}})};
    // Its first save: 3 of P1 and the job, whose materials cost 8.00.
    records::Invoice.set(tables["Invoice"][0], "JOBNUM", "00000501");
    records::Invoice.set(tables["Invoice"][0], "JOBCOST", Money8(8));
    Open();
    const sales::DocumentFigures figures = FiguresWith({ProductLine("P1", 3, 100.0 / 3)});
    // An empty first argument stands for an invoice with no earlier save, so the job's materials
    // are taken in full.
    sales::TakeJobStock("", "00000501");
    sales::ApplyFinishedInvoice(InvoiceKind::Standard, HeaderOf(100, 10, 60, 8), figures);
    core::CloseAllTables();
    const std::vector<double> ledger = Ledger();
    EXPECT_DOUBLE_EQ(ledger[4], -68);
    EXPECT_DOUBLE_EQ(StockOf("P2"), 8);

    // Saved again unchanged: given back, then saved as before.
    Reopen();
    const std::string header = Stored(records::Invoice, 2, "00000050");
    // The reversal comes before the new effects, in the order of a re-save. It uses the header as
    // stored, which still holds the amounts of the first save.
    sales::ReverseExistInv(header);
    // The header passed in names the same job, and the cost returned is again the 8.00 of its
    // first save, so the re-save posts the same amount.
    EXPECT_DOUBLE_EQ(sales::TakeJobStock(header, "00000501"), 8);
    sales::ApplyFinishedInvoice(InvoiceKind::Standard, header, figures);
    core::CloseAllTables();
    EXPECT_EQ(Ledger(), ledger);
    EXPECT_DOUBLE_EQ(StockOf("P2"), 8) << "the job's materials taken once";
    EXPECT_DOUBLE_EQ(StockOf("P1"), 47);

    // Another job on the re-save takes its own materials.
    Reopen();
    // The header still stores a job cost of 8.00, but for job 00000501. For a different number
    // that figure must not be returned, and as this job does not exist the result is 0.
    EXPECT_DOUBLE_EQ(sales::TakeJobStock(header, "00000777"), 0) << "a job that is not there";
}

// No first save is applied here, so the reversal shows by itself and some figures drop below zero.
// An unfinished proforma comes off the unfinished counter, 1 - 3 = -2, and leaves the proforma one
// at 2: the unfinished flag decides before the kind does. A finished consignment gives back 3 of
// P1 and takes 110 from the consignment balance, 5 - 110 = -105.
TEST_F(InvoiceEffects, TheReversalGivesBackWhatEachKindOfStoredInvoiceDid) {
    core::UpdateLockHold update; // the steps of a save, within its update
    struct Case {
        const char* what;
        const char* unfinished;
        const char* kind;
        double onUnfinished, onProforma, stock, balance, consignment;
        std::vector<double> ledger;
    } cases[] = {
        {"unfinished proforma", "1", "2", -2, 2, 50, 40, 5, {0, 0, 0, 0, 0, 0}},
        {"finished proforma", "0", "2", 1, -1, 50, 40, 5, {0, 0, 0, 0, 0, 0}},
        {"finished consignment", "0", "1", 1, 2, 53, 40, -105, {0, 0, 0, 0, 60, 60}},
        {"finished standard", "0", "0", 1, 2, 53, -70, 5, {-110, -110, -10, -10, 60, 60}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Offsets 12 and 11 hold the unfinished flag and the kind as one digit each. The change is
        // made in the map, so it must come before Open to reach the stored table.
        tables["Invoice"][0].replace(12, 1, c.unfinished);
        tables["Invoice"][0].replace(11, 1, c.kind);
        Open();
        sales::ReverseExistInv(Stored(records::Invoice, 2, "00000050"));
        core::CloseAllTables();
        EXPECT_DOUBLE_EQ(CounterOf("P1", sales::kOnUnfinishedPosition), c.onUnfinished);
        EXPECT_DOUBLE_EQ(CounterOf("P1", sales::kOnProformaPosition), c.onProforma);
        EXPECT_DOUBLE_EQ(StockOf("P1"), c.stock) << "a deleted product gives nothing back";
        // The four buckets are added up because just the total owed is checked here, not which
        // bucket the amount came out of. For the standard invoice that is 40 - 110 = -70.
        EXPECT_DOUBLE_EQ(Bucket(0) + Bucket(1) + Bucket(2) + Bucket(3), c.balance);
        EXPECT_DOUBLE_EQ(Consignment(), c.consignment);
        EXPECT_EQ(Ledger(), c.ledger);
        EXPECT_EQ(LiveRecords(records::Invprod).size(), 1u) << "the deleted product's line goes too";
    }
}

// The excess is the balance plus the new total, less the amount already stored for this invoice,
// less the limit. With 950 + 100 against 1000 it is 50, inside the 10% tolerance of 100. Level 1
// is then asked; level 2 is asked at a limit of 1000 but refused at 6000; level 3 is refused
// unasked. An excess of exactly 100 is still asked about, 100.01 is not. An unfinished invoice is
// asked about even at level 5 and far over the limit.
TEST_F(InvoiceEffects, TheCreditLimitLetsThroughOnlyWhomItMay) {
    struct Case {
        const char* what;
        const char* limit;
        double balance, total, adjust;
        bool unfinished;
        int level;
        int asked; // 0 not asked, else the answer
        bool cancelledMessage;
        int result;
    } cases[] = {
        {"within 10% of 1000, level 1", " 1000", 950, 100, 0, false, 1, ui::vbYes, false, 0},
        {"within 10% of 1000, level 2, No", " 1000", 950, 100, 0, false, 2, ui::vbNo, true, 1},
        {"within 10% of 1000, level 3", " 1000", 950, 100, 0, false, 3, 0, true, 1},
        {"within 10% of 6000, level 1", " 6000", 5950, 100, 0, false, 1, ui::vbYes, false, 0},
        {"within 10% of 6000, level 2", " 6000", 5950, 100, 0, false, 2, 0, true, 1},
        {"no limit", "    0", 5000, 100, 0, false, 5, 0, false, 0},
        {"a total of ten cents", " 1000", 1500, 0.1, 0, false, 5, 0, false, 0},
        {"excess exactly the tolerance", " 1000", 1000, 100, 0, false, 1, ui::vbYes, false, 0},
        {"excess a cent over", " 1000", 1000.01, 100, 0, false, 1, 0, true, 1},
        {"excess of ten cents", " 1000", 900.1, 100, 0, false, 5, 0, false, 0},
        {"the invoice's stored amount not counted twice", " 1000", 1050, 100, 100, false, 1, ui::vbYes, false, 0},
        {"unfinished at level 5", " 1000", 5000, 100, 0, true, 5, ui::vbYes, false, 0},
    };
    // A GST-free invoice.
    sales::InvoiceEntry entry;
    // With a GST-free tax code the invoice's total is just its line amount, so each case's total
    // can be compared with the limit directly.
    entry.taxIndex = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The check is given its customer through MasterRecord, so no tables are opened in this
        // test. The balance sits in an older bucket, which shows that more than the current amount
        // counts towards the limit.
        core::MasterRecord = CustomerRecord(
            "000001", "SMITHART", {{"CREDLIMIT", c.limit}, {"DAYS60", core::FormatMoney(c.balance, 10)}});
        records::DocumentLayout.set(core::ConfigRecord2, "OverLimitPctSmall", "10");
        records::DocumentLayout.set(core::ConfigRecord2, "OverLimitPctLarge", "10");
        core::UserLevel = c.level;
        core::GstFree = 0;
        core::GstRate = 0;
        // The marker shows whether the check touches the global result, which must keep the value
        // it had before.
        core::LastResult = -1;
        std::vector<std::string> asked;
        entry.unfinished = c.unfinished;
        // For an invoice loaded and saved again, the balance already includes its stored amount.
        // With 1050 owed, 100 of it from this invoice, and a new total of 100, the excess is 50
        // and not 150.
        entry.loadedTotal = c.adjust;
        const std::string cancelled = sales::CheckCreditLimit(
            entry, FiguresWith({ProductLine("P1", 1, c.total)}), testing_support::Answering(c.asked, &asked));
        // The returned text is the verdict: empty lets the save go on, and a message means the
        // invoice is cancelled, whether by a No or without asking.
        EXPECT_EQ(cancelled.empty() ? 0 : 1, c.result);
        EXPECT_EQ(cancelled, c.cancelledMessage ? "Credit Limit Exceded!! Invoice is cancelled!" : "");
        // The prompts are recorded as well as answered, so a case that must be decided without
        // asking fails if any question was put.
        EXPECT_EQ(
            asked,
            c.asked ? std::vector<std::string>{"The customer credit limit will be exceeded!  Proceed anyway!"}
                    : std::vector<std::string>{});
        EXPECT_EQ(core::LastResult, -1) << "an answer is no table result";
    }
}

} // namespace
