#pragma once
// For the engine's tests that act while a message is open (another desk saving meanwhile, the lock
// checked): every message of the engine goes to `answer`, which returns the button pressed. The
// seams go back when it ends. Where fixed answers in order will do, EngineMessages says more.
#include <functional>
#include <string_view>
#include <utility>

#include "core/screen_seams.h"

namespace testing_support {

class EngineMessageHook {
  public:
    explicit EngineMessageHook(std::function<int(std::string_view prompt)> answer)
        : previous_(core::CurrentScreenSeams()) {
        Answer() = std::move(answer);
        core::ScreenSeams seams = previous_;
        seams.msgBox = [](std::string_view prompt, int, std::string_view) { return Answer()(prompt); };
        core::SetScreenSeams(seams);
    }
    ~EngineMessageHook() {
        core::SetScreenSeams(previous_);
        Answer() = {};
    }
    EngineMessageHook(const EngineMessageHook&) = delete;
    EngineMessageHook& operator=(const EngineMessageHook&) = delete;

    // Every message from here on answered `answer` without a hook object: for a forked child
    // standing in for another desk, which never gives its seams back.
    static void AnswerAll(int answer) {
        static int always = 0;
        always = answer;
        core::ScreenSeams seams = core::CurrentScreenSeams();
        seams.msgBox = [](std::string_view, int, std::string_view) { return always; };
        core::SetScreenSeams(seams);
    }

  private:
    static std::function<int(std::string_view)>& Answer() {
        static std::function<int(std::string_view)> answer;
        return answer;
    }

    core::ScreenSeams previous_;
};

} // namespace testing_support
