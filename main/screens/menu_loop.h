#pragma once
// The main program's hub loop: after the login it shows the reports menu while FunctionCode is
// -1, else the main menu, each afresh and modally, until "&Quit" ends the program.
namespace main_program {

// Returns only when a test has intercepted the end of the program that "&Quit" asks for.
void RunMenus();

} // namespace main_program
