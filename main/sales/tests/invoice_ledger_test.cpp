// A job invoice saved, saved again and reversed on the invoice screen leaves the ledger as the
// supervisor's ledger rebuild makes it from the stored documents, at every step.
#include <string>
#include <vector>

#include "core/formats.h"
#include "core/gst_rates.h"
#include "core/numbered_files.h"
#include "core/run_state.h"
#include "core/tests/catalogue_tables.h"
#include "core/tests/genled_fixture.h"
#include "fake_screens.h"
#include "invoice_fixture.h"
#include "main/sales/screens/Invoice.h"
#include "platform/ui/testing/ui_driver.h"
#include "platform/ui/vb.h"
#include "records/adjust.h"
#include "records/expense.h"
#include "records/posting.h"
#include "records/receipt.h"
#include "records/sadjust.h"
#include "records/sinvoice.h"
#include "records/sinvprod.h"
#include "records/sinvserv.h"
#include "records/spayment.h"
#include "supervisor/ledger_rebuild.h"

using sales_tests::CustomerRecord;
using sales_tests::ProductLine;
using sales_tests::ProductRecord;
using sales_tests::Row;
using sales_tests::TaskRecord;
using ui::testing::UiDriver;

namespace {

// The accounts an invoice posts to; each cell of every year block is compared.
const std::vector<std::string> kInvoiceAccounts = {"2140", "4010", "6510", "3120", "2160", "4910"};

class InvoiceLedger : public sales_tests::InvoiceFolderTest {
  protected:
    void SetUp() override {
        InvoiceFolderTest::SetUp();
        core::ConfigRecord1[209] = '9';
        StartInvoiceYear();
        tables["customer"] = {CustomerRecord("000001", "SMITHART", {{"NAME", "Smith Art"}})};
        tables["Product"] = {ProductRecord("P1", "Gold moulding", 20, 50),
                             ProductRecord("P2", "Mat board", 4, 10)};
        for (const char* code :
             {"1010", "1020", "2110", "2140", "2160", "3110", "3120", "4010", "4910", "5010", "5020", "6510"})
            tables["genled"].push_back(core_tests::Account(code));
        tables["Job"] = {Row(records::Job, {{"JOBNUM", "00000501"},
                                            {"DATE", "20240610"},
                                            {"CUSTCODE", "000001"},
                                            {"WKSHTNUM", "00000009"}})};
        // The job costs 35.00 a framed print; its one material taken from stock, the mat board, is
        // 4.00 of that.
        std::string task =
            TaskRecord("00000501", "01", 2, "Framed print", 35, 80, 8, {{"C20FLAG", "-"}, {"C21FLAG", "-"}});
        task.replace(85, 9, core::PadRight("P2", 9));
        tables["Task"] = {task};
        MakeTables();
        // The other tables the rebuild reads, with nothing in them.
        for (const records::Layout* layout :
             {&records::Adjust, &records::Sinvoice, &records::SinvProd, &records::SinvServ, &records::Expense,
              &records::Sadjust, &records::Spayment, &records::Receipt, &records::Posting})
            core_tests::MakeCatalogueTable(folder.prefix(), *layout, {});
        screens.actions["AvailJob"] = [] { core::WorkRecord = "00000501"; };
        screens.actions["InvProds"] = [this] {
            core::ProductLines[0] = ProductLine("P1", quantity, 30, false, 20);
        };
    }

    // Each cell of the invoice's accounts as the saves left it, against what the rebuild makes of
    // the stored documents (which then stands in the ledger, the same where they agree).
    void ExpectTheRebuildAgrees(const char* step) {
        SCOPED_TRACE(step);
        const auto saved = core_tests::StoredLedgerCells(folder.prefix());
        // The supervisor program opens gst.dat for the run itself.
        core::CloseFile(core::kGstRateFile);
        supervisor::RebuildLedger(core::Today, [](const std::string&) {});
        core::OpenDataFile("gst", core::kGstRateFile, 20);
        core_tests::ExpectSameLedgerCells(core_tests::StoredLedgerCells(folder.prefix()), saved,
                                          kInvoiceAccounts);
    }

    // Saves the screen's invoice without printing it, and closes the screen.
    void SaveAndClose(sales::Invoice& f) {
        ui.ExpectMsgBox("Invoice saved!");
        ui.ExpectMsgBox("Print Invoice?", ui::vbNo);
        ui.Click(f.Command4);
        ui.VerifyAllShown();
        ui.Click(f.Command5);
    }
    // Calls up invoice `number` and leaves the date box, as a clerk does before saving it again.
    void CallUp(sales::Invoice& f, const std::string& number) {
        ui.Open(f);
        ui.Type(f.Text1(0), number);
        ui.Focus(f.Text1(1));
        ui.Focus(f.Text1(2));
        ui.Focus(f.Text1(3));
    }

    int quantity = 3;
    UiDriver ui;
    sales_tests::FakeScreens screens;
};

TEST_F(InvoiceLedger, AJobInvoicePostsWhatTheRebuildMakesAndItsReversalTakesItBack) {
    {
        sales::Invoice f;
        ui.Open(f);
        ui.Type(f.Text1(0), "");
        ui.Type(f.Text1(1), "SMITHART");
        ui.Type(f.Text1(2), "14-06-2024");
        ui.Click(f.Command1);
        ui.Click(f.Command3);
        SaveAndClose(f);
    }
    const std::string header = Stored(records::Invoice, 2, "00000021");
    ASSERT_EQ(records::Invoice.get(header, "JOBCOST"), core::FormatMoney(70, 8));
    ASSERT_EQ(records::Invoice.get(header, "COSTTOTAL"), core::FormatMoney(60, 8));
    EXPECT_DOUBLE_EQ(StockOf("P2"), 8) << "the job's mat board taken from stock";
    // The cost is the product lines' and the job's as stored, not the mat board's 8.00.
    EXPECT_DOUBLE_EQ(Ledger()[4], -130);
    ExpectTheRebuildAgrees("saved");

    // Saved again with another quantity: the stored version is given back, the new one posted.
    quantity = 2;
    {
        sales::Invoice f;
        CallUp(f, "21");
        ui.Click(f.Command1);
        SaveAndClose(f);
    }
    EXPECT_DOUBLE_EQ(Ledger()[4], -110);
    EXPECT_DOUBLE_EQ(StockOf("P2"), 8) << "the job's materials taken once";
    ExpectTheRebuildAgrees("saved again");

    // Made unfinished: the ledger has nothing of it any more.
    {
        sales::Invoice f;
        CallUp(f, "21");
        ui.Click(f.Check1(3));
        SaveAndClose(f);
    }
    EXPECT_EQ(Ledger(), std::vector<double>(6, 0));
    ExpectTheRebuildAgrees("unfinished");
}

} // namespace
