// Reads what an assembler printed: the lines that name a file and a line number become
// messages (errors and warnings) that the editor can jump to.
#pragma once

#include <string>
#include <string_view>
#include <vector>

enum class AsmMessageKind { Error, Warning };

struct AsmMessage {
    // As the assembler named it: relative to the folder it ran in, or absolute.
    std::string strFile;
    // 1-based, as printed.
    int nLine = 0;
    AsmMessageKind kind = AsmMessageKind::Error;
    std::string strText;
    // The output line (0-based) the message was read from.
    int nOutputLine = 0;

    bool operator==(const AsmMessage&) const = default;
};

// The messages of the output lines, in order. A message printed again with the same file, line,
// kind and text (pasmo reports warnings once in each of its two passes) is kept once only.
std::vector<AsmMessage> ParseAssemblerOutput(const std::vector<std::string>& lines);

// Output cut into lines at LF (a CR before it dropped); a last line without an end counts.
std::vector<std::string> SplitOutputLines(std::string_view text);

struct AsmMessageCount {
    int nErrors = 0;
    int nWarnings = 0;
};
AsmMessageCount CountMessages(const std::vector<AsmMessage>& messages);
