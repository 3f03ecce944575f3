#pragma once
// A screen's run waiting for another desk's import: asked first, the wait shown with a Cancel
// button beside it (Esc clicks it), and stopped by that button or by closing the screen.
#include <functional>
#include <string>

#include "import/import_progress.h"
#include "platform/ui/controls.h"

namespace data_import {

class WaitingRun {
  public:
    // `show` puts the waiting caption where the screen shows its progress; `cancel` is the screen's
    // Cancel button, hidden but while the run waits.
    WaitingRun(ui::CommandButton& cancel, std::function<void(const std::string&)> show);

    // For the run: the question whether to wait, and the screen's events while it waits.
    AskAboutRunningImport Ask();
    WhileWaiting Waiting();

    bool IsWaiting() const { return waiting_; }
    // Stops the wait (the run imports nothing); `close`: the screen closes once the run returned.
    void Stop(bool close = false);
    // The wait is over (the run goes on): the button hidden again.
    void Over();
    // After the run: whether the screen was asked to close while it waited.
    bool End();

  private:
    ui::CommandButton& cancel_;
    std::function<void(const std::string&)> show_;
    bool waiting_ = false, stopped_ = false, close_ = false;
};

} // namespace data_import
