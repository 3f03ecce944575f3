/*
 * Pumps window events and holds the layer's program-wide state (the hook, the hold flag, the
 * pointer and the program folder) in plain globals used from the user interface thread.
 * DoRunEvents goes through DoEvents and DoEvents through BeforeUserActs, so the hook runs ahead of
 * each pass over the events. ShowHelp finds its page by way of ProgramFolder.
 */
#include "app.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QFileInfo>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>
#include <chrono>
#include <thread>
#include <utility>

#include "dialogs.h"
#include "text_codec.h"
#include "vb.h"

namespace ui {
namespace {
int g_pointer = vbDefault;
std::string g_programFolder;
bool g_runEventsHeld = false;
} // namespace

namespace {
void (*g_beforeUserActs)() = nullptr;
}

void SetBeforeUserActs(void (*hook)()) { g_beforeUserActs = hook; }

void BeforeUserActs() {
    if (g_beforeUserActs) g_beforeUserActs();
}

void DoEvents() {
    BeforeUserActs();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void HoldRunEvents(bool hold) { g_runEventsHeld = hold; }

void DoRunEvents() {
    using Clock = std::chrono::steady_clock;
    static Clock::time_point last;
    if (g_runEventsHeld) return;
    const Clock::time_point now = Clock::now();
    // The first call gets past this test because last still holds the clock's epoch.
    if (last != Clock::time_point() && now - last < std::chrono::milliseconds(kRunEventsPaceMs)) return;
    DoEvents();
    // Read again after the pass, so that the time spent on the events themselves does not count
    // towards the pause.
    last = Clock::now();
}

void Sleep(int milliseconds) {
    if (milliseconds > 0) std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

void SetMousePointer(int pointer) {
    if (pointer == g_pointer) return;
    // Without an application (a tool saving documents) there is no cursor to change.
    if (!QGuiApplication::instance()) {
        g_pointer = pointer;
        return;
    }
    // Without a window system (the data-folder creator saving its demo documents) there is no
    // cursor to change; the pointer is still remembered.
    const bool cursors = qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
    // Qt stacks override cursors: one is pushed on entering the hourglass and one popped on
    // leaving it. The early return for an unchanged pointer keeps the two in balance.
    if (cursors && g_pointer == vbHourglass) QApplication::restoreOverrideCursor();
    if (cursors && pointer == vbHourglass) QApplication::setOverrideCursor(Qt::WaitCursor);
    g_pointer = pointer;
}

int MousePointer() { return g_pointer; }

// The lowest byte is red: 0x0080FF gives red 255, green 128, blue 0.
QColor VbColor(std::uint32_t bgr) { return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF)); }

std::string ProgramFolder() {
    if (!g_programFolder.empty()) return g_programFolder;
    return ToAnsi(QCoreApplication::applicationDirPath()) + "/";
}

void SetProgramFolderForTesting(std::string folder) { g_programFolder = std::move(folder); }

void ShowHelp(std::string_view helpFile) {
    // Drops the folder and the last suffix only: "a.b.hlp" gives "a.b".
    QString name = QFileInfo(FromAnsi(helpFile)).completeBaseName();
    if (name.isEmpty()) return;
    QString page = FromAnsi(ProgramFolder()) + name + QStringLiteral(".html");
    if (!QFileInfo::exists(page)) {
        MsgBox("The help file " + ToAnsi(page) + " is missing!", vbExclamation);
        return;
    }
    auto* window = new QDialog(QApplication::activeWindow());
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setObjectName(QStringLiteral("HelpWindow"));
    window->setWindowTitle(name);
    auto* browser = new QTextBrowser(window);
    browser->setSource(QUrl::fromLocalFile(page));
    auto* layout = new QVBoxLayout(window);
    layout->addWidget(browser);
    window->resize(700, 550);
    window->show();
}

} // namespace ui
