#pragma once
// Constants the screens use, with the values of the Windows forms they were written against,
// so that key codes, message-box answers and colours read the same as in the screens' logic.

namespace ui {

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

// Key codes of KeyDown.
enum : int {
    vbKeyBack = 8,
    vbKeyTab = 9,
    vbKeyReturn = 13,
    vbKeyShift = 16,
    vbKeyControl = 17,
    vbKeyMenu = 18,
    vbKeyEscape = 27,
    vbKeySpace = 32,
    vbKeyPageUp = 33,
    vbKeyPageDown = 34,
    vbKeyEnd = 35,
    vbKeyHome = 36,
    vbKeyLeft = 37,
    vbKeyUp = 38,
    vbKeyRight = 39,
    vbKeyDown = 40,
    vbKeyInsert = 45,
    vbKeyDelete = 46,
    vbKey0 = 48,
    vbKey1 = 49,
    vbKey2 = 50,
    vbKey3 = 51,
    vbKey4 = 52,
    vbKey5 = 53,
    vbKey6 = 54,
    vbKey7 = 55,
    vbKey8 = 56,
    vbKey9 = 57,
    vbKeyA = 65,
    vbKeyB = 66,
    vbKeyC = 67,
    vbKeyD = 68,
    vbKeyE = 69,
    vbKeyF = 70,
    vbKeyG = 71,
    vbKeyH = 72,
    vbKeyI = 73,
    vbKeyJ = 74,
    vbKeyK = 75,
    vbKeyL = 76,
    vbKeyM = 77,
    vbKeyN = 78,
    vbKeyO = 79,
    vbKeyP = 80,
    vbKeyQ = 81,
    vbKeyR = 82,
    vbKeyS = 83,
    vbKeyT = 84,
    vbKeyU = 85,
    vbKeyV = 86,
    vbKeyW = 87,
    vbKeyX = 88,
    vbKeyY = 89,
    vbKeyZ = 90,
    vbKeyNumpad0 = 96,
    vbKeyMultiply = 106,
    vbKeyAdd = 107,
    vbKeySubtract = 109,
    vbKeyDecimal = 110,
    vbKeyDivide = 111,
    vbKeyF1 = 112,
    vbKeyF2,
    vbKeyF3,
    vbKeyF4,
    vbKeyF5,
    vbKeyF6,
    vbKeyF7,
    vbKeyF8,
    vbKeyF9,
    vbKeyF10,
    vbKeyF11,
    vbKeyF12,
};

// Shift argument of KeyDown / MouseDown.
enum : int { vbShiftMask = 1, vbCtrlMask = 2, vbAltMask = 4 };

// Mouse buttons.
enum : int { vbLeftButton = 1, vbRightButton = 2, vbMiddleButton = 4 };

// Mouse pointers.
enum : int { vbDefault = 0, vbArrow = 1, vbHourglass = 11 };

// Check box values.
enum : int { vbUnchecked = 0, vbChecked = 1, vbGrayed = 2 };

// UnloadMode of Form_QueryUnload.
enum : int { vbFormControlMenu = 0, vbFormCode = 1, vbAppWindows = 2, vbAppTaskManager = 3 };

// Twips: 1440 to the inch; the screen is taken at 96 dots per inch.
constexpr int kTwipsPerPixel = 15;

// How often a run's screen handles window events (DoRunEvents), and so how often a run holding the
// update lock asks whether a desk waits for it: here, where both the screens and the engine read it.
inline constexpr int kRunEventsPaceMs = 40;

} // namespace ui
