// The program's options and the texts it prints for them.
#include "app/SampleAppCommandLine.h"

#include <ostream>

CCommandLineInfo ParseCommandLine(const QStringList& arguments)
{
    CCommandLineInfo info;
    bool bOptionsEnded = false;
    for (const QString& argument : arguments) {
        if (bOptionsEnded || !argument.startsWith(QLatin1Char('-')) || argument == QLatin1String("-")) {
            info.files.append(argument);
            continue;
        }
        if (argument == QLatin1String("--")) {
            bOptionsEnded = true;
        } else if (argument == QLatin1String("--help") || argument == QLatin1String("-h")) {
            return {CCommandLineInfo::Action::Help, {}, {}};
        } else if (argument == QLatin1String("--version")) {
            return {CCommandLineInfo::Action::Version, {}, {}};
        } else if (info.action == CCommandLineInfo::Action::Run) {
            // Reported only if no --help or --version follows, which answer whatever else was
            // given.
            info.action = CCommandLineInfo::Action::Error;
            info.strBadOption = argument;
        }
    }
    return info;
}

std::string CommandLineUsage(const std::string& strProgram)
{
    return "Usage: " + strProgram +
           " [options] [file...]\n"
           "Edits Z80 assembler sources; each file opens in a window of its own, and without\n"
           "files a new empty document is shown.\n"
           "\n"
           "Options:\n"
           "  -h, --help     Show this help and exit.\n"
           "  --version      Show the version and exit.\n"
           "  --             End of options: every argument after it is a file name.\n"
           "\n"
           "Qt's own options (such as -platform or -style) are accepted as well.\n";
}

std::string ProgramVersionText()
{
    return std::string("Kestrix Editor ") + KX_VERSION + "\n";
}

int ReportCommandLine(const CCommandLineInfo& info, const std::string& strProgram, std::ostream& out,
                      std::ostream& err)
{
    switch (info.action) {
    case CCommandLineInfo::Action::Help:
        out << CommandLineUsage(strProgram);
        return 0;
    case CCommandLineInfo::Action::Version:
        out << ProgramVersionText();
        return 0;
    case CCommandLineInfo::Action::Error:
        err << strProgram << ": unknown option \"" << info.strBadOption.toStdString()
            << "\"; to open a file of that name, put \"--\" before it.\n\n"
            << CommandLineUsage(strProgram);
        return 2;
    case CCommandLineInfo::Action::Run:
        break;
    }
    return -1;
}
