/*
 * Checks the two hub menus, the main menu and the reports menu, by clicking and keying them as a
 * user would and looking at which screen each asks for. The fixture puts a recording function in
 * place of the real screen opener, so a click leaves a snapshot of the global run state in a list
 * instead of opening a window. Two tables hold the expected caption, number and screen for each
 * button, and one template walks either of them. Further tests run the whole hub loop from
 * scripted visits, open the help pages, and, without the fixture, let the real screen registry
 * open placeholders and registered forms.
 */
#include <QApplication>
#include <QFile>
#include <QTextBrowser>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

#include "core/formats.h"
#include "core/program_end.h"
#include "core/run_state.h"
#include "main/screens/Reports.h"
#include "main/screens/menu.h"
#include "main/screens/menu_loop.h"
#include "core/screens/screen_registry.h"
#include "platform/ui/app.h"
#include "platform/ui/testing/ui_driver.h"
#include "platform/ui/vb.h"
#include "records/config1.h"

using main_program::menu;
using main_program::Reports;
using ui::testing::UiDriver;

namespace {

// Configuration record 1 with the business name and ABN set.
std::string BusinessRecord(const std::string& name, const std::string& abn) {
    // Starts from a blank record, so the fields not set here keep their blank values.
    std::string record = records::BusinessDetails.blankRecord();
    records::BusinessDetails.set(record, "BusinessName", name);
    records::BusinessDetails.set(record, "Abn", abn);
    return record;
}

// What a screen found in the run state when a hub asked for it.
struct Opened {
    // The values are copied at the moment of the request, because the run state can change again
    // before the click returns: the quote button's document kind is 1 here and 0 afterwards.
    std::string name;
    int functionCode;
    int reportNumber;
    int documentKind;
    int customerCodeColumn;
    std::string commentsMode;
    bool hubLoaded;
};

// True while a menu or reports form is loaded or visible; one that is merely hidden still counts.
// Hubs are told by their form name, and top-level widgets that are not forms are passed over by
// the cast.
bool HubLoaded() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* f = dynamic_cast<ui::Form*>(w); f && (f->Name() == "menu" || f->Name() == "Reports"))
            if (f->IsLoaded() || f->isVisible()) return true;
    return false;
}

// Keeps the real opener and the real program end out of the tests. Both replacements capture this
// object, so TearDown has to take them out before the fixture is destroyed.
class Menus : public ::testing::Test {
  protected:
    void SetUp() override {
        previous_ = core::SetScreenOpener([this](std::string_view name) {
            // The order must follow the members of Opened, since this is aggregate initialisation:
            // two swapped ints would compile and only show up as wrong values.
            opened.push_back({std::string(name), core::FunctionCode, core::ReportNumber, core::DocumentKind,
                              core::CustomerCodeColumn, core::CommentsMode, HubLoaded()});
        });
        // "&Quit" must never end the test process.
        core::InterceptProgramEnd([this](int status) { endStatus = status; });
        // Run state is global and outlives a test, so the values the hubs start from are set
        // afresh here rather than inherited from the test before.
        core::FunctionCode = 0;
        core::ReportNumber = 0;
        core::ConfigRecord1 = BusinessRecord("Riverside Frames", "12 345 678 901");
        core::UserId = "JB";
    }
    void TearDown() override {
        core::SetScreenOpener(std::move(previous_));
        core::InterceptProgramEnd({});
    }

    std::vector<Opened> opened;
    // Stays empty until the program end is asked for, so comparing it with 0 checks both that the
    // end was reached and that its status was 0.
    std::optional<int> endStatus;

  private:
    core::ScreenOpener previous_;
};

// Finds a button from the array name in a table row. A name that matches none of the tests falls
// through to Command3, so a mistyped name shows up as a wrong caption or screen, not as an unknown
// array.
ui::CommandButton& ButtonOf(menu& m, const std::string& array, int index) {
    if (array == "Command1") return m.Command1(index);
    if (array == "Command2") return m.Command2(index);
    if (array == "Command7") return m.Command7(index);
    return m.Command3(index);
}

// The same lookup for the reports menu, where Command7 is the array that unmatched names fall
// through to.
ui::CommandButton& ButtonOf(Reports& r, const std::string& array, int index) {
    if (array == "Command1") return r.Command1(index);
    if (array == "Command4") return r.Command4(index);
    if (array == "Command11") return r.Command11(index);
    return r.Command7(index);
}

// Run state set just before a click, so that a value the button leaves alone shows as such.
constexpr int kUntouchedKind = 5;
// Each of these marker values has to differ from what the buttons write: the tables expect column
// 24 and kinds 0 and 1, never 30 or 5. Otherwise a button that wrote the marker itself would pass
// as leaving the value alone.
constexpr int kUntouchedColumn = 30;
constexpr const char* kUntouchedMode = "untouched";
constexpr int kUntouchedReport = 99;

// One row per button. The last three members default to the markers, so a row that omits them
// states that the button must not touch those values.
struct ButtonCase {
    const char* array;
    int index;
    const char* caption;
    int code; // FunctionCode on the main menu, ReportNumber on the reports menu
    const char* screen;
    int documentKind = kUntouchedKind;
    int customerCodeColumn = kUntouchedColumn;
    const char* commentsMode = kUntouchedMode;
};

// The Command1 rows expect kind 0 and column 24, except the quote, which expects kind 1. Command1
// has no rows for indexes 5 and 7, so its codes skip 16 and 18. An ampersand marks the Alt letter
// and is part of the caption compared.
const std::vector<ButtonCase> kMainMenuButtons = {
    {"Command1", 0, "&Customer Details", 11, "Customer", 0, 24},
    {"Command1", 1, "&Invoice", 12, "Invoice", 0, 24},
    {"Command1", 2, "&Quote", 13, "QuoteF", 1, 24},
    {"Command1", 3, "Jo&b", 14, "Job", 0, 24},
    {"Command1", 4, "&Worksheets", 15, "WorkSheet", 0, 24},
    {"Command1", 6, "&Receipts", 17, "Receipts", 0, 24},
    {"Command1", 8, "&Adjustments", 19, "Adjust", 0, 24},
    {"Command2", 0, "&Supplier Details", 21, "Supplier"},
    {"Command2", 1, "&Purchase Orders", 22, "PurchaseOrd"},
    {"Command2", 2, "Invoices / Stoc&k Purchase", 23, "Sinvoice"},
    {"Command2", 3, "Paymen&ts", 24, "SuppPay"},
    {"Command2", 4, "Expe&nses", 25, "Expense"},
    {"Command2", 5, "Ad&justments", 26, "SAdjust"},
    {"Command7", 0, "&General Ledger", 31, "Genled"},
    {"Command7", 1, "Postings", 32, "Posting"},
    {"Command3", 0, "Pr&oduct", 41, "Product"},
    {"Command3", 1, "Product Group", 42, "ProductGrp"},
    {"Command3", 2, "Rep &Details", 43, "RepDetails"},
    {"Command3", 3, "Deliver&y Instructions", 44, "Comments", kUntouchedKind, kUntouchedColumn, "DelivIns"},
    {"Command3", 4, "Co&mments", 45, "Comments", kUntouchedKind, kUntouchedColumn, "Comments"},
    {"Command3", 5, "Ser&vices List", 46, "Comments", kUntouchedKind, kUntouchedColumn, "ServDes"},
    {"Command3", 6, "Specia&l Instructions", 47, "SpecInst"},
};

// Report numbers 34 to 36 occur under both Command11 and Command7, so the number alone does not
// tell which report was chosen; the screen name does. A doubled ampersand in a caption shows as
// one plain ampersand and marks no letter.
const std::vector<ButtonCase> kReportButtons = {
    {"Command1", 0, "&Invoices", 1, "InvoiceRep"},
    {"Command1", 1, "Customer  &Details", 2, "CustRep"},
    {"Command1", 2, "&Quotes ", 3, "QuoteRep"},
    {"Command1", 3, "&Adjustments", 4, "AdjustRep"},
    {"Command1", 4, "&Receipts", 5, "RecReport"},
    {"Command1", 5, "&Jobs", 6, "JobReport"},
    {"Command1", 6, "&Transactions/ Statements", 7, "Custran"},
    {"Command1", 7, "&Balance At", 8, "BalanceAt"},
    {"Command4", 0, "Sales Anal&ysis", 11, "SalesAnal"},
    {"Command4", 1, "Product &List", 12, "ProdList"},
    {"Command4", 2, "Bulk Pick Location ", 13, "BulkPic"},
    {"Command4", 3, "Products Invoiced from Jobs", 14, "JobProd"},
    {"Command11", 0, "S&upplier List", 30, "SuppRep"},
    {"Command11", 1, "Tra&nsactions", 31, "SuppTran"},
    {"Command11", 2, "&Orders", 32, "OrderRep"},
    {"Command11", 3, "Payments", 33, "SpayRep"},
    {"Command11", 4, "Invoices", 34, "SupInvRep"},
    {"Command11", 5, "Adjust&ments", 35, "SAdjustRep"},
    {"Command11", 6, "&Expenses", 36, "ExpenseRep"},
    {"Command7", 0, "Pro&fit && Loss / Balance Sheet", 34, "ProfitL"},
    {"Command7", 1, "&Postings", 35, "PostRep"},
    {"Command7", 2, "Bu&siness Activity Info", 36, "BASrep"},
};

void SetUntouched() {
    core::DocumentKind = kUntouchedKind;
    core::CustomerCodeColumn = kUntouchedColumn;
    core::CommentsMode = kUntouchedMode;
    core::ReportNumber = kUntouchedReport;
}

// Clicks each button on a freshly opened hub; checks its caption, that exactly its screen was
// asked for and that the hub was closed by then, and hands what the screen found to `check`.
template <class Hub>
void ClickEachButton(const std::vector<ButtonCase>& cases, std::vector<Opened>& opened,
                     const std::function<void(const ButtonCase&, const Opened&)>& check) {
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.array) + "(" + std::to_string(c.index) + ") " + c.caption);
        // A new driver and hub for each row, because the click before closed its hub.
        UiDriver ui;
        Hub hub;
        ui.Open(hub);
        // Must come after Open: loading the main menu resets the document kind to 0, and loading
        // the reports menu writes run state too, which would wipe out markers set earlier.
        SetUntouched();
        opened.clear();
        ui::CommandButton& button = ButtonOf(hub, c.array, c.index);
        EXPECT_EQ(button.Caption(), c.caption);
        ui.Click(button);
        // Guards the opened[0] reads below. A failure is recorded and the loop goes on, so one
        // dead button does not hide the results of the rest.
        if (opened.size() != 1) {
            ADD_FAILURE() << opened.size() << " screens opened";
            continue;
        }
        EXPECT_EQ(opened[0].name, c.screen);
        EXPECT_FALSE(opened[0].hubLoaded) << "the menu must be closed before its screen opens";
        check(c, opened[0]);
    }
}

TEST_F(Menus, EveryMainMenuButtonSetsItsStateClosesTheMenuAndOpensItsScreen) {
    {
        menu m;
        // Ties the table to the form: it has 22 rows, so a button added to these arrays without a
        // row fails here instead of going unchecked.
        EXPECT_EQ(m.Command1.Count() + m.Command2.Count() + m.Command7.Count() + m.Command3.Count(), 22);
    }
    ClickEachButton<menu>(kMainMenuButtons, opened, [](const ButtonCase& c, const Opened& o) {
        EXPECT_EQ(o.functionCode, c.code);
        EXPECT_EQ(o.reportNumber, kUntouchedReport);
        EXPECT_EQ(o.documentKind, c.documentKind);
        EXPECT_EQ(o.customerCodeColumn, c.customerCodeColumn);
        EXPECT_EQ(o.commentsMode, c.commentsMode);
        // The quote mode ends with the quote screen.
        EXPECT_EQ(core::DocumentKind, c.documentKind == kUntouchedKind ? kUntouchedKind : 0);
    });
}

TEST_F(Menus, EveryReportButtonSetsItsNumberClosesTheMenuAndOpensItsScreen) {
    {
        Reports r;
        EXPECT_EQ(r.Command1.Count() + r.Command4.Count() + r.Command11.Count() + r.Command7.Count(), 22);
    }
    ClickEachButton<Reports>(kReportButtons, opened, [](const ButtonCase& c, const Opened& o) {
        EXPECT_EQ(o.reportNumber, c.code);
        // The value comes from loading the reports menu, not from the button; the click must leave
        // it at -1.
        EXPECT_EQ(o.functionCode, -1);
        EXPECT_EQ(o.documentKind, kUntouchedKind);
        EXPECT_EQ(o.customerCodeColumn, kUntouchedColumn);
        EXPECT_EQ(o.commentsMode, kUntouchedMode);
    });
}

TEST_F(Menus, MainMenuLoadClearsTheSearchStateAndShowsBusinessAndUser) {
    struct Case {
        std::string configRecord1;
        std::string userId;
        std::string label0;
        std::string label1;
    };
    // The expected label is the name without its padding, a line break and the version. The user
    // id is not trimmed: "A " keeps its blank in "  User A ".
    const std::vector<Case> cases = {
        {BusinessRecord("Riverside Frames", "12 345 678 901"), "JB", "Riverside Frames\r\n  Ver 1350",
         "  User JB"},
        // A name that fills its 32 characters runs straight into the next field.
        {BusinessRecord("Harbourview Picture Framing Pty.", "12345678901"), "A ",
         "Harbourview Picture Framing Pty.\r\n  Ver 1350", "  User A "},
        // No configuration record and a user of two blanks.
        {"", "", "\r\n  Ver 1350", "  User "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label0);
        core::ConfigRecord1 = c.configRecord1;
        core::UserId = c.userId;
        // Everything the load has to clear gets a value other than its cleared one first; with
        // zeros and empty strings already in place the checks below would pass without any
        // clearing.
        core::CustSrchCaller = core::SuppSrchCaller = core::ProdSrchCaller = 1;
        core::DocumentKind = 2;
        core::ShowConvertedLines = 1;
        core::NotesKey = "Supplier";
        core::PickedCode = core::CustomerEditorKey = core::DepositCustomerKey = "000001";
        core::JobsListCustomer = core::ConsignmentRecord = "000001";
        core::ProductLineCount = 2;
        core::PrintRunEnded = true;
        UiDriver ui;
        menu m;
        ui.Open(m);
        EXPECT_EQ(m.Label1(0).Caption(), c.label0);
        EXPECT_EQ(m.Label1(1).Caption(), c.label1);
        EXPECT_EQ(core::CustSrchCaller, 0);
        EXPECT_EQ(core::SuppSrchCaller, 0);
        EXPECT_EQ(core::ProdSrchCaller, 0);
        EXPECT_EQ(core::DocumentKind, 0);
        EXPECT_EQ(core::ShowConvertedLines, 0);
        EXPECT_EQ(core::NotesKey, "");
        // What the screens hand each other starts afresh with the menu, as the notes key does.
        for (const std::string* handed :
             {&core::PickedCode, &core::CustomerEditorKey, &core::DepositCustomerKey, &core::JobsListCustomer,
              &core::ConsignmentRecord})
            EXPECT_EQ(*handed, "");
        EXPECT_EQ(core::ProductLineCount, 0);
        EXPECT_FALSE(core::PrintRunEnded);
        EXPECT_EQ(m.Caption(), "corvantile - Picture Framing Office");
    }
}

TEST_F(Menus, ReportsMenuLoadSelectsItselfAndClearsBusy) {
    // Starts from a main menu code, so that the -1 expected below can only come from the load
    // itself.
    core::FunctionCode = 12;
    core::ProdSrchCaller = 1;
    core::Busy = 1;
    UiDriver ui;
    Reports r;
    ui.Open(r);
    EXPECT_EQ(core::FunctionCode, -1);
    EXPECT_EQ(core::ProdSrchCaller, 0);
    EXPECT_EQ(core::Busy, 0);
    EXPECT_EQ(r.Caption(), "Reports   <F3> Customers     <F4> Products");
    std::vector<std::string> groups;
    for (auto* f : {&r.Frame1, &r.Frame2, &r.Frame3, &r.Frame4, &r.Frame5})
        groups.push_back(f->Caption());
    EXPECT_EQ(groups,
              (std::vector<std::string>{"Customer", "Product", "Supplier", "General Ledger", "Other"}));
}

// The hub loop as a user moves through it: every time a hub shows, the driver's script for it
// runs; a hub shown once more than scripted fails the test.
TEST_F(Menus, LoopMovesBetweenTheHubsUntilQuit) {
    // Counts the runs of the cleanup registered for the program end. It is expected to run once
    // even though the end itself is intercepted.
    int cleanups = 0;
    core::AtProgramEnd([&cleanups] { ++cleanups; });
    UiDriver ui;
    int loads = 0;
    // The scripts below describe one walk: menu, reports, reports again, menu, menu, quit. The
    // function code steers it, -1 leading to the reports menu and 0 to the main menu.
    ui.ExpectModal("menu", [&](ui::Form& f) {
        ++loads;
        auto& m = static_cast<menu&>(f);
        EXPECT_EQ(m.Label1(1).Caption(), "  User JB");
        ui.Click(m.Command17);
        EXPECT_EQ(core::FunctionCode, -1);
    });
    ui.ExpectModal("Reports", [&](ui::Form& f) {
        auto& r = static_cast<Reports&>(f);
        ui.Focus(r.Command1(0));
        // Esc closes the form but leaves the function code at -1, so the loop shows the reports
        // menu again instead of going back to the main menu.
        ui.PressKey(ui::vbKeyEscape);
        EXPECT_FALSE(r.IsLoaded());
    });
    // Esc brought the reports menu back; the searches open over it and leave it open.
    ui.ExpectModal("Reports", [&](ui::Form& f) {
        auto& r = static_cast<Reports&>(f);
        ui.Focus(r.Command1(0));
        ui.PressKey(ui::vbKeyF3);
        ui.PressKey(ui::vbKeyF4);
        EXPECT_TRUE(r.IsLoaded());
        ui.Click(r.Command2);
        EXPECT_EQ(core::FunctionCode, 0);
    });
    ui.ExpectModal("menu", [&](ui::Form& f) {
        ++loads;
        auto& m = static_cast<menu&>(f);
        ui.Focus(m.Command1(0));
        ui.PressKey(ui::vbKeyF1);
        EXPECT_TRUE(m.IsLoaded());
        // Opening a document screen closes the menu; once the opener returns, the loop shows the
        // menu a third time.
        ui.Click(m.Command1(2));
        EXPECT_EQ(core::DocumentKind, 0);
    });
    ui.ExpectModal("menu", [&](ui::Form& f) {
        ++loads;
        ui.Click(static_cast<menu&>(f).Mexit);
    });

    // Returns only after Quit has been clicked, so everything below looks at the finished walk.
    main_program::RunMenus();

    ui.VerifyAllShown();
    EXPECT_EQ(loads, 3);
    // F3 and F4 on the reports menu, F1 on the main menu, then the quote button. The three
    // searches found their hub still loaded, the quote screen did not.
    ASSERT_EQ(opened.size(), 4u);
    EXPECT_EQ(opened[0].name, "CustSrch");
    EXPECT_EQ(opened[1].name, "ProdSrch");
    EXPECT_EQ(opened[2].name, "CustSrch");
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(opened[i].hubLoaded) << opened[i].name;
    EXPECT_EQ(opened[3].name, "QuoteF");
    EXPECT_EQ(opened[3].documentKind, 1);
    EXPECT_FALSE(opened[3].hubLoaded);
    EXPECT_EQ(endStatus, 0);
    EXPECT_EQ(cleanups, 1);
}

TEST_F(Menus, TheMainMenuAlwaysShowsWithNoReportInProgress) {
    core::ReportNumber = 0;
    // Makes the loop start with the reports menu, so that a report number is set before the main
    // menu shows.
    core::FunctionCode = -1;
    UiDriver ui;
    ui.ExpectModal("Reports", [&](ui::Form& f) {
        auto& r = static_cast<Reports&>(f);
        ui.Click(r.Command1(0));
        // Shows that there is a number to clear; without it the check in the main menu's script
        // could pass on the 0 set at the start.
        EXPECT_NE(core::ReportNumber, 0);
        core::FunctionCode = 0; // as the report screen's way back to the main menu
    });
    ui.ExpectModal("menu", [&](ui::Form& f) {
        EXPECT_EQ(core::ReportNumber, 0);
        ui.Click(static_cast<menu&>(f).Mexit);
    });
    main_program::RunMenus();
}

// Alt+H shows the guide to the menus that the build puts beside the program, and the menu stays;
// Alt+X, every screen's "E&xit", is no button of the menu, so a second one after a screen closed
// opens nothing.
TEST_F(Menus, AltHShowsTheGuideBesideTheProgramAndAltXOpensNothing) {
    ui::SetProgramFolderForTesting(CORVA_PROGRAM_FOLDER);
    UiDriver ui;
    menu m;
    ui.Open(m);
    ui.PressKey(ui::vbKeyX, ui::vbAltMask);
    EXPECT_TRUE(opened.empty());
    EXPECT_TRUE(m.IsLoaded());
    ui.PressKey(ui::vbKeyH, ui::vbAltMask);
    QWidget* help = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == "HelpWindow" && w->isVisible()) help = w;
    // Put back before the first ASSERT, which would leave the test at once and let the changed
    // folder carry over into later tests.
    ui::SetProgramFolderForTesting("");
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->windowTitle(), "corva32");
    const auto* page = help->findChild<QTextBrowser*>();
    ASSERT_NE(page, nullptr);
    const QString text = page->toPlainText();
    EXPECT_TRUE(text.startsWith("corvantile: the main menu")) << text.left(200).toStdString();
    EXPECT_TRUE(text.contains("\"Purchase Orders\" raises, changes and deletes purchase orders"));
    // Text belonging to the reports menu must be absent, which catches a guide that puts both
    // menus on one page.
    EXPECT_FALSE(text.contains("\"Sales Analysis\" writes report 11"))
        << "the reports menu has a page of its own";
    help->close();
    EXPECT_TRUE(m.IsLoaded());
    EXPECT_TRUE(opened.empty());
}

TEST_F(Menus, HelpOpensTheMenusOwnPageAndTheMenuStays) {
    // Writes a page of its own into the program folder, so the test does not depend on an
    // installed guide.
    const QString page = QString::fromStdString(ui::ProgramFolder()) + "reports.html";
    {
        QFile file(page);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("<html><body>Reports help</body></html>");
    }
    UiDriver ui;
    Reports r;
    ui.Open(r);
    ui.Click(r.Command20);
    // Removed straight after the click, ahead of the ASSERT, so that a failure leaves no page
    // behind for other tests to find.
    QFile::remove(page);
    QWidget* help = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == "HelpWindow" && w->isVisible()) help = w;
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->windowTitle(), "reports");
    help->close();
    EXPECT_TRUE(r.IsLoaded());
    EXPECT_TRUE(opened.empty());
}

TEST_F(Menus, HelpWithoutItsPageNamesItAndTheMenuStaysUsable) {
    const std::string page = ui::ProgramFolder() + "corva32.html";
    // The precondition of the test: with the page in place no message would come up.
    ASSERT_FALSE(QFile::exists(QString::fromStdString(page)));
    UiDriver ui;
    menu m;
    ui.Open(m);
    // Counted with the menu already open, so an equal count afterwards means that no help window
    // was left behind.
    const auto windowsBefore = QApplication::topLevelWidgets().size();
    ui.ExpectMsgBox("The help file " + page + " is missing!");
    ui.Click(m.Command16);
    ui.VerifyAllShown();
    EXPECT_EQ(QApplication::topLevelWidgets().size(), windowsBefore);
    EXPECT_TRUE(m.IsLoaded());
    // An ordinary click after the message shows that the menu still reacts and opens its screen.
    ui.Click(m.Command3(0));
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].name, "Product");
}

// Stands in for a real screen and counts its unloads and destructions. The counters are static
// because the registry creates and frees the form, so no instance is left to ask afterwards. They
// are not reset, and the test's checks for exactly 1 count on a single Ledger having been opened.
class Ledger : public ui::Form {
  public:
    Ledger() : ui::Form("Genled") {}
    ~Ledger() override { ++destroyed; }
    void Form_Unload(int&) override { ++unloads; }
    static inline int destroyed = 0;
    static inline int unloads = 0;
};

// Uses no fixture, so the click goes through the real opener. The cast to PlaceholderScreen holds
// only while no form is registered under "Invoice".
TEST(ScreenRegistry, UnregisteredScreenOpensAsAPlaceholderShowingItsName) {
    UiDriver ui;
    menu m;
    ui.Open(m);
    ui.ExpectModal("Invoice", [&](ui::Form& f) {
        EXPECT_FALSE(m.IsLoaded());
        EXPECT_EQ(f.Caption(), "Invoice");
        EXPECT_EQ(static_cast<core::PlaceholderScreen&>(f).Label1.Caption(), "Invoice");
        ui.CloseWindow(f);
    });
    ui.Click(m.Command1(1));
}

TEST(ScreenRegistry, RegisteredFormOpensModallyAndIsUnloadedAndFreedWhenItCloses) {
    core::RegisterScreen<Ledger>("Genled");
    UiDriver ui;
    menu m;
    ui.Open(m);
    ui.ExpectModal("Genled", [&](ui::Form& f) {
        EXPECT_NE(dynamic_cast<Ledger*>(&f), nullptr);
        f.hide(); // a screen that only hides itself is still unloaded when it returns
    });
    ui.Click(m.Command7(0));
    // Read after the click has returned, when the modal screen is finished. One unload and one
    // destruction show that hiding was enough to end the screen and that it was not unloaded
    // twice.
    EXPECT_EQ(Ledger::unloads, 1);
    EXPECT_EQ(Ledger::destroyed, 1);

    // Registering a null maker takes the form out again, which also keeps Ledger from staying
    // registered for later tests. The next opening of the name must give the placeholder.
    core::RegisterScreen("Genled", nullptr);
    ui.ExpectModal("Genled", [&](ui::Form& f) {
        EXPECT_NE(dynamic_cast<core::PlaceholderScreen*>(&f), nullptr);
        f.Unload();
    });
    core::OpenScreen("Genled");
}

} // namespace
