// The application's start with a file, timed to the first paint of its text.
#pragma once

#include <string>

namespace kxtable {

// Milliseconds from creating the application and its start with strPath on the command line
// to the first paint of a text view; -1 when the file did not open. The settings live in
// strSettingsFile, so that the user's own are neither read nor changed.
double ProgramStartMs(const std::string& strPath, const std::string& strSettingsFile);

}  // namespace kxtable
