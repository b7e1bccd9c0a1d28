// The caret's screen column, which the view keeps as the caret moves and the text changes
// instead of measuring the line from its start on every key: after each change or move the caret
// stands where the line's own tab rule puts it, and so does every other position.
#include "editor/buffer/TabStop.h"
#include "tests/support/CaseName.h"
#include "tests/support/ViewProbe.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using kxtest::PrintTo;

// 8 px cells behind a 20 px margin (tests/support/FakePlatform.h).
constexpr int kCell = 8;
constexpr int kMargin = 20;

void Insert(CVantorTextBuffer& buffer, CPoint pt, std::string_view text)
{
    int nEndLine = 0, nEndChar = 0;
    ASSERT_TRUE(buffer.InsertString(nullptr, pt.y, pt.x, text, nEndLine, nEndChar, ACTION_TYPING));
}

void Delete(CVantorTextBuffer& buffer, CPoint ptFrom, CPoint ptTo)
{
    ASSERT_TRUE(buffer.DeleteRange(nullptr, ptFrom.y, ptFrom.x, ptTo.y, ptTo.x, ACTION_DELETE));
}

struct ColumnCase {
    const char* name;
    const char* text;  // lines separated by LF
    CPoint caret;      // placed before the step, so that its column is known
    std::function<void(CProbeView&, CVantorTextBuffer&)> step;
    CPoint caretAfter;
};

const ColumnCase kColumnCases[] = {
    {"typing_at_the_caret", "ab\tc", {4, 0},
     [](CProbeView& v, CVantorTextBuffer& b) {
         Insert(b, {4, 0}, "x\ty");
         v.PlaceCaret({7, 0});
     },
     {7, 0}},
    {"tab_inserted_before_the_caret", "abcdef", {4, 0},
     [](CProbeView&, CVantorTextBuffer& b) { Insert(b, {1, 0}, "\t"); }, {5, 0}},
    {"tab_deleted_before_the_caret", "a\tbc", {3, 0},
     [](CProbeView&, CVantorTextBuffer& b) { Delete(b, {1, 0}, {2, 0}); }, {2, 0}},
    {"line_break_before_the_caret", "ab\tcd", {4, 0},
     [](CProbeView&, CVantorTextBuffer& b) { Insert(b, {1, 0}, "\r\n\t"); }, {4, 1}},
    {"line_inserted_above_the_caret", "\tx\nab", {2, 1},
     [](CProbeView&, CVantorTextBuffer& b) { Insert(b, {0, 0}, "\r\n"); }, {2, 2}},
    {"lines_joined_into_the_caret_line", "x\t\nab", {1, 1},
     [](CProbeView&, CVantorTextBuffer& b) { Delete(b, {2, 0}, {0, 1}); }, {3, 0}},
    {"edit_after_the_caret_on_its_line", "a\tb", {1, 0},
     [](CProbeView&, CVantorTextBuffer& b) { Insert(b, {2, 0}, "\t\t"); }, {1, 0}},
    {"undo_of_a_tab_before_the_caret", "abcde", {3, 0},
     [](CProbeView& v, CVantorTextBuffer& b) {
         Insert(b, {0, 0}, "\t");
         v.PlaceCaret({4, 0});
         CPoint pt;
         ASSERT_TRUE(b.UndoStep(pt));
     },
     {3, 0}},
    {"tab_size_changed", "\tab", {3, 0},
     [](CProbeView& v, CVantorTextBuffer&) {
         v.m_nTabWidth = 8;
         v.RefreshCaret();
     },
     {3, 0}},
    {"left_over_plain_characters_then_a_tab", "ab\tcd", {5, 0},
     [](CProbeView& v, CVantorTextBuffer&) {
         v.MoveCharLeft(false);
         v.MoveCharLeft(false);
         v.MoveCharLeft(false);
     },
     {2, 0}},
    {"down_and_up_between_tabbed_lines", "\tabc\nxy\tz\n\t\tq", {3, 0},
     [](CProbeView& v, CVantorTextBuffer&) {
         v.MoveLineDown(false);
         v.MoveLineDown(false);
         v.MoveLineUp(false);
     },
     {4, 1}},
    {"home_and_end", "\t\tld a,b", {4, 0},
     [](CProbeView& v, CVantorTextBuffer&) {
         v.MoveToLineStart(false);
         v.MoveToLineEnd(false);
         v.MoveToLineStart(false);
     },
     {2, 0}},
};

class CaretColumn : public testing::TestWithParam<ColumnCase> {};

TEST_P(CaretColumn, FollowsTheTabRuleOfTheTextAsItIsNow)
{
    const ColumnCase& c = GetParam();
    CViewHarness<CProbeView> h(c.text);
    h.Focus();
    h.view.PlaceCaret(c.caret);
    c.step(h.view, h.buffer);

    const auto column = [&](CPoint pt) { return ColumnOf(h.view.LineTextAt(pt.y), pt.x, h.view.TabWidth()); };
    ASSERT_EQ(h.view.CaretPosition(), c.caretAfter);
    EXPECT_EQ(h.wnd.m_ptCaret.x, kMargin + kCell * column(c.caretAfter)) << "the caret on screen";
    // Every position, before and after the caret's and on other lines, measures as its line says.
    for (int y = 0; y < h.view.CountLines(); ++y)
        for (int x = 0; x <= h.view.LineLengthAt(y); ++x)
            EXPECT_EQ(h.view.ScreenColumnOf(y, x), column({x, y})) << "line " << y << ", character " << x;
}

INSTANTIATE_TEST_SUITE_P(ViewCaret, CaretColumn, testing::ValuesIn(kColumnCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Another view of the same buffer hears of the edit too: its caret, left where it was, moves with
// the text that another view typed before it.
TEST(ViewCaret, ColumnOfASecondViewFollowsAnEditBeforeItsCaret)
{
    CViewHarness<CProbeView> h("abc");
    CFakeWindow wnd2;
    CProbeView view2;
    view2.m_pTestBuffer = &h.buffer;
    view2.SetWindow(&wnd2);
    view2.OnCreate();
    view2.OnInitialUpdate();
    view2.OnSize(640, 480);
    view2.OnSetFocus();
    view2.PlaceCaret({2, 0});

    Insert(h.buffer, {0, 0}, "\t");
    EXPECT_EQ(view2.CaretPosition(), CPoint(3, 0));
    EXPECT_EQ(wnd2.m_ptCaret.x, kMargin + kCell * 6);
    view2.OnDestroy();
}

}  // namespace
