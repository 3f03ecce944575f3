// Runs every test binary headless: Qt's offscreen platform unless the caller chose another, with
// one screen of 1280 x 800, the smallest desktop the screens are made for.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QString>
#include <cstdlib>
#include <gtest/gtest.h>

#include "table_calls_argument.h"

namespace {

QtMessageHandler g_previous = nullptr;

// The offscreen platform warns about window-manager requests it ignores; nothing to act on.
void QuietHandler(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (message.startsWith(QStringLiteral("This plugin does not support"))) return;
    if (g_previous) g_previous(type, context, message);
}

} // namespace

int main(int argc, char** argv) {
    testing_support::TakeTableCallsArgument(argc, argv);
    g_previous = qInstallMessageHandler(QuietHandler);
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    if (QString::fromLocal8Bit(std::getenv("QT_QPA_PLATFORM")) == QStringLiteral("offscreen")) {
        // One file a process: test binaries run in parallel.
        const QString config =
            QDir::temp().filePath(QStringLiteral("corva-test-screen-%1.json").arg(QCoreApplication::applicationPid()));
        QFile file(config);
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            file.write(R"({"screens": [{"name": "desk", "x": 0, "y": 0, "width": 1280, "height": 800,)"
                       R"( "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
            file.close();
            const QByteArray platform = "offscreen:configfile=" + config.toLocal8Bit();
            setenv("QT_QPA_PLATFORM", platform.constData(), 1);
        }
    }
    // Settings a test keeps (a window's size, the last PDF folder) go to a folder of this process,
    // never to the desktop user's own or to another test binary running beside it.
    const QString settings = QDir::temp().filePath(
        QStringLiteral("corva-test-settings-%1").arg(QCoreApplication::applicationPid()));
    setenv("XDG_CONFIG_HOME", settings.toLocal8Bit().constData(), 1);
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    const int result = RUN_ALL_TESTS();
    // Death tests' children read the same file while the tests run.
    QFile::remove(QDir::temp().filePath(QStringLiteral("corva-test-screen-%1.json").arg(QCoreApplication::applicationPid())));
    QDir(settings).removeRecursively();
    return result;
}
