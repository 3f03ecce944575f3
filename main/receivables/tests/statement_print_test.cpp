// Statements written by the statement lines, printed through the report printer to the PDF
// e-mail device: one message per customer, its PDF holding the statement alone.
#include <gtest/gtest.h>

#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include "core/report/screens/Printing.h"
#include "core/report/report_files.h"
#include "main/receivables/screens/Custran.h"
#include "main/receivables/statement_lines.h"
#include "platform/print/email_device.h"
#include "platform/print/print_dialog.h"
#include "platform/ui/testing/ui_driver.h"
#include "receivables_screen_fixture.h"
#include "records/config1.h"
#include "records/custadd.h"
#include "records/invoice.h"
#include "records/reps.h"
#include "records/adjust.h"

namespace {

using namespace receivables_tests;

// Runs a program to its end and returns its standard output. The arguments are passed as a list
// without a shell, so scripts and paths need no quoting. A timeout or a non-zero exit fails the
// test but does not stop it, and the caller gets whatever was printed. The program must be on the
// PATH of the machine that runs the tests.
QString RunTool(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    EXPECT_TRUE(process.waitForFinished(30000));
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The message's To, Subject, plain body and PDF file name; the PDF saved at argv[2].
constexpr const char* kParseMessage = R"(
import email, email.policy, json, sys
m = email.message_from_binary_file(open(sys.argv[1], 'rb'), policy=email.policy.default)
pdfs = [p for p in m.iter_attachments() if p.get_content_type() == 'application/pdf']
open(sys.argv[2], 'wb').write(pdfs[0].get_content())
print(json.dumps({'to': str(m['To']), 'subject': str(m['Subject']),
                  'body': m.get_body(('plain',)).get_content(), 'filename': pdfs[0].get_filename()}))
)";

// Lists the messages by file name. A folder that does not exist gives an empty list, so a run that
// mailed nothing shows up as a count of 0.
QStringList Outbox(const print::EmailSettings& settings) {
    return QDir(QString::fromStdString(settings.OutboxPath())).entryList({"*.eml"}, QDir::Files, QDir::Name);
}

// The message of the customer's statement for March 2024 (its file name ends in "S", the code and
// the period's end), parsed, its PDF saved at `pdf`; empty when there is none.
QJsonObject MailedStatement(const print::EmailSettings& settings, const std::string& code,
                            const std::string& pdf) {
    const QStringList messages = Outbox(settings);
    // Only the end of the name is compared, for example "S00001120240331.eml" for customer 000011,
    // so it does not matter what the device puts in front.
    const auto found = std::find_if(messages.begin(), messages.end(), [&](const QString& m) {
        return m.endsWith(QString::fromStdString("S" + code + "20240331.eml"));
    });
    if (found == messages.end()) return {};
    const QString path = QDir(QString::fromStdString(settings.OutboxPath())).filePath(*found);
    // If the script fails, for instance because the message has no PDF attached, its output is not
    // valid JSON and the result is an empty object, the same as for a missing message. Callers
    // check isEmpty() before they read fields or open the PDF.
    return QJsonDocument::fromJson(
               RunTool("python3", {"-c", kParseMessage, path, QString::fromStdString(pdf)}).toUtf8())
        .object();
}

// Adds the reset of the report number, a global that the base fixtures leave alone. Doing it in
// TearDown covers a test that stops early at a failed ASSERT.
class StatementPrint : public ReceivablesTest {
  protected:
    void TearDown() override {
        core::ReportNumber = 0;
        ReceivablesTest::TearDown();
    }
};

// Writes a report for two customers straight through the statement functions, then prints it from
// the Printing form with the e-mail device in place of a printer. The messages in the outbox are
// then opened to check the address, subject, file name and body, and that the PDF has the
// statement without the e-mail instructions.
TEST_F(StatementPrint, EachPdfStatementIsMailedToItsCustomer) {
    core::ConfigRecord1 = records::BusinessDetails.blankRecord();
    records::BusinessDetails.set(core::ConfigRecord1, "BusinessName", "Acme Frames");
    records::BusinessDetails.set(core::ConfigRecord1, "Address1", "1 Frame St, Carlton 3053");
    const std::string message = "Dear customer,\r\nYour statement is attached.\r\nThank you.";
    const std::string customers[] = {
        CustomerRow("000011", "ARTHOUSE", "Art House Gallery", {120, 0, 0, 0},
                    {{"ADDR1", "5 Lane St"}, {"ADDR2", "Fitzroy"}, {"ADDR4", "3065"}}),
        CustomerRow("000012", "BAYFRAMES", "Bay Frames", {0, 35, 0, 0},
                    {{"ADDR1", "9 Beach Rd"}, {"ADDR2", "St Kilda"}, {"ADDR4", "3182"}}),
    };
    ASSERT_EQ(core::OpenReportFile(9), 0);
    // These lines stand ahead of the first customer. The later check that a PDF's text starts with
    // "Acme Frames" also shows that none of them leads the page.
    for (const char* line :
         {" 8 94  210 13 3 17 8 2612 3812 5012 6213", "STATEMENT 01-03-2024 to 31-03-2024.", "# 1   ",
          " Date       Typ Number           Cr           Dr      Balance    Order Num     "})
        core::ReportOutput().PrintLine(line);
    for (const std::string& c : customers) {
        const std::string code = records::Customer.get(c, "CODE");
        // The e-mail block comes first for each customer and the end directive last, so the lines
        // between them are the statement that belongs in that customer's PDF.
        receivables::StatementEmailBlock("c" + code + "@example.com", "20240331", code, message);
        receivables::StatementLetterhead();
        core::ReportOutput().PrintLine("`b 1015" + records::Customer.get(c, "NAME") +
                                       "          Code:" + code);
        receivables::StatementAddressBlock(c);
        receivables::RemittanceAdvice(c, core::FieldVal10(c, 405) + core::FieldVal10(c, 415), 0, true);
        // Statement and PDF are both true, which gives EndDoc, the directive that ends one
        // customer's document before the next one's e-mail block.
        receivables::StatementEndDirective(true, true, false);
    }
    // The report has to be complete and closed, and its number set, before the Printing form is
    // opened on it.
    ASSERT_TRUE(core::ReportOutput().Close());
    core::ReportNumber = 9;

    // The device and the checks below take the outbox from the same settings, so they look in the
    // same folder. The handler captures this object by reference, so it must outlive the click
    // that prints.
    print::EmailSettings settings;
    settings.dataFolder = folder.prefix();
    settings.outbox = "outbox";
    ui::testing::UiDriver ui;
    // Registered before the click, because the dialog comes up while the click is being handled.
    // The handler keeps what was offered and swaps just the device.
    ui.ExpectPrintDialog([&](const print::PrintChoice& offered) -> std::optional<print::PrintChoice> {
        print::PrintChoice choice = offered;
        choice.device = print::MakeEmailDevice(settings);
        return choice;
    });
    core::Printing printing;
    ui.Open(printing);
    ui.Click(printing.Command1);

    // An exact count, so a message too many fails as well as one too few. It is fatal because the
    // loop below relies on the messages being there.
    ASSERT_EQ(Outbox(settings).size(), 2);
    for (const std::string& c : customers) {
        const std::string code = records::Customer.get(c, "CODE");
        // Named by customer code, so the second customer's PDF does not overwrite the first.
        const std::string pdf = (folder.path() / (code + ".pdf")).string();
        const QJsonObject parsed = MailedStatement(settings, code, pdf);
        ASSERT_FALSE(parsed.isEmpty()) << code;
        EXPECT_EQ(parsed["to"].toString().toStdString(), "c" + code + "@example.com");
        EXPECT_EQ(parsed["subject"].toString(), "Acme Frames Statement for Period ending 31-03-2024");
        EXPECT_EQ(parsed["filename"].toString().toStdString(), "S" + code + "20240331.pdf");
        const QString body = parsed["body"].toString();
        EXPECT_TRUE(body.startsWith("Dear customer,")) << body.toStdString();
        EXPECT_TRUE(body.contains("Thank you.")) << body.toStdString();
        EXPECT_TRUE(body.contains("Kind regards, The Acme Frames Team")) << body.toStdString();

        // The "-" makes pdftotext write to standard output, which RunTool returns.
        const QString text = RunTool("pdftotext", {QString::fromStdString(pdf), "-"});
        EXPECT_TRUE(text.trimmed().startsWith("Acme Frames")) << text.toStdString();
        // The stored name is padded to its field width, so it is trimmed before it is looked for
        // in the PDF's text.
        for (const std::string& part :
             {std::string("STATEMENT"), core::TrimRight(records::Customer.get(c, "NAME")),
              std::string("Remittance Advice")})
            EXPECT_TRUE(text.contains(QString::fromStdString(part))) << code << " " << part;
        // "#_" opens the e-mail instruction lines, so finding it here would mean that the
        // instruction page was printed into the customer's PDF.
        EXPECT_FALSE(text.contains("#_")) << text.toStdString();
    }
}

// Takes the same path from the screen: Custran gets the dates and options, writes the statements
// and opens Printing, which mails them. The third customer has a balance and a March invoice like
// the others, so its address is what keeps it out, and two messages are expected from three
// customers.
TEST_F(StatementPrint, TheScreensPdfStatementsGoOneMessageToEachCustomerWithAnAddress) {
    core::ConfigRecord1 = records::BusinessDetails.blankRecord();
    records::BusinessDetails.set(core::ConfigRecord1, "BusinessName", "Acme Frames");
    const std::string customers[] = {
        CustomerRow("000011", "ARTHOUSE", "Art House Gallery", {120, 0, 0, 0},
                    {{"EMAIL", "accounts@arthouse.example"}, {"ADDR1", "5 Lane St"}}),
        CustomerRow("000012", "BAYFRAMES", "Bay Frames", {0, 35, 0, 0},
                    {{"EMAIL", "bay@frames.example"}, {"ADDR1", "9 Beach Rd"}}),
        // "a@b.c" is too short to be an address: no statement for this one.
        CustomerRow("000013", "CORNER", "Corner Store", {60, 0, 0, 0}, {{"EMAIL", "a@b.c"}}),
    };
    MakeTable(records::Customer, {customers[0], customers[1], customers[2]});
    // Made without rows, so no additional-address record can supply an e-mail address, and the
    // customers' own EMAIL field decides who is mailed.
    MakeTable(records::CustAdd);
    MakeTable(records::Reps);
    MakeTable(records::Adjust);
    // GST is a tenth of the product total, so 100 carries 10. The date, 15 March 2024, lies inside
    // the period typed below.
    auto invoice = [](const std::string& number, const std::string& code, double amount) {
        return testing_support::Record(records::Invoice, {{"INVNUM", number},
                                                         {"INVTYPE2", "0"},
                                                         {"UNFINISHED", "0"},
                                                         {"DATE", "20240315"},
                                                         {"CUSTCODE", code},
                                                         {"PRODTOTAL", Money(amount, 8)},
                                                         {"GST", Money(amount / 10, 8)}});
    };
    MakeTable(records::Invoice, {invoice("00000301", "000011", 100), invoice("00000302", "000012", 40),
                                 invoice("00000303", "000013", 70)});
    MakeTable(records::Receipt);
    folder.writeFile("Email Message.txt", "Dear customer,\r\nYour statement is attached.\r\n");

    print::EmailSettings settings;
    settings.dataFolder = folder.prefix();
    settings.outbox = "outbox";
    ui::testing::UiDriver ui;
    receivables::Custran f;
    ui.Open(f);
    // The dates are typed in short form, yet the attachment names are expected to end in 20240331,
    // so the screen has to turn them into full dates.
    ui.Type(f.Text1(1), "1/3/24");
    ui.Type(f.Text1(2), "31/3/24");
    ui.Click(f.Check1(0));
    ui.Click(f.Check1(13));
    ui.Click(f.Command1);
    ui.Click(f.Option1(1));
    // The expectations are nested in the order the windows appear: Printing opens during the click
    // on Command2, and its own print dialog during the click on Command1. Each is set up before
    // the click that needs it.
    ui.ExpectModal("Printing", [&](ui::Form& form) {
        // A cast to a reference throws if the form shown is of another type, so a wrong form
        // cannot pass unnoticed.
        auto& printing = dynamic_cast<core::Printing&>(form);
        ui.ExpectPrintDialog([&](const print::PrintChoice& offered) -> std::optional<print::PrintChoice> {
            print::PrintChoice choice = offered;
            choice.device = print::MakeEmailDevice(settings);
            return choice;
        });
        ui.Click(printing.Command1);
        // After printing, the form is expected to have closed itself, which lets the click on
        // Command2 return.
        EXPECT_FALSE(printing.IsLoaded());
    });
    ui.Click(f.Command2);
    ui.VerifyAllShown();
    ui.Click(f.Command3);

    ASSERT_EQ(Outbox(settings).size(), 2) << Outbox(settings).join(' ').toStdString();
    const std::pair<std::string, std::string> mailed[] = {{"000011", "accounts@arthouse.example"},
                                                          {"000012", "bay@frames.example"}};
    for (const auto& [code, address] : mailed) {
        const std::string pdf = (folder.path() / (code + ".pdf")).string();
        const QJsonObject parsed = MailedStatement(settings, code, pdf);
        ASSERT_FALSE(parsed.isEmpty()) << code;
        EXPECT_EQ(parsed["to"].toString().toStdString(), address);
        const QString text = RunTool("pdftotext", {"-layout", QString::fromStdString(pdf), "-"});
        // Besides its own name, each PDF is checked for the other customer's name, which would
        // appear if two statements ran together in one document.
        const std::string own = code == "000011" ? "Art House Gallery" : "Bay Frames";
        const std::string other = code == "000011" ? "Bay Frames" : "Art House Gallery";
        EXPECT_TRUE(text.contains(QString::fromStdString(own))) << text.toStdString();
        EXPECT_FALSE(text.contains(QString::fromStdString(other))) << text.toStdString();
        EXPECT_FALSE(text.contains("Corner Store")) << text.toStdString();
        EXPECT_TRUE(text.contains(code == "000011" ? "00000301" : "00000302")) << text.toStdString();
    }
}

} // namespace
