// Views and labels of the screens over the demo folder: what shows and where, as a clerk sees it.
#include <QApplication>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

#include "core/screen_registry.h"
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

// Every label a screen keeps hidden and shows during a run (a progress line, a "completed"
// notice) shows without moving a button.
TEST_F(ViewsOnTheDemo, ALabelThatShowsMovesNoButton) {
    std::vector<std::string> moved;
    for (const std::string& name : core::RegisteredScreens()) {
        if (name == "FullDet") continue;  // opens only over an invoice being edited
        if (name == "SinvProd") continue; // its carton labels stay hidden for supplier invoices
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
                                const auto before = ButtonPlaces(form);
                                for (QLabel* label : form.findChildren<QLabel*>()) {
                                    if (!label->isHidden() ||
                                        !InLayout(label->parentWidget()->layout(), label))
                                        continue;
                                    label->setText("Progress of the run");
                                    label->show();
                                    form.layout()->activate();
                                    ui::DoEvents();
                                    if (ButtonPlaces(form) != before)
                                        moved.push_back(name + ": " + label->objectName().toStdString());
                                    label->hide();
                                    form.layout()->activate();
                                    ui::DoEvents();
                                }
                                form.Unload();
                            }});
        core::OpenScreen(name);
    }
    EXPECT_EQ(moved, std::vector<std::string>{});
}

} // namespace
