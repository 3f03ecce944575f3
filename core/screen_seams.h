#pragma once
// What the engine asks of the screens above it, which it does not link: a message to the user, the
// mouse pointer, a pause in the handling of window events and the program's folder. The screens
// library installs its own in every program and test binary that links it (core/screens_installed.cpp);
// without them the pointer and the pause do nothing and the program folder is the one holding the
// executable, but a message is never answered on the caller's behalf: a caller without screens (a
// test, the data folder creator) installs a msgBox that answers the questions it expects, and any
// other question throws UnansweredQuestion.
#include <stdexcept>
#include <string>
#include <string_view>

#include "core/message_answers.h"

namespace core {

struct ScreenSeams {
    int (*msgBox)(std::string_view prompt, int buttons, std::string_view title) = nullptr;
    void (*setMousePointer)(int pointer) = nullptr;
    void (*holdRunEvents)(bool hold) = nullptr;
    std::string (*programFolder)() = nullptr;
    long (*loadUnderWay)() = nullptr;
    long (*runUnderWay)() = nullptr;
};
void SetScreenSeams(const ScreenSeams& seams);
const ScreenSeams& CurrentScreenSeams();

// A message asked with no screens installed and no answer scripted: a caller's mistake, never a
// silent OK.
class UnansweredQuestion : public std::logic_error {
public:
    explicit UnansweredQuestion(std::string_view prompt);
};

// Shows `prompt` with the buttons of `buttons` and returns the answer (core::vbOK, core::vbYes ...).
// The screens' message box; a rule asks nothing through it (see Tell).
int MsgBox(std::string_view prompt, int buttons = core::vbOKOnly, std::string_view title = {});

// The one way a rule shows a message itself: a report with nothing to answer that ends what it
// was doing (a refusal, a failure that ends the run or the program, a typed value refused, a
// costing that cannot be made). A save's or a delete's question is asked through the
// core::Answers its caller fills (core/answers.h), and the message a save ends with is handed
// back for the screen to show.
void Tell(std::string_view message);

// core::vbHourglass while a run goes on, core::vbDefault or core::vbArrow after it.
void SetMousePointer(int pointer);

// While held, the screens handle no window events between records (a run holding the update lock).
void HoldRunEvents(bool hold);

// The load of a screen under way, which may be given up with core::LoadRefused, or 0.
long ScreenLoadUnderWay();
// The run of a control's event under way, which may be given up with core::RunRefused, or 0.
long ControlRunUnderWay();

// The folder holding the running program, ending in '/'.
std::string ProgramFolder();

} // namespace core
