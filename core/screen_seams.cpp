/*
 * Passes the engine's requests to the screens through one shared set of function pointers, which
 * SetScreenSeams replaces as a whole. Each request looks at its pointer when it is made, and a
 * null one gives the fallback: no action, 0, or the executable's folder. Questions have no such
 * fallback: MsgBox and the Answers methods throw UnansweredQuestion when nothing is there to
 * answer.
 */
#include "screen_seams.h"

#include "answers.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace core {
namespace {
ScreenSeams g_seams;
}

void SetScreenSeams(const ScreenSeams& seams) { g_seams = seams; }

const ScreenSeams& CurrentScreenSeams() { return g_seams; }

UnansweredQuestion::UnansweredQuestion(std::string_view prompt)
    : std::logic_error("a message with no screens to show it and no answer scripted: \"" + std::string(prompt) + "\"") {}

bool Answers::Yes(const std::string& question, int buttons) const {
    if (!ask) throw UnansweredQuestion(question);
    // Any answer but vbYes, a cancel included, counts as no.
    return ask(question, buttons) == vbYes;
}

void Answers::Tell(const std::string& message) const {
    if (!tell) throw UnansweredQuestion(message);
    tell(message);
}

int Answers::Choose(const std::string& form) const {
    if (!choose) throw UnansweredQuestion(form);
    return choose(form);
}

// Only ask and tell are filled here. Both reach MsgBox when they are called, so seams installed
// later still apply.
Answers ScreenAnswers() {
    Answers answers;
    answers.ask = [](const std::string& question, int buttons) { return MsgBox(question, buttons); };
    answers.tell = [](const std::string& message) { MsgBox(message); };
    return answers;
}

int MsgBox(std::string_view prompt, int buttons, std::string_view title) {
    if (g_seams.msgBox) return g_seams.msgBox(prompt, buttons, title);
    // The view need not end in a null character, so its length goes along as the precision.
    std::fprintf(stderr, "%.*s\n", static_cast<int>(prompt.size()), prompt.data());
    throw UnansweredQuestion(prompt);
}

void Tell(std::string_view message) {
    MsgBox(message);
}

void SetMousePointer(int pointer) {
    if (g_seams.setMousePointer) g_seams.setMousePointer(pointer);
}

void HoldRunEvents(bool hold) {
    if (g_seams.holdRunEvents) g_seams.holdRunEvents(hold);
}

long ScreenLoadUnderWay() {
    return g_seams.loadUnderWay ? g_seams.loadUnderWay() : 0;
}

long ControlRunUnderWay() {
    return g_seams.runUnderWay ? g_seams.runUnderWay() : 0;
}

std::string ProgramFolder() {
    if (g_seams.programFolder) return g_seams.programFolder();
    std::error_code error;
    // Linux's link to the running executable. The error_code form reports a failed read without
    // throwing, and the current folder is used then.
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string("./") : program.parent_path().string() + "/";
}

} // namespace core
