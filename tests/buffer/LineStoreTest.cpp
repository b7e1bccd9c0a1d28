// The line store: raw insertion and deletion, their notifications, line capacities, copying a
// range, the refusals of a read-only buffer, and the gap array under the lines and the views'
// caches.
#include "editor/buffer/VantorTextBuffer.h"
#include "tests/support/BufferText.h"
#include "tests/support/RecordingView.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <random>

#include <sys/mman.h>

using namespace std::string_literals;
using Lines = std::vector<std::string>;

namespace {

// Exercises the buffer's basic edits and the storage under them. In the fixture tests Fill sets a
// known text and empties the view's log; an edit follows, and the lines, the reported end, the
// notification and the calls logged by the buffer are compared. TakeLog and TakeCalls hand over
// what has gathered since the last call, so where they are called decides what a check covers.
// Tables of cases derive from the fixture and get a fresh buffer per row. The arena, the growth
// rule and the gap array are also tested on their own, without a buffer.
class LineStore : public testing::Test {
protected:
    void SetUp() override { m_buf.AttachView(&m_view); }
    void TearDown() override
    {
        EXPECT_EQ(m_buf.CheckInvariants(), "");
        // The view is the later member and is destroyed before the buffer, so it has to be
        // detached while both exist.
        m_buf.DetachView(&m_view);
        m_buf.ReleaseAll();
    }
    void Fill(std::string_view text, EolStyle style = EOL_DOS)
    {
        // FillBuffer notifies the attached view; the log is emptied afterwards so that it starts
        // with the edit under test.
        FillBuffer(m_buf, text, style);
        m_view.TakeLog();
    }

    CModifiedLogBuffer m_buf;
    CRecordingView m_view{"v"};
};

// ---- InsertRaw: where the inserted text breaks lines -------------------------------------------

struct InsertCase {
    const char* name;
    const char* initial;  // lines separated by LF
    int nLine, nChar;
    std::string text;
    Lines expected;
    CPoint end;  // (character, line)
    // In the table, 0x0101 goes with text that breaks no line and 0x0003 with text that adds at
    // least one line.
    unsigned nHints;
};

// googletest finds this overload by argument type and prints the case name in a failure, in place
// of the raw bytes of the struct.
void PrintTo(const InsertCase& c, std::ostream* os) { *os << c.name; }

const InsertCase kInsertCases[] = {
    {"worked_example", "xyz", 0, 2, "a\r\nb\rc\nd", {"xya", "b", "c\ndz"}, {3, 2}, 0x0003},
    {"plain_text_one_line", "xyz", 0, 1, "ab", {"xabyz"}, {3, 0}, 0x0101},
    {"empty_text_still_notifies", "xyz", 0, 1, "", {"xyz"}, {1, 0}, 0x0101},
    {"lone_lf_is_a_character", "xyz", 0, 1, "\n", {"x\nyz"}, {2, 0}, 0x0101},
    {"lone_cr_breaks", "xyz", 0, 1, "\r", {"x", "yz"}, {0, 1}, 0x0003},
    {"cr_lf_breaks_once", "xyz", 0, 1, "\r\n", {"x", "yz"}, {0, 1}, 0x0003},
    {"two_crs_make_an_empty_line", "xyz", 0, 1, "\r\r", {"x", "", "yz"}, {0, 2}, 0x0003},
    {"lf_cr_is_char_then_break", "xyz", 0, 1, "\n\r", {"x\n", "yz"}, {0, 1}, 0x0003},
    {"cr_lf_lf_keeps_second_lf", "xyz", 0, 1, "\r\n\n", {"x", "\nyz"}, {1, 1}, 0x0003},
    {"two_cr_lf_pairs", "xyz", 0, 1, "a\r\n\r\nb", {"xa", "", "byz"}, {1, 2}, 0x0003},
    {"at_line_end", "xyz", 0, 3, "ab", {"xyzab"}, {5, 0}, 0x0101},
    {"break_at_line_end", "xyz", 0, 3, "\r", {"xyz", ""}, {0, 1}, 0x0003},
    {"break_at_line_start", "xyz", 0, 0, "\r\n", {"", "xyz"}, {0, 1}, 0x0003},
    {"zero_byte_is_a_character", "xyz", 0, 1, "a\0b"s, {"xa\0byz"s}, {4, 0}, 0x0101},
    {"zero_byte_after_break", "xyz", 0, 1, "\r\0"s, {"x", "\0yz"s}, {1, 1}, 0x0003},
    {"into_middle_line", "one\ntwo\nthree", 1, 1, "A\rB", {"one", "tA", "Bwo", "three"}, {1, 2}, 0x0003},
    {"into_empty_buffer", "", 0, 0, "ld a,b\r\nret", {"ld a,b", "ret"}, {3, 1}, 0x0003},
};

class InsertRawCases : public LineStore, public testing::WithParamInterface<InsertCase> {};

TEST_P(InsertRawCases, SplitsLinesAndReportsEnd)
{
    const InsertCase& c = GetParam();
    Fill(c.initial);
    // -7 is no possible position, so an output that is not written fails the comparison.
    int nEndLine = -7, nEndChar = -7;
    ASSERT_TRUE(m_buf.InsertRaw(&m_view, c.nLine, c.nChar, c.text, nEndLine, nEndChar));
    EXPECT_EQ(BufferLines(m_buf), c.expected);
    // CPoint takes the character first and the line second, the reverse of the argument order of
    // InsertRaw.
    EXPECT_EQ(FormatPoint(CPoint(nEndChar, nEndLine)), FormatPoint(c.end));
    const std::string expectedLog = "changed src=v hints=" + FormatHints(c.nHints) + " line=" +
                                    std::to_string(c.nLine) + " ctx=insert" + FormatPoint({c.nChar, c.nLine}) +
                                    "-" + FormatPoint(c.end);
    EXPECT_EQ(m_view.TakeLog(), Lines{expectedLog});
    // One entry, for empty text as well: inserting nothing still marks the buffer as modified and
    // still notifies.
    EXPECT_EQ(m_buf.TakeCalls(), "T");
    EXPECT_TRUE(m_buf.IsModified());
    EXPECT_EQ(m_buf.UndoRecordCount(), 0) << "raw insertion records nothing";
}

// The case name becomes part of the test name, which googletest limits to letters, digits and
// underscores and requires to be unique within the table.
INSTANTIATE_TEST_SUITE_P(InsertRaw, InsertRawCases, testing::ValuesIn(kInsertCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LineStore, InsertKeepsFlagsOnSplitLineAndGivesNewLinesNone)
{
    Fill("aa\nbb\ncc");
    m_buf.ChangeLineFlag(1, LINEFLAG_MARK, true, false);
    m_buf.ChangeLineFlag(2, LineFlagBookmark(3), true, true);
    int nEndLine, nEndChar;
    ASSERT_TRUE(m_buf.InsertRaw(nullptr, 1, 1, "x\r\ny\r\nz", nEndLine, nEndChar));
    EXPECT_EQ(BufferLines(m_buf), (Lines{"aa", "bx", "y", "zb", "cc"}));
    const std::vector<uint32_t> flags = {m_buf.LineFlags(0), m_buf.LineFlags(1), m_buf.LineFlags(2),
                                         m_buf.LineFlags(3), m_buf.LineFlags(4)};
    EXPECT_EQ(flags, (std::vector<uint32_t>{0, LINEFLAG_MARK, 0, 0, LineFlagBookmark(3)}));
}

TEST_F(LineStore, TextTakenFromItsOwnLineIsInsertedWhole)
{
    // The text points into the line it goes into, before and behind the insertion point.
    FillBuffer(m_buf, Lines{"abcdefgh"});
    int nEndLine, nEndChar;
    // Inserts "efg" at 2. Text read only after the line was cut or its block moved would no longer
    // be "efg", so the result shows that it was taken in time.
    ASSERT_TRUE(m_buf.InsertRaw(nullptr, 0, 2, m_buf.LineText(0).substr(4, 3), nEndLine, nEndChar));
    EXPECT_EQ(m_buf.LineText(0), "abefgcdefgh");
    // Here the source, "abef", lies before the insertion point. The end is 9 + 4 = 13.
    ASSERT_TRUE(m_buf.InsertRaw(nullptr, 0, 9, m_buf.LineText(0).substr(0, 4), nEndLine, nEndChar));
    EXPECT_EQ(m_buf.LineText(0), "abefgcdefabefgh");
    EXPECT_EQ(nEndChar, 13);
}

TEST_F(LineStore, CaretAtInsertionPointStaysBeforeNewText)
{
    Fill("ld a,b");
    // One caret at the insertion point, one behind it and one at the line end. Only those behind
    // it move: character 4 is one past the insertion, so it lands on the new line at 2 + 1 = 3.
    m_view.m_positions = {ParseCaret("ld |a,b").caret, ParseCaret("ld a|,b").caret, ParseCaret("ld a,b|").caret};
    int nEndLine, nEndChar;
    ASSERT_TRUE(m_buf.InsertRaw(&m_view, 0, 3, "(hl)\r\n  ", nEndLine, nEndChar));
    ASSERT_EQ(BufferText(m_buf), "ld (hl)\n  a,b");
    EXPECT_EQ(WithCaret(m_buf, m_view.m_positions[0]), "ld |(hl)\n  a,b");
    EXPECT_EQ(WithCaret(m_buf, m_view.m_positions[1]), "ld (hl)\n  a|,b");
    EXPECT_EQ(WithCaret(m_buf, m_view.m_positions[2]), "ld (hl)\n  a,b|");
}

TEST_F(LineStore, SetModifiedIsCalledOnlyWhileNotModified)
{
    Fill("abc");
    int nEndLine, nEndChar;
    ASSERT_TRUE(m_buf.InsertRaw(nullptr, 0, 0, "1", nEndLine, nEndChar));
    ASSERT_TRUE(m_buf.InsertRaw(nullptr, 0, 0, "2", nEndLine, nEndChar));
    ASSERT_TRUE(m_buf.DeleteRaw(nullptr, 0, 0, 0, 1));
    // The first insertion makes the one call; the second insertion and the deletion find the
    // buffer already modified.
    EXPECT_EQ(m_buf.TakeCalls(), "T");
}

// ---- DeleteRaw ---------------------------------------------------------------------------------

TEST_F(LineStore, DeleteAcrossLinesJoinsAndMovesPositions)
{
    Fill("aaaaaa\nbbbbbb\ncccccc\ndddddd\neeeeee\nffffff");
    // Each line gets a bookmark bit of its own, so the check after the join can tell whose flags
    // survived.
    for (int i = 0; i < 6; ++i)
        m_buf.ChangeLineFlag(i, LineFlagBookmark(i), true, true);
    m_view.TakeLog();
    m_view.m_positions = {{5, 4}, {4, 3}, {1, 1}, {4, 1}, {1, 4}, {0, 5}, {3, 0}};

    ASSERT_TRUE(m_buf.DeleteRaw(&m_view, 1, 3, 4, 2));

    EXPECT_EQ(BufferLines(m_buf), (Lines{"aaaaaa", "bbbeeee", "ffffff"}));
    EXPECT_EQ(m_view.TakeLog(), Lines{"changed src=v hints=0x0003 line=1 ctx=delete(3,1)-(2,4)"});
    std::vector<std::string> moved;
    for (const CPoint& p : m_view.m_positions)
        moved.push_back(FormatPoint(p));
    EXPECT_EQ(moved, (Lines{"(6,1)", "(3,1)", "(1,1)", "(3,1)", "(3,1)", "(0,2)", "(3,0)"}));
    // The joined line keeps its own flags; those of the removed lines are gone.
    EXPECT_EQ(m_buf.LineFlags(1), LineFlagBookmark(1));
    EXPECT_EQ(m_buf.LineFlags(2), LineFlagBookmark(5));
    EXPECT_EQ(m_buf.FindLineWithFlag(LineFlagBookmark(4)), -1);
    EXPECT_EQ(m_buf.TakeCalls(), "T");
}

struct DeleteCase {
    const char* name;
    const char* initial;
    int nStartLine, nStartChar, nEndLine, nEndChar;
    Lines expected;
    // 0x0101 when start and end are on the same line, 0x0003 when the range crosses a line break.
    unsigned nHints;
};

void PrintTo(const DeleteCase& c, std::ostream* os) { *os << c.name; }

// The end is exclusive: 2 to 5 of "abcdefgh" removes "cde". To remove a whole line with its break,
// the range ends at character 0 of the next line. Deleting everything leaves one empty line, not
// an empty list.
const DeleteCase kDeleteCases[] = {
    {"inside_one_line", "abcdefgh", 0, 2, 0, 5, {"abfgh"}, 0x0101},
    {"empty_range_still_notifies", "abc", 0, 1, 0, 1, {"abc"}, 0x0101},
    {"line_break_only", "ab\ncd", 0, 2, 1, 0, {"abcd"}, 0x0003},
    {"to_end_of_last_line", "ab\ncd\nef", 0, 1, 2, 2, {"a"}, 0x0003},
    {"everything", "ab\ncd\nef", 0, 0, 2, 2, {""}, 0x0003},
    {"whole_line_with_break", "ab\ncd\nef", 1, 0, 2, 0, {"ab", "ef"}, 0x0003},
};

class DeleteRawCases : public LineStore, public testing::WithParamInterface<DeleteCase> {};

TEST_P(DeleteRawCases, RemovesRange)
{
    const DeleteCase& c = GetParam();
    Fill(c.initial);
    ASSERT_TRUE(m_buf.DeleteRaw(&m_view, c.nStartLine, c.nStartChar, c.nEndLine, c.nEndChar));
    EXPECT_EQ(BufferLines(m_buf), c.expected);
    const std::string expectedLog = "changed src=v hints=" + FormatHints(c.nHints) + " line=" +
                                    std::to_string(c.nStartLine) + " ctx=delete" +
                                    FormatPoint({c.nStartChar, c.nStartLine}) + "-" +
                                    FormatPoint({c.nEndChar, c.nEndLine});
    EXPECT_EQ(m_view.TakeLog(), Lines{expectedLog});
    // Holds for the empty range too, which changes no character.
    EXPECT_TRUE(m_buf.IsModified());
    EXPECT_EQ(m_buf.UndoRecordCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(DeleteRaw, DeleteRawCases,
                         testing::ValuesIn(kDeleteCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LineStore, DeleteKeepsZeroBytesOutsideTheRange)
{
    FillBuffer(m_buf, Lines{"a\0b\0c"s, "\0d"s});
    // Keeps "a\0" of the first line and "d" of the second. Both kept and removed parts contain
    // zero bytes, so the work must go by lengths and not by a terminator.
    ASSERT_TRUE(m_buf.DeleteRaw(nullptr, 0, 2, 1, 1));
    EXPECT_EQ(BufferLines(m_buf), Lines{"a\0d"s});
}

// ---- Line capacities ---------------------------------------------------------------------------

TEST_F(LineStore, NewLineCapacityIsNextMultipleOf16Above)
{
    // The rule is (length / 16 + 1) * 16. A length that is itself a multiple of 16 gets a further
    // block: 16 gives 32, while 15 still gives 16. For 100 it is (6 + 1) * 16 = 112.
    const std::pair<int, int> cases[] = {{0, 16}, {1, 16}, {15, 16}, {16, 32}, {17, 32}, {31, 32}, {32, 48}, {100, 112}};
    m_buf.CreateEmpty(EOL_DOS);
    EXPECT_EQ(m_buf.LineCapacity(0), 16) << "the empty line of a new text";
    for (const auto& [nLength, nCapacity] : cases) {
        const std::string text(size_t(nLength), 'q');
        m_buf.InsertLine(text.c_str(), nLength, -1);
        EXPECT_EQ(m_buf.LineCapacity(m_buf.LineCount() - 1), nCapacity) << "length " << nLength;
    }
}

struct AppendCase {
    int nInitial;  // the line is created with this many characters
    int nAppend;
    int nCapacity;
};

TEST_F(LineStore, AppendGrowsOnlyWhenTheBlockIsTooSmall)
{
    // The block is replaced only when the new length exceeds its capacity, and then sized by the
    // rule for new lines. 47 + 2 = 49 does not fit in 48 and gives (49 / 16 + 1) * 16 = 64, but 40
    // + 8 fills 48 and stays.
    const AppendCase cases[] = {
        {10, 6, 16},   // fills the block exactly, in place
        {15, 1, 16},
        {10, 7, 32},   // (17 / 16 + 1) * 16
        {16, 16, 32},  // 32 characters in the block of 32 a 16-character line was created with
        {16, 17, 48},
        {0, 40, 48},
        {20, 0, 32},
        {40, 8, 48},
        {47, 2, 64},
    };
    for (const AppendCase& c : cases) {
        CVantorTextBuffer buf;
        const std::string initial(size_t(c.nInitial), 'a'), more(size_t(c.nAppend), 'b');
        FillBuffer(buf, Lines{"", initial});
        // The expected capacities count on this starting block, so a wrong one stops the test
        // here.
        ASSERT_EQ(buf.LineCapacity(1), TextLine::CapacityFor(c.nInitial));
        buf.AppendToLine(1, more.c_str(), c.nAppend);
        EXPECT_EQ(buf.LineLength(1), c.nInitial + c.nAppend);
        EXPECT_EQ(buf.LineCapacity(1), c.nCapacity) << c.nInitial << " + " << c.nAppend;
        buf.ReleaseAll();
    }
}

TEST_F(LineStore, InsertionGrowsTheLineTheWayAppendingDoes)
{
    // The tail is cut off, the text appended, then the tail appended again: 0 + 2 fits in 16,
    // then 2 + 14 fills the block exactly.
    Fill(std::string(14, 't'));
    int nEndLine, nEndChar;
    ASSERT_TRUE(m_buf.InsertRaw(nullptr, 0, 0, "ab", nEndLine, nEndChar));
    EXPECT_EQ(m_buf.LineLength(0), 16);
    // A line created with 16 characters would have 32. This one got there by growing, and 16
    // characters still fit, so length alone does not determine the capacity.
    EXPECT_EQ(m_buf.LineCapacity(0), 16);

    // A new line made from a 16-character segment is created with 16 characters.
    ASSERT_TRUE(m_buf.InsertRaw(nullptr, 0, 16, "\r" + std::string(16, 'n'), nEndLine, nEndChar));
    EXPECT_EQ(m_buf.LineLength(1), 16);
    EXPECT_EQ(m_buf.LineCapacity(1), 32);
}

TEST_F(LineStore, DeletingNeverShrinksTheBlock)
{
    Fill(std::string(40, 'x') + "\n" + std::string(70, 'y'));
    ASSERT_EQ(m_buf.LineCapacity(0), 48);
    ASSERT_TRUE(m_buf.DeleteRaw(nullptr, 0, 2, 0, 40));
    EXPECT_EQ(m_buf.LineCapacity(0), 48);
    ASSERT_TRUE(m_buf.DeleteRaw(nullptr, 0, 0, 1, 60));
    EXPECT_EQ(m_buf.LineLength(0), 10);
    EXPECT_EQ(m_buf.LineCapacity(0), 48) << "the first line's block takes the joined text";
}

TEST_F(LineStore, LoadedLinesHaveRoomForExactlyTheirLengthAndMoveWhenTheyGrow)
{
    // Empty, short, a block's worth of 16, and longer than the arena's largest block.
    const int kLengths[] = {0, 1, 15, 16, 100, CLineArena::kLargestBlock + 1};
    std::string bytes;
    // Each line is filled with a letter derived from its length, such as 'p' for 15 and 'q' for
    // 16, so a byte that strays into a neighbour is visible.
    for (int nLength : kLengths)
        bytes += std::string(size_t(nLength), char('a' + nLength % 26)) + "\r\n";
    // The last line has no break after it, which is why the count below is one more than the
    // table.
    bytes += "last";
    CTempDir dir;
    ASSERT_TRUE(dir.IsValid());
    ASSERT_TRUE(WriteFileBytes(dir / "f.kas", bytes));
    ASSERT_TRUE(m_buf.LoadFile((dir / "f.kas").c_str()));
    ASSERT_EQ(m_buf.LineCount(), int(std::size(kLengths)) + 1);
    for (int i = 0; i < int(std::size(kLengths)); ++i) {
        EXPECT_EQ(m_buf.LineLength(i), kLengths[i]);
        // No spare room, unlike lines made by editing, which are rounded up to a multiple of 16.
        EXPECT_EQ(m_buf.LineCapacity(i), kLengths[i]) << "loaded line " << i;
    }

    // Any growth moves the line to a block of the edited-line size; its neighbours keep their
    // characters.
    int nEndLine, nEndChar;
    // The head "ppp" and the "x" need 4 characters, so the block becomes 16. The 12 characters of
    // the tail then fill it exactly, and no second move is needed.
    ASSERT_TRUE(m_buf.InsertRaw(nullptr, 2, 3, "x", nEndLine, nEndChar));
    EXPECT_EQ(m_buf.LineCapacity(2), TextLine::CapacityFor(3 + 1)) << "head and text first, then the tail";
    EXPECT_EQ(m_buf.LineText(2), "pppxpppppppppppp");
    EXPECT_EQ(m_buf.LineText(3), std::string(16, 'q'));
    EXPECT_EQ(m_buf.LineText(1), "b");
    ASSERT_TRUE(m_buf.InsertRaw(nullptr, 0, 0, "ld", nEndLine, nEndChar));
    EXPECT_EQ(m_buf.LineCapacity(0), 16) << "an empty loaded line grows like a new one";

    // A loaded line that shrank has room for its new length only, and grows by the same rule.
    ASSERT_TRUE(m_buf.DeleteRaw(nullptr, 4, 10, 4, 100));
    // The capacity drops from 100 to 10 along with the length. This differs from an edited line,
    // whose block keeps its size when text is deleted.
    EXPECT_EQ(m_buf.LineCapacity(4), 10);
    ASSERT_TRUE(m_buf.InsertRaw(nullptr, 4, 10, "!", nEndLine, nEndChar));
    EXPECT_EQ(m_buf.LineCapacity(4), 16);
    EXPECT_EQ(m_buf.LineText(4), std::string(10, 'w') + "!");
    EXPECT_EQ(m_buf.CheckInvariants(), "");

    // Joining lines keeps the first line's block, arena or not.
    ASSERT_TRUE(m_buf.DeleteRaw(nullptr, 5, 3, 6, 1));
    EXPECT_EQ(m_buf.LineText(5), std::string(3, char('a' + kLengths[5] % 26)) + "ast");
}

// A line record holds lengths below TextLine::kLongLength itself; a longer line keeps its
// length in the header of a block of its own. Lines loaded on both sides of that length, then
// edited across it both ways, keep every byte.
struct LongLineCase {
    const char* name;
    int nLength;  // of the loaded line
    // Zero skips the step, as it does for nDelete.
    int nInsert;  // characters typed into its middle
    int nDelete;  // then deleted from its start
};

void PrintTo(const LongLineCase& c, std::ostream* os) { *os << c.name; }

constexpr int kLong = int(TextLine::kLongLength);
// The first row reaches the limit exactly, the second ends 3 above it, and the two after it come
// down across it or onto it. The arena row grows by 3 past the largest block and then drops 10.
// The last row goes from 200000 to 270000 and back to 20000.
const LongLineCase kLongLineCases[] = {
    {"below_grows_to_the_field_limit", kLong - 1, 1, 0},
    {"below_grows_past_it", kLong - 2, 5, 0},
    {"at_the_limit_shrinks_below", kLong, 0, 1},
    {"one_over_shrinks_to_the_limit", kLong + 1, 0, 1},
    {"largest_arena_block", CLineArena::kLargestBlock, 3, 10},
    {"long_grows_and_shrinks_far", 200000, 70000, 250000},
};

class LongLines : public testing::TestWithParam<LongLineCase> {};

TEST_P(LongLines, KeepTheirLengthAndBytesAcrossTheRecordsLimit)
{
    const LongLineCase& c = GetParam();
    std::string line;
    for (int i = 0; i < c.nLength; ++i)
        line += char('a' + i % 23);
    const std::string bytes = "before\n" + line + "\nafter";
    CTempDir dir;
    ASSERT_TRUE(dir.IsValid());
    ASSERT_TRUE(WriteFileBytes(dir / "f.kas", bytes));
    CVantorTextBuffer buf;
    ASSERT_TRUE(buf.LoadFile((dir / "f.kas").c_str()));
    ASSERT_EQ(buf.LineCount(), 3);
    EXPECT_EQ(buf.LineText(1), line);
    EXPECT_EQ(buf.LineCapacity(1), c.nLength) << "a loaded line has room for exactly its length";
    EXPECT_EQ(buf.CheckInvariants(), "");

    int nEndLine, nEndChar;
    const std::string typed(size_t(c.nInsert), '#');
    const int nMiddle = c.nLength / 2;
    if (c.nInsert > 0) {
        ASSERT_TRUE(buf.InsertString(nullptr, 1, nMiddle, typed, nEndLine, nEndChar));
        line.insert(size_t(nMiddle), typed);
    }
    EXPECT_EQ(buf.LineText(1), line);
    EXPECT_EQ(buf.CheckInvariants(), "");
    // Keeps the end of the deletion inside the line, whatever a row asks for.
    const int nDelete = std::min(c.nDelete, int(line.size()));
    if (nDelete > 0) {
        ASSERT_TRUE(buf.DeleteRange(nullptr, 1, 0, 1, nDelete));
        line.erase(0, size_t(nDelete));
    }
    EXPECT_EQ(buf.LineText(1), line);
    EXPECT_EQ(buf.LineText(0), "before");
    EXPECT_EQ(buf.LineText(2), "after");
    EXPECT_EQ(buf.CheckInvariants(), "");

    // The line split and joined again, then saved: the file holds the same bytes.
    ASSERT_TRUE(buf.InsertString(nullptr, 1, int(line.size()) / 3, "\r\n", nEndLine, nEndChar));
    ASSERT_TRUE(buf.DeleteRange(nullptr, 1, int(line.size()) / 3, 2, 0));
    EXPECT_EQ(buf.LineText(1), line);
    ASSERT_TRUE(buf.SaveFile((dir / "g.kas").c_str()));
    // The break was inserted as CR LF, but the file has LF throughout, since the style found on
    // loading is used for saving.
    EXPECT_EQ(ReadFileBytes(dir / "g.kas"), "before\n" + line + "\nafter");

    // Undo of everything gives back the loaded line.
    CPoint ptCaret;
    // Takes back the join, the split, the deletion and the insertion, as far as the row made them.
    // The assertion also ends the loop if a step fails while undo records remain.
    while (buf.HasUndo())
        ASSERT_TRUE(buf.UndoStep(ptCaret));
    ASSERT_TRUE(buf.SaveFile((dir / "h.kas").c_str()));
    EXPECT_EQ(ReadFileBytes(dir / "h.kas"), bytes);
    EXPECT_EQ(buf.CheckInvariants(), "");
}

INSTANTIATE_TEST_SUITE_P(LineStore, LongLines, testing::ValuesIn(kLongLineCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LineArena, RefusesSizesOutsideOneToTheLargestBlock)
{
    CLineArena arena;
    // Both neighbours of the allowed range, 0 and the largest block plus one, along with the
    // extremes of int, where rounding a size up could overflow.
    for (int nSize : {INT_MIN, -16, -1, 0, CLineArena::kLargestBlock + 1, INT_MAX})
        EXPECT_EQ(arena.Allocate(nSize), nullptr) << nSize;

    // Blocks of every allowed size, past several chunks: each is the arena's and none overlaps
    // the one before.
    std::vector<std::pair<char*, int>> blocks;
    for (int nSize : {1, 7, CLineArena::kLargestBlock, 3, CLineArena::kLargestBlock, CLineArena::kLargestBlock, 1}) {
        char* p = arena.Allocate(nSize);
        ASSERT_NE(p, nullptr) << nSize;
        std::memset(p, 'z', size_t(nSize));  // under ASan, a block outside its chunk fails here
        // The first and the last byte are both asked for, which checks that the whole block lies
        // within the range the arena claims.
        EXPECT_TRUE(arena.Owns(p) && arena.Owns(p + nSize - 1)) << nSize;
        blocks.emplace_back(p, nSize);
    }
    for (size_t i = 1; i < blocks.size(); ++i) {
        const auto& [pPrev, nPrev] = blocks[i - 1];
        // Either order of addresses is accepted, because a new chunk may lie below the previous
        // one.
        EXPECT_TRUE(blocks[i].first >= pPrev + nPrev || blocks[i].first + blocks[i].second <= pPrev) << i;
    }
    const std::string outside(8, 'o');
    EXPECT_FALSE(arena.Owns(outside.data()));
    arena.Release();
    // The pointer is only compared after the release; the memory behind it is not read.
    EXPECT_FALSE(arena.Owns(blocks[0].first));
}

TEST(LineGrowth, NeverPassesTheLargestCount)
{
    CLineGrowth growth;
    growth.m_nFixedStep = 4096;
    // Only 100 below the largest int, a step of 4096 would overflow, so the result stops at
    // INT_MAX. The next check shows the same step with room to spare.
    EXPECT_EQ(growth.NewCapacity(INT_MAX - 100, INT_MAX - 100, 1), INT_MAX);
    EXPECT_EQ(growth.NewCapacity(1000, 1000, 1), 1000 + 4096);
    // A step of zero selects the proportional rule, which has to stop at INT_MAX as well.
    growth.m_nFixedStep = 0;
    EXPECT_EQ(growth.NewCapacity(INT_MAX - 10, INT_MAX - 10, 5), INT_MAX);
}

// ---- Insertions that would pass the largest line length --------------------------------------

// Text of more than 2 GB without holding it: a mapping that reads as zeros until written, with
// the few bytes a case needs written at its ends.
class CHugeText {
public:
    // Owns the mapping until destruction, so a view from Text() must not outlive the object. A
    // failed mapping leaves m_p null; callers ask IsValid before using the text.
    CHugeText(size_t nSize, std::string_view head, std::string_view tail) : m_nSize(nSize)
    {
        // Pages get memory when first written, and MAP_NORESERVE asks for no swap space in
        // advance, so more than 2 GB of address space costs little. It must be writable for the
        // bytes at the two ends.
        void* p = mmap(nullptr, nSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
        // mmap reports failure with MAP_FAILED, which is not null, so it has to be compared
        // explicitly.
        if (p == MAP_FAILED)
            return;
        m_p = static_cast<char*>(p);
        std::memcpy(m_p, head.data(), head.size());
        // The tail ends exactly at the end of the mapping, which makes a CR or CR LF there the
        // last thing in the text.
        std::memcpy(m_p + nSize - tail.size(), tail.data(), tail.size());
    }
    ~CHugeText()
    {
        if (m_p)
            munmap(m_p, m_nSize);
    }
    bool IsValid() const { return m_p != nullptr; }
    std::string_view Text() const { return {m_p, m_nSize}; }

private:
    char* m_p = nullptr;
    size_t m_nSize;
};

struct HugeInsertCase {
    const char* name;
    int nChar;  // into the line "0123456789"
    size_t nSize;
    const char* head;
    const char* tail;
};

void PrintTo(const HugeInsertCase& c, std::ostream* os) { *os << c.name; }

// A size_t, so that adding 1 in the table does not overflow as it would in an int.
constexpr size_t kIntMax = size_t(INT_MAX);

// The first two rows have a text that is itself too long, even where its segments would fit. In
// the others a resulting line is: 10 characters and the text make INT_MAX + 5; the head of 10 and
// a segment of INT_MAX - 6 make INT_MAX + 4; a last segment of INT_MAX - 7 and the tail of 10 make
// INT_MAX + 3.
const HugeInsertCase kHugeInsertCases[] = {
    {"text_longer_than_an_int", 0, kIntMax + 1, "", ""},
    {"text_longer_than_an_int_with_breaks", 0, kIntMax + 1, "\r\n", "\r\n"},
    {"line_and_text_together", 5, kIntMax - 5, "", ""},
    {"head_of_line_and_first_segment", 10, kIntMax - 5, "", "\r"},
    {"last_segment_and_tail_of_line", 0, kIntMax - 5, "\r\n", ""},
};

class HugeInsert : public LineStore, public testing::WithParamInterface<HugeInsertCase> {};

TEST_P(HugeInsert, IsRefusedAndChangesNothing)
{
    const HugeInsertCase& c = GetParam();
    const CHugeText huge(c.nSize, c.head, c.tail);
    ASSERT_TRUE(huge.IsValid());
    Fill("0123456789\nret");
    int nEndLine = -7, nEndChar = -7;
    // The raw call and the recording one are both refused before anything is touched: text, log,
    // undo records, modified flag and the two outputs stay as they were.
    EXPECT_FALSE(m_buf.InsertRaw(&m_view, 0, c.nChar, huge.Text(), nEndLine, nEndChar));
    EXPECT_FALSE(m_buf.InsertString(&m_view, 0, c.nChar, huge.Text(), nEndLine, nEndChar, ACTION_PASTE));
    EXPECT_EQ(BufferLines(m_buf), (Lines{"0123456789", "ret"}));
    EXPECT_EQ(m_view.TakeLog(), Lines{});
    EXPECT_EQ(m_buf.UndoRecordCount(), 0);
    EXPECT_FALSE(m_buf.IsModified());
    EXPECT_EQ(FormatPoint(CPoint(nEndChar, nEndLine)), "(-7,-7)");
}

INSTANTIATE_TEST_SUITE_P(LineStore, HugeInsert, testing::ValuesIn(kHugeInsertCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LineStore, LineArrayGrowsBySmallStepsBeforeAnyLoad)
{
    m_buf.CreateEmpty(EOL_DOS);
    EXPECT_EQ(m_buf.LineArrayCapacity(), 4);
    // The text already has one line, so the fourth addition is the fifth line and does not fit in
    // 4. An eighth of the count is below the smallest step of 4, hence 4 + 4 = 8.
    for (int i = 0; i < 4; ++i)
        m_buf.InsertLine("l", -1, -1);
    EXPECT_EQ(m_buf.LineCount(), 5);
    EXPECT_EQ(m_buf.LineArrayCapacity(), 8);
}

TEST_F(LineStore, LineArrayGrowsBy4096AfterLoad)
{
    CTempDir dir;
    ASSERT_TRUE(dir.IsValid());
    ASSERT_TRUE(WriteFileBytes(dir / "f.kas", "a\r\nb\r\nc"));
    ASSERT_TRUE(m_buf.LoadFile((dir / "f.kas").c_str()));
    // Three lines, but the first allocation already has the full fixed step that loading uses.
    EXPECT_EQ(m_buf.LineArrayCapacity(), 4096);
}

// ---- InsertLine and AppendToLine ---------------------------------------------------------------

TEST_F(LineStore, InsertLinePositionsAndLengths)
{
    Fill("b");
    // A length of -1 measures up to the terminating zero, and a position of -1 appends. Null text
    // with length -1 gives an empty line.
    m_buf.InsertLine("d", -1, -1);   // appended
    m_buf.InsertLine("a", -1, 0);    // before line 0
    m_buf.InsertLine("cXYZ", 1, 2);  // one character, before line 2
    m_buf.InsertLine(nullptr, -1, -1);
    // With a length given, the zero byte counts as a character; measured by its terminator, this
    // text would be empty.
    m_buf.InsertLine("\0e"s.c_str(), 2, -1);
    EXPECT_EQ(BufferLines(m_buf), (Lines{"a", "b", "c", "d", "", "\0e"s}));
    EXPECT_EQ(m_view.TakeLog(), Lines{}) << "adding lines directly tells no view";
}

TEST_F(LineStore, AppendToLineLengths)
{
    Fill("ab\ncd");
    m_buf.AppendToLine(0, "xyz", -1);
    // A given length takes that many characters, here just "p"; zero takes none, and null text
    // adds nothing.
    m_buf.AppendToLine(0, "pq", 1);
    m_buf.AppendToLine(0, "zzz", 0);
    m_buf.AppendToLine(1, nullptr, -1);
    m_buf.AppendToLine(1, "\0!"s.c_str(), 2);
    EXPECT_EQ(BufferLines(m_buf), (Lines{"abxyzp", "cd\0!"s}));
}

// ---- CopyRange ---------------------------------------------------------------------------------

TEST_F(LineStore, CopyRangeJoinsWithCrLfWhateverTheStyle)
{
    CTempDir dir;
    ASSERT_TRUE(dir.IsValid());
    // The third line ends in CR LF while the others end in LF. The file counts as LF style, so
    // this CR is kept as the line's last character.
    ASSERT_TRUE(WriteFileBytes(dir / "unix.kas", "ld a,b\nret\n\tnop\r\nhalt"));
    ASSERT_TRUE(m_buf.LoadFile((dir / "unix.kas").c_str()));
    ASSERT_EQ(m_buf.GetEolStyle(), EOL_UNIX);

    // Each break inside a range is written as CR LF. A line that ends in its own CR therefore
    // gives "\r\r\n", while a range that stops at the end of that line gives only "\r".
    const struct {
        int nStartLine, nStartChar, nEndLine, nEndChar;
        std::string expected;
    } cases[] = {
        {0, 0, 2, 5, "ld a,b\r\nret\r\n\tnop\r"},
        {0, 3, 1, 0, "a,b\r\n"},
        {0, 6, 3, 2, "\r\nret\r\n\tnop\r\r\nha"},
        {1, 1, 1, 3, "et"},
        {1, 2, 1, 2, ""},
        {0, 0, 3, 4, "ld a,b\r\nret\r\n\tnop\r\r\nhalt"},
    };
    for (const auto& c : cases) {
        // The string has content beforehand, which shows that CopyRange replaces it and does not
        // append.
        std::string text = "junk";
        m_buf.CopyRange(c.nStartLine, c.nStartChar, c.nEndLine, c.nEndChar, text);
        EXPECT_EQ(EscapeBytes(text), EscapeBytes(c.expected))
            << c.nStartLine << "," << c.nStartChar << " - " << c.nEndLine << "," << c.nEndChar;
    }
}

TEST_F(LineStore, CopyRangeKeepsZeroBytes)
{
    FillBuffer(m_buf, Lines{"a\0b"s, "\0"s});
    std::string text;
    // Starts on the zero byte of the first line and ends behind the one in the second, so both
    // ends of the copy are zero bytes.
    m_buf.CopyRange(0, 1, 1, 1, text);
    EXPECT_EQ(text, "\0b\r\n\0"s);
}

// ---- New text, views and read-only -------------------------------------------------------------

TEST_F(LineStore, CreateEmptyResetsEverything)
{
    FillBuffer(m_buf, "old\ntext", EOL_UNIX);
    int nEndLine, nEndChar;
    // Leaves undo records, a modified flag and, with the next line, a read-only state behind, so
    // each check after CreateEmpty has something to reset.
    ASSERT_TRUE(m_buf.InsertString(nullptr, 0, 0, "x", nEndLine, nEndChar));
    m_buf.SetReadOnly(true);
    m_buf.ReleaseAll();
    m_view.TakeLog();
    m_buf.TakeCalls();

    EXPECT_TRUE(m_buf.CreateEmpty(EOL_MAC));
    EXPECT_EQ(BufferLines(m_buf), Lines{""});
    EXPECT_EQ(m_buf.GetEolStyle(), EOL_MAC);
    EXPECT_FALSE(m_buf.IsReadOnly());
    EXPECT_FALSE(m_buf.IsModified());
    EXPECT_EQ(m_buf.TakeCalls(), "") << "the modified flag is cleared directly";
    EXPECT_FALSE(m_buf.HasUndo());
    EXPECT_FALSE(m_buf.HasRedo());
    EXPECT_EQ(m_buf.SavedPosition(), 0);
    EXPECT_EQ(m_view.TakeLog(), Lines{"changed src=0 hints=0x1000 line=-1 ctx=0"});
}

TEST(BufferViews, EveryAttachedViewHearsInAttachOrderAndDetachRemovesFirstEntry)
{
    std::vector<std::string> log;
    // The views write to one shared log, which is what makes the order between them visible.
    CRecordingView a("A", &log), b("B", &log), stranger("S", &log);
    CVantorTextBuffer buf;
    buf.AttachView(&a);
    buf.AttachView(&b);
    // The same view is attached a second time and is told twice per change, once for each entry.
    buf.AttachView(&a);
    FillBuffer(buf, "abc");
    int nEndLine, nEndChar;
    // The view named as the source hears of the change too; src only tells the others where it
    // came from.
    ASSERT_TRUE(buf.InsertRaw(&b, 0, 1, "Z", nEndLine, nEndChar));
    EXPECT_EQ(log, (Lines{
                       "changed to=A src=0 hints=0x1000 line=-1 ctx=0",
                       "changed to=B src=0 hints=0x1000 line=-1 ctx=0",
                       "changed to=A src=0 hints=0x1000 line=-1 ctx=0",
                       "changed to=A src=B hints=0x0101 line=0 ctx=insert(1,0)-(2,0)",
                       "changed to=B src=B hints=0x0101 line=0 ctx=insert(1,0)-(2,0)",
                       "changed to=A src=B hints=0x0101 line=0 ctx=insert(1,0)-(2,0)",
                   }));
    log.clear();
    // Detaching a view that was not attached leaves the list as it is.
    buf.DetachView(&stranger);
    // Takes out the first of the two entries for A, so the order becomes B, A. Removing the last
    // entry instead would leave A, B.
    buf.DetachView(&a);
    ASSERT_TRUE(buf.DeleteRaw(&a, 0, 0, 0, 1));
    EXPECT_EQ(log, (Lines{
                       "changed to=B src=A hints=0x0101 line=0 ctx=delete(0,0)-(1,0)",
                       "changed to=A src=A hints=0x0101 line=0 ctx=delete(0,0)-(1,0)",
                   }));
    // Removes the second entry for A.
    buf.DetachView(&a);
    buf.DetachView(&b);
    buf.ReleaseAll();
}

TEST_F(LineStore, ReadOnlyRefusesEveryEditSilently)
{
    Fill("ld a,b\nret");
    m_buf.SetReadOnly(true);
    EXPECT_EQ(m_view.TakeLog(), Lines{}) << "SetReadOnly notifies nobody";
    int nEndLine = -7, nEndChar = -7;
    EXPECT_FALSE(m_buf.InsertRaw(&m_view, 0, 0, "x\r\n", nEndLine, nEndChar));
    EXPECT_FALSE(m_buf.DeleteRaw(&m_view, 0, 0, 1, 1));
    EXPECT_FALSE(m_buf.InsertString(&m_view, 0, 0, "x", nEndLine, nEndChar, ACTION_TYPING));
    EXPECT_FALSE(m_buf.DeleteRange(&m_view, 0, 0, 0, 2, ACTION_DELETE));
    // Opening and closing a group around a refused edit must leave no record and no notification
    // either.
    m_buf.OpenUndoGroup(false);
    EXPECT_FALSE(m_buf.InsertString(&m_view, 0, 0, "y", nEndLine, nEndChar, ACTION_PASTE));
    m_buf.CloseUndoGroup(&m_view);

    EXPECT_EQ(BufferLines(m_buf), (Lines{"ld a,b", "ret"}));
    EXPECT_EQ(m_view.TakeLog(), Lines{});
    EXPECT_EQ(m_buf.UndoRecordCount(), 0);
    EXPECT_FALSE(m_buf.IsModified());
    EXPECT_EQ(m_buf.TakeCalls(), "");

    m_buf.SetReadOnly(false);
    // The same kind of insertion now succeeds, so the refusals above came from the read-only state
    // and not from the arguments.
    EXPECT_TRUE(m_buf.InsertString(&m_view, 0, 0, "x", nEndLine, nEndChar, ACTION_TYPING));
    EXPECT_EQ(BufferText(m_buf), "xld a,b\nret");
}

// ---- The gap array ------------------------------------------------------------------------------

// Edits that move the gap both ways, grow the block with entries after the gap, and empty it,
// compared after every step with a plain vector, under both growth rules.
template <class Array>
void CheckAgainstVector(Array& array, unsigned nSeed)
{
    std::vector<int> expected;
    // A fixed seed with mt19937 gives the same sequence on each run, so a failure at a given step
    // can be repeated.
    std::mt19937 random(nSeed);
    int nNext = 0;
    for (int nStep = 0; nStep < 2000; ++nStep) {
        const int nCount = int(expected.size());
        // Four values of ten insert, two append, three remove if there is something to remove, and
        // the last empties the array one time in twenty. A step that does none of these still runs
        // the comparison.
        const unsigned nKind = random() % 10;
        if (nKind < 4) {
            // The position may equal the count, which inserts at the end, and the number of
            // entries runs from 0 to 39.
            const int i = int(random() % unsigned(nCount + 1));
            const int n = int(random() % 40);
            array.Insert(i, n, nNext);
            // The value is advanced after both containers have received it. Each insertion thus
            // has a value of its own, and entries that end up in the wrong place are noticed.
            expected.insert(expected.begin() + i, size_t(n), nNext++);
        } else if (nKind < 6) {
            array.Append(nNext);
            expected.push_back(nNext++);
        } else if (nKind < 9 && nCount > 0) {
            const int i = int(random() % unsigned(nCount));
            // From zero entries up to everything after i, so empty removals and removals reaching
            // the end both occur.
            const int n = int(random() % unsigned(nCount - i + 1));
            array.Remove(i, n);
            expected.erase(expected.begin() + i, expected.begin() + i + n);
        } else if (nKind == 9 && random() % 20 == 0) {
            array.RemoveAll();
            expected.clear();
        }
        ASSERT_EQ(array.Count(), int(expected.size())) << "step " << nStep;
        ASSERT_GE(array.Capacity(), array.Count()) << "step " << nStep;
        for (int i = 0; i < array.Count(); ++i)
            ASSERT_EQ(array[i], expected[size_t(i)]) << "step " << nStep << " entry " << i;
    }
}

TEST(GapArray, KeepsOrderAcrossGapMovesAndGrowth)
{
    CGapArray<int> geometric;
    CheckAgainstVector(geometric, 1);
    CGapArray<int, CLineGrowth> lineRule;
    CheckAgainstVector(lineRule, 2);
}

TEST(GapArray, GrowthFollowsThePolicy)
{
    // By half again and 16, or what the insertion needs when that is more.
    CGapArray<int> cache;
    // From capacity 0, half again is 0, and the added 16 gives the first block.
    cache.Insert(0, 1, 7);
    EXPECT_EQ(cache.Capacity(), 16);
    cache.Insert(0, 15, 7);
    EXPECT_EQ(cache.Capacity(), 16) << "the gap was large enough";
    // The seventeenth entry does not fit, so the block grows by 16 / 2 + 16 = 24 to 40.
    cache.Insert(8, 1, 7);
    EXPECT_EQ(cache.Capacity(), 16 + 8 + 16);
    // The rule would add 40 / 2 + 16 = 36, less than the 100 to be inserted, so 100 is added. It
    // is added to the capacity of 40, not to the 17 entries present.
    cache.Insert(0, 100, 7);
    EXPECT_EQ(cache.Capacity(), 40 + 100);

    // Exactly the count asked for; Clear gives the block back.
    cache.Assign(5, -1);
    EXPECT_EQ(cache.Count(), 5);
    EXPECT_EQ(cache.Capacity(), 5);
    EXPECT_EQ(cache[4], -1);
    cache.Clear();
    EXPECT_EQ(cache.Count(), 0);
    EXPECT_EQ(cache.Capacity(), 0);

    // The line rule: an eighth of the count within 4..1024, a fixed step once set.
    CLineArray lines;
    const TextLine line;
    for (int i = 0; i < 5; ++i)
        lines.Append(line);
    // The first entry allocates 4. The fifth finds the block full, and as an eighth of 4 is 0, the
    // lower bound of 4 applies.
    EXPECT_EQ(lines.Capacity(), 8);
    for (int i = 5; i < 400; ++i)
        lines.Append(line);
    const int nBefore = lines.Capacity();
    // Fills the block to its last place, so that the next entry is certain to cause growth. With
    // more than 400 entries an eighth is above the lower bound and is used as it is.
    while (lines.Count() < nBefore)
        lines.Append(line);
    lines.Append(line);
    EXPECT_EQ(lines.Capacity(), nBefore + nBefore / 8);
    // Setting the step allocates nothing by itself; it takes effect the next time the block is
    // full, as the last check shows.
    lines.SetGrowthStep(4096);
    while (lines.Count() < lines.Capacity())
        lines.Append(line);
    const int nFull = lines.Capacity();
    lines.Append(line);
    EXPECT_EQ(lines.Capacity(), nFull + 4096);
}

}  // namespace
