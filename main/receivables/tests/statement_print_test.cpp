// Statements written by the statement lines, printed through the report printer to the PDF
// e-mail device: one message per customer, its PDF holding the statement alone.
#include <gtest/gtest.h>

#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include "core/report/Printing.h"
#include "core/report/report_files.h"
#include "main/receivables/statement_lines.h"
#include "platform/print/email_device.h"
#include "platform/print/print_dialog.h"
#include "platform/ui/testing/ui_driver.h"
#include "receivables_fixture.h"
#include "records/config1.h"

namespace {

using namespace receivables_tests;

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

class StatementPrint : public ReceivablesTest {
  protected:
    void TearDown() override {
        core::ReportNumber = 0;
        ReceivablesTest::TearDown();
    }
};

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
    for (const char* line :
         {" 8 94  210 13 3 17 8 2612 3812 5012 6213", "STATEMENT 01-03-2024 to 31-03-2024.", "# 1   ",
          " Date       Typ Number           Cr           Dr      Balance    Order Num     "})
        core::ReportOutput().PrintLine(line);
    for (const std::string& c : customers) {
        const std::string code = records::Customer.get(c, "CODE");
        receivables::StatementEmailBlock("c" + code + "@example.com", "20240331", code, message);
        receivables::StatementLetterhead();
        core::ReportOutput().PrintLine("`b 1015" + records::Customer.get(c, "NAME") +
                                       "          Code:" + code);
        receivables::StatementAddressBlock(c);
        receivables::RemittanceAdvice(c, core::FieldVal10(c, 405) + core::FieldVal10(c, 415), 0, true);
        receivables::StatementEndDirective(true, true, false);
    }
    ASSERT_TRUE(core::ReportOutput().Close());
    core::ReportNumber = 9;

    print::EmailSettings settings;
    settings.outboxFolder = (folder.path() / "outbox").string();
    ui::testing::UiDriver ui;
    ui.ExpectPrintDialog([&](const print::PrintChoice& offered) -> std::optional<print::PrintChoice> {
        print::PrintChoice choice = offered;
        choice.device = print::MakeEmailDevice(settings);
        return choice;
    });
    core::Printing printing;
    ui.Open(printing);
    ui.Click(printing.Command1);

    const QDir outbox(QString::fromStdString(settings.outboxFolder));
    const QStringList messages = outbox.entryList({"*.eml"}, QDir::Files, QDir::Name);
    ASSERT_EQ(messages.size(), 2);
    for (const std::string& c : customers) {
        const std::string code = records::Customer.get(c, "CODE");
        const auto found = std::find_if(messages.begin(), messages.end(), [&](const QString& m) {
            return m.endsWith(QString::fromStdString("S" + code + "20240331.eml"));
        });
        ASSERT_NE(found, messages.end()) << code;
        const std::string pdf = (folder.path() / (code + ".pdf")).string();
        const QJsonObject parsed =
            QJsonDocument::fromJson(RunTool("python3", {"-c", kParseMessage, outbox.filePath(*found),
                                                        QString::fromStdString(pdf)})
                                        .toUtf8())
                .object();
        EXPECT_EQ(parsed["to"].toString().toStdString(), "c" + code + "@example.com");
        EXPECT_EQ(parsed["subject"].toString(), "Kestavellion Statement for Period ending 31-03-2024");
        EXPECT_EQ(parsed["filename"].toString().toStdString(), "S" + code + "20240331.pdf");
        const QString body = parsed["body"].toString();
        EXPECT_TRUE(body.startsWith("Dear customer,")) << body.toStdString();
        EXPECT_TRUE(body.contains("Thank you.")) << body.toStdString();
        EXPECT_TRUE(body.contains("Kind regards, The Acme Frames Team")) << body.toStdString();

        const QString text = RunTool("pdftotext", {QString::fromStdString(pdf), "-"});
        EXPECT_TRUE(text.trimmed().startsWith("Acme Frames")) << text.toStdString();
        for (const std::string& part :
             {std::string("STATEMENT"), core::TrimRight(records::Customer.get(c, "NAME")),
              std::string("Remittance Advice")})
            EXPECT_TRUE(text.contains(QString::fromStdString(part))) << code << " " << part;
        EXPECT_FALSE(text.contains("#_")) << text.toStdString();
    }
}

} // namespace
