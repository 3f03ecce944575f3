/*
 * Tests the supplier search screen against four stored records, one of them free. Two typed words
 * go through the search button into List2, whose lines begin with the supplier code; picking a
 * line closes the screen and leaves that code in core::PickedCode. The screen opens and closes a
 * table of its own, or works on the caller's in slot 1 when core::SuppSrchCaller is set. The found
 * list can also be printed, as report 87.
 */
#include "main/purchasing/screens/SuppSrch.h"

#include "core/report/report_files.h"
#include "core/table_access.h"
#include "platform/table/table.h"
#include "platform/ui/testing/ui_driver.h"
#include "platform/ui/vb.h"
#include "purchasing_fixture.h"

using purchasing_tests::SupplierRow;
using ui::testing::UiDriver;

namespace {

class SupplierSearch : public purchasing_tests::PurchasingTest {
  protected:
    // The records are stored out of code order, so a list in code order cannot come from reading
    // the table as it lies. The words sit in different fields on purpose: smith is in a name, a
    // street and an e-mail address.
    void SetUp() override {
        PurchasingTest::SetUp();
        Make(records::Supplier,
             {
                 SupplierRow("000003", "STARGLASS",
                             {{"NAME", "Star Glass Co"},
                              {"ADDR1", "1 Smith Lane"},
                              {"ADDR3", "ALTONA"},
                              {"POSTCODE", "3018"},
                              {"INACTIVE", "X"}}),
                 SupplierRow("000001", "SMITHMOULD",
                             {{"NAME", "Smith Mouldings"},
                              {"ADDR1", "12 High St"},
                              {"ADDR3", "FITZROY"},
                              {"POSTCODE", "3065"},
                              {"PHONE1", "03 9555 1234"},
                              {"CURRENT", "    100.00"}}),
                 // A free record matches too, but is never listed.
                 SupplierRow("000000", "SMITHOLD", {{"NAME", "Smith (old)"}}),
                 SupplierRow("000002", "BROWNFRT",
                             {{"NAME", "Brown Freight"},
                              {"EMAIL", "smith@brownfreight.com.au"},
                              {"PHONE1", "02 8123 4567"},
                              {"PHONE2", "0412 000 111"},
                              {"FAX", "02 8123 4568"}}),
             });
    }

    // Types the two words, runs the search and gives the codes listed.
    std::vector<std::string> Search(purchasing::SuppSrch& f, const std::string& a, const std::string& b) {
        ui.Type(f.Text1(0), a);
        ui.Type(f.Text1(1), b);
        ui.Click(f.Command2);
        std::vector<std::string> codes;
        // The code fills the first six characters of a list line.
        for (int i = 0; i < f.List2.ListCount(); ++i)
            codes.push_back(f.List2.List(i).substr(0, 6));
        return codes;
    }

    UiDriver ui;
};

TEST_F(SupplierSearch, ListsEverySupplierWhoseRecordHoldsBothWords) {
    using Codes = std::vector<std::string>;
    // Both words must occur somewhere in the record, in any field and in either case, and an empty
    // word matches everything. The record is searched as one text: 000003 followed by STARGLASS
    // holds 3STAR.
    struct Case {
        const char* a;
        const char* b;
        Codes codes;
    } cases[] = {
        {"", "", {"000001", "000002", "000003"}},
        {"SMITH", "", {"000001", "000002", "000003"}}, // a name, an e-mail address, a street
        {"smith", "st", {"000001", "000003"}}, // a street, and STARGLASS
        {"smith", "high", {"000001"}},
        {"x", "", {"000003"}},               // only the inactive flag holds an X
        {"ALTONA   ", "", {"000003"}},       // words are not trimmed: the blanks after the town
        {"3star", "", {"000003"}},           // across the end of the code into the search key
        {"100.00", "", {"000001"}},          // a bucket takes part
        {"nowhere", "", {}},
    };
    purchasing::SuppSrch f;
    ui.Open(f);
    EXPECT_FALSE(f.List2.Visible());
    // One form serves all the cases, so each search must also clear what the last one listed.
    for (const auto& c : cases) {
        EXPECT_EQ(Search(f, c.a, c.b), c.codes) << "\"" << c.a << "\" and \"" << c.b << "\"";
        EXPECT_TRUE(f.List2.Visible());
    }
    ui.Click(f.Command1);
    EXPECT_EQ(core::DataHandles[1], nullptr) << "the search's own table is closed";
}

TEST_F(SupplierSearch, AClickHandsBackTheCodeAndEscapeNothing) {
    {
        purchasing::SuppSrch f;
        ui.Open(f);
        ui.Type(f.Text1(0), "freight");
        // Return walks from the first word to the second, then to the search button, where a third
        // Return runs the search.
        ui.PressKey(ui::vbKeyReturn);
        EXPECT_TRUE(f.Text1(1).HasFocus());
        ui.PressKey(ui::vbKeyReturn);
        EXPECT_TRUE(f.Command2.HasFocus());
        ui.PressKey(ui::vbKeyReturn);
        ASSERT_EQ(f.List2.ListCount(), 1);
        EXPECT_EQ(f.List2.List(0),
                  "000002 BROWNFRT    Brown Freight      02 8123 4567  0412 000 111  02 8123 4568");
        ui.Pick(f.List2, 0);
        EXPECT_FALSE(f.IsLoaded());
    }
    EXPECT_EQ(core::PickedCode, "000002");

    // The caller's own table: the code tag is left selected and the table stays open.
    core::OpenTable("supplier", 1, "CODE", 1);
    ASSERT_TRUE(core::TakeTag(1, "SEARCHKEY", 21));
    core::SelectTag(1, 21);
    table::Data4* callers = core::DataHandles[1];
    // With the caller set to 1 the search borrows the table in slot 1. It must leave that handle
    // open, and it ends on the code tag although SEARCHKEY was selected before it started.
    core::SuppSrchCaller = 1;
    // Emptied because the first half left 000002 here, which would hide whether Escape hands back
    // a code.
    core::PickedCode.clear();
    {
        purchasing::SuppSrch f;
        ui.Open(f);
        Search(f, "", "");
        ui.PressKey(ui::vbKeyEscape);
        EXPECT_FALSE(f.IsLoaded());
    }
    EXPECT_EQ(core::PickedCode, "");
    EXPECT_EQ(core::DataHandles[1], callers);
    EXPECT_EQ(table::d4tagSelected(callers), core::TagHandles[1]);
}

TEST_F(SupplierSearch, PrintsTheFoundListAsReport87) {
    purchasing::SuppSrch f;
    ui.Open(f);
    Search(f, "smith", "high");
    // The print dialog is unloaded as soon as it shows, which lets the click return; the report
    // file is already written by then.
    ui.ExpectModal("Printing", [](ui::Form& printer) { printer.Unload(); });
    ui.Click(f.Command3);
    ui.VerifyAllShown();
    EXPECT_EQ(core::ReportNumber, 87);
    // The words are printed as they were typed. Unlike the lines in List2, a printed line carries
    // street, town and post code between the name and the phone.
    EXPECT_EQ(folder.readFile("abreport87.fil"),
              " 8123  269\r\n"
              " Search Results\r\n"
              "  \r\n"
              " Records found containing .. smith / high\r\n"
              "# 1000001 SMITHMOULD  Smith Mouldings  12 High St  FITZROY 3065 03 9555 1234    \r\n");
    ui.Click(f.Command1);
}

} // namespace
