// The housekeeping and group 6666 screens: what they ask, what they delete and what they say.
#include <QRect>
#include <QWidget>
#include <filesystem>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/formats.h"
#include "core/table_access.h"
#include "platform/table/file_io.h"
#include "platform/ui/app.h"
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
#include "records/task.h"
#include "supervisor/deletions.h"
#include "supervisor/screens/DeleteProds.h"
#include "supervisor/screens/Housekp.h"
#include "supervisor/tests/balance_fixture.h"
#include "supervisor/tests/deletions_fixture.h"
#include "supervisor/tests/run_fixture.h"

namespace {

using namespace supervisor_tests;

TEST_F(DeletionsTest, UnusedProductsAndGroupsGoAndTheMessageCountsBoth) {
    MakeProducts();
    ui::testing::UiDriver ui;
    supervisor::Housekp f;
    ui.Open(f);
    ui.ExpectMsgBox("Delete ALL unused products & Groups.  Are you sure?", ui::vbYes);
    ui.ExpectMsgBox("Operation Completeed Successfully!   3 Products deleted!  4 Groups deleted!");
    ui.Click(f.Command3);
    ui.VerifyAllShown();
    // The screen closes itself after this run, and both the busy flag and the update lock must be
    // free again, or the next run would be kept out.
    EXPECT_FALSE(f.IsLoaded());
    EXPECT_EQ(core::Busy, 0);
    EXPECT_FALSE(core::IsFileOpen(core::kUpdateLockFile));

    // Packed: the deleted records are gone from the files.
    const V products = StoredRecords("Product");
    EXPECT_EQ(Codes(products, records::Product, "CODE"),
              (std::set<std::string>{"FR200", "FR400", "FR500", "FR600", "FR700", "MT900"}));
    // The set of codes above would hide a record stored twice, so the number of records is checked
    // as well.
    EXPECT_EQ(products.size(), 6u);
    // The extra product rows go along with their products: only the row of FR200, which stays, is
    // left.
    EXPECT_EQ(Codes(StoredRecords("prodmore"), records::Prodmore, "CODE"), (std::set<std::string>{"FR200"}));
    // The first two groups both went; a listed group without products went all the same.
    EXPECT_EQ(Codes(StoredRecords("ProdGrp"), records::ProdGrp, "GROUPNUM"),
              (std::set<std::string>{"10", "50"}));
}

// "Operation has completed!" shows in a place of its own: no button below it moves.
TEST_F(DeletionsTest, TheCompletedNoticeMovesNoButton) {
    MakeProducts();
    ui::testing::UiDriver ui;
    supervisor::Housekp f;
    ui.Open(f);
    // Lets pending layout work finish, so that the first measurement is of the settled screen.
    ui::DoEvents();
    // Positions are mapped to the form, not to each button's parent, so a button also counts as
    // moved when the container around it shifts. The fixed order of the list lets the two results
    // be compared entry by entry.
    auto places = [&f] {
        std::vector<QRect> rects;
        for (ui::CommandButton* b : {&f.Command1, &f.Command3, &f.Command4, &f.Command5(0), &f.Command5(1)})
            rects.push_back(QRect(b->widget()->mapTo(&f, QPoint(0, 0)), b->widget()->size()));
        return rects;
    };
    const std::vector<QRect> before = places();
    ui.ExpectMsgBox("Delete ALL unused products & Groups.  Are you sure?", ui::vbYes);
    ui.ExpectMsgBox("Operation Completeed Successfully!   3 Products deleted!  4 Groups deleted!");
    ui.Click(f.Command3);
    ui.VerifyAllShown();
    // The run has closed the screen, but f is still in scope, so its label and buttons can be
    // read.
    EXPECT_EQ(f.Label3.Caption(), "Operation has completed!");
    EXPECT_TRUE(f.Label3.Visible());
    EXPECT_EQ(places(), before);
    // Compares each pair once, ten pairs for the five buttons. Writing i + 1 < size avoids the
    // wrap-around that size - 1 would give on an empty vector.
    for (size_t i = 0; i + 1 < before.size(); ++i)
        for (size_t j = i + 1; j < before.size(); ++j)
            EXPECT_FALSE(before[i].intersects(before[j])) << i << " overlaps " << j;
}

TEST_F(DeletionsTest, TheNotesButtonsAskWithTheBoxText) {
    // Number 5 lies just below the cut-off of 6 typed later, so this file has to go.
    folder.writeFile("V00000005.txt", "x");
    ui::testing::UiDriver ui;
    supervisor::Housekp f;
    ui.Open(f);
    ui.Type(f.Text2(1), "6");
    // Moving the focus away is what pads the entry, from "6" to the eight digits the question then
    // quotes. The other box must stay empty.
    ui.Focus(f.Text2(0));
    EXPECT_EQ(f.Text2(1).Text(), "00000006");
    EXPECT_EQ(f.Text2(0).Text(), "");
    ui.ExpectMsgBox("You are about to delete Notes for Invoice numbers preceding 00000006!  Proceed?",
                    ui::vbYes);
    ui.ExpectMsgBox("Operation complete.");
    ui.Click(f.Command5(1));
    ui.VerifyAllShown();
    EXPECT_FALSE(std::filesystem::exists(folder.prefix() + "V00000005.txt"));
    // Unlike the product run, this one leaves the screen open, so the test unloads it.
    EXPECT_TRUE(f.IsLoaded());
    f.Unload();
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
    // The label keeps the last product the run showed: the code padded to 10 characters, then the
    // description padded to 32, which is 12 letters and 20 blanks.
    EXPECT_EQ(f.Label1(1).Caption(), "OLD2      Product OLD2" + std::string(20, ' '));
    EXPECT_EQ(StoredRecords("Product").size(), 2u);
    // While a run is going on, a second start and a close are refused.
    core::Busy = 1;
    // Busy is set by hand to stand for a run in progress. No question is scripted, because the
    // click must be turned away before one is asked.
    ui.Click(f.Command1);
    ui.Click(f.Command2);
    EXPECT_TRUE(f.IsLoaded());
    core::Busy = 0;
    // With Busy back at 0 the same button closes the screen, which shows that the flag alone held
    // it open.
    ui.Click(f.Command2);
    EXPECT_FALSE(f.IsLoaded());
}

} // namespace
