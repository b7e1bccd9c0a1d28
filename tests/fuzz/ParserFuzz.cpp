// The assembler line parser over the input's lines (cut at LF): both modes give one state, the
// runs are ordered, inside the line, of known colours and at most one more than the characters,
// and the state carried from line to line stays one the parser can reach. The first byte picks
// a second start state from which every line is checked as well.
//
// The Z80 timing over the same lines: the instruction matcher from the state each line starts in
// (forms of the table only, at most the array's room, the single-form matcher agreeing on lines
// of one instruction, a shorter array giving all or nothing), and the sums of the timing pane,
// where a range sums to what its lines give one by one with the state carried by the parser;
// the pane's text of any sum fits the pane and rounds down. The same bytes read as an
// assembler's output: every message names a line from 1 on and an output line in order, and
// none is kept twice.
#include "z80/LineParser.h"
#include "z80/AssemblerOutput.h"
#include "z80/Z80Timing.h"
#include "editor/buffer/VantorTextBuffer.h"
#include "tests/z80/ParseHelpers.h"
#include "tests/fuzz/FuzzInput.h"
#include "tests/support/BufferText.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Whether a state can come out of a line that started in a state from this set: within a string
// nothing else is recognised, and a block comment hides the semicolon of a line comment.
bool IsWellFormed(uint32_t dwState)
{
    if (dwState & ~uint32_t(0x1F))
        return false;
    const uint32_t dwQuotes = dwState & (PARSE_IN_DQUOTE | PARSE_IN_SQUOTE);
    if (dwQuotes != 0 && dwState != dwQuotes)
        return false;
    if (dwQuotes == (PARSE_IN_DQUOTE | PARSE_IN_SQUOTE))
        return false;
    return (dwState & (PARSE_LINE_COMMENT | PARSE_BLOCK_COMMENT)) != (PARSE_LINE_COMMENT | PARSE_BLOCK_COMMENT);
}

std::string Context(std::string_view line, uint32_t dwStart)
{
    return " (line " + ShowBytes(line) + " from state " + std::to_string(dwStart) + ")";
}

// Checks one line from one state and returns the state at its end. The run array holds exactly
// the most runs a line may get, so that the sanitizer sees a write past them.
uint32_t CheckLine(std::string_view line, uint32_t dwStart)
{
    const int nLength = int(line.size());
    std::vector<ColorRun> runs(size_t(nLength) + 1);
    int nCount = 0;
    const uint32_t dwEnd = ParseAsmLineColors(dwStart, line.data(), nLength, runs.data(), nCount);
    int nIgnored = 0;
    const uint32_t dwStateOnly = ParseAsmLineColors(dwStart, line.data(), nLength, nullptr, nIgnored);
    KX_FUZZ_CHECK(dwEnd == dwStateOnly, "with runs the state is " + std::to_string(dwEnd) + ", without " +
                                            std::to_string(dwStateOnly) + Context(line, dwStart));
    KX_FUZZ_CHECK(dwEnd != PARSE_STATE_UNKNOWN && (dwEnd & ~uint32_t(0x1F)) == 0,
                  "state " + std::to_string(dwEnd) + Context(line, dwStart));
    KX_FUZZ_CHECK(nCount >= 0 && nCount <= (nLength > 0 ? nLength + 1 : 0),
                  std::to_string(nCount) + " runs" + Context(line, dwStart));
    // Only a block comment outlives a line, unless a final backslash hands everything on.
    if (nLength == 0 || line.back() != '\\')
        KX_FUZZ_CHECK((dwEnd & ~PARSE_BLOCK_COMMENT) == 0,
                      "state " + std::to_string(dwEnd) + " after a line without a final backslash" +
                          Context(line, dwStart));
    for (int i = 0; i < nCount; ++i) {
        const ColorRun& run = runs[size_t(i)];
        KX_FUZZ_CHECK(run.charPos >= 0 && run.charPos <= nLength && (i == 0 || run.charPos >= runs[i - 1].charPos),
                      "run " + std::to_string(i) + " at " + std::to_string(run.charPos) + Context(line, dwStart));
        KX_FUZZ_CHECK(IsParserColor(run.colorIndex),
                      "run " + std::to_string(i) + " of colour " + std::to_string(run.colorIndex) +
                          Context(line, dwStart));
    }
    return dwEnd;
}

std::string ShowSum(const CZ80Sum& sum)
{
    return "T " + std::to_string(sum.nT) + "/" + std::to_string(sum.nTNotTaken) + ", " + std::to_string(sum.nBytes) +
           " B in " + std::to_string(sum.nInstructions);
}

void Add(CZ80Sum& sum, const CZ80Sum& more)
{
    sum.nT += more.nT;
    sum.nTNotTaken += more.nTNotTaken;
    sum.nBytes += more.nBytes;
    sum.nInstructions += more.nInstructions;
}

// The sum of the forms the matcher finds on one line, checked on the way.
CZ80Sum CheckMatch(std::string_view line, uint32_t dwStart)
{
    const Z80Form* forms[Z80_MAX_FORMS_PER_LINE + 1];
    const int nForms = MatchZ80Forms(line, dwStart, forms);
    KX_FUZZ_CHECK(nForms >= 0 && nForms <= Z80_MAX_FORMS_PER_LINE,
                  std::to_string(nForms) + " forms on one line" + Context(line, dwStart));
    const std::span<const Z80Form> table = Z80Forms();
    CZ80Sum sum;
    for (int i = 0; i < nForms; ++i) {
        const Z80Form* pForm = forms[i];
        KX_FUZZ_CHECK(pForm >= table.data() && pForm < table.data() + table.size(),
                      "the matcher gave a form outside the table" + Context(line, dwStart));
        Add(sum, CZ80Sum{pForm->nT, pForm->TNotTaken(), pForm->nBytes, 1});
    }
    const Z80Form* pSingle = MatchZ80Line(line, dwStart);
    KX_FUZZ_CHECK(pSingle == (nForms == 1 ? forms[0] : nullptr),
                  "the single-form matcher disagrees with the " + std::to_string(nForms) + " forms" +
                      Context(line, dwStart));
    if (nForms > 1) {
        const Z80Form* fewer[Z80_MAX_FORMS_PER_LINE];
        const int nFewer = MatchZ80Forms(line, dwStart, std::span(fewer, size_t(nForms - 1)));
        KX_FUZZ_CHECK(nFewer == 0, "room for " + std::to_string(nForms - 1) + " of " + std::to_string(nForms) +
                                       " forms gave " + std::to_string(nFewer) + Context(line, dwStart));
    }
    return sum;
}

// One figure of the pane's text from text[n] on: the digits, then k, M, G, T, P or E when the
// value is shown in thousands, millions and so on. It must fit nWidth characters and be the
// value rounded down in its unit.
void CheckFigure(std::string_view text, size_t& n, uint64_t nValue, size_t nWidth, const std::string& what)
{
    const size_t nStart = n;
    uint64_t nShown = 0;
    while (n < text.size() && text[n] >= '0' && text[n] <= '9')
        nShown = nShown * 10 + uint64_t(text[n++] - '0');
    KX_FUZZ_CHECK(n > nStart, what + ": no figure at " + std::to_string(nStart));
    uint64_t nUnit = 1;
    if (n < text.size()) {
        const size_t nPower = std::string_view("kMGTPE").find(text[n]);
        if (nPower != std::string_view::npos) {
            for (size_t i = 0; i <= nPower; ++i)
                nUnit *= 1000;
            ++n;
        }
    }
    KX_FUZZ_CHECK(n - nStart <= nWidth, what + ": a figure wider than " + std::to_string(nWidth));
    // nShown * nUnit <= nValue < (nShown + 1) * nUnit, without overflow.
    KX_FUZZ_CHECK(nValue / nUnit == nShown, what + ": " + std::to_string(nValue) + " is not shown rounded down");
}

void CheckPaneText(const CZ80Sum& sum)
{
    const std::string strText = FormatZ80Sum(sum);
    const std::string what = "the pane's text " + ShowBytes(strText) + " of " + ShowSum(sum);
    if (sum.nInstructions == 0) {
        KX_FUZZ_CHECK(strText.empty(), what);
        return;
    }
    const std::string_view text = strText;
    KX_FUZZ_CHECK(text.starts_with("T "), what);
    size_t n = 2;
    CheckFigure(text, n, sum.nT, 5, what);
    if (sum.nTNotTaken != sum.nT) {
        KX_FUZZ_CHECK(text.substr(n, 1) == "/", what + ": no figure for branches not taken");
        ++n;
        CheckFigure(text, n, sum.nTNotTaken, 5, what);
    }
    KX_FUZZ_CHECK(text.substr(n, 2) == ", ", what);
    n += 2;
    CheckFigure(text, n, sum.nBytes, 4, what);
    KX_FUZZ_CHECK(text.substr(n) == " B", what);
}

// The lines matched from the states the parser carried into them, and the sums of the pane
// over ranges of a buffer that holds them, which find their own states as they go.
void CheckTiming(std::string_view text, const std::vector<std::string_view>& lines,
                 const std::vector<uint32_t>& states, uint32_t dwOtherStart)
{
    CVantorTextBuffer buffer;
    FillBuffer(buffer, text);
    const int nLines = buffer.LineCount();
    KX_FUZZ_CHECK(nLines == int(lines.size()), "the buffer holds " + std::to_string(nLines) + " lines of " +
                                                   std::to_string(lines.size()));
    // sums[i]: lines 0 to i-1, one by one.
    std::vector<CZ80Sum> sums(1);
    for (size_t i = 0; i < lines.size(); ++i) {
        CZ80Sum sum = sums.back();
        Add(sum, CheckMatch(lines[i], states[i]));
        sums.push_back(sum);
        CheckMatch(lines[i], dwOtherStart);
    }
    auto between = [&](int nFirst, int nLast) {
        CZ80Sum sum = sums[size_t(nLast + 1)];
        sum.nT -= sums[size_t(nFirst)].nT;
        sum.nTNotTaken -= sums[size_t(nFirst)].nTNotTaken;
        sum.nBytes -= sums[size_t(nFirst)].nBytes;
        sum.nInstructions -= sums[size_t(nFirst)].nInstructions;
        return sum;
    };
    // Ranges inside the text, one reaching past both ends (summed as the whole text) and two
    // that hold no line.
    const int nLast = nLines - 1;
    const int ranges[][2] = {{0, nLast}, {nLines / 3, 2 * nLines / 3}, {nLines / 2, nLast}, {nLast, nLast},
                             {-2, nLines + 1}, {nLines, nLines + 2}, {nLast, nLast / 2 - 1}};
    for (const auto& range : ranges) {
        const int nFirst = std::max(range[0], 0), nEnd = std::min(range[1], nLast);
        const CZ80Sum expected = nFirst <= nEnd ? between(nFirst, nEnd) : CZ80Sum{};
        const uint32_t dwStart = nFirst < nLines ? states[size_t(nFirst)] : 0;
        const CZ80Sum sum = SumZ80Lines(buffer, range[0], range[1], dwStart);
        KX_FUZZ_CHECK(sum == expected, "lines " + std::to_string(range[0]) + " to " + std::to_string(range[1]) +
                                           " sum to " + ShowSum(sum) + ", line by line to " + ShowSum(expected));
        CheckPaneText(sum);
    }
    buffer.ReleaseAll();
}

// The messages of the bytes read as what an assembler printed.
void CheckAssemblerOutput(std::string_view text)
{
    const std::vector<std::string> lines = SplitOutputLines(text);
    const size_t nBreaks = size_t(std::count(text.begin(), text.end(), '\n'));
    const size_t nExpected = nBreaks + (!text.empty() && text.back() != '\n' ? 1 : 0);
    KX_FUZZ_CHECK(lines.size() == nExpected, std::to_string(lines.size()) + " output lines from " +
                                                 std::to_string(nBreaks) + " line breaks in " + ShowBytes(text));
    const std::vector<AsmMessage> messages = ParseAssemblerOutput(lines);
    for (size_t i = 0; i < messages.size(); ++i) {
        const AsmMessage& m = messages[i];
        const std::string what = "message " + std::to_string(i) + " (" + ShowBytes(m.strFile) + " line " +
                                 std::to_string(m.nLine) + " " + ShowBytes(m.strText) + ", output line " +
                                 std::to_string(m.nOutputLine) + ")";
        KX_FUZZ_CHECK(m.nLine >= 0, what + " names a line before the file");
        KX_FUZZ_CHECK(!m.strFile.empty() || m.nLine == 0, what + " names a line of no file");
        KX_FUZZ_CHECK(m.nOutputLine >= 0 && size_t(m.nOutputLine) < lines.size() &&
                          (i == 0 || m.nOutputLine > messages[i - 1].nOutputLine),
                      what + " is out of the output's order");
        for (size_t j = 0; j < i; ++j)
            KX_FUZZ_CHECK(!(messages[j].strFile == m.strFile && messages[j].nLine == m.nLine &&
                            messages[j].kind == m.kind && messages[j].strText == m.strText),
                          what + " repeats message " + std::to_string(j));
    }
    const AsmMessageCount count = CountMessages(messages);
    KX_FUZZ_CHECK(size_t(count.nErrors + count.nWarnings) == messages.size(), "the count misses messages");
}

// Sums of any size read from the first bytes, each shifted right by a byte's worth so that
// small figures come as often as huge ones: the pane's text of each.
void CheckPaneTexts(const uint8_t* pData, size_t nSize)
{
    CFuzzInput in(pData, nSize);
    auto value = [&in] {
        uint64_t n = 0;
        for (int i = 0; i < 8; ++i)
            n = n << 8 | in.Byte();
        return n >> (in.Byte() % 64);
    };
    CZ80Sum sum;
    sum.nT = value();
    sum.nTNotTaken = in.Bool() ? sum.nT : value();
    sum.nBytes = value();
    sum.nInstructions = 1;
    CheckPaneText(sum);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    if (nSize == 0)
        return 0;
    const uint32_t dwOtherStart = pData[0] & 0x1F;
    const std::string_view text(reinterpret_cast<const char*>(pData) + 1, nSize - 1);
    std::vector<std::string_view> lines;
    // The state at the start of each line, carried from the first line's state 0.
    std::vector<uint32_t> states;
    uint32_t dwCarried = 0;
    size_t nStart = 0;
    for (;;) {
        const size_t nLf = text.find('\n', nStart);
        const std::string_view line =
            text.substr(nStart, nLf == std::string_view::npos ? std::string_view::npos : nLf - nStart);
        lines.push_back(line);
        states.push_back(dwCarried);
        const uint32_t dwBefore = dwCarried;
        dwCarried = CheckLine(line, dwCarried);
        KX_FUZZ_CHECK(IsWellFormed(dwCarried), "carried state " + std::to_string(dwCarried) + Context(line, dwBefore));
        CheckLine(line, dwOtherStart);
        if (nLf == std::string_view::npos)
            break;
        nStart = nLf + 1;
    }
    CheckTiming(text, lines, states, dwOtherStart);
    CheckAssemblerOutput(text);
    CheckPaneTexts(pData, nSize);
    return 0;
}
