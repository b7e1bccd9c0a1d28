// Text exchange of the view: extracting ranges, the clipboard (busy, refusing, NUL bytes), the
// text a drag carries, and the Copy and Select All commands with their enabling.
#include "res/Accelerators.h"
#include "res/Resource.h"
#include "tests/support/TempDir.h"
#include "tests/support/ViewHarness.h"

#include <gtest/gtest.h>

#include <optional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

using Lines = std::vector<std::string>;
using namespace std::string_literals;

namespace {

using Harness = CViewHarness<>;

std::string Pos(const CPoint& p)
{
    return "(" + std::to_string(p.x) + "," + std::to_string(p.y) + ")";
}

// A selection from the anchor to the caret, as a Shift movement leaves it.
void Select(Harness& h, CPoint ptAnchor, CPoint ptCaret)
{
    h.view.PlaceCaret(ptCaret);
    h.view.SetSelOrigin(ptAnchor);
    h.view.SetSelRange(ptAnchor, ptCaret);
}

bool IsEnabled(Harness& h, unsigned nID)
{
    CCmdUI ui(nID);
    EXPECT_TRUE(h.view.OnCmdMsg(nID, &ui)) << nID << " is handled by the view";
    return ui.m_bEnabled;
}

std::string NumberedText(int nCount)
{
    std::string text;
    for (int i = 0; i < nCount; ++i)
        text += (i ? "\n" : "") + std::string("line ") + std::to_string(i);
    return text;
}

// ---- Extracting text ------------------------------------------------------------------------

TEST(ClipboardExtract, RangesJoinLinesWithCrLf)
{
    Harness h("ld a,b\nld c,d\nret");
    struct Case {
        CPoint from, to;
        std::string expected;
    };
    const Case kCases[] = {
        {{3, 0}, {3, 2}, "a,b\r\nld c,d\r\nret"},
        {{0, 1}, {0, 2}, "ld c,d\r\n"},
        {{6, 0}, {0, 1}, "\r\n"},
        {{2, 1}, {2, 1}, ""},
        {{0, 0}, {3, 2}, "ld a,b\r\nld c,d\r\nret"},
    };
    for (const Case& c : kCases) {
        std::string text = "old";
        h.view.ExtractText(c.from, c.to, text);
        EXPECT_EQ(text, c.expected) << Pos(c.from) << " to " << Pos(c.to);
    }
}

// A view that has neither window nor buffer yet behaves as one empty line and has no clipboard.
TEST(ClipboardExtract, ViewWithoutWindowOrBuffer)
{
    CTestView<> view;
    std::string text = "old";
    view.ExtractText(CPoint(0, 0), CPoint(0, 0), text);
    EXPECT_EQ(text, "");

    EXPECT_FALSE(view.ClipboardHasText());
    EXPECT_FALSE(view.CopyTextToClipboard("text"));
    text = "old";
    EXPECT_FALSE(view.ReadTextFromClipboard(text));
    EXPECT_EQ(text, "old");
    EXPECT_EQ(view.MakeDragPayload(), std::nullopt);
}

// ---- Writing and reading the clipboard ------------------------------------------------------

TEST(ClipboardWrite, ResultsContentAndWaitCursor)
{
    struct Case {
        const char* name;
        std::string text;
        bool bLocked;
        bool bRefuse;
        bool bResult;
        std::optional<std::string> clipboard;  // afterwards; it held "old" before
        bool bWaitCursor;
    };
    const Case kCases[] = {
        {"plain", "ld a,b\r\nret", false, false, true, "ld a,b\r\nret", true},
        {"empty leaves old content", "", false, false, false, "old", false},
        {"zero bytes are kept", "ab\0cd"s, false, false, true, "ab\0cd"s, true},
        {"a leading zero byte is text", "\0ab"s, false, false, true, "\0ab"s, true},
        {"held by another program", "new", true, false, false, "old", true},
        {"refused after emptying", "new", false, true, false, std::nullopt, true},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        Harness h("x");
        CFakeClipboard& clip = h.wnd.m_clipboard;
        clip.m_text = "old";
        clip.m_bLocked = c.bLocked;
        clip.m_bRefuse = c.bRefuse;
        h.wnd.ClearLog();

        EXPECT_EQ(h.view.CopyTextToClipboard(c.text), c.bResult);
        EXPECT_EQ(clip.m_text, c.clipboard);
        EXPECT_FALSE(clip.m_bOpen) << "closed again";
        EXPECT_EQ(h.wnd.LogOf("wait "), c.bWaitCursor ? (Lines{"wait begin", "wait end"}) : Lines{});
    }
}

TEST(ClipboardRead, WholeTextOrNothing)
{
    struct Case {
        const char* name;
        std::optional<std::string> clipboard;
        bool bLocked;
        bool bResult;
        std::string text;  // afterwards; it held "keep" before
    };
    const Case kCases[] = {
        {"lines", "ld a,b\r\nret\r\n", false, true, "ld a,b\r\nret\r\n"},
        {"zero bytes are kept", "ab\0cd"s, false, true, "ab\0cd"s},
        {"empty text", "", false, true, ""},
        {"no text", std::nullopt, false, false, "keep"},
        {"held by another program", "abc", true, false, "keep"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        Harness h("x");
        CFakeClipboard& clip = h.wnd.m_clipboard;
        clip.m_text = c.clipboard;
        clip.m_bLocked = c.bLocked;

        std::string text = "keep";
        EXPECT_EQ(h.view.ReadTextFromClipboard(text), c.bResult);
        EXPECT_EQ(text, c.text);
        EXPECT_FALSE(clip.m_bOpen) << "closed again";
        EXPECT_EQ(clip.m_text, c.clipboard) << "reading leaves the clipboard as it was";
    }
}

TEST(ClipboardRead, HasTextFollowsTheClipboard)
{
    Harness h("x");
    EXPECT_FALSE(h.view.ClipboardHasText());
    h.wnd.m_clipboard.m_text = "a";
    EXPECT_TRUE(h.view.ClipboardHasText());
    h.wnd.m_clipboard.m_bLocked = true;
    EXPECT_TRUE(h.view.ClipboardHasText()) << "asking needs no open clipboard";
}

// ---- Copy -----------------------------------------------------------------------------------

TEST(ClipboardCopy, EnabledOnlyWhileSomethingIsSelected)
{
    Harness h("ld a,b");
    EXPECT_FALSE(IsEnabled(h, ID_EDIT_COPY));
    h.Command(CMD_EXT_CHAR_RIGHT);
    EXPECT_TRUE(IsEnabled(h, ID_EDIT_COPY)) << "one character selected";
    h.Command(CMD_CHAR_LEFT);
    EXPECT_FALSE(IsEnabled(h, ID_EDIT_COPY));
    EXPECT_TRUE(IsEnabled(h, ID_EDIT_SELECT_ALL)) << "Select All is always enabled";
}

// Whatever line ends the file has, the clipboard gets CR LF.
TEST(ClipboardCopy, WholeLinesOfLoadedFilesEndInCrLf)
{
    const struct {
        const char* name;
        std::string bytes;
    } kFiles[] = {
        {"LF", "org 0\nld a,1\nld b,2\nret\n"},
        {"CR LF", "org 0\r\nld a,1\r\nld b,2\r\nret\r\n"},
    };
    CTempDir dir;
    ASSERT_TRUE(dir.IsValid());
    for (const auto& file : kFiles) {
        SCOPED_TRACE(file.name);
        const std::string path = dir / "source.kas";
        ASSERT_TRUE(WriteFileBytes(path, file.bytes));
        Harness h;
        ASSERT_TRUE(h.buffer.LoadFile(path.c_str()));
        ASSERT_EQ(h.view.CountLines(), 5);

        // Lines 1 and 2, selected from the start of line 1 to the start of line 3.
        Select(h, CPoint(0, 1), CPoint(0, 3));
        h.Command(ID_EDIT_COPY);

        EXPECT_EQ(h.wnd.m_clipboard.m_text, "ld a,1\r\nld b,2\r\n");
        EXPECT_EQ(Pos(h.view.m_ptCaret), Pos(CPoint(0, 3)));
        EXPECT_EQ(Pos(h.view.m_ptSelFrom), Pos(CPoint(0, 1)));
        EXPECT_EQ(Pos(h.view.m_ptSelTo), Pos(CPoint(0, 3)));
        EXPECT_EQ(h.buffer.UndoRecordCount(), 0);
        EXPECT_FALSE(h.buffer.IsModified());
    }
}

TEST(ClipboardCopy, BackwardSelectionCopiesTheSameText)
{
    Harness h("ld a,b\nld c,d\nret");
    Select(h, CPoint(3, 2), CPoint(3, 0));
    h.Command(ID_EDIT_COPY);
    EXPECT_EQ(h.wnd.m_clipboard.m_text, "a,b\r\nld c,d\r\nret");
}

TEST(ClipboardCopy, NothingSelectedOrClipboardBusyLeavesOldContent)
{
    Harness h("ld a,b");
    CFakeClipboard& clip = h.wnd.m_clipboard;
    clip.m_text = "old";
    h.wnd.ClearLog();
    h.Command(ID_EDIT_COPY);
    EXPECT_EQ(clip.m_text, "old");
    EXPECT_EQ(h.wnd.LogOf("wait "), Lines{}) << "the clipboard is not even opened";

    Select(h, CPoint(0, 0), CPoint(2, 0));
    clip.m_bLocked = true;
    h.Command(ID_EDIT_COPY);
    EXPECT_EQ(clip.m_text, "old");
    EXPECT_TRUE(h.view.HasSelection()) << "the failure changes nothing else";
}

TEST(ClipboardCopy, CtrlCAndCtrlInsertCopy)
{
    for (unsigned vk : {unsigned('C'), VK_INSERT}) {
        Harness h("ld a,b");
        Select(h, CPoint(3, 0), CPoint(6, 0));
        EXPECT_TRUE(h.view.PreTranslateKey(vk, FCONTROL));
        EXPECT_EQ(h.wnd.m_clipboard.m_text, "a,b") << vk;
    }
}

// ---- Select All -----------------------------------------------------------------------------

TEST(ClipboardSelectAll, SelectsToEndOfLastLineWithoutScrolling)
{
    Harness h(NumberedText(99) + "\n\tend", 640, 320);
    h.Focus();
    h.view.PlaceCaret(CPoint(2, 40));
    h.view.ScrollToTopLine(30, false, true);
    h.wnd.ClearLog();

    h.Command(ID_EDIT_SELECT_ALL);

    EXPECT_EQ(Pos(h.view.m_ptCaret), Pos(CPoint(4, 99)));
    EXPECT_EQ(Pos(h.view.m_ptSelFrom), Pos(CPoint(0, 0)));
    EXPECT_EQ(Pos(h.view.m_ptSelTo), Pos(CPoint(4, 99)));
    EXPECT_EQ(h.view.m_nWantedColumn, 7) << "the caret's screen column, tab expanded";
    EXPECT_EQ(h.view.GetTopLine(), 30);
    EXPECT_EQ(h.wnd.LogOf("scroll"), Lines{});
    EXPECT_EQ(Pos(h.wnd.m_ptCaret), Pos(h.view.TextPosToPoint(h.view.m_ptCaret))) << "the caret is refreshed";
    EXPECT_TRUE(IsEnabled(h, ID_EDIT_COPY));
}

TEST(ClipboardSelectAll, OneEmptyLineGivesEmptySelection)
{
    Harness h("");
    h.Command(ID_EDIT_SELECT_ALL);
    EXPECT_EQ(Pos(h.view.m_ptCaret), Pos(CPoint(0, 0)));
    EXPECT_FALSE(h.view.HasSelection());
    EXPECT_FALSE(IsEnabled(h, ID_EDIT_COPY));
}

TEST(ClipboardSelectAll, CopyThenTakesTheWholeText)
{
    Harness h("org 0\n\tld a,1\n");
    h.Command(ID_EDIT_SELECT_ALL);
    h.Command(ID_EDIT_COPY);
    EXPECT_EQ(h.wnd.m_clipboard.m_text, "org 0\r\n\tld a,1\r\n");
}

// Select All leaves the anchor where it was, so a Shift movement right after it extends from
// the old anchor rather than from the start of the text.
TEST(ClipboardSelectAll, AnchorStaysWhereItWas)
{
    Harness h("abc\nxyz");
    h.view.PlaceCaret(CPoint(2, 0));
    h.view.SetSelOrigin(CPoint(2, 0));
    h.Command(ID_EDIT_SELECT_ALL);
    EXPECT_EQ(Pos(h.view.m_ptSelOrigin), Pos(CPoint(2, 0)));

    h.Command(CMD_EXT_CHAR_LEFT);
    EXPECT_EQ(Pos(h.view.m_ptSelFrom), Pos(CPoint(2, 0)));
    EXPECT_EQ(Pos(h.view.m_ptSelTo), Pos(CPoint(2, 1)));
}

// ---- Primary selection ----------------------------------------------------------------------

// Each selection the keyboard makes is offered as the primary selection, once per change, with
// the view's CR LF line breaks (the desktop layer turns them into LF).
TEST(PrimarySelection, KeyboardSelectionsAreOfferedOncePerChange)
{
    struct Step {
        unsigned vk;
        unsigned fModifiers;
        const char* pszPrimary;  // afterwards; null: none offered yet
        int nPublished;
    };
    Harness h("ld a,b\nld c,d\nret");
    h.view.PlaceCaret(CPoint(3, 0));
    const Step kSteps[] = {
        {VK_RIGHT, 0, nullptr, 0},
        {VK_END, FSHIFT, ",b", 1},
        {VK_DOWN, FSHIFT, ",b\r\nld c,d", 2},
        {VK_LEFT, FSHIFT, ",b\r\nld c,", 3},
        // Collapsing the selection offers nothing and leaves the last text offered.
        {VK_RIGHT, 0, ",b\r\nld c,", 3},
        {VK_HOME, FSHIFT, "ld c,", 4},
        {'A', FCONTROL, "ld a,b\r\nld c,d\r\nret", 5},
    };
    CFakeClipboard& clip = h.wnd.m_clipboard;
    for (const Step& step : kSteps) {
        EXPECT_TRUE(h.view.PreTranslateKey(step.vk, step.fModifiers)) << step.vk;
        EXPECT_EQ(clip.PrimaryText(), step.pszPrimary ? std::optional<std::string>(step.pszPrimary) : std::nullopt)
            << "after key " << step.vk << " modifiers " << step.fModifiers;
        EXPECT_EQ(clip.m_nPrimaryPublished, step.nPublished) << "after key " << step.vk;
    }
    // The clipboard itself is left alone.
    EXPECT_FALSE(clip.m_text.has_value());
}

// Setting the range that is already selected offers nothing anew; a backward selection is
// offered in text order.
TEST(PrimarySelection, SameRangeIsNotOfferedAgainAndBackwardRangesAreInOrder)
{
    Harness h("ld a,b\nld c,d");
    Select(h, CPoint(2, 1), CPoint(3, 0));
    Select(h, CPoint(2, 1), CPoint(3, 0));
    EXPECT_EQ(h.wnd.m_clipboard.PrimaryText(), "a,b\r\nld");
    EXPECT_EQ(h.wnd.m_clipboard.m_nPrimaryPublished, 1);
}

// The text is taken when it is pasted, not at every selection step (a selection of a whole large
// file would copy it per key): from the range offered, cut to the text as it is by then; a view
// that is gone gives none.
TEST(PrimarySelection, TextIsTakenWhenPastedFromTheOfferedRange)
{
    auto pHarness = std::make_unique<Harness>("ld a,b\nld c,d\nret");
    Harness& h = *pHarness;
    Select(h, CPoint(3, 0), CPoint(2, 2));
    ASSERT_TRUE(h.wnd.m_clipboard.m_primaryProvider);
    EXPECT_FALSE(h.wnd.m_clipboard.m_primary.has_value()) << "nothing is copied before a paste";
    h.buffer.DeleteRange(nullptr, 1, 0, 2, 3);  // "ld a,b" and an empty line: the range reaches past the text
    EXPECT_EQ(h.wnd.m_clipboard.PrimaryText(), std::string("a,b\r\n"));

    Select(h, CPoint(0, 0), CPoint(2, 0));
    const CClipboard::TextProvider provider = h.wnd.m_clipboard.m_primaryProvider;
    ASSERT_TRUE(provider);
    pHarness.reset();
    EXPECT_EQ(provider(), "");
}

// Both ends of the offered range can be cut to the same line, the first one then behind the
// last: nothing is left of the range, and the paste gets no text (it used to ask the buffer
// for a range that ends before it starts).
TEST(PrimarySelection, RangeCutToOneLineBackwardsGivesNoText)
{
    Harness h("ld a,b\nld c,d\nret");
    Select(h, CPoint(5, 1), CPoint(1, 2));
    h.buffer.DeleteRange(nullptr, 0, 6, 2, 3);  // only "ld a,b" is left: (5,1) and (1,2) become (5,0) and (1,0)
    EXPECT_EQ(h.wnd.m_clipboard.PrimaryText(), std::string());
}

// ---- Drag payload ---------------------------------------------------------------------------

TEST(ClipboardDrag, PayloadIsTheOrderedSelectionAndRemembersItsRange)
{
    Harness h("ld a,b\nld c,d");
    Select(h, CPoint(2, 1), CPoint(3, 0));

    EXPECT_EQ(h.view.MakeDragPayload(), "a,b\r\nld");
    EXPECT_EQ(Pos(h.view.m_ptDragFrom), Pos(CPoint(3, 0)));
    EXPECT_EQ(Pos(h.view.m_ptDragTo), Pos(CPoint(2, 1)));
}

TEST(ClipboardDrag, NothingToDragWithoutSelection)
{
    Harness h("ld a,b");
    h.view.PlaceCaret(CPoint(3, 0));
    h.view.SetSelRange(CPoint(3, 0), CPoint(3, 0));
    h.view.m_ptDragFrom = CPoint(1, 0);
    h.view.m_ptDragTo = CPoint(2, 0);

    EXPECT_EQ(h.view.MakeDragPayload(), std::nullopt);
    EXPECT_EQ(Pos(h.view.m_ptDragFrom), Pos(CPoint(1, 0)));
    EXPECT_EQ(Pos(h.view.m_ptDragTo), Pos(CPoint(2, 0)));
}

}  // namespace
