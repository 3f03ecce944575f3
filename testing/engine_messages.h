#pragma once
// For the engine's tests, which run without screens: the messages the engine shows (core::MsgBox),
// scripted as the test UI driver scripts message boxes. Expected ones are met in order and answered;
// a message nobody expected, or an expected one that never came, fails the test and names its text.
// While one is alive it answers every message of the engine; the seams go back when it ends.
#include <deque>
#include <string>
#include <vector>

#include "core/screen_seams.h"

namespace testing_support {

class EngineMessages {
public:
    EngineMessages();
    ~EngineMessages(); // checks that every expected message came
    EngineMessages(const EngineMessages&) = delete;
    EngineMessages& operator=(const EngineMessages&) = delete;

    void ExpectMsgBox(std::string prompt, int answer = core::vbOK);
    // Expects a message whose text contains `part` (for texts with values in them).
    void ExpectMsgBoxContaining(std::string part, int answer = core::vbOK);
    // Fails the test for every expectation still pending, and forgets them.
    void VerifyAllShown();

    struct Shown {
        std::string prompt;
        int buttons;
        std::string title;
    };
    // Every message shown so far, in order.
    const std::vector<Shown>& MessagesShown() const { return shown_; }

private:
    struct Expected {
        std::string text;
        bool whole;
        int answer;
    };
    int OnMsgBox(std::string_view prompt, int buttons, std::string_view title);

    std::deque<Expected> expected_;
    std::vector<Shown> shown_;
    core::ScreenSeams previous_;
};

} // namespace testing_support
