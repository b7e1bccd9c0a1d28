// A line far longer than the view: the run array stays within the parser's bound, and only the
// visible part is parsed and drawn, with the same rows as a view that parses the whole line.
#include "z80/LineParser.h"
#include "tests/support/ViewProbe.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

// Assembler text without comments, so that the colouring runs on over the whole line: words,
// numbers, strings with blanks inside, a block comment, tabs and a directive-free mix.
std::string LongAsmLine(int nMinLength)
{
    const char* const kPiece = "\tld a,(ix+12h) \"s t\"\tjp nz,0x1F /*c d*/ ldir 3.5e+2 'q' xor a,b\t";
    std::string line;
    while (int(line.size()) < nMinLength)
        line += kPiece;
    return line;
}

// The assembler's colouring; records how much of the line each parse with runs saw.
class CAsmView : public CProbeView {
public:
    uint32_t ParseLineColors(uint32_t dwState, int nLine, ColorRun* pRuns, int& nRunCount) override
    {
        const int nLength = LineLengthAt(nLine);
        if (pRuns)
            m_seen.push_back(nLength);
        return ParseAsmLineColors(dwState, LineTextAt(nLine), nLength, pRuns, nRunCount);
    }
    std::vector<int> m_seen;
};

// The reference: its own LineLengthAt always answers the whole line, so its parser sees all.
class CWholeLineView : public CAsmView {
public:
    int LineLengthAt(int nLine) override { return GetBuffer() ? GetBuffer()->LineLength(nLine) : 0; }
};

struct ScrollCase {
    const char* name;
    int nFirstColumn;
};

const ScrollCase kScrollCases[] = {
    {"line_start", 0},
    {"inside_a_tab", 1},
    {"far_right", 150000},
    {"near_the_end", 199990},
};

void PrintTo(const ScrollCase& c, std::ostream* os) { *os << c.name; }

class LongLineRows : public testing::TestWithParam<ScrollCase> {};

TEST_P(LongLineRows, EqualAWholeLineParseAndParseOnlyWhatShows)
{
    const std::string line = LongAsmLine(200000);
    CViewHarness<CAsmView> h(line + "\nld a,b", 640, 32);
    CViewHarness<CWholeLineView> ref(line + "\nld a,b", 640, 32);
    for (CProbeView* pView : {static_cast<CProbeView*>(&h.view), static_cast<CProbeView*>(&ref.view)})
        pView->m_nFirstColumn = GetParam().nFirstColumn;
    // With the focus the selection is drawn too: part of the long line and into the next.
    h.view.m_bHasFocus = ref.view.m_bHasFocus = true;
    h.view.SetSelRange(CPoint(GetParam().nFirstColumn / 2 + 3, 0), CPoint(2, 1));
    ref.view.SetSelRange(CPoint(GetParam().nFirstColumn / 2 + 3, 0), CPoint(2, 1));

    h.view.m_seen.clear();
    EXPECT_EQ(PaintRows(h.wnd, h.view), PaintRows(ref.wnd, ref.view));
    ASSERT_FALSE(h.view.m_seen.empty());
    // The long line's parser saw the columns up to the right edge and a little more, no more.
    const int nSeen = h.view.m_seen.front();
    EXPECT_LT(nSeen, GetParam().nFirstColumn + 640 / 8 + 64);
    EXPECT_LE(h.view.RunBufferCapacity(), size_t(nSeen) + 1 + 8);
}

INSTANTIATE_TEST_SUITE_P(ViewDraw, LongLineRows, testing::ValuesIn(kScrollCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ViewDraw, RunArrayHoldsOneRunPerCharacterAndOneMore)
{
    // A line of 200 one-letter keywords between blanks gives the most runs a line can have.
    std::string line;
    for (int i = 0; i < 200; ++i)
        line += "a ";
    line += 'a';
    CViewHarness<CAsmView> h(line + "\nb", 640, 32);
    PaintRows(h.wnd, h.view);
    EXPECT_EQ(h.view.RunBufferCapacity(), line.size() + 1);
}

// The bound the run array is sized by, and the rule that lets DrawLine parse a prefix: over
// every line of up to six characters from the parser's special characters, in every start
// state, no more than length + 1 runs, and the runs of the characters up to a blank are the
// same whether the parser sees the rest of the line or not.
TEST(AsmParserContract, RunsBoundedAndBlanksEndTheLookAhead)
{
    const char kAlphabet[] = {'a', ' ', '"', '\'', '/', '*', '%', '\\', '1', 'h', '\t'};
    const int nAlphabet = int(sizeof kAlphabet);
    std::vector<ColorRun> full(16), prefix(16);
    // The colour of each character: the last run at or before it, normal text before the first.
    auto colours = [](const std::vector<ColorRun>& runs, int nRuns, int nChars) {
        std::vector<int> out(size_t(nChars), CI_NORMALTEXT);
        for (int k = 0; k < nRuns; ++k)
            for (int i = std::max(runs[size_t(k)].charPos, 0); i < nChars; ++i)
                out[size_t(i)] = runs[size_t(k)].colorIndex;
        return out;
    };
    for (int nLength = 1; nLength <= 6; ++nLength) {
        long long nTotal = 1;
        for (int i = 0; i < nLength; ++i)
            nTotal *= nAlphabet;
        std::string s(size_t(nLength), ' ');
        for (long long nCode = 0; nCode < nTotal; ++nCode) {
            long long c = nCode;
            for (int i = 0; i < nLength; ++i, c /= nAlphabet)
                s[size_t(i)] = kAlphabet[c % nAlphabet];
            for (uint32_t dwState : {0u, PARSE_LINE_COMMENT, PARSE_DIRECTIVE, PARSE_BLOCK_COMMENT, PARSE_IN_DQUOTE,
                                     PARSE_IN_SQUOTE, PARSE_DIRECTIVE | PARSE_BLOCK_COMMENT}) {
                int nFull = 0;
                ParseAsmLineColors(dwState, s.data(), nLength, full.data(), nFull);
                ASSERT_LE(nFull, nLength + 1) << '"' << s << "\" from " << dwState;
                for (int nBlank = 0; nBlank + 1 < nLength; ++nBlank) {
                    if (s[size_t(nBlank)] != ' ' && s[size_t(nBlank)] != '\t')
                        continue;
                    int nPrefix = 0;
                    ParseAsmLineColors(dwState, s.data(), nBlank + 1, prefix.data(), nPrefix);
                    ASSERT_EQ(colours(prefix, nPrefix, nBlank + 1), colours(full, nFull, nBlank + 1))
                        << '"' << s << "\" from " << dwState << " cut after " << nBlank;
                }
            }
        }
    }
}

}  // namespace
