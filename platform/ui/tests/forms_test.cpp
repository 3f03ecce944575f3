/*
 * Puts the forms layer through what a user and a program would do, mostly on the demo form, then
 * checks the failure reports of the driver itself. A typical test builds a UiDriver, opens a form,
 * acts through the driver, and compares the form's log, the control values or the focus with what
 * should have come. Answers to message boxes, modal forms and print dialogs are queued before the
 * step that raises them, because they are used up while that step is still running. Looping tests
 * mostly build a new driver and form for each case, so no log or focus carries over.
 */
#include <QApplication>
#include <QFileInfo>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QTest>
#include <algorithm>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "demo_form.h"
#include "platform/ui/app.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/keep_place.h"
#include "platform/ui/testing/ui_driver.h"

using ui::testing::UiDriver;

namespace {

// Works on its own copy, so the form's log stays whole for later checks. Searching backwards from
// position 0 can match only at the start: "GotFocus" drops "GotFocus 0" but leaves "LostFocus 0".
std::vector<std::string> Without(std::vector<std::string> log, const std::string& prefix) {
    std::erase_if(log, [&](const std::string& s) { return s.rfind(prefix, 0) == 0; });
    return log;
}

TEST(Forms, RefusedEntryShowsMessageKeepsFocusAndCancelsTheClick) {
    UiDriver ui;
    demo::DemoForm f;
    ui.Open(f);
    ui.Type(f.Text1(0), "12x");
    // Queued before the click, since leaving the box is what raises the message.
    ui.ExpectMsgBox("Invalid Quantity!");
    // False means the click did not go through: the refused entry kept the focus, so the button
    // was never pressed.
    EXPECT_FALSE(ui.Click(f.Command1(0)));
    EXPECT_TRUE(f.Text1(0).HasFocus());
    EXPECT_EQ(f.ActiveControl(), &f.Text1(0));

    // Type replaces what the box held. If it appended, the entry would be "12x12" and would be
    // refused again.
    ui.Type(f.Text1(0), "12");
    EXPECT_TRUE(ui.Click(f.Command1(0)));
    // The first "LostFocus 0" comes from the refused click, the second from the accepted one. A
    // "Click 0" between them would mean the refusal failed to stop the button.
    auto log = Without(Without(f.log, "KeyDown"), "GotFocus");
    // LostFocus runs before the click, every time the box is left.
    std::vector<std::string> expected = {"LostFocus 0", "LostFocus 0", "Click 0"};
    EXPECT_EQ(log, expected);
}

TEST(Forms, FocusEventsComeInAUsersOrder) {
    UiDriver ui;
    demo::DemoForm f;
    ui.Open(f);
    ui.Focus(f.Text1(1));
    ui.Focus(f.Text1(2));
    auto log = Without(f.log, "KeyDown");
    // The form opens with the focus in its first box.
    std::vector<std::string> expected = {"GotFocus 0", "LostFocus 0", "GotFocus 1", "LostFocus 1", "GotFocus 2"};
    EXPECT_EQ(log, expected);
}

TEST(Forms, NestedModalFormIsAnsweredByCallback) {
    UiDriver ui;
    demo::DemoForm f;
    ui.Open(f);
    ui.Focus(f.Text1(1));
    // Counted just before the modal form, so the check at the end doesn't depend on how many
    // activations the opening brought.
    int activationsBefore = f.activations;
    // The callback runs inside the PressKey call below, while DemoPick is open, so the locals it
    // captures by reference are still alive.
    ui.ExpectModal("DemoPick", [&](ui::Form& form) {
        // The cast is unchecked; it relies on the name "DemoPick" expected above.
        auto& pick = static_cast<demo::DemoPick&>(form);
        ASSERT_EQ(pick.List1.ListCount(), 3);
        ui.Pick(pick.List1, 1);
        ui.Click(pick.Command1(0));
    });
    // F3 in the second box brings up DemoPick. By the time PressKey returns, the pick has been
    // made and its code, "000100" for row 1, is in the box.
    ui.PressKey(ui::vbKeyF3);
    EXPECT_EQ(f.Text1(1).Text(), "000100");
    // The form below becomes active again when the modal one ends.
    EXPECT_EQ(f.activations, activationsBefore + 1);
}

TEST(Forms, FunctionKeysReachFormKeyDownFirst) {
    UiDriver ui;
    demo::DemoForm f;
    ui.Open(f);
    ui.Focus(f.Text1(2));
    for (int key : {ui::vbKeyF1, ui::vbKeyF5, ui::vbKeyF12}) ui.PressKey(key);
    // Ctrl+A: the Ctrl key itself comes first, as it goes down first.
    ui.PressKey(ui::vbKeyA, ui::vbCtrlMask);
    // An entry is the key code, with "+" and the shift mask added when a modifier is down: Ctrl
    // alone logs "17+2", then A logs "65+2".
    std::vector<std::string> keys;
    for (const auto& s : f.log)
        if (s.rfind("KeyDown", 0) == 0) keys.push_back(s);
    std::vector<std::string> expected = {"KeyDown 112", "KeyDown 116", "KeyDown 123", "KeyDown 17+2",
                                         "KeyDown 65+2"};
    EXPECT_EQ(keys, expected);
}

// Qt gives the 3 of the keypad and the 3 of the main row the same key value, so only
// KeypadModifier tells them apart. With it Key_3 becomes vbKeyNumpad0 + 3, without it the plain
// character code '3'.
TEST(Forms, KeypadKeysHaveTheirOwnCodes) {
    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        int code;
    };
    for (const Case& c : {Case{Qt::Key_Plus, Qt::KeypadModifier, ui::vbKeyAdd},
                          Case{Qt::Key_Minus, Qt::KeypadModifier, ui::vbKeySubtract},
                          Case{Qt::Key_3, Qt::KeypadModifier, ui::vbKeyNumpad0 + 3},
                          Case{Qt::Key_3, Qt::NoModifier, '3'}, Case{Qt::Key_F4, Qt::NoModifier, ui::vbKeyF4}}) {
        // The event is never sent, so the mapping is tested alone, with no form or focus involved.
        QKeyEvent e(QEvent::KeyPress, c.key, c.mods);
        EXPECT_EQ(ui::KeyCodeOf(e), c.code) << c.key;
    }
}

TEST(Forms, KeyPressHandlerCanReplaceTheTypedCharacter) {
    UiDriver ui;
    demo::DemoForm f;
    ui.Open(f);
    // The handler gets KeyAscii by reference and can change it before the character lands: the
    // letters come out as capitals, the digits as typed. Five characters also stay within this
    // box's limit of six.
    ui.Type(f.Text1(1), "ab12c");
    EXPECT_EQ(f.Text1(1).Text(), "AB12C");
}

// An Alt chord as it comes to a window that Qt does not take for the active one (no window
// manager gave it the focus): Qt's shortcuts do not see it, the window's focus widget gets it.
void SendAltChordToInactiveWindow(QWidget& window, char letter) {
    // Events are processed straight after, so that the window has taken in the loss of activation
    // before the chord arrives.
    QApplication::setActiveWindow(nullptr);
    QCoreApplication::processEvents();
    // The window remembers its own focus widget even while inactive, when the application as a
    // whole has none. The guarded pointer turns null if handling the press destroys the box, and
    // the release is then not sent.
    QPointer<QWidget> box = window.focusWidget();
    // A failed assertion returns from this helper only; the calling test carries on.
    ASSERT_TRUE(box);
    const QString text(QChar(letter).toLower());
    // The letter must be a capital from A to Z: 'S' is 18 past 'A' and gives Qt::Key_S. The event
    // still carries "s" as its text, so a box that took the chord for typing would show it.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_A + (letter - 'A'), Qt::AltModifier, text);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_A + (letter - 'A'), Qt::AltModifier, text);
    QApplication::sendEvent(box, &press);
    if (box) QApplication::sendEvent(box, &release);
    QCoreApplication::processEvents();
}

TEST(Forms, AnAltChordPressesWhatItsCaptionMarksAndNeverTypesItsLetter) {
    struct Case {
        char letter;
        std::vector<std::string> events;
    };
    // An empty list means that the chord logs no event of its own. The letter must stay out of the
    // box even then.
    const Case cases[] = {
        {'S', {"Click 0"}}, {'P', {"Check 0"}}, {'T', {"Option 1"}}, {'Q', {}}, {'X', {}},
    };
    // Both ways in must give the same result: through Qt's shortcuts, and straight to the focus
    // widget when no window is active.
    for (const bool throughQtShortcuts : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(1, c.letter) +
                         (throughQtShortcuts ? " as a shortcut" : " in an inactive window"));
            UiDriver ui;
            demo::DemoForm f;
            ui.Open(f);
            ui.Type(f.Text1(2), "notes");
            // Drops the focus events from opening and typing, so the log holds only what the chord
            // caused.
            f.log.clear();
            if (throughQtShortcuts)
                ui.PressKey(c.letter, ui::vbAltMask);
            else
                SendAltChordToInactiveWindow(f, c.letter);
            EXPECT_EQ(f.Text1(2).Text(), "notes");
            // The chord moves the focus out of the box first, so its LostFocus is expected and
            // filtered out. GotFocus is not filtered: a text box gaining the focus would fail the
            // test.
            EXPECT_EQ(Without(Without(f.log, "KeyDown"), "LostFocus"), c.events);
            f.Unload();
        }
    }
}

TEST(Forms, AnAltChordFocusesFirstSoARefusedEntryKeepsTheFocusAndNoClickHappens) {
    for (const bool throughQtShortcuts : {true, false}) {
        UiDriver ui;
        demo::DemoForm f;
        ui.Open(f);
        ui.Type(f.Text1(0), "12x");
        ui.ExpectMsgBox("Invalid Quantity!");
        if (throughQtShortcuts)
            ui.PressKey('S', ui::vbAltMask);
        else
            SendAltChordToInactiveWindow(f, 'S');
        // Makes sure the refusal message has come before the state it leaves behind is checked.
        ui.VerifyAllShown();
        EXPECT_TRUE(f.Text1(0).HasFocus());
        EXPECT_EQ(f.Text1(0).Text(), "12x");
        EXPECT_EQ(std::count(f.log.begin(), f.log.end(), "Click 0"), 0);
        f.Unload();
    }
}

TEST(Forms, ALetterTwoCaptionsShareMovesTheFocusBetweenThemWithoutAClick) {
    for (const bool throughQtShortcuts : {true, false}) {
        UiDriver ui;
        demo::DemoForm f;
        // Belongs to the form but is declared after it, so it is destroyed first. Its "&Sort"
        // marks the same S as the caption of Command1(0).
        ui::CommandButton sort(f);
        sort.SetCaption("&Sort");
        static_cast<QGridLayout*>(f.layout())->addWidget(sort.widget(), 2, 1);
        ui.Open(f);
        ui.Focus(f.Text1(2));
        auto press = [&] {
            if (throughQtShortcuts)
                ui.PressKey('S', ui::vbAltMask);
            else
                SendAltChordToInactiveWindow(f, 'S');
        };
        press();
        // Either button may come first. The test notes which one did and asks that the second
        // press land on the other.
        const bool onSave = f.Command1(0).HasFocus();
        EXPECT_TRUE(onSave || sort.HasFocus());
        press();
        EXPECT_TRUE(onSave ? sort.HasFocus() : f.Command1(0).HasFocus());
        EXPECT_EQ(std::count(f.log.begin(), f.log.end(), "Click 0"), 0);
        f.Unload();
    }
}

TEST(Forms, TheRestOfACompletedKeyTypedRightAfterIsTakenAsPartOfIt) {
    // What is typed after the completion, and what should reach the box of it.
    struct Case {
        std::string typed;
        std::string landed;
    };
    // The rest of "WALKDSUP" after "WA"; keys typed in either case.
    const Case cases[] = {
        {"LKDSUP", ""}, {"lkdsup", ""}, {"LKD", ""},        {"LKDSUP7", "7"},
        {"LKQD", "QD"}, {"12", "12"},   {"LKDSUPLK", "LK"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        UiDriver ui;
        demo::DemoForm f;
        ui.Open(f);
        ui.Type(f.Text1(2), "");
        // Set only once the box has the focus and is empty, since a key or click in between would
        // end the wait. For "LKQD" the L and K match and are swallowed, Q does not match and ends
        // it, so "QD" lands. For "LKDSUPLK" the whole rest is used up and the second "LK" is
        // ordinary typing.
        f.TakeRestOfKey("LKDSUP");
        ui.TypeKeys(c.typed);
        EXPECT_EQ(f.Text1(2).Text(), c.landed);
        f.Unload();
    }
    // Another key, or a click, ends it.
    UiDriver ui;
    // One form serves the three endings below. The box is emptied before each, so "LK" in it can
    // only come from the keys typed last.
    demo::DemoForm f;
    ui.Open(f);
    ui.Type(f.Text1(2), "");
    f.TakeRestOfKey("LKDSUP");
    ui.PressKey(ui::vbKeyLeft);
    ui.TypeKeys("LK");
    EXPECT_EQ(f.Text1(2).Text(), "LK");
    ui.Type(f.Text1(2), "");
    f.TakeRestOfKey("LKDSUP");
    // Clicks the box that already has the focus, so it is the click itself, not a change of focus,
    // that ends the wait.
    QTest::mouseClick(f.Text1(2).widget(), Qt::LeftButton);
    ui.TypeKeys("LK");
    EXPECT_EQ(f.Text1(2).Text(), "LK");
    // So does a message coming between.
    ui.Type(f.Text1(2), "");
    f.TakeRestOfKey("LKDSUP");
    ui.ExpectMsgBox("Check the account");
    // Answered at once by the line queued above. The focus returns to the same box, and the "LK"
    // typed next is kept.
    ui::MsgBox("Check the account");
    ui.TypeKeys("LK");
    EXPECT_EQ(f.Text1(2).Text(), "LK");
    f.Unload();
}

// The Tab or Enter that leaves the box a completed key was typed in, where the completion moved
// the focus on already, is that move; where the focus stayed, it moves on as ever.
TEST(Forms, TheKeyLeavingACompletedBoxIsTheMoveTheCompletionMade) {
    // movedOn says whether the completion has already shifted the focus; focusAfter is the index
    // of the box that should have it once the key is pressed.
    struct Case {
        const char* what;
        bool movedOn;
        int key, shift;
        int focusAfter;
    };
    const Case cases[] = {
        {"Tab after the focus moved", true, ui::vbKeyTab, 0, 1},
        {"Enter after the focus moved", true, ui::vbKeyReturn, 0, 1},
        {"Shift+Tab goes back", true, ui::vbKeyTab, ui::vbShiftMask, 0},
        {"Tab where the focus stayed", false, ui::vbKeyTab, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UiDriver ui;
        demo::DemoForm f;
        ui.Open(f);
        ui.Type(f.Text1(0), "");
        // The second argument names the box the key was completed in, which lets the form tell
        // whether the focus has left it since.
        f.TakeRestOfKey("LK", f.Text1(0).widget());
        if (c.movedOn) f.Text1(1).SetFocus();
        ui.TypeKeys("LK");
        // With the focus already in box 1, Tab or Enter leaves it there instead of going on to box
        // 2, while Shift+Tab returns to box 0. With the focus still in box 0, Tab moves to box 1
        // as usual.
        ui.PressKey(c.key, c.shift);
        EXPECT_TRUE(f.Text1(c.focusAfter).HasFocus());
        // Only the one key: the next Tab moves on.
        ui.Focus(f.Text1(1));
        ui.PressKey(ui::vbKeyTab);
        EXPECT_TRUE(f.Text1(2).HasFocus());
        f.Unload();
    }
}

TEST(Forms, EnterClicksDefaultAndEscClicksCancel) {
    UiDriver ui;
    demo::DemoForm f;
    ui.Open(f);
    ui.Focus(f.Text1(2));
    ui.PressKey(ui::vbKeyReturn);
    // The key itself is logged before the click it causes, so the click is the last entry.
    EXPECT_EQ(f.log.back(), "Click 0");
    ui.PressKey(ui::vbKeyEscape);
    EXPECT_EQ(f.log.back(), "Click 1");
    // The second button's click unloads the form. The C++ object outlives that, which is why its
    // log and state can still be read.
    EXPECT_FALSE(f.IsLoaded());
    EXPECT_FALSE(f.isVisible());
}

TEST(Forms, ChangesMadeByTheProgramFireEventsAsAUsersWould) {
    UiDriver ui;
    demo::DemoForm f;
    ui.Open(f);
    int changes = 0;
    // One handler serves the whole array and gets the index of the box that changed.
    f.Text1.On().Change = [&](int) { ++changes; };
    f.Text1(2).SetText("hello");
    f.Text1(2).SetText("hello"); // unchanged: no event
    EXPECT_EQ(changes, 1);

    f.log.clear();
    f.Check1(0).SetValue(ui::vbChecked);
    f.Option1(1).SetValue(true);
    f.List1.SetListIndex(2);
    f.Combo1.SetListIndex(1);
    f.VScroll1.SetValue(4);
    // Setting a button's value to true counts as pressing it.
    f.Command1(0).SetValue(true);
    // Each event fires inside its own setter call, so the log follows the order of the calls.
    std::vector<std::string> expected = {"Check 0", "Option 1", "List 2", "Combo Cheque", "Scroll 4", "Click 0"};
    EXPECT_EQ(f.log, expected);
    // The sorted list placed its items alphabetically.
    EXPECT_EQ(f.List1.List(0), "Backboard");
    EXPECT_EQ(f.List1.List(2), "Moulding");
}

TEST(Forms, UserClicksOnListsAndCheckBoxes) {
    UiDriver ui;
    demo::DemoForm f;
    ui.Open(f);
    ui.Pick(f.List1, 1);
    ui.Click(f.Check1(0));
    ui.Click(f.Option1(0));
    ui.Pick(f.Combo1, 2);
    auto log = Without(f.log, "KeyDown");
    // "GotFocus 0" comes from the opening. The box loses the focus once, to the list, and the
    // later clicks go between controls that log no focus events.
    std::vector<std::string> expected = {"GotFocus 0", "LostFocus 0", "List 1", "Check 0", "Option 0", "Combo Card"};
    EXPECT_EQ(log, expected);
    EXPECT_EQ(f.Check1(0).Value(), ui::vbChecked);
    EXPECT_EQ(f.List1.Text(), "Glass");

    // The program may leave a group with no button set, and set one again afterwards.
    f.Option1(0).SetValue(false);
    // Qt by itself keeps one button of an exclusive group checked, so an empty group needs care in
    // the forms layer. The click that follows shows that the buttons still exclude each other
    // afterwards.
    EXPECT_FALSE(f.Option1(0).Value());
    EXPECT_FALSE(f.Option1(1).Value());
    ui.Click(f.Option1(1));
    EXPECT_TRUE(f.Option1(1).Value());
    EXPECT_FALSE(f.Option1(0).Value());
}

// A message box closed with no window manager to give the activation back leaves no window
// active; the user's next click there still clicks, and a refused entry still keeps its focus.
TEST(Forms, AClickIntoAWindowLeftInactiveIsTheUsersClick) {
    UiDriver ui;
    demo::DemoForm f;
    ui.Open(f);
    ui.Focus(f.Text1(1));
    // Leaves no window active, as after such a message box.
    QApplication::setActiveWindow(nullptr);
    ui.MouseClick(f.Option1(1));
    EXPECT_TRUE(f.Option1(1).Value());
    ui.MouseClick(f.Check1(0));
    EXPECT_EQ(f.Check1(0).Value(), ui::vbChecked);
    // "LostFocus 1" before "Option 1" shows that the click moved the focus first, as it does in an
    // active window.
    EXPECT_EQ(Without(f.log, "KeyDown"), (std::vector<std::string>{"GotFocus 0", "LostFocus 0", "GotFocus 1",
                                                                   "LostFocus 1", "Option 1", "Check 0"}));

    ui.Type(f.Text1(0), "12x");
    QApplication::setActiveWindow(nullptr);
    // Cleared after the deactivation, so only events of the click below are compared.
    f.log.clear();
    ui.ExpectMsgBox("Invalid Quantity!");
    ui.MouseClick(f.Command1(0));
    ui.VerifyAllShown();
    EXPECT_TRUE(f.Text1(0).HasFocus());
    // A single "LostFocus 0" and no "Click 0": the entry was refused once and the button never
    // fired. GotFocus is left out because the refusal hands the focus back.
    EXPECT_EQ(Without(Without(f.log, "KeyDown"), "GotFocus"), std::vector<std::string>{"LostFocus 0"});
}

TEST(Forms, QueryUnloadCanRefuseClosing) {
    UiDriver ui;
    demo::DemoForm f;
    ui.Open(f);
    f.refuseClose = true;
    ui.CloseWindow(f);
    EXPECT_TRUE(f.isVisible());
    // Unload asks the same question as the window's close button and reports the refusal by
    // returning false.
    EXPECT_FALSE(f.Unload());
    f.refuseClose = false;
    ui.CloseWindow(f);
    EXPECT_FALSE(f.isVisible());
    EXPECT_FALSE(f.IsLoaded());
}

TEST(Forms, MaxLengthAndLabelLineBreaks) {
    UiDriver ui;
    demo::DemoForm f;
    ui.Open(f);
    ui.Type(f.Text1(1), "1234567890");
    // The box takes six characters; the other four of the ten are dropped.
    EXPECT_EQ(f.Text1(1).Text(), "123456");
    EXPECT_EQ(f.Label1(0).Caption(), "Quantity\r(whole number)");
    f.Label1(1).SetCaption("Profit && Loss");
    // The caption reads back as it was set, with the doubled ampersand, while the widget must hold
    // a single one: a QLabel without a buddy draws every "&" it is given.
    EXPECT_EQ(f.Label1(1).Caption(), "Profit && Loss");
    EXPECT_EQ(qobject_cast<QLabel*>(f.Label1(1).widget())->text(), QString("Profit & Loss"));
}

TEST(Forms, PositionsSetInTwipsReadBackExactly) {
    demo::DemoForm f;
    f.Load();
    // At 15 twips to the pixel, 445 twips make 29 whole pixels, which would read back as 435.
    // Getting 445 again means the value set is remembered beside the widget's own size.
    f.List1.Move(120, 300, 2400, 445);
    EXPECT_EQ(f.List1.Height(), 445);
    EXPECT_EQ(f.List1.Left(), 120);
    EXPECT_EQ(f.List1.widget()->height(), 445 / 15);
    // A size changed by other means reads from the widget.
    f.List1.widget()->resize(100, 20);
    // Now 20 pixels times 15: the remembered 445 no longer fits the widget and must give way.
    EXPECT_EQ(f.List1.Height(), 300);
}

TEST(Forms, ScreenshotIsWrittenToTheBuildFolder) {
    UiDriver ui;
    demo::DemoForm f;
    ui.Open(f);
    f.resize(640, 520);
    // Lands beside the test program, whatever folder the run was started from.
    const std::string path = QCoreApplication::applicationDirPath().toStdString() + "/demo_form.png";
    QImage shot = ui.Screenshot(f, path);
    EXPECT_FALSE(shot.isNull());
    EXPECT_GE(shot.width(), 300);
    EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(path)));
}

TEST(Driver, FailsOnAnUnexpectedMessageBox) {
    // The macro wants exactly one non-fatal failure, with this text in its message. The driver is
    // built inside the block so that a failure it reports on destruction is caught as well.
    EXPECT_NONFATAL_FAILURE(
        {
            UiDriver ui;
            ui::MsgBox("Nobody expects this");
        },
        "unexpected message box: \"Nobody expects this\"");
}

TEST(Driver, FailsWhenAScriptedBoxNeverCame) {
    // Nothing here raises a box, so the failure can come only when the driver is destroyed at the
    // end of the block.
    EXPECT_NONFATAL_FAILURE(
        {
            UiDriver ui;
            ui.ExpectMsgBox("Record saved!");
        },
        "expected message box never came: \"Record saved!\"");
}

TEST(Driver, AnswersBoxesInOrderAndRecordsThem) {
    UiDriver ui;
    ui.ExpectMsgBox("Proceed to Delete?", ui::vbNo);
    // Matches on part of the text, "saved" in "Invoice saved!", where the line above gives the
    // whole message.
    ui.ExpectMsgBoxContaining("saved", ui::vbOK);
    ui.ExpectInputBox("Enter password", "secret");
    EXPECT_EQ(ui::MsgBox("Proceed to Delete?", ui::vbYesNo), ui::vbNo);
    EXPECT_EQ(ui::MsgBox("Invoice saved!"), ui::vbOK);
    EXPECT_EQ(ui::InputBox("Enter password"), "secret");
    // Two, not three: the input box is not recorded among the messages. The assertion also guards
    // the indexing below.
    ASSERT_EQ(ui.MessagesShown().size(), 2u);
    EXPECT_EQ(ui.MessagesShown()[0].buttons, ui::vbYesNo);
    EXPECT_EQ(ui.MessagesShown()[1].title, ui::ProgramTitle());
}

TEST(Driver, FailsOnAnUnexpectedModalForm) {
    // ShowModal has to return without a user for the test to finish, and the report names the
    // form.
    EXPECT_NONFATAL_FAILURE(
        {
            UiDriver ui;
            demo::DemoPick pick;
            ui::ShowModal(pick);
        },
        "unexpected modal form: DemoPick");
}

TEST(Driver, ScriptsThePrintDialogAndFailsOnAnUnexpectedOne) {
    {
        UiDriver ui;
        // The function gets the choice the dialog would offer and returns the one the user settles
        // on; here only the number of copies differs.
        ui.ExpectPrintDialog([](const print::PrintChoice& offered) {
            print::PrintChoice choice = offered;
            choice.copies = 3;
            return std::optional<print::PrintChoice>(choice);
        });
        ui.ExpectPrintDialog(nullptr); // Cancel
        print::Printer printer;
        // The first call takes the scripted choice and writes it into the printer; the second,
        // below, takes the Cancel and returns false.
        EXPECT_TRUE(print::ShowPrintDialog(printer));
        EXPECT_EQ(printer.Copies, 3);
        EXPECT_FALSE(print::ShowPrintDialog(printer));
    }
    // An unscripted dialog counts as cancelled. If it returned true, the inner check would add a
    // second failure and the macro would reject the pair.
    EXPECT_NONFATAL_FAILURE(
        {
            UiDriver ui;
            print::Printer printer;
            EXPECT_FALSE(print::ShowPrintDialog(printer));
        },
        "unexpected print dialog");
}

// A window keeps its size as the screen is used: an empty label (a bordered figure among them)
// already has a line's height, and a label with room reserved takes a longer text, wrapped or cut
// short, without growing its window.
TEST(Forms, FillingLabelsGrowsNoWindow) {
    UiDriver ui;
    ui::Form f("Fill");
    auto* grid = new QGridLayout(&f);
    ui::Label caption(f), figure(f), address(f), status(f);
    caption.SetCaption("Current Stock");
    // The sunken frame makes this label taller than a bare one with the same single line.
    if (auto* frame = qobject_cast<QFrame*>(figure.widget()))
        frame->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    // The address has a second line to wrap onto; the status has one line, so its long text is cut
    // short.
    ui::ReserveRoom(address, 30, 2);
    ui::ReserveRoom(status, 20);
    grid->addWidget(caption.widget(), 0, 0);
    grid->addWidget(figure.widget(), 1, 0);
    grid->addWidget(address.widget(), 2, 0);
    grid->addWidget(status.widget(), 3, 0);
    ui.Open(f);
    // Measured while all the labels but the caption are still empty.
    const QSize before = f.size();
    const int emptyHeight = figure.widget()->height();
    figure.SetCaption("22.00");
    address.SetCaption("40 Factory Road Industrial Estate Unit 14 FOOTSCRAY WEST VIC 3012 Australia");
    status.SetCaption("Printing .. Product Status Report for every group of the business");
    // Layout changes wait in the event queue. Without this the sizes would be compared before any
    // growth could happen.
    ui::DoEvents();
    EXPECT_EQ(f.size(), before);
    EXPECT_EQ(figure.widget()->height(), emptyHeight);
    EXPECT_GT(emptyHeight, caption.widget()->height()) << "a sunken panel's frame";
    f.Unload();
}

// The room reserved holds its lines whole inside a sunken panel's frame, and capitals as wide as
// the label's own font draws them.
TEST(Forms, ReservedRoomHoldsItsLinesInsideAFrame) {
    UiDriver ui;
    ui::Form f("Room");
    auto* grid = new QGridLayout(&f);
    ui::Label name(f), details(f);
    for (ui::Label* label : {&name, &details})
        if (auto* frame = qobject_cast<QFrame*>(label->widget()))
            frame->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    ui::ReserveRoomForCapitals(name, 30);
    ui::ReserveRoomForCapitals(details, 40, 4);
    grid->addWidget(name.widget(), 0, 0);
    grid->addWidget(details.widget(), 1, 0);
    // Exactly 30 characters, as many as were reserved.
    name.SetCaption("WOLLONGONG HARBOURSIDE MOULDIN");
    details.SetCaption(
        "UNIT 14 WAREHOUSE BLOCK D 4040 GREAT WESTERN HIGHWY WENTWORTHVILLE MEADOWBANK\nBalance "
        "$-399999.96");
    ui.Open(f);
    const auto* nameText = qobject_cast<QLabel*>(name.widget());
    const auto* detailsText = qobject_cast<QLabel*>(details.widget());
    // What the labels ask for, frame, indent and all, for the text they show.
    EXPECT_LE(nameText->sizeHint().width(), nameText->width());
    // A one-line label can be judged by its size hint. The details wrap, so their height has to be
    // asked for at the width they really got.
    EXPECT_LE(nameText->sizeHint().height(), nameText->height());
    EXPECT_LE(detailsText->heightForWidth(detailsText->width()), detailsText->height())
        << "the address on three lines, the balance on the fourth";
    f.Unload();
}

TEST(Help, AMissingPageIsNamedAndNoWindowOpens) {
    UiDriver ui;
    const auto before = QApplication::topLevelWidgets().size();
    ui.ExpectMsgBox("The help file " + ui::ProgramFolder() + "no-such-help.html is missing!");
    // Asked for as .hlp, but the message names the .html page in the program's folder.
    ui::ShowHelp("no-such-help.hlp");
    ui.VerifyAllShown();
    // The message was answered by the driver, so a rise in the count would mean a help window had
    // been opened.
    EXPECT_EQ(QApplication::topLevelWidgets().size(), before);
}

} // namespace
