// The patterns of the assemblers' messages, as z80asm and pasmo print them, and the reading of
// their output with them.
#include "asmview/AssemblerOutput.h"

#include <algorithm>
#include <cstdlib>
#include <regex>

namespace {

// Where each part of a message stands in a pattern's groups; 0: not in this pattern.
struct MessagePattern {
    const char* pszName;
    std::regex re;
    int nFileGroup;
    int nLineGroup;
    // The group holding "error" or "warning", or 0 with the kind fixed.
    int nKindGroup;
    AsmMessageKind fixedKind;
    // 0: the text is on the next line, behind kContinuation.
    int nTextGroup;
};

const std::vector<MessagePattern>& Patterns()
{
    static const std::vector<MessagePattern> kPatterns = {
        // z80asm, and any tool that writes as compilers do: "t.asm:2: error: text".
        {"file:line: kind: text", std::regex(R"(^(.+?):([0-9]+): *(error|warning|fatal error): *(.*)$)",
                                           std::regex::icase),
         1, 2, 3, AsmMessageKind::Error, 4},
        // pasmo stops at its first error, whose text follows on the next line:
        // "ERROR on line 2 of file t.asm" then "ERROR: Unexpected 'B' used as instruction".
        {"pasmo error", std::regex(R"(^ERROR on line ([0-9]+) of file (.+)$)"), 2, 1, 0, AsmMessageKind::Error, 0},
        // pasmo: "WARNING: text on line 2 of file t.asm".
        {"pasmo warning", std::regex(R"(^WARNING: (.*) on line ([0-9]+) of file (.+)$)"), 3, 2, 0,
         AsmMessageKind::Warning, 1},
    };
    return kPatterns;
}

// The line after a message whose pattern has no text of its own.
const std::regex kContinuation(R"(^(?:ERROR|WARNING): *(.*)$)");

AsmMessageKind KindOf(const std::string& strKind)
{
    std::string lower(strKind);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return lower == "warning" ? AsmMessageKind::Warning : AsmMessageKind::Error;
}

bool ReadMessage(const std::string& strLine, AsmMessage& message)
{
    std::smatch match;
    for (const MessagePattern& pattern : Patterns()) {
        if (!std::regex_match(strLine, match, pattern.re))
            continue;
        const long nLine = std::strtol(match[pattern.nLineGroup].str().c_str(), nullptr, 10);
        if (nLine <= 0 || nLine > 0x7fffffff)
            continue;
        message.strFile = match[pattern.nFileGroup].str();
        message.nLine = int(nLine);
        message.kind = pattern.nKindGroup ? KindOf(match[pattern.nKindGroup].str()) : pattern.fixedKind;
        message.strText = pattern.nTextGroup ? match[pattern.nTextGroup].str() : std::string();
        return true;
    }
    return false;
}

// The same message printed again: everything but the output line it stands on.
bool SameMessage(const AsmMessage& a, const AsmMessage& b)
{
    return a.strFile == b.strFile && a.nLine == b.nLine && a.kind == b.kind && a.strText == b.strText;
}

// Whether message is one of messages[0, nCount).
bool IsKept(const std::vector<AsmMessage>& messages, size_t nCount, const AsmMessage& message)
{
    return std::any_of(messages.begin(), messages.begin() + ptrdiff_t(nCount),
                       [&](const AsmMessage& m) { return SameMessage(m, message); });
}

}  // namespace

std::vector<AsmMessage> ParseAssemblerOutput(const std::vector<std::string>& lines)
{
    std::vector<AsmMessage> messages;
    bool bWantsText = false;
    for (size_t i = 0; i < lines.size(); ++i) {
        AsmMessage message;
        if (!ReadMessage(lines[i], message)) {
            std::smatch match;
            if (bWantsText && std::regex_match(lines[i], match, kContinuation)) {
                messages.back().strText = match[1].str();
                // With its text it may be a message printed before (a second run of pasmo).
                if (IsKept(messages, messages.size() - 1, messages.back()))
                    messages.pop_back();
            }
            bWantsText = false;
            continue;
        }
        message.nOutputLine = int(i);
        if (IsKept(messages, messages.size(), message))
            continue;
        bWantsText = message.strText.empty();
        messages.push_back(std::move(message));
    }
    return messages;
}

std::vector<std::string> SplitOutputLines(std::string_view text)
{
    std::vector<std::string> lines;
    size_t nStart = 0;
    while (nStart < text.size()) {
        size_t nEnd = text.find('\n', nStart);
        const bool bLast = nEnd == std::string_view::npos;
        if (bLast)
            nEnd = text.size();
        std::string_view line = text.substr(nStart, nEnd - nStart);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        lines.emplace_back(line);
        nStart = bLast ? text.size() : nEnd + 1;
    }
    return lines;
}

AsmMessageCount CountMessages(const std::vector<AsmMessage>& messages)
{
    AsmMessageCount count;
    for (const AsmMessage& message : messages)
        (message.kind == AsmMessageKind::Warning ? count.nWarnings : count.nErrors)++;
    return count;
}
