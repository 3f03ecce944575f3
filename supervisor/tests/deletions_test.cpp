#include <filesystem>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

#include "core/formats.h"
#include "core/table_access.h"
#include "platform/ui/testing/ui_driver.h"
#include "records/customer.h"
#include "records/delivery_instructions.h"
#include "records/invoice.h"
#include "records/invprod.h"
#include "records/job.h"
#include "records/prodgrp.h"
#include "records/prodmore.h"
#include "records/product.h"
#include "records/product3.h"
#include "records/quote.h"
#include "records/sinvprod.h"
#include "records/sordprod.h"
#include "supervisor/DeleteProds.h"
#include "supervisor/Housekp.h"
#include "supervisor/deletions.h"
#include "supervisor/tests/balance_fixture.h"
#include "supervisor/tests/run_fixture.h"

namespace {

namespace bf = balance_fixture;
using testing_support::Record;
using V = std::vector<std::string>;

std::string Product(const std::string& group, const std::string& code, const std::string& stock) {
    return Record(records::Product, {{"GROUP", group},
                                     {"CODE", code},
                                     {"DESCRIPTIN", "Product " + code},
                                     {"CURSTOCK", bf::Money(stock, 8)}});
}

std::string Group(const std::string& number) {
    return Record(records::ProdGrp, {{"GROUPNUM", number}, {"DESCRIPTN", "Group " + number}});
}

std::set<std::string> Codes(const V& rows, const records::Layout& layout, const char* field) {
    std::set<std::string> codes;
    for (const auto& r : rows)
        if (r[0] != '*') codes.insert(core::Trim(layout.get(r, field)));
    return codes;
}

class DeletionsTest : public supervisor_tests::SupervisorRunTest {
  protected:
    void MakeProducts() {
        Make(records::Product, {
                                   Product("  10", "FR100", "0.20"),  // unused: goes with its prodmore
                                   Product("  10", "FR200", "0.21"),  // in stock
                                   Product("  10", "FR300", "-5"),    // negative stock, no lines: goes
                                   Product("  10", "FR400", "0"),     // on an invoice
                                   Product("  10", "FR500", "0"),     // on a supplier invoice
                                   Product("  10", "FR600", "0"),     // on a purchase order
                                   Product("  10", "FR700", "0"),     // listed in NewProd.txt
                                   Product("  10", "FR800", "0"),     // listed with a leading blank: goes
                                   Product("  50", "MT900", "0"),     // its group listed in Group.txt
                               });
        Make(records::Prodmore, {Record(records::Prodmore, {{"CODE", "FR100"}}),
                                 Record(records::Prodmore, {{"CODE", "FR200"}})});
        Make(records::Invprod, {Record(records::Invprod, {{"INVNUM", "00000001"}, {"PRODCODE", "FR400"}, {"QTY", "   1"}})});
        Make(records::SinvProd, {Record(records::SinvProd, {{"INVNUM", "A1"}, {"PRODCODE", "FR500"}})});
        Make(records::SordProd, {Record(records::SordProd, {{"ORDNUM", "00000001"}, {"PRODCODE", "FR600"}})});
        Make(records::ProdGrp, {Group("   5"), Group("   7"), Group("  10"), Group("  20"), Group("  50"), Group("  60")});
        folder.writeFile("NewProd.txt", "fr700\r\n\r\n FR800\r\nGL100\r\n");
        folder.writeFile("group.TXT", "50\r\n  60 \r\n");
    }
};

TEST_F(DeletionsTest, KeepListsAreJoinedAsTheirLinesAreMade) {
    MakeProducts();
    EXPECT_EQ(supervisor::ProductKeepList(), "FR700    " + std::string(9, ' ') + " FR800   GL100    ");
    EXPECT_EQ(supervisor::GroupKeepList(), "  50  60");
    std::filesystem::remove(folder.prefix() + "group.TXT");
    EXPECT_EQ(supervisor::GroupKeepList(), "");
}

TEST_F(DeletionsTest, UnusedProductsAndGroupsGoAndTheMessageCountsTheProducts) {
    MakeProducts();
    ui::testing::UiDriver ui;
    supervisor::Housekp f;
    ui.Open(f);
    ui.ExpectMsgBox("Delete ALL unused products & Groups.  Are you sure?", ui::vbYes);
    ui.ExpectMsgBox("Operation Completeed Successfully!   3 Products deleted!");
    ui.Click(f.Command3);
    ui.VerifyAllShown();
    EXPECT_FALSE(f.IsLoaded());
    EXPECT_EQ(core::Busy, 0);
    EXPECT_FALSE(core::IsFileOpen(core::kUpdateLockFile));

    // Packed: the deleted records are gone from the files.
    const V products = StoredRecords("Product");
    EXPECT_EQ(Codes(products, records::Product, "CODE"),
              (std::set<std::string>{"FR200", "FR400", "FR500", "FR600", "FR700", "MT900"}));
    EXPECT_EQ(products.size(), 6u);
    EXPECT_EQ(Codes(StoredRecords("prodmore"), records::Prodmore, "CODE"), (std::set<std::string>{"FR200"}));
    // The first two groups both went; a listed group without products went all the same.
    EXPECT_EQ(Codes(StoredRecords("ProdGrp"), records::ProdGrp, "GROUPNUM"), (std::set<std::string>{"10", "50"}));
}

TEST_F(DeletionsTest, TheCashAndTheWebCustomerStay) {
    auto customer = [](const std::string& code, const std::string& searchKey) {
        std::string r = bf::Customer(code, "Customer " + code, {"", "", "", ""});
        records::Customer.set(r, "SEARCHKEY", searchKey);
        return r;
    };
    Make(records::Customer, {customer(std::string(records::kCashCustomerCode), "*CASH"),
                             customer("000005", "PENCUSIN"),   // not the web key: goes
                             customer("000006", "PENCUSINP1"), // the web customer
                             customer("000007", "SMITH")});    // goes
    Make(records::Cdeliv, {});
    Make(records::Adjust, {});
    Make(records::Invoice, {});
    Make(records::Receipt, {});
    Make(records::Job, {});
    // The web customer's imported quotes are no transactions of its own.
    Make(records::Quote, {Record(records::Quote, {{"INVNUM", "00000001"}, {"CUSTCODE", "000006"}})});

    EXPECT_EQ(supervisor::DeleteCustomersWithoutTransactions({}), 2);
    EXPECT_EQ(Codes(StoredRecords("customer"), records::Customer, "CODE"),
              (std::set<std::string>{std::string(records::kCashCustomerCode), "000006"}));
}

TEST_F(DeletionsTest, CustomersWithoutTransactionsGoUnlessNamedOrOwing) {
    const auto& c = records::Customer;
    auto customer = [&](const std::string& code, const std::string& headOffice = "", const std::string& owes = "") {
        std::string r = bf::Customer(code, "Customer " + code, {owes, "", "", ""});
        c.set(r, "HEADOFFICE", headOffice);
        return r;
    };
    Make(records::Customer, {
                                customer("000100"),           // an adjustment
                                customer("000200"),           // head office of 000300
                                customer("000300", "000200"), // an invoice
                                customer("000400"),           // branch of an invoice
                                customer("000500"),           // nothing: goes
                                customer("000600", "", "12.50"), // owes, nothing else
                                customer("000700"),           // a receipt
                                customer("000800"),           // a job
                                customer("000900"),           // nothing: goes
                            });
    Make(records::Adjust, {bf::Adjustment("000100", "20260101", "5", "0")});
    std::string invoice = bf::Invoice("00000001", "000300", "20260101", "0", "0", "10", "1");
    records::Invoice.set(invoice, "BRANCHCODE", "000400");
    Make(records::Invoice, {invoice});
    Make(records::Receipt, {bf::Receipt("000700", "20260101", {"", "", "", "5"})});
    Make(records::Job, {Record(records::Job, {{"JOBNUM", "00000001"}, {"DATE", "20260101"}, {"CUSTCODE", "000800"}})});
    Make(records::Cdeliv, {Record(records::Cdeliv, {{"CUSTCODE", "000500"}, {"DESCRIPTN", "Back door"}}),
                           Record(records::Cdeliv, {{"CUSTCODE", "000100"}, {"DESCRIPTN", "Front door"}})});
    folder.writeFile("000500.txt", "notes");
    folder.writeFile("000500S.txt", "a supplier's notes");

    V shown;
    EXPECT_EQ(supervisor::DeleteCustomersWithoutTransactions([&](const std::string& s) { shown.push_back(s); }), 2);
    EXPECT_EQ(shown.size(), 9u);
    EXPECT_EQ(Codes(StoredRecords("customer"), c, "CODE"),
              (std::set<std::string>{"000100", "000200", "000300", "000400", "000600", "000700", "000800"}));
    EXPECT_EQ(StoredRecords("customer").size(), 7u);
    EXPECT_EQ(Codes(StoredRecords("Cdeliv"), records::Cdeliv, "CUSTCODE"), (std::set<std::string>{"000100"}));
    EXPECT_FALSE(std::filesystem::exists(folder.prefix() + "000500.txt"));
    EXPECT_TRUE(std::filesystem::exists(folder.prefix() + "000500S.txt"));
}

TEST_F(DeletionsTest, NotesBelowTheNumberGoByExactName) {
    const V names = {"Q00001233.txt", "Q00001234.txt", "q00000001.txt", "Q00001233.TXT", "V00000005.txt",
                     "Q0000123.txt", "Q00000001.doc"};
    struct Case {
        const char* number;
        std::set<std::string> left;
    } cases[] = {
        {"1234", {"Q00001234.txt", "q00000001.txt", "V00000005.txt", "Q0000123.txt", "Q00000001.doc"}},
        {"", {"Q00001233.txt", "Q00001234.txt", "q00000001.txt", "Q00001233.TXT", "V00000005.txt", "Q0000123.txt",
              "Q00000001.doc"}},
    };
    for (const auto& c : cases) {
        for (const auto& n : names)
            folder.writeFile(n, "x");
        supervisor::DeleteNotesBelow('Q', c.number);
        std::set<std::string> left;
        for (const auto& e : std::filesystem::directory_iterator(folder.path()))
            left.insert(e.path().filename().string());
        EXPECT_EQ(left, c.left) << c.number;
        for (const auto& n : left)
            std::filesystem::remove(folder.prefix() + n);
    }
}

TEST_F(DeletionsTest, TheNotesButtonsAskWithTheBoxText) {
    folder.writeFile("V00000005.txt", "x");
    ui::testing::UiDriver ui;
    supervisor::Housekp f;
    ui.Open(f);
    ui.Type(f.Text2(1), "6");
    ui.Focus(f.Text2(0));
    EXPECT_EQ(f.Text2(1).Text(), "00000006");
    EXPECT_EQ(f.Text2(0).Text(), "");
    ui.ExpectMsgBox("You are about to delete Notes for Invoice numbers preceding 00000006!  Proceed?", ui::vbYes);
    ui.ExpectMsgBox("Operation complete.");
    ui.Click(f.Command5(1));
    ui.VerifyAllShown();
    EXPECT_FALSE(std::filesystem::exists(folder.prefix() + "V00000005.txt"));
    EXPECT_TRUE(f.IsLoaded());
    f.Unload();
}

class Group6666Test : public supervisor_tests::SupervisorRunTest {
  protected:
    void MakeGroup() {
        Make(records::Product, {Product("6666", "OLD1", "3"), Product("  10", "FR100", "1"), Product("6666", "OLD2", "0"),
                                Product("6667", "ZZ1", "0")});
        Make(records::Prodmore, {Record(records::Prodmore, {{"CODE", "OLD1"}}), Record(records::Prodmore, {{"CODE", "FR100"}})});
        Make(records::Product3, {Record(records::Product3, {{"CODE", "OLD2"}, {"STUDIODESC", "Studio"}})});
    }
};

TEST_F(Group6666Test, WaitsForTheLockThenDeletesTheGroupWithItsRecordsAndPacks) {
    MakeGroup();
    V shown;
    EXPECT_TRUE(WaitsForAnotherDesk([&] {
        EXPECT_EQ(supervisor::DeleteGroup6666([&](const std::string& s) { shown.push_back(s); }), 2);
    }));
    EXPECT_EQ(shown, V({"OLD1      Product OLD1" + std::string(20, ' '), "OLD2      Product OLD2" + std::string(20, ' ')}));
    EXPECT_EQ(Codes(StoredRecords("Product"), records::Product, "CODE"), (std::set<std::string>{"FR100", "ZZ1"}));
    EXPECT_EQ(StoredRecords("Product").size(), 2u);
    EXPECT_EQ(StoredRecords("prodmore").size(), 1u);
    EXPECT_EQ(StoredRecords("Product3").size(), 0u);
    EXPECT_FALSE(core::IsFileOpen(core::kUpdateLockFile));

    // Nothing left: nothing deleted, the tables packed all the same.
    EXPECT_EQ(supervisor::DeleteGroup6666({}), 0);
}

TEST_F(Group6666Test, ATableAnotherDeskHoldsKeepsItsMarksOutOfEveryTag) {
    MakeGroup();
    table_tests::Signal opened, done;
    table_tests::Child other([&] {
        table::Code4* cb = table::code4initVB();
        table::Data4* d = table::d4open(cb, folder.prefix() + "prodmore");
        opened.raise();
        done.waitFor();
        table::code4initUndo(cb);
        return d ? 0 : 1;
    });
    opened.waitFor();
    EXPECT_EQ(supervisor::DeleteGroup6666({}), 2);
    done.raise();
    EXPECT_EQ(other.wait(), 0);
    const V extensions = StoredRecords("prodmore");
    ASSERT_EQ(extensions.size(), 2u); // not packed
    EXPECT_EQ(extensions[0][0], '*');
    EXPECT_EQ(StoredRecords("Product").size(), 2u);
}

TEST_F(Group6666Test, TheScreenRunsOnceAndStays) {
    MakeGroup();
    ui::testing::UiDriver ui;
    supervisor::DeleteProds f;
    ui.Open(f);
    EXPECT_EQ(f.Caption(), " ");
    ui.ExpectMsgBox("Proceed to Delete ALL Products in Group 6666?", ui::vbYes);
    ui.ExpectMsgBox("Operation complete!");
    ui.Click(f.Command1);
    ui.VerifyAllShown();
    EXPECT_TRUE(f.IsLoaded());
    EXPECT_EQ(f.Label1(1).Caption(), "OLD2      Product OLD2" + std::string(20, ' '));
    EXPECT_EQ(StoredRecords("Product").size(), 2u);
    // While a run is going on, a second start and a close are refused.
    core::Busy = 1;
    ui.Click(f.Command1);
    ui.Click(f.Command2);
    EXPECT_TRUE(f.IsLoaded());
    core::Busy = 0;
    ui.Click(f.Command2);
    EXPECT_FALSE(f.IsLoaded());
}

} // namespace
