// Reads what an assembler printed: the lines that name a file (and a line number) become
// messages (errors and warnings) that the editor can jump to.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

enum class AsmMessageKind { Error, Warning };

struct AsmMessage {
    // As the assembler named it: relative to the folder it ran in, or absolute; empty for the
    // file the run was given.
    std::string strFile;
    // 1-based, as printed; 0 for the file as a whole (one that could not be opened).
    int nLine = 0;
    AsmMessageKind kind = AsmMessageKind::Error;
    std::string strText;
    // The output line (0-based) the message was read from.
    int nOutputLine = 0;

    bool operator==(const AsmMessage&) const = default;
};

// Reads the output one line at a time as it comes, so that a run's messages are all found however
// much it prints: nothing but the messages is kept. A message printed again with the same file,
// line, kind and text (pasmo reports warnings once in each of its two passes) is kept once only.
class CAsmMessageReader {
public:
    // The next output line; its number is the count of lines read before it.
    void ReadLine(std::string_view line);
    const std::vector<AsmMessage>& Messages() const { return m_messages; }
    std::vector<AsmMessage> TakeMessages() { return std::move(m_messages); }
    long long LinesRead() const { return m_nLines; }
    // The messages printed again and so kept once only, by kind, so that a summary can say why
    // it counts fewer than the assembler did.
    int RepeatedErrors() const { return m_nRepeatedErrors; }
    int RepeatedWarnings() const { return m_nRepeatedWarnings; }

private:
    struct Hash {
        size_t operator()(const AsmMessage& message) const;
    };
    struct Same {
        bool operator()(const AsmMessage& a, const AsmMessage& b) const;
    };

    std::vector<AsmMessage> m_messages;
    // What the kept messages say (their output lines aside), to find one printed again.
    std::unordered_set<AsmMessage, Hash, Same> m_seen;
    long long m_nLines = 0;
    int m_nRepeatedErrors = 0;
    int m_nRepeatedWarnings = 0;
    void CountRepeat(const AsmMessage& message);
    // A message without its text came last (kept, or a repeat of one kept); the next line may
    // hold the text.
    enum class TextWanted { None, ByTheLast, ByARepeat };
    TextWanted m_wanted = TextWanted::None;
};

// The messages of the output lines, in order, as CAsmMessageReader finds them.
std::vector<AsmMessage> ParseAssemblerOutput(const std::vector<std::string>& lines);

// Output cut into lines at LF (a CR before it dropped); a last line without an end counts.
std::vector<std::string> SplitOutputLines(std::string_view text);

struct AsmMessageCount {
    int nErrors = 0;
    int nWarnings = 0;
};
AsmMessageCount CountMessages(const std::vector<AsmMessage>& messages);
