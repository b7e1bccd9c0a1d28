// Loading and saving files: style detection, line splitting, byte-exact round trips, and saves
// that fail without harming the old file.
#include "editor/buffer/VantorTextBuffer.h"
#include "editor/buffer/BufferFileIo.h"
#include "tests/support/BufferText.h"
#include "tests/support/CaseName.h"
#include "tests/support/RecordingView.h"
#include "tests/support/NonRegularFile.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include "editor/buffer/TabStop.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <random>

#include <csignal>
#include <filesystem>
#include <fcntl.h>
#include <sys/resource.h>

using namespace std::string_literals;
using Lines = std::vector<std::string>;

namespace {

// The first read of a load, which also tells the style.
constexpr size_t kBlock = 32768;
// The load cases and the mixed file build lines of this length, one less and one more, to meet
// both sides of the arena's limit for a single block.
constexpr size_t kLargest = size_t(CLineArena::kLargestBlock);

// Gives each test its own temporary folder and an empty buffer. Since the buffer's invariants are
// checked on teardown, a test that ends in a refused, cancelled or failed load must also leave the
// buffer in a consistent state.
class Files : public testing::Test {
protected:
    // A fatal failure in SetUp makes gtest skip the test body, so no test writes to a folder that
    // could not be made.
    void SetUp() override { ASSERT_TRUE(m_dir.IsValid()); }
    void TearDown() override { EXPECT_EQ(m_buf.CheckInvariants(), ""); }

    // Writes bytes to a file of the folder and loads it into a fresh buffer.
    bool Load(std::string_view bytes, const char* pszName = "in.kas")
    {
        const std::string path = m_dir / pszName;
        // EXPECT rather than ASSERT, because the ASSERT macros return without a value and so do
        // not compile in a function that returns bool.
        EXPECT_TRUE(WriteFileBytes(path, bytes));
        // The text, undo history and flags of an earlier load or fill are dropped first, so
        // callers may load several times in one test.
        m_buf.ReleaseAll();
        return m_buf.LoadFile(path.c_str());
    }
    std::vector<std::string> LeftoverTemporaries(const std::string& folder) const
    {
        // The prefix has to match the names that saving gives its temporary files. If the two
        // drift apart, the checks for leftovers find nothing and pass whatever a save leaves
        // behind.
        return FilesWithPrefix(folder, "VNT");
    }

    // Declared before the buffer, so the folder is made first and removed last. Derived fixtures
    // also rely on it being ready when their own member initializers build paths from it.
    CTempDir m_dir;
    CModifiedLogBuffer m_buf;
};

// ---- Loading: style and lines ------------------------------------------------------------------

struct LoadCase {
    // Also becomes part of the gtest test name, so it may hold only letters, digits and
    // underscores and must be unique within the table.
    const char* name;
    std::string bytes;
    Lines lines;
    // The style follows from the first LF within the first kBlock bytes: a CR before it gives
    // EOL_DOS, a CR after it EOL_MAC, and neither gives EOL_UNIX. Without an LF in that block the
    // style is EOL_DOS.
    EolStyle style;
};

// gtest finds this overload by the namespace of the type. The name alone keeps failure output
// short, where some cases hold tens of thousands of bytes.
void PrintTo(const LoadCase& c, std::ostream* os) { *os << c.name; }

std::vector<LoadCase> MakeLoadCases()
{
    // One byte short of a block, so whatever follows starts on the last byte of the first read. In
    // a32767 + "\r\nb" the CR is byte 32767 and the LF byte 32768: the first block shows no LF and
    // the file counts as EOL_DOS. With "\n\r" the LF is seen but its CR is not, which gives
    // EOL_UNIX.
    const std::string a32767(kBlock - 1, 'a');
    return {
        {"empty_file", "", {""}, EOL_DOS},
        {"dos_with_final_break", "a\r\nb\r\n", {"a", "b", ""}, EOL_DOS},
        {"dos_only_break", "\r\n", {"", ""}, EOL_DOS},
        {"unix", "ld a,b\nret", {"ld a,b", "ret"}, EOL_UNIX},
        {"unix_only_break", "\n", {"", ""}, EOL_UNIX},
        {"mac", "a\n\rb\n\r", {"a", "b", ""}, EOL_MAC},
        {"mac_empty_line", "a\n\r\n\rb", {"a", "", "b"}, EOL_MAC},
        {"lf_at_byte_0_then_cr", "\n\rx", {"", "x"}, EOL_MAC},
        {"no_lf_is_dos_lone_crs_stay", "a\rb\rc", {"a\rb\rc"}, EOL_DOS},
        {"cr_cr_lf_stays_in_dos_line", "a\r\r\nb\r\nc", {"a\r\r\nb", "c"}, EOL_DOS},
        {"lone_lf_inside_dos_line", "a\r\nb\nc\r\n", {"a", "b\nc", ""}, EOL_DOS},
        {"cr_ends_unix_line", "x\na\r\nb\r\n", {"x", "a\r", "b\r", ""}, EOL_UNIX},
        {"lf_lf_cr_in_unix", "x\n\n\ry", {"x", "", "\ry"}, EOL_UNIX},
        {"cr_lf_inside_mac_line", "a\n\rb\r\nc", {"a", "b\r\nc"}, EOL_MAC},
        // A byte that breaks a partial separator is not tried again as the start of one, so the
        // LF after an LF does not begin a separator.
        {"lf_lf_cr_in_mac", "a\n\r\n\n\rb", {"a", "\n\n\rb"}, EOL_MAC},
        {"zero_bytes", "a\0b\nc\0\n\0"s, {"a\0b"s, "c\0"s, "\0"s}, EOL_UNIX},
        {"zero_byte_at_start_of_dos_line", "\0x\r\n\0"s, {"\0x"s, "\0"s}, EOL_DOS},
        {"long_line", std::string(1000, 'q') + "\r\n" + std::string(600, 'w'),
         {std::string(1000, 'q'), std::string(600, 'w')}, EOL_DOS},
        {"first_lf_after_first_block_is_dos", std::string(kBlock, 'a') + "\nb", {std::string(kBlock, 'a') + "\nb"},
         EOL_DOS},
        {"cr_lf_split_across_blocks", a32767 + "\r\nb", {a32767, "b"}, EOL_DOS},
        {"lf_last_in_block_then_cr_is_unix", a32767 + "\n\rb", {a32767, "\rb"}, EOL_UNIX},
        {"mac_separator_split_across_blocks", "q\n\r" + std::string(kBlock - 4, 'm') + "\n\rz",
         {"q", std::string(kBlock - 4, 'm'), "z"}, EOL_MAC},
        {"exactly_one_block", a32767 + "\n", {a32767, ""}, EOL_UNIX},
        {"exactly_two_blocks", "x\r\n" + std::string(2 * kBlock - 3, 'y'), {"x", std::string(2 * kBlock - 3, 'y')},
         EOL_DOS},
        // Lines as long as the largest arena block, give or take one, from the start of the file
        // across its first reads, each followed by lines that must not be overwritten.
        {"largest_arena_line_from_the_start", std::string(kLargest, 'x') + "\r\nab\r\n" + std::string(900, 'c'),
         {std::string(kLargest, 'x'), "ab", std::string(900, 'c')}, EOL_DOS},
        {"largest_arena_line_and_one_from_the_start", std::string(kLargest + 1, 'x') + "\r\nab\r\n" + std::string(900, 'c'),
         {std::string(kLargest + 1, 'x'), "ab", std::string(900, 'c')}, EOL_DOS},
        {"largest_arena_line_less_one_from_the_start", std::string(kLargest - 1, 'x') + "\r\nab\r\n" + std::string(900, 'c'),
         {std::string(kLargest - 1, 'x'), "ab", std::string(900, 'c')}, EOL_DOS},
    };
}

class LoadCases : public Files, public testing::WithParamInterface<LoadCase> {};

// Takes each case through a full circle: load, compare style and lines, save under another name,
// compare bytes. Lone CRs, zero bytes and broken separators have to stay inside the lines for the
// last comparison to hold.
TEST_P(LoadCases, DetectsStyleSplitsLinesAndSavesBackTheSameBytes)
{
    const LoadCase& c = GetParam();
    CRecordingView view("v");
    m_buf.AttachView(&view);
    // The view is attached before the load, so its log covers both the release of the old text and
    // the load itself.
    ASSERT_TRUE(Load(c.bytes));
    EXPECT_EQ(m_buf.GetEolStyle(), c.style);
    const Lines lines = BufferLines(m_buf);
    EXPECT_EQ(lines.size(), c.lines.size());
    // The lists are compared as a whole first, so escaping and printing happen only on a mismatch.
    // The loop stops at the shorter list because the sizes may differ.
    if (lines != c.lines) {
        for (size_t i = 0; i < std::min(lines.size(), c.lines.size()); ++i)
            EXPECT_EQ(EscapeBytes(lines[i]).substr(0, 200), EscapeBytes(c.lines[i]).substr(0, 200)) << "line " << i;
    }
    // The log must hold exactly one entry: a load tells the views once that the text as a whole
    // changed, with no source view and no line, and not once per line.
    EXPECT_EQ(view.TakeLog(), Lines{"changed src=0 hints=0x1000 line=-1 ctx=0"});
    // The view is a local of the test while the buffer belongs to the fixture and outlives it, so
    // the buffer must not keep a pointer to it.
    m_buf.DetachView(&view);

    // A second name, so the bytes read back can only come from the save and not from the file that
    // was loaded.
    const std::string out = m_dir / "out.kas";
    ASSERT_TRUE(m_buf.SaveFile(out.c_str()));
    const std::string saved = ReadFileBytes(out);
    EXPECT_EQ(saved.size(), c.bytes.size());
    // Comparing inside EXPECT_TRUE keeps gtest from printing both texts in full, which may be
    // larger than two blocks.
    EXPECT_TRUE(saved == c.bytes) << "the saved bytes differ";
}

INSTANTIATE_TEST_SUITE_P(Files, LoadCases, testing::ValuesIn(MakeLoadCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Files, LoadedBufferIsFreshAndNotModified)
{
    // The old text is given an edit, so that it has a modified flag and an undo record which the
    // load has to clear.
    FillBuffer(m_buf, "old");
    int nEndLine, nEndChar;
    ASSERT_TRUE(m_buf.InsertString(nullptr, 0, 0, "x", nEndLine, nEndChar));
    // Empties the log of modified-flag calls; what is read after the load then stems from the load
    // alone.
    m_buf.TakeCalls();
    ASSERT_TRUE(Load("a\nb\n"));
    EXPECT_FALSE(m_buf.IsModified());
    EXPECT_EQ(m_buf.TakeCalls(), "") << "loading clears the modified flag directly";
    EXPECT_FALSE(m_buf.IsReadOnly());
    EXPECT_FALSE(m_buf.HasUndo());
    EXPECT_FALSE(m_buf.HasRedo());
    EXPECT_EQ(m_buf.UndoPosition(), 0);
    EXPECT_EQ(m_buf.SavedPosition(), 0);
    // The group flags are clear: a merging group on the loaded text starts a group.
    m_buf.OpenUndoGroup(true);
    ASSERT_TRUE(m_buf.InsertString(nullptr, 0, 0, "y", nEndLine, nEndChar));
    m_buf.CloseUndoGroup(nullptr);
    // Had the load kept the group state of the old text, the merging group could have joined a
    // group that no longer exists, and the first record would not start one.
    EXPECT_TRUE(m_buf.GetUndoRecord(0).StartsGroup());
}

TEST_F(Files, FileWithoutWriteBitsLoadsReadOnly)
{
    const std::string path = m_dir / "ro.kas";
    ASSERT_TRUE(WriteFileBytes(path, "ld a,b\r\n"));
    ASSERT_EQ(chmod(path.c_str(), 0444), 0);
    ASSERT_TRUE(m_buf.LoadFile(path.c_str()));
    // Root passes the system's access check on a file whatever its write bits say. Expecting
    // read-only here means that the mode bits themselves must count.
    EXPECT_TRUE(m_buf.IsReadOnly()) << "also for root";
    EXPECT_EQ(BufferLines(m_buf), (Lines{"ld a,b", ""}));
    int nEndLine, nEndChar;
    // The flag is more than a label: an insert into a buffer that was loaded read-only is refused.
    EXPECT_FALSE(m_buf.InsertString(nullptr, 0, 0, "x", nEndLine, nEndChar));

    // A writable file after a read-only one loads writable.
    m_buf.ReleaseAll();
    ASSERT_TRUE(Load("nop"));
    EXPECT_FALSE(m_buf.IsReadOnly());
}

// The counterpart of the test above: the file does have a write bit, but only for its owner, so
// here the rights of the running user must decide.
TEST_F(Files, FileTheUserMayNotWriteLoadsReadOnly)
{
    if (!IsRoot())
        GTEST_SKIP() << "needs root to make a file another user may read but not write";
    // The child runs as another user and has to pass through the folder to reach the file. Without
    // this the load would fail with code 2 for the wrong reason.
    ASSERT_EQ(chmod(m_dir.Path().c_str(), 0755), 0);
    const std::string path = m_dir / "theirs.kas";
    ASSERT_TRUE(WriteFileBytes(path, "nop"));
    ASSERT_EQ(chmod(path.c_str(), 0644), 0);
    // The lambda's return value comes back as nCode, so each outcome has its own number. The
    // second argument asks for root rights to be dropped before the lambda runs.
    const int nCode = RunInChild(
        [&] {
            CVantorTextBuffer buf;
            if (!buf.LoadFile(path.c_str()))
                return 2;
            return buf.IsReadOnly() ? 0 : 1;
        },
        true);
    EXPECT_EQ(nCode, 0) << "1: loaded writable, 2: did not load";
}

TEST_F(Files, TenMegabyteLineLoads)
{
    std::string bytes(10 * 1024 * 1024, 'x');
    // Marks the line at steps of 4099 bytes with letters that shift by 17 places each time: 'a' at
    // 0, 'r' at 4099, 'i' at 8198. A block copied twice, left out or swapped would then show,
    // where a line of equal bytes would hide it.
    for (size_t i = 0; i < bytes.size(); i += 4099)
        bytes[i] = char('a' + i % 26);
    ASSERT_TRUE(Load(bytes + "\r\nend"));
    ASSERT_EQ(m_buf.LineCount(), 2);
    EXPECT_EQ(m_buf.LineLength(0), int(bytes.size()));
    EXPECT_TRUE(m_buf.LineText(0) == bytes);
    EXPECT_EQ(m_buf.LineText(1), "end");
}

// ---- The widest line, measured while loading ----------------------------------------------------

// The widest line of the buffer by the views' rule, worked out line by line.
int WidestColumns(const CVantorTextBuffer& buf, int nTabSize)
{
    int nWidest = 0;
    // ColumnOf over the whole length gives the column just after the last character, which is the
    // width of the line. A buffer without lines, or with only empty ones, gives 0.
    for (int i = 0; i < buf.LineCount(); ++i)
        nWidest = std::max(nWidest, ColumnOf(buf.LineChars(i), buf.LineLength(i), nTabSize));
    return nWidest;
}

// Lines of every kind for the measure: no tab, tabs at the start, in the middle and at the end,
// runs of tabs, tabs on a stop, and long lines with tabs that straddle the 32768-byte blocks
// (also with a tab as the last byte of a block and a separator split across blocks).
std::string TabbedSource(std::string_view sep)
{
    // A fixed seed, and a generator whose sequence the standard lays down, so a failure can be
    // repeated with the same bytes.
    std::mt19937 random(7);
    std::string bytes;
    auto line = [&](std::string_view text) {
        bytes += text;
        bytes += sep;
    };
    line("start\tld a,b\t; one");
    line("\t\t\t");
    line("12345678\tstop");
    line("");
    line("no tab at all");
    while (bytes.size() < 4 * kBlock) {
        std::string text;
        // About one line in eight is 5000 to 34999 bytes long, so some can be longer than a whole
        // 32768-byte block; the others have 0 to 59 bytes.
        const size_t nLength = random() % 8 == 0 ? 5000 + random() % 30000 : random() % 60;
        for (size_t i = 0; i < nLength; ++i)
            text += random() % 7 == 0 ? '\t' : char('a' + random() % 26);
        line(text);
    }
    bytes[kBlock - 1] = '\t';
    // Replaces as many bytes as it writes, so nothing after it moves. A two-byte separator gets
    // its first byte at 65535, the last of the second block, and its second byte at 65536, the
    // first of the third.
    bytes.replace(2 * kBlock - 1, sep.size(), sep);
    // The last line has no separator to close it, so its width must be taken at the end of the
    // file.
    bytes += "\t\tlast line, no separator";
    return bytes;
}

TEST_F(Files, LoadMeasuresTheWidestLineAtTheTabSizeSetBeforeIt)
{
    for (std::string_view sep : {"\r\n", "\n"}) {
        const std::string bytes = TabbedSource(sep);
        // Powers of two stand beside 3 and 13, since a tab stop worked out with a bit mask would
        // be right only for the former.
        for (int nTabSize : {1, 2, 3, 4, 8, 13}) {
            SCOPED_TRACE("tab size " + std::to_string(nTabSize) + ", separator of " + std::to_string(sep.size()));
            // Has to come before the load, because the measure is taken while the file is read. It
            // holds for this one tab size, and asking for another gives -1.
            m_buf.SetLoadTabWidth(nTabSize);
            ASSERT_TRUE(Load(bytes));
            EXPECT_EQ(m_buf.LoadedWidestColumns(nTabSize), WidestColumns(m_buf, nTabSize));
            // Picks a size that differs from the one measured: 8 when that was 4, otherwise 4.
            EXPECT_EQ(m_buf.LoadedWidestColumns(nTabSize == 4 ? 8 : 4), -1) << "measured at another size";
        }
    }
}

// First checks small files with widths worked out by hand, then goes through the events after
// which the measure must be given up and reported as -1.
TEST_F(Files, MeasureOfSmallFilesAndWhenItNoLongerHolds)
{
    // Widths are columns at tab size 4. In "abcd\tx" the four letters end on a stop, so the tab
    // goes a full step to 8 and x ends at 9. In "\r\t\r\r\nx" no separator matches, so it is one
    // line: CR 1, tab 4, then CR, CR, LF and x make 8.
    const struct {
        const char* name;
        std::string bytes;
        int nWidest;  // at tab size 4
    } cases[] = {
        {"empty_file", "", 0},
        {"tab_only", "\t", 4},
        {"tab_after_stop", "abcd\tx\r\nab", 9},
        {"widest_is_last_line_without_end", "a\n\t\tb", 9},
        {"widest_by_tabs_not_by_length", "abcdefg\n\t\t", 8},
        {"cr_cr_lf_keeps_the_line_whole", "\r\t\r\r\nx", 8},
        // A line shorter than the widest so far may still be wider by its tabs.
        {"tab_line_after_a_longer_line", "abc\r\n\t\r\nx", 4},
        {"tabs_widen_a_shorter_line_by_whole_steps", "abcdefg\n\t\t\ny", 8},
    };
    for (const auto& c : cases) {
        m_buf.SetLoadTabWidth(4);
        ASSERT_TRUE(Load(c.bytes)) << c.name;
        EXPECT_EQ(m_buf.LoadedWidestColumns(4), c.nWidest) << c.name;
    }

    // The default size is 4; an edit, a new text or a failed load leaves no measure behind.
    CVantorTextBuffer buf;
    const std::string path = m_dir / "w.kas";
    ASSERT_TRUE(WriteFileBytes(path, "\tx"));
    ASSERT_TRUE(buf.LoadFile(path.c_str()));
    // The tab reaches column 4 and x ends at 5, without any call of SetLoadTabWidth on this
    // buffer.
    EXPECT_EQ(buf.LoadedWidestColumns(4), 5);
    int nEndLine, nEndChar;
    ASSERT_TRUE(buf.InsertString(nullptr, 0, 0, "y", nEndLine, nEndChar));
    EXPECT_EQ(buf.LoadedWidestColumns(4), -1) << "edited";
    ASSERT_TRUE(buf.LoadFile(path.c_str()));
    buf.ReleaseAll();
    buf.CreateEmpty(EOL_DOS);
    EXPECT_EQ(buf.LoadedWidestColumns(4), -1) << "a new text";
    ASSERT_TRUE(buf.LoadFile(path.c_str()));
    buf.SetFileProgress([](uint64_t, uint64_t) { return false; });
    // Three megabytes of tabs, large enough that the progress callback is asked during the load
    // and its false cancels it.
    ASSERT_TRUE(WriteFileBytes(path, std::string(3 << 20, '\t')));
    EXPECT_FALSE(buf.LoadFile(path.c_str()));
    EXPECT_EQ(buf.LoadedWidestColumns(4), -1) << "a cancelled load";
    buf.SetLoadTabWidth(0);
    // An empty function takes the callback away; otherwise it would cancel the next load as well.
    buf.SetFileProgress({});
    ASSERT_TRUE(buf.LoadFile(path.c_str()));
    EXPECT_EQ(buf.LoadedWidestColumns(0), -1) << "no tab size to measure at";
}

// ---- Separators and tabs wherever the loader's blocks and lanes end ------------------------------

// The lines of a file by the separator rules, one byte at a time: a line ends where the whole
// separator matches, and a byte that breaks a partial match is not tried again as the start
// of a separator.
Lines SplitByteByByte(std::string_view bytes, std::string_view sep)
{
    // Starts with one line, since even an empty file has one empty line. A separator at the very
    // end likewise leaves an empty last line.
    Lines lines(1);
    for (size_t i = 0; i < bytes.size(); ++i) {
        // A first separator byte that is the last byte of the file cannot be completed and stays
        // text. The test also guards the read of bytes[i + 1] in the next branch.
        if (bytes[i] != sep[0] || (sep.size() == 2 && i + 1 == bytes.size())) {
            lines.back() += bytes[i];
        } else if (sep.size() == 1 || bytes[i + 1] == sep[1]) {
            lines.emplace_back();
            // Steps over the rest of the separator: one byte more for a two-byte separator, none
            // for a single LF, with the loop adding its own step.
            i += sep.size() - 1;
        } else {
            // Both bytes go to the line and both are passed over. In "a\r\r\nb" the two CRs are
            // taken together as a broken separator, so the LF after them finds no CR to pair with
            // and the text stays one line.
            lines.back() += bytes.substr(i, 2);
            ++i;
        }
    }
    return lines;
}

// Loads bytes of the given style and compares the lines and the widest line (at tab sizes 4
// and 3) with those worked out byte by byte.
void ExpectLoadSplitsAndMeasures(CVantorTextBuffer& buf, const std::string& path, const std::string& bytes,
                                 EolStyle style)
{
    // The ASSERT macros leave only this function. Callers that loop have to check HasFatalFailure
    // themselves, or they would run on after a failure.
    ASSERT_TRUE(WriteFileBytes(path, bytes));
    for (int nTabSize : {4, 3}) {
        // Each tab size needs a load of its own, since the width is measured only while loading.
        buf.SetLoadTabWidth(nTabSize);
        ASSERT_TRUE(buf.LoadFile(path.c_str()));
        ASSERT_EQ(buf.GetEolStyle(), style);
        const Lines expected = SplitByteByByte(bytes, kxfile::SeparatorOf(style));
        const Lines lines = BufferLines(buf);
        ASSERT_EQ(lines.size(), expected.size()) << "tab size " << nTabSize;
        for (size_t i = 0; i < lines.size(); ++i)
            ASSERT_TRUE(lines[i] == expected[i]) << "line " << i << " of " << lines.size() << ": "
                                                 << EscapeBytes(lines[i]).substr(0, 120);
        EXPECT_EQ(buf.LoadedWidestColumns(nTabSize), WidestColumns(buf, nTabSize)) << "tab size " << nTabSize;
        EXPECT_EQ(buf.CheckInvariants(), "");
    }
}

struct LanePattern {
    const char* name;
    EolStyle style;
    // A view of a string literal, which lives as long as the program, so the parameter may be
    // copied freely.
    std::string_view bytes;  // placed at every offset of the first lanes
};

void PrintTo(const LanePattern& c, std::ostream* os) { *os << c.name; }

class LanePatterns : public Files, public testing::WithParamInterface<LanePattern> {};

// The loader looks at 16 bytes at a time, in groups of 64: a separator, a broken separator or a
// tab on either side of every lane and group end of the first three groups splits and measures
// as it does anywhere else.
TEST_P(LanePatterns, SplitAndMeasureAtEveryOffsetOfTheFirstGroups)
{
    const LanePattern& c = GetParam();
    // A line of the style first, so that the style is found whatever follows.
    const std::string head = c.style == EOL_UNIX ? "h\n" : c.style == EOL_MAC ? "h\n\r" : "h\r\n";
    const std::string path = m_dir / "lanes.kas";
    // Starts right after the head and ends at offset 193, so the pattern's first byte falls on
    // both sides of the group ends at 64, 128 and 192 and of the 16-byte lane ends between them.
    for (size_t nOffset = head.size(); nOffset < 3 * 64 + 2; ++nOffset) {
        SCOPED_TRACE("offset " + std::to_string(nOffset));
        // Fills the gap so that the pattern begins exactly at nOffset. With the three bytes
        // "h\r\n" and offset 10, seven letters fill bytes 3 to 9.
        std::string filler(nOffset - head.size(), 'a');
        // From three bytes on, the middle one becomes a tab, so the columns before the pattern
        // depend on a tab stop and not just on the byte count.
        if (filler.size() > 2)
            filler[filler.size() / 2] = '\t';
        // The tail is a last line without a separator. Its tab shows whether the column count
        // started afresh after a split, or ran on where the pattern does not split.
        const std::string bytes = head + filler + std::string(c.bytes) + "b\tc";
        ExpectLoadSplitsAndMeasures(m_buf, path, bytes, c.style);
        if (HasFatalFailure())
            return;
    }
}

// The number of CRs before the LF matters. In "\r\r\n" the CRs form a broken pair and the LF stays
// text, so nothing splits. In "\r\r\r\n" the first two are the broken pair, and the third with the
// LF is a whole separator.
INSTANTIATE_TEST_SUITE_P(Files, LanePatterns,
                         testing::Values(LanePattern{"dos_separator", EOL_DOS, "\r\n"},
                                         LanePattern{"dos_cr_cr_lf", EOL_DOS, "\r\r\n"},
                                         LanePattern{"dos_cr_cr_cr_lf", EOL_DOS, "\r\r\r\n"},
                                         LanePattern{"dos_lone_cr_then_tab", EOL_DOS, "\r\t"},
                                         LanePattern{"dos_separator_then_tab", EOL_DOS, "\r\n\t"},
                                         LanePattern{"unix_separator", EOL_UNIX, "\n"},
                                         LanePattern{"unix_two_separators_and_tabs", EOL_UNIX, "\t\n\n\t"},
                                         LanePattern{"mac_separator", EOL_MAC, "\n\r"},
                                         LanePattern{"mac_lf_lf_cr", EOL_MAC, "\n\n\r"},
                                         LanePattern{"tabs_only", EOL_DOS, "\t\t"}),
                         [](const auto& info) { return std::string(info.param.name); });

// A file of several megabytes in each style, of short lines, empty lines, stray separator
// bytes, broken separators and runs of tabs, with lines on both sides of the largest arena
// block and lines longer than a read: wherever the reads and the arena's chunks happen to end,
// the lines and the widest line are those worked out byte by byte.
TEST_F(Files, LargeMixedFileSplitsAndMeasuresLikeByteByByte)
{
    for (EolStyle style : {EOL_DOS, EOL_UNIX, EOL_MAC}) {
        SCOPED_TRACE("style " + std::to_string(int(style)));
        const std::string_view sep = kxfile::SeparatorOf(style);
        // A different seed per style gives each style its own mix of bytes, and the same one on
        // every run.
        std::mt19937 random(11 + unsigned(style));
        const char pieces[] = {'\t', '\r', '\n', 'x', 'y', ' '};
        // Two clean lines come first, so the first LF of the file belongs to a whole separator and
        // settles the style before any random CR or LF.
        std::string bytes = "first" + std::string(sep) + "second" + std::string(sep);
        size_t nLong = 0;
        while (bytes.size() < (size_t(3) << 20)) {
            size_t nLength = random() % 50;
            if (random() % 300 == 0) {
                const size_t longLengths[] = {kLargest - 1, kLargest, kLargest + 1, kLargest + 2, 300000, 700000};
                // nLong walks through the list, so the lengths come in turn and do not depend on
                // which ones chance would pick.
                nLength = longLengths[nLong++ % std::size(longLengths)];
            }
            for (size_t i = 0; i < nLength; ++i)
                bytes += random() % 5 == 0 ? pieces[random() % std::size(pieces)] : char('a' + random() % 26);
            bytes += sep;
        }
        bytes += "\t\tlast";
        ExpectLoadSplitsAndMeasures(m_buf, m_dir / "mixed.kas", bytes, style);
        if (HasFatalFailure())
            return;
    }
}

// ---- Lines too long to load ------------------------------------------------------------------

TEST_F(Files, LineLongerThanAnIntIsRefusedWithoutHoldingIt)
{
    // A sparse file: 2^31 + 16 zero bytes and no line end, after one short line.
    const std::string path = m_dir / "huge.kas";
    ASSERT_TRUE(WriteFileBytes(path, "ld a,b\r\n"));
    {
        const int fd = open(path.c_str(), O_WRONLY);
        ASSERT_GE(fd, 0);
        const bool bSized = ftruncate(fd, (off_t(1) << 31) + 16) == 0;
        close(fd);
        ASSERT_TRUE(bSized) << "could not make a sparse file of 2 GB in the temporary folder";
    }
    CRecordingView view("v");
    m_buf.AttachView(&view);
    FillBuffer(m_buf, "old text");
    view.TakeLog();
    // Cleared first, so that EFBIG below cannot be a value left over from an earlier call.
    errno = 0;
    EXPECT_FALSE(m_buf.LoadFile(path.c_str()));
    EXPECT_EQ(errno, EFBIG);
    // Unlike a file that cannot be opened, this one is refused after loading has begun. The old
    // text is already gone by then, and the buffer ends with one empty line and tells its views
    // so.
    EXPECT_EQ(BufferLines(m_buf), Lines{""}) << "as after a cancelled load";
    EXPECT_FALSE(m_buf.HasUndo());
    EXPECT_EQ(m_buf.LoadedWidestColumns(4), -1);
    EXPECT_EQ(view.TakeLog(), Lines{"changed src=0 hints=0x1000 line=-1 ctx=0"});
    m_buf.DetachView(&view);

    // The refusal came from reading ahead: the loader held only the start of the line.
    rusage usage {};
    ASSERT_EQ(getrusage(RUSAGE_SELF, &usage), 0);
    // On Linux ru_maxrss counts KiB, so the limit is 1 GiB, half of what the line alone would
    // take. It is the peak of the whole process, so tests that ran earlier in it count too.
    EXPECT_LT(usage.ru_maxrss, 1L << 20) << "peak resident KiB: the line was held in memory";
}

// ---- Saving ------------------------------------------------------------------------------------

TEST_F(Files, SaveWritesTheSeparatorOfTheStyleBetweenLines)
{
    const std::pair<EolStyle, std::string> cases[] = {
        {EOL_DOS, "ld a,b\r\n\r\nret"},
        {EOL_MAC, "ld a,b\n\r\n\rret"},
        {EOL_UNIX, "ld a,b\n\nret"},
    };
    // The text is filled in with plain LFs each time and only the style differs. Separators are
    // written between lines, including both sides of the empty one, and none follows the last
    // line.
    for (const auto& [style, expected] : cases) {
        m_buf.ReleaseAll();
        FillBuffer(m_buf, "ld a,b\n\nret", style);
        const std::string path = m_dir / "styled.kas";
        ASSERT_TRUE(m_buf.SaveFile(path.c_str()));
        EXPECT_EQ(EscapeBytes(ReadFileBytes(path)), EscapeBytes(expected)) << style;
    }
}

// A buffer of n lines is written with n - 1 separators, so a single empty line gives no bytes at
// all. It mirrors the load of an empty file, and the old contents must not remain.
TEST_F(Files, OneEmptyLineSavesAnEmptyFile)
{
    const std::string path = m_dir / "empty.kas";
    ASSERT_TRUE(WriteFileBytes(path, "old contents"));
    m_buf.CreateEmpty(EOL_DOS);
    ASSERT_TRUE(m_buf.SaveFile(path.c_str()));
    EXPECT_EQ(ReadFileBytes(path), "");
}

TEST_F(Files, SuccessfulSaveMarksUnmodifiedAndKeepsHistory)
{
    FillBuffer(m_buf, "abc");
    int nEndLine, nEndChar;
    ASSERT_TRUE(m_buf.InsertString(nullptr, 0, 0, "1", nEndLine, nEndChar));
    ASSERT_TRUE(m_buf.InsertString(nullptr, 0, 0, "2", nEndLine, nEndChar));
    CPoint pt;
    // Two inserts and one undo leave the position at 1 of 2 records. The save therefore happens in
    // the middle of the history, with a redo step ahead that must survive it.
    ASSERT_TRUE(m_buf.UndoStep(pt));
    m_buf.TakeCalls();

    const std::string path = m_dir / "s.kas";
    ASSERT_TRUE(m_buf.SaveFile(path.c_str()));
    EXPECT_EQ(m_buf.TakeCalls(), "F");
    EXPECT_FALSE(m_buf.IsModified());
    // The saved position is where the undo position stood at the save, not the end of the records.
    EXPECT_EQ(m_buf.SavedPosition(), 1);
    EXPECT_EQ(m_buf.UndoRecordCount(), 2);
    EXPECT_TRUE(m_buf.HasRedo());
    EXPECT_EQ(ReadFileBytes(path), "1abc");
    EXPECT_TRUE(LeftoverTemporaries(m_dir.Path()).empty());
}

// The read-only flag of the buffer bars edits but not writing the text out, and a save neither
// clears it nor changes the style.
TEST_F(Files, ReadOnlyBufferSavesLikeAnyOther)
{
    FillBuffer(m_buf, "nop\nhalt", EOL_UNIX);
    m_buf.SetReadOnly(true);
    const std::string path = m_dir / "ro-buffer.kas";
    ASSERT_TRUE(m_buf.SaveFile(path.c_str()));
    EXPECT_EQ(ReadFileBytes(path), "nop\nhalt");
    EXPECT_TRUE(m_buf.IsReadOnly());
    EXPECT_EQ(m_buf.GetEolStyle(), EOL_UNIX);
}

TEST_F(Files, SaveKeepsThePermissionBitsOfTheTarget)
{
    const std::string path = m_dir / "perm.kas";
    // With the usual umask of 022 a new file gets 0644, which is none of these modes, so a save
    // that merely left the default would show up.
    for (unsigned nMode : {0640u, 0604u, 0755u}) {
        ASSERT_TRUE(WriteFileBytes(path, "old"));
        ASSERT_EQ(chmod(path.c_str(), nMode), 0);
        FillBuffer(m_buf, "new");
        ASSERT_TRUE(m_buf.SaveFile(path.c_str()));
        EXPECT_EQ(ReadFileBytes(path), "new");
        EXPECT_EQ(PermissionBits(path), nMode) << std::oct << nMode;
        m_buf.ReleaseAll();
    }
}

TEST_F(Files, NewFileGetsDefaultPermissionsLessTheUmask)
{
    for (mode_t nMask : {mode_t(022), mode_t(002), mode_t(077)}) {
        const mode_t nOld = umask(nMask);
        const std::string path = m_dir / ("new-" + std::to_string(nMask) + ".kas");
        FillBuffer(m_buf, "new");
        const bool bSaved = m_buf.SaveFile(path.c_str());
        // The umask belongs to the whole process, so it is put back before an assertion can leave
        // the test and affect the ones after it.
        umask(nOld);
        ASSERT_TRUE(bSaved);
        // For example, 022 leaves 0644, 002 leaves 0664 and 077 leaves 0600.
        EXPECT_EQ(PermissionBits(path), 0666u & ~unsigned(nMask)) << "umask " << std::oct << nMask;
        m_buf.ReleaseAll();
    }
}

// Link and target lie in different folders, so the test can tell that the save follows the link,
// replaces the text of the real file and leaves no temporary file in either folder.
TEST_F(Files, SaveThroughASymbolicLink)
{
    ASSERT_EQ(mkdir((m_dir / "real").c_str(), 0700), 0);
    ASSERT_EQ(mkdir((m_dir / "links").c_str(), 0700), 0);
    const std::string real = m_dir / "real/target.kas";
    const std::string link = m_dir / "links/alias.kas";
    ASSERT_TRUE(WriteFileBytes(real, "old"));
    ASSERT_EQ(chmod(real.c_str(), 0640), 0);
    // A relative target counts from the folder of the link, not from the current folder of the
    // process. A save that joined it to the wrong one would miss the file.
    ASSERT_EQ(symlink("../real/target.kas", link.c_str()), 0);

    FillBuffer(m_buf, "ld a,b\nret", EOL_UNIX);
    ASSERT_TRUE(m_buf.SaveFile(link.c_str()));

    struct stat st {};
    ASSERT_EQ(lstat(link.c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode)) << "the link stays a link";
    char szTarget[256] = {};
    // readlink does not end the text with a zero. The zeroed array and the size less one make sure
    // that there is one.
    ASSERT_GT(readlink(link.c_str(), szTarget, sizeof szTarget - 1), 0);
    EXPECT_STREQ(szTarget, "../real/target.kas");
    EXPECT_EQ(ReadFileBytes(real), "ld a,b\nret");
    EXPECT_EQ(PermissionBits(real), 0640u);
    EXPECT_TRUE(LeftoverTemporaries(m_dir / "real").empty());
    EXPECT_TRUE(LeftoverTemporaries(m_dir / "links").empty());
}

TEST_F(Files, SaveToANameWithoutFolderUsesTheCurrentFolder)
{
    const std::string oldCwd = std::filesystem::current_path().string();
    ASSERT_EQ(chdir(m_dir.Path().c_str()), 0);
    FillBuffer(m_buf, "nop");
    const bool bSaved = m_buf.SaveFile("plain.kas");
    // The current folder is shared by the whole process, so it is restored before the result of
    // the save is judged.
    ASSERT_EQ(chdir(oldCwd.c_str()), 0);
    ASSERT_TRUE(bSaved);
    EXPECT_EQ(ReadFileBytes(m_dir / "plain.kas"), "nop");
    EXPECT_TRUE(LeftoverTemporaries(m_dir.Path()).empty());
}

// A file that root creates belongs to root, so a save that puts a new file in place of the old one
// has to hand owner and group back.
TEST_F(Files, SaveKeepsTheOwnerOfAnotherUsersFile)
{
    if (!IsRoot())
        GTEST_SKIP() << "only root may save a file that stays another user's";
    const std::string path = m_dir / "theirs.kas";
    ASSERT_TRUE(WriteFileBytes(path, "old"));
    ASSERT_EQ(chown(path.c_str(), kNobodyUid, kNobodyGid), 0);
    FillBuffer(m_buf, "new");
    ASSERT_TRUE(m_buf.SaveFile(path.c_str()));
    struct stat st {};
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, kNobodyUid);
    EXPECT_EQ(st.st_gid, kNobodyGid);
    EXPECT_EQ(ReadFileBytes(path), "new");
}

// ---- Failures ----------------------------------------------------------------------------------

TEST_F(Files, MissingFileDoesNotLoad)
{
    CVantorTextBuffer buf;
    CRecordingView view("v");
    buf.AttachView(&view);
    EXPECT_FALSE(buf.LoadFile((m_dir / "missing.kas").c_str()));
    EXPECT_EQ(buf.LineCount(), 0);
    EXPECT_EQ(buf.GetEolStyle(), EOL_AUTOMATIC);
    EXPECT_EQ(view.TakeLog(), Lines{}) << "no view hears of a load that failed";
    buf.DetachView(&view);
}

// The system lets a directory be opened for reading, so a successful open alone does not show that
// there is a file to load.
TEST_F(Files, DirectoryDoesNotLoad)
{
    ASSERT_EQ(mkdir((m_dir / "folder.kas").c_str(), 0700), 0);
    CVantorTextBuffer buf;
    EXPECT_FALSE(buf.LoadFile((m_dir / "folder.kas").c_str()));
    EXPECT_EQ(buf.LineCount(), 0);
    EXPECT_EQ(buf.GetEolStyle(), EOL_AUTOMATIC);
}

// Root could read the file in spite of mode 0000, so the load runs in a child without root rights.
// The folder is opened to 0755 so that only the file itself can be the obstacle.
TEST_F(Files, UnreadableFileDoesNotLoad)
{
    ASSERT_EQ(chmod(m_dir.Path().c_str(), 0755), 0);
    const std::string path = m_dir / "secret.kas";
    ASSERT_TRUE(WriteFileBytes(path, "ld a,b\r\n"));
    ASSERT_EQ(chmod(path.c_str(), 0000), 0);
    const int nCode = RunInChild(
        [&] {
            CVantorTextBuffer buf;
            if (buf.LoadFile(path.c_str()))
                return 1;
            return buf.LineCount() == 0 && buf.GetEolStyle() == EOL_AUTOMATIC ? 0 : 3;
        },
        true);
    EXPECT_EQ(nCode, 0) << "1: loaded, 3: the buffer changed, 125: could not drop root";
}

// What a failed save must leave: the old bytes, the buffer's state, and no temporary file.
class FailedSave : public Files {
protected:
    // The folder is that of the real target, where a save would put its temporary file.
    void ExpectUnharmed(const std::string& target, std::string_view oldBytes, const std::string& folder)
    {
        EXPECT_EQ(ReadFileBytes(target), oldBytes);
        EXPECT_EQ(LeftoverTemporaries(folder), std::vector<std::string>{});
    }
    // A modified buffer with a saved position of 0 and an undo position of 1.
    void MakeModifiedBuffer(std::string_view text)
    {
        // The fill leaves position 0 as the saved one, and the single insert adds the one record
        // that moves the undo position to 1. ExpectStillModified relies on both numbers.
        FillBuffer(m_buf, "");
        int nEndLine, nEndChar;
        ASSERT_TRUE(m_buf.InsertString(nullptr, 0, 0, text, nEndLine, nEndChar));
        m_buf.TakeCalls();
    }
    // Besides the state, the call log must be empty: a failed save may not even clear the modified
    // flag and set it again.
    void ExpectStillModified()
    {
        EXPECT_TRUE(m_buf.IsModified());
        EXPECT_EQ(m_buf.TakeCalls(), "");
        EXPECT_EQ(m_buf.SavedPosition(), 0);
        EXPECT_EQ(m_buf.UndoPosition(), 1);
    }
};

// ---- Files that are not regular files --------------------------------------------------------

struct SpecialFileCase {
    const char* name;
    SpecialKind kind;
    bool bThroughLink;  // the buffer is given a symbolic link to the node
};

// Makes the special node and, if the case asks for it, a link to it. Tests give m_name to the
// buffer and look at m_node to see whether the node is still there.
class SpecialFiles : public FailedSave, public testing::WithParamInterface<SpecialFileCase> {
protected:
    void SetUp() override
    {
        FailedSave::SetUp();
        KX_MAKE_SPECIAL_FILE(m_node, GetParam().kind, m_made);
        if (GetParam().bThroughLink)
            ASSERT_EQ(symlink("node.kas", m_name.c_str()), 0);
        else
            m_name = m_node;
    }

    const std::string m_node = m_dir / "node.kas";
    std::string m_name = m_dir / "link.kas";
    SpecialKind m_made = SpecialKind::Fifo;
};

class LoadSpecialFile : public SpecialFiles {};

TEST_P(LoadSpecialFile, IsRefusedBeforeAnyReadAndLeavesTheText)
{
    // Set up before the load, because a plain open of a FIFO for reading waits until a writer
    // comes.
    const CFifoReleaser releaser(m_node);
    FillBuffer(m_buf, "kept\r\ntext");
    m_buf.TakeCalls();
    errno = 0;
    EXPECT_FALSE(m_buf.LoadFile(m_name.c_str()));
    EXPECT_EQ(errno, kxfile::kNotRegularFileError);
    // The kind of file is found out before the old text is released, so here a failed load keeps
    // the text, which a cancelled one does not.
    EXPECT_EQ(BufferText(m_buf), "kept\r\ntext");
    EXPECT_EQ(m_buf.TakeCalls(), "");
    EXPECT_TRUE(IsSpecialFileOfKind(m_node, m_made));
}

INSTANTIATE_TEST_SUITE_P(Files, LoadSpecialFile,
                         testing::Values(SpecialFileCase{"fifo", SpecialKind::Fifo, false},
                                         SpecialFileCase{"char_device", SpecialKind::CharDevice, false},
                                         SpecialFileCase{"socket", SpecialKind::Socket, false},
                                         SpecialFileCase{"link_to_a_fifo", SpecialKind::Fifo, true},
                                         SpecialFileCase{"link_to_a_char_device", SpecialKind::CharDevice, true}),
                         [](const auto& info) { return std::string(info.param.name); });

class SaveOverSpecialFile : public SpecialFiles {};

// Putting a new file in place of the name would quietly turn a device, socket or FIFO into a
// regular file. The save must fail first, with the same error that loading gives.
TEST_P(SaveOverSpecialFile, IsRefusedAndLeavesTheNode)
{
    MakeModifiedBuffer("new bytes");
    errno = 0;
    EXPECT_FALSE(m_buf.SaveFile(m_name.c_str()));
    EXPECT_EQ(errno, kxfile::kNotRegularFileError);
    EXPECT_TRUE(IsSpecialFileOfKind(m_node, m_made)) << "the node is still what it was";
    struct stat st {};
    ASSERT_EQ(lstat(m_name.c_str(), &st), 0);
    EXPECT_EQ(S_ISLNK(st.st_mode), GetParam().bThroughLink) << "a link stays a link";
    ExpectStillModified();
    EXPECT_EQ(BufferText(m_buf), "new bytes");
    EXPECT_EQ(LeftoverTemporaries(m_dir.Path()), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Files, SaveOverSpecialFile,
                         testing::Values(SpecialFileCase{"fifo", SpecialKind::Fifo, false},
                                         SpecialFileCase{"char_device", SpecialKind::CharDevice, false},
                                         SpecialFileCase{"block_device", SpecialKind::BlockDevice, false},
                                         SpecialFileCase{"socket", SpecialKind::Socket, false},
                                         SpecialFileCase{"link_to_a_fifo", SpecialKind::Fifo, true},
                                         SpecialFileCase{"link_to_a_char_device", SpecialKind::CharDevice, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Replacing a file by renaming needs write access to the folder only. The folder here is writable,
// so the refusal has to come from the mode of the target.
TEST_F(FailedSave, ReadOnlyTargetIsRefusedUntouched)
{
    const std::string target = m_dir / "ro.kas";
    ASSERT_TRUE(WriteFileBytes(target, "old bytes"));
    ASSERT_EQ(chmod(target.c_str(), 0444), 0);
    MakeModifiedBuffer("new bytes");
    errno = 0;
    EXPECT_FALSE(m_buf.SaveFile(target.c_str())) << "refused for root too";
    EXPECT_EQ(errno, EACCES) << "the caller can say why";
    ExpectUnharmed(target, "old bytes", m_dir.Path());
    EXPECT_EQ(PermissionBits(target), 0444u);
    ExpectStillModified();
    EXPECT_EQ(BufferText(m_buf), "new bytes");
}

// The mode that counts is that of the file behind the link. The link must survive as well, which
// it would not if a new file took its name.
TEST_F(FailedSave, ReadOnlyTargetBehindALinkIsRefused)
{
    const std::string target = m_dir / "ro.kas";
    const std::string link = m_dir / "link.kas";
    ASSERT_TRUE(WriteFileBytes(target, "old bytes"));
    ASSERT_EQ(chmod(target.c_str(), 0400), 0);
    ASSERT_EQ(symlink("ro.kas", link.c_str()), 0);
    MakeModifiedBuffer("new bytes");
    EXPECT_FALSE(m_buf.SaveFile(link.c_str()));
    ExpectUnharmed(target, "old bytes", m_dir.Path());
    struct stat st {};
    ASSERT_EQ(lstat(link.c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
}

TEST_F(FailedSave, TargetTheUserMayNotWriteIsRefused)
{
    if (!IsRoot())
        GTEST_SKIP() << "needs root to make a file another user may not write";
    ASSERT_EQ(chmod(m_dir.Path().c_str(), 0777), 0);  // the folder would allow a temporary file
    const std::string target = m_dir / "theirs.kas";
    ASSERT_TRUE(WriteFileBytes(target, "old bytes"));
    ASSERT_EQ(chmod(target.c_str(), 0644), 0);
    MakeModifiedBuffer("new bytes");
    // The buffer is changed, if at all, in the child's copy only, so the parent checks just the
    // file and the folder afterwards.
    const int nCode = RunInChild([&] { return m_buf.SaveFile(target.c_str()) ? 1 : 0; }, true);
    EXPECT_EQ(nCode, 0) << "1: saved, 125: could not drop root";
    ExpectUnharmed(target, "old bytes", m_dir.Path());
}

TEST_F(FailedSave, FolderThatIsNotWritableIsRefused)
{
    const std::string folder = m_dir / "locked";
    ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
    const std::string target = folder + "/target.kas";
    ASSERT_TRUE(WriteFileBytes(target, "old bytes"));
    ASSERT_EQ(chmod(target.c_str(), 0666), 0);  // the target alone would be writable
    MakeModifiedBuffer("new bytes");
    int nCode;
    if (IsRoot()) {
        // Root may write any folder: the child drops to a user for whom the folder is closed.
        ASSERT_EQ(chmod(m_dir.Path().c_str(), 0755), 0);
        ASSERT_EQ(chmod(folder.c_str(), 0755), 0);
        nCode = RunInChild([&] { return m_buf.SaveFile(target.c_str()) ? 1 : 0; }, true);
    } else {
        ASSERT_EQ(chmod(folder.c_str(), 0555), 0);
        nCode = m_buf.SaveFile(target.c_str()) ? 1 : 0;
        // Checked only on this path, where the save ran on this process's own buffer and not in a
        // child.
        ExpectStillModified();
    }
    EXPECT_EQ(nCode, 0) << "1: saved, 125: could not drop root";
    ExpectUnharmed(target, "old bytes", folder);
}

TEST_F(FailedSave, DirectoryTargetIsRefused)
{
    const std::string target = m_dir / "folder.kas";
    ASSERT_EQ(mkdir(target.c_str(), 0700), 0);
    MakeModifiedBuffer("new bytes");
    errno = 0;
    EXPECT_FALSE(m_buf.SaveFile(target.c_str()));
    EXPECT_EQ(errno, EISDIR);
    EXPECT_TRUE(std::filesystem::is_directory(target));
    ExpectStillModified();
    EXPECT_EQ(LeftoverTemporaries(m_dir.Path()), std::vector<std::string>{});
}

TEST_F(FailedSave, MissingFolderIsRefused)
{
    MakeModifiedBuffer("new bytes");
    EXPECT_FALSE(m_buf.SaveFile((m_dir / "no/such/folder/x.kas").c_str()));
    ExpectStillModified();
    EXPECT_EQ(LeftoverTemporaries(m_dir.Path()), std::vector<std::string>{});
}

TEST_F(FailedSave, WriteThatFailsHalfWayLeavesTheOldFile)
{
    const std::string target = m_dir / "big.kas";
    const std::string oldBytes = "the old file\r\n";
    ASSERT_TRUE(WriteFileBytes(target, oldBytes));
    // The fill gives one empty line, and the 1000 lines inserted below make the 1001 that the
    // child expects after the failed save.
    FillBuffer(m_buf, "");
    std::string line(1000, 'x');
    for (int i = 0; i < 1000; ++i)
        m_buf.InsertLine(line.c_str(), int(line.size()), -1);  // about 1 MB

    const int nCode = RunInChild([&] {
        // Going over the file size limit raises SIGXFSZ, which ends the process by default. Once
        // it is ignored, the write fails with an error that the save can handle.
        signal(SIGXFSZ, SIG_IGN);
        // 64 KiB against about 1 MB of text, so the write starts well and fails on the way. The
        // limit is set in the child, as a lowered hard limit cannot be raised again without
        // privileges.
        const rlimit limit = {64 * 1024, 64 * 1024};
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0)
            return 2;
        const bool bSaved = m_buf.SaveFile(target.c_str());
        if (bSaved)
            return 1;
        // The buffer is as it was: still the same text, and a later save may try again.
        return m_buf.LineCount() == 1001 && !m_buf.IsModified() ? 0 : 3;
    });
    EXPECT_EQ(nCode, 0) << "1: saved, 2: no limit set, 3: the buffer changed";
    ExpectUnharmed(target, oldBytes, m_dir.Path());
}

// ---- Progress and cancelling ----------------------------------------------------------------

TEST_F(Files, LoadReportsGrowingProgressAndCancelLeavesOneEmptyLine)
{
    const std::string text(3 * 1024 * 1024, 'x');
    const std::string path = m_dir / "long.kas";
    ASSERT_TRUE(WriteFileBytes(path, text));

    std::vector<uint64_t> reported;
    m_buf.SetFileProgress([&](uint64_t nDone, uint64_t nTotal) {
        EXPECT_EQ(nTotal, text.size());
        reported.push_back(nDone);
        return true;
    });
    ASSERT_TRUE(m_buf.LoadFile(path.c_str()));
    ASSERT_GE(reported.size(), 2u);
    EXPECT_TRUE(std::is_sorted(reported.begin(), reported.end()));
    // The last report may fall short of the total, so only growth and the upper bound are
    // required.
    EXPECT_LE(reported.back(), text.size());
    EXPECT_EQ(m_buf.LineLength(0), int(text.size()));

    // The callback now cancels at its first call. The text of the load before it is gone
    // afterwards, and one empty line without history is left.
    m_buf.SetFileProgress([](uint64_t, uint64_t) { return false; });
    errno = 0;
    EXPECT_FALSE(m_buf.LoadFile(path.c_str()));
    EXPECT_EQ(errno, ECANCELED);
    EXPECT_EQ(m_buf.LineCount(), 1);
    EXPECT_EQ(m_buf.LineLength(0), 0);
    EXPECT_FALSE(m_buf.HasUndo());
}

TEST_F(FailedSave, CancelledSaveLeavesTheOldFile)
{
    const std::string target = m_dir / "big.kas";
    const std::string oldBytes = "the old file\r\n";
    ASSERT_TRUE(WriteFileBytes(target, oldBytes));
    std::string text;
    for (int i = 0; i < 3000; ++i)
        text += std::string(1000, 'y') + "\r\n";
    MakeModifiedBuffer(text);

    int nCalls = 0;
    m_buf.SetFileProgress([&](uint64_t nDone, uint64_t nTotal) {
        // 3000 lines of 1002 bytes make about 3 MB, so the first report comes before all of it is
        // written. After the answer false there may be no second call.
        EXPECT_LT(nDone, nTotal);
        ++nCalls;
        return false;
    });
    errno = 0;
    EXPECT_FALSE(m_buf.SaveFile(target.c_str()));
    EXPECT_EQ(errno, ECANCELED);
    EXPECT_EQ(nCalls, 1);
    ExpectStillModified();
    ExpectUnharmed(target, oldBytes, m_dir.Path());
}

// ---- Saving over links, other names and other owners ----------------------------------------

using kxtest::PrintTo;

struct LinkLoopCase {
    const char* name;
    std::vector<std::pair<const char*, const char*>> links;  // name, what it points to
};

class SaveOverLinkLoop : public FailedSave, public testing::WithParamInterface<LinkLoopCase> {};

TEST_P(SaveOverLinkLoop, IsRefusedWithELOOPAndLeavesTheLinks)
{
    // A symbolic link may point to a name that does not exist yet, so the links can be made in any
    // order.
    for (const auto& [pszName, pszTo] : GetParam().links)
        ASSERT_EQ(symlink(pszTo, (m_dir / pszName).c_str()), 0);
    MakeModifiedBuffer("new bytes");
    errno = 0;
    // The first link of the case is the one saved to; the others only complete the loop.
    EXPECT_FALSE(m_buf.SaveFile((m_dir / GetParam().links.front().first).c_str()));
    EXPECT_EQ(errno, ELOOP) << "the system's words for it: too many levels of symbolic links";
    for (const auto& [pszName, pszTo] : GetParam().links) {
        struct stat st {};
        ASSERT_EQ(lstat((m_dir / pszName).c_str(), &st), 0);
        EXPECT_TRUE(S_ISLNK(st.st_mode)) << pszName << " stays a link";
        char szTo[256] = {};
        ASSERT_GT(readlink((m_dir / pszName).c_str(), szTo, sizeof szTo - 1), 0);
        EXPECT_STREQ(szTo, pszTo);
    }
    ExpectStillModified();
    EXPECT_EQ(LeftoverTemporaries(m_dir.Path()), std::vector<std::string>{});
}

// In the last case start.kas leads into the loop of c.kas and d.kas but is not part of it, so
// watching for a return to the first name would never find the loop.
INSTANTIATE_TEST_SUITE_P(Files, SaveOverLinkLoop,
                         testing::Values(LinkLoopCase{"link_to_itself", {{"self.kas", "self.kas"}}},
                                         LinkLoopCase{"two_links_to_each_other", {{"a.kas", "b.kas"}, {"b.kas", "a.kas"}}},
                                         LinkLoopCase{"chain_into_a_loop",
                                                      {{"start.kas", "c.kas"}, {"c.kas", "d.kas"}, {"d.kas", "c.kas"}}}),
                         [](const auto& info) { return std::string(info.param.name); });

// A new file renamed over the target would take over only one of the two names and leave the other
// with the old text. The target therefore has to be overwritten in place, which the unchanged
// inode number shows.
TEST_F(Files, SaveKeepsTheOtherNamesOfAHardLinkedTarget)
{
    const std::string target = m_dir / "target.kas";
    const std::string other = m_dir / "other-name.kas";
    // Longer than the 10 new bytes on purpose: an overwrite in place that does not cut the file
    // would leave a tail of the old text.
    ASSERT_TRUE(WriteFileBytes(target, "old bytes, longer than the new ones"));
    ASSERT_EQ(chmod(target.c_str(), 0640), 0);
    ASSERT_EQ(link(target.c_str(), other.c_str()), 0);
    struct stat before {};
    ASSERT_EQ(stat(target.c_str(), &before), 0);

    FillBuffer(m_buf, "ld a,b\nret", EOL_UNIX);
    ASSERT_TRUE(m_buf.SaveFile(target.c_str()));

    struct stat after {};
    ASSERT_EQ(stat(target.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino) << "the same file, not a new one under the name";
    EXPECT_EQ(after.st_nlink, 2u);
    EXPECT_EQ(ReadFileBytes(target), "ld a,b\nret");
    EXPECT_EQ(ReadFileBytes(other), "ld a,b\nret");
    EXPECT_EQ(PermissionBits(target), 0640u);
    EXPECT_EQ(m_buf.SaveCopyLeft(), "");
    EXPECT_EQ(LeftoverTemporaries(m_dir.Path()), std::vector<std::string>{});
    EXPECT_FALSE(m_buf.IsModified());
}

struct OwnerCase {
    const char* name;
    uid_t uid;  // of the file, which the saving user (nobody) may write
    gid_t gid;
};

class SaveByAnotherUser : public Files, public testing::WithParamInterface<OwnerCase> {};

// Refuses to give a saved file its owner, as the system refuses a user who does not own it.
class COwnerRefusingBuffer : public CVantorTextBuffer {
public:
    // Without the owner, a new file in the target's place would belong to the wrong user. The save
    // has to fall back to writing into the existing file, which the test sees by the inode.
    bool GiveOwner(int, unsigned, unsigned) override { return false; }
};

// As root, the file really belongs to someone the saving child (nobody) is not; as another
// user, the file is the user's own and the buffer meets the refusal the system would give.
TEST_P(SaveByAnotherUser, KeepsTheOwnerGroupAndFile)
{
    const bool bRoot = IsRoot();
    const std::string target = m_dir / "shared.kas";
    ASSERT_TRUE(WriteFileBytes(target, "old bytes"));
    if (bRoot) {
        ASSERT_EQ(chmod(m_dir.Path().c_str(), 0777), 0);  // the folder allows a temporary file
        ASSERT_EQ(chown(target.c_str(), GetParam().uid, GetParam().gid), 0);
    }
    // Write access for everyone, so the user nobody may change the contents although the owner or
    // group is not theirs.
    ASSERT_EQ(chmod(target.c_str(), 0666), 0);
    struct stat before {};
    ASSERT_EQ(stat(target.c_str(), &before), 0);

    if (bRoot) {
        FillBuffer(m_buf, "new bytes");
        const int nCode = RunInChild([&] { return m_buf.SaveFile(target.c_str()) ? 0 : 1; }, true);
        ASSERT_EQ(nCode, 0) << "1: not saved, 125: could not drop root";
    } else {
        COwnerRefusingBuffer buffer;
        FillBuffer(buffer, "new bytes");
        ASSERT_TRUE(buffer.SaveFile(target.c_str()));
    }

    struct stat after {};
    ASSERT_EQ(stat(target.c_str(), &after), 0);
    EXPECT_EQ(after.st_uid, bRoot ? GetParam().uid : before.st_uid);
    EXPECT_EQ(after.st_gid, bRoot ? GetParam().gid : before.st_gid);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(PermissionBits(target), 0666u);
    EXPECT_EQ(ReadFileBytes(target), "new bytes");
    EXPECT_EQ(LeftoverTemporaries(m_dir.Path()), std::vector<std::string>{});
}

// In the second case the user owns the file but is not in its group, so keeping the owner alone is
// not enough to pass.
INSTANTIATE_TEST_SUITE_P(Files, SaveByAnotherUser,
                         testing::Values(OwnerCase{"file_of_another_user", 12345, 12345},
                                         OwnerCase{"own_file_in_a_group_not_the_users", kNobodyUid, 12345}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FailedSave, OverwriteInPlaceThatFailsKeepsTheNewTextBesideTheTarget)
{
    const std::string target = m_dir / "big.kas";
    const std::string other = m_dir / "other-name.kas";
    ASSERT_TRUE(WriteFileBytes(target, "the old file\r\n"));
    // The second name forces the overwrite in place, the only kind of save here that can damage
    // the target half way.
    ASSERT_EQ(link(target.c_str(), other.c_str()), 0);
    std::string text;
    for (int i = 0; i < 300; ++i)
        text += std::string(1000, 'z') + "\r\n";
    text += "end";
    MakeModifiedBuffer(text);

    // Once the temporary copy is complete, the file size limit lets the overwrite of the
    // target fail part way.
    const int nCode = RunInChild([&] {
        signal(SIGXFSZ, SIG_IGN);
        m_buf.SetFileProgress([&](uint64_t nDone, uint64_t nTotal) {
            const rlimit limit = {64 * 1024, 64 * 1024};
            // Lets the save run freely until the temporary copy is complete and sets the limit at
            // the report where nDone equals nTotal. The copy of 300603 bytes is then whole, while
            // the overwrite stops at 65536.
            return nDone < nTotal || setrlimit(RLIMIT_FSIZE, &limit) == 0;
        });
        if (m_buf.SaveFile(target.c_str()))
            return 1;
        if (errno != EFBIG)
            return 2;
        // The target may be damaged by now, so the new text must remain somewhere: the temporary
        // copy is kept under a name that the caller can learn from SaveCopyLeft.
        return m_buf.SaveCopyLeft() == target + ".saved" && m_buf.IsModified() ? 0 : 3;
    });
    ASSERT_EQ(nCode, 0) << "1: saved, 2: another error, 3: no copy named or the buffer changed";
    EXPECT_EQ(ReadFileBytes(target + ".saved"), text) << "the complete new text is kept";
    EXPECT_EQ(LeftoverTemporaries(m_dir.Path()), std::vector<std::string>{});
    struct stat st {};
    ASSERT_EQ(stat(other.c_str(), &st), 0);
    // Still two names for one file, so the failed save did not replace the target by another file.
    EXPECT_EQ(st.st_nlink, 2u);

    // A second failure does not replace the first copy.
    const int nAgain = RunInChild([&] {
        signal(SIGXFSZ, SIG_IGN);
        m_buf.SetFileProgress([&](uint64_t nDone, uint64_t nTotal) {
            const rlimit limit = {64 * 1024, 64 * 1024};
            return nDone < nTotal || setrlimit(RLIMIT_FSIZE, &limit) == 0;
        });
        // The child starts again with the parent's limits. As the name ending in .saved is taken,
        // the copy goes to the next one, .saved-2.
        return !m_buf.SaveFile(target.c_str()) && m_buf.SaveCopyLeft() == target + ".saved-2" ? 0 : 1;
    });
    EXPECT_EQ(nAgain, 0);
    EXPECT_EQ(ReadFileBytes(target + ".saved"), text);
    EXPECT_EQ(ReadFileBytes(target + ".saved-2"), text);
}

// Even when all bytes are written, the answer to the last report still counts, as the old file has
// not been replaced yet.
TEST_F(FailedSave, CancelAfterTheLastBlockLeavesTheOldFile)
{
    const std::string target = m_dir / "small.kas";
    ASSERT_TRUE(WriteFileBytes(target, "old bytes"));
    MakeModifiedBuffer("new bytes");
    std::vector<std::pair<uint64_t, uint64_t>> reported;
    m_buf.SetFileProgress([&](uint64_t nDone, uint64_t nTotal) {
        reported.emplace_back(nDone, nTotal);
        return false;
    });
    errno = 0;
    EXPECT_FALSE(m_buf.SaveFile(target.c_str()));
    EXPECT_EQ(errno, ECANCELED);
    // The nine bytes of "new bytes" fit one block, so there is a single report, with all of them
    // done.
    EXPECT_EQ(reported, (std::vector<std::pair<uint64_t, uint64_t>>{{9, 9}}));
    ExpectStillModified();
    ExpectUnharmed(target, "old bytes", m_dir.Path());
}

}  // namespace
