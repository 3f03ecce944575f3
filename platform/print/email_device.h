#pragma once
// The PDF e-mail device. A job whose first page carries an e-mail instruction block is not
// printed: the rest of the job becomes a PDF attached to an e-mail message written into the
// outbox folder, and handed to the mail command when one is configured.
#include <memory>
#include <string>
#include <vector>

#include "printer.h"

class QByteArray;

namespace print {

struct EmailSettings {
    // The data folder (a prefix ending in the separator) and the outbox within it, where messages
    // are written: a path relative to the data folder ("outbox" unless its email.cfg says
    // otherwise) whose every part is a real folder of the data folder, made when missing. An
    // absolute path, a ".." or a link on the way is refused. Without them nothing is e-mailed.
    std::string dataFolder;
    std::string outbox;
    // The sender, when the messages should name one; empty leaves it to the mail command.
    std::string from;
    // A sendmail-compatible program that reads the message on standard input, with its fixed
    // arguments: a setting of the workstation, never of the data folder. Started directly, never
    // through a shell. Empty: messages stay in the outbox.
    std::string mailProgram;
    std::vector<std::string> mailArguments;
    // The data folder's email.cfg named a mail command, which was ignored: with none of the
    // workstation's, the user is told that a message stays in the outbox.
    bool sharedMailCommandIgnored = false;
    // Where a document is kept when the outbox is refused: a folder of this workstation's user
    // (empty: where the last PDF was saved, else the documents folder).
    std::string keptFolder;

    // The outbox as a path, for messages.
    std::string OutboxPath() const { return dataFolder + outbox; }
};

// The name of the file of e-mail settings, in the data folder and beside the program.
inline constexpr const char* kEmailSettingsName = "email.cfg";

// Reads the e-mail settings from two files of lines "key=value" (blank lines and lines starting
// "#" skipped): "email.cfg" of the data folder (a prefix ending in the separator) for the keys
// outbox and from, and "email.cfg" in `programFolder`, the workstation's own, for mail_program and
// mail_argument (once per argument, in order). A missing file gives the defaults. A mail_program
// or mail_argument in the data folder's file is ignored and said in the folder's log: whoever can
// write the shared folder must not choose what every desk runs. So is the workstation's file when
// the program's folder is the data folder.
EmailSettings LoadEmailSettings(const std::string& dataFolder, const std::string& programFolder);

// The settings the print dialog's e-mail device uses; the program sets them at start-up.
void SetEmailSettings(EmailSettings settings);
const EmailSettings& CurrentEmailSettings();

struct EmailInstructions {
    std::string to;             // addresses separated by ", "
    std::string subject;        // Windows-1252
    std::string attachmentName; // a plain file name ending ".pdf"
    std::string body;           // Windows-1252, lines joined by CR LF
};

struct EmailBlock {
    enum class Status { Absent, Good, Refused };
    Status status = Status::Absent;
    EmailInstructions instructions;
    std::string problem; // why it was refused, for the user
};

// Reads the block from the text lines of a page, in the order printed.
EmailBlock ReadEmailBlock(const std::vector<std::string>& lines);

// The RFC 5322 message (CR LF line ends) with the body as text and the PDF attached.
// `messageDomain` ends the Message-ID.
std::string ComposeEmailMessage(const EmailInstructions& instructions, const std::string& from,
                                const QByteArray& pdf, const std::string& messageDomain);

std::shared_ptr<Device> MakeEmailDevice(EmailSettings settings);

} // namespace print
