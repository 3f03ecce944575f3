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
    // Where messages are written (LoadEmailSettings makes it the "outbox" folder of the data
    // folder unless told otherwise). Without one nothing is e-mailed.
    std::string outboxFolder;
    // The sender, when the messages should name one; empty leaves it to the mail command.
    std::string from;
    // A sendmail-compatible program that reads the message on standard input, with its fixed
    // arguments. Started directly, never through a shell. Empty: messages stay in the outbox.
    std::string mailProgram;
    std::vector<std::string> mailArguments;
};

// Reads "email.cfg" of the data folder (a prefix ending in the separator): lines "key=value"
// with the keys outbox (relative to the data folder unless absolute), from, mail_program and
// mail_argument (once per argument, in order); blank lines and lines starting "#" are skipped.
// A missing file gives the defaults. The outbox comes back as a full path.
EmailSettings LoadEmailSettings(const std::string& dataFolder);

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
