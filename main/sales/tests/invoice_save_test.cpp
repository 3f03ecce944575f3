// The invoice save end to end over the invoice editor's tables in a temporary data folder: the
// checks, new and re-saved invoices, emptied ones, conversions of consignment invoices and the
// jobs they link.
#include "main/sales/invoice_save.h"

#include <functional>
#include <string>
#include <vector>

#include "core/formats.h"
#include "core/run_state.h"
#include "core/table_access.h"
#include "core/tests/within_update.h"
#include "invoice_save_fixture.h"
#include "main/jobs/task_state.h"
#include "main/sales/invoice_slots.h"
#include "records/config1.h"
#include "testing/answers.h"
#include "testing/engine_messages.h"

using sales::InvoiceSaveResult;
using sales_tests::CustomerRecord;
using sales_tests::Money8;
using sales_tests::ProductLine;
using sales_tests::ProductRecord;
using sales_tests::Row;
using sales_tests::ServiceLine;
using sales_tests::TaskRecord;

namespace {

class InvoiceSave : public sales_tests::InvoiceSaveFolderTest {
  protected:
    // Saves `e` with the figures the editor holds, answering the consignment question
    // `consignmentAnswer` and noting that it was asked.
    InvoiceSaveResult Save(sales::InvoiceEntry& e) {
        return sales::SaveInvoice(e, sales::HeldDocumentFigures(),
                                  sales_tests::AnswersThroughMessageBoxes([this] {
                                      asked.push_back("ConsAction");
                                      return consignmentAnswer;
                                  }));
    }

    int consignmentAnswer = 0;
    std::vector<std::string> asked;
    testing_support::EngineMessages messages;
};

TEST_F(InvoiceSave, ANewInvoiceIsWrittenWithItsLinesAndEffects) {
    Open();
    sales::InvoiceEntry e = NewInvoice();
    const InvoiceSaveResult r = Save(e);
    ASSERT_EQ(r.outcome, InvoiceSaveResult::Saved) << r.message;
    EXPECT_EQ(r.message, "Invoice saved!");
    core::CloseAllTables();

    const std::string h = Header("00000021");
    ASSERT_FALSE(h.empty()) << "the next number of counter 1";
    EXPECT_EQ(r.header, h);
    auto f = [&h](const char* name) { return records::Invoice.get(h, name); };
    EXPECT_EQ(h.substr(9, 6), "00000 ") << "converted, price level, kind, unfinished, tax code";
    EXPECT_EQ(f("DATE"), "20240614");
    EXPECT_EQ(f("CUSTCODE"), "000001");
    EXPECT_EQ(f("BRANCHCODE"), "      ");
    EXPECT_EQ(f("REPCODE"), " 12");
    EXPECT_EQ(f("ORDERNUM"), "PO-1234567");
    EXPECT_EQ(h.substr(180, 3), "890");
    EXPECT_EQ(f("REPCOMM1") + f("REPCOMM2"), "12.5");
    EXPECT_EQ(f("PRODTOTAL"), Money8(90));
    EXPECT_EQ(f("SERVTOTAL"), Money8(10));
    EXPECT_EQ(f("GST"), Money8(10));
    EXPECT_EQ(f("COSTTOTAL"), Money8(60));
    EXPECT_EQ(h.substr(168, 10), "ab20240615") << "who made it, and when";
    EXPECT_EQ(core::Trim(f("EMAIL")), "accounts@smithart.example");
    ASSERT_EQ(Lines(records::Invprod, "00000021").size(), 1u);
    EXPECT_EQ(Lines(records::Invprod, "00000021")[0], " 00000021" + core::PadRight("P1", 9) + "   3  " + Money8(30));
    ASSERT_EQ(Lines(records::Invserv, "00000021").size(), 1u);
    const std::vector<std::string> texts = Lines(records::Invdeliv, "00000021");
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].substr(9, 10), "0Rear door");
    EXPECT_EQ(texts[1].substr(9, 10), "1Thank you");
    EXPECT_DOUBLE_EQ(StockOf("P1"), 47);
    EXPECT_DOUBLE_EQ(Balance("000001"), 110);
    EXPECT_EQ(Ledger(), (std::vector<double>{110, 110, 10, 10, -60, -60}));
}

// The save takes the invoice's figures as they are given: its lines, its job, its date and its
// price level travel in them, none in the run state, which the save leaves as it found it. An
// unfinished invoice saved finished on a later day is saved under today's date and says so.
TEST_F(InvoiceSave, TheInvoiceIsSavedFromItsFiguresAlone) {
    Open();
    core::DocumentDate.clear(); // the fixture's date is no date of this invoice
    sales::InvoiceEntry e;
    e.number = "00000000";
    e.customerCode = "000001";
    e.deposit = "0.00";
    e.unfinished = true;
    sales::DocumentFigures figures;
    figures.date = "20240617";
    figures.priceLevel = 1;
    figures.productLines = {ProductLine("P1", 2, 30, false, 20)};
    figures.serviceLines = {ServiceLine("Fitting", 1, 10)};
    figures.jobNumber = "00000501";
    figures.jobCharges = {"00000501", "20240601", "20240620", "10%     "};
    figures.jobTaskTotals = {0, 20, 50, 55, 5, 0, 0};
    InvoiceSaveResult r = sales::SaveInvoice(e, figures, testing_support::Answering(core::vbYes));
    ASSERT_EQ(r.outcome, InvoiceSaveResult::Saved) << r.message;
    EXPECT_FALSE(r.redated);
    EXPECT_EQ(r.date, "20240617");
    auto f = [&r](const char* name) { return records::Invoice.get(r.header, name); };
    EXPECT_EQ(f("DATE"), "20240617");
    EXPECT_EQ(f("TRADE"), "1");
    EXPECT_EQ(f("PRODTOTAL"), Money8(60));
    EXPECT_EQ(f("SERVTOTAL"), Money8(10));
    EXPECT_EQ(f("COSTTOTAL"), Money8(40));
    EXPECT_EQ(f("JOBNUM"), "00000501");
    EXPECT_EQ(f("JOBDISC"), "10%     ");
    EXPECT_EQ(f("JOBCOST"), Money8(20));
    EXPECT_EQ(f("JOBTOTAL"), Money8(50));
    EXPECT_EQ(f("GST"), Money8(11.5)) << "10% of 60 + 10 + 50 less the job's 5";
    EXPECT_EQ(records::Job.get(Stored(records::Job, 2, "00000501"), "INVOICENUM"), "00000021");

    // Finished on a later day.
    core::Today = "20240620";
    e.number = "00000021";
    e.unfinished = false;
    r = sales::SaveInvoice(e, figures, testing_support::Answering(core::vbYes));
    ASSERT_EQ(r.outcome, InvoiceSaveResult::Saved) << r.message;
    EXPECT_TRUE(r.redated);
    EXPECT_EQ(r.date, "20240620");
    EXPECT_EQ(r.emailAttachmentDate, "20240620") << "the e-mailed copy named by the date it now has";
    EXPECT_EQ(records::Invoice.get(r.header, "DATE"), "20240620");
    core::CloseAllTables();
    EXPECT_DOUBLE_EQ(StockOf("P1"), 48);
    EXPECT_DOUBLE_EQ(Balance("000001"), 126.5);

    EXPECT_EQ(core::ProductLines[0], "");
    EXPECT_EQ(core::ServiceLines[0], "");
    EXPECT_EQ(core::DocumentDate, "");
    EXPECT_EQ(core::PriceLevel, 0);
    EXPECT_EQ(jobs::JobNumber, "");
    EXPECT_EQ(jobs::JobTaskTotals, (std::array<double, 7>{}));
}

TEST_F(InvoiceSave, ASavedInvoiceSavedAgainUnchangedKeepsItsNumberMakerAndDispatch) {
    Open();
    sales::InvoiceEntry e = NewInvoice();
    ASSERT_EQ(Save(e).outcome, InvoiceSaveResult::Saved);
    // Dispatched meanwhile, at another desk by another user.
    ASSERT_EQ(core::FindRecord("00000021", sales::invoice_slots::kInvoice), 0);
    core::RecordBuffer.replace(183, 9, "120240616");
    {
        core_tests::WithinUpdate lock; // the dispatch screen's save
        core::WriteRecord(sales::invoice_slots::kInvoice, table::d4recNoLow(core::DataHandles[4]));
    }
    core::UserId = "cd";
    core::Today = "20240620";

    sales::InvoiceEntry again = NewInvoice();
    again.number = "00000021";
    const InvoiceSaveResult r = Save(again);
    ASSERT_EQ(r.outcome, InvoiceSaveResult::Saved) << r.message;
    core::CloseAllTables();
    EXPECT_EQ(LiveRecords(records::Invoice).size(), 1u);
    const std::string h = Header("00000021");
    EXPECT_EQ(h.substr(168, 10), "ab20240615");
    EXPECT_EQ(h.substr(183, 9), "120240616");
    EXPECT_EQ(Lines(records::Invprod, "00000021").size(), 1u) << "written anew";
    EXPECT_EQ(Lines(records::Invdeliv, "00000021").size(), 2u);
    EXPECT_DOUBLE_EQ(StockOf("P1"), 47);
    EXPECT_DOUBLE_EQ(Balance("000001"), 110);
    EXPECT_EQ(Ledger(), (std::vector<double>{110, 110, 10, 10, -60, -60}));
}

TEST_F(InvoiceSave, ARefusalWritesNothing) {
    AddStoredConsignmentInvoice();
    consignmentAnswer = 2;
    Open();
    sales::InvoiceEntry e = NewInvoice();
    e.number = "00000007";
    core::ProductLines[0] = ProductLine("P1", 2, 30, false, 20);
    core::ProductLines[1] = ProductLine("P2", 2, 10, false, 4);
    core::ServiceLines[0].clear();
    e.comment.clear();
    e.deliveryInstruction.clear();
    InvoiceSaveResult r = Save(e);
    ASSERT_EQ(r.outcome, InvoiceSaveResult::Saved) << r.message;
    EXPECT_EQ(asked, std::vector<std::string>{"ConsAction"});
    EXPECT_EQ(records::Invoice.get(r.header, "INVNUM"), "00000021") << "the new invoice is the one printed";
    core::CloseAllTables();
    // The new invoice: a standard one of what was taken.
    EXPECT_EQ(records::Invoice.get(Header("00000021"), "INVTYPE2"), "0");
    EXPECT_EQ(Lines(records::Invprod, "00000021").size(), 2u);
    // The consignment invoice: P1 at 3 of 5, P2 taken in full and gone.
    const std::vector<std::string> kept = Lines(records::Invprod, "00000007");
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0], " 00000007" + core::PadRight("P1", 9) + "   3  " + Money8(30));
    const std::string h = Header("00000007");
    EXPECT_EQ(records::Invoice.get(h, "INVTYPE2"), "1");
    EXPECT_EQ(records::Invoice.get(h, "PRODTOTAL"), Money8(90));
    EXPECT_EQ(records::Invoice.get(h, "COSTTOTAL"), Money8(60)) << "three fifths of the cost of 5";
    // Stock: the consigned 5 + 2 came back, 2 + 2 were invoiced, 3 stay on consignment.
    EXPECT_DOUBLE_EQ(StockOf("P1"), 50 + 5 - 2 - 3);
    EXPECT_DOUBLE_EQ(StockOf("P2"), 10 + 2 - 2);
    EXPECT_NEAR(core::NumericValue(records::Customer.get(Stored(records::Customer, 2, "000001"), "ONCONSIGN")), 99,
                0.005);

    // Everything taken: the consignment invoice ends empty and goes.
    Open();
    sales::InvoiceEntry all = NewInvoice();
    all.number = "00000007";
    core::ProductLines[0] = ProductLine("P1", 5, 30, false, 20);
    core::ProductLines[1] = ProductLine("P2", 2, 10, false, 4);
    core::ServiceLines[0].clear();
    r = Save(all);
    EXPECT_EQ(r.outcome, InvoiceSaveResult::Deleted);
    core::CloseAllTables();
    EXPECT_EQ(Header("00000007"), "");
    EXPECT_EQ(Lines(records::Invprod, "00000022").size(), 2u);
}

TEST_F(InvoiceSave, PrintAsPdfWithoutAnAddressIsUntickedAndTheSaveGoesOn) {
    Open();
    sales::InvoiceEntry e = NewInvoice();
    e.customerCode = "000002";
    e.printAsPdf = true;
    messages.ExpectMsgBox("No email Address!");
    EXPECT_EQ(Save(e).outcome, InvoiceSaveResult::Saved);
    messages.VerifyAllShown();
    EXPECT_FALSE(e.printAsPdf);

    // A branch's invoice goes to its head office's address, and names the branch.
    sales::InvoiceEntry branch = NewInvoice();
    branch.customerCode = "000011";
    branch.printAsPdf = true;
    core::PeriodTo = "20991231";
    const InvoiceSaveResult r = Save(branch);
    EXPECT_TRUE(branch.printAsPdf);
    EXPECT_EQ(r.emailAddress, "ho@example.com");
    // The attachment is named by the invoice's date, which the save hands back; a report's
    // period end is not the save's to change.
    EXPECT_EQ(r.emailAttachmentDate, records::Invoice.get(r.header, "DATE"));
    EXPECT_EQ(core::PeriodTo, "20991231");
    EXPECT_EQ(records::Invoice.get(r.header, "CUSTCODE"), "000010");
    EXPECT_EQ(records::Invoice.get(r.header, "BRANCHCODE"), "000011");
}


// The refusals of the checks, decided from the entered invoice and what was read for them alone:
// each case breaks one rule of a good invoice, or several where the one said is the question.
TEST(InvoiceRefusal, EachRuleAndWhichOneIsSaidWhenSeveralBreak) {
    auto good = [] {
        sales::InvoiceEntry e;
        e.deposit = "0.00";
        return e;
    };
    auto facts = [] {
        sales::InvoiceCheckFacts f;
        f.documentDate = "20240614";
        f.earliestOpenDate = "20240601";
        f.userLevel = 3;
        return f;
    };
    const std::string noJob = "No Job for Consignment/Proforma Invoices!";
    const std::string noDeposit = "No Deposit for Consignment/Proforma Invoices!";
    const std::string worksheet = "Job must be on a Worksheet before saving as a finished invoice!";
    struct Case {
        const char* what;
        std::function<void(sales::InvoiceEntry&, sales::InvoiceCheckFacts&)> change;
        std::string refusal;
    };
    const std::vector<Case> cases = {
        {"nothing wrong", [](auto&, auto&) {}, ""},
        // An empty date is in no open month either: only a stored unfinished invoice gets past that.
        {"no date", [](auto&, auto& f) { f.documentDate.clear(); }, "Closed Period!"},
        {"no date, stored unfinished",
         [](auto&, auto& f) {
             f.documentDate.clear();
             f.storedUnfinished = true;
         },
         "You must specify a Valid Date!"},
        {"a closed month", [](auto&, auto& f) { f.documentDate = "20240531"; }, "Closed Period!"},
        {"a closed month, stored unfinished",
         [](auto&, auto& f) {
             f.documentDate = "20240531";
             f.storedUnfinished = true;
         },
         ""},
        {"reports only", [](auto&, auto& f) { f.userLevel = 4; }, "You have No Access to this function!"},
        {"no account", [](auto&, auto& f) { f.accountFault = "Customer Not Found!"; }, "Customer Not Found!"},
        {"a job off any worksheet",
         [](auto&, auto& f) { f.jobNumber = "00000502"; }, worksheet},
        {"a job on a worksheet",
         [](auto&, auto& f) {
             f.jobNumber = "00000501";
             f.jobOnWorksheet = true;
         },
         ""},
        {"an unfinished invoice's job off any worksheet",
         [](auto& e, auto& f) {
             e.unfinished = true;
             f.jobNumber = "00000502";
         },
         ""},
        {"a consignment deposit",
         [](auto& e, auto&) {
             e.consignment = true;
             e.deposit = "5.00";
         },
         noDeposit},
        {"a proforma deposit",
         [](auto& e, auto&) {
             e.proforma = true;
             e.deposit = "5.00";
         },
         noDeposit},
        {"a deposit on a standard invoice", [](auto& e, auto&) { e.deposit = "5.00"; }, ""},
        {"a proforma job",
         [](auto& e, auto& f) {
             e.proforma = true;
             f.jobNumber = "00000501";
             f.jobOnWorksheet = true;
         },
         noJob},
        // Several at once: the later check's refusal is the one said.
        {"no date, no access and no account",
         [](auto&, auto& f) {
             f.documentDate.clear();
             f.userLevel = 5;
             f.accountFault = "Customer file references a non existent Head Office!";
         },
         "Customer file references a non existent Head Office!"},
        {"a consignment job off any worksheet with a deposit, in a closed month",
         [](auto& e, auto& f) {
             e.consignment = true;
             e.deposit = "5.00";
             f.jobNumber = "00000502";
             f.documentDate = "20240531";
         },
         noJob},
    };
    for (const Case& c : cases) {
        sales::InvoiceEntry e = good();
        sales::InvoiceCheckFacts f = facts();
        c.change(e, f);
        EXPECT_EQ(sales::InvoiceRefusal(e, f), c.refusal) << c.what;
    }
}


} // namespace
