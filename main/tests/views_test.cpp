// Views and labels of the screens over the demo folder: what shows and where, as a clerk sees it.
#include <QApplication>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <gtest/gtest.h>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/screens/screen_registry.h"
#include "main/tests/screens_fixture.h"
#include "platform/ui/testing/ui_driver.h"

namespace {

using main_tests::ScreensOnTheDesktop;
using ViewsOnTheDemo = ScreensOnTheDesktop;

bool InLayout(const QLayout* layout, const QWidget* w) {
    if (!layout) return false;
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        if (item->widget() == w || InLayout(item->layout(), w)) return true;
    }
    return false;
}

std::map<const QPushButton*, QRect> ButtonPlaces(const ui::Form& form) {
    std::map<const QPushButton*, QRect> places;
    for (const QPushButton* b : form.findChildren<QPushButton*>())
        if (b->isVisible()) places[b] = QRect(b->mapTo(&form, QPoint(0, 0)), b->size());
    return places;
}

// Opens every screen the main program registers, but those skipped, and lets `look` at it as shown;
// messages a screen shows without a user's entries are answered, other screens closed.
void LookAtEveryScreen(const std::set<std::string>& skipped, const std::function<void(ui::Form&)>& look) {
    for (const std::string& name : core::RegisteredScreens()) {
        if (skipped.count(name)) continue;
        bool seen = false;
        ui::SetDialogHooks({[](const ui::MsgBoxCall&) { return ui::vbCancel; },
                            [](const ui::InputBoxCall&) { return std::string(); },
                            [&](ui::Form& form) {
                                if (form.Name() != name || seen) {
                                    form.Unload();
                                    return;
                                }
                                seen = true;
                                ui::DoEvents();
                                look(form);
                                form.Unload();
                            }});
        core::OpenScreen(name);
    }
}

// Every label a screen keeps hidden and shows during a run (a progress line, a "completed"
// notice) shows without moving a button or growing the window.
TEST_F(ViewsOnTheDemo, ALabelThatShowsMovesNoButton) {
    std::vector<std::string> moved;
    // FullDet opens only over an invoice being edited; SinvProd's carton labels stay hidden for
    // supplier invoices.
    LookAtEveryScreen({"FullDet", "SinvProd"}, [&](ui::Form& form) {
        const auto before = ButtonPlaces(form);
        const QSize size = form.size();
        for (QLabel* label : form.findChildren<QLabel*>()) {
            if (!label->isHidden() || !InLayout(label->parentWidget()->layout(), label)) continue;
            label->setText("Progress of the run");
            label->show();
            form.layout()->activate();
            ui::DoEvents();
            if (ButtonPlaces(form) != before || form.size() != size)
                moved.push_back(form.Name() + ": " + label->objectName().toStdString());
            label->hide();
            form.layout()->activate();
            ui::DoEvents();
        }
    });
    EXPECT_EQ(moved, std::vector<std::string>{});
}

// A screen wider than the desktop hides its right-hand buttons behind a sideways scroll bar: every
// screen fits the desktop's width, scrolling up and down only.
TEST_F(ViewsOnTheDemo, NoScreenScrollsSideways) {
    std::vector<std::string> wide;
    LookAtEveryScreen({"FullDet"}, [&](ui::Form& form) {
        const auto* scroll = form.findChild<QScrollArea*>("FormScrollArea");
        if (scroll && scroll->horizontalScrollBar()->maximum() > 0)
            wide.push_back(form.Name() + " by " + std::to_string(scroll->horizontalScrollBar()->maximum()));
    });
    EXPECT_EQ(wide, std::vector<std::string>{});
}

} // namespace
