// The program: its options, printing from the command line, the Qt application, its message
// boxes and dialogs, and the editor application on it.
#include "app/PrintJob.h"
#include "app/SampleApp.h"
#include "app/SampleAppCommandLine.h"
#include "platform/Profile.h"
#include "platform/qt/QtDialog.h"
#include "platform/qt/QtMessageBox.h"
#include "platform/qt/QtPageSetupDialog.h"
#include "platform/qt/QtProfile.h"

#include <QApplication>
#include <QFileInfo>
#include <QStringList>

#include <iostream>

int main(int argc, char** argv)
{
    const std::string strProgram = QFileInfo(QString::fromLocal8Bit(argv[0])).fileName().toStdString();
    // --help and --version are answered before Qt starts, so that they work without a display.
    QStringList rawArguments;
    for (int i = 1; i < argc; ++i)
        rawArguments.append(QString::fromLocal8Bit(argv[i]));
    if (const CCommandLineInfo early = ParseCommandLine(rawArguments);
        early.action == CCommandLineInfo::Action::Help || early.action == CCommandLineInfo::Action::Version)
        return ReportCommandLine(early, strProgram, std::cout, std::cerr);
    // Printing shows no window, so it needs no display either.
    if (AsksToPrint(rawArguments) && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");

    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kestrix Editor"));
    QApplication::setOrganizationName(QStringLiteral("Dovrel"));
    // Lets the desktop match the windows to the installed entry and its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("kestrix-editor"));

    // Qt has taken its own options out of the arguments; what is left is ours.
    QStringList arguments = QApplication::arguments();
    arguments.removeFirst();
    const CCommandLineInfo info = ParseCommandLine(arguments);
    if (const int nExit = ReportCommandLine(info, strProgram, std::cout, std::cerr); nExit >= 0)
        return nExit;

    if (info.action == CCommandLineInfo::Action::Print) {
        QtProfile profile;
        AfxSetProfile(&profile);
        const int nExit = PrintFilesFromCommandLine(info.files, info.strPrintTo, std::cerr);
        AfxSetProfile(nullptr);
        return nExit;
    }

    InstallQtMessageBox();
    InstallQtDialogRunner();
    InstallQtPageSetupDialog();
    CSampleApp app;
    // False when the main window could not be made or none of the named files could be opened
    // (each was reported); the program ends.
    if (!app.InitInstance(info.files))
        return 1;
    return app.Run();
}
