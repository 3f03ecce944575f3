#pragma once
// Settings of the person at this workstation, kept between runs: how a window was sized, where
// the last PDF was saved. They belong to the workstation (its screen, its folders), so they live
// in the desktop user's configuration folder, not in the shared data folder, one group per
// logged-in user of the program.
#include <string>
#include <string_view>

class QWidget;

namespace ui {

// The logged-in user whose settings are read and written from now on ("" before a login).
void SetSettingsUser(std::string_view userId);

// The setting `key` of the current user; "" when it was never written.
std::string UserSetting(std::string_view key);
void SetUserSetting(std::string_view key, std::string_view value);

// A window the user may size (the report viewer, the document previews): sized as the user last
// sized it, kept under `setting`, else to the screen's working area; within its minimum size and
// the working area, at the working area's top left.
void OpenAtKeptSize(QWidget& window, std::string_view setting);
// Keeps the window's present size under `setting` for the next time it opens.
void KeepSize(const QWidget& window, std::string_view setting);

} // namespace ui
