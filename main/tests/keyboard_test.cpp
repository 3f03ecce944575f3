// The keyboard as a clerk uses it all day, on the demo folder's screens: Alt chords press the
// button their letter marks and never type into a box; a key typed out in full after the
// type-ahead completed it lands whole in its own box and nothing of it in the next one; a search
// opened only to look leaves the run state as it found it.
#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "core/formats.h"
#include "core/run_state.h"
#include "core/screens/screen_registry.h"
#include "main/screens/Reports.h"
#include "main/customers/screens/Customer.h"
#include "main/screens/menu.h"
#include "main/payables/screens/SuppPay.h"
#include "main/products/screens/Product.h"
#include "main/products/screens/ProductGrp.h"
#include "main/screens/program_start.h"
#include "main/receivables/screens/Adjust.h"
#include "main/receivables/screens/Receipts.h"
#include "main/sales/screens/InvProds.h"
#include "main/sales/screens/Invoice.h"
#include "main/tests/screens_fixture.h"
#include "platform/ui/app.h"
#include "platform/ui/testing/ui_driver.h"
#include "platform/ui/vb.h"
#include "records/supplier.h"
#include "testing/fixture_tables.h"
#include "tools/mkdata/tests/demo_folder_fixture.h"

namespace {

using ui::testing::UiDriver;

class Keyboard : public mkdata_tests::DemoFolderTest {
  protected:
    void SetUp() override {
        DemoFolderTest::SetUp();
        ui::SetProgramFolderForTesting(dir.prefix());
        main_program::RegisterMainScreens();
        // A supplier whose search key the clerks type out in full.
        auto suppliers = testing_support::LiveRecords(dir.prefix(), records::Supplier);
        suppliers.push_back(testing_support::Record(
            records::Supplier,
            {{"CODE", "000005"}, {"SEARCHKEY", "WALKDSUP"}, {"NAME", "Walker Display Supplies"}}));
        testing_support::MakeTable(dir.prefix(), records::Supplier, suppliers);
    }
    void TearDown() override {
        ui::SetProgramFolderForTesting("");
        DemoFolderTest::TearDown();
    }

    // Alt and the letter: through Qt's shortcuts as on the active window, or as it comes to a
    // window Qt does not take for the active one (no window manager gave it the focus).
    void AltChord(ui::Form& form, char letter, bool throughQtShortcuts) {
        if (throughQtShortcuts) {
            ui.PressKey(letter, ui::vbAltMask);
            return;
        }
        QApplication::setActiveWindow(nullptr);
        ui::DoEvents();
        QPointer<QWidget> box = form.focusWidget();
        ASSERT_TRUE(box);
        const QString text(QChar(letter).toLower());
        const int key = Qt::Key_A + (letter - 'A');
        QKeyEvent press(QEvent::KeyPress, key, Qt::AltModifier, text);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::AltModifier, text);
        QApplication::sendEvent(box, &press);
        if (box) QApplication::sendEvent(box, &release);
        ui::DoEvents();
    }

    // A search key that finds nobody, then Alt+X: the box keeps it (padded as leaving the box
    // pads it) and the screen closes.
    template <class Screen> void AltXInSearchKeyBox(int box, bool throughQtShortcuts) {
        Screen f;
        ui.Open(f);
        ui.Type(f.Text1(box), "ZZ");
        AltChord(f, 'X', throughQtShortcuts);
        EXPECT_EQ(f.Text1(box).Text(), "ZZ        ") << f.Name();
        EXPECT_FALSE(f.IsLoaded()) << f.Name();
    }

    UiDriver ui;
};

TEST_F(Keyboard, AltXLeavesTheSearchKeyBoxesAsTypedAndClosesTheScreen) {
    for (const bool throughQtShortcuts : {true, false}) {
        SCOPED_TRACE(throughQtShortcuts ? "as a shortcut" : "in an inactive window");
        AltXInSearchKeyBox<receivables::Receipts>(1, throughQtShortcuts);
        AltXInSearchKeyBox<receivables::Adjust>(0, throughQtShortcuts);
        {
            // The selected name is not replaced: nothing changed, so the screen closes unasked.
            customers::Customer f;
            ui.Open(f);
            ui.Click(f.Command5(2));
            ui.Focus(f.Text1(1));
            const std::string name = f.Text1(1).Text();
            ASSERT_FALSE(name.empty());
            EXPECT_EQ(f.Text1(1).SelText(), name);
            AltChord(f, 'X', throughQtShortcuts);
            EXPECT_EQ(f.Text1(1).Text(), name);
            EXPECT_FALSE(f.IsLoaded());
        }
    }
}

TEST_F(Keyboard, AnAltChordNoCaptionMarksTypesNothing) {
    receivables::Receipts f;
    ui.Open(f);
    ui.Type(f.Text1(1), "ZZ");
    for (const bool throughQtShortcuts : {true, false})
        for (char letter : {'Q', 'Z', 'K'})
            AltChord(f, letter, throughQtShortcuts);
    EXPECT_EQ(f.Text1(1).Text(), "ZZ");
    EXPECT_TRUE(f.Text1(1).HasFocus());
    EXPECT_TRUE(f.IsLoaded());
    f.Unload();
}

// What a clerk types into a code box, the key the box then holds, and what the next box holds.
struct Typing {
    std::string typed;
    std::string key;
    std::string next;
};

// Types `c.typed` into the key box: the box holds the completed key, the focus is in the next box
// and that box holds only what did not go on spelling the key.
void ExpectTyped(ui::testing::UiDriver& ui, ui::TextBox& key, ui::TextBox& next, const Typing& c) {
    ui.Type(key, c.typed);
    EXPECT_EQ(key.Text(), c.key);
    EXPECT_TRUE(next.HasFocus());
    EXPECT_EQ(next.Text(), c.next);
}

TEST_F(Keyboard, ASupplierKeyTypedInFullStaysOutOfTheChequeNumber) {
    const Typing cases[] = {
        {"WALKDSUP", "WALKDSUP  ", ""},
        {"walkdsup", "WALKDSUP  ", ""},
        {"WA", "WALKDSUP  ", ""},
        {"WALKDSUP100234", "WALKDSUP  ", "100234"},
        // A letter that does not go on spelling the key ends it: the rest is typed as it comes.
        {"WALKQD", "WALKDSUP  ", "QD"},
        {"WALK 7", "WALKDSUP  ", " 7"},
    };
    payables::SuppPay f;
    ui.Open(f);
    for (const Typing& c : cases) {
        SCOPED_TRACE(c.typed);
        ui.Type(f.Text1(2), "");
        ExpectTyped(ui, f.Text1(1), f.Text1(2), c);
    }
    f.Unload();
}

TEST_F(Keyboard, ACustomerKeyTypedInFullStaysOutOfTheNextBox) {
    const Typing cases[] = {
        {"FITZROYART", "FITZROYART", ""}, {"FitzRoyArt", "FITZROYART", ""}, {"FI", "FITZROYART", ""}};
    for (const Typing& c : cases) {
        SCOPED_TRACE(c.typed);
        {
            receivables::Receipts f;
            ui.Open(f);
            ExpectTyped(ui, f.Text1(1), f.Text1(2), c); // then the 90+d amount
            f.Unload();
        }
        {
            receivables::Adjust f;
            ui.Open(f);
            ExpectTyped(ui, f.Text1(0), f.Text1(1), c); // then the date
            f.Unload();
        }
    }
}

TEST_F(Keyboard, AProductCodeTypedInFullStaysOutOfTheQuantity) {
    const Typing cases[] = {
        {"MAT-WHT", "MAT-WHT  ", ""},
        {"mat-wht", "MAT-WHT  ", ""},
        {"MAT-WHT4", "MAT-WHT  ", "4"},
    };
    sales::Invoice f;
    ui.Open(f);
    const std::string date = f.Text1(2).Text();
    ui.Type(f.Text1(1), "FITZROYART");
    EXPECT_EQ(f.Text1(1).Text(), "FITZROYART");
    EXPECT_EQ(f.Text1(2).Text(), date);
    ui.ExpectModal("InvProds", [&](ui::Form& form) {
        auto& lines = dynamic_cast<sales::InvProds&>(form);
        for (const Typing& c : cases) {
            SCOPED_TRACE(c.typed);
            ui.Type(lines.Text1(1), "");
            ExpectTyped(ui, lines.Text1(0), lines.Text1(1), c);
        }
        lines.Unload();
    });
    ui.Click(f.Command1);
    ui.VerifyAllShown();
    f.Unload();
}

// F3 on a screen that takes nothing from the customer search: the search runs over a customer
// table of its own, and whatever is picked there, the caller flag and the picked code of the
// screen below come back as they were.
TEST_F(Keyboard, ALookOnlyCustomerSearchLeavesTheRunStateAsItFoundIt) {
    struct Case {
        const char* name;
        std::function<std::unique_ptr<ui::Form>()> make;
    };
    const Case cases[] = {
        {"Product", [] { return std::make_unique<products::Product>(); }},
        {"ProductGrp", [] { return std::make_unique<products::ProductGrp>(); }},
        {"Reports", [] { return std::make_unique<main_program::Reports>(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        core::CustSrchCaller = 1;
        core::PickedCode = "000777";
        const auto screen = c.make();
        ui.Open(*screen);
        ui.ExpectModal("CustSrch", [](ui::Form& search) {
            EXPECT_EQ(core::CustSrchCaller, 0);
            EXPECT_EQ(search.Caption(), "Customer  List  Search Screen");
            core::PickedCode = "000001"; // as a click on a found line hands it back
            search.Unload();
        });
        ui.PressKey(ui::vbKeyF3);
        ui.VerifyAllShown();
        EXPECT_TRUE(screen->IsLoaded());
        EXPECT_EQ(core::CustSrchCaller, 1);
        EXPECT_EQ(core::PickedCode, "000777");
        screen->Unload();
        EXPECT_EQ(core::CustSrchCaller, 1);
    }
}

// Every window of the program: its buttons each have their own Alt letter, so that Alt and a
// letter presses one button and never only moves the focus.
class EachScreensAltLetters : public main_tests::ScreensOnTheDesktop,
                              public ::testing::WithParamInterface<std::string> {};

std::vector<std::string> EveryScreen() {
    main_program::RegisterMainScreens();
    return core::RegisteredScreens();
}

TEST_P(EachScreensAltLetters, AreEachButtonsOwn) {
    const std::string& name = GetParam();
    // The invoice totals open only over an invoice being edited.
    const std::string caller = name == "FullDet" ? "Invoice" : "";
    bool seen = false;
    std::vector<std::string> shared;
    ui::SetDialogHooks({[](const ui::MsgBoxCall&) { return ui::vbCancel; },
                        [](const ui::InputBoxCall&) { return std::string(); },
                        [&](ui::Form& form) {
                            if (form.Name() == caller && !seen) {
                                core::OpenScreen(name);
                                return;
                            }
                            if (form.Name() != name || seen) {
                                form.Unload();
                                return;
                            }
                            seen = true;
                            ui::DoEvents();
                            shared = ui::testing::SharedAltLetters(form);
                        }});
    core::OpenScreen(caller.empty() ? name : caller);
    EXPECT_TRUE(seen);
    EXPECT_EQ(shared, std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Registered, EachScreensAltLetters, ::testing::ValuesIn(EveryScreen()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

TEST_F(Keyboard, TheMenusButtonsEachHaveTheirOwnAltLetter) {
    main_program::menu hub;
    ui.Open(hub);
    EXPECT_EQ(ui::testing::SharedAltLetters(hub), std::vector<std::string>{});
    hub.Unload();
    main_program::Reports reports;
    ui.Open(reports);
    EXPECT_EQ(ui::testing::SharedAltLetters(reports), std::vector<std::string>{});
    reports.Unload();
}

} // namespace
