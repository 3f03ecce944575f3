#pragma once
// The screens of the purchasing subsystem, opened by name (core/screen_registry.h).
namespace purchasing {

// Every screen of the subsystem, for the main program.
void RegisterScreens();

} // namespace purchasing
