#pragma once
// The supervisor's screens, registered by name for the menu (core/screen_registry.h).
namespace supervisor {

// Called once at start-up, before the login.
void RegisterScreens();

} // namespace supervisor
