// The patterns of the assemblers' messages, as z80asm and pasmo print them, and the reading of
// their output with them.
#include "z80/AssemblerOutput.h"

#include "z80/ByteRules.h"

#include <algorithm>
#include <cstddef>

namespace {

// The patterns are matched by hand: std::regex recurses once per character, and an output line
// of some fifty thousand characters (a long source line echoed in a message) overflowed
// the stack. Each reader takes a line of the output and fills the message's file, line and text,
// or returns false.

// A line is read only when it holds no CR or LF: a part of a message is never cut by one.
bool IsOneLine(std::string_view line) { return line.find_first_of("\r\n") == std::string_view::npos; }

size_t SkipSpaces(std::string_view text, size_t n)
{
    while (n < text.size() && text[n] == ' ')
        ++n;
    return n;
}

// The digits from text[n] on and the line number they give: 0 when there are none, or a number
// past 0x7fffffff (nothing to go to) as -1; n moves past them.
long ReadLineNumber(std::string_view text, size_t& n)
{
    const size_t nStart = n;
    long nLine = 0;
    for (; n < text.size() && text[n] >= '0' && text[n] <= '9'; ++n) {
        if (nLine < 0)
            continue;
        nLine = nLine * 10 + (text[n] - '0');
        if (nLine > 0x7fffffff)
            nLine = -1;
    }
    return n > nStart ? nLine : 0;
}

// Line 0 (or a number past any file's end) is the file itself, as when it could not be opened:
// the message still counts, with no line to go to.
bool Accept(AsmMessage& message, std::string_view file, long nLine, std::string_view text)
{
    message.strFile = std::string(file);
    message.nLine = nLine > 0 ? int(nLine) : 0;
    message.strText = std::string(text);
    return true;
}

// z80asm, and any tool that writes as compilers do: "t.asm:2: error: text", or "t.asm: error: text"
// (line 0: the file as a whole). The file ends at the first colon after which the rest reads as a
// message; it may hold colons of its own.
bool ReadCompilerStyle(std::string_view line, AsmMessage& message)
{
    static const std::string_view kKinds[] = {"error", "warning", "fatal error"};
    for (size_t nColon = line.find(':', 1); nColon != std::string_view::npos; nColon = line.find(':', nColon + 1)) {
        size_t n = nColon + 1;
        const long nLine = ReadLineNumber(line, n);
        if (n == nColon + 1)
            n = SkipSpaces(line, n);
        else if (n < line.size() && line[n] == ':')
            n = SkipSpaces(line, n + 1);
        else
            continue;
        for (const std::string_view kind : kKinds) {
            const size_t nKindEnd = n + kind.size();
            if (!StartsWithNoCase(line.substr(n), kind) || nKindEnd >= line.size() || line[nKindEnd] != ':')
                continue;
            message.kind = kind == "warning" ? AsmMessageKind::Warning : AsmMessageKind::Error;
            // The first colon that reads as a message decides, even with a line number of 0.
            return Accept(message, line.substr(0, nColon), nLine, line.substr(SkipSpaces(line, nKindEnd + 1)));
        }
    }
    return false;
}

// " on line N of file F" at line[n], F not empty.
bool ReadPasmoPlace(std::string_view line, size_t n, long& nLine, std::string_view& file)
{
    static constexpr std::string_view kOnLine = " on line ", kOfFile = " of file ";
    if (line.substr(n, kOnLine.size()) != kOnLine)
        return false;
    n += kOnLine.size();
    const size_t nDigits = n;
    nLine = ReadLineNumber(line, n);
    if (n == nDigits || line.substr(n, kOfFile.size()) != kOfFile || n + kOfFile.size() >= line.size())
        return false;
    file = line.substr(n + kOfFile.size());
    return true;
}

// pasmo stops at its first error, whose text follows on the next line:
// "ERROR on line 2 of file t.asm" then "ERROR: Unexpected 'B' used as instruction".
bool ReadPasmoError(std::string_view line, AsmMessage& message)
{
    static constexpr std::string_view kError = "ERROR";
    long nLine = 0;
    std::string_view file;
    if (!line.starts_with(kError) || !ReadPasmoPlace(line, kError.size(), nLine, file))
        return false;
    message.kind = AsmMessageKind::Error;
    return Accept(message, file, nLine, {});
}

// pasmo: "WARNING: text on line 2 of file t.asm". The text runs to the last " on line " that a
// place follows.
bool ReadPasmoWarning(std::string_view line, AsmMessage& message)
{
    static constexpr std::string_view kWarning = "WARNING: ";
    if (!line.starts_with(kWarning))
        return false;
    for (size_t nOn = line.rfind(" on line "); nOn != std::string_view::npos && nOn >= kWarning.size();
         nOn = nOn == 0 ? std::string_view::npos : line.rfind(" on line ", nOn - 1)) {
        long nLine = 0;
        std::string_view file;
        if (!ReadPasmoPlace(line, nOn, nLine, file))
            continue;
        message.kind = AsmMessageKind::Warning;
        return Accept(message, file, nLine, line.substr(kWarning.size(), nOn - kWarning.size()));
    }
    return false;
}

bool ReadMessage(std::string_view line, AsmMessage& message)
{
    return IsOneLine(line) &&
           (ReadCompilerStyle(line, message) || ReadPasmoError(line, message) || ReadPasmoWarning(line, message));
}

// The line after a message whose pattern has no text of its own: "ERROR: text" or
// "WARNING: text"; the text, or false.
bool ReadContinuation(std::string_view line, std::string& strText)
{
    for (const std::string_view prefix : {std::string_view("ERROR:"), std::string_view("WARNING:")}) {
        if (IsOneLine(line) && line.starts_with(prefix)) {
            strText = std::string(line.substr(SkipSpaces(line, prefix.size())));
            return true;
        }
    }
    return false;
}

// pasmo's "ERROR: text" with no place before it: a file it could not open ("File 'x.asm' not
// found"), which names that file, or else a fault of the run's own file (no name).
bool ReadPasmoStandaloneError(std::string_view line, AsmMessage& message)
{
    static constexpr std::string_view kError = "ERROR:", kFile = "File '", kNotFound = "' not found";
    if (!IsOneLine(line) || !line.starts_with(kError))
        return false;
    const std::string_view text = line.substr(SkipSpaces(line, kError.size()));
    std::string_view file;
    if (text.starts_with(kFile) && text.ends_with(kNotFound) && text.size() > kFile.size() + kNotFound.size())
        file = text.substr(kFile.size(), text.size() - kFile.size() - kNotFound.size());
    message.kind = AsmMessageKind::Error;
    return Accept(message, file, 0, text);
}

}  // namespace

size_t CAsmMessageReader::Hash::operator()(const AsmMessage& message) const
{
    const size_t h = std::hash<std::string>()(message.strFile) ^ (std::hash<std::string>()(message.strText) << 1);
    return h ^ (size_t(message.nLine) * 31 + size_t(message.kind));
}

// The same message printed again: everything but the output line it stands on.
bool CAsmMessageReader::Same::operator()(const AsmMessage& a, const AsmMessage& b) const
{
    return a.strFile == b.strFile && a.nLine == b.nLine && a.kind == b.kind && a.strText == b.strText;
}

void CAsmMessageReader::CountRepeat(const AsmMessage& message)
{
    ++(message.kind == AsmMessageKind::Warning ? m_nRepeatedWarnings : m_nRepeatedErrors);
}

void CAsmMessageReader::ReadLine(std::string_view line)
{
    const long long nLine = m_nLines++;
    AsmMessage message;
    if (!ReadMessage(line, message)) {
        const TextWanted wanted = m_wanted;
        m_wanted = TextWanted::None;
        std::string strText;
        if (wanted != TextWanted::None && ReadContinuation(line, strText)) {
            if (wanted == TextWanted::ByARepeat)
                return;
            // With its text the last message may be one printed before (a second pass of pasmo).
            AsmMessage& last = m_messages.back();
            m_seen.erase(last);
            last.strText = std::move(strText);
            if (!m_seen.insert(last).second) {
                CountRepeat(last);
                m_messages.pop_back();
            }
            return;
        }
        if (!ReadPasmoStandaloneError(line, message))
            return;
    }
    message.nOutputLine = int(std::min<long long>(nLine, 0x7fffffff));
    const bool bWantsText = message.strText.empty();
    if (!m_seen.insert(message).second) {
        CountRepeat(message);
        // The text line after a message printed again belongs to it, not to the run.
        m_wanted = bWantsText ? TextWanted::ByARepeat : TextWanted::None;
        return;
    }
    m_wanted = bWantsText ? TextWanted::ByTheLast : TextWanted::None;
    m_messages.push_back(std::move(message));
}

std::vector<AsmMessage> ParseAssemblerOutput(const std::vector<std::string>& lines)
{
    CAsmMessageReader reader;
    for (const std::string& line : lines)
        reader.ReadLine(line);
    return reader.TakeMessages();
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
