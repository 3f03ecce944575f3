/*
 * Keeps a screen's events going while its run waits for another desk's import, and carries a stop
 * or close request back. A yes in Ask starts the wait, Waiting returns false once stopped_ is set,
 * and Over ends it. The screen calls End after the run to collect a pending close.
 */
#include "waiting_run.h"

#include <QWidget>

#include <utility>

#include "import_questions.h"
#include "platform/ui/app.h"

namespace data_import {

WaitingRun::WaitingRun(ui::CommandButton& cancel, std::function<void(const std::string&)> show)
    : cancel_(cancel), show_(std::move(show)) {
    cancel_.SetCaption("Cancel");
    cancel_.SetCancel(true);
    cancel_.SetToolTipText("Stop waiting: import nothing");
    cancel_.SetVisible(false);
    cancel_.On().Click = [this](int) { Stop(); };
}

AskAboutRunningImport WaitingRun::Ask() {
    return [this](const RunningImport& other) {
        if (!AskToWaitWithMessageBox(other)) return false;
        waiting_ = true;
        stopped_ = false;
        show_(WaitingCaption(other));
        cancel_.SetVisible(true);
        return true;
    };
}

WhileWaiting WaitingRun::Waiting() {
    return [this] {
        ui::DoRunEvents();
        return !stopped_;
    };
}

void WaitingRun::Stop(bool close) {
    if (!waiting_) return;
    stopped_ = true;
    // A later plain Cancel must not undo a close already asked for.
    close_ = close_ || close;
}

void WaitingRun::Over() {
    if (!waiting_) return;
    cancel_.SetVisible(false);
    waiting_ = stopped_ = false;
}

bool WaitingRun::End() {
    Over();
    // Read and reset in one step, so the next run does not inherit the request.
    return std::exchange(close_, false);
}

} // namespace data_import
