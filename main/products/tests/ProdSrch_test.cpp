/*
 * Drives the product search form through its controls and compares the listed lines, the picked
 * code and the printed report with what small test tables should give. The fixture files groups,
 * products and prodmore records first; a test then opens the form, types, clicks and reads List2.
 * The form and its callers share core globals: the table slots, ProdSrchCaller, SearchGroupIndex,
 * PickedText and ReportNumber. These outlive a form, so they are set before it opens, and the
 * fixture resets the group index and report number that would carry over.
 */
#include "main/products/screens/ProdSrch.h"

#include <algorithm>
#include <filesystem>

#include "core/report/report_files.h"
#include "core/formats.h"
#include "core/report/report_state.h"
#include "core/run_state.h"
#include "core/table_access.h"
#include "platform/table/table.h"
#include "platform/ui/testing/ui_driver.h"
#include "core/tests/genled_fixture.h"
#include "products_fixture.h"
#include "records/genled.h"
#include "records/prodgrp.h"
#include "records/prodmore.h"
#include "records/product.h"
#include "records/stockchg.h"

namespace products_tests {
namespace {

using products::ProdSrch;
using ui::testing::UiDriver;

// The number is stored as given, so callers pass it already right-aligned to four characters, such
// as "   7".
std::string Group(const std::string& number, const std::string& description) {
    return Row(records::ProdGrp, {{"GROUPNUM", number}, {"DESCRIPTN", description}});
}

std::string Product(const std::string& group, const std::string& code, const std::string& description,
                    const Fields& more = {}) {
    // The defaults give a product a stock of 10.00, the figure from which the nett stock in the
    // expected lines is worked out.
    Fields fields = {{"GROUP", group},          {"CODE", code},           {"DESCRIPTIN", description},
                     {"WSPRICE", "   12.50"},   {"TRPRICE", "   15.00"}, {"CURSTOCK", "   10.00"}};
    // The extra fields go after the defaults. The callers here add only fields that the defaults
    // lack, so no name occurs twice.
    fields.insert(fields.end(), more.begin(), more.end());
    return Row(records::Product, fields);
}

// Count of this process's open file descriptors: a search that opened its own tables must
// leave the count as it found it.
size_t OpenFiles() {
    // The directory iterator holds a descriptor of its own while it counts, so the result is one
    // too high. That happens in both the earlier and the later count, so comparing two results
    // still works.
    size_t n = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd"))
        ++n;
    return n;
}

class ProdSrchTest : public ProductsTest {
  protected:
    void SetUp() override {
        ProductsTest::SetUp();
        // Filed as 12, 7, 8, so a list showing 7, 8, 12 must have been put in number order and not
        // just read in filing order.
        MakeIndexedTable(records::ProdGrp, {Group("  12", "Glass"), Group("   7", "Mouldings"), Group("   8", "Mats")});
        // Some rows serve one case: MAT-BLACK is the discontinued product by its U_NEXTYEAR,
        // BACK-MDF has "1200" in PRODINFO only, and NOGROUP belongs to a group without a ProdGrp
        // record.
        MakeIndexedTable(
            records::Product,
            {
                Product("   7", "MOULD-OAK", "Oak moulding 20mm"),
                Product("   8", "MAT-WHITE", "Mat board white"),
                Product("   7", "MAPLE-20", "Maple moulding 20mm"),
                Product("  12", "GLASS-2MM", "Picture glass 2mm"),
                Product("   8", "MAT-BLACK", "Mat board black core", {{"U_NEXTYEAR", "1"}}),
                Product("  12", "BACK-MDF", "Backing board MDF", {{"PRODINFO", "Sheets cut to 1200 x 900"}}),
                Product("   9", "NOGROUP", "Stray product in group 9"),
            });
        // GLASS-2MM is left out on purpose: it is the product whose line must show no nett or
        // pending figure. The rows with just a code stand for products with nothing committed.
        MakeIndexedTable(records::Prodmore,
                         {Row(records::Prodmore, {{"CODE", "MOULD-OAK"},
                                                  {"QBACKORD", "    2.00"},
                                                  {"QUNPAIDPRO", "    1.00"},
                                                  {"QAWAITORD", "    0.00"},
                                                  {"ONUNFIN", "    3.00"},
                                                  {"ONPROFORMA", "    1.00"},
                                                  {"PENDING", "    4.50"}}),
                          Row(records::Prodmore, {{"CODE", "MAT-WHITE"}}),
                          Row(records::Prodmore, {{"CODE", "MAPLE-20"}}),
                          Row(records::Prodmore, {{"CODE", "MAT-BLACK"}}),
                          Row(records::Prodmore, {{"CODE", "BACK-MDF"}}),
                          Row(records::Prodmore, {{"CODE", "NOGROUP"}})});
        // The form opens on the group this global names, so a value left by another test would
        // preselect a group.
        core::SearchGroupIndex = 0;
    }
    void TearDown() override {
        core::SearchGroupIndex = 0;
        core::ReportNumber = 0;
        ProductsTest::TearDown();
    }

    // The codes listed, in list order.
    static std::vector<std::string> Codes(const ProdSrch& f) {
        std::vector<std::string> codes;
        // A line starts with the group in four characters and a blank, so the code begins at
        // position 5 and takes nine. "   7 MAPLE-20 ..." gives "MAPLE-20 ", which is trimmed to
        // "MAPLE-20".
        for (int i = 0; i < f.List2.ListCount(); ++i)
            codes.push_back(core::TrimRight(f.List2.List(i).substr(5, 9)));
        return codes;
    }

    UiDriver ui;
};

// One form runs the cases in turn, so each search must also clear away the list left by the one
// before.
TEST_F(ProdSrchTest, SearchesByCodePrefixTextsAndGroup) {
    struct Case {
        const char* name;
        // Ticks Check1(0): the first text is then a prefix of the code and the group is ignored.
        // The first case picks group 12 yet expects products of groups 7 and 8.
        bool codeOnly;
        bool leaveOutDiscontinued;
        int group; // Combo1 entry: 1 group 7, 2 group 8, 3 group 12
        // Without the code tick, both texts must occur somewhere in the product, in whatever case.
        // "BACKing" is in the description of BACK-MDF and "1200" in its PRODINFO, so it is found;
        // "1300" is nowhere, so nothing is.
        std::string first, second;
        std::vector<std::string> codes;
    } cases[] = {
        {"code prefix, whatever the group", true, true, 3, "ma", "", {"MAPLE-20", "MAT-WHITE"}},
        {"empty prefix, discontinued left out", true, true, 0, "", "",
         {"BACK-MDF", "GLASS-2MM", "MAPLE-20", "MAT-WHITE", "MOULD-OAK", "NOGROUP"}},
        {"empty prefix, discontinued listed", true, false, 0, "", "",
         {"BACK-MDF", "GLASS-2MM", "MAPLE-20", "MAT-BLACK", "MAT-WHITE", "MOULD-OAK", "NOGROUP"}},
        {"two texts in different fields, any case", false, true, 0, "BACKing", "1200", {"BACK-MDF"}},
        {"the second text must be there too", false, true, 0, "backing", "1300", {}},
        {"one text, all groups in group order", false, true, 0, "MOULDING", "", {"MAPLE-20", "MOULD-OAK"}},
        {"group 8 only, code order", false, false, 2, "", "", {"MAT-BLACK", "MAT-WHITE"}},
        {"group 12 with a text", false, true, 3, "glass", "", {"GLASS-2MM"}},
        {"no match", false, true, 0, "ZZZ", "", {}},
    };
    ProdSrch f;
    ui.Open(f);
    // Three groups and the entry 0 that stands for no particular group.
    ASSERT_EQ(f.Combo1.ListCount(), 4);
    EXPECT_EQ(f.Combo1.List(1), "   7 Mouldings                     ");
    EXPECT_EQ(f.Combo1.List(3), "  12 Glass                         ");
    EXPECT_FALSE(f.List2.Visible());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A click toggles the box, so it is clicked only when its present state differs from the
        // one the case wants.
        if ((f.Check1(0).Value() == ui::vbChecked) != c.codeOnly) ui.Click(f.Check1(0));
        if ((f.Check1(1).Value() == ui::vbChecked) != c.leaveOutDiscontinued) ui.Click(f.Check1(1));
        ui.Pick(f.Combo1, c.group);
        ui.Type(f.Text1(0), c.first);
        ui.Type(f.Text1(1), c.second);
        ui.Click(f.Command2);
        EXPECT_TRUE(f.List2.Visible());
        EXPECT_EQ(Codes(f), c.codes);
        // The caption is the same when nothing was found, as in the "no match" case.
        EXPECT_EQ(f.Label1(4).Caption(), "Search Complete");
    }
}

TEST_F(ProdSrchTest, EntriesShowPricesAndNettAndPendingStockOnlyWithProdmore) {
    ProdSrch f;
    ui.Open(f);
    ui.Type(f.Text1(0), "MOULD-OAK");
    ui.Click(f.Command2);
    ASSERT_EQ(f.List2.ListCount(), 1);
    // Stock 10 less 2 + 1 + 0 + 3 + 1 committed; pending is not added.
    EXPECT_EQ(f.List2.List(0), "   7 MOULD-OAK  Oak moulding 20mm                    12.50    15.00      3.00     4.50");
    // No prodmore record exists for this code, so the line stops after the second price and its
    // trailing blank instead of showing zeros.
    ui.Type(f.Text1(0), "GLASS");
    ui.Click(f.Command2);
    ASSERT_EQ(f.List2.ListCount(), 1);
    EXPECT_EQ(f.List2.List(0), "  12 GLASS-2MM  Picture glass 2mm                    12.50    15.00 ");
}

// A long list finds its products' prodmore records in one read of the table rather than a seek a
// line: every line still shows the figures of the record a seek on the CODE tag finds (the first
// live one of the code), or none.
TEST_F(ProdSrchTest, ALongListShowsTheProdmoreRecordASeekFinds) {
    std::vector<std::string> products, extensions;
    for (int i = 1; i <= 60; ++i) {
        // Padding to three digits makes code order equal number order (P-002 before P-010), which
        // lets the check below expect product i on line i - 1.
        const std::string code = "P-" + core::ZeroPad(std::to_string(i), 3);
        products.push_back(Product("   7", code, "Product " + std::to_string(i)));
        auto extension = [&](double pending) {
            return Row(records::Prodmore, {{"CODE", code}, {"PENDING", core::FormatMoney(pending, 8)}});
        };
        // This test comes first, so 35 and 55 get no record at all, although they are also
        // multiples of 7 and 11.
        if (i % 5 == 0) continue; // no prodmore record
        if (i % 7 == 0) {
            // The first byte of a stored row is its deletion mark. The 99 in this deleted row
            // would show up in the list if the search took deleted records into account.
            std::string gone = extension(99);
            gone[0] = '*';
            extensions.push_back(gone);
        }
        extensions.push_back(extension(i));
        // A second live record for 11, 22, 33 and 44. Its 77 differs from the number of any
        // product here, so the line tells which of the two was used.
        if (i % 11 == 0) extensions.push_back(extension(77));
    }
    // Filed in another order than the codes.
    std::reverse(extensions.begin(), extensions.end());
    // The reversal put a deleted record behind the live one of its code. Moving the deleted ones
    // to the front makes a lookup meet them first, and the stable form keeps the live ones in
    // their reversed order.
    std::stable_partition(extensions.begin(), extensions.end(),
                          [](const std::string& r) { return r[0] == '*'; });
    // These replace the fixture's tables, which has to happen before the form opens them.
    MakeIndexedTable(records::Product, products);
    MakeIndexedTable(records::Prodmore, extensions);

    ProdSrch f;
    ui.Open(f);
    ui.Type(f.Text1(0), "P-");
    ui.Click(f.Command2);
    ASSERT_EQ(f.List2.ListCount(), 60);
    for (int i = 1; i <= 60; ++i) {
        SCOPED_TRACE(i);
        const std::string line = f.List2.List(i - 1);
        // Without a record the line ends in the price and a blank. With one, its last eight
        // characters are the pending figure.
        if (i % 5 == 0)
            EXPECT_EQ(line.substr(line.size() - 6), "15.00 ");
        else // a code's second live record, filed first, is the one found
            EXPECT_EQ(line.substr(line.size() - 8), core::FormatMoney(i % 11 == 0 ? 77 : i, 8));
    }
}

// With ProdSrchCaller at 0 the form works on tables of its own and has to restore the caller's
// slots, tags and record positions when it closes.
TEST_F(ProdSrchTest, OwnTablesOpenAndCloseAroundTheCallersOnes) {
    // A caller such as the customer adjustment screen: other tables in slots 2 and 3, positioned
    // and tagged, and nothing in 16.
    MakeIndexedTable(records::StockChg,
                     {Row(records::StockChg, {{"CODE", "B"}, {"DATE", "20250101"}}),
                      Row(records::StockChg, {{"CODE", "A"}, {"DATE", "20250102"}})});
    // The codes are filed in descending order, so record 2 is the first by code. A table put back
    // at its top by code or by record number can be told apart only by the number checked later.
    core_tests::MakeGenled(folder.prefix(), {Row(records::Genled, {{"CODE", "2160"}, {"NAME", "Stock"}}),
                                             Row(records::Genled, {{"CODE", "1020"}, {"NAME", "Profits"}})});
    core::OpenTable("genled", 2, "CODE", 2);
    core::OpenTable("StockChg", 3, "DATE", 3);
    table::d4go(core::DataHandles[2], 2);
    table::d4go(core::DataHandles[3], 1);
    const auto callerData = core::DataHandles;
    const auto callerTags = core::TagHandles;
    // Counted once the caller's tables are open, so any difference later comes from files the form
    // opened.
    const size_t filesBefore = OpenFiles();

    core::ProdSrchCaller = 0;
    core::PickedText = "";
    {
        // The form lives in this inner block, so it is already destroyed when the slots and open
        // files are compared.
        ProdSrch f;
        ui.Open(f);
        EXPECT_NE(core::DataHandles[2], callerData[2]);
        EXPECT_NE(core::DataHandles[16], nullptr);
        ui.Type(f.Text1(0), "MA");
        ui.Click(f.Command2);
        EXPECT_EQ(Codes(f), (std::vector<std::string>{"MAPLE-20", "MAT-WHITE"}));
        ui.PressKey(ui::vbKeyEscape);
        EXPECT_FALSE(f.IsLoaded());
    }
    EXPECT_EQ(core::PickedText, "");
    EXPECT_EQ(OpenFiles(), filesBefore);
    EXPECT_EQ(core::DataHandles, callerData);
    EXPECT_EQ(core::TagHandles, callerTags);
    // Still on their records and tags: genled seeks by code, StockChg by date.
    EXPECT_EQ(table::d4recNoLow(core::DataHandles[2]), 2);
    EXPECT_EQ(table::d4recNoLow(core::DataHandles[3]), 1);
    // The seeks come after the record number checks because a seek moves the table to another
    // record.
    EXPECT_EQ(core::FindRecord("1020", 2), 0);
    EXPECT_EQ(core::FindRecord("20250102", 3), 0);
    // The date 20250102 belongs to code A, so finding A shows that the seek went by date. The
    // field comes back padded to nine characters.
    EXPECT_EQ(records::StockChg.get(core::RecordBuffer, "CODE"), "A        ");
}

// With ProdSrchCaller at 1 the form uses the tables already in slots 2, 3 and 16, and must neither
// replace nor close them.
TEST_F(ProdSrchTest, OnTheCallersTablesAClickHandsTheCodeBack) {
    core::OpenTable("Product", 2, "CODE", 2);
    core::OpenTable("Product", 2, "GROUP", 32); // the product screens' pair of tags
    // Looked up after the second open, so that the tag belongs to the handle that slot 2 holds now
    // and the slot is in code order again.
    core::TagHandles[2] = table::d4tag(core::DataHandles[2], "CODE");
    core::OpenTable("ProdGrp", 3, "GROUPNUM", 3);
    core::OpenTable("prodmore", 16, "CODE", 16);
    const auto callerData = core::DataHandles;
    const size_t filesBefore = OpenFiles();
    core::ProdSrchCaller = 1;
    // Entry 2 is group 8. The search below still lists MAPLE-20 of group 7, because the form
    // starts as a search by code.
    core::SearchGroupIndex = 2;
    core::PickedText = "";
    {
        ProdSrch f;
        ui.Open(f);
        EXPECT_EQ(core::DataHandles, callerData);
        EXPECT_EQ(f.Combo1.ListIndex(), 2);
        // Enter moves from box to box and then to the search button.
        ui.Type(f.Text1(0), "ma");
        ui.PressKey(ui::vbKeyReturn);
        EXPECT_TRUE(f.Text1(1).HasFocus());
        ui.PressKey(ui::vbKeyReturn);
        EXPECT_TRUE(f.Command2.HasFocus());
        ui.PressKey(ui::vbKeyReturn);
        ASSERT_EQ(Codes(f), (std::vector<std::string>{"MAPLE-20", "MAT-WHITE"}));
        // List entries count from 0, so this is MAT-WHITE; picking it hands over the code and
        // closes the form.
        ui.Pick(f.List2, 1);
        EXPECT_FALSE(f.IsLoaded());
    }
    EXPECT_EQ(core::PickedText, "MAT-WHITE");
    EXPECT_EQ(core::DataHandles, callerData);
    EXPECT_EQ(OpenFiles(), filesBefore);
    // Moving to the top succeeds only on an open table, so this shows that the caller's prodmore
    // was not closed with the form.
    EXPECT_EQ(table::d4top(core::DataHandles[16]), 0);
}

TEST_F(ProdSrchTest, PrintsTheFoundListAsReport87) {
    ProdSrch f;
    ui.Open(f);
    ui.Type(f.Text1(0), "ma");
    ui.Click(f.Command2);
    ASSERT_EQ(f.List2.ListCount(), 2);
    // Registered before the click, since the modal form runs inside it; the handler unloads that
    // form so that the click can return.
    ui.ExpectModal("Printing", [](ui::Form& printing) { printing.Unload(); });
    ui.Click(f.Command3);
    ui.VerifyAllShown();
    EXPECT_FALSE(f.IsLoaded());
    EXPECT_EQ(core::ReportNumber, 87);
    EXPECT_EQ(core::ReportFontSize, 8);
    // The heading joins the two search texts with a slash, and the second is empty here, hence
    // "ma/". The lines below repeat the list entries; with nothing committed the nett stock is the
    // full 10.00.
    EXPECT_EQ(folder.readFile("ADreport87.fil"),
              " 8123  269\r\n Search Results\r\n  \r\n Records found containing .. ma/\r\n"
              "# 1   7 MAPLE-20   Maple moulding 20mm                  12.50    15.00     10.00     0.00\r\n"
              "# 1   8 MAT-WHITE  Mat board white                      12.50    15.00     10.00     0.00\r\n");
}

// An open reader on the report file stands for another user viewing it. Printing must stop before
// the file is written and leave the search form open.
TEST_F(ProdSrchTest, AReportInUseElsewhereIsNotPrinted) {
    folder.writeFile("ADreport87.fil", "being shown\r\n");
    core::ReportReader shownElsewhere;
    ASSERT_TRUE(shownElsewhere.Open(core::ReportFileName(87)));
    ProdSrch f;
    ui.Open(f);
    // The empty prefix finds products, so the refusal cannot come from an empty list.
    ui.Click(f.Command2);
    ui.ExpectMsgBox("Report is being produced by another user!");
    ui.Click(f.Command3);
    ui.VerifyAllShown();
    EXPECT_TRUE(f.IsLoaded());
    shownElsewhere.Close();
    EXPECT_EQ(folder.readFile("ADreport87.fil"), "being shown\r\n");
}

} // namespace
} // namespace products_tests
