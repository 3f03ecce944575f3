// Ostrimel: the import program.
#include <QApplication>

#include "import/screens/program_start.h"
#include "platform/ui/dialogs.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // The program ends when its import screen closes.
    app.setQuitOnLastWindowClosed(false);
    ui::SetProgramTitle("Ostrimel");
    data_import::RegisterScreens();
    data_import::Main();
    return 0;
}
