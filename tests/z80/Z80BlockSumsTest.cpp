// The T-states sums kept per block of lines against a full recount (SumZ80Lines): random edits
// of a small source (lines and text typed and deleted, block comments opened and closed across
// block boundaries, deletes over several blocks, undo, a new text) between random ranges, with
// blocks of four lines so that every edit meets a boundary.
#include "z80/Z80BlockSums.h"

#include "editor/buffer/VantorTextBuffer.h"
#include "tests/support/BufferText.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

// Lines whose figures depend on the state they start in: comments that open and close, a
// directive continued by a final backslash, a slash inside a line comment.
const char* const kLines[] = {
    "\tld a,1",      "\tnop",           "loop:\tdjnz loop", "\tret z",       "/* from here",
    "\tld a,b */",   "*/ inc a",        "\tnop /* to",      "%define X \\",   "\tdb 1 ; a / here",
    "",              "\tjr nz,loop",    "\tld (ix+5),a",    "; only words",   "\tpush bc\\pop de",
};

std::string RandomPiece(std::mt19937& rng)
{
    std::string piece;
    for (int n = int(rng() % 3); n >= 0; --n) {
        piece += kLines[rng() % std::size(kLines)];
        if (rng() % 2)
            piece += "\r\n";
    }
    if (rng() % 4 == 0)
        piece = rng() % 2 ? "/*" : "*/";
    return piece;
}

void RandomText(std::mt19937& rng, CVantorTextBuffer& buffer)
{
    std::vector<std::string> lines;
    for (int n = 10 + int(rng() % 40); n > 0; --n)
        lines.push_back(kLines[rng() % std::size(kLines)]);
    FillBuffer(buffer, lines);
}

CPoint RandomPosition(std::mt19937& rng, const CVantorTextBuffer& buffer)
{
    const int nLine = int(rng() % unsigned(buffer.LineCount()));
    return CPoint(int(rng() % unsigned(buffer.LineLength(nLine) + 1)), nLine);
}

void RandomEdit(std::mt19937& rng, CVantorTextBuffer& buffer)
{
    int nEndLine = 0, nEndChar = 0;
    const CPoint pt = RandomPosition(rng, buffer);
    switch (rng() % 8) {
    case 0:
    case 1:
    case 2:
        buffer.InsertString(nullptr, pt.y, pt.x, RandomPiece(rng), nEndLine, nEndChar);
        break;
    case 3:
    case 4: {
        // Up to a dozen lines on: over one boundary of four-line blocks or several.
        const int nToLine = std::min(buffer.LineCount() - 1, pt.y + int(rng() % 12));
        const int nToChar = int(rng() % unsigned(buffer.LineLength(nToLine) + 1));
        if (nToLine > pt.y || nToChar > pt.x)
            buffer.DeleteRange(nullptr, pt.y, pt.x, nToLine, nToChar);
        break;
    }
    case 5: {
        CPoint ptCaret;
        buffer.UndoStep(ptCaret);
        break;
    }
    case 6:
        // A comment opened or closed at a line's start changes the state of every line below.
        buffer.InsertString(nullptr, pt.y, 0, rng() % 2 ? "/* " : "*/ ", nEndLine, nEndChar);
        break;
    default:
        if (rng() % 8 == 0)
            RandomText(rng, buffer);
        break;
    }
}

class Z80BlockSumsProperty : public testing::TestWithParam<unsigned> {};

TEST_P(Z80BlockSumsProperty, EqualsAFullRecountAfterEveryEdit)
{
    std::mt19937 rng(GetParam());
    CVantorTextBuffer buffer;
    RandomText(rng, buffer);
    CZ80BlockSums sums(buffer, 4);
    for (int nStep = 0; nStep < 300; ++nStep) {
        RandomEdit(rng, buffer);
        for (int nQuery = 0; nQuery < 4; ++nQuery) {
            const int nLines = buffer.LineCount();
            int nFirst = int(rng() % unsigned(nLines));
            int nLast = int(rng() % unsigned(nLines));
            if (nQuery == 0) {
                nFirst = 0;
                nLast = nLines - 1;  // the whole text, as Select All asks
            }
            if (nLast < nFirst)
                std::swap(nFirst, nLast);
            const uint32_t dwStart = Z80StateAfterLines(buffer, 0, nFirst - 1, 0);
            ASSERT_EQ(sums.Sum(nFirst, nLast, dwStart), SumZ80Lines(buffer, nFirst, nLast, dwStart))
                << "step " << nStep << ", lines " << nFirst << ".." << nLast << " of " << nLines;
        }
    }
    buffer.ReleaseAll();
}

INSTANTIATE_TEST_SUITE_P(Seeds, Z80BlockSumsProperty, testing::Values(1u, 2u, 3u, 27u, 4096u, 65537u),
                         [](const auto& info) { return "seed_" + std::to_string(info.param); });

// What the cache is for: moving the end of a whole-text selection reads no block again, an edit
// reads its own block again, and a comment opened above reads again every block below it.
TEST(Z80BlockSums, ReadsAgainOnlyTheBlocksAnEditOrAStateChangeReaches)
{
    CVantorTextBuffer buffer;
    std::vector<std::string> lines(400, "\tnop");
    FillBuffer(buffer, lines);
    CZ80BlockSums sums(buffer, 16);
    const int nLast = buffer.LineCount() - 1;
    EXPECT_EQ(sums.Sum(0, nLast, 0).nInstructions, 400);
    const int64_t nFirstFill = sums.BlocksSummed();
    EXPECT_EQ(nFirstFill, 400 / 16);
    for (int k = 1; k <= 40; ++k)
        EXPECT_EQ(sums.Sum(0, nLast - k, 0).nInstructions, 400 - k);
    EXPECT_EQ(sums.BlocksSummed(), nFirstFill) << "the end moved: head and tail only";

    int nEndLine = 0, nEndChar = 0;
    buffer.InsertString(nullptr, 200, 1, "ret z\r\n\t", nEndLine, nEndChar);
    EXPECT_EQ(sums.Sum(0, buffer.LineCount() - 1, 0), SumZ80Lines(buffer, 0, buffer.LineCount() - 1, 0));
    EXPECT_EQ(sums.BlocksSummed(), nFirstFill + 1) << "one block holds the edit";

    buffer.InsertString(nullptr, 100, 0, "/*", nEndLine, nEndChar);
    const CZ80Sum commented = sums.Sum(0, buffer.LineCount() - 1, 0);
    EXPECT_EQ(commented, SumZ80Lines(buffer, 0, buffer.LineCount() - 1, 0));
    EXPECT_EQ(commented.nInstructions, 100) << "everything below the comment's start counts nothing";
    EXPECT_GE(sums.BlocksSummed(), nFirstFill + 1 + (400 - 100) / 16);
    buffer.ReleaseAll();
}

}  // namespace
