// The assembler's command line from the settings: split into a program and its arguments as a
// shell splits words, with %f and %o standing for the source file and an output file.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Words split at blanks; single quotes keep everything literally, double quotes keep blanks
// and let a backslash escape " \ $ `, and a backslash outside quotes escapes any character.
// Nothing else a shell does (no variables, globs or redirection). Nothing for an unclosed quote.
std::optional<std::vector<std::string>> SplitCommandWords(std::string_view command);

// The words with "%f" replaced by strFile and "%o" by strOutput ("%%" is a "%"). A word that
// begins with a name and would then begin with "-" gets "./" in front, so that the program
// never reads the file as an option.
std::vector<std::string> ExpandCommandWords(const std::vector<std::string>& words, const std::string& strFile,
                                            const std::string& strOutput);

// The output file beside a source file: its name with the last extension replaced by ".bin"
// (".bin" added to a name that already ends in it).
std::string OutputFileFor(const std::string& strFileName);
