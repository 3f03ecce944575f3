// "Print Invoices" and "Print Quotes": the documents a report selects printed, previewed or
// e-mailed one after the other.
#include <QDir>
#include <QFile>
#include <filesystem>

#include "core/report/report_files.h"
#include "core/report/report_state.h"
#include "core/screens/screen_registry.h"
#include "core/table_access.h"
#include "main/sales/screens/InvCanvas.h"
#include "main/sales/screens/document_print.h"
#include "main/salesreports/screens/sales_report_screen.h"
#include "platform/print/email_device.h"
#include "platform/print/print_dialog.h"
#include "platform/print/printer.h"
#include "platform/print/recording.h"
#include "platform/table/table.h"
#include "platform/ui/testing/ui_driver.h"
#include "platform/ui/vb.h"
#include "records/customer.h"
#include "sales_report_fixture.h"
#include "testing/document_texts.h"

namespace salesreports_tests {
namespace {

using salesreports::InvoiceRep;
using salesreports::QuoteRep;
using testing_support::Pages;

// Drives the batch printing of documents from the report screens and checks what reaches the
// printer, the preview or the e-mail outbox. A test makes its records, opens the screen with a
// March period, queues the answers to the dialogs it expects and only then clicks Command1,
// because that one click runs the whole batch. Printed pages are read from the recording device,
// mails from the outbox folder and previews inside the modal callbacks. The printer, the settings
// records and flags such as Busy and EmailMode are globals, so SetUp and TearDown must bracket
// each test.
class DocumentBatchTest : public SalesReportTest {
  protected:
    void SetUp() override {
        SalesReportTest::SetUp();
        core::ConfigRecord1 = testing_support::TestBusinessDetails();
        core::ConfigRecord2 = testing_support::TestDocumentLayout();
        print::ThePrinter().SetDevice(device);
        core::Copies = 1;
        // The preview is opened by its registered name, so the screen has to be known before a
        // batch runs and is taken out again in TearDown.
        core::RegisterScreen<sales::InvCanvas>("InvCanvas");
        MakeTables({Customer("000001", "ACME", "Acme Framing", {{"CUSTTYPE", "01"}}),
                    Customer("000002", "BRUSH", "Brush & Easel Gallery", {{"CUSTTYPE", "01"}})});
    }
    void TearDown() override {
        core::RegisterScreen("InvCanvas", nullptr);
        // The printer outlives the test, so it gets a fresh device instead of holding on to the
        // one used here.
        print::ThePrinter().SetDevice(std::make_shared<print::RecordingDevice>());
        sales::EmailMode = 0;
        sales::DispatchNotice = 0;
        sales::EmailCustomerRecord.clear();
        core::EmailAddress.clear();
        core::ConfigRecord2.clear();
        core::PrintCancelled = 0;
        SalesReportTest::TearDown();
    }

    // Four March invoices of two customers in date order: the second urgent; their e-mail
    // addresses usable only on the first.
    void MakeInvoices() {
        // The customers alternate, so date order (201, 202, 203, 204) and customer order (202,
        // 204, 201, 203) give different results. The three unusable addresses fail in different
        // ways: 202 has none, 203 has an at sign but only three characters, and 204 has no at sign
        // and is padded with spaces.
        Make(records::Invoice, {Invoice("00000201", "20250302", "000002", {{"EMAIL", "john@example.com"}}),
                                Invoice("00000202", "20250303", "000001",
                                        {{"FILL2", Fill2("AD", "20250303", "1")}, {"EMAIL", ""}}),
                                Invoice("00000203", "20250304", "000002", {{"EMAIL", "a@b"}}),
                                Invoice("00000204", "20250305", "000001", {{"EMAIL", "  abc  "}})});
        Make(records::Invprod, {ProductLine("00000201", "OAK-20", "   2", "   50.00")});
    }

    void Open(InvoiceRep& f) {
        ui.Open(f);
        f.Text1(0).SetText("01-03-2025");
        f.Text1(1).SetText("31-03-2025");
        // Box 7 asks for the documents themselves in place of report lines. Box 1 admits an
        // invoice kind; without it the run finds nothing, as the test of despatched invoices
        // shows.
        for (int i : {1, 5, 8, 7})
            f.Check1(i).SetValue(ui::vbChecked);
    }

    // Has to be called before the click that opens the dialog. The answer starts from the offered
    // choice and changes only copies and device, so the other settings stay as the program
    // proposed them. The device is captured by value, which keeps it alive until the dialog comes
    // up.
    void AnswerPrintDialog(std::shared_ptr<print::Device> on) {
        ui.ExpectPrintDialog([on](const print::PrintChoice& offered) {
            print::PrintChoice choice = offered;
            choice.copies = 1;
            choice.device = on;
            return std::optional(choice);
        });
    }

    // The document numbers printed, one per job.
    std::vector<std::string> PrintedNumbers(const std::string& word = "Invoice No.: ") const {
        std::vector<std::string> numbers;
        // The number is what follows the label: "Invoice No.: 00000201" without its first 13
        // characters gives "00000201". A page without the label adds nothing. The pages come from
        // whatever `device` points to at the moment of the call.
        for (const auto& page : Pages(device->calls()))
            if (auto t = testing_support::Find(page, word)) numbers.push_back(t->text.substr(word.size()));
        return numbers;
    }

    // Reads the whole folder each time. Messages of earlier runs in the same test stay there, so
    // the expected counts add up from run to run; a folder that does not exist gives an empty
    // list.
    QByteArrayList Outbox() const {
        QDir outbox(QString::fromStdString(folder.prefix() + "outbox"));
        QByteArrayList messages;
        for (const QString& name : outbox.entryList({"*.eml"}, QDir::Files, QDir::Name)) {
            QFile file(outbox.filePath(name));
            if (file.open(QIODevice::ReadOnly)) messages.push_back(file.readAll());
        }
        return messages;
    }
    // The outbox is named relative to the data folder and must be the same folder that Outbox
    // reads.
    std::shared_ptr<print::Device> EmailDevice() const {
        print::EmailSettings settings;
        settings.dataFolder = folder.prefix();
        settings.outbox = "outbox";
        return print::MakeEmailDevice(settings);
    }

    // Not const, because a test may put another recording device in its place, after which
    // PrintedNumbers reads that one.
    std::shared_ptr<print::RecordingDevice> device = std::make_shared<print::RecordingDevice>();
    ui::testing::UiDriver ui;
};

TEST_F(DocumentBatchTest, ThePrinterGetsEveryInvoiceInReadingOrderAfterOneDialog) {
    MakeInvoices();
    InvoiceRep f;
    Open(f);
    ui.Click(f.Option1(1));
    // One answer is queued for four invoices: the choice made for the first document has to serve
    // for the rest of the batch.
    AnswerPrintDialog(device);
    ui.Click(f.Command1);
    ui.VerifyAllShown();
    // The urgent invoice is printed with its real number.
    EXPECT_EQ(PrintedNumbers(), (std::vector<std::string>{"00000201", "00000202", "00000203", "00000204"}));
    EXPECT_EQ(device->jobCount(), 4);
    EXPECT_EQ(core::Busy, 0);
    EXPECT_EQ(LinesOf(core::ReportFileName(1)), std::vector<std::string>{}) << "no report lines";
    EXPECT_FALSE(std::filesystem::exists(core::PageIndexName(1)));

    // Cancel in the first dialog: one "Printer Problem", nothing printed, the run over.
    device->clear();
    ui.ExpectPrintDialog([](const print::PrintChoice&) { return std::nullopt; });
    ui.ExpectMsgBox("Printer Problem");
    ui.Click(f.Command1);
    ui.VerifyAllShown();
    EXPECT_TRUE(device->calls().empty());
    EXPECT_EQ(core::Busy, 0);

    // A printer failing in the first invoice: that one is lost, the others print without a dialog.
    auto failing = std::make_shared<testing_support::FailingDevice>(1);
    // PrintedNumbers reads `device`, so the failing one must replace it before the run. The error
    // names the lost invoice, and no second dialog or box is queued, since the batch goes on with
    // 202 by itself.
    device = failing;
    AnswerPrintDialog(failing);
    ui.ExpectMsgBox("Printer Problem\n\nInvoice 00000201: out of paper");
    ui.Click(f.Command1);
    ui.VerifyAllShown();
    EXPECT_EQ(PrintedNumbers(), (std::vector<std::string>{"00000202", "00000203", "00000204"}));
}

TEST_F(DocumentBatchTest, CustomerOrderPrintsEveryInvoiceOfEveryCustomer) {
    MakeInvoices();
    InvoiceRep f;
    Open(f);
    ui.Click(f.Option1(1));
    // Box 16 switches to customer order. Within a customer the dates still decide, so 202 of 03-03
    // comes before 204 of 05-03.
    f.Check1(16).SetValue(ui::vbChecked);
    AnswerPrintDialog(device);
    ui.Click(f.Command1);
    ui.VerifyAllShown();
    // ACME's invoices, then BRUSH's (search key order).
    EXPECT_EQ(PrintedNumbers(), (std::vector<std::string>{"00000202", "00000204", "00000201", "00000203"}));
}

TEST_F(DocumentBatchTest, PreviewGoesOnWithNextAndExitEndsTheRun) {
    MakeInvoices();
    InvoiceRep f;
    Open(f);
    std::vector<std::string> shown;
    auto next = [&](ui::Form& form) {
        auto& canvas = static_cast<sales::InvCanvas&>(form);
        // The picked text has one character before the number, so the eight digits start at
        // position 1.
        shown.push_back(core::PickedText.substr(1, 8));
        EXPECT_EQ(core::Busy, 1);
        // A document routine that moves the invoices neither skips nor repeats one.
        table::d4top(core::Slot(4));
        table::d4skip(core::Slot(4), 3);
        canvas.Command1.SetValue(true);
    };
    ui.ExpectModal("InvCanvas", next);
    ui.ExpectModal("InvCanvas", next);
    // Leaving at the third preview keeps 204 from being shown, which separates an early end from a
    // batch that has merely run out of invoices.
    ui.ExpectModal("InvCanvas", [&](ui::Form& form) {
        shown.push_back(core::PickedText.substr(1, 8));
        static_cast<sales::InvCanvas&>(form).Command4.SetValue(true);
    });
    ui.Click(f.Command1);
    ui.VerifyAllShown();
    EXPECT_EQ(shown, (std::vector<std::string>{"00000201", "00000202", "00000203"}));
    // The flag must be down again after the batch, because the next run on the same screen has to
    // start normally.
    EXPECT_FALSE(core::PrintRunEnded);
    EXPECT_EQ(core::Busy, 0);

    // The next run starts again from its first invoice; in customer order "E&xit" ends it whole.
    f.Check1(16).SetValue(ui::vbChecked);
    shown.clear();
    // Customer order has invoices within customers, and leaving must end both. Neither 204, the
    // next one of ACME, nor the invoices of BRUSH may follow 202.
    ui.ExpectModal("InvCanvas", [&](ui::Form& form) {
        shown.push_back(core::PickedText.substr(1, 8));
        static_cast<sales::InvCanvas&>(form).Command4.SetValue(true);
    });
    ui.Click(f.Command1);
    ui.VerifyAllShown();
    EXPECT_EQ(shown, std::vector<std::string>{"00000202"});
}

TEST_F(DocumentBatchTest, AsPdfMailsOnlyTheInvoicesWithAUsableAddress) {
    MakeInvoices();
    InvoiceRep f;
    Open(f);
    ui.Click(f.Option1(1));
    f.Check1(13).SetValue(ui::vbChecked);
    AnswerPrintDialog(EmailDevice());
    ui.Click(f.Command1);
    ui.VerifyAllShown();
    const QByteArrayList messages = Outbox();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains("\r\nTo: john@example.com\r\n"));
    // The name is made of "I", the customer code 000002 and the end of the period, 31-03-2025.
    EXPECT_TRUE(messages[0].contains("filename=\"I00000231-03-2025.pdf\""));
    EXPECT_EQ(sales::EmailMode, 1) << "kept until the next run";

    // A number range names the attachment by today's date.
    f.Check1(0).SetValue(ui::vbChecked);
    f.Text1(2).SetText("00000201");
    f.Text1(3).SetText("00000201");
    AnswerPrintDialog(EmailDevice());
    ui.Click(f.Command1);
    ui.VerifyAllShown();
    // The message of the first run is still in the folder, so this run has added one.
    ASSERT_EQ(Outbox().size(), 2);
    EXPECT_TRUE(Outbox().join().contains("filename=\"I00000210-03-2025.pdf\""));
}

TEST_F(DocumentBatchTest, DespatchedInvoicesAreMailedEvenOverTheScreen) {
    MakeInvoices();
    InvoiceRep f;
    Open(f);
    // Box 7 is cleared and the output left on the screen on purpose. Ticking box 24 has to be
    // enough: the run itself ticks box 7 and moves the output to the printer.
    f.Check1(7).SetValue(ui::vbUnchecked);
    f.Check1(24).SetValue(ui::vbChecked);
    ASSERT_TRUE(f.Option1(0).Value());
    AnswerPrintDialog(EmailDevice());
    ui.Click(f.Command1);
    ui.VerifyAllShown();
    EXPECT_EQ(f.Check1(7).Value(), 1);
    EXPECT_TRUE(f.Option1(1).Value());
    const QByteArrayList messages = Outbox();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains("All goods on the attached invoice have been dispatched"));
    EXPECT_EQ(sales::DispatchNotice, 1);

    // No invoice kind ticked: nothing passes, and the run says so instead of ending in silence.
    f.Check1(1).SetValue(ui::vbUnchecked);
    // No print dialog is queued for this run, only the message. The outbox stays at the one mail
    // of the run before.
    ui.ExpectMsgBox("No invoices found!");
    ui.Click(f.Command1);
    ui.VerifyAllShown();
    EXPECT_EQ(Outbox().size(), 1);
    EXPECT_EQ(core::Busy, 0);
}

TEST_F(DocumentBatchTest, ThePdfPauseIsTheInvoiceScreensBoxWhileItIsOpen) {
    InvoiceRep f;
    Open(f);
    // The hook exists only while the screen is open and reads the box at the time of the call, so
    // it returns the text set after opening. It must be empty after closing, or a later call would
    // reach into a screen that is gone.
    ASSERT_TRUE(core::PdfInvoiceDelayText);
    f.Text1(14).SetText("250");
    EXPECT_EQ(core::PdfInvoiceDelayText(), "250");
    ui.Click(f.Command3);
    EXPECT_FALSE(core::PdfInvoiceDelayText);
}

// --- "Print Quotes" ------------------------------------------------------------------------------

class QuoteBatchTest : public DocumentBatchTest {
  protected:
    // Three quotes of three customers; the first with a converted line. The customers' addresses:
    // 3 characters, no at sign, and 44 characters over EMAIL and EMAIL2.
    void MakeQuotes() {
        // The address is too long for the EMAIL field alone, so it is stored through
        // SetCustomerEmail, which spreads it over both fields, and not passed as a plain field
        // value.
        std::string whole = Customer("000003", "CEDAR", "Cedar Gallery", {{"CUSTTYPE", "01"}});
        records::SetCustomerEmail(whole, kLongAddress);
        MakeTables({Customer("000001", "ACME", "Acme Framing", {{"CUSTTYPE", "01"}, {"EMAIL", "a@b"}}),
                    Customer("000002", "BRUSH", "Brush & Easel Gallery",
                             {{"CUSTTYPE", "01"}, {"EMAIL", "brush.example.com"}}),
                    whole},
                   {}, {},
                   {Product("OAK-20", "Oak frame 20mm", "   1"), Product("GLASS2", "Glass 2mm", "  12")});
        Make(records::Quote,
             {Quote("00000301", "20250302", "000001"), Quote("00000302", "20250303", "000002"),
              Quote("00000303", "20250304", "000003")});
        // Both lines belong to quote 301. The flag "X" marks the GLASS2 line as converted, so this
        // product on a page tells whether converted lines were printed.
        Make(records::Qprod,
             {testing_support::Record(
                  records::Qprod,
                  {{"INVNUM", "00000301"}, {"PRODCODE", "OAK-20"}, {"QTY", "   2"}, {"PRICE", "   50.00"}}),
              testing_support::Record(records::Qprod, {{"INVNUM", "00000301"},
                                                       {"PRODCODE", "GLASS2"},
                                                       {"QTY", "   1"},
                                                       {"LINEFLAG", "X"},
                                                       {"PRICE", "   20.00"}})});
    }
    void OpenQuotes(QuoteRep& q) {
        ui.Open(q);
        q.Text1(0).SetText("01-03-2025");
        q.Text1(1).SetText("31-03-2025");
        // Box 7 has the same role as on the invoice screen and asks for the documents in place of
        // report lines.
        for (int i : {1, 2, 3, 4, 8, 11, 7})
            q.Check1(i).SetValue(ui::vbChecked);
    }
    // Whether the printed quote shows the converted line's product.
    bool PrintedGlass() const {
        for (const auto& page : Pages(device->calls()))
            if (testing_support::Find(page, "GLASS2")) return true;
        return false;
    }

    static constexpr const char* kLongAddress = "accounts.receivable@cedar-gallery-group.test";
};

TEST_F(QuoteBatchTest, ThePrinterGetsEachQuoteAfterOneDialogAndCancelEndsTheBatch) {
    MakeQuotes();
    QuoteRep q;
    OpenQuotes(q);
    ui.Click(q.Option1(1));
    AnswerPrintDialog(device);
    ui.Click(q.Command1);
    ui.VerifyAllShown();
    EXPECT_EQ(PrintedNumbers("Quote No.: "), (std::vector<std::string>{"00000301", "00000302", "00000303"}));
    EXPECT_FALSE(PrintedGlass()) << "converted lines print only with \"Show Converted Products\"";
    EXPECT_EQ(LinesOf(core::ReportFileName(2)), std::vector<std::string>{}) << "report 2 left empty";
    EXPECT_FALSE(std::filesystem::exists(core::PageIndexName(2)));
    EXPECT_EQ(core::Busy, 0);

    // PrintedGlass searches the recorded pages of the device, so those of the first run have to go
    // before the second is judged.
    device->clear();
    // Box 19 is "Show Converted Products". Nothing else changes between the two runs, so the
    // GLASS2 line can only come from this box.
    q.Check1(19).SetValue(ui::vbChecked);
    AnswerPrintDialog(device);
    ui.Click(q.Command1);
    ui.VerifyAllShown();
    EXPECT_TRUE(PrintedGlass());

    device->clear();
    ui.ExpectPrintDialog([](const print::PrintChoice&) { return std::nullopt; });
    ui.ExpectMsgBox("Printer Problem");
    ui.Click(q.Command1);
    ui.VerifyAllShown();
    EXPECT_TRUE(device->calls().empty());
    EXPECT_EQ(core::Busy, 0);
}

TEST_F(QuoteBatchTest, AsPdfMailsTheCustomersWholeAddressOnly) {
    MakeQuotes();
    QuoteRep q;
    OpenQuotes(q);
    ui.Click(q.Option1(1));
    q.Check1(13).SetValue(ui::vbChecked);
    AnswerPrintDialog(EmailDevice());
    ui.Click(q.Command1);
    ui.VerifyAllShown();
    const QByteArrayList messages = Outbox();
    // Only quote 303 can be mailed: the address for 301 has three characters and the one for 302
    // has no at sign.
    ASSERT_EQ(messages.size(), 1);
    // The closing line break matters: it shows that the address ends where it should and was
    // neither cut at the end of the first field nor padded.
    EXPECT_TRUE(messages[0].contains(QByteArray("\r\nTo: ") + kLongAddress + "\r\n"));
    EXPECT_TRUE(messages[0].contains("filename=\"Q00000331-03-2025.pdf\""));
}

TEST_F(QuoteBatchTest, ExitOnTheThirdPreviewEndsTheBatchAndTheNextStartsAgain) {
    MakeQuotes();
    // A fourth quote replaces the set of three. With only three, leaving at the third preview
    // would look the same as reaching the end.
    Make(records::Quote, {Quote("00000301", "20250302", "000001"), Quote("00000302", "20250303", "000002"),
                          Quote("00000303", "20250304", "000003"), Quote("00000304", "20250305", "000003")});
    QuoteRep q;
    OpenQuotes(q);
    std::vector<std::string> shown;
    auto next = [&](ui::Form& form) {
        shown.push_back(core::PickedText.substr(1, 8));
        EXPECT_EQ(core::Busy, 1);
        static_cast<sales::InvCanvas&>(form).Command1.SetValue(true);
    };
    auto exit = [&](ui::Form& form) {
        shown.push_back(core::PickedText.substr(1, 8));
        static_cast<sales::InvCanvas&>(form).Command4.SetValue(true);
    };
    ui.ExpectModal("InvCanvas", next);
    ui.ExpectModal("InvCanvas", next);
    ui.ExpectModal("InvCanvas", exit);
    ui.Click(q.Command1);
    ui.VerifyAllShown();
    EXPECT_EQ(shown, (std::vector<std::string>{"00000301", "00000302", "00000303"}));
    EXPECT_FALSE(core::PrintRunEnded);

    shown.clear();
    // Leaving at the first preview is enough to show that the new run begins at 301 and not at
    // 304, where the last one broke off.
    ui.ExpectModal("InvCanvas", exit);
    ui.Click(q.Command1);
    ui.VerifyAllShown();
    EXPECT_EQ(shown, std::vector<std::string>{"00000301"});
}

} // namespace
} // namespace salesreports_tests
