// The program: its options, printing from the command line, the Qt application, its message
// boxes and dialogs, the signals that end it, and the editor application on it.
#include "app/PrintJob.h"
#include "app/QuitSignals.h"
#include "app/SampleApp.h"
#include "app/SampleAppCommandLine.h"
#include "platform/Profile.h"
#include "platform/qt/QtDialog.h"
#include "platform/qt/QtMessageBox.h"
#include "platform/qt/QtPageSetupDialog.h"
#include "platform/qt/QtProfile.h"

#include <QApplication>
#include <QFileInfo>

#include <algorithm>
#include <iostream>
#include <string>
#include <vector>

namespace {

// The arguments after the program's name as the bytes the system gave: a file name need not be
// UTF-8, and a QString would not give it back.
std::vector<std::string> ArgumentsOf(int argc, char** argv)
{
    return std::vector<std::string>(argv + std::min(argc, 1), argv + argc);
}

}  // namespace

int main(int argc, char** argv)
{
    const std::string strProgram = QFileInfo(QString::fromLocal8Bit(argv[0])).fileName().toStdString();
    // --help and --version are answered before Qt starts, so that they work without a display.
    const std::vector<std::string> rawArguments = ArgumentsOf(argc, argv);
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

    // Qt has taken its own options out of argv; what is left is ours.
    const CCommandLineInfo info = ParseCommandLine(ArgumentsOf(argc, argv));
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
    // A signal to end the program ends the assembler's run too, which would otherwise go on.
    const CQuitSignals quitSignals([&app](int) { app.QuitOnSignal(); });
    return app.Run();
}
