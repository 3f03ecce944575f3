#pragma once
// Constants the screens use, with the values of the Windows forms they were written against,
// so that key codes, message-box answers and colours read the same as in the screens' logic.

#include "core/message_answers.h"

namespace ui {

// Message box buttons and answers, kept with the rules' seam.
using core::vbAbort;
using core::vbAbortRetryIgnore;
using core::vbCancel;
using core::vbCritical;
using core::vbDefaultButton1;
using core::vbDefaultButton2;
using core::vbDefaultButton3;
using core::vbExclamation;
using core::vbIgnore;
using core::vbInformation;
using core::vbNo;
using core::vbOK;
using core::vbOKCancel;
using core::vbOKOnly;
using core::vbQuestion;
using core::vbRetry;
using core::vbRetryCancel;
using core::vbYes;
using core::vbYesNo;
using core::vbYesNoCancel;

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

// Mouse pointers, kept with the rules' seam.
using core::vbArrow;
using core::vbDefault;
using core::vbHourglass;

// Check box values.
enum : int { vbUnchecked = 0, vbChecked = 1, vbGrayed = 2 };

// UnloadMode of Form_QueryUnload.
enum : int { vbFormControlMenu = 0, vbFormCode = 1, vbAppWindows = 2, vbAppTaskManager = 3 };

// Twips: 1440 to the inch; the screen is taken at 96 dots per inch.
constexpr int kTwipsPerPixel = 15;

using core::kRunEventsPaceMs;

} // namespace ui
