#pragma once
// Settings of the person at this workstation, kept between runs: how a window was sized, where
// the last PDF was saved. They belong to the workstation (its screen, its folders), so they live
// in the desktop user's configuration folder, not in the shared data folder, one group per
// logged-in user of the program.
#include <string>
#include <string_view>

namespace ui {

// The logged-in user whose settings are read and written from now on ("" before a login).
void SetSettingsUser(std::string_view userId);

// The setting `key` of the current user; "" when it was never written.
std::string UserSetting(std::string_view key);
void SetUserSetting(std::string_view key, std::string_view value);

} // namespace ui
