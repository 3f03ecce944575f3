// Views and labels of the screens over the demo folder: what shows and where, as a clerk sees it.
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <gtest/gtest.h>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/run_state.h"
#include "core/screens/screen_registry.h"
#include "core/table_access.h"
#include "core/update_lock.h"
#include "main/tests/screens_fixture.h"
#include "platform/table/table.h"
#include "platform/ui/entry_boxes.h"
#include "platform/ui/testing/ui_driver.h"
#include "records/customer.h"
#include "records/product.h"
#include "records/supplier.h"
#include "testing/fixture_tables.h"
#include "testing/longest_records.h"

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

// Stores `record` in the demo's table `name` as a save does, under the update lock.
void Store(const char* name, const std::string& record) {
    core::UpdateLockHold hold;
    core::OpenTable(name, 1, "CODE", 1);
    core::RecordBuffer = record;
    core::WriteRecord(1, 0);
    core::CloseAllTables();
}

// Gives the box the focus, types `text` into it key by key and leaves it by Tab, as a clerk does.
void TypeAndLeave(QLineEdit* box, const QString& text) {
    box->setFocus(Qt::TabFocusReason);
    ui::DoEvents();
    box->selectAll();
    for (const QChar c : text) {
        QKeyEvent key(QEvent::KeyPress, c.toUpper().unicode(), Qt::NoModifier, QString(c));
        QApplication::sendEvent(box, &key);
    }
    ui::DoEvents();
    if (QWidget* focus = QApplication::focusWidget()) {
        QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
        QApplication::sendEvent(focus, &tab);
    }
    ui::DoEvents();
}

// A screen opens at the size its fullest state needs: the longest customer, supplier and product
// called up by every box that takes a key (each entry box in tab order given "LONGEST" and left)
// grow no window, nor the room its controls ask for inside it.
TEST_F(ViewsOnTheDemo, TheLongestCustomerSupplierAndProductGrowNoScreen) {
    Store("customer",
          testing_support::Record(records::Customer, testing_support::LongestCustomerFields("009999")));
    Store("Supplier",
          testing_support::Record(records::Supplier, testing_support::LongestSupplierFields("009999")));
    core::OpenTable("Product", 1, "CODE", 1);
    ASSERT_EQ(table::d4top(core::Slot(1)), table::r4success);
    std::string product = core::GetRecord(1);
    core::CloseAllTables();
    for (const auto& [field, value] : testing_support::LongestProductFields())
        records::Product.set(product, field, value);
    Store("Product", product);

    std::vector<std::string> grown;
    int boxesTyped = 0;
    LookAtEveryScreen({"FullDet"}, [&](ui::Form& form) {
        const ui::testing::ScreenRoom opened = ui::testing::RoomOf(form);
        std::vector<QLineEdit*> boxes;
        for (QWidget* w = form.nextInFocusChain(); w && w != &form; w = w->nextInFocusChain())
            if (auto* box = qobject_cast<QLineEdit*>(w);
                box && ui::IsEntryBox(box) && box->isEnabled() && box->isVisibleTo(&form))
                boxes.push_back(box);
        for (size_t i = 0; i < boxes.size() && form.IsLoaded(); ++i) {
            TypeAndLeave(boxes[i], QStringLiteral("LONGEST"));
            ++boxesTyped;
            if (const ui::testing::ScreenRoom now = ui::testing::RoomOf(form); now != opened) {
                std::ostringstream told;
                told << form.Name() << " after entry box " << i + 1 << ": " << opened << " became " << now;
                grown.push_back(told.str());
                break;
            }
        }
    });
    EXPECT_GT(boxesTyped, 100);
    EXPECT_EQ(grown, std::vector<std::string>{});
}

} // namespace
