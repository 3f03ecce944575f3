/*
 * Reads and writes settings as text in an INI file, and keeps window sizes there in the form
 * "800x600". Each access joins the user id held in SettingsUser() to the key, so SetSettingsUser
 * must run before settings are read or written for that user.
 */
#include "user_settings.h"

#include <QGuiApplication>
#include <QScreen>
#include <QSettings>
#include <QWidget>
#include <algorithm>
#include <cstdio>

namespace ui {
namespace {

// Room a window's frame takes around its client area on a desktop.
constexpr int kFrameWidth = 16;
constexpr int kFrameHeight = 40;

std::string& SettingsUser() {
    static std::string user;
    return user;
}

// User "A 1" and key "size" give "user-A_1/size"; QSettings takes the slash as the end of the
// group name.
QString KeyOf(std::string_view key) {
    // A user id of blanks (the supervisor's own) still gets a group of its own.
    const std::string& user = SettingsUser();
    return QStringLiteral("user-%1/%2")
        .arg(QString::fromLatin1(user.data(), static_cast<qsizetype>(user.size())).replace(' ', '_'),
             QString::fromUtf8(key.data(), static_cast<qsizetype>(key.size())));
}

QSettings Store() {
    return QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("corvantile"),
                     QStringLiteral("workstation"));
}

} // namespace

void SetSettingsUser(std::string_view userId) {
    SettingsUser() = std::string(userId);
}

std::string UserSetting(std::string_view key) {
    return Store().value(KeyOf(key)).toString().toStdString();
}

void SetUserSetting(std::string_view key, std::string_view value) {
    QSettings store = Store();
    store.setValue(KeyOf(key), QString::fromUtf8(value.data(), static_cast<qsizetype>(value.size())));
}

void OpenAtKeptSize(QWidget& window, std::string_view setting) {
    const QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1280, 800);
    int width = 0, height = 0;
    // A setting never written reads as "", so sscanf matches nothing and both sizes fall back to
    // the working area less the frame.
    if (std::sscanf(UserSetting(setting).c_str(), "%dx%d", &width, &height) != 2 || width < 1 || height < 1) {
        width = area.width() - kFrameWidth;
        height = area.height() - kFrameHeight;
    }
    const int least = window.minimumWidth(), lowest = window.minimumHeight();
    // std::clamp needs an upper bound no lower than its lower one, hence std::max: a minimum width
    // of 1300 on a 1280 area makes both 1300, and the window overhangs.
    window.resize(std::clamp(width, least, std::max(least, area.width() - kFrameWidth)),
                  std::clamp(height, lowest, std::max(lowest, area.height() - kFrameHeight)));
    window.move(area.topLeft());
}

// The text written here must stay in step with the sscanf pattern in OpenAtKeptSize.
void KeepSize(const QWidget& window, std::string_view setting) {
    SetUserSetting(setting, std::to_string(window.width()) + "x" + std::to_string(window.height()));
}

} // namespace ui
