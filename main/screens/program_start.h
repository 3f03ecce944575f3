#pragma once
// Start-up of the main program: the table library, the data folder, the configuration, gst.dat,
// the login, the scheduled pack or index rebuild, then the menus until "&Quit".
#include <string>

namespace main_program {

// The maintenance due on `today` (yyyymmdd) by schedule.dat of the data folder: 1 when the last pack
// is more than 30 days old, 2 when the last index rebuild is more than 15 days old, 3 for both or
// when the file is missing, 0 when nothing is due. A blank date is due.
int MaintenanceDue(const std::string& today);

// Registers the screens of every subsystem built, by the names the menus open them by.
void RegisterMainScreens();

// The whole run. The program ends inside it ("&Quit", a refused login, a data folder that cannot be
// used); it returns only when a test has intercepted that end.
void Main();

} // namespace main_program
