// Halvrent: the supervisor program.
#include <QApplication>

#include "platform/ui/dialogs.h"
#include "supervisor/screens/program_start.h"
#include "supervisor/screens/screens.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // The program ends when its menu closes, never merely because a window closed.
    app.setQuitOnLastWindowClosed(false);
    ui::SetProgramTitle("Halvrent");
    supervisor::RegisterScreens();
    supervisor::Main();
    return 0;
}
