/*
 * Answers the engine's messages from a script and fails the running test where the two part.
 * Construction swaps the msgBox seam for one leading to OnMsgBox, which records each message
 * before holding it against the front of the queue. Destruction reports what is left in the queue,
 * then puts the earlier seams back.
 */
#include "engine_messages.h"

#include <gtest/gtest.h>

namespace testing_support {
namespace {
EngineMessages* g_current = nullptr;
}

EngineMessages::EngineMessages() : previous_(core::CurrentScreenSeams()) {
    core::ScreenSeams seams = previous_;
    seams.msgBox = [](std::string_view prompt, int buttons, std::string_view title) {
        return g_current->OnMsgBox(prompt, buttons, title);
    };
    g_current = this;
    core::SetScreenSeams(seams);
}

EngineMessages::~EngineMessages() {
    VerifyAllShown();
    core::SetScreenSeams(previous_);
    g_current = nullptr;
}

void EngineMessages::ExpectMsgBox(std::string prompt, int answer) {
    expected_.push_back({std::move(prompt), true, answer});
}

void EngineMessages::ExpectMsgBoxContaining(std::string part, int answer) {
    expected_.push_back({std::move(part), false, answer});
}

void EngineMessages::VerifyAllShown() {
    for (const auto& e : expected_) ADD_FAILURE() << "expected message box never came: \"" << e.text << "\"";
    expected_.clear();
}

int EngineMessages::OnMsgBox(std::string_view prompt, int buttons, std::string_view title) {
    shown_.push_back({std::string(prompt), buttons, std::string(title)});
    // The low three bits of `buttons` give the button set: 64 & 7 is 0, vbOKOnly, so OK; 36 & 7 is
    // 4, so Cancel.
    const int fallback = (buttons & 7) == core::vbOKOnly ? core::vbOK : core::vbCancel;
    if (expected_.empty()) {
        ADD_FAILURE() << "unexpected message box: \"" << prompt << "\"";
        return fallback;
    }
    const Expected e = expected_.front();
    const bool match = e.whole ? prompt == e.text : prompt.find(e.text) != std::string_view::npos;
    // A mismatch leaves the expectation at the front, so the next message is held against it too.
    if (!match) {
        ADD_FAILURE() << "message box \"" << prompt << "\" came where \"" << e.text << "\" was expected";
        return fallback;
    }
    expected_.pop_front();
    return e.answer;
}

} // namespace testing_support
