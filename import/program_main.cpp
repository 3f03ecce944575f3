// Start-up of Ostrimel: for now a window that names the program.
#include <QApplication>
#include <QLabel>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QLabel window(QStringLiteral("Ostrimel"));
    window.setWindowTitle(QStringLiteral("Ostrimel"));
    window.setMinimumSize(400, 200);
    window.setAlignment(Qt::AlignCenter);
    window.show();
    return app.exec();
}
