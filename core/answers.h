#pragma once
// What a save or a delete asks of whoever runs it, in one value beside the screen seam
// (core/screen_seams.h): its questions, the messages it tells as it goes on, and the choice a modal
// form offers. All of it is asked before the update lock is taken, or with the lock let go. The
// screen that saves hands it ScreenAnswers; a test answers what it expects. A question nobody
// answers is the caller's mistake: it throws core::UnansweredQuestion, never a silent answer.
#include <functional>
#include <string>

#include "core/message_answers.h"

namespace core {

struct Answers {
    // A question shown with `buttons` (core::vbYesNo, core::vbYesNoCancel ...): the button pressed
    // (core::vbYes, core::vbNo ...).
    std::function<int(const std::string& question, int buttons)> ask;
    // A message with nothing to answer, told while the rule goes on.
    std::function<void(const std::string& message)> tell;
    // The choice made on the modal form `form` names (the invoice save's "Consignment Action").
    std::function<int(const std::string& form)> choose;

    // The question asked with `buttons`, answered Yes.
    bool Yes(const std::string& question, int buttons = vbYesNo) const;
    void Tell(const std::string& message) const;
    int Choose(const std::string& form) const;
};

// Each question and message put to the user through the seam's message box (core::MsgBox), as a
// screen puts them; no choice (a screen that offers one sets `choose`). Only a screen, or what
// stands in for one, hands these to a rule.
Answers ScreenAnswers();

} // namespace core
