#pragma once
// The ledger screens the menus open by name.
namespace ledger {

void RegisterScreens();

} // namespace ledger
