#pragma once
// The constants a rule hands the screens' seam (core/screen_seams.h): message box buttons and the
// answers they give, and the mouse pointers, with the values of the Windows forms the screens were
// written against. The forms layer gives the same names in `ui` (platform/ui/vb.h), so a screen
// and a rule read them alike.

namespace core {

// Message box buttons, icons and defaults (add them together).
enum : int {
    vbOKOnly = 0,
    vbOKCancel = 1,
    vbAbortRetryIgnore = 2,
    vbYesNoCancel = 3,
    vbYesNo = 4,
    vbRetryCancel = 5,
    vbCritical = 16,
    vbQuestion = 32,
    vbExclamation = 48,
    vbInformation = 64,
    vbDefaultButton1 = 0,
    vbDefaultButton2 = 256,
    vbDefaultButton3 = 512,
};

// Message box answers.
enum : int { vbOK = 1, vbCancel = 2, vbAbort = 3, vbRetry = 4, vbIgnore = 5, vbYes = 6, vbNo = 7 };

// Mouse pointers.
enum : int { vbDefault = 0, vbArrow = 1, vbHourglass = 11 };

// How often a run's screen handles window events, and so how often a run holding the update lock
// asks whether a desk waits for it: here, where both the screens and the engine read it.
inline constexpr int kRunEventsPaceMs = 40;

} // namespace core
