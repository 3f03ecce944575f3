#pragma once
// The supervisor's screens, registered by the names its menu opens them by.
namespace supervisor {

void RegisterScreens();

} // namespace supervisor
