// The view's state: values after construction and reset, a view without a buffer, connecting
// buffers, metrics, fonts, the selection state and the repainted bands.
#include "tests/support/ViewProbe.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Lines = std::vector<std::string>;

namespace {

// Every member the reset restores, with its reset value.
void ExpectResetValues(CProbeView& v)
{
    EXPECT_EQ(v.m_nTopLine, 0);
    EXPECT_EQ(v.m_nFirstColumn, 0);
    // -1 stands for not measured yet, and the value is worked out when it is next needed. No real
    // value can be mistaken for it: a row is at least 1 pixel high, and the counts of visible rows
    // and columns may well be 0.
    EXPECT_EQ(v.m_nRowHeight, -1);
    EXPECT_EQ(v.m_nCellWidth, -1);
    EXPECT_EQ(v.m_nTabWidth, 4);
    EXPECT_EQ(v.m_nLongestLine, -1);
    EXPECT_EQ(v.m_nVisibleLines, -1);
    EXPECT_EQ(v.m_nVisibleColumns, -1);
    EXPECT_EQ(v.m_nWantedColumn, -1);
    EXPECT_EQ(v.m_ptSelOrigin, CPoint(0, 0));
    EXPECT_EQ(v.m_pMarginIcons, nullptr);
    for (const auto& pFont : v.m_apFonts)
        EXPECT_EQ(pFont, nullptr);
    EXPECT_EQ(v.m_nLineEndStateCount, 0);
    EXPECT_EQ(v.m_nExpandedLengthCount, 0);
    EXPECT_EQ(v.m_ptSelFrom, CPoint(0, 0));
    EXPECT_EQ(v.m_ptSelTo, CPoint(0, 0));
    EXPECT_EQ(v.m_ptCaret, CPoint(0, 0));
    EXPECT_FALSE(v.m_bMouseSelecting);
    EXPECT_FALSE(v.m_bHoldHorzScroll);
    EXPECT_FALSE(v.m_bFindDone);
    EXPECT_FALSE(v.m_bKeepSelectionShown);
    EXPECT_FALSE(v.m_bPrintHeader);
    // The one flag in this group that a reset turns on.
    EXPECT_TRUE(v.m_bPrintFooter);
    EXPECT_FALSE(v.m_bHasMarks);
}

// ---- Construction and reset -----------------------------------------------------------------

TEST(ViewState, ConstructedViewHasTheResetValues)
{
    CProbeView v;
    ExpectResetValues(v);
    EXPECT_TRUE(v.m_bShowMargin);
    EXPECT_FALSE(v.m_bHasFocus);
    EXPECT_FALSE(v.m_bCaretSuspended);
    EXPECT_EQ(v.m_pLineBitmap, nullptr);
    EXPECT_EQ(v.GetBuffer(), nullptr);
    EXPECT_EQ(v.m_hAccelTable, nullptr);
    EXPECT_EQ(v.m_lfViewFont.lfWeight, 0) << "no font description before the window is created";
    EXPECT_EQ(v.m_lfViewFont.lfFaceName[0], '\0');
}

TEST(ViewState, CreationSetsTheDefaultFontAndKeyTable)
{
    CViewHarness<CProbeView> h("abc");
    const LOGFONT& lf = h.view.GetViewFont();
    EXPECT_STREQ(lf.lfFaceName, "FixedSys");
    EXPECT_EQ(lf.lfHeight, 0);
    EXPECT_EQ(lf.lfWeight, FW_NORMAL);
    EXPECT_EQ(lf.lfItalic, 0);
    EXPECT_EQ(lf.lfCharSet, DEFAULT_CHARSET);
    EXPECT_EQ(lf.lfOutPrecision, 0);
    EXPECT_EQ(lf.lfQuality, 0);
    EXPECT_EQ(lf.lfPitchAndFamily, 0);
    EXPECT_NE(h.view.m_hAccelTable, nullptr);
}

// Gives every member the reset restores a value other than its reset value.
void DisturbResetMembers(CProbeView& v)
{
    // The selection runs from (1, 8) to (2, 9) with the caret at its end. Measured sizes are not
    // set here, since both callers paint first and have them filled.
    v.m_nTopLine = 7;
    v.m_nFirstColumn = 2;
    v.m_nWantedColumn = 3;
    v.m_ptSelOrigin = CPoint(1, 8);
    v.m_ptSelFrom = CPoint(1, 8);
    v.m_ptSelTo = CPoint(2, 9);
    v.m_ptCaret = CPoint(2, 9);
    v.m_bMouseSelecting = true;
    v.m_bHoldHorzScroll = true;
    v.m_bFindDone = true;
    v.m_bKeepSelectionShown = true;
    v.m_bPrintHeader = true;
    v.m_bPrintFooter = false;
    v.m_bHasMarks = true;
}

TEST(ViewState, ResetRestoresResetValuesAndKeepsTheRest)
{
    CViewHarness<CProbeView> h(NumberedLines(50), 640, 160);
    CProbeView& v = h.view;
    // The mark makes the paint create the margin icons, which the assertion below relies on.
    h.buffer.ChangeLineFlag(1, LINEFLAG_MARK, true, false);
    h.Focus();
    h.wnd.Paint(v);  // fills the caches, fonts, bitmap and icons
    ASSERT_NE(v.m_pMarginIcons, nullptr);
    DisturbResetMembers(v);
    // Not reset:
    v.m_bDragSourceActive = true;
    v.m_ptDragFrom = CPoint(1, 1);
    v.m_ptDragTo = CPoint(2, 2);
    v.m_bCaretSuspended = true;
    // Differs from the default height of 0, so the checks can tell a kept font description from
    // one set up afresh.
    v.m_lfViewFont.lfHeight = -11;

    // Without a window the reset leaves the caret alone, so nothing is measured again.
    h.wnd.ClearLog();
    h.wnd.m_bIsWindow = false;
    v.ResetViewState();
    h.wnd.m_bIsWindow = true;

    ExpectResetValues(v);
    EXPECT_TRUE(v.m_bShowMargin);
    EXPECT_TRUE(v.m_bHasFocus);
    EXPECT_TRUE(v.m_bDragSourceActive);
    EXPECT_EQ(v.m_ptDragFrom, CPoint(1, 1));
    EXPECT_EQ(v.m_ptDragTo, CPoint(2, 2));
    EXPECT_TRUE(v.m_bCaretSuspended);
    EXPECT_NE(v.m_pLineBitmap, nullptr) << "the row bitmap survives a reset";
    EXPECT_NE(v.m_hAccelTable, nullptr);
    EXPECT_EQ(v.GetBuffer(), &h.buffer);
    EXPECT_EQ(v.GetViewFont().lfHeight, -11);
    EXPECT_STREQ(v.GetViewFont().lfFaceName, "FixedSys");
    EXPECT_EQ(h.wnd.LogOf("caret"), Lines{});
    v.m_bDragSourceActive = false;
    v.m_bCaretSuspended = false;
}

TEST(ViewState, ResetNotificationStartsOverOnTheNewText)
{
    CViewHarness<CProbeView> h(NumberedLines(50), 640, 160);
    CProbeView& v = h.view;
    h.Focus();
    h.wnd.Paint(v);

    // A new text, announced once it is complete, as loading a file does.
    h.buffer.ReleaseAll();
    // Filled before the members are disturbed, so that only the notification can bring the reset
    // values back.
    FillBuffer(h.buffer, NumberedLines(40));
    DisturbResetMembers(v);
    h.wnd.ClearLog();
    h.buffer.NotifyViews(nullptr, nullptr, HINT_RESET, -1);

    EXPECT_EQ(v.m_nTopLine, 0);
    EXPECT_EQ(v.m_nFirstColumn, 0);
    EXPECT_EQ(v.m_ptCaret, CPoint(0, 0));
    EXPECT_EQ(v.m_ptSelFrom, CPoint(0, 0));
    EXPECT_EQ(v.m_ptSelTo, CPoint(0, 0));
    EXPECT_EQ(v.m_ptSelOrigin, CPoint(0, 0));
    EXPECT_EQ(v.m_nWantedColumn, -1);
    EXPECT_FALSE(v.m_bMouseSelecting);
    EXPECT_FALSE(v.m_bHoldHorzScroll);
    EXPECT_EQ(v.m_nLineEndStateCount, 0);
    // Focus is kept, and that is why the caret is shown again rather than hidden.
    EXPECT_TRUE(v.m_bHasFocus);
    // The caret is put back at the start, and both bars are recomputed.
    EXPECT_EQ(h.wnd.LogOf("caret"), (Lines{"caret create 2x16", "caret pos 20,0", "caret show"}));
    EXPECT_EQ(h.wnd.LogOf("scrollbar"), (Lines{
                                             "scrollbar V range 0..39 page 10 pos 0 disablenoscroll",
                                             "scrollbar H range 0..6 page 77 pos 0 disablenoscroll",
                                         }));
    const auto rows = PaintRows(h.wnd, v);
    ASSERT_EQ(rows.size(), 10u);
    EXPECT_EQ(rows[3][1], "text 20,0 clip 20,0,640,16 bk #ffffff fg #000000 \"line 3\"");
}

TEST(ViewState, ViewWithoutBufferShowsOneEmptyLine)
{
    CFakeWindow wnd(640, 480);
    CProbeView v;
    v.SetWindow(&wnd);
    v.OnCreate();
    v.OnInitialUpdate();
    v.OnSize(640, 480);

    EXPECT_EQ(v.GetBuffer(), nullptr);
    EXPECT_EQ(v.CountLines(), 1);
    EXPECT_EQ(v.LineLengthAt(0), 0);
    // There is no text pointer, so the length of 0 is what keeps callers from reading through it.
    EXPECT_EQ(v.LineTextAt(0), nullptr);
    EXPECT_EQ(v.LineFlagsAt(0), 0u);
    EXPECT_EQ(v.ExpandedLineLength(0), 0);
    EXPECT_EQ(v.LongestLineColumns(), 0);
    // The old content shows that the text is replaced, not appended to.
    std::string text = "old";
    v.ExtractText(CPoint(0, 0), CPoint(0, 0), text);
    EXPECT_EQ(text, "");

    const auto rows = PaintRows(wnd, v);
    ASSERT_EQ(rows.size(), 30u);
    EXPECT_EQ(rows[0], (Lines{"fill 0,0,20,16 #c8c8c8", "fill 20,0,640,16 #ffffff"}));
    v.OnDestroy();
}

// ---- Buffer connection ----------------------------------------------------------------------

TEST(ViewState, ConnectBufferMovesTheViewToTheNewBuffer)
{
    CViewHarness<CProbeView> h("abc\ndef");
    CVantorTextBuffer other;
    FillBuffer(other, "1\n2\n3\n4");
    h.view.m_ptCaret = CPoint(2, 1);

    h.wnd.ClearLog();
    h.view.ConnectBuffer(&other);
    EXPECT_EQ(h.view.GetBuffer(), &other);
    EXPECT_EQ(h.view.CountLines(), 4);
    EXPECT_EQ(h.view.m_ptCaret, CPoint(0, 0)) << "connecting resets the state";
    EXPECT_EQ(h.wnd.LogOf("scrollbar"), (Lines{
                                             "scrollbar V range 0..3 page 30 pos 0 disablenoscroll",
                                             "scrollbar H range 0..0 page 77 pos 0 disablenoscroll",
                                         }));

    // The old buffer no longer reaches the view; the new one does.
    int nEndLine = 0, nEndChar = 0;
    h.wnd.ClearLog();
    h.buffer.InsertRaw(nullptr, 0, 0, "x", nEndLine, nEndChar);
    EXPECT_EQ(h.wnd.m_log, Lines{});
    other.InsertRaw(nullptr, 2, 0, "x", nEndLine, nEndChar);
    EXPECT_EQ(h.wnd.LogOf("invalidate"), Lines{"invalidate 0,32,640,480"});

    // other is still alive and changes below, yet nothing may reach the view any more.
    h.view.DisconnectBuffer();
    EXPECT_EQ(h.view.GetBuffer(), nullptr);
    EXPECT_EQ(h.view.CountLines(), 1);
    h.wnd.ClearLog();
    other.InsertRaw(nullptr, 0, 0, "x", nEndLine, nEndChar);
    EXPECT_EQ(h.wnd.m_log, Lines{});
    other.ReleaseAll();
}

TEST(ViewState, DestroyingTheWindowDetachesAndFreesTheDrawingObjects)
{
    CViewHarness<CProbeView> h("abc\ndef");
    // The mark, the focus and the selection come before the paint so that the icons, the fonts and
    // the bitmap exist and there is state to reset when the window goes.
    h.buffer.ChangeLineFlag(0, LINEFLAG_MARK, true, false);
    h.Focus();
    h.view.SetSelRange(CPoint(1, 0), CPoint(2, 1));
    h.wnd.Paint(h.view);
    h.view.OnDestroy();
    EXPECT_EQ(h.view.GetBuffer(), nullptr);
    EXPECT_EQ(h.view.m_pLineBitmap, nullptr);
    for (const auto& pFont : h.view.m_apFonts)
        EXPECT_EQ(pFont, nullptr);
    EXPECT_EQ(h.view.m_pMarginIcons, nullptr);
    EXPECT_EQ(h.view.m_ptSelTo, CPoint(0, 0)) << "detaching resets the state";
    h.wnd.ClearLog();
    int nEndLine = 0, nEndChar = 0;
    // The buffer outlives the view's window here. A view still listed in it would log a repaint
    // for this insertion.
    h.buffer.InsertRaw(nullptr, 0, 0, "x\r\n", nEndLine, nEndChar);
    EXPECT_EQ(h.wnd.m_log, Lines{});
}

// ---- Metrics --------------------------------------------------------------------------------

TEST(ViewState, CellsAreMeasuredOncePerFont)
{
    CViewHarness<CProbeView> h(NumberedLines(40));
    EXPECT_EQ(h.view.RowHeight(), 16);
    EXPECT_EQ(h.view.CellWidth(), 8);
    // Focus, painting, scrolling, hit testing and sizing all work in cells, and three rounds of
    // them must still share the one measurement made at the start.
    for (int i = 0; i < 3; ++i) {
        h.Focus();
        h.wnd.Paint(h.view);
        h.view.MakePosVisible(CPoint(3, 35));
        h.view.PointToTextPos(CPoint(100, 100));
        h.view.OnSize(640, 480);
    }
    EXPECT_EQ(h.wnd.m_nMeasures, 1);

    LOGFONT lf = h.view.GetViewFont();
    lf.lfHeight = -20;
    // A new description makes the measured size void, so one more measurement follows, and the
    // total is one per font.
    h.view.SetViewFont(lf);
    h.view.RowHeight();
    h.wnd.Paint(h.view);
    EXPECT_EQ(h.wnd.m_nMeasures, 2);
}

struct SizeCase {
    int cx;
    int cy;
    bool bMargin;
    int nLines;
    int nColumns;
};

TEST(ViewState, VisibleRowsAndColumnsCountWholeCellsOnly)
{
    // Cells are 8 by 16 pixels and the margin takes 20, or 1 when hidden. 640 - 20 = 620 gives 77
    // columns with 4 pixels over, and 639 gives 79 without the margin. At 28 by 16 exactly one
    // cell fits; one pixel less each way leaves none, so callers must cope with counts of 0.
    const SizeCase kCases[] = {
        {640, 480, true, 30, 77}, {640, 479, true, 29, 77}, {28, 16, true, 1, 1},
        {27, 15, true, 0, 0},     {20, 100, true, 6, 0},    {640, 480, false, 30, 79},
    };
    for (const SizeCase& c : kCases) {
        CViewHarness<CProbeView> h("abc");
        h.view.m_bShowMargin = c.bMargin;
        h.wnd.m_rcClient = CRect(0, 0, c.cx, c.cy);
        h.view.OnSize(c.cx, c.cy);
        EXPECT_EQ(h.view.VisibleLineCount(), c.nLines) << c.cx << "x" << c.cy;
        EXPECT_EQ(h.view.VisibleColumnCount(), c.nColumns) << c.cx << "x" << c.cy << " margin " << c.bMargin;
    }
}

TEST(ViewState, ResizeRecomputesCountsAndBars)
{
    CViewHarness<CProbeView> h(NumberedLines(40));
    ASSERT_EQ(h.view.VisibleLineCount(), 30);
    h.wnd.m_rcClient = CRect(0, 0, 340, 160);
    h.wnd.ClearLog();
    h.view.OnSize(340, 160);
    EXPECT_EQ(h.view.VisibleLineCount(), 10);
    EXPECT_EQ(h.view.VisibleColumnCount(), 40);
    EXPECT_EQ(h.wnd.m_log, (Lines{
                               "scrollbar V range 0..39 page 10 pos 0 disablenoscroll",
                               "scrollbar H range 0..6 page 40 pos 0 disablenoscroll",
                           }));
}

TEST(ViewState, MarginWidth)
{
    CViewHarness<CProbeView> h("abc");
    EXPECT_EQ(h.view.MarginWidth(), 20);
    h.view.m_bShowMargin = false;
    EXPECT_EQ(h.view.MarginWidth(), 1);
    EXPECT_EQ(h.view.TabWidth(), 4);
}

// A window whose font measures nothing, as a broken font would.
class CZeroFontWindow : public CFakeWindow {
public:
    using CFakeWindow::CFakeWindow;
    // Takes the place of the fake's measuring, so both the row height and the cell width come out
    // as 0 before any lower limit.
    CSize GetTextExtent(CFont*, std::string_view) override { return CSize(0, 0); }
};

TEST(ViewState, FontOfZeroSizeDoesNotBreakTheView)
{
    CZeroFontWindow wnd(640, 480);
    CVantorTextBuffer buffer;
    FillBuffer(buffer, "abc\n\tdef");
    CProbeView v;
    v.m_pTestBuffer = &buffer;
    v.SetWindow(&wnd);
    v.OnCreate();
    v.OnInitialUpdate();
    v.OnSize(640, 480);

    // The height is raised to 1, which keeps divisions by it defined; the width stays 0, so code
    // dividing by the width has to test for it.
    EXPECT_EQ(v.RowHeight(), 1) << "a row is at least one pixel high";
    EXPECT_EQ(v.CellWidth(), 0);
    // The results of these calls are not compared. Hit testing, the caret, painting and scrolling
    // only have to come through with a cell width of 0.
    v.VisibleColumnCount();
    v.PointToTextPos(CPoint(100, 3));
    v.OnSetFocus();
    wnd.Paint(v);
    v.MakePosVisible(CPoint(3, 1));
    v.OnDestroy();
    buffer.ReleaseAll();
}

// ---- Fonts ----------------------------------------------------------------------------------

TEST(ViewState, FontForCreatesEachStyleOnceFromTheDescription)
{
    CViewHarness<CProbeView> h("abc");
    LOGFONT lf;
    lf.SetFaceName("Courier New");
    lf.lfHeight = -13;
    lf.lfWeight = FW_NORMAL;
    h.view.SetViewFont(lf);
    const int nCreatedBefore = h.wnd.m_nFontsCreated;

    // Setting the font may already have created one of the styles for measuring, so the empty
    // slots are counted instead of assuming four.
    int nEmptySlots = 0;
    for (const auto& pFont : h.view.m_apFonts)
        nEmptySlots += pFont == nullptr;
    CFont* apFonts[4] = {};
    // The slot is italic * 2 + bold: plain 0, bold 1, italic 2, bold italic 3.
    for (int nItalic = 0; nItalic < 2; ++nItalic)
        for (int nBold = 0; nBold < 2; ++nBold)
            apFonts[nItalic * 2 + nBold] = h.view.FontFor(nItalic != 0, nBold != 0);
    EXPECT_EQ(h.wnd.m_nFontsCreated, nCreatedBefore + nEmptySlots);
    for (int i = 0; i < 4; ++i) {
        auto* pFont = dynamic_cast<CFakeFont*>(apFonts[i]);
        ASSERT_NE(pFont, nullptr);
        EXPECT_EQ(pFont, h.view.m_apFonts[i].get()) << "slot " << i;
        EXPECT_STREQ(pFont->m_lf.lfFaceName, "Courier New");
        EXPECT_EQ(pFont->m_lf.lfHeight, -13);
        EXPECT_EQ(pFont->m_lf.lfItalic, i >= 2 ? 1 : 0) << "slot " << i;
        EXPECT_EQ(pFont->m_lf.lfWeight, i % 2 ? FW_BOLD : FW_NORMAL) << "slot " << i;
    }
    // The description keeps the style asked for last.
    EXPECT_EQ(h.view.GetViewFont().lfItalic, 1);
    // FontFor writes the style into the view's own description, and the loop ended with italic and
    // bold. GetViewFont therefore need not return the plain style.
    EXPECT_EQ(h.view.GetViewFont().lfWeight, FW_BOLD);

    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(h.view.FontFor(i >= 2, i % 2 != 0), apFonts[i]);
    EXPECT_EQ(h.wnd.m_nFontsCreated, nCreatedBefore + nEmptySlots) << "fonts are reused";
}

TEST(ViewState, FontThatCannotBeMadeFallsBackToTheWindowFontUntilItCan)
{
    CViewHarness<CProbeView> h("abc");
    h.wnd.m_bFailFonts = true;
    // Setting the same description again discards the fonts made so far, so FontFor has to create
    // one while creation fails.
    h.view.SetViewFont(h.view.GetViewFont());
    const int nCreatedBefore = h.wnd.m_nFontsCreated;

    EXPECT_EQ(h.view.FontFor(false, true), h.wnd.GetWindowFont());
    // The window's font is handed out but not stored in the slot. Stored, it would be taken for
    // the bold font later and no new attempt made.
    EXPECT_EQ(h.view.m_apFonts[1], nullptr);
    EXPECT_EQ(h.view.FontFor(false, true), h.wnd.GetWindowFont());
    // The counter includes failed attempts, so two calls add 2.
    EXPECT_EQ(h.wnd.m_nFontsCreated, nCreatedBefore + 2) << "tried again on the next call";
    h.wnd.Paint(h.view);  // drawing goes on with the window's font

    h.wnd.m_bFailFonts = false;
    CFont* pFont = h.view.FontFor(false, true);
    EXPECT_NE(pFont, h.wnd.GetWindowFont());
    EXPECT_EQ(pFont, h.view.m_apFonts[1].get());
}

TEST(ViewState, SetViewFontMeasuresAgainAndRepaintsEverything)
{
    CViewHarness<CProbeView> h(NumberedLines(5));
    h.wnd.Paint(h.view);
    ASSERT_NE(h.view.m_pLineBitmap, nullptr);
    LOGFONT lf;
    lf.SetFaceName("Liberation Mono");
    lf.lfHeight = -12;

    h.wnd.ClearLog();
    h.view.SetViewFont(lf);
    EXPECT_STREQ(h.view.GetViewFont().lfFaceName, "Liberation Mono");
    EXPECT_EQ(h.view.GetViewFont().lfHeight, -12);
    // The bitmap is one row high, so it is void once the row height may differ.
    EXPECT_EQ(h.view.m_pLineBitmap, nullptr);
    EXPECT_EQ(h.wnd.m_log, (Lines{
                               "scrollbar V range 0..4 page 30 pos 0 disablenoscroll",
                               "scrollbar H range 0..5 page 77 pos 0 disablenoscroll",
                               "caret hide",
                               "invalidate all erase",
                           }));
    h.wnd.ClearLog();
    h.wnd.Paint(h.view);
    EXPECT_EQ(h.wnd.LogOf("bitmap"), Lines{"bitmap 640x16"}) << "the row bitmap is made again";
}

// ---- Caret and selection state --------------------------------------------------------------

TEST(ViewState, PlaceCaretRemembersTheScreenColumn)
{
    CViewHarness<CProbeView> h("x\n\tab");
    h.Focus();
    h.wnd.ClearLog();
    h.view.PlaceCaret(CPoint(2, 1));
    EXPECT_EQ(h.view.CaretPosition(), CPoint(2, 1));
    // The tab fills columns 0 to 3 and the 'a' column 4, so the caret is at column 5. Its x is 20
    // for the margin plus 5 * 8, which is 60.
    EXPECT_EQ(h.view.m_nWantedColumn, 5);
    EXPECT_EQ(h.wnd.m_log, (Lines{"caret create 2x16", "caret pos 60,16", "caret show"}));

    // Setting the origin only stores it; the selection shown does not change, so nothing is
    // repainted.
    h.view.SetSelOrigin(CPoint(1, 1));
    EXPECT_EQ(h.view.m_ptSelOrigin, CPoint(1, 1));
    EXPECT_EQ(h.wnd.LogOf("invalidate"), Lines{});
}

TEST(ViewState, SelectionRangeIsOrderedWhenRead)
{
    CViewHarness<CProbeView> h(NumberedLines(6));
    CPoint first, last;
    // Ends are compared by line first and by character only within one line, as the two cases
    // further down show. SetSelRange stores them as given, which preserves which end is the
    // anchor.
    h.view.SetSelRange(CPoint(4, 3), CPoint(2, 1));
    h.view.GetSelRange(first, last);
    EXPECT_EQ(first, CPoint(2, 1));
    EXPECT_EQ(last, CPoint(4, 3));
    EXPECT_EQ(h.view.m_ptSelFrom, CPoint(4, 3)) << "the ends keep their order";

    h.view.SetSelRange(CPoint(1, 2), CPoint(5, 2));
    h.view.GetSelRange(first, last);
    EXPECT_EQ(first, CPoint(1, 2));
    EXPECT_EQ(last, CPoint(5, 2));
    h.view.SetSelRange(CPoint(5, 2), CPoint(1, 2));
    h.view.GetSelRange(first, last);
    EXPECT_EQ(first, CPoint(1, 2));
    EXPECT_EQ(last, CPoint(5, 2));
}

TEST(ViewState, IsPosInSelectionExcludesTheEnd)
{
    struct Case {
        CPoint from, to, pos;
        bool bIn;
    };
    const Case kCases[] = {
        // Over lines 1 to 3.
        {{2, 1}, {4, 3}, {5, 0}, false},
        {{2, 1}, {4, 3}, {1, 1}, false},
        {{2, 1}, {4, 3}, {2, 1}, true},
        {{2, 1}, {4, 3}, {100, 1}, true},
        {{2, 1}, {4, 3}, {0, 2}, true},
        {{2, 1}, {4, 3}, {3, 3}, true},
        {{2, 1}, {4, 3}, {4, 3}, false},
        {{2, 1}, {4, 3}, {0, 4}, false},
        // Backwards: the same selection.
        {{4, 3}, {2, 1}, {2, 1}, true},
        {{4, 3}, {2, 1}, {4, 3}, false},
        // Within one line.
        {{2, 1}, {5, 1}, {1, 1}, false},
        {{2, 1}, {5, 1}, {2, 1}, true},
        {{2, 1}, {5, 1}, {4, 1}, true},
        {{2, 1}, {5, 1}, {5, 1}, false},
        {{2, 1}, {5, 1}, {3, 0}, false},
        // Empty.
        {{3, 1}, {3, 1}, {3, 1}, false},
    };
    CViewHarness<CProbeView> h(NumberedLines(6));
    for (const Case& c : kCases) {
        h.view.SetSelRange(c.from, c.to);
        // Must run before the coordinate form below, which only reads the range this call has put
        // in order.
        EXPECT_EQ(h.view.IsPosInSelection(c.pos), c.bIn)
            << "(" << c.from.x << "," << c.from.y << ")-(" << c.to.x << "," << c.to.y << ") at (" << c.pos.x << ","
            << c.pos.y << ")";
        EXPECT_EQ(h.view.IsPosInSelection(c.pos.x, c.pos.y), c.bIn) << "after the CPoint form normalized";
    }
}

TEST(ViewState, IsPosInSelectionByCoordinatesUsesTheLastNormalizedRange)
{
    CViewHarness<CProbeView> h(NumberedLines(6));
    h.view.SetSelRange(CPoint(0, 1), CPoint(0, 3));
    // The coordinate form reads the ordered pair m_ptSelFirst and m_ptSelLast, which SetSelRange
    // does not update. Its callers have to normalize first.
    EXPECT_FALSE(h.view.IsPosInSelection(0, 2)) << "not normalized yet";
    h.view.NormalizeSelection();
    EXPECT_TRUE(h.view.IsPosInSelection(0, 2));
    EXPECT_EQ(h.view.m_ptSelFirst, CPoint(0, 1));
    EXPECT_EQ(h.view.m_ptSelLast, CPoint(0, 3));
}

TEST(ViewState, SetSelRangeRepaintsTheChangedLines)
{
    CViewHarness<CProbeView> h(NumberedLines(20));
    struct Step {
        CPoint from, to;
        Lines invalidated;
    };
    const Step kSteps[] = {
        // A new anchor: the new range and the old one.
        {{0, 2}, {0, 5}, {"invalidate 0,32,640,96", "invalidate 0,0,640,16"}},
        // Same anchor: only the lines between the old and the new end.
        {{0, 2}, {0, 7}, {"invalidate 0,80,640,128"}},
        {{0, 2}, {0, 3}, {"invalidate 0,48,640,128"}},
        {{0, 2}, {4, 3}, {"invalidate 0,48,640,64"}},
        // Nothing changed.
        {{0, 2}, {4, 3}, {}},
        // Anchor moved on its own line.
        {{1, 2}, {4, 3}, {"invalidate 0,32,640,64", "invalidate 0,32,640,64"}},
    };
    for (const Step& s : kSteps) {
        h.wnd.ClearLog();
        h.view.SetSelRange(s.from, s.to);
        EXPECT_EQ(h.wnd.m_log, s.invalidated)
            << "(" << s.from.x << "," << s.from.y << ")-(" << s.to.x << "," << s.to.y << ")";
        EXPECT_EQ(h.view.m_ptSelFrom, s.from);
        EXPECT_EQ(h.view.m_ptSelTo, s.to);
    }
}

TEST(ViewState, RepaintLinesInvalidatesFullWidthBandsWithoutErasing)
{
    CViewHarness<CProbeView> h(NumberedLines(40));
    struct Case {
        int nTop, nFirst, nLast;
        const char* band;
    };
    const Case kCases[] = {
        {0, 3, -1, "invalidate 0,48,640,480"},
        {0, 2, 5, "invalidate 0,32,640,96"},
        {0, 5, 2, "invalidate 0,32,640,96"},
        {0, 4, 4, "invalidate 0,64,640,80"},
        {10, 12, 11, "invalidate 0,16,640,48"},
        {10, 10, -1, "invalidate 0,0,640,480"},
    };
    for (const Case& c : kCases) {
        // Set directly, so that no scrolling adds to the log.
        h.view.m_nTopLine = c.nTop;
        h.wnd.ClearLog();
        h.view.RepaintLines(c.nFirst, c.nLast);
        EXPECT_EQ(h.wnd.m_log, Lines{c.band}) << c.nFirst << ".." << c.nLast << " top " << c.nTop;
    }
}

}  // namespace
