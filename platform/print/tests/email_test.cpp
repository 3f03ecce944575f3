// The PDF e-mail device: reading the instruction block, the message it writes into the outbox,
// and the hand-off to a mail command.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>

#include "platform/print/email_device.h"
#include "platform/print/printer.h"
#include "platform/ui/testing/ui_driver.h"
#include "testing/temp_data_folder.h"

namespace {

using print::EmailBlock;
using Status = print::EmailBlock::Status;

// Tests the e-mail device at three levels. A table of printed lines goes straight to
// ReadEmailBlock. The EmailJob tests print an instruction page and a document through a Printer,
// then check the files in the outbox, the message boxes and the log. The last test loads settings
// from files and prints nothing. Tests that need other settings change them before they make the
// device, and announce an expected message box before the job that shows it. python3 and pdftotext
// read the results back, and small shell scripts play the mail command.
struct BlockCase {
    const char* name;
    std::vector<std::string> lines;
    Status status;
    // For Absent it stays empty and is not looked at.
    print::EmailInstructions expected; // Good: every field; Refused: `problem` holds `to` as a part
};

// In the first row the blank before each end mark goes, while the double blank inside "Invoice
// from" stays. The body's two lines are joined by CR LF with none at the end, the first losing its
// trailing blank, and the " " line after the end mark adds nothing. The second row shows that
// leading blanks of body lines are kept.
TEST(EmailBlock, ReadsTheLinesOfThePage) {
    // Fields left out of the inner braces are empty strings, which a Good row also checks: the
    // second row expects an empty subject. The two subject rows with CR LF differ in where they
    // fail. Printed, the break makes two lines and the subject line lacks its end mark; held in
    // one line, the text has its end mark and is refused for its control characters.
    const std::vector<BlockCase> cases = {
        {"good block",
         {"#_ email jo@example.com.au _#", "#_ emailsubject Invoice  from Frames Pty _#",
          "#_ emailAttachmentName I00012315-01-2024.pdf _#",
          "#_ emailbody Please find your Invoice  attached. ", "Thank you Frames Pty _#", " "},
         Status::Good,
         {"jo@example.com.au", "Invoice  from Frames Pty", "I00012315-01-2024.pdf",
          "Please find your Invoice  attached.\r\nThank you Frames Pty"}},
        {"multi-line body and trailing blanks",
         {"#_ email a.b+c@mail.example.org _#   ", "#_ emailAttachmentName S000001.pdf _#",
          "#_ emailbody *** automatic ***", "    ----", "    ~", "    Dear Customer, _#"},
         Status::Good,
         {"a.b+c@mail.example.org", "", "S000001.pdf",
          "*** automatic ***\r\n    ----\r\n    ~\r\n    Dear Customer,"}},
        {"two addresses and a stray separator",
         {"#_ email a@x.com; b@y.com; _#", "#_ emailAttachmentName a.pdf _#"},
         Status::Good,
         {"a@x.com, b@y.com", "", "a.pdf", ""}},
        {"no block", {"Tax Invoice", "#_ something else"}, Status::Absent, {}},
        {"missing end mark",
         {"#_ email jo@example.com", "#_ emailAttachmentName a.pdf _#"},
         Status::Refused,
         {"no end mark"}},
        {"body without end mark",
         {"#_ email jo@example.com _#", "#_ emailAttachmentName a.pdf _#", "#_ emailbody hi"},
         Status::Refused,
         {"no end mark"}},
        {"CR LF in the subject, as printed",
         {"#_ email jo@example.com _#", "#_ emailsubject Invoice", "Bcc: all@example.com _#",
          "#_ emailAttachmentName a.pdf _#"},
         Status::Refused,
         {"no end mark"}},
        {"CR LF in the subject, as one line",
         {"#_ email jo@example.com _#", "#_ emailsubject Invoice\r\nBcc: all@example.com _#",
          "#_ emailAttachmentName a.pdf _#"},
         Status::Refused,
         {"control characters"}},
        {"CR LF in the address",
         {"#_ email jo@example.com\nBcc: all@example.com _#", "#_ emailAttachmentName a.pdf _#"},
         Status::Refused,
         {"control characters"}},
        {"address without a domain",
         {"#_ email jo@localhost _#", "#_ emailAttachmentName a.pdf _#"},
         Status::Refused,
         {"not a valid e-mail address"}},
        {"address with a blank",
         {"#_ email jo smith@example.com _#", "#_ emailAttachmentName a.pdf _#"},
         Status::Refused,
         {"not a valid e-mail address"}},
        {"attachment climbing out",
         {"#_ email jo@example.com _#", "#_ emailAttachmentName ../x.pdf _#"},
         Status::Refused,
         {"plain file name"}},
        {"attachment in a folder",
         {"#_ email jo@example.com _#", "#_ emailAttachmentName sub/x.pdf _#"},
         Status::Refused,
         {"plain file name"}},
        {"attachment not a PDF",
         {"#_ email jo@example.com _#", "#_ emailAttachmentName x.exe _#"},
         Status::Refused,
         {"plain file name"}},
        {"no address", {"#_ emailAttachmentName a.pdf _#"}, Status::Refused, {"no address"}},
        {"empty address",
         {"#_ email  _#", "#_ emailAttachmentName a.pdf _#"},
         Status::Refused,
         {"not a valid e-mail address"}},
        {"no attachment", {"#_ email jo@example.com _#"}, Status::Refused, {"no attachment"}},
    };
    for (const BlockCase& c : cases) {
        SCOPED_TRACE(c.name);
        const EmailBlock block = print::ReadEmailBlock(c.lines);
        // A wrong status ends the whole test here, so the rows after it do not run; the trace
        // names the row and the problem text is printed with it.
        ASSERT_EQ(block.status, c.status) << block.problem;
        if (c.status == Status::Refused) {
            // Only a part of the problem text is compared, so its wording may change around that
            // part.
            EXPECT_NE(block.problem.find(c.expected.to), std::string::npos) << block.problem;
        } else if (c.status == Status::Good) {
            EXPECT_EQ(block.instructions.to, c.expected.to);
            EXPECT_EQ(block.instructions.subject, c.expected.subject);
            EXPECT_EQ(block.instructions.attachmentName, c.expected.attachmentName);
            EXPECT_EQ(block.instructions.body, c.expected.body);
        }
    }
}

// A data folder with an outbox for the e-mail device; a message box nobody expects fails.
struct EmailJob : ::testing::Test {
    testing_support::TempDataFolder folder;
    print::EmailSettings settings;
    ui::testing::UiDriver ui;

    // Runs before each test on a fresh fixture. The outbox is only named here, not created, so a
    // test can tell from the missing folder that a job wrote nothing.
    void SetUp() override {
        settings.dataFolder = folder.prefix();
        settings.outbox = "outbox";
    }

    // Gives an empty string when no box was shown, because back() on an empty list is undefined; a
    // search in the result then fails as an ordinary expectation.
    std::string LastMessage() const {
        return ui.MessagesShown().empty() ? std::string() : ui.MessagesShown().back().prompt;
    }

    // Prints the block as the documents do, then a document of two pages. `asOneText`: the
    // block printed as one text of lines joined by CR LF, as the statements print it.
    void PrintEmailedDocument(print::Printer& printer, const std::string& subject,
                              const std::string& attachment, const std::string& documentNumber,
                              bool asOneText = false) {
        // The body runs over two lines and ends at the mark after "Frames"; the last line is blank
        // and belongs to no field. \xE9 is a single Windows-1252 byte, and the blank after it ends
        // the hex escape.
        const std::vector<std::string> block = {"#_ email jo@example.com.au _#",
                                                "#_ emailsubject " + subject + " _#",
                                                "#_ emailAttachmentName " + attachment + " _#",
                                                "#_ emailbody Please find your Invoice  attached. ",
                                                "Thank you Caf\xE9 Frames _#",
                                                " "};
        std::string joined;
        for (const std::string& line : block) {
            // Line by line, a CR LF inside the subject still goes to Print within one text; the
            // test of refused blocks relies on this.
            if (!asOneText) printer.Print(line);
            joined += line + "\r\n";
        }
        // One Print call carries all six lines. ReadEmailBlock refuses control characters within a
        // line, so this text has to be split at its CR LFs before it gets there.
        if (asOneText) printer.Print(joined);
        // Ends the instruction page. The document proper starts on the next page and has two pages
        // of its own.
        printer.NewPage();
        printer.Print("Tax Invoice " + documentNumber);
        printer.NewPage();
        printer.Print("TOTAL  $ 110.00");
        // The job is complete only here, so callers look for files and messages after this method
        // returns.
        printer.EndDoc();
    }

    // The default subfolder "." would leave "outbox/." as the path; cleanPath reduces it to
    // "outbox", so that paths built from it match the ones in message boxes character for
    // character.
    QDir Outbox(const char* subfolder = ".") const {
        return QDir(QDir::cleanPath(QDir(QString::fromStdString(settings.OutboxPath())).filePath(subfolder)));
    }
    // Lists the files directly in the folder, sorted by name, so a message moved to "sent" is not
    // counted in the outbox. A folder that does not exist gives an empty list.
    QStringList OutboxFiles(const char* pattern, const char* subfolder = ".") const {
        return Outbox(subfolder).entryList({pattern}, QDir::Files, QDir::Name);
    }
    std::string OutboxPath(const QString& name, const char* subfolder = ".") const {
        return Outbox(subfolder).filePath(name).toStdString();
    }

    // The file needs both the "#!/bin/sh" line and the execute permission to be started as a
    // program by its path; owner_all gives the owner read, write and execute and takes all rights
    // from others.
    std::string WriteScript(const std::string& name, const std::string& body) const {
        const std::string path = folder.writeFile(name, "#!/bin/sh\n" + body);
        std::filesystem::permissions(path, std::filesystem::perms::owner_all);
        return path;
    }
};

// A file that cannot be opened reads as empty, so two missing files would compare equal. Check the
// content of one side before comparing two results.
QByteArray ReadAll(const std::string& path) {
    QFile file(QString::fromStdString(path));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Arguments go to the program as a list without a shell, so blanks in paths need no quoting. A
// tool that is not installed or takes over 30 seconds fails the first expectation, but the method
// still returns what it has, and the caller's checks then run on that text.
QString RunTool(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    EXPECT_TRUE(process.waitForFinished(30000));
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Parses the message with Python's e-mail package and saves its PDF part.
constexpr const char* kParseMessage = R"(
import email, email.policy, json, sys
m = email.message_from_binary_file(open(sys.argv[1], 'rb'), policy=email.policy.default)
pdfs = [p for p in m.iter_attachments() if p.get_content_type() == 'application/pdf']
if pdfs:
    open(sys.argv[2], 'wb').write(pdfs[0].get_content())
print(json.dumps({'to': str(m['To']), 'subject': str(m['Subject']), 'date': m['Date'] is not None,
                  'id': str(m['Message-ID']), 'body': m.get_body(('plain',)).get_content(),
                  'pdfs': len(pdfs), 'parts': len(list(m.iter_parts())),
                  'filename': pdfs[0].get_filename() if pdfs else '', 'defects': len(m.defects)}))
)";

// Follows one job through to the PDF: \xE9 goes in as a Windows-1252 byte in subject and body, and
// must come out of the parsed message as the UTF-8 pair C3 A9.
TEST_F(EmailJob, TheDocumentBecomesAMessageWithThePdfAttached) {
    print::Printer printer(print::MakeEmailDevice(settings));
    PrintEmailedDocument(printer, "Invoice  from Caf\xE9 Frames", "I00012315-01-2024.pdf", "00001234");

    const QStringList messageFiles = OutboxFiles("*.eml");
    ASSERT_EQ(messageFiles.size(), 1);
    // Only the end of the name is checked: the attachment's name with .eml in place of .pdf.
    // Whatever the device puts in front of it is left open.
    EXPECT_TRUE(messageFiles[0].endsWith("I00012315-01-2024.eml"));
    const std::string pdfPath = (folder.path() / "attached.pdf").string();
    // Output that is not JSON gives an empty object, and the expectations below then fail on empty
    // values.
    const QJsonObject parsed =
        QJsonDocument::fromJson(
            RunTool("python3", {"-c", kParseMessage, QString::fromStdString(OutboxPath(messageFiles[0])),
                                QString::fromStdString(pdfPath)})
                .toUtf8())
            .object();
    EXPECT_EQ(parsed["to"].toString(), "jo@example.com.au");
    EXPECT_EQ(parsed["subject"].toString(), QString::fromUtf8("Invoice  from Caf\xC3\xA9 Frames"));
    EXPECT_TRUE(parsed["date"].toBool());
    EXPECT_TRUE(parsed["id"].toString().contains('@'));
    // The parsed body has bare line feeds where the block reader joined the lines with CR LF;
    // trimmed() drops the line break at the end of the part.
    EXPECT_EQ(parsed["body"].toString().trimmed(),
              QString::fromUtf8("Please find your Invoice  attached.\nThank you Caf\xC3\xA9 Frames"));
    // The two parts are the plain text body and the PDF.
    EXPECT_EQ(parsed["parts"].toInt(), 2);
    EXPECT_EQ(parsed["pdfs"].toInt(), 1);
    EXPECT_EQ(parsed["filename"].toString(), "I00012315-01-2024.pdf");
    EXPECT_EQ(parsed["defects"].toInt(), 0);

    // The instruction page is not part of the document.
    const QStringList pages =
        RunTool("pdftotext", {QString::fromStdString(pdfPath), "-"}).split('\f', Qt::SkipEmptyParts);
    // pdftotext ends each page with a form feed, so two pages split into three pieces, the last
    // one empty and skipped. A count of 3 would mean that the instruction page was drawn into the
    // PDF.
    ASSERT_EQ(pages.size(), 2);
    EXPECT_TRUE(pages[0].contains("Tax Invoice 00001234"));
    EXPECT_TRUE(pages[1].contains("TOTAL"));
    EXPECT_FALSE(pages.join("").contains("#_"));
}

// Prints the same document twice on one printer, first with the block line by line and then as a
// single text. Both jobs use the same attachment name, so the second message must get a file name
// of its own rather than replace the first.
TEST_F(EmailJob, EachJobMakesItsOwnMessage) {
    print::Printer printer(print::MakeEmailDevice(settings));
    PrintEmailedDocument(printer, "Invoice  from Frames", "I1.pdf", "00000001");
    PrintEmailedDocument(printer, "Invoice  from Frames", "I1.pdf", "00000001", true);
    const QStringList messageFiles = OutboxFiles("*.eml");
    ASSERT_EQ(messageFiles.size(), 2);
    for (const QString& name : messageFiles) {
        const QByteArray message = ReadAll(OutboxPath(name));
        // The CR LF on both sides ties the match to a whole header line, so the address elsewhere
        // in the message does not count, nor does a line with more text after it.
        EXPECT_TRUE(message.contains("\r\nTo: jo@example.com.au\r\n")) << name.toStdString();
        // A subject of plain ASCII appears unencoded, with its double blank kept.
        EXPECT_TRUE(message.contains("\r\nSubject: Invoice  from Frames\r\n")) << name.toStdString();
    }
}

// The line break in the first subject splits it as in the "as printed" row of the table, leaving
// "#_ emailsubject Invoice" without an end mark. The second job has a complete block and fails on
// its attachment name alone.
TEST_F(EmailJob, ARefusedBlockIsToldAndNothingIsWritten) {
    print::Printer printer(print::MakeEmailDevice(settings));
    ui.ExpectMsgBoxContaining("has no end mark");
    PrintEmailedDocument(printer, "Invoice\r\nBcc: all@example.com", "I1.pdf", "00000001");
    ui.ExpectMsgBoxContaining("\"../I1.pdf\" is not a plain file name");
    PrintEmailedDocument(printer, "Invoice", "../I1.pdf", "00000001");
    ui.VerifyAllShown();
    EXPECT_NE(LastMessage().find("The document was not e-mailed."), std::string::npos) << LastMessage();
    // Not even the folder may be there, since nothing before the two refusals had a reason to
    // create it.
    EXPECT_FALSE(std::filesystem::exists(settings.OutboxPath()));
}

TEST_F(EmailJob, WithoutAnOutboxNothingIsWritten) {
    settings.outbox.clear();
    print::Printer printer(print::MakeEmailDevice(settings));
    ui.ExpectMsgBox("No outbox folder is set for e-mail.\nThe document was not e-mailed.");
    PrintEmailedDocument(printer, "Invoice", "I1.pdf", "00000001");
    ui.VerifyAllShown();
    // QDir() is the working directory, where a message written under a bare file name would land.
    EXPECT_TRUE(QDir().entryList({"*.eml"}).isEmpty());
}

// The first page holds no block, so it belongs to the document: the PDF must contain "Statement"
// rather than lose that page as an instruction page. The file goes into the outbox, but no message
// is made.
TEST_F(EmailJob, ADocumentWithoutABlockIsKeptAsAPdf) {
    print::Printer printer(print::MakeEmailDevice(settings));
    ui.ExpectMsgBoxContaining("The document holds no e-mail instructions. It was saved as");
    printer.Print("Statement");
    printer.EndDoc();
    ui.VerifyAllShown();
    EXPECT_TRUE(OutboxFiles("*.eml").isEmpty());
    const QStringList pdfs = OutboxFiles("*.pdf");
    ASSERT_EQ(pdfs.size(), 1);
    EXPECT_TRUE(
        RunTool("pdftotext", {QString::fromStdString(OutboxPath(pdfs[0])), "-"}).contains("Statement"));
}

TEST_F(EmailJob, TheMailCommandGetsTheMessageOnItsInput) {
    const std::string received = (folder.path() / "received.eml").string();
    // "$2" is the second argument the script gets. With the arguments set below, "$1" is "-i" and
    // "$2" the path of received.eml, so the script saves its standard input there.
    settings.mailProgram = WriteScript("fake-sendmail", "cat > \"$2\"\n");
    settings.mailArguments = {"-i", received};
    print::Printer printer(print::MakeEmailDevice(settings));
    PrintEmailedDocument(printer, "Invoice  from Frames", "I1.pdf", "00000001");

    EXPECT_TRUE(OutboxFiles("*.eml").isEmpty()) << "a sent message leaves the outbox";
    const QStringList sent = OutboxFiles("*.eml", "sent");
    ASSERT_EQ(sent.size(), 1);
    const QByteArray message = ReadAll(OutboxPath(sent[0], "sent"));
    // Also makes sure that the message is not empty, without which the comparison below could hold
    // for two unreadable files.
    EXPECT_TRUE(message.startsWith("Date: "));
    EXPECT_EQ(ReadAll(received), message);
}

TEST_F(EmailJob, AFailingMailCommandIsToldAndTheMessageStays) {
    // The script reads its whole input before it fails, so the device can finish writing the
    // message and the failure comes from the exit status alone. The box must show both that status
    // and the text from standard error.
    settings.mailProgram =
        WriteScript("failing-sendmail", "cat > /dev/null\necho 'no route to host' >&2\nexit 3\n");
    print::Printer printer(print::MakeEmailDevice(settings));
    ui.ExpectMsgBoxContaining("failed with exit status 3:\nno route to host");
    PrintEmailedDocument(printer, "Invoice  from Frames", "I1.pdf", "00000001");
    ui.VerifyAllShown();

    const QStringList waiting = OutboxFiles("*.eml");
    ASSERT_EQ(waiting.size(), 1);
    // The path in the box must be that of the file found in the outbox, so that the user can find
    // the unsent message.
    EXPECT_NE(LastMessage().find("stays in the outbox:\n" + OutboxPath(waiting[0])), std::string::npos)
        << LastMessage();
}

// The path lies in the test's own folder, where no such file was made, so starting it fails on
// every machine. The message must still be waiting in the outbox.
TEST_F(EmailJob, AMissingMailCommandIsTold) {
    settings.mailProgram = (folder.path() / "no-such-program").string();
    print::Printer printer(print::MakeEmailDevice(settings));
    ui.ExpectMsgBoxContaining("could not be started");
    PrintEmailedDocument(printer, "Invoice  from Frames", "I1.pdf", "00000001");
    ui.VerifyAllShown();
    EXPECT_EQ(OutboxFiles("*.eml").size(), 1);
}

// A mail command named only in the data folder's email.cfg is ignored: the message stays in the
// outbox and the user is told why, rather than believe it sent.
TEST_F(EmailJob, AMessageLeftInTheOutboxForAMailCommandTheDataFolderNamedIsTold) {
    // Set by hand here; LoadEmailSettings sets it when the data folder's file names a mail
    // command. mailProgram itself is not set.
    settings.sharedMailCommandIgnored = true;
    print::Printer printer(print::MakeEmailDevice(settings));
    ui.ExpectMsgBoxContaining("The message stays in the outbox, not sent:\n");
    PrintEmailedDocument(printer, "Invoice  from Frames", "I1.pdf", "00000001");
    ui.VerifyAllShown();
    const QStringList waiting = OutboxFiles("*.eml");
    ASSERT_EQ(waiting.size(), 1);
    // The message's file name is known only after the job, so the box is first expected by its
    // opening words and compared in full here.
    EXPECT_EQ(LastMessage(), "The message stays in the outbox, not sent:\n" + OutboxPath(waiting[0]) +
                                 "\nThe mail command is set in email.cfg beside the program on each "
                                 "workstation, never in the data folder.");
}

// An outbox that is no real folder of the data folder: refused, nothing written where it leads, the
// document kept in the workstation user's folder and the user told, the refusal logged.
TEST_F(EmailJob, AnOutboxOutsideTheDataFolderIsRefusedAndTheDocumentKept) {
    // "elsewhere" is where the links and paths lead and must stay empty; "kept" takes the
    // documents that could not go to the outbox.
    testing_support::TempDataFolder elsewhere, kept;
    settings.keptFolder = kept.path().string();
    std::filesystem::create_directory(folder.path() / "mail");
    std::filesystem::create_directory_symlink(elsewhere.path(), folder.path() / "linked");
    // A second link to the same target, one level down, so that the rule must also hold below a
    // real folder.
    std::filesystem::create_directory_symlink(elsewhere.path(), folder.path() / "mail" / "linked");
    folder.writeFile("afile", "a file, not a folder");
    struct Case {
        std::string outbox;
        std::string why;
    };
    // "mail/../../x" goes down one level and up two, so it ends outside although it starts with a
    // real folder. The case before it names a folder directly by "..", and the absolute path leads
    // to the same folder without any "..".
    const std::vector<Case> cases = {
        {"linked", "a symbolic link stands under the name \"linked\", where only a folder is used"},
        {"mail/linked", "a symbolic link stands under the name \"linked\", where only a folder is used"},
        {"../" + elsewhere.path().filename().string(), "\"..\" leads out of the data folder"},
        {"mail/../../x", "\"..\" leads out of the data folder"},
        {elsewhere.path().string(), "an absolute path names no folder of the data folder"},
        {"afile", "a file stands under the name \"afile\", where only a folder is used"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.outbox);
        // Removes the log of the case before, so that the entry found below was written by this
        // one. On the first pass there may be no log, and remove then just returns false.
        std::filesystem::remove(folder.path() / "TableRepair.log");
        settings.outbox = c.outbox;
        print::Printer printer(print::MakeEmailDevice(settings));
        // Must be set before the job runs. The text stops after the kept folder's "/", as the file
        // name is not known in advance.
        ui.ExpectMsgBoxContaining("The outbox folder \"" + c.outbox +
                                  "\" of the data folder is refused: " + c.why +
                                  ".\nThe document was not e-mailed to jo@example.com.au; it was kept as\n" +
                                  kept.path().string() + "/");
        PrintEmailedDocument(printer, "Invoice  from Frames", "I1.pdf", "00000001");
        ui.VerifyAllShown();
        EXPECT_TRUE(std::filesystem::is_empty(elsewhere.path())) << "nothing written where the outbox leads";
        EXPECT_NE(folder.readFile("TableRepair.log")
                      .find("email.cfg: outbox \"" + c.outbox + "\" refused: " + c.why),
                  std::string::npos);
    }
    // Each document kept whole, under the attachment's name.
    const QStringList keptFiles =
        QDir(QString::fromStdString(kept.path().string())).entryList({"*I1.pdf"}, QDir::Files);
    // Six cases with the same attachment name must leave six files, so no kept document replaces
    // another. The pattern allows for text in front of "I1.pdf".
    ASSERT_EQ(keptFiles.size(), static_cast<qsizetype>(cases.size()));
    EXPECT_TRUE(
        RunTool("pdftotext", {QDir(QString::fromStdString(kept.path().string())).filePath(keptFiles[0]), "-"})
            .contains("Tax Invoice 00000001"));
    // A refused outbox must not be replaced by the default one either.
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "outbox"));

    // A real folder of the data folder, a few levels down, is made and used.
    settings.outbox = "mail/out";
    // "mail" exists from the set-up above and "out" does not, so the job has to create it. No
    // message box is announced, as none is due.
    print::Printer printer(print::MakeEmailDevice(settings));
    PrintEmailedDocument(printer, "Invoice  from Frames", "I2.pdf", "00000002");
    EXPECT_EQ(
        QDir(QString::fromStdString((folder.path() / "mail" / "out").string())).entryList({"*I2.eml"}).size(),
        1);
}

// The data folder's email.cfg sets the outbox and the sender; the mail command is read beside the
// program only: one named in the data folder is ignored and logged, and never run.
TEST(EmailSettings, TheMailCommandIsTheWorkstationsNeverTheDataFolders) {
    testing_support::TempDataFolder folder, program;
    // Neither folder has an email.cfg yet, so these are the values that hold without a file: the
    // outbox named "outbox", no mail command, and nothing logged.
    const print::EmailSettings defaults = print::LoadEmailSettings(folder.prefix(), program.prefix());
    EXPECT_EQ(defaults.OutboxPath(), folder.prefix() + "outbox");
    EXPECT_TRUE(defaults.mailProgram.empty());
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "TableRepair.log"));

    // The mixed-case file name must be found as email.cfg. The content tries a comment line,
    // blanks around "=", none around it, and an empty line between two entries.
    folder.writeFile("Email.CFG", "# mail set-up\n"
                                  "outbox = mail/out\n"
                                  "from=office@example.com\n"
                                  "mail_program=/bin/sh\n"
                                  "mail_argument=-c\n"
                                  "\n"
                                  "mail_argument=touch marker\n");
    print::EmailSettings settings = print::LoadEmailSettings(folder.prefix(), program.prefix());
    EXPECT_EQ(settings.outbox, "mail/out");
    EXPECT_EQ(settings.from, "office@example.com");
    EXPECT_TRUE(settings.mailProgram.empty());
    EXPECT_TRUE(settings.mailArguments.empty());
    EXPECT_TRUE(settings.sharedMailCommandIgnored);
    EXPECT_FALSE(defaults.sharedMailCommandIgnored);
    const std::string log = folder.readFile("TableRepair.log");
    EXPECT_NE(
        log.find("email.cfg: mail_program=/bin/sh ignored: the mail command is set on each workstation, in "
                 "email.cfg beside the program, never in the data folder"),
        std::string::npos)
        << log;
    // One entry for the whole file, although its mail command takes up three lines; counting line
    // ends would also show an entry of more than one line.
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << "logged once";

    // Now both files exist and each sets an outbox and a mail command, so the result shows which
    // file counts for which setting.
    program.writeFile("email.cfg", "mail_program=/usr/sbin/sendmail\nmail_argument=-t\nmail_argument=-i\n"
                                   "outbox=/var/spool/elsewhere\n");
    settings = print::LoadEmailSettings(folder.prefix(), program.prefix());
    EXPECT_EQ(settings.mailProgram, "/usr/sbin/sendmail");
    // Repeated mail_argument lines add up in the order of the file.
    EXPECT_EQ(settings.mailArguments, (std::vector<std::string>{"-t", "-i"}));
    EXPECT_EQ(settings.outbox, "mail/out") << "the outbox is the data folder's";

    // A program run from the data folder itself: its folder's file is the shared one.
    settings = print::LoadEmailSettings(folder.prefix(), folder.prefix());
    // With both folders the same, the rule for the data folder wins and its mail_program stays
    // ignored.
    EXPECT_TRUE(settings.mailProgram.empty());
}

} // namespace
