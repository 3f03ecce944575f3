#pragma once
// The screens of the quotes and invoices subsystem, opened by name (core/screen_registry.h).
namespace sales {

// Registers the screens of quotes and invoices with the screen registry.
void RegisterScreens();

} // namespace sales
