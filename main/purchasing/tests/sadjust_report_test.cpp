/*
 * Checks the supplier adjustments listing, the printed note and the screen that starts both,
 * against one set of five stored adjustments. The fixture writes the tables and fills the global
 * configuration records, and TearDown clears those globals again because they outlive a test.
 * Tests that call the report or note code directly must first open the tables with
 * OpenReportTables, while the screen's tests leave that to the screen. Listings go through report
 * file 36 and are read back as lines; notes are checked from the calls a recording print device
 * keeps.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "core/formats.h"
#include "core/report/report_files.h"
#include "core/report/report_state.h"
#include "core/report/screens/viewer_canvas.h"
#include "core/screens/screen_registry.h"
#include "core/table_access.h"
#include "main/purchasing/screens/SAdjustRep.h"
#include "main/receivables/screens/AdjCanvas.h"
#include "main/receivables/screens/adjustment_note.h"
#include "main/receivables/adjustments_report.h"
#include "platform/print/print_dialog.h"
#include "platform/print/recording.h"
#include "platform/ui/testing/ui_driver.h"
#include "purchasing_fixture.h"
#include "records/config1.h"
#include "records/config2.h"
#include "records/prodgrp.h"
#include "records/prodmore.h"
#include "records/product.h"
#include "records/sadjust.h"

namespace {

using Lines = std::vector<std::string>;
using purchasing_tests::SupplierRow;

// Amounts are stored as text ten characters wide, padded on the left, as in the TOTAL and GST
// fields.
std::string Money(double amount) {
    return core::FormatMoney(amount, 10);
}

// Builds one stored adjustment. The invoice number and details come from the digits after the
// fifth, so "00000005" gives "T005" and "Adjustment 005"; a number shorter than five characters
// would make substr throw. Type "1" is an opening balance and gets account 1010, other types get
// 5020.
std::string SadjustRow(const std::string& number, const std::string& date, const std::string& code, double total,
                       double gst, const std::string& type = "0", const std::string& period = "0") {
    return testing_support::Record(records::Sadjust, {{"SUPPCODE", code},
                                                      {"DATE", date},
                                                      {"TAXINVNUM", "T" + number.substr(5)},
                                                      {"TOTAL", Money(total)},
                                                      {"GST", Money(gst)},
                                                      {"DETAILS", "Adjustment " + number.substr(5)},
                                                      {"ADJTYPE", type},
                                                      {"PERIOD", period},
                                                      {"GLCODE", type == "1" ? "1010" : "5020"},
                                                      {"NUMBER", number}});
}

class SupplierAdjustmentsReport : public purchasing_tests::PurchasingTest {
  protected:
    void SetUp() override {
        PurchasingTest::SetUp();
        // Alpine has a first and third address line but no second, which the note test needs to
        // see a blank row kept. CLEARVIEW and CLOUDFRAME both start with "CL", so typing "cl" on
        // the screen lists two suppliers.
        Make(records::Supplier, {SupplierRow("000001", "ALPINE",
                                             {{"NAME", "Alpine Mouldings"},
                                              {"ADDR1", "40 Factory Road"},
                                              {"ADDR3", "FOOTSCRAY"},
                                              {"POSTCODE", "3011"}}),
                                 SupplierRow("000002", "CLEARVIEW", {{"NAME", "Clearview Glass"}}),
                                 SupplierRow("000003", "CLOUDFRAME", {{"NAME", "Cloud Frames"}})});
        // The dates sit on the edges of the year from 1 July 2024 to 30 June 2025: 4 falls a day
        // before it, 5 on its first day, 6 on its last and 13 a day after. Number 7 is dated
        // before 6, so date order and number order differ, and its supplier 000009 is not in the
        // supplier table.
        Make(records::Sadjust, {
                                   SadjustRow("00000004", "20240630", "000001", 11, 1),
                                   SadjustRow("00000005", "20240701", "000001", 110, 10, "0", "1"),
                                   SadjustRow("00000006", "20250630", "000002", -110, -10, "0", "3"),
                                   SadjustRow("00000007", "20250101", "000009", 50, 0, "1", "2"),
                                   SadjustRow("00000013", "20250701", "000002", 22, 2),
                               });
        core::ConfigRecord1 = records::BusinessDetails.blankRecord();
        records::BusinessDetails.set(core::ConfigRecord1, "BusinessName", "Riverside Framing");
        // At "1" the pick list opens for the one or two letters typed here.
        records::BusinessDetails.set(core::ConfigRecord1, "CustomerListAfter", "1");
        core::ConfigRecord2 = records::DocumentLayout.blankRecord();
        // These values fix where the note's text lands. HeadingShow and HeadingAlign hold one
        // character for each of 16 heading lines and HeadingRow holds two, so its 32 characters
        // must keep their blanks.
        const std::pair<const char*, const char*> layout[] = {
            {"HeadingShow", "1111111111111111"},   {"HeadingAlign", "0000000002222222"},
            {"HeadingRow", " 0 1 2 3 4 5 6 7 8 0 1 2 3 4 5 6"}, {"InvoiceToY", "2000"},
            {"TwipsPerLine", "200"},               {"HeadingOffset", "100"},
            {"ProductLinesY", "3400"},             {"TotalsY", "9000"},
        };
        for (const auto& [field, value] : layout)
            records::DocumentLayout.set(core::ConfigRecord2, field, value);
        core::Copies = 1;
    }
    // Puts a fresh recording device in place of the one a test installed and closes the tables
    // before the base fixture is torn down. Busy is zeroed so that a run broken off by a failed
    // check does not leave it set for the next test.
    void TearDown() override {
        print::ThePrinter().SetDevice(std::make_shared<print::RecordingDevice>());
        core::CloseAllTables();
        core::ConfigRecord1.clear();
        core::ConfigRecord2.clear();
        core::Busy = 0;
        PurchasingTest::TearDown();
    }
    // Slots 1 and 4 are where the listing and note tests have the two tables open. Adjustments get
    // a NUMBER and a DATE order, since the listing comes out by number for a number range and by
    // date otherwise.
    static void OpenReportTables() {
        core::OpenTable("supplier", 1, "CODE", 1);
        core::OpenTable("Sadjust", 4, "NUMBER", 4);
        core::TakeTag(4, "DATE", 24);
    }
    // Takes the choice by value, so setting the party leaves the caller's copy alone. The output
    // must be closed before it is read back, or buffered lines could be missing from the file. The
    // callback's text is dropped.
    Lines Run(receivables::AdjustReportChoice c) {
        c.party = &core::kSupplierParty;
        EXPECT_EQ(core::OpenReportFile(36), 0);
        receivables::WriteAdjustmentsReport(c, [](const std::string&) {});
        core::ReportOutput().Close();
        return ReportLines();
    }
    // Reads in binary so that carriage returns arrive unchanged on each platform, then strips one
    // from the end of each line. A file that is missing or empty gives no lines.
    Lines ReportLines() const {
        std::ifstream in(core::ReportFileName(36), std::ios::binary);
        Lines lines;
        for (std::string line; std::getline(in, line);) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            lines.push_back(line);
        }
        return lines;
    }
    // Lays out one listing row: first column at offset 1, date at 10, name at 21, tax invoice at
    // 54, reason at 63 and the three amounts from 96, each 11 wide. Later checks that cut lines
    // with substr depend on these offsets.
    static std::string Body(const std::string& first, const std::string& date, const std::string& name,
                            const std::string& number, double ex, double gst, double total) {
        return " " + first + " " + date + " " + core::PadRight(name, 32) + " " + core::PadRight("T" + number, 8) +
               " " + core::PadRight("Adjustment " + number, 32) + " " + core::FormatMoney(ex, 11) +
               core::FormatMoney(gst, 11) + core::FormatMoney(total, 11);
    }
    // The 96 blanks put the sums right under the amount columns that Body starts at offset 96.
    static std::string Sums(double ex, double gst, double total) {
        return std::string(96, ' ') + core::FormatMoney(ex, 11) + core::FormatMoney(gst, 11) +
               core::FormatMoney(total, 11);
    }
    // A screen: its product search's tables, the note preview registered.
    void MakeScreenTables() {
        Make(records::Product);
        Make(records::ProdGrp);
        Make(records::Prodmore);
        core::RegisterScreen<receivables::AdjCanvas>("AdjCanvas");
    }
    ui::testing::UiDriver ui;
};

// With no first date the listing reaches back to number 4, while 13, dated a day after the last
// date, stays out. Number 7 keeps its row with a blank name, and the credit counts negative: 10 +
// 100 + 50 - 100 = 60 before GST, 1 + 10 + 0 - 10 = 1 GST, 61 in total.
TEST_F(SupplierAdjustmentsReport, FromTheFirstDateWithAMissingSupplierAndACredit) {
    OpenReportTables();
    receivables::AdjustReportChoice c;
    c.dateTo = "30-06-2025";
    EXPECT_EQ(Run(c), (Lines{
                          " 7132  2 8 1110 2232 55 8 6432 97111081111911",
                          "Adjustment Report from  to 30-06-2025.",
                          "# 1  Adjustments: Standard :  Opening Balances :  ",
                          " Adj Num  Date       Supplier        " + std::string(17, ' ') + "Tax Inv#  Reason" +
                              std::string(27, ' ') + " Amount Ex        GST     Total    ",
                          Body("00000004", "30-06-2024", "Alpine Mouldings", "004", 10, 1, 11),
                          Body("00000005", "01-07-2024", "Alpine Mouldings", "005", 100, 10, 110),
                          Body("00000007", "01-01-2025", "", "007", 50, 0, 50),
                          Body("00000006", "30-06-2025", "Clearview Glass", "006", -100, -10, -110),
                          "# 1" + std::string(135, '_'),
                          Sums(60, 1, 61),
                          "# 1 4 Adjustments.",
                      }));
}

TEST_F(SupplierAdjustmentsReport, NumbersKindsPeriodsAndOneSupplier) {
    OpenReportTables();
    // Each case changes a default choice and gives the title and kinds lines, the first column of
    // each row in order, and the sums line.
    const struct {
        const char* name;
        void (*choose)(receivables::AdjustReportChoice&);
        Lines heads; // the title and kinds lines
        Lines firsts; // the first columns listed
        std::string sums;
    } cases[] = {
        {"numbers from an emptied box",
         [](auto& c) {
             // A number range replaces the dates in the title and lists by number, so 6 comes
             // before 7 here. The upper end of 12 leaves out 13.
             c.numberRange = true;
             c.numberFrom = "00000000";
             c.numberTo = "00000012";
         },
         {"Adjustment Report from 00000000 to 00000012.", "# 1  Adjustments: Standard :  Opening Balances :  "},
         {"00000004", "00000005", "00000006", "00000007"},
         Sums(60, 1, 61)},
        {"periods, standard only",
         [](auto& c) {
             // Dropping opening balances removes number 7, the one row of type "1". With periods
             // shown, the first column holds a label eight wide in place of the number: period 0
             // gives "Current ", 1 "30 Day  " and 3 "90+Day  ". The sums are 10 + 100 - 100 + 20 =
             // 30, GST 3 and total 33.
             c.dateTo = "31-12-2025";
             c.showPeriod = true;
             c.opening = false;
         },
         {"Adjustment Report from  to 31-12-2025.", "# 1  Adjustments: Standard :    "},
         {"Current ", "30 Day  ", "90+Day  ", "Current "},
         Sums(30, 3, 33)},
        {"both kinds clear",
         [](auto& c) {
             // With neither kind chosen no row qualifies, but headings, zero sums and a count of 0
             // are still written.
             c.dateTo = "31-12-2025";
             c.standard = c.opening = false;
         },
         {"Adjustment Report from  to 31-12-2025.", "# 1  Adjustments:     "},
         {},
         Sums(0, 0, 0)},
        {"one supplier",
         [](auto& c) {
             // Supplier 000002 has the credit 6 and the later 13: -100 + 20 = -80, GST -10 + 2 =
             // -8, total -88.
             c.dateTo = "31-12-2025";
             c.partyChosen = true;
             c.partyCode = "000002";
         },
         {"Adjustment Report from  to 31-12-2025.", "# 1  Adjustments: Standard :  Opening Balances :  "},
         {"00000006", "00000013"},
         Sums(-80, -8, -88)},
        {"a key nobody has",
         [](auto& c) {
             // Six blanks still count as a chosen supplier, so nothing matches; the listing must
             // not fall back to showing each supplier's rows.
             c.dateTo = "31-12-2025";
             c.partyChosen = true;
             c.partyCode = "      ";
         },
         {"Adjustment Report from  to 31-12-2025.", "# 1  Adjustments: Standard :  Opening Balances :  "},
         {},
         Sums(0, 0, 0)},
    };
    for (const auto& k : cases) {
        receivables::AdjustReportChoice c;
        k.choose(c);
        const Lines lines = Run(c);
        // Four heading lines and three closing lines surround the rows. This has to stop the test
        // on a mismatch, because the indexing below relies on at least seven lines. An exact count
        // also catches text left over from the previous case's run.
        ASSERT_EQ(lines.size(), 7 + k.firsts.size()) << k.name;
        EXPECT_EQ(Lines(lines.begin() + 1, lines.begin() + 3), k.heads) << k.name;
        Lines firsts;
        // Skips the four heading lines and stops before the rule, the sums and the count.
        for (size_t i = 4; i < lines.size() - 3; ++i)
            firsts.push_back(lines[i].substr(1, 8));
        EXPECT_EQ(firsts, k.firsts) << k.name;
        EXPECT_EQ(lines[lines.size() - 2], k.sums) << k.name;
        EXPECT_EQ(lines.back(), "# 1 " + std::to_string(k.firsts.size()) + " Adjustments.") << k.name;
    }
}

// The supplier note on paper: its number at 82, the supplier block at X 60 with a blank second
// line kept, blanks for a supplier that is gone, and the fonts of the invoice layout.
TEST_F(SupplierAdjustmentsReport, TheNoteOnPaperTakesTheSuppliersFieldsAndTheLayoutsFonts) {
    OpenReportTables();
    auto device = std::make_shared<print::RecordingDevice>();
    print::ThePrinter().SetDevice(device);
    const std::string alpine = SadjustRow("00000005", "20240701", "000001", 110, 10);
    const std::string gone = SadjustRow("00000007", "20250101", "000009", 50, 0, "1");
    // Finds the first text drawn that begins with the given words, or null when there is none. The
    // result points into the device's recorded calls, so it is looked up again after each clear
    // rather than kept.
    auto at = [&](const std::string& start) -> const print::DrawCall* {
        for (const auto& d : device->calls())
            if (d.kind == print::DrawCall::Kind::Text && d.text.rfind(start, 0) == 0) return &d;
        return nullptr;
    };
    int ask = 0;
    ASSERT_TRUE(receivables::PrintAdjustmentNote(alpine, core::kSupplierParty, ask));
    // Each heading's y is HeadingOffset plus its row times TwipsPerLine: "EMAIL: " on row 8 gives
    // 100 + 8 * 200 = 1700, and "ABN: " on row 2 gives 500.
    const std::pair<const char*, double> heading[] = {
        {"ADJUSTMENT NOTE", 100},      {"Riverside Framing", 300},   {"ABN: ", 500},
        {"TELEPHONE: ", 1100},         {"EMAIL: ", 1700},            {"Adjustment No.: 00000005", 100},
        {"Date: 01-07-2024", 300},     {"Page 1", 1300},
    };
    for (const auto& [text, y] : heading) {
        // Stops here when the text was not drawn, since the next line dereferences the result.
        ASSERT_NE(at(text), nullptr) << text;
        EXPECT_EQ(at(text)->y, y) << text;
    }
    EXPECT_EQ(at("ADJUSTMENT NOTE")->font, (print::FontSpec{"Arial", 12, true}));
    EXPECT_EQ(at("FOR:")->x, 60);
    EXPECT_TRUE(at("FOR:")->font.underline);
    EXPECT_EQ(at("Alpine Mouldings")->text, core::PadRight("Alpine Mouldings", 30));
    EXPECT_EQ(at("40 Factory Road")->y, 2400);
    EXPECT_EQ(at("FOOTSCRAY")->y, 2800) << "the blank second line keeps its row";
    // The postcode is a separate text with two leading blanks, drawn on the third address line's
    // row and to the right of it.
    EXPECT_EQ(at("  3011")->y, 2800);
    EXPECT_GT(at("  3011")->x, 60);

    // Drops the first note's calls, so that the lookups below see the second note alone.
    device->clear();
    ASSERT_TRUE(receivables::PrintAdjustmentNote(gone, core::kSupplierParty, ask));
    EXPECT_EQ(at("FOR:")->y, 2000);
    // A search by opening text would also match longer runs of blanks, such as the 30 of a blank
    // name, so the exact text and the row are compared. With no third address line ahead of it,
    // the postcode starts at the left edge, 60.
    const print::DrawCall* postcode = nullptr;
    for (const auto& d : device->calls())
        if (d.kind == print::DrawCall::Kind::Text && d.text == std::string(12, ' ') && d.y == 2800) postcode = &d;
    ASSERT_NE(postcode, nullptr) << "two blanks and a blank postcode on the third line's row";
    EXPECT_EQ(postcode->x, 60);
    EXPECT_TRUE(std::any_of(device->calls().begin(), device->calls().end(), [](const print::DrawCall& d) {
        return d.text == std::string(30, ' ') && d.x == 60 && d.y == 2200;
    })) << "a blank name";

    // Blank font names fall back to Arial. The heading and supplier block follow InvoiceFont and
    // the details follow ProductFont. The totals are the odd ones: they take InvoiceFont only when
    // ProductFont is set too, so the second row expects Arial there.
    const struct {
        const char* invoiceFont;
        const char* productFont;
        const char* heading;
        const char* body;
        const char* totals;
    } fonts[] = {
        {"", "", "Arial", "Arial", "Arial"},
        {"Times New Roman", "", "Times New Roman", "Arial", "Arial"},
        {"Times New Roman", "Courier New", "Times New Roman", "Courier New", "Times New Roman"},
    };
    for (const auto& f : fonts) {
        records::DocumentLayout.set(core::ConfigRecord2, "InvoiceFont", f.invoiceFont);
        records::DocumentLayout.set(core::ConfigRecord2, "ProductFont", f.productFont);
        device->clear();
        ASSERT_TRUE(receivables::PrintAdjustmentNote(alpine, core::kSupplierParty, ask));
        EXPECT_EQ(at("ADJUSTMENT NOTE")->font.name, f.heading) << f.invoiceFont << "/" << f.productFont;
        EXPECT_EQ(at("Alpine")->font.name, f.heading) << f.invoiceFont << "/" << f.productFont;
        EXPECT_EQ(at("Details: ")->font.name, f.body) << f.invoiceFont << "/" << f.productFont;
        EXPECT_EQ(at("Note:")->font.name, f.totals) << f.invoiceFont << "/" << f.productFont;
        EXPECT_EQ(at("Note:")->text, "Note:   Adjustment Total includes GST  of  $10.00");
    }
}

// Notes from the screen: on the printer one dialog for the run, its copies a job each; Cancel
// there stops the run with one message; on the screen each note previews until "E&xit".
TEST_F(SupplierAdjustmentsReport, TheScreensNotesRunPrintsOrPreviewsEachAdjustment) {
    MakeScreenTables();
    // Text planted in the report file beforehand, so that finding it empty later shows the notes
    // run cleared it and wrote no listing.
    folder.writeFile("abreport36.fil", "an earlier report\r\n");
    auto device = std::make_shared<print::RecordingDevice>();
    print::ThePrinter().SetDevice(device);
    purchasing::SAdjustRep f;
    ui.Open(f);
    EXPECT_EQ(f.Caption(), "Supplier Adjustments  Report");
    EXPECT_EQ(f.Label1(16).Caption(), "All  Suppliers");
    // These dates take in 5, 7 and 6, with 4 and 13 a day outside on either side. Ticking
    // Check1(7) makes the run produce notes instead of a listing, and Option1(1) sends them to the
    // printer.
    ui.Type(f.Text1(0), "1/7/24");
    ui.Type(f.Text1(1), "30/6/25");
    ui.Click(f.Check1(7));
    ui.Click(f.Option1(1));
    // One dialog is expected for the whole run. Its answer of two copies has to reach each of the
    // three notes, giving 3 * 2 = 6 jobs.
    ui.ExpectPrintDialog([&](const print::PrintChoice& offered) {
        print::PrintChoice choice = offered;
        choice.copies = 2;
        choice.device = device;
        return std::optional(choice);
    });
    ui.Click(f.Command1);
    ui.VerifyAllShown();
    EXPECT_EQ(device->jobCount(), 6) << "three notes, two copies each";
    EXPECT_EQ(core::Busy, 0);
    EXPECT_EQ(folder.readFile("abreport36.fil"), "") << "emptied, not listed";

    device->clear();
    // An empty answer stands for Cancel. A single message is expected although three notes were
    // due, and nothing may be drawn.
    ui.ExpectPrintDialog([](const print::PrintChoice&) { return std::nullopt; });
    ui.ExpectMsgBox("Printer Problem");
    ui.Click(f.Command1);
    ui.VerifyAllShown();
    EXPECT_TRUE(device->calls().empty());

    // The later end date adds number 13 as a fourth note, and Option1(0) turns the run to
    // previews.
    ui.Type(f.Text1(1), "31/12/25");
    ui.Click(f.Option1(0));
    std::vector<std::string> shown;
    // Command1 moves on to the next note twice, then Command4 ends the run at the third. The
    // button is captured by value because the handlers run later, inside the click on Command1,
    // when the loop variable is gone.
    for (int button : {1, 1, 4})
        ui.ExpectModal("AdjCanvas", [&, button](ui::Form& canvas) {
            auto& note = static_cast<receivables::AdjCanvas&>(canvas);
            // While a preview is open, PickedText holds that note's stored record, so its number
            // can be compared with the one drawn on the page.
            shown.push_back(records::Sadjust.get(core::PickedText, "NUMBER"));
            bool named = false;
            for (const auto& d : note.Canvas().Page())
                named = named || d.text == "Adjustment No.: " + shown.back();
            EXPECT_TRUE(named) << shown.back();
            ui.Click(button == 1 ? note.Command1 : note.Command4);
        });
    ui.Click(f.Command1);
    ui.VerifyAllShown();
    EXPECT_EQ(shown, (Lines{"00000005", "00000007", "00000006"})) << "the fourth never shows";
    // Leaving by Command4 must not leave the end-of-run flag set, or it could carry over into a
    // later run.
    EXPECT_FALSE(core::PrintRunEnded);
    EXPECT_EQ(core::Busy, 0);
    ui.Click(f.Command3);
}

// A mouse pick from the type-ahead list looks the supplier up, so the run lists that supplier; the
// boxes and three ticks come back from record 7.
TEST_F(SupplierAdjustmentsReport, APickFromTheListChoosesTheSupplierAndRecordSevenKeepsTheChoices) {
    MakeScreenTables();
    {
        // The inner block destroys the first screen before a second one is opened to read the
        // stored choices.
        purchasing::SAdjustRep f;
        ui.Open(f);
        EXPECT_TRUE(ui::Ticked(f.Check1(1)));
        EXPECT_TRUE(ui::Ticked(f.Check1(2)));
        ui.Type(f.Text1(0), "1/7/24");
        ui.Type(f.Text1(1), "31/12/25");
        ui.Type(f.Text1(2), "6");
        // Two letters match CLEARVIEW and CLOUDFRAME; row 0 is CLEARVIEW, code 000002.
        ui.Type(f.Text1(4), "cl");
        ASSERT_TRUE(f.List2.Visible());
        ASSERT_EQ(f.List2.ListCount(), 2);
        ui.Pick(f.List2, 0);
        EXPECT_FALSE(f.List2.Visible());
        EXPECT_EQ(f.Label1(16).Caption(), core::PadRight("Clearview Glass", 30));
        ui.Click(f.Check1(2));
        ui.Click(f.Check1(3));
        ui.Click(f.Command1);
        const Lines lines = ReportLines();
        // Seven fixed lines plus supplier 000002's two rows, 6 and 13. The first has period 3,
        // hence the 90+Day label now that Check1(3) is ticked.
        ASSERT_EQ(lines.size(), 9u);
        EXPECT_EQ(lines[4].substr(0, 9), " 90+Day  ");
        EXPECT_EQ(lines[4].substr(21, 32), core::PadRight("Clearview Glass", 32));
        EXPECT_EQ(lines[5].substr(21, 32), core::PadRight("Clearview Glass", 32));
        ui.Click(f.Command3);
    }
    // Records are 128 bytes, so the seventh starts at byte 768.
    const std::string stored = folder.readFile("config2.dat").substr(6 * 128, 128);
    // The boxes are stored back to back: two dates of 10, two numbers of 8 and a search key of 10,
    // 46 in all. The typed "6" is kept as "00000006" and the empty second number as blanks.
    EXPECT_EQ(stored.substr(0, 46), "01-07-202431-12-202500000006" + std::string(8, ' ') + "CLEARVIEW ");
    EXPECT_EQ(stored.substr(46, 53), std::string(53, '\0'));
    // The three ticks sit at offset 99, with NUL bytes before and after filling the record to 128.
    // The middle 1 is Check1(1), still ticked.
    EXPECT_EQ(stored.substr(99, 3), "010");
    EXPECT_EQ(stored.substr(102), std::string(26, '\0'));
    purchasing::SAdjustRep again;
    ui.Open(again);
    EXPECT_EQ(again.Text1(1).Text(), "31-12-2025");
    EXPECT_EQ(again.Text1(2).Text(), "00000006");
    EXPECT_EQ(again.Text1(4).Text(), "CLEARVIEW");
    // The name is not part of the stored record, so the reopened screen has to look the supplier
    // up again from the kept key.
    EXPECT_EQ(again.Label1(16).Caption(), core::PadRight("Clearview Glass", 30));
    EXPECT_TRUE(ui::Ticked(again.Check1(1)));
    EXPECT_FALSE(ui::Ticked(again.Check1(2)));
    EXPECT_FALSE(ui::Ticked(again.Check1(3))) << "the period tick is not kept";
    ui.Click(again.Command3);
}

} // namespace
