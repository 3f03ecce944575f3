#pragma once
// Start-up of the supervisor program: the data folder, the login, then the menu until it closes.
namespace supervisor {

// The whole run. The program ends inside it (the menu closed, a refused login, a data folder that
// cannot be used); it returns only when a test has intercepted that end.
void Main();

} // namespace supervisor
