/*
 * Exercises the functions that write a customer statement's text: the e-mail block, letterhead,
 * address block, remittance advice and closing directive, plus the loading of the e-mail message.
 * The writers append to the shared report output, opened as report 9, and take the business
 * details from core::ConfigRecord1 and the customer from a record string. Written() closes that
 * output and reads the file back as lines to compare with the expected text. A test that writes
 * again after Written() must therefore open report 9 again first.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "core/report/report_files.h"
#include "main/receivables/statement_lines.h"
#include "receivables_fixture.h"
#include "records/config1.h"

namespace {

using namespace receivables_tests;
using Lines = std::vector<std::string>;

class StatementLines : public ReceivablesRulesTest {
  protected:
    void SetUp() override {
        ReceivablesRulesTest::SetUp();
        // Must follow the base SetUp, which puts 256 blanks in the same global; the business
        // fields are set into this longer record.
        core::ConfigRecord1 = std::string(512, ' ');
        SetBusiness({{"BusinessName", "Acme Frames"},
                     {"Abn", "12 345 678 901"},
                     {"Address1", "1 Frame St, Carlton 3053"},
                     {"Address2", "PO Box 7"},
                     {"Telephone", "03 9555 0100"},
                     {"Fax", "03 9555 0101"},
                     {"Bsb", "063000"},
                     {"AccountNo", "1234 5678"}});
        // A fatal failure in SetUp keeps the test body from running, so no test writes to a report
        // that did not open.
        ASSERT_EQ(core::OpenReportFile(9), 0);
    }
    // Changes just the named fields of the shared record, so a test can blank Address2 and keep
    // the rest of the business details.
    static void SetBusiness(const Fields& fields) {
        for (const auto& [name, value] : fields)
            records::BusinessDetails.set(core::ConfigRecord1, name, value);
    }
    static std::string Pad(const std::string& text, int width) { return core::PadRight(text, width); }
    // The lines written so far, split as the report reader splits them.
    Lines Written() {
        // The output is closed before the file is read, so what follows sees the finished report.
        core::ReportOutput().Close();
        std::ifstream in(core::ReportFileName(9), std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        const std::string s = bytes.str();
        Lines lines;
        std::string line;
        for (size_t i = 0; i < s.size(); ++i) {
            if (s[i] == '\r' || s[i] == '\n') {
                // A CR LF pair counts as one break, while a lone CR or a lone LF is a break too:
                // "a\r\n\r\nb" gives "a", "" and "b".
                if (s[i] == '\r' && i + 1 < s.size() && s[i + 1] == '\n') ++i;
                lines.push_back(line);
                line.clear();
            } else {
                line += s[i];
            }
        }
        // Keeps a last line that has no break after it; a file that ends in a break gets no extra
        // empty line.
        if (!line.empty()) lines.push_back(line);
        return lines;
    }
    // The two sets of balances differ so that a test can tell which was printed: the present
    // buckets add up to 25.50, the LM ones to 10.00.
    std::string customer = CustomerRow("000123", "ARTHOUSE", "Art House Gallery", {10, 20.5, 0, -5},
                                       {{"ADDR1", "5 Lane St"},
                                        {"ADDR2", "Fitzroy"},
                                        {"ADDR3", "Melbourne"},
                                        {"ADDR4", "3065"},
                                        {"CREDLIMIT", " 2000"},
                                        {"LMCURRENT", Money(1)},
                                        {"LMDAYS30", Money(2)},
                                        {"LMDAYS60", Money(3)},
                                        {"LMDAYS90", Money(4)}});
};

// The block has a fixed length of 31 lines: four heading lines, the message, the sign-off, then
// blanks. A three-line message takes 4 + 3 + 1 = 8 lines and leaves 23 blank ones.
TEST_F(StatementLines, TheEmailBlockFillsTheInstructionPageWhateverTheMessage) {
    // The period end 20240331 appears as 31-03-2024 in the subject but unchanged in the attachment
    // name, which is "S", the code, the date and ".pdf".
    const std::string head[] = {"PDFinstructions", "#_ email art@house.example _#",
                                "#_ emailsubject Acme Frames Statement for Period ending 31-03-2024 _#",
                                "#_ emailAttachmentName S00012320240331.pdf _#"};
    const std::string signOff = "Kind regards, The Acme Frames Team _#";
    std::string twentyFive;
    // Twenty-five lines joined by 24 breaks, with none after the last, which is the longest
    // message LoadStatementEmailText accepts.
    for (int i = 1; i <= 25; ++i)
        twentyFive += "line " + std::to_string(i) + (i < 25 ? "\r\n" : "");
    // The edge cases are an empty message, which still gets its "#_ emailbody " line, a closing
    // break, which adds an empty body line before the sign-off, and a bare LF, which splits lines
    // as CR LF does.
    const struct {
        std::string message;
        Lines body; // the lines from "#_ emailbody " on, before the sign-off
    } cases[] = {
        {"Dear customer,\r\nYour statement is attached.\r\nThank you.",
         {"#_ emailbody Dear customer,", "Your statement is attached.", "Thank you."}},
        {"", {"#_ emailbody "}},
        {"Hello\r\n", {"#_ emailbody Hello", ""}},
        {"one\ntwo", {"#_ emailbody one", "two"}},
    };
    for (const auto& c : cases) {
        // Written() closed the report in the pass before. The count of 31 also relies on each
        // opening starting the file afresh, not adding to it.
        ASSERT_EQ(core::OpenReportFile(9), 0);
        receivables::StatementEmailBlock("art@house.example", "20240331", "000123", c.message);
        const Lines lines = Written();
        ASSERT_EQ(lines.size(), 31u) << c.message;
        for (size_t i = 0; i < 4; ++i)
            EXPECT_EQ(lines[i], head[i]);
        for (size_t i = 0; i < c.body.size(); ++i)
            EXPECT_EQ(lines[4 + i], c.body[i]) << c.message;
        EXPECT_EQ(lines[4 + c.body.size()], signOff);
        // With n body lines the sign-off is at index 4 + n, so the padding runs from 5 + n up to
        // index 30.
        for (size_t i = 5 + c.body.size(); i < lines.size(); ++i)
            EXPECT_EQ(lines[i], "") << c.message << " line " << i;
    }
    ASSERT_EQ(core::OpenReportFile(9), 0);
    receivables::StatementEmailBlock("a@b.example", "20240331", "000123", twentyFive);
    const Lines full = Written();
    // Here 4 + 25 + 1 makes 30 lines, and the one blank line after the sign-off brings the block
    // to 31.
    ASSERT_EQ(full.size(), 31u) << "25 lines: the block alone, no padding";
    EXPECT_EQ(full[4], "#_ emailbody line 1");
    EXPECT_EQ(full[28], "line 25");
    EXPECT_EQ(full[29], signOff);
    EXPECT_EQ(full[30], "");
}

// Loading reports failure through `ok` and `message`, and on success hands back the text with its
// line breaks untouched. A missing file and one that is too long are refused with different
// messages.
TEST_F(StatementLines, TheMessageFileIsReadWholeOrTheRunIsRefused) {
    auto load = [] { return receivables::LoadStatementEmailText(); };
    auto missing = load();
    EXPECT_FALSE(missing.ok);
    EXPECT_EQ(missing.message, "Could not read Email Message.txt!");

    // The name is written in other letter case than the message above shows, so the file has to be
    // found whatever its case.
    folder.writeFile("email message.TXT", "Hi\r\nthere\r\n");
    auto read = load();
    EXPECT_TRUE(read.ok);
    EXPECT_EQ(read.text, "Hi\r\nthere\r\n");

    std::string lines25, lines26;
    for (int i = 0; i < 24; ++i)
        lines25 += "x\r\n";
    // The 25th break starts a 26th line, which counts although it is empty.
    lines26 = lines25 + "x\r\n";
    folder.writeFile("email message.TXT", lines25); // 24 breaks: 25 lines
    EXPECT_TRUE(load().ok);
    folder.writeFile("email message.TXT", lines26);
    auto tooLong = load();
    EXPECT_FALSE(tooLong.ok);
    EXPECT_EQ(tooLong.message, "Email Message.txt is longer than 25 lines!");
    // An empty file is accepted, unlike a missing one; the e-mail block then has an empty message
    // to write.
    folder.writeFile("email message.TXT", "");
    EXPECT_TRUE(load().ok);
}

// The address block depends on ADDR3. With it, ADDR2 shares its line with the credit limit and
// ADDR3 stands beside the postcode. Without it, ADDR2 moves beside the postcode, the block is one
// line shorter and the credit limit is not printed.
TEST_F(StatementLines, LetterheadAndAddressBlock) {
    receivables::StatementLetterhead();
    receivables::StatementAddressBlock(customer);
    std::string twoLines = customer;
    records::Customer.set(twoLines, "ADDR3", "");
    receivables::StatementAddressBlock(twoLines);
    EXPECT_EQ(Written(), (Lines{
                             "`bi1406" + Pad("Acme Frames", 32),
                             "`  1006ABN  12 345 678 901",
                             "`  1006" + Pad("1 Frame St, Carlton 3053", 36),
                             "`  1006" + Pad("PO Box 7", 36),
                             "`  1006Tel: " + Pad("03 9555 0100", 14) + "    Fax:" + Pad("03 9555 0101", 14),
                             "",
                             "`b 1430STATEMENT",
                             "`b 1015" + Pad("5 Lane St", 25),
                             "`b 1015Fitzroy" + std::string(30, ' ') + " Credit Limit $ 2000",
                             "`b 1015Melbourne " + Pad("3065", 10),
                             "",
                             "`b 1015" + Pad("5 Lane St", 25),
                             "`b 1015Fitzroy " + Pad("3065", 10),
                             "",
                         }));
}

// The letterhead keeps a blank second address line, but the remittance advice drops it. The
// letterhead fills indexes 0 to 6 and the advice's heading is at 7, so "To" comes at 10, straight
// after the first address line.
TEST_F(StatementLines, BlankBusinessDetailsAreWrittenAsTheyStand) {
    core::ConfigRecord1 = std::string(512, ' ');
    receivables::StatementLetterhead();
    receivables::RemittanceAdvice(customer, 0, 0, false);
    const Lines lines = Written();
    EXPECT_EQ(lines[0], "`bi1406" + std::string(32, ' '));
    EXPECT_EQ(lines[3], "`  1006" + std::string(36, ' ')) << "the second address line stays";
    EXPECT_EQ(lines[4], "`  1006Tel: " + std::string(14, ' ') + "    Fax:" + std::string(14, ' '));
    EXPECT_EQ(lines[8], "`  1010" + std::string(32 + 15, ' ') + "Account Details   BSB: " +
                            std::string(6, ' ') + "   Account No.: " + std::string(16, ' '));
    EXPECT_EQ(lines[9], "`  1010" + std::string(36, ' '));
    EXPECT_EQ(lines[10], "`b 1010To  " + Pad("Art House Gallery", 32)) << "no second address line";
}

// The third argument decides which balances are shown. At 0 the advice prints the customer's
// present buckets and the balance passed in. At 40 it prints the LM buckets and their sum, 1 + 2 +
// 3 + 4 = 10.00, and the 99 passed in is ignored. The last argument turns the age analysis, with
// the blank line before it, on or off.
TEST_F(StatementLines, TheRemittanceAdviceShowsTheBalanceOwing) {
    const std::string bank = "`  1010" + Pad("Acme Frames", 32) + std::string(15, ' ') +
                             "Account Details   BSB: 063000   Account No.: " + Pad("1234 5678", 16);
    const std::string to = "`b 1010To  " + Pad("Art House Gallery", 32);
    const std::string remitted = std::string(50, ' ') + "Amount Remitted $...................";
    receivables::RemittanceAdvice(customer, -12.5, 0, true);
    receivables::RemittanceAdvice(customer, 99, 40, true);
    receivables::RemittanceAdvice(customer, 99, 40, false);
    std::string noSecondLine = customer;
    // Blanked between calls, so the three advices already written keep "PO Box 7" and just the
    // fourth goes without that line.
    SetBusiness({{"Address2", ""}});
    receivables::RemittanceAdvice(customer, 7, 0, false);
    EXPECT_EQ(
        Written(),
        (Lines{"`b 1210Remittance Advice", bank, "`  1010" + Pad("1 Frame St, Carlton 3053", 36),
               "`  1010" + Pad("PO Box 7", 36), to, "",
               "`b 1010Current Age Analysis:   Current: $10.00   30d: $20.50   60d: $0.00   90d: $-5.00",
               "`b 1210Balance Owing  $-12.50" + remitted,
               // the last month's balances, whatever the listing ended on
               "`b 1210Remittance Advice", bank, "`  1010" + Pad("1 Frame St, Carlton 3053", 36),
               "`  1010" + Pad("PO Box 7", 36), to, "",
               "`b 1010Current Age Analysis:   Current: $1.00   30d: $2.00   60d: $3.00   90d: $4.00",
               "`b 1210Balance Owing  $10.00" + remitted, "`b 1210Remittance Advice", bank,
               "`  1010" + Pad("1 Frame St, Carlton 3053", 36), "`  1010" + Pad("PO Box 7", 36), to,
               "`b 1210Balance Owing  $10.00" + remitted, "`b 1210Remittance Advice", bank,
               "`  1010" + Pad("1 Frame St, Carlton 3053", 36), to,
               "`b 1210Balance Owing  $7.00" + remitted}));
}

// A statement going to PDF ends in EndDoc whether or not `one` is set. In the other cases listed,
// a run of several gets NeNewPage, and a single one gets no directive.
TEST_F(StatementLines, EachStatementEndsAsItsPrintingNeeds) {
    const struct {
        bool statement, pdf, one;
        const char* directive; // "" none
    } cases[] = {
        {true, true, false, "EndDoc"},
        {true, true, true, "EndDoc"},
        {true, false, false, "NeNewPage"},
        {false, true, false, "NeNewPage"},
        {false, false, false, "NeNewPage"},
        {true, false, true, ""},
        {false, true, true, ""},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(core::OpenReportFile(9), 0);
        receivables::StatementEndDirective(c.statement, c.pdf, c.one);
        const Lines lines = Written();
        // An empty directive means that no line at all is written, not a blank one.
        EXPECT_EQ(lines, std::string(c.directive).empty() ? Lines{} : Lines{c.directive})
            << c.statement << c.pdf << c.one;
    }
}

} // namespace
