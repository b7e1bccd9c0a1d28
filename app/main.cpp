// The program: the Qt application, its message boxes, and the editor application on it.
#include "app/SampleApp.h"
#include "platform/qt/QtMessageBox.h"

#include <QApplication>
#include <QStringList>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kestrix Editor"));
    QApplication::setOrganizationName(QStringLiteral("Dovrel"));
    InstallQtMessageBox();

    CSampleApp app;
    // Qt has taken its own options out of the arguments; the rest name files to open.
    QStringList arguments = QApplication::arguments();
    arguments.removeFirst();
    if (!app.InitInstance(arguments))
        return 1;
    return app.Run();
}
