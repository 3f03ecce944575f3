#pragma once
// The screens of the quotes and invoices subsystem, opened by name (core/screen_registry.h).
namespace sales {

void RegisterScreens();

} // namespace sales
