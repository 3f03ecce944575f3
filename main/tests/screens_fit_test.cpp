// Every screen the main program registers, opened on a 1280 x 800 desktop over the demo folder:
// the window fits the screen (its controls scroll when they do not), and the focus is in an entry
// box. A screen not built yet opens as a placeholder that Esc and its button close.
#include <QApplication>
#include <QScreen>
#include <QScrollArea>
#include <gtest/gtest.h>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "core/screens/screen_registry.h"
#include "main/screens/program_start.h"
#include "main/tests/screens_fixture.h"
#include "platform/ui/app.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/entry_boxes.h"
#include "platform/ui/testing/ui_driver.h"

namespace {

bool HasEntryBox(const ui::Form& form) {
    for (QWidget* w : form.findChildren<QWidget*>())
        if (ui::IsEntryBox(w) && w->isEnabled() && w->isVisibleTo(&form) && (w->focusPolicy() & Qt::TabFocus))
            return true;
    return false;
}

using main_program::RegisterMainScreens;

// Screens that put the focus somewhere else themselves, and why.
bool OpensElsewhere(const std::string& name) {
    // On its "Dispatched" tick: leaving its date box would date an invoice not dispatched.
    return name == "Dispatch";
}

// A screen and the screen it is opened from, for those that only open over their caller's state
// (the lines and totals of a document being edited, say); empty for the screens the menus open.
struct ScreenCase {
    std::string name;
    std::string caller;
};

std::ostream& operator<<(std::ostream& out, const ScreenCase& c) {
    return out << c.name;
}

std::vector<ScreenCase> EveryScreen() {
    static const std::map<std::string, std::string> callers = {
        {"FullDet", "Invoice"},
    };
    RegisterMainScreens();
    std::vector<ScreenCase> cases;
    for (const std::string& name : core::RegisteredScreens()) {
        const auto caller = callers.find(name);
        cases.push_back({name, caller == callers.end() ? "" : caller->second});
    }
    return cases;
}

using main_tests::ScreensOnTheDesktop;

class EachScreen : public ScreensOnTheDesktop, public ::testing::WithParamInterface<ScreenCase> {};

TEST_P(EachScreen, FitsTheScreenAndOpensInAnEntryBox) {
    const ScreenCase& c = GetParam();
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    ASSERT_EQ(area.size(), QSize(1280, 800)) << "the tests run on a desktop of 1280 x 800";
    bool seen = false;
    // Messages a screen shows without a user's entries are answered; other screens close.
    ui::SetDialogHooks({[](const ui::MsgBoxCall&) { return ui::vbCancel; },
                        [](const ui::InputBoxCall&) { return std::string(); },
                        [&](ui::Form& form) {
                            if (!c.caller.empty() && form.Name() == c.caller && !seen) {
                                core::OpenScreen(c.name);
                                return;
                            }
                            if (form.Name() != c.name || seen) {
                                form.Unload();
                                return;
                            }
                            seen = true;
                            ui::DoEvents();
                            EXPECT_LE(form.frameGeometry().width(), area.width());
                            EXPECT_LE(form.frameGeometry().height(), area.height());
                            if (const auto* scroll = form.findChild<QScrollArea*>("FormScrollArea")) {
                                EXPECT_TRUE(scroll->isVisible());
                            }
                            if (HasEntryBox(form) && !OpensElsewhere(c.name)) {
                                const QWidget* focus = QApplication::focusWidget();
                                EXPECT_TRUE(focus && ui::IsEntryBox(focus))
                                    << "focus on " << (focus ? focus->metaObject()->className() : "nothing");
                            }
                        }});
    core::OpenScreen(c.caller.empty() ? c.name : c.caller);
    EXPECT_TRUE(seen);
}

INSTANTIATE_TEST_SUITE_P(Registered, EachScreen, ::testing::ValuesIn(EveryScreen()),
                         [](const ::testing::TestParamInfo<ScreenCase>& info) { return info.param.name; });

TEST_F(ScreensOnTheDesktop, APlaceholderClosesByItsButtonAndByEsc) {
    for (const bool byEsc : {false, true}) {
        core::PlaceholderScreen screen("NotBuiltYet");
        ui::testing::UiDriver ui;
        ui.Open(screen);
        EXPECT_EQ(screen.Command1.Caption(), "E&xit");
        if (byEsc)
            ui.PressKey(ui::vbKeyEscape);
        else
            ui.Click(screen.Command1);
        EXPECT_FALSE(screen.isVisible());
        EXPECT_FALSE(screen.IsLoaded());
    }
}

} // namespace
