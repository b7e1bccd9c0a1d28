// The widest line as edits come: each case runs a few edits and after every one compares the
// view's longest line and line widths with a measure of the whole text. Also the widths of a
// line too wide for its two-byte entry, which follow edits from their position.
#include "platform/Utf8.h"
#include "tests/support/TempDir.h"
#include "tests/support/ViewProbe.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace {

using Harness = CViewHarness<CProbeView>;

int Measured(std::string_view line, int nTab, TextEncoding enc)
{
    int c = 0;
    for (size_t i = 0; i < line.size(); ++i) {
        char32_t cp = 0;
        const int nBytes = enc == TextEncoding::Utf8 ? utf8::Decode(line.data() + i, line.size() - i, cp) : 0;
        if (nBytes > 1) {
            c += utf8::CellsOf(cp);
            i += size_t(nBytes - 1);
        } else {
            c = line[i] == '\t' ? c + nTab - c % nTab : c + 1;
        }
    }
    return c;
}

// Compares every line's width and the longest line with the text itself.
void ExpectMatchesText(Harness& h, const std::string& step)
{
    const int nTab = h.view.TabWidth();
    const TextEncoding enc = h.view.Encoding();
    int nWidest = 0;
    for (int i = 0; i < h.buffer.LineCount(); ++i)
        nWidest = std::max(nWidest, Measured(h.buffer.LineText(i), nTab, enc));
    // The longest line first, so that it is not found from widths this check measured.
    ASSERT_EQ(h.view.LongestLineColumns(), nWidest) << step;
    for (int i = 0; i < h.buffer.LineCount(); ++i)
        ASSERT_EQ(h.view.ExpandedLineLength(i), Measured(h.buffer.LineText(i), nTab, enc)) << step << ", line " << i;
}

void Insert(Harness& h, int y, int x, std::string_view text)
{
    int nEndLine = 0, nEndChar = 0;
    ASSERT_TRUE(h.buffer.InsertString(nullptr, y, x, text, nEndLine, nEndChar));
}

void Delete(Harness& h, int y1, int x1, int y2, int x2)
{
    ASSERT_TRUE(h.buffer.DeleteRange(nullptr, y1, x1, y2, x2));
}

void Undo(Harness& h)
{
    CPoint pt;
    ASSERT_TRUE(h.buffer.UndoStep(pt));
}

void Redo(Harness& h)
{
    CPoint pt;
    ASSERT_TRUE(h.buffer.RedoStep(pt));
}

using Step = std::function<void(Harness&)>;

struct WidestCase {
    const char* name;
    const char* text;
    std::vector<Step> steps;
    TextEncoding enc = TextEncoding::Undecided;
};

void PrintTo(const WidestCase& c, std::ostream* os) { *os << c.name; }

std::string ManyLines()
{
    std::string s;
    for (int i = 0; i < 50; ++i)
        s += std::string(size_t(i % 13), 'p') + (i % 3 ? "\t" : "") + "\r\n";
    return s;
}

const WidestCase kWidestCases[] = {
    {"grow_the_longest", "aaaa\nbb\nccc", {[](Harness& h) { Insert(h, 0, 2, "12"); },
                                          [](Harness& h) { Insert(h, 0, 0, "\t"); }}},
    {"shrink_the_longest", "aaaaaaaa\nbbbbb\ncc", {[](Harness& h) { Delete(h, 0, 1, 0, 6); },
                                                  [](Harness& h) { Delete(h, 1, 0, 1, 5); }}},
    {"delete_the_longest", "ab\naaaaaaaaa\nbbbbbb\nc", {[](Harness& h) { Delete(h, 0, 2, 1, 9); },
                                                       [](Harness& h) { Delete(h, 1, 0, 2, 1); }}},
    {"two_of_the_widest_one_shrinks", "aaaaaaaa\nb\ncccccccc",
     {[](Harness& h) { Delete(h, 0, 0, 0, 3); }, [](Harness& h) { Delete(h, 2, 7, 2, 8); }}},
    {"tab_widens_a_short_line", "\tx\nabcdefg", {[](Harness& h) { Insert(h, 0, 0, "\t\t"); },
                                                 [](Harness& h) { Delete(h, 0, 0, 0, 2); }}},
    {"characters_before_a_tab_that_absorbs_them", "ab\tc\nabcde",
     {[](Harness& h) { Insert(h, 0, 0, "x"); }, [](Harness& h) { Delete(h, 0, 0, 0, 1); }}},
    {"lines_joined_and_split", "aaaaa\nbbbbbb\ncc", {[](Harness& h) { Delete(h, 0, 5, 1, 0); },
                                                     [](Harness& h) { Insert(h, 0, 3, "\r\n"); }}},
    {"undo_and_redo", "aaaa\nbbbbbbbb\ncc",
     {[](Harness& h) { Delete(h, 1, 0, 1, 8); }, [](Harness& h) { Insert(h, 2, 0, "1234567890\r\nx"); },
      [](Harness& h) { Undo(h); }, [](Harness& h) { Undo(h); }, [](Harness& h) { Redo(h); },
      [](Harness& h) { Redo(h); }}},
    {"paste_of_many_lines", "abc\ndef", {[](Harness& h) { Insert(h, 1, 1, ManyLines()); },
                                         [](Harness& h) { Delete(h, 2, 0, 40, 0); }}},
    {"everything_removed_and_typed_again", "aaaaa\n\tb\ncc",
     {[](Harness& h) { Delete(h, 0, 0, 2, 2); }, [](Harness& h) { Insert(h, 0, 0, "xy\r\n\t\tz"); }}},
    {"tab_size_change", "\t\tx\nabcdefghij\n\tabc", {[](Harness& h) { h.view.m_nTabWidth = 8; },
                                                   [](Harness& h) { Insert(h, 2, 0, "\t"); },
                                                   [](Harness& h) { h.view.m_nTabWidth = 2; }}},
    {"reset", "aaaaaaaaaa\nb", {[](Harness& h) {
                                    FillBuffer(h.buffer, "x\n\tyy");
                                    h.buffer.NotifyViews(nullptr, nullptr, HINT_RESET, -1);
                                },
                                [](Harness& h) { Delete(h, 1, 0, 1, 1); }}},
    // 日 and 本 take two cells of their three bytes, é one of two, a combining mark none.
    {"utf8_wide_characters_grow_the_longest", "日本\nabcde",
     {[](Harness& h) { Insert(h, 0, 0, "→"); }, [](Harness& h) { Insert(h, 0, 3, "本\t"); },
      [](Harness& h) { Delete(h, 0, 0, 0, 6); }},
     TextEncoding::Utf8},
    {"utf8_tab_after_a_wide_character", "日\tx\nabcdefg",
     {[](Harness& h) { Insert(h, 0, 0, "本"); }, [](Harness& h) { Insert(h, 0, 6, "e\xcc\x81"); },
      [](Harness& h) { Delete(h, 0, 0, 0, 3); }},
     TextEncoding::Utf8},
    {"utf8_lines_joined_and_split", "café\n日本日本\nx",
     {[](Harness& h) { Delete(h, 0, 5, 1, 0); }, [](Harness& h) { Insert(h, 0, 8, "\r\n"); }},
     TextEncoding::Utf8},
};

class WidestLine : public testing::TestWithParam<WidestCase> {};

TEST_P(WidestLine, MatchesTheTextAfterEveryEdit)
{
    const WidestCase& c = GetParam();
    Harness h(c.text);
    UseEncoding(h, c.enc);
    ExpectMatchesText(h, "at the start");
    for (size_t i = 0; i < c.steps.size() && !HasFatalFailure(); ++i) {
        c.steps[i](h);
        ExpectMatchesText(h, "after step " + std::to_string(i + 1));
    }
}

INSTANTIATE_TEST_SUITE_P(ViewWidths, WidestLine, testing::ValuesIn(kWidestCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A loaded text stands on the load's measure: the lines are measured only as edits need them,
// and the widest is found again once its line may have gone.
TEST(ViewWidths, LoadedTextIsNotMeasuredUntilItsWidestMayHaveGone)
{
    CTempDir dir;
    ASSERT_TRUE(dir.IsValid());
    const std::string path = dir / "widths.kas";
    ASSERT_TRUE(WriteFileBytes(path, "short\r\n\tthe widest line\r\nmid line\r\nx\r\n"));
    Harness h;
    h.buffer.SetLoadTabWidth(h.view.TabWidth());
    ASSERT_TRUE(h.buffer.LoadFile(path.c_str()));
    EXPECT_EQ(h.view.LongestLineColumns(), 19);
    EXPECT_EQ(h.view.m_nExpandedLengthCount, 0) << "no line measured after the load";

    Insert(h, 3, 1, "yz");  // far from the widest
    EXPECT_EQ(h.view.LongestLineColumns(), 19);
    Delete(h, 0, 0, 0, 1);  // cannot have been the widest line
    EXPECT_EQ(h.view.LongestLineColumns(), 19);
    Delete(h, 1, 10, 1, 15);  // the widest line shrinks
    ExpectMatchesText(h, "after the widest shrank");
    Delete(h, 0, 2, 2, 0);  // removes it with a line break
    ExpectMatchesText(h, "after the widest went");
}

// A line wider than its entry holds: edits before, inside and after its tabs.
TEST(ViewWidths, WideLineFollowsEditsAroundItsTabs)
{
    std::string wide(70000, 'w');
    wide[100] = '\t';
    wide[40000] = '\t';
    Harness h(wide + "\nshort");
    ExpectMatchesText(h, "at the start");
    const struct {
        const char* what;
        Step step;
    } kSteps[] = {
        {"typed at the start", [](Harness& h) { Insert(h, 0, 0, "x"); }},
        {"typed between the tabs", [](Harness& h) { Insert(h, 0, 500, "ab"); }},
        {"tab typed after the last tab", [](Harness& h) { Insert(h, 0, 60000, "a\tb"); }},
        {"typed after the last tab", [](Harness& h) { Insert(h, 0, 69000, "xyz"); }},
        {"deleted after the last tab", [](Harness& h) { Delete(h, 0, 69000, 0, 69002); }},
        {"deleted over a tab", [](Harness& h) { Delete(h, 0, 59990, 0, 60010); }},
        {"deleted at the start", [](Harness& h) { Delete(h, 0, 0, 0, 3); }},
        {"tab typed at the start", [](Harness& h) { Insert(h, 0, 0, "\t"); }},
        {"broken in two", [](Harness& h) { Insert(h, 0, 35000, "\r\n"); }},
        {"joined again", [](Harness& h) { Delete(h, 0, 35000, 1, 0); }},
        {"shrunk below the wide entry", [](Harness& h) { Delete(h, 0, 10, 0, 69000); }},
    };
    for (const auto& s : kSteps) {
        s.step(h);
        ExpectMatchesText(h, s.what);
        if (HasFatalFailure())
            return;
    }
}

// The same in a UTF-8 document, whose wide line also holds characters of several bytes: an
// edit behind the last tab and high byte, one before a tab with a wide character up to it, and
// ones over those characters.
TEST(ViewWidths, WideUtf8LineFollowsEditsAroundItsTabsAndCharacters)
{
    const std::string wide = std::string(30000, 'w') + "日" + std::string(20000, 'w') + "\t" +
                             std::string(20000, 'w') + "é" + std::string(10000, 'w');
    Harness h(wide + "\nshort");
    UseEncoding(h, TextEncoding::Utf8);
    ExpectMatchesText(h, "at the start");
    const struct {
        const char* what;
        Step step;
    } kSteps[] = {
        {"typed after the last high byte", [](Harness& h) { Insert(h, 0, 75000, "xyz"); }},
        {"a wide character typed after the last high byte", [](Harness& h) { Insert(h, 0, 76000, "本"); }},
        {"typed behind it", [](Harness& h) { Insert(h, 0, 78000, "ab"); }},
        {"deleted behind it", [](Harness& h) { Delete(h, 0, 78000, 0, 78002); }},
        {"wide character typed before the tab", [](Harness& h) { Insert(h, 0, 100, "日"); }},
        {"typed before the tab and a wide character", [](Harness& h) { Insert(h, 0, 10, "a"); }},
        {"tab typed before the wide character", [](Harness& h) { Insert(h, 0, 20000, "\t"); }},
        {"deleted over a wide character", [](Harness& h) { Delete(h, 0, 99, 0, 105); }},
        {"deleted over the accent", [](Harness& h) { Delete(h, 0, 70000, 0, 70010); }},
        {"shrunk below the wide entry", [](Harness& h) { Delete(h, 0, 10, 0, 70000); }},
    };
    for (const auto& s : kSteps) {
        s.step(h);
        ExpectMatchesText(h, s.what);
        if (HasFatalFailure())
            return;
    }
}

// States of more bits than a byte holds keep their values beside the byte-per-line cache.
class CDeepStateView : public CProbeView {
public:
    using CVantorTextView::m_nLineEndStatesValid;
    uint32_t ParseLineColors(uint32_t dwState, int nLine, ColorRun* /*pRuns*/, int& /*nRunCount*/) override
    {
        return dwState + uint32_t(LineLengthAt(nLine)) * 0x101;
    }
};

TEST(ViewWidths, LineEndStatesOfMoreThanAByteAreKept)
{
    CViewHarness<CDeepStateView> h("a\nbb\n\nccc\nd");
    const uint32_t kStates[] = {0x101, 0x303, 0x303, 0x606, 0x707};
    for (int i = 4; i >= 0; --i)
        EXPECT_EQ(h.view.LineEndState(i), kStates[i]) << "line " << i;
    int nEndLine = 0, nEndChar = 0;
    ASSERT_TRUE(h.buffer.InsertString(nullptr, 1, 0, "x", nEndLine, nEndChar));
    EXPECT_EQ(h.view.LineEndState(0), 0x101u);
    EXPECT_EQ(h.view.LineEndState(4), 0x808u);
}

}  // namespace
