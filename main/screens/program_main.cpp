// corvantile: the main program.
#include <QApplication>

#include "core/run_state.h"
#include "main/screens/program_start.h"
#include "platform/ui/dialogs.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // Only "&Quit" ends the run, never the closing of a window.
    app.setQuitOnLastWindowClosed(false);
    core::RunningProgram = core::ProgramKind::Main;
    ui::SetProgramTitle("corvantile");
    main_program::Main();
    return 0;
}
