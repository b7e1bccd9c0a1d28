// The assembler line parser over the input's lines (cut at LF): both modes give one state, the
// runs are ordered, inside the line, of known colours and at most one more than the characters,
// and the state carried from line to line stays one the parser can reach. The first byte picks
// a second start state from which every line is checked as well.
#include "asmview/AsmParser.h"
#include "tests/asmview/ParseHelpers.h"
#include "tests/fuzz/FuzzInput.h"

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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    if (nSize == 0)
        return 0;
    const uint32_t dwOtherStart = pData[0] & 0x1F;
    const std::string_view text(reinterpret_cast<const char*>(pData) + 1, nSize - 1);
    uint32_t dwCarried = 0;
    size_t nStart = 0;
    for (;;) {
        const size_t nLf = text.find('\n', nStart);
        const std::string_view line =
            text.substr(nStart, nLf == std::string_view::npos ? std::string_view::npos : nLf - nStart);
        const uint32_t dwBefore = dwCarried;
        dwCarried = CheckLine(line, dwCarried);
        KX_FUZZ_CHECK(IsWellFormed(dwCarried), "carried state " + std::to_string(dwCarried) + Context(line, dwBefore));
        CheckLine(line, dwOtherStart);
        if (nLf == std::string_view::npos)
            break;
        nStart = nLf + 1;
    }
    return 0;
}
