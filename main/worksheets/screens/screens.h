#pragma once
// The worksheet and job report screens the menus open by name.
namespace worksheets {

void RegisterScreens();

} // namespace worksheets
