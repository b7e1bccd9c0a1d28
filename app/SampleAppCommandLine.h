// The program's command line: the options it knows (--help, --version, --print, --print-to,
// "--"), the file names it opens or prints, and the texts it prints for the options.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

struct CCommandLineInfo {
    // Print: print the files and end, without a window.
    enum class Action { Run, Help, Version, Error, Print };
    Action action = Action::Run;
    // The files to open (or print), in the order given, as the system's bytes; with none, a new
    // empty document.
    std::vector<std::string> files;
    // For Error: the argument that is not an option of ours.
    std::string strBadOption;
    // For Print: the PDF file the printout goes to instead of the default printer.
    std::string strPrintTo;
    // For Error: what is wrong with options that are ours (--print without a file, say).
    std::string strError;
};

// Reads the arguments after the program's name, once Qt has taken its own options out. The
// first --help or --version decides; "--" ends the options, so that every argument after it is
// a file name (a file called "--help" can still be opened); "-" alone is a file name. The
// arguments are argv's bytes, which need not be UTF-8.
CCommandLineInfo ParseCommandLine(const std::vector<std::string>& arguments);

// Whether the arguments ask to print (--print or --print-to before any "--"), even where they
// are not yet right: printing needs no display, and its mistakes are told without one.
bool AsksToPrint(const std::vector<std::string>& arguments);

std::string CommandLineUsage(const std::string& strProgram);
std::string ProgramVersionText();

// Carries out Help, Version and Error: the usage or the version on out and 0, or a message and
// the usage on err and 2. Run and Print print nothing and give -1: the program goes on.
int ReportCommandLine(const CCommandLineInfo& info, const std::string& strProgram, std::ostream& out,
                      std::ostream& err);
