#include "user_settings.h"

#include <QSettings>

namespace ui {
namespace {

std::string& SettingsUser() {
    static std::string user;
    return user;
}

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

} // namespace ui
