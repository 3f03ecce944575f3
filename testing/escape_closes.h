#pragma once
// Esc as a clerk presses it in a screen opened through the screen registry: what became of the
// screen, and what it asked on the way out.
#include <QApplication>
#include <QTest>
#include <QWidget>
#include <functional>
#include <string>
#include <vector>

#include "core/screens/screen_registry.h"
#include "platform/ui/app.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/form.h"
#include "platform/ui/vb.h"

namespace testing_support {

struct EscapeOutcome {
    bool opened = false;
    bool closed = false;
    // The messages shown from the Esc on (a question answered No, so the screen stays).
    std::vector<std::string> asked;
};

// A screen as a clerk comes to it: through the screen registry, over the screen it opens from when
// it opens only over its caller's state (the invoice's totals over an invoice).
struct EscapeCase {
    std::string name;
    std::string caller;
    // Opens the screen, over its caller when one is named (given then, as shown); OpenScreen(name)
    // when empty.
    std::function<void(ui::Form* caller)> open;
    // Acts on the screen as shown, before the Esc (a click into a page, say).
    std::function<void(ui::Form&)> before;
};

// Opens the case's screen, presses Esc at whatever has the focus, and closes what is still open.
// Messages before the Esc are answered Cancel (OK); questions after it No, so that a screen that
// asks stays open; every other screen that opens is closed at once.
inline EscapeOutcome PressEscapeIn(const EscapeCase& c) {
    EscapeOutcome outcome;
    bool pressed = false;
    const auto open = [&c](ui::Form* caller) {
        if (c.open)
            c.open(caller);
        else
            core::OpenScreen(c.name);
    };
    ui::SetDialogHooks({[&](const ui::MsgBoxCall& call) {
                            if (pressed) outcome.asked.push_back(call.prompt);
                            return pressed ? ui::vbNo : ui::vbCancel;
                        },
                        [](const ui::InputBoxCall&) { return std::string(); },
                        [&](ui::Form& form) {
                            if (!c.caller.empty() && form.Name() == c.caller && !outcome.opened) {
                                ui::DoEvents();
                                open(&form);
                                form.Unload();
                                return;
                            }
                            if (form.Name() != c.name || outcome.opened) {
                                form.Unload();
                                return;
                            }
                            outcome.opened = true;
                            ui::DoEvents();
                            if (c.before) c.before(form);
                            QWidget* target = QApplication::focusWidget();
                            if (!target || target->window() != &form) target = &form;
                            pressed = true;
                            QTest::keyClick(target, Qt::Key_Escape);
                            ui::DoEvents();
                            outcome.closed = !form.IsLoaded() || !form.isVisible();
                            pressed = false;
                            if (!outcome.closed) form.Unload();
                        }});
    if (c.caller.empty())
        open(nullptr);
    else
        core::OpenScreen(c.caller);
    ui::SetDialogHooks({});
    return outcome;
}

} // namespace testing_support
