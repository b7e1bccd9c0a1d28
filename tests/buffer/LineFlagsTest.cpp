// Line flags: setting and moving bookmarks, finding flagged lines, and the mark searches that wrap.
#include "editor/buffer/VantorTextBuffer.h"
#include "tests/support/BufferText.h"
#include "tests/support/RecordingView.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

using Lines = std::vector<std::string>;

namespace {

// Checks the flag bits a text buffer keeps per line: how they are set, moved between lines,
// searched for and carried along by edits. The fixture holds a buffer of twenty lines with a
// recording view attached, and its setup empties the view's log, so a test sees just the
// notifications of its own calls. Tests change flags through ChangeLineFlag, then compare the
// flags, the search results and the log. MarkSearch reuses the fixture for a table of wrapping
// searches. The last test works without the fixture, on a buffer loaded from a file, because
// loaded lines start with no flags stored.
class LineFlags : public testing::Test {
protected:
    void SetUp() override
    {
        m_buf.AttachView(&m_view);
        std::vector<std::string> lines;
        for (int i = 0; i < 20; ++i)
            lines.push_back("line " + std::to_string(i));
        FillBuffer(m_buf, lines);
        m_view.TakeLog();
    }
    void TearDown() override
    {
        EXPECT_EQ(m_buf.CheckInvariants(), "");
        // m_view is declared after m_buf and so is destroyed first; detaching here keeps the
        // buffer from holding a pointer to a dead view.
        m_buf.DetachView(&m_view);
        m_buf.ReleaseAll();
    }
    // Gives every line that has any bit of dwFlag, in ascending order. It reads line by line
    // instead of calling FindLineWithFlag, which reports one line only and is itself under test.
    std::vector<int> LinesWith(uint32_t dwFlag) const
    {
        std::vector<int> found;
        for (int i = 0; i < m_buf.LineCount(); ++i)
            if (m_buf.LineFlags(i) & dwFlag)
                found.push_back(i);
        return found;
    }

    CModifiedLogBuffer m_buf;
    CRecordingView m_view{"v"};
};

TEST_F(LineFlags, ValuesThatAreNotOneBitDoNothing)
{
    // No bit, the two lowest bits together, and two named flags together. Each is refused by both
    // the plain and the exclusive form, and a search for it finds nothing.
    for (uint32_t dwFlag : {0u, 3u, LINEFLAG_MARK | LINEFLAG_ARROW}) {
        m_buf.ChangeLineFlag(4, dwFlag, true, false);
        m_buf.ChangeLineFlag(4, dwFlag, true, true);
        EXPECT_EQ(m_buf.LineFlags(4), 0u) << dwFlag;
        EXPECT_EQ(m_buf.FindLineWithFlag(dwFlag), -1) << dwFlag;
    }
    EXPECT_EQ(m_view.TakeLog(), Lines{});
}

TEST_F(LineFlags, SetAndClearNotifyOnlyOnChange)
{
    m_buf.ChangeLineFlag(5, LINEFLAG_MARK, true, false);
    m_buf.ChangeLineFlag(5, LINEFLAG_MARK, true, false);   // already set
    m_buf.ChangeLineFlag(6, LINEFLAG_MARK, false, false);  // not set
    // A second bit on the same line. The last call then clears the mark alone, so bookmark 2 is
    // what remains. Of the five calls the first, fourth and fifth change something, which gives
    // the three log entries.
    m_buf.ChangeLineFlag(5, LineFlagBookmark(2), true, false);
    m_buf.ChangeLineFlag(5, LINEFLAG_MARK, false, true);
    EXPECT_EQ(m_buf.LineFlags(5), LineFlagBookmark(2));
    EXPECT_EQ(m_view.TakeLog(), (Lines{
                                    "changed src=0 hints=0x0300 line=5 ctx=0",
                                    "changed src=0 hints=0x0300 line=5 ctx=0",
                                    "changed src=0 hints=0x0300 line=5 ctx=0",
                                }));
    EXPECT_FALSE(m_buf.IsModified()) << "flags are not part of the text";
    EXPECT_EQ(m_buf.UndoRecordCount(), 0);
}

TEST_F(LineFlags, ExclusiveSetMovesTheBookmark)
{
    m_buf.ChangeLineFlag(2, LineFlagBookmark(4), true, true);
    m_buf.ChangeLineFlag(2, LINEFLAG_MARK, true, false);
    m_view.TakeLog();

    m_buf.ChangeLineFlag(10, LineFlagBookmark(4), true, true);

    // The order is part of the check: the old line is cleared and reported first, then the new
    // line. With a view that redraws one line per notification, both lines need their own entry.
    EXPECT_EQ(m_view.TakeLog(), (Lines{
                                    "changed src=0 hints=0x0300 line=2 ctx=0",
                                    "changed src=0 hints=0x0300 line=10 ctx=0",
                                }));
    EXPECT_EQ(m_buf.LineFlags(2), LINEFLAG_MARK) << "only the moved bit leaves line 2";
    EXPECT_EQ(m_buf.LineFlags(10), LineFlagBookmark(4));
}

TEST_F(LineFlags, ExclusiveSetOnTheLineThatHasItDoesNothing)
{
    m_buf.ChangeLineFlag(7, LineFlagBookmark(1), true, true);
    m_view.TakeLog();
    // The line found to carry the bit is the target itself. Clearing it and setting it again would
    // end in the same state but show up as two log entries.
    m_buf.ChangeLineFlag(7, LineFlagBookmark(1), true, true);
    EXPECT_EQ(m_view.TakeLog(), Lines{});
    EXPECT_EQ(LinesWith(LineFlagBookmark(1)), std::vector<int>{7});
}

TEST_F(LineFlags, ExclusiveSetClearsOnlyTheFirstLineCarryingTheBit)
{
    // Plain sets put the same bit on three lines. The exclusive set on 11 then clears the lowest,
    // 3, and leaves 9 and 14, so exclusive does not mean that one line is left with the bit.
    for (int nLine : {3, 9, 14})
        m_buf.ChangeLineFlag(nLine, LINEFLAG_MARK, true, false);
    m_view.TakeLog();
    m_buf.ChangeLineFlag(11, LINEFLAG_MARK, true, true);
    EXPECT_EQ(LinesWith(LINEFLAG_MARK), (std::vector<int>{9, 11, 14}));
    EXPECT_EQ(m_view.TakeLog(), (Lines{
                                    "changed src=0 hints=0x0300 line=3 ctx=0",
                                    "changed src=0 hints=0x0300 line=11 ctx=0",
                                }));
}

TEST_F(LineFlags, ExclusiveClearTouchesOnlyItsLine)
{
    m_buf.ChangeLineFlag(3, LINEFLAG_MARK, true, false);
    m_buf.ChangeLineFlag(8, LINEFLAG_MARK, true, false);
    m_view.TakeLog();
    m_buf.ChangeLineFlag(8, LINEFLAG_MARK, false, true);
    EXPECT_EQ(LinesWith(LINEFLAG_MARK), std::vector<int>{3});
    EXPECT_EQ(m_view.TakeLog(), Lines{"changed src=0 hints=0x0300 line=8 ctx=0"});
}

TEST_F(LineFlags, FindLineWithFlagGivesTheLowestLine)
{
    EXPECT_EQ(m_buf.FindLineWithFlag(LINEFLAG_MARK), -1);
    m_buf.ChangeLineFlag(12, LINEFLAG_MARK, true, false);
    m_buf.ChangeLineFlag(4, LINEFLAG_MARK, true, false);
    m_buf.ChangeLineFlag(0, LineFlagBookmark(9), true, true);
    EXPECT_EQ(m_buf.FindLineWithFlag(LINEFLAG_MARK), 4);
    EXPECT_EQ(m_buf.FindLineWithFlag(LINEFLAG_BOOKMARK_9), 0);
    EXPECT_EQ(m_buf.FindLineWithFlag(LineFlagBookmark(8)), -1);
    EXPECT_EQ(m_buf.FindLineWithFlag(LINEFLAG_MARK | LINEFLAG_BOOKMARK_9), -1);
}

// One text of twenty lines with marks on the given lines; nNext and nPrev are the results expected
// when searching from nFrom, -1 where there is no mark.
struct MarkSearchCase {
    const char* name;
    std::vector<int> marks;
    int nFrom;
    int nNext;
    int nPrev;
};

void PrintTo(const MarkSearchCase& c, std::ostream* os) { *os << c.name; }

// A search starts beside nFrom and reaches nFrom itself last. With marks on 3 and 8, going back
// from 3 passes 2 to 0, wraps to 19 and stops at 8; with the single mark 5, both directions come
// round to 5 again.
const MarkSearchCase kMarkSearchCases[] = {
    {"from_last_line_wraps", {3, 8}, 19, 3, 8},
    {"from_first_line", {3, 8}, 0, 3, 8},
    {"from_a_mark_skips_it", {3, 8}, 3, 8, 8},
    {"from_the_other_mark", {3, 8}, 8, 3, 3},
    {"between_marks", {3, 8}, 5, 8, 3},
    {"unmarked_start_line_counts", {3, 8}, 4, 8, 3},
    {"only_mark_is_the_start", {5}, 5, 5, 5},
    {"only_mark_elsewhere", {5}, 12, 5, 5},
    {"mark_on_first_and_last", {0, 19}, 0, 19, 19},
    {"none", {}, 7, -1, -1},
};

// LineFlags already derives from testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would add a second Test base.
class MarkSearch : public LineFlags, public testing::WithParamInterface<MarkSearchCase> {};

TEST_P(MarkSearch, NextAndPrevWrap)
{
    const MarkSearchCase& c = GetParam();
    // Set without the exclusive argument, or each mark would clear the one before it.
    for (int nLine : c.marks)
        m_buf.ChangeLineFlag(nLine, LINEFLAG_MARK, true, false);
    // Other flags are not marks.
    m_buf.ChangeLineFlag(1, LineFlagBookmark(0), true, true);
    m_buf.ChangeLineFlag(10, LINEFLAG_ARROW, true, false);
    EXPECT_EQ(m_buf.NextBookmarkedLine(c.nFrom), c.nNext);
    EXPECT_EQ(m_buf.PrevBookmarkedLine(c.nFrom), c.nPrev);
}

INSTANTIATE_TEST_SUITE_P(LineFlags, MarkSearch, testing::ValuesIn(kMarkSearchCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LineFlags, FlagsFollowTheirLinesThroughEdits)
{
    m_buf.ChangeLineFlag(6, LINEFLAG_MARK, true, false);
    int nEndLine, nEndChar;
    // Two line breaks above the mark move it from 6 to 8. The deletion that follows takes three
    // whole lines from the top and brings it to 5.
    ASSERT_TRUE(m_buf.InsertString(nullptr, 2, 0, "new\r\nlines\r\n", nEndLine, nEndChar));
    EXPECT_EQ(m_buf.FindLineWithFlag(LINEFLAG_MARK), 8);
    ASSERT_TRUE(m_buf.DeleteRange(nullptr, 0, 0, 3, 0));
    EXPECT_EQ(m_buf.FindLineWithFlag(LINEFLAG_MARK), 5);
    EXPECT_EQ(BufferLines(m_buf)[5], "line 6");
}

// A loaded text keeps no flags until a line gets one; from then on they follow the lines, a
// line joined into another takes its flags with it, and the next load starts without any.
TEST(LoadedLineFlags, FollowTheirLinesOnceTheFirstIsSet)
{
    std::string bytes;
    for (int i = 0; i < 5000; ++i)
        bytes += "\tld a," + std::to_string(i) + "\n";
    CTempDir dir;
    ASSERT_TRUE(dir.IsValid());
    ASSERT_TRUE(WriteFileBytes(dir / "f.kas", bytes));
    CVantorTextBuffer buf;
    ASSERT_TRUE(buf.LoadFile((dir / "f.kas").c_str()));
    buf.ChangeLineFlag(4000, LINEFLAG_MARK, true, false);
    buf.ChangeLineFlag(4001, LineFlagBookmark(3), true, true);
    buf.ChangeLineFlag(10, LINEFLAG_ERROR, true, false);
    int nEndLine, nEndChar;
    ASSERT_TRUE(buf.InsertString(nullptr, 20, 3, "x\r\ny\r\nz", nEndLine, nEndChar));
    EXPECT_EQ(buf.FindLineWithFlag(LINEFLAG_MARK), 4002);
    EXPECT_EQ(buf.FindLineWithFlag(LineFlagBookmark(3)), 4003);
    EXPECT_EQ(buf.FindLineWithFlag(LINEFLAG_ERROR), 10);
    EXPECT_EQ(buf.LineFlags(21), 0u) << "an inserted line";
    EXPECT_EQ(buf.LineText(4002), "\tld a,4000");
    // Joining 4002 and 4003: the first keeps its flags, the second's go with it.
    ASSERT_TRUE(buf.DeleteRange(nullptr, 4002, 5, 4003, 5));
    EXPECT_EQ(buf.LineFlags(4002), LINEFLAG_MARK);
    EXPECT_EQ(buf.FindLineWithFlag(LineFlagBookmark(3)), -1);
    EXPECT_EQ(buf.LineText(4003), "\tld a,4002");
    ASSERT_TRUE(buf.DeleteRange(nullptr, 0, 0, 11, 0));
    EXPECT_EQ(buf.FindLineWithFlag(LINEFLAG_ERROR), -1);
    EXPECT_EQ(buf.FindLineWithFlag(LINEFLAG_MARK), 3991);
    EXPECT_EQ(buf.CheckInvariants(), "");

    // Loads into the same buffer while the mark is still set, so flags left over from the old text
    // would show in the loop.
    ASSERT_TRUE(buf.LoadFile((dir / "f.kas").c_str()));
    for (int i = 0; i < buf.LineCount(); ++i)
        ASSERT_EQ(buf.LineFlags(i), 0u) << "line " << i << " after a new load";
    // The first flag after a load goes to the highest index there is, the edge of whatever holds
    // the flags.
    buf.ChangeLineFlag(buf.LineCount() - 1, LINEFLAG_MARK, true, false);
    EXPECT_EQ(buf.FindLineWithFlag(LINEFLAG_MARK), buf.LineCount() - 1);
}

}  // namespace
