// The program's options and the texts it prints for them.
#include "app/SampleAppCommandLine.h"

#include <ostream>

// Turns the arguments into a CCommandLineInfo and then into text and an exit code. The parser
// makes one pass, in which the action starts as Run and can move to Print or Error, while help and
// version leave at once; rules that need the whole list are checked after the loop.
// ReportCommandLine takes that result and either prints and gives an exit code or tells the caller
// to go on. AsksToPrint scans the raw arguments by itself and needs no parse first.
CCommandLineInfo ParseCommandLine(const std::vector<std::string>& arguments)
{
    CCommandLineInfo info;
    bool bOptionsEnded = false;
    // Only the first mistake is reported, and only if no --help or --version follows, which
    // answer whatever else was given.
    const auto fail = [&info](const std::string& badOption, const std::string& error) {
        // Error is final here, so a later mistake cannot replace the texts of the first.
        if (info.action == CCommandLineInfo::Action::Error)
            return;
        info.action = CCommandLineInfo::Action::Error;
        info.strBadOption = badOption;
        info.strError = error;
    };
    const auto print = [&info] {
        // Moves on from Run only: a --print after a bad option must not turn the Error back into
        // Print.
        if (info.action == CCommandLineInfo::Action::Run)
            info.action = CCommandLineInfo::Action::Print;
    };
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // The ended flag is tested first, so a second "--" is a file name too. An empty argument
        // has no leading dash and also counts as a file.
        if (bOptionsEnded || !argument.starts_with('-') || argument == "-") {
            info.files.push_back(argument);
            continue;
        }
        if (argument == "--") {
            bOptionsEnded = true;
        } else if (argument == "--help" || argument == "-h") {
            // A fresh result drops the files and any mistake gathered so far.
            return {CCommandLineInfo::Action::Help, {}, {}, {}, {}};
        } else if (argument == "--version") {
            return {CCommandLineInfo::Action::Version, {}, {}, {}, {}};
        } else if (argument == "--print") {
            print();
        } else if (argument == "--print-to") {
            if (i + 1 >= arguments.size()) {
                fail({}, "--print-to needs the name of the PDF file to write");
            } else {
                // Takes the next argument whatever it looks like, even "--help", and steps past
                // it. With "--print-to out.pdf a.kas", i goes from 0 to 1, and the loop resumes at
                // a.kas, the only file.
                info.strPrintTo = arguments[++i];
                print();
            }
        } else {
            fail(argument, {});
        }
    }
    // Waits for the end because files may stand before the option, as in "a.kas --print". An
    // earlier Error skips these checks and keeps its text.
    if (info.action == CCommandLineInfo::Action::Print) {
        if (info.files.empty())
            fail({}, "nothing to print: name the files after --print or --print-to PDF");
        else if (!info.strPrintTo.empty() && info.files.size() != 1)
            fail({}, "--print-to writes the printout of one file");
    }
    return info;
}

bool AsksToPrint(const std::vector<std::string>& arguments)
{
    for (const std::string& argument : arguments) {
        if (argument == "--")
            return false;
        if (argument == "--print" || argument == "--print-to")
            return true;
    }
    return false;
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
           "  --print FILE...\n"
           "                 Print each file on the default printer with the saved page setup,\n"
           "                 and exit without showing a window.\n"
           "  --print-to PDF FILE\n"
           "                 Write the printout of the file to the PDF file instead, and exit.\n"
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
        // fail fills either strError or strBadOption, so an empty strError means an unknown
        // option.
        if (!info.strError.empty()) {
            err << strProgram << ": " << info.strError << "\n\n" << CommandLineUsage(strProgram);
            return 2;
        }
        err << strProgram << ": unknown option \"" << info.strBadOption
            << "\"; to open a file of that name, put \"--\" before it.\n\n"
            << CommandLineUsage(strProgram);
        return 2;
    case CCommandLineInfo::Action::Run:
    case CCommandLineInfo::Action::Print:
        break;
    }
    // Differs from the exit codes 0 and 2, so the caller can tell "go on" from "end now".
    return -1;
}
