#pragma once
// Supplier payments and expenses: the screens the menus open by name.
namespace payables {

void RegisterScreens();

} // namespace payables
