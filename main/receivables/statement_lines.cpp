/*
 * Builds the statement parts of report 9 and writes them line by line to the open report file. The
 * e-mail text is loaded and measured first, because the instruction block relies on its line limit
 * when it pads to a fixed length. For each customer the parts then follow in page order: e-mail
 * block, letterhead, address, remittance advice and closing directive. Nothing is kept here
 * between calls; business details are read from ConfigRecord1 each time.
 */
#include "statement_lines.h"

#include "core/dates.h"
#include "core/formats.h"
#include "core/report/report_files.h"
#include "core/run_state.h"
#include "platform/table/folder_files.h"
#include "platform/table/resolve_data_file.h"
#include "records/config1.h"
#include "records/customer.h"

namespace receivables {
namespace {

constexpr const char* kEmailTextFile = "Email Message.txt";
// The report printer puts the 30 lines after "PDFinstructions" on the instruction page; five of
// them are the block's own.
constexpr int kInstructionLines = 30;
constexpr int kMostMessageLines = kInstructionLines - 5;

void Write(std::string_view line) {
    core::ReportOutput().PrintLine(line);
}

std::string Business(const char* field) {
    return records::BusinessDetails.get(core::ConfigRecord1, field);
}

// Trimmed so that the amount follows its dollar sign directly; Trim undoes any padding to the
// width of 12.
std::string Money(double amount) {
    return core::Trim(core::FormatMoney(amount, 12));
}

// Lines as the report reader splits them: at CR LF, CR or LF; a final break adds an empty line.
int LineCount(std::string_view text) {
    // Starts at one because text without a break, even empty text, still takes a line. "Hi", CR
    // LF, "there", CR LF gives 3: two texts and the empty line after the last break.
    int lines = 1;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') {
            // Steps over the LF of a CR LF pair, which would otherwise count as a second break.
            if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
            ++lines;
        } else if (text[i] == '\n') {
            ++lines;
        }
    }
    return lines;
}

} // namespace

StatementEmailText LoadStatementEmailText() {
    StatementEmailText result;
    const std::string path = table::ResolveDataFile(core::DataFolder, kEmailTextFile);
    // Both refusals clear the text, so a caller that gets ok false has only the message to show
    // and no partial body to send.
    if (table::ReadWholeFile(path, result.text) != table::WholeFile::Read) {
        result.message = "Could not read Email Message.txt!";
        result.text.clear();
        return result;
    }
    if (LineCount(result.text) > kMostMessageLines) {
        result.message = "Email Message.txt is longer than 25 lines!";
        result.text.clear();
        return result;
    }
    result.ok = true;
    return result;
}

void StatementEmailBlock(std::string_view recipient, std::string_view periodTo, std::string_view customerCode,
                         std::string_view messageText) {
    Write("PDFinstructions");
    Write("#_ email " + std::string(recipient) + " _#");
    // The subject names the business of the configuration, as the letterhead does.
    const std::string business = core::Trim(Business("BusinessName"));
    Write("#_ emailsubject " + (business.empty() ? "" : business + " ") + "Statement for Period ending " +
          core::DateToDisplay(periodTo) + " _#");
    Write("#_ emailAttachmentName S" + std::string(customerCode) + std::string(periodTo) + ".pdf _#");
    // The body directive opened here stays open over all the message's lines and ends with the
    // "_#" after the closing greeting, so nothing may be written between them.
    Write("#_ emailbody " + std::string(messageText));
    Write("Kind regards, The " + core::TrimRight(Business("BusinessName")) + " Team _#");
    Write("");
    // Padding makes the block's length independent of the message. With 4 message lines there are
    // 3 directives, the 4 lines, the greeting, one empty line and 21 more from this loop: 30 after
    // "PDFinstructions". A text over 25 lines would get no padding and overrun, which is why
    // loading refuses it.
    for (int line = LineCount(messageText); line < kMostMessageLines; ++line)
        Write("");
}

void StatementLetterhead() {
    Write(core::StyledReportLine(true, true, 14, 6, Business("BusinessName")));
    Write(core::StyledReportLine(false, false, 10, 6, "ABN  " + Business("Abn")));
    Write(core::StyledReportLine(false, false, 10, 6, Business("Address1")));
    Write(core::StyledReportLine(false, false, 10, 6, Business("Address2")));
    Write(core::StyledReportLine(false, false, 10, 6,
                                 "Tel: " + Business("Telephone") + "    Fax:" + Business("Fax")));
    Write("");
    Write(core::StyledReportLine(true, false, 14, 30, "STATEMENT"));
}

void StatementAddressBlock(const std::string& customer) {
    auto field = [&customer](const char* name) { return records::Customer.get(customer, name); };
    auto line = [](const std::string& text) { Write(core::StyledReportLine(true, false, 10, 15, text)); };
    line(field("ADDR1"));
    // ADDR4 always ends the address: after ADDR3 when that is filled, else after ADDR2. An ADDR3
    // of blanks counts as empty, which keeps a line with ADDR4 alone off the statement.
    if (!core::Trim(field("ADDR3")).empty()) {
        line(core::TrimRight(field("ADDR2")) + std::string(30, ' ') + " Credit Limit $" + field("CREDLIMIT"));
        line(core::TrimRight(field("ADDR3")) + " " + field("ADDR4"));
    } else {
        line(core::TrimRight(field("ADDR2")) + " " + field("ADDR4"));
    }
    Write("");
}

void RemittanceAdvice(const std::string& customer, double closingBalance, int bucketOffset,
                      bool ageAnalysis) {
    Write(core::StyledReportLine(true, false, 12, 10, "Remittance Advice"));
    Write(core::StyledReportLine(false, false, 10, 10,
                                 Business("BusinessName") + std::string(15, ' ') + "Account Details   BSB: " +
                                     Business("Bsb") + "   Account No.: " + Business("AccountNo")));
    Write(core::StyledReportLine(false, false, 10, 10, Business("Address1")));
    if (!core::TrimRight(Business("Address2")).empty())
        Write(core::StyledReportLine(false, false, 10, 10, Business("Address2")));
    Write(core::StyledReportLine(true, false, 10, 10, "To  " + records::Customer.get(customer, "NAME")));
    const int* buckets = records::kCustomerBucketPositions;
    if (ageAnalysis) {
        Write("");
        Write(core::StyledReportLine(
            true, false, 10, 10,
            "Current Age Analysis:   Current: $" +
                Money(core::FieldVal10(customer, buckets[0] + bucketOffset)) + "   30d: $" +
                Money(core::FieldVal10(customer, buckets[1] + bucketOffset)) + "   60d: $" +
                Money(core::FieldVal10(customer, buckets[2] + bucketOffset)) + "   90d: $" +
                Money(core::FieldVal10(customer, buckets[3] + bucketOffset))));
    }
    double owing = closingBalance;
    // The closing balance belongs to the listed period, so it is not used for last-month figures.
    // Last-month buckets of 100, 50, 0 and 25 give 175 owing, whatever closingBalance holds. The
    // same offset shifts the age analysis above, so both show the same month.
    if (bucketOffset != 0) {
        owing = 0;
        for (int i = 0; i < 4; ++i)
            owing += core::FieldVal10(customer, buckets[i] + bucketOffset);
    }
    Write(core::StyledReportLine(true, false, 12, 10,
                                 "Balance Owing  $" + Money(owing) + std::string(50, ' ') +
                                     "Amount Remitted $..................."));
}

void StatementEndDirective(bool statement, bool pdf, bool oneCustomer) {
    // The PDF case is tested first, so a PDF statement for a single customer still ends its own
    // job. Otherwise a single customer gets no directive, as no further customer follows.
    if (statement && pdf)
        Write("EndDoc");
    else if (!oneCustomer)
        Write("NeNewPage");
}

} // namespace receivables
