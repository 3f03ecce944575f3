// The invoice save from the real invoice screen: the save button, an invoice loaded and saved
// again, one document after another on the same screen, and the printed invoice.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/formats.h"
#include "core/run_state.h"
#include "core/table_access.h"
#include "fake_screens.h"
#include "invoice_save_fixture.h"
#include "main/jobs/task_state.h"
#include "main/sales/invoice_slots.h"
#include "main/sales/screens/ConsAction.h"
#include "main/sales/screens/Invoice.h"
#include "main/sales/screens/document_print.h"
#include "platform/print/printer.h"
#include "platform/print/recording.h"
#include "platform/ui/testing/ui_driver.h"
#include "platform/ui/vb.h"
#include "records/config1.h"

using sales::InvoiceSaveResult;
using sales_tests::CustomerRecord;
using sales_tests::Money8;
using sales_tests::ProductLine;
using sales_tests::ProductRecord;
using sales_tests::Row;
using sales_tests::ServiceLine;
using sales_tests::TaskRecord;
using ui::testing::UiDriver;

namespace {

class InvoiceSave : public sales_tests::InvoiceSaveFolderTest {
  protected:
    // Opens the screen on a new invoice for Smith Art of 3 of P1 at 30.00, "Print as PDF" ticked.
    void EnterPdfInvoice(sales::Invoice& f) {
        ui.Open(f);
        ui.Type(f.Text1(0), "");
        ui.Type(f.Text1(1), "SMITHART");
        ui.Type(f.Text1(2), "14-06-2024");
        screens.actions["InvProds"] = [] { core::ProductLines[0] = ProductLine("P1", 3, 30, false, 20); };
        ui.Click(f.Command1);
        ui.Click(f.Check1(0));
    }

    UiDriver ui;
    sales_tests::FakeScreens screens;
};

TEST_F(InvoiceSave, TheSaveButtonSavesReportsAndClearsTheScreen) {
    MakeTables();
    sales::Invoice f;
    EnterPdfInvoice(f);
    ASSERT_NE(f.Label1(24).Caption(), "");
    ui.ExpectMsgBox("Invoice saved!");
    ui.ExpectMsgBox("Print Invoice?", ui::vbNo);
    ui.Click(f.Command4);
    ui.VerifyAllShown();
    EXPECT_EQ(f.List1(0).ListCount(), 0);
    EXPECT_EQ(f.Text1(1).Text(), "");
    EXPECT_EQ(f.Label1(3).Caption(), "00000022");
    // No customer is in the box, so none is shown beside it until the next one is entered.
    for (int label : {16, 19, 21, 22, 23, 24, 26, 32})
        EXPECT_EQ(f.Label1(label).Caption(), "") << "customer label " << label;
    EXPECT_EQ(f.Check1(0).Value(), ui::vbChecked) << "Print as PDF stays";
    EXPECT_TRUE(f.Text1(0).HasFocus());
    EXPECT_EQ(core::ProductLines[0], "");

    // A refusal keeps the screen.
    ui.Type(f.Text1(1), "SMITHART");
    // No date (an impossible one leaves the box empty): an empty date is also in no open month.
    ui.Type(f.Text1(2), "31-02-2024");
    ui.ExpectMsgBox("Closed Period!");
    ui.Click(f.Command4);
    ui.VerifyAllShown();
    EXPECT_EQ(core::Trim(f.Text1(1).Text()), "SMITHART");
    ui.Click(f.Command5);
}

// An unfinished invoice made from a quote, loaded and saved again without the date box ever left:
// the date its box shows is the date the save takes.
TEST_F(InvoiceSave, ALoadedInvoiceSavesOnTheDateItsBoxShows) {
    tables["Invoice"] = {Row(records::Invoice, {{"INVNUM", "00000008"},
                                                {"CONVERTED", "1"},
                                                {"INVTYPE2", "0"},
                                                {"UNFINISHED", "1"},
                                                {"TAXCODE", "0"},
                                                {"DATE", "20240612"},
                                                {"CUSTCODE", "000001"},
                                                {"PRODTOTAL", Money8(90)},
                                                {"GST", Money8(9)}})};
    tables["Invprod"] = {
        Row(records::Invprod,
            {{"INVNUM", "00000008"}, {"PRODCODE", "P1"}, {"QTY", "   3"}, {"PRICE", Money8(30)}})};
    MakeTables();
    sales::Invoice f;
    ui.Open(f);
    ui.Type(f.Text1(0), "8");
    ui.Focus(f.Text1(1));
    EXPECT_EQ(f.Text1(2).Text(), "12-06-2024");
    EXPECT_EQ(f.Check1(3).Value(), ui::vbChecked);
    ui.ExpectMsgBox("Invoice saved!");
    ui.ExpectMsgBox("Print Invoice?", ui::vbNo);
    ui.Click(f.Command4);
    ui.VerifyAllShown();
    const std::string stored = Header("00000008");
    EXPECT_EQ(records::Invoice.get(stored, "DATE"), "20240612");
    EXPECT_EQ(records::Invoice.get(stored, "UNFINISHED") + records::Invoice.get(stored, "GST"), "1    9.00");
    ui.Click(f.Command5);
}

// A loaded unfinished invoice shows beside its number the number its save takes: its own, whether
// it is saved unfinished again or finished, never the number a new invoice would draw.
TEST_F(InvoiceSave, ALoadedUnfinishedInvoiceShowsTheNumberItsSaveTakes) {
    for (const bool finish : {false, true}) {
        SCOPED_TRACE(finish ? "saved finished" : "saved unfinished");
        tables["Invoice"] = {Row(records::Invoice, {{"INVNUM", "00000008"},
                                                    {"INVTYPE2", "0"},
                                                    {"UNFINISHED", "1"},
                                                    {"TAXCODE", "0"},
                                                    {"DATE", "20240612"},
                                                    {"CUSTCODE", "000001"}})};
        tables["Invprod"] = {
            Row(records::Invprod,
                {{"INVNUM", "00000008"}, {"PRODCODE", "P1"}, {"QTY", "   3"}, {"PRICE", Money8(30)}})};
        MakeTables();
        sales::Invoice f;
        ui.Open(f);
        const std::string next = f.Label1(3).Caption();
        ASSERT_NE(next, "00000008");
        ui.Type(f.Text1(0), "8");
        ui.Focus(f.Text1(1));
        EXPECT_EQ(f.Label1(31).Caption(), "00000008");
        EXPECT_EQ(f.Label1(3).Caption(), "00000008");
        if (finish) ui.Click(f.Check1(3));
        EXPECT_EQ(f.Label1(3).Caption(), "00000008") << "ticked or not";
        ui.ExpectMsgBox("Invoice saved!");
        ui.ExpectMsgBox("Print Invoice?", ui::vbNo);
        ui.Click(f.Command4);
        ui.VerifyAllShown();
        ASSERT_EQ(LiveRecords(records::Invoice).size(), 1u) << "no invoice under a new number";
        EXPECT_EQ(records::Invoice.get(Header("00000008"), "UNFINISHED"), finish ? "0" : "1");
        EXPECT_EQ(f.Label1(3).Caption(), next) << "the screen cleared for a new invoice";
        ui.Click(f.Command5);
    }
}

// One document after another on the same screen, as a clerk goes: what one invoice showed does
// not reach the next.
class InvoiceSequence : public InvoiceSave {
  protected:
    void SetUp() override {
        InvoiceSave::SetUp();
        // No type-ahead list: the customer is typed in full.
        core::ConfigRecord1[209] = '9';
        records::Customer.set(tables["customer"][0], "REPCOMM", "7.5");
        tables["Cdeliv"] = {Row(records::Cdeliv, {{"CUSTCODE", "000001"}, {"DESCRIPTN", "Rear entrance"}})};
        screens.actions["InvProds"] = [] { core::ProductLines[0] = ProductLine("P1", 3, 30, false, 20); };
        screens.actions["Receipts"] = [this] { core::PickedText = depositReceived; };
    }

    // Enters the customer of `key`, the date and the line of P1 on the screen's next invoice.
    void EnterCustomerAndLine(sales::Invoice& f, const std::string& key) {
        ui.Type(f.Text1(1), key);
        ui.Type(f.Text1(2), "14-06-2024");
        ui.Click(f.Command1);
    }
    // Saves the screen's invoice without printing it.
    void SaveScreen(sales::Invoice& f) {
        ui.ExpectMsgBox("Invoice saved!");
        ui.ExpectMsgBox("Print Invoice?", ui::vbNo);
        ui.Click(f.Command4);
        ui.VerifyAllShown();
    }
    std::string Deposit(const std::string& number) { return records::Invoice.get(Header(number), "DEPOSIT"); }

    std::string depositReceived = "30";
};

TEST_F(InvoiceSequence, ADepositStaysWithTheInvoiceItWasTakenOn) {
    MakeTables();
    sales::Invoice f;
    ui.Open(f);
    EXPECT_EQ(f.Label2.Caption(), "    0.00") << "a new invoice";
    ui.Type(f.Text1(0), "");
    EnterCustomerAndLine(f, "SMITHART");
    ui.Click(f.Check1(3));
    ui.Click(f.Command8);
    EXPECT_EQ(f.Label2.Caption(), "   30.00");
    SaveScreen(f);
    EXPECT_EQ(Deposit("00000021"), "   30.00");
    EXPECT_EQ(f.Label2.Caption(), "    0.00") << "the next invoice has none";

    // Called up again it shows its own; under a new number for another customer it has none.
    ui.Type(f.Text1(0), "21");
    ui.Focus(f.Text1(1));
    EXPECT_EQ(f.Label2.Caption(), "30.00");
    ui.Type(f.Text1(0), "");
    ui.Focus(f.Text1(1));
    EXPECT_EQ(f.Label2.Caption(), "    0.00");
    EnterCustomerAndLine(f, "NOMAIL");
    EXPECT_EQ(f.Label2.Caption(), "    0.00");
    SaveScreen(f);
    EXPECT_EQ(Deposit("00000022"), "    0.00");
    EXPECT_EQ(Deposit("00000021"), "   30.00");

    // A deposit is the customer's it was taken from: shown while that customer is.
    ui.Type(f.Text1(0), "");
    EnterCustomerAndLine(f, "SMITHART");
    depositReceived = "45";
    ui.Click(f.Command8);
    for (const auto& [key, shown] :
         {std::pair{"NOMAIL", "    0.00"}, {"NOBODY", "    0.00"}, {"SMITHART", "   45.00"}}) {
        ui.Type(f.Text1(1), key);
        ui.Focus(f.Text1(2));
        EXPECT_EQ(f.Label2.Caption(), shown) << key;
    }
    SaveScreen(f);
    EXPECT_EQ(Deposit("00000023"), "   45.00");
    ui.Type(f.Text1(0), "");
    EnterCustomerAndLine(f, "SMITHART");
    EXPECT_EQ(f.Label2.Caption(), "    0.00") << "the same customer's next invoice";
    ui.ExpectMsgBox("Exit Invoice screen?  Are you sure?", ui::vbYes);
    ui.Click(f.Command5);
}

TEST_F(InvoiceSequence, AnInvoiceUnderANewNumberIsStoredAsOnAFreshScreen) {
    // An unfinished invoice of another customer with everything of its own filled in.
    tables["Invoice"] = {Row(records::Invoice, {{"INVNUM", "00000031"},
                                                {"CUSTCODE", "000002"},
                                                {"DATE", "20240612"},
                                                {"UNFINISHED", "1"},
                                                {"INVTYPE2", "0"},
                                                {"TAXCODE", "1"},
                                                {"TRADE", "1"},
                                                {"REFERENCE", "Framing job 502"},
                                                {"ORDERNUM", "PO-77"},
                                                {"DEPT", "D1"},
                                                {"DISCOUNT", "5%"},
                                                {"DEPOSIT", Money8(30)},
                                                {"REPCOMM1", "15"},
                                                {"EMAIL", "old@example.com"},
                                                {"JOBNUM", "00000502"}})};
    tables["Invoice"][0].replace(records::kInvoiceUrgentPosition - 1, 2, "11");
    tables["Invprod"] = {
        Row(records::Invprod,
            {{"INVNUM", "00000031"}, {"PRODCODE", "P2"}, {"QTY", "   1"}, {"PRICE", Money8(9)}})};
    tables["Invdeliv"] = {
        Row(records::Invdeliv,
            {{"INVNUM", "00000031"}, {"FLAG", "0"}, {"DESCRIPTN", "Leave with the neighbour"}}),
        Row(records::Invdeliv, {{"INVNUM", "00000031"}, {"FLAG", "1"}, {"DESCRIPTN", "Call first"}})};
    MakeTables();

    // Called up, the number blanked, another customer and a line entered, saved.
    sales::Invoice f;
    ui.Open(f);
    ui.Type(f.Text1(0), "31");
    ui.Focus(f.Text1(1));
    ASSERT_EQ(f.Label1(31).Caption(), "00000031");
    ui.Type(f.Text1(0), "");
    EnterCustomerAndLine(f, "SMITHART");
    SaveScreen(f);
    ui.Click(f.Command5);

    // The same customer and line on a fresh screen.
    sales::Invoice fresh;
    ui.Open(fresh);
    ui.Type(fresh.Text1(0), "");
    EnterCustomerAndLine(fresh, "SMITHART");
    SaveScreen(fresh);
    ui.Click(fresh.Command5);

    // Field by field, but for the number and who made it when.
    const std::string afterStored = Header("00000021"), onFresh = Header("00000022");
    ASSERT_FALSE(afterStored.empty());
    ASSERT_FALSE(onFresh.empty());
    for (const records::Field& field : records::Invoice.fields()) {
        if (field.name == "INVNUM" || field.name == "FILL2") continue;
        EXPECT_EQ(records::Invoice.get(afterStored, field.name), records::Invoice.get(onFresh, field.name))
            << field.name;
    }
    const size_t stamp = records::kInvoiceCreatedByPosition - 1;
    EXPECT_EQ(afterStored.substr(stamp + 10), onFresh.substr(stamp + 10)) << "the rest of FILL2";
    EXPECT_EQ(records::Invoice.get(onFresh, "EMAIL"), core::PadRight("accounts@smithart.example", 44));
    EXPECT_EQ(records::Invoice.get(onFresh, "REPCOMM1") + records::Invoice.get(onFresh, "REPCOMM2"), "7.5 ");
    for (const records::Layout* table : {&records::Invprod, &records::Invserv, &records::Invdeliv}) {
        std::vector<std::string> a = Lines(*table, "00000021"), b = Lines(*table, "00000022");
        for (std::vector<std::string>* lines : {&a, &b})
            for (std::string& r : *lines)
                r.replace(1, 8, "########");
        EXPECT_EQ(a, b) << table->name();
    }
    ASSERT_EQ(Lines(records::Invdeliv, "00000022").size(), 1u);
    EXPECT_EQ(records::Invdeliv.get(Lines(records::Invdeliv, "00000022")[0], "DESCRIPTN"),
              core::PadRight("Rear entrance", 110))
        << "the customer's own delivery instruction";
    // The stored invoice and its job are as they were.
    EXPECT_EQ(records::Invoice.get(Header("00000031"), "REFERENCE"), core::PadRight("Framing job 502", 30));
    EXPECT_EQ(records::Job.get(Stored(records::Job, 2, "00000502"), "INVOICENUM"), "        ");
}

// The printed invoice needs a page layout; the shared printer draws on a recording.
class InvoicePrint : public InvoiceSave {
  protected:
    void SetUp() override {
        InvoiceSave::SetUp();
        records::DocumentLayout.set(core::ConfigRecord2, "ProductsPerPage", "12");
        records::DocumentLayout.set(core::ConfigRecord2, "TwipsPerLine", "200");
    }
    void TearDown() override {
        print::ThePrinter().SetDevice(std::make_shared<print::RecordingDevice>());
        sales::EmailMode = 0;
        sales::EmailCustomerRecord.clear();
        core::EmailAddress.clear();
        core::PeriodTo.clear();
        core::PageCount = 1;
        core::CustomerCodeColumn = 0;
        InvoiceSave::TearDown();
    }
    std::shared_ptr<print::RecordingDevice> device = std::make_shared<print::RecordingDevice>();
};

// "Print Invoice?" Yes prints the invoice just saved on the printer the dialog chose, after the
// e-mail block when "Print as PDF" is ticked, and closes the screen.
TEST_F(InvoicePrint, YesPrintsTheSavedInvoiceAndClosesTheScreen) {
    MakeTables();
    sales::Invoice f;
    EnterPdfInvoice(f);
    ui.ExpectMsgBox("Invoice saved!");
    ui.ExpectMsgBox("Print Invoice?", ui::vbYes);
    ui.ExpectPrintDialog([this](const print::PrintChoice& offered) {
        EXPECT_EQ(sales::DialogOwnerIsEntryForm, 2);
        EXPECT_NE(core::DataHandles[4], nullptr) << "the invoice headers of the print set";
        EXPECT_NE(core::DataHandles[16], nullptr) << "prodmore of the print set";
        print::PrintChoice choice = offered;
        choice.device = device;
        return std::optional(choice);
    });
    ui.Click(f.Command4);
    ui.VerifyAllShown();
    EXPECT_FALSE(f.IsLoaded());
    EXPECT_EQ(sales::DialogOwnerIsEntryForm, 0);
    EXPECT_EQ(core::CustomerCodeColumn, 30);
    EXPECT_EQ(core::PeriodTo, "20240614");
    ASSERT_EQ(device->jobCount(), 1);
    const std::vector<std::string> texts = device->texts();
    ASSERT_GE(texts.size(), 3u);
    EXPECT_EQ(texts[0], "#_ email accounts@smithart.example _#");
    EXPECT_EQ(texts[2], "#_ emailAttachmentName I00000114-06-2024.pdf _#");
    const auto printed = [&texts](const std::string& text) {
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    };
    EXPECT_TRUE(printed("INVOICE TO"));
    EXPECT_TRUE(printed("Gold moulding                   ")) << "the saved line";
    EXPECT_TRUE(printed("99.00")) << "the stored total";
}

} // namespace
