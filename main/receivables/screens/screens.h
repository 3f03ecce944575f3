#pragma once
// The screens of customer accounts, opened by name from the menus and the document editors.
namespace receivables {

void RegisterScreens();

} // namespace receivables
