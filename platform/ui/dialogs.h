#pragma once
// Message boxes, input boxes and modal forms. Every one the program shows goes through here,
// so that tests can script them (see testing/ui_driver.h).
#include <functional>
#include <string>
#include <string_view>

#include "vb.h"

namespace ui {

class Form;

// Shows `prompt` (Windows-1252 text) with the buttons and icon of `buttons`; returns the answer
// (vbOK, vbYes ...). An empty title shows the running program's title.
int MsgBox(std::string_view prompt, int buttons = vbOKOnly, std::string_view title = {});

// Asks for one line of text; Cancel gives "".
std::string InputBox(std::string_view prompt, std::string_view title = {}, std::string_view defaultText = {});

// Shows the form modally: loads it when it is not loaded, runs until it is hidden or unloaded.
void ShowModal(Form& form);

// Title a message box gets when its caller gives none (the program's name).
void SetProgramTitle(std::string_view title);
const std::string& ProgramTitle();

// Seams for the test UI driver. With a hook set, the dialog is not shown: the hook answers it.
struct MsgBoxCall {
    std::string prompt;
    int buttons;
    std::string title;
};
struct InputBoxCall {
    std::string prompt;
    std::string title;
    std::string defaultText;
};
struct DialogHooks {
    std::function<int(const MsgBoxCall&)> msgBox;
    std::function<std::string(const InputBoxCall&)> inputBox;
    // Runs a modal form to its end instead of a nested event loop: the form is loaded and shown
    // when the hook is called; the hook drives it until it hides or unloads.
    std::function<void(Form&)> modal;
};
void SetDialogHooks(DialogHooks hooks);
const DialogHooks& CurrentDialogHooks();

} // namespace ui
