// Esc in every window of the main program, over the demo folder: each screen closes as its exit
// does (a screen whose exit asks first shows that question), from whichever of its widgets has
// the focus; the hub stays, the reports menu shows itself again.
#include <QTest>
#include <gtest/gtest.h>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "core/party.h"
#include "core/report/screens/document_preview.h"
#include "core/run_state.h"
#include "core/screens/screen_registry.h"
#include "core/table_access.h"
#include "main/screens/Reports.h"
#include "main/jobs/screens/Job.h"
#include "main/jobs/screens/Task.h"
#include "main/jobs/temp_task_file.h"
#include "main/screens/menu.h"
#include "main/products/screens/Product.h"
#include "main/purchasing/screens/order_document.h"
#include "main/receivables/screens/adjustment_note.h"
#include "main/sales/screens/document_print.h"
#include "main/sales/document_totals.h"
#include "main/tests/screens_fixture.h"
#include "platform/ui/testing/ui_driver.h"
#include "records/adjust.h"
#include "records/invoice.h"
#include "records/quote.h"
#include "records/sadjust.h"
#include "records/sorder.h"
#include "testing/escape_closes.h"
#include "testing/fixture_tables.h"

namespace {

using testing_support::EscapeCase;

// A stored record of the demo folder: the first of `layout`'s table.
std::string FirstStored(const records::Layout& layout) {
    const auto stored = testing_support::LiveRecords(core::DataFolder, layout);
    return stored.empty() ? std::string() : stored.front();
}

// The stored invoice or quote on the preview, as a report's preview run shows it.
void PreviewFirstDocument(bool quote) {
    const std::string record = FirstStored(quote ? records::Quote : records::Invoice);
    sales::OpenDocumentPrintSet(quote);
    core::DocumentKind = quote ? 1 : 0;
    core::CustomerCodeColumn = 24;
    sales::StoredInvoiceTotals(record);
    core::PageCount = sales::InvoicePageCount(record);
    sales::PreviewInvoice(record);
    core::DocumentKind = 0;
    core::CloseAllTables();
}

// A click into the page of a preview, where the focus then is.
void ClickIntoThePage(ui::Form& form) {
    auto* preview = dynamic_cast<core::DocumentPreview*>(&form);
    ASSERT_NE(preview, nullptr);
    QTest::mouseClick(preview->Page.widget(), Qt::LeftButton);
    ui::DoEvents();
}

struct ScreenCase {
    EscapeCase escape;
    // What the screen's exit asks before it closes ("" for nothing).
    std::string question;
};

std::ostream& operator<<(std::ostream& out, const ScreenCase& c) {
    return out << c.escape.name;
}

// What a screen's exit asks, over the demo folder as it opens.
std::string Question(const std::string& name) {
    return name == "Dispatch" ? "Are you sure you want to exit without saving?" : "";
}

// Every screen the main program registers, with what each needs to open as a clerk meets it;
// a screen left out of the table fails the test below.
std::vector<ScreenCase> EveryScreen() {
    std::vector<ScreenCase> cases;
    const std::map<std::string, ScreenCase> special = {
        // The invoice's totals open only over an invoice being edited.
        {"FullDet", {{"FullDet", "Invoice"}}},
        // The previews show a stored document, as the report runs show them, and are clicked into.
        {"InvCanvas", {{"InvCanvas", "", [](ui::Form*) { PreviewFirstDocument(false); }, ClickIntoThePage}}},
        {"OrdCanvas",
         {{"OrdCanvas", "OrderRep",
           [](ui::Form*) {
               const std::string order = FirstStored(records::Sorder);
               purchasing::OrderTotals(order);
               core::PageCount = purchasing::OrderPages(order);
               purchasing::PreviewOrder(order);
           },
           ClickIntoThePage}}},
        {"AdjCanvas",
         {{"AdjCanvas", "AdjustRep",
           [](ui::Form*) {
               receivables::PreviewAdjustmentNote(FirstStored(records::Adjust), core::kCustomerParty);
           },
           ClickIntoThePage}}},
    };
    main_program::RegisterMainScreens();
    for (const std::string& name : core::RegisteredScreens()) {
        const auto found = special.find(name);
        cases.push_back(found != special.end() ? found->second : ScreenCase{{name}, Question(name)});
    }
    // The quote's preview is the same window over a quote; the supplier adjustment note's the
    // adjustment note's over the supplier's.
    cases.push_back({{"InvCanvas", "", [](ui::Form*) { PreviewFirstDocument(true); }, ClickIntoThePage}});
    cases.push_back({{"AdjCanvas", "SAdjustRep",
                      [](ui::Form*) {
                          receivables::PreviewAdjustmentNote(FirstStored(records::Sadjust),
                                                             core::kSupplierParty);
                      },
                      ClickIntoThePage}});
    return cases;
}

class EachWindow : public main_tests::ScreensOnTheDesktop,
                   public ::testing::WithParamInterface<ScreenCase> {};

TEST_P(EachWindow, ClosesOnEscAsItsExitDoes) {
    const ScreenCase& c = GetParam();
    const testing_support::EscapeOutcome outcome = testing_support::PressEscapeIn(c.escape);
    ASSERT_TRUE(outcome.opened);
    if (c.question.empty()) {
        EXPECT_TRUE(outcome.closed);
        EXPECT_EQ(outcome.asked, std::vector<std::string>{});
    } else {
        EXPECT_EQ(outcome.asked, std::vector<std::string>{c.question});
    }
}

INSTANTIATE_TEST_SUITE_P(Registered, EachWindow, ::testing::ValuesIn(EveryScreen()),
                         [](const ::testing::TestParamInfo<ScreenCase>& info) {
                             return info.param.escape.name + std::to_string(info.index);
                         });

using EscapeOnTheDemo = main_tests::ScreensOnTheDesktop;

// The windows the screens open themselves, not through the registry, each opened as its screen
// opens it: the product editor's satellites over a product on display, the task entry over a job
// and its free-text box over the task entry.
TEST_F(EscapeOnTheDemo, TheWindowsScreensOpenThemselvesCloseOnEsc) {
    const auto overTheProduct = [](int satellite) {
        return [satellite](ui::Form* caller) {
            auto& product = dynamic_cast<products::Product&>(*caller);
            product.Text1(0).SetText("MAT-WHT");
            product.Command7(satellite).SetValue(true);
        };
    };
    const auto keyIn = [](int key) {
        return [key](ui::Form* caller) {
            QTest::keyClick(caller->focusWidget() ? caller->focusWidget() : caller, Qt::Key(key));
        };
    };
    // The task entry opens over a job by its "add a task" button; the free-text box over the
    // task entry when "Z" is typed as the first special instruction's code.
    core::RegisterScreen<jobs::Task>("Task");
    const EscapeCase cases[] = {
        {"ProdDim", "Product", overTheProduct(0)},
        {"ProdStatus", "Product", overTheProduct(1)},
        {"AdjustStock", "Product", overTheProduct(2)},
        {"EdStock", "Product", keyIn(Qt::Key_F5)},
        {"Task", "Job",
         [](ui::Form* caller) {
             // Past the header boxes, which hold the task entry back.
             auto& job = dynamic_cast<jobs::Job&>(*caller);
             job.Text1(2).SetFocus();
             ui::DoEvents();
             job.Command1.SetValue(true);
         }},
        {"AddFreeText", "Task",
         [](ui::Form* caller) {
             auto& task = dynamic_cast<jobs::Task&>(*caller);
             task.List1.SetListIndex(14);
             task.Text2(1).SetFocus();
             task.Text2(1).SetText("Z");
             task.Text2(8).SetFocus();
         }},
    };
    for (const EscapeCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The task entry works on the job's temp task file.
        const bool overTheTaskEntry = c.caller == "Task";
        if (overTheTaskEntry) {
            ASSERT_TRUE(jobs::CreateTaskFile());
        }
        const testing_support::EscapeOutcome outcome = testing_support::PressEscapeIn(c);
        if (overTheTaskEntry) jobs::RemoveTaskFile();
        ASSERT_TRUE(outcome.opened);
        EXPECT_TRUE(outcome.closed);
        EXPECT_EQ(outcome.asked, std::vector<std::string>{});
    }
    core::RegisterScreen("Task", nullptr);
}

// The main menu is the program's hub: Esc leaves it open (only "Q&uit" ends the program); on the
// reports menu Esc shows the reports menu again, still in the reports.
TEST_F(EscapeOnTheDemo, TheHubStaysAndTheReportsMenuShowsItselfAgain) {
    ui::testing::UiDriver ui;
    {
        main_program::menu hub;
        ui.Open(hub);
        ui.PressKey(ui::vbKeyEscape);
        EXPECT_TRUE(hub.IsLoaded());
        EXPECT_TRUE(hub.isVisible());
        EXPECT_FALSE(hub.QuitChosen());
        EXPECT_FALSE(ended);
        hub.Unload();
    }
    main_program::Reports reports;
    ui.Open(reports);
    ui.PressKey(ui::vbKeyEscape);
    EXPECT_FALSE(reports.IsLoaded());
    EXPECT_EQ(core::FunctionCode, -1);
}

} // namespace
