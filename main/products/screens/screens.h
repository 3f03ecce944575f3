#pragma once
// The product screens the menus and other screens open by name.
namespace products {

void RegisterScreens();

} // namespace products
