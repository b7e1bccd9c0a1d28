// Text dropped onto an edit view: moves and copies within a view and between views of one
// buffer, refused drops, where text lands, read-only documents, scrolling near the edges during
// a drag, and the grey drop caret.
#include "tests/edit/EditHarness.h"
#include "tests/support/DragLoop.h"
#include "tests/support/CaseName.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using kxtest::PrintTo;

// The middle of the cell of a column and line of an unscrolled view (margin 20, cells 8 × 16).
CPoint Over(int nColumn, int nLine)
{
    return CPoint(20 + 8 * nColumn + 4, 16 * nLine + 8);
}

// Makes the source window's drag loop carry the dragged text over the target window.
void ScriptDrag(CFakeWindow& source, CFakeWindow& target, std::vector<CPoint> path, unsigned nKeys = 0)
{
    source.m_dragLoop = [&target, path, nKeys](std::string_view text, DROPEFFECT) {
        CTextData data{std::string(text)};
        return RunDrag(target, data, path, nKeys);
    };
}

// What a view does when the mouse starts a drag of its selection: one undo group around the
// whole drag, the dragged range kept current meanwhile, and the source's part after the drop.
DROPEFFECT DragSelection(CEditProbe& view, CVantorTextBuffer& buffer, CFakeWindow& wnd)
{
    const std::optional<std::string> payload = view.MakeDragPayload();
    if (!payload)
        return DROPEFFECT_NONE;
    buffer.OpenUndoGroup(false);
    view.m_bDragSourceActive = true;
    const DROPEFFECT effect = wnd.DoDragDrop(*payload, view.AllowedDropEffects());
    if (effect != DROPEFFECT_NONE)
        view.OnDragSourceDone(effect);
    view.m_bDragSourceActive = false;
    buffer.CloseUndoGroup(&view);
    return effect;
}

DROPEFFECT DragSelection(CEditHarness& h)
{
    return DragSelection(h.view, h.buffer, h.wnd);
}

// A second view of the harness's buffer in a window of its own, as a splitter pane has.
using CSecondPane = CExtraPane<CEditProbe>;

// The text without the caret and selection marks.
std::string Plain(std::string marked)
{
    std::erase_if(marked, [](char c) { return c == '|' || c == '[' || c == ']'; });
    return marked;
}

std::string UndoMenuText(CView& view)
{
    const std::vector<std::string> calls = UpdateCalls(view, ID_EDIT_UNDO, true);
    return calls.empty() ? "" : calls.back();
}

// ---- Drags within one view ----------------------------------------------------------------------

struct DragCase {
    const char* name;
    const char* before;  // the selection is the dragged text
    CPoint drop;         // column and line under the pointer at the drop
    unsigned nKeys;
    const char* after;
    DROPEFFECT effect;
};

const DragCase kDragCases[] = {
    {"MoveToLaterLine", "alpha [beta|\ngamma", {0, 1}, 0, "alpha \n[beta|gamma", DROPEFFECT_MOVE},
    {"MoveBackwardSelection", "alpha |beta[\ngamma", {0, 1}, 0, "alpha \n[beta|gamma", DROPEFFECT_MOVE},
    // The insertion before the dragged text shifts it; the deletion still takes exactly it.
    {"MoveToEarlierOnSameLine", "alpha [beta|", {0, 0}, 0, "[beta|alpha ", DROPEFFECT_MOVE},
    {"MoveLinesUp", "one\ntwo\n[three\n|four", {1, 0}, 0, "o[three\n|ne\ntwo\nfour", DROPEFFECT_MOVE},
    {"MoveLinesDown", "[one\n|two\nthree", {2, 2}, 0, "two\nth[one\n|ree", DROPEFFECT_MOVE},
    {"CopyWithCtrl", "alpha [beta|\ngamma", {0, 1}, MK_CONTROL, "alpha beta\n[beta|gamma", DROPEFFECT_COPY},
    // Released over the dragged text itself: only the caret moves there.
    {"OntoTheDraggedTextIsRefused", "alpha [beta|\ngamma", {7, 0}, 0, "alpha b|eta\ngamma", DROPEFFECT_NONE},
    {"OntoItsFirstCharacterIsRefused", "alpha [beta|\ngamma", {6, 0}, 0, "alpha |beta\ngamma", DROPEFFECT_NONE},
    {"OntoItsMiddleLineIsRefused", "[one\ntwo\nth|ree", {1, 1}, MK_CONTROL, "one\nt|wo\nthree", DROPEFFECT_NONE},
};

class DragWithinView : public ::testing::TestWithParam<DragCase> {};

TEST_P(DragWithinView, TextSelectionAndOneUndoStep)
{
    const DragCase& c = GetParam();
    CEditHarness h(c.before);
    h.Focus();
    ScriptDrag(h.wnd, h.wnd, {Over(3, 0), Over(c.drop.x, c.drop.y)}, c.nKeys);

    EXPECT_EQ(DragSelection(h), c.effect);
    EXPECT_EQ(h.Text(), c.after);
    EXPECT_FALSE(h.view.m_bDropCaretShown);

    if (c.effect == DROPEFFECT_NONE) {
        EXPECT_FALSE(h.buffer.HasUndo()) << "a refused drop changes nothing";
        return;
    }
    EXPECT_EQ(h.LastAction(), ACTION_DRAG_DROP);
    EXPECT_EQ(UndoMenuText(h.view), "text &Undo Drag And Drop\tCtrl+Z");
    const std::vector<std::string> trail = h.UndoTrail();
    ASSERT_EQ(trail.size(), 1u) << "insertion and deletion are one step";
    EXPECT_EQ(Plain(trail[0]), Plain(c.before));
}

INSTANTIATE_TEST_SUITE_P(Drop, DragWithinView, ::testing::ValuesIn(kDragCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DragWithinView, ScrollsAtTheBottomEdgeAndTheNormalCaretComesBack)
{
    std::string text;
    for (int i = 0; i < 60; ++i)
        text += (i ? "\nline " : "[line| ") + std::to_string(i);
    CEditHarness h(text, 640, 160);
    h.Focus();
    // Held at the bottom edge: each move scrolls one line, and the drop lands on the line that
    // is then in the last row.
    const CPoint atBottom(20 + 5 * 8 + 4, 160 - 2);
    ScriptDrag(h.wnd, h.wnd, {Over(2, 3), atBottom, atBottom, atBottom});
    EXPECT_EQ(DragSelection(h), DROPEFFECT_MOVE);
    EXPECT_EQ(h.view.m_nTopLine, 3);
    EXPECT_EQ(h.buffer.LineText(12), "line line12");
    EXPECT_EQ(h.buffer.LineText(0), " 0");
    EXPECT_EQ(Pos(h.view.m_ptCaret), "(9,12)");
    EXPECT_EQ(h.wnd.LogOf("caret create").back(), "caret create 2x16") << "the normal caret is back";
    EXPECT_TRUE(h.wnd.m_bCaretShown);
}

// ---- Between views of one buffer ----------------------------------------------------------------

TEST(DragBetweenPanes, MoveIntoTheDraggedRangeOfTheOtherPaneRemovesItAll)
{
    CEditHarness h("alpha [beta gamma| delta");
    CSecondPane pane(h.buffer);
    // The other pane has no selection over the point: its drop is not refused.
    ScriptDrag(h.wnd, pane.wnd, {Over(2, 0), Over(11, 0)});

    EXPECT_EQ(DragSelection(h), DROPEFFECT_MOVE);
    // The dropped text lay inside the dragged range, so the deletion took it too.
    EXPECT_EQ(h.buffer.LineText(0), "alpha  delta");
    const std::vector<std::string> trail = h.UndoTrail();
    ASSERT_EQ(trail.size(), 1u);
    EXPECT_EQ(Plain(trail[0]), "alpha beta gamma delta");
}

TEST(DragBetweenPanes, CopyIntoTheOtherPaneSelectsTheTextThere)
{
    CEditHarness h("one\n[two|\nthree");
    CSecondPane pane(h.buffer);
    ScriptDrag(h.wnd, pane.wnd, {Over(0, 0), Over(5, 2)}, MK_CONTROL);

    EXPECT_EQ(DragSelection(h), DROPEFFECT_COPY);
    EXPECT_EQ(h.buffer.LineText(2), "threetwo");
    EXPECT_EQ(Pos(pane.view.m_ptSelFrom) + Pos(pane.view.m_ptSelTo), "(5,2)(8,2)");
    EXPECT_EQ(Pos(pane.view.m_ptCaret), "(8,2)");
    // The source keeps its selection.
    EXPECT_EQ(h.Text(), "one\n[two|\nthreetwo");
}

// ---- From another program ----------------------------------------------------------------------

struct LandingCase {
    const char* name;
    CPoint pt;  // client point
    const char* after;
};

const LandingCase kLandingCases[] = {
    {"OverACharacter", Over(1, 0), "l[XY|d a,b\nnop"},
    // Anywhere over a character means before it: the right half of a cell too.
    {"RightHalfOfACell", CPoint(20 + 8 + 7, 8), "l[XY|d a,b\nnop"},
    {"RightOfTheLineEnd", Over(30, 0), "ld a,b[XY|\nnop"},
    {"BelowTheLastLine", Over(1, 20), "ld a,b\nn[XY|op"},
    {"BelowAndRightOfTheLastLine", Over(30, 20), "ld a,b\nnop[XY|"},
};

class DropLanding : public ::testing::TestWithParam<LandingCase> {};

TEST_P(DropLanding, InsertsAndSelectsAtThePoint)
{
    const LandingCase& c = GetParam();
    CEditHarness h("ld a,b\nnop");
    CTextData data{std::string("XY")};
    EXPECT_EQ(RunDrag(h.wnd, data, {Over(3, 0), c.pt}), DROPEFFECT_MOVE);
    EXPECT_EQ(h.Text(), c.after);
    EXPECT_EQ(Pos(h.view.m_ptSelOrigin), Pos(h.view.m_ptSelFrom)) << "the anchor is at the start";
    EXPECT_EQ(h.LastAction(), ACTION_DRAG_DROP);
    EXPECT_EQ(h.UndoTrail().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Drop, DropLanding, ::testing::ValuesIn(kLandingCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DropLanding, AnywhereOverATabIsBeforeIt)
{
    for (int nColumn : {1, 2, 3}) {
        CEditHarness h("nop\n\tld a,b|");
        CTextData data{std::string("X")};
        EXPECT_EQ(RunDrag(h.wnd, data, {Over(nColumn, 1), Over(nColumn, 1)}), DROPEFFECT_MOVE);
        EXPECT_EQ(h.Text(), "nop\n[X|\tld a,b") << "column " << nColumn;
    }
}

TEST(DropFromElsewhere, LinesArriveWithCrLfAndAreOneUndoStep)
{
    CEditHarness h("nop\nret|");
    CTextData data{std::string("ld a,b\r\nld c,d\r\n")};
    EXPECT_EQ(RunDrag(h.wnd, data, {Over(0, 1), Over(0, 1)}, MK_CONTROL), DROPEFFECT_COPY);
    EXPECT_EQ(h.Text(), "nop\n[ld a,b\nld c,d\n|ret");
    EXPECT_EQ(h.UndoTrail(), std::vector<std::string>{"nop\n|ret"});
}

// ---- Refusals -----------------------------------------------------------------------------------

TEST(DropRefused, ReadOnlyShowsTheCaretOnEnterOnlyAndReportsNoneFromTheFirstMove)
{
    CEditHarness h("ld a,|b\nnop");
    h.Focus();
    h.buffer.SetReadOnly(true);
    CDropTarget* pTarget = h.wnd.m_pDropTarget;
    ASSERT_NE(pTarget, nullptr);
    CTextData data{std::string("XY")};

    EXPECT_EQ(pTarget->OnDragEnter(data, 0, Over(1, 1)), DROPEFFECT_MOVE);
    EXPECT_TRUE(h.view.m_bDropCaretShown);
    EXPECT_EQ(h.wnd.LogOf("caret create").back(), "caret create grey 2x16");

    h.wnd.ClearLog();
    EXPECT_EQ(pTarget->OnDragOver(data, 0, Over(2, 1)), DROPEFFECT_NONE);
    EXPECT_FALSE(h.view.m_bDropCaretShown);
    EXPECT_EQ(h.wnd.LogOf("caret create"), std::vector<std::string>{"caret create 2x16"});
    EXPECT_EQ(Pos(h.view.m_ptCaret), "(5,0)");
    EXPECT_EQ(pTarget->OnDragOver(data, MK_CONTROL, Over(2, 1)), DROPEFFECT_NONE);
    EXPECT_FALSE(pTarget->OnDrop(data, DROPEFFECT_COPY, Over(2, 1)));
    EXPECT_EQ(h.Text(), "ld a,|b\nnop");
    EXPECT_FALSE(h.buffer.HasUndo());
}

TEST(DropRefused, DataWithoutTextShowsNoCaret)
{
    CEditHarness h("ld a,|b");
    h.Focus();
    CTextData data{std::nullopt};
    h.wnd.ClearLog();
    EXPECT_EQ(h.wnd.m_pDropTarget->OnDragEnter(data, 0, Over(1, 0)), DROPEFFECT_NONE);
    EXPECT_EQ(h.wnd.m_pDropTarget->OnDragOver(data, 0, Over(2, 0)), DROPEFFECT_NONE);
    EXPECT_FALSE(h.wnd.m_pDropTarget->OnDrop(data, DROPEFFECT_MOVE, Over(2, 0)));
    EXPECT_TRUE(h.wnd.LogOf("caret create grey").empty());
    EXPECT_EQ(h.Text(), "ld a,|b");
}

TEST(DropRefused, TextThatCannotBeHadChangesNothing)
{
    // Offers text, then cannot give it.
    class CBrokenData : public CDataObject {
    public:
        bool IsTextAvailable() const override { return true; }
        std::optional<std::string> GetText() const override { return std::nullopt; }
    } data;
    CEditHarness h("ld a,|b");
    EXPECT_FALSE(h.wnd.m_pDropTarget->OnDrop(data, DROPEFFECT_MOVE, Over(1, 0)));
    EXPECT_EQ(h.Text(), "ld a,|b");
}

TEST(DropRefused, MoveOutOfAReadOnlyDocumentKeepsTheText)
{
    // Into another program, which reports a move: the buffer refuses the deletion.
    CEditHarness h("alpha [beta|");
    h.buffer.SetReadOnly(true);
    h.wnd.m_dragLoop = [](std::string_view, DROPEFFECT allowed) {
        EXPECT_EQ(allowed, DROPEFFECT_COPY | DROPEFFECT_MOVE);
        return DROPEFFECT_MOVE;
    };
    EXPECT_EQ(DragSelection(h), DROPEFFECT_MOVE);
    EXPECT_EQ(h.buffer.LineText(0), "alpha beta");
}

TEST(DropRefused, CancelledDragDeletesNothing)
{
    CEditHarness h("alpha [beta|");
    h.wnd.m_dragLoop = [](std::string_view, DROPEFFECT) { return DROPEFFECT_NONE; };
    EXPECT_EQ(DragSelection(h), DROPEFFECT_NONE);
    EXPECT_EQ(h.Text(), "alpha [beta|");
    EXPECT_FALSE(h.buffer.HasUndo());
}

// ---- Registration -------------------------------------------------------------------------------

TEST(DropTargetLife, RegisteredAtCreationRevokedAtDestruction)
{
    auto pHarness = std::make_unique<CEditHarness>("nop");
    CFakeWindow& wnd = pHarness->wnd;
    EXPECT_EQ(wnd.LogOf("droptarget"), std::vector<std::string>{"droptarget register"});
    EXPECT_EQ(wnd.m_pDropTarget, pHarness->view.m_pDropHandler.get());
    pHarness->view.OnDestroy();
    EXPECT_EQ(wnd.LogOf("droptarget"), (std::vector<std::string>{"droptarget register", "droptarget revoke"}));
    EXPECT_EQ(pHarness->view.m_pDropHandler, nullptr);
}

TEST(DropTargetLife, FailedRegistrationLeavesAViewWithoutDrops)
{
    CVantorTextBuffer buffer;
    FillBuffer(buffer, "nop");
    CFakeWindow wnd;
    wnd.m_bDropTargetsWork = false;
    {
        CEditProbe view;
        view.m_pTestBuffer = &buffer;
        view.SetWindow(&wnd);
        EXPECT_EQ(view.OnCreate(), 0);
        EXPECT_EQ(view.m_pDropHandler, nullptr);
        view.OnInitialUpdate();
        view.OnChar('x');
        EXPECT_EQ(buffer.LineText(0), "xnop") << "the view edits as before";
        view.OnDestroy();
    }
    EXPECT_EQ(wnd.LogOf("droptarget"), std::vector<std::string>{"droptarget register"});
    buffer.ReleaseAll();
}

// ---- Scrolling near the edges -------------------------------------------------------------------

struct ScrollCase {
    const char* name;
    CPoint pt;
    int nTopLine;  // after one scroll event, from line 3 and column 2
    int nFirstColumn;
};

// The client area is 640 × 480 and the margin 20 pixels wide.
const ScrollCase kScrollCases[] = {
    {"TopEdge", {300, 0}, 2, 2},
    {"JustInsideTopBand", {300, 4}, 2, 2},
    {"BelowTopBand", {300, 5}, 3, 2},
    {"BottomBand", {300, 475}, 4, 2},
    {"AboveBottomBand", {300, 474}, 3, 2},
    {"OverTheMargin", {3, 200}, 3, 1},
    {"JustRightOfTheMargin", {24, 200}, 3, 1},
    {"PastTheMarginBand", {25, 200}, 3, 2},
    {"RightBand", {635, 200}, 3, 3},
    {"LeftOfRightBand", {634, 200}, 3, 2},
    {"Middle", {300, 200}, 3, 2},
    // The first matching edge wins: vertical before horizontal.
    {"TopLeftCorner", {2, 2}, 2, 2},
    {"BottomRightCorner", {638, 478}, 4, 2},
};

class DragScroll : public ::testing::TestWithParam<ScrollCase> {};

TEST_P(DragScroll, OneStepPerEvent)
{
    const ScrollCase& c = GetParam();
    std::string text;
    for (int i = 0; i < 100; ++i)
        text += (i ? "\n" : "") + std::string(120, char('a' + i % 26));
    CEditHarness h(text);
    h.Focus();
    h.view.ScrollToTopLine(3, false, true);
    h.view.ScrollToFirstColumn(2, false, true);
    CTextData data{std::string("x")};
    CDropTarget& target = *h.wnd.m_pDropTarget;
    target.OnDragEnter(data, 0, CPoint(300, 200));
    h.wnd.ClearLog();

    EXPECT_EQ(target.OnDragScroll(MK_CONTROL, c.pt), DROPEFFECT_COPY);
    EXPECT_EQ(h.view.m_nTopLine, c.nTopLine);
    EXPECT_EQ(h.view.m_nFirstColumn, c.nFirstColumn);
    const bool bScrolled = c.nTopLine != 3 || c.nFirstColumn != 2;
    EXPECT_EQ(!h.wnd.LogOf("update").empty(), bScrolled) << "a scroll step is painted at once";
    // A scroll step takes the drop caret away for the repaint and brings it back.
    EXPECT_TRUE(h.view.m_bDropCaretShown);
    EXPECT_EQ(h.wnd.LogOf("caret create grey").size(), bScrolled ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Drop, DragScroll, ::testing::ValuesIn(kScrollCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DragScroll, StopsAtTheStartOfTheText)
{
    std::string text;
    for (int i = 0; i < 50; ++i)
        text += (i ? "\nline " : "line ") + std::to_string(i);
    CEditHarness h(text);
    h.view.ScrollToTopLine(2, false, true);
    h.view.ScrollToFirstColumn(1, false, true);
    CTextData data{std::string("x")};
    CDropTarget& target = *h.wnd.m_pDropTarget;
    target.OnDragEnter(data, 0, CPoint(300, 200));
    std::vector<int> tops, columns;
    for (int i = 0; i < 4; ++i) {
        target.OnDragScroll(0, CPoint(300, 1));
        tops.push_back(h.view.m_nTopLine);
        target.OnDragScroll(0, CPoint(22, 200));
        columns.push_back(h.view.m_nFirstColumn);
    }
    EXPECT_EQ(tops, (std::vector<int>{1, 0, 0, 0}));
    EXPECT_EQ(columns, (std::vector<int>{0, 0, 0, 0}));
}

// ---- The drop caret -----------------------------------------------------------------------------

struct DropCaretCase {
    const char* name;
    int x;               // client x on line 0, the view scrolled right by two columns
    const char* caret;   // "hidden", or the caret position in client pixels
};

// "\tld a,b" with tabs of 4: the tab covers columns 0 to 3, of which 2 and 3 are visible.
const DropCaretCase kDropCaretCases[] = {
    {"OverTheVisiblePartOfATab", 20 + 4, "hidden"},
    {"OverTheLastCellOfTheTab", 20 + 8 + 4, "hidden"},
    {"OverTheFirstCharacterAfterIt", 20 + 16 + 4, "36,0"},
    {"OverALaterCharacter", 20 + 24 + 4, "44,0"},
};

class DropCaret : public ::testing::TestWithParam<DropCaretCase> {};

TEST_P(DropCaret, HiddenWhenItsPositionIsLeftOfTheFirstColumn)
{
    const DropCaretCase& c = GetParam();
    CEditHarness h(std::string("\tld a,b|\n") + std::string(80, 'x'));
    h.Focus();
    h.view.ScrollToFirstColumn(2, false, true);
    CTextData data{std::string("x")};
    h.wnd.m_pDropTarget->OnDragEnter(data, 0, CPoint(c.x, 8));
    ASSERT_TRUE(h.view.m_bDropCaretShown);
    const std::string shown =
        h.wnd.m_bCaretShown ? std::to_string(h.wnd.m_ptCaret.x) + "," + std::to_string(h.wnd.m_ptCaret.y) : "hidden";
    EXPECT_EQ(shown, c.caret);
}

INSTANTIATE_TEST_SUITE_P(Drop, DropCaret, ::testing::ValuesIn(kDropCaretCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DropCaret, GreyWhileShownAndTheCaretReturnsOnLeave)
{
    CEditHarness h("ld a,|b\nnop");
    h.Focus();
    CTextData data{std::string("x")};
    CDropTarget& target = *h.wnd.m_pDropTarget;
    h.wnd.ClearLog();

    target.OnDragEnter(data, 0, Over(1, 1));
    target.OnDragOver(data, 0, Over(2, 1));
    // One grey caret for the whole drag, following the pointer; the normal one hidden first.
    EXPECT_EQ(h.wnd.LogOf("caret"), (std::vector<std::string>{"caret hide", "caret create grey 2x16",
                                                               "caret pos 28,16", "caret show", "caret pos 36,16",
                                                               "caret show"}));
    EXPECT_EQ(Pos(h.view.m_ptDropAt), "(2,1)");

    h.wnd.ClearLog();
    target.OnDragLeave();
    EXPECT_FALSE(h.view.m_bDropCaretShown);
    EXPECT_EQ(h.wnd.LogOf("caret create"), std::vector<std::string>{"caret create 2x16"});
    EXPECT_EQ(h.wnd.m_ptCaret, CPoint(60, 0));
    EXPECT_TRUE(h.wnd.m_bCaretShown);
    EXPECT_EQ(h.Text(), "ld a,|b\nnop");
}

}  // namespace
