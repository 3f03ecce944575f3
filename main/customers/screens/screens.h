#pragma once
// The screens of the customer subsystem, opened by name (core/screen_registry.h).
namespace customers {

// The screens both programs open: the customer search.
void RegisterSharedScreens();

// Every screen of the subsystem, for the main program.
void RegisterScreens();

} // namespace customers
