// Painting: rows drawn into the one-row bitmap and copied to the screen, the margin and its
// icons, colour runs, line backgrounds, the selection, horizontal scrolling and cut text.
#include "platform/Utf8.h"
#include "tests/support/ViewProbe.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <vector>

using Lines = std::vector<std::string>;

namespace {

// Colours are written here the way they stand in the fake window's log, because the tests compare
// whole log entries as text.
constexpr const char* kWhite = "#ffffff";
constexpr const char* kBlack = "#000000";
// The base view gives the empty area and the text background the same colour, so this one, set by
// CDrawView, shows where the text part of a row ends.
constexpr const char* kEmpty = "#eeeeee";  // CI_EMPTYAREA of CDrawView
// A row is drawn in the coordinates of its own bitmap, so the top is 0 and the bottom 16 whichever
// row of the window it ends up in.
constexpr const char* kMargin = "fill 0,0,20,16 #c8c8c8";

// Builds the log entry expected for one text output. The clip is fixed to 20..640, so this fits
// only a 640 px window with the margin shown; tests with another geometry spell the entry out. A
// style must bring its own leading space, as in " bold".
std::string Text(int x, const char* bk, const char* fg, const std::string& text, const char* style = "")
{
    return "text " + std::to_string(x) + ",0 clip 20,0,640,16 bk " + bk + " fg " + fg + style + " \"" + text + "\"";
}
// Builds the log entry expected for a fill over the full row height. The right edge is exclusive:
// after "abc" the text ends at 20 + 3 * 8 = 44, so the fill goes from 44 to 640.
std::string Fill(int nLeft, int nRight, const char* clr)
{
    return "fill " + std::to_string(nLeft) + ",0," + std::to_string(nRight) + ",16 " + clr;
}

// A view whose empty area has a colour of its own, so that it can be told from the text
// background, and whose parser gives the runs a test sets per line.
class CDrawView : public CProbeView {
public:
    COLORREF ColorFor(int nColorIndex) override
    {
        return nColorIndex == CI_EMPTYAREA ? RGB(0xee, 0xee, 0xee) : CProbeView::ColorFor(nColorIndex);
    }
    bool IsBoldFor(int nColorIndex) override { return m_bold.count(nColorIndex) != 0; }
    // Appends the runs set for the line behind those already counted in nRunCount. It returns 0
    // for every line, so no parser state passes from one line to the next, and a line without an
    // entry in m_runs is left without runs.
    uint32_t ParseLineColors(uint32_t, int nLine, ColorRun* pRuns, int& nRunCount) override
    {
        auto it = m_runs.find(nLine);
        // With a null pRuns nothing is written and the count stays as it was.
        if (pRuns && it != m_runs.end())
            for (const ColorRun& run : it->second)
                pRuns[nRunCount++] = run;
        return 0;
    }

    // Runs by line number. Each is a start position and a colour index, and it lasts until the
    // start of the next run or the end of the line.
    std::map<int, std::vector<ColorRun>> m_runs;
    std::set<int> m_bold;
};

using DrawHarness = CViewHarness<CDrawView>;

// ---- Rows and the screen --------------------------------------------------------------------

TEST(ViewDraw, LinesAndRowsBelowTheText)
{
    // 80 px hold five rows of 16 px: three lines and two rows below the text. The empty line gives
    // no text output, just a fill from the margin on, so it looks the same as a row without a
    // line.
    DrawHarness h("abc\n\ndef", 640, 80);
    const auto rows = PaintRows(h.wnd, h.view);
    EXPECT_EQ(rows, (std::vector<Lines>{
                        {kMargin, Text(20, kWhite, kBlack, "abc"), Fill(44, 640, kEmpty)},
                        {kMargin, Fill(20, 640, kEmpty)},
                        {kMargin, Text(20, kWhite, kBlack, "def"), Fill(44, 640, kEmpty)},
                        {kMargin, Fill(20, 640, kEmpty)},
                        {kMargin, Fill(20, 640, kEmpty)},
                    }));
    // The screen only receives the rows, one copy each; nothing is erased or drawn directly.
    EXPECT_EQ(h.wnd.LogOf("screen: "), (Lines{
                                           "screen: blit 0,0 640x16",
                                           "screen: blit 0,16 640x16",
                                           "screen: blit 0,32 640x16",
                                           "screen: blit 0,48 640x16",
                                           "screen: blit 0,64 640x16",
                                       }));
}

TEST(ViewDraw, PartlyVisibleLastRowIsDrawnToo)
{
    // 100 / 16 is 6 rows and 4 px more, so seven rows are drawn. The last one starts at 96 and is
    // still copied at its full height of 16, past the lower edge of the window.
    DrawHarness h("abc", 640, 100);
    h.wnd.ClearLog();
    h.wnd.Paint(h.view);
    const Lines blits = h.wnd.LogOf("screen: ");
    ASSERT_EQ(blits.size(), 7u);
    EXPECT_EQ(blits.back(), "screen: blit 0,96 640x16");
}

// A paint of part of the window draws the rows that meet that part and no other.
TEST(ViewDraw, APartialPaintDrawsOnlyTheRowsItMeets)
{
    struct Case {
        const char* pszName;
        // Right and bottom are exclusive. 20..40 meets the rows at 16 and 32, while 16..32 ends
        // where the next row starts and meets one row only. A rectangle of no height meets none.
        CRect rcPaint;
        Lines blits;
    };
    const Case kCases[] = {
        {"inside one row", CRect(30, 18, 60, 30), {"screen: blit 0,16 640x16"}},
        {"across a row boundary", CRect(0, 20, 640, 40), {"screen: blit 0,16 640x16", "screen: blit 0,32 640x16"}},
        {"ending on a boundary", CRect(0, 16, 640, 32), {"screen: blit 0,16 640x16"}},
        {"the last part row", CRect(0, 96, 10, 100), {"screen: blit 0,96 640x16"}},
        {"nothing", CRect(0, 40, 640, 40), {}},
    };
    for (const Case& c : kCases) {
        DrawHarness h("l0\nl1\nl2\nl3\nl4\nl5\nl6", 640, 100);
        h.wnd.ClearLog();
        // The rows chosen depend on the vertical extent alone: even a paint 30 px wide copies the
        // row over its whole width of 640.
        h.wnd.Paint(h.view, c.rcPaint);
        EXPECT_EQ(h.wnd.LogOf("screen: "), c.blits) << c.pszName;
    }
}

TEST(ViewDraw, RowsStartAtTheTopLine)
{
    DrawHarness h("l0\nl1\nl2\nl3", 640, 48);
    h.view.m_nTopLine = 2;
    const auto rows = PaintRows(h.wnd, h.view);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0][1], Text(20, kWhite, kBlack, "l2"));
    EXPECT_EQ(rows[1][1], Text(20, kWhite, kBlack, "l3"));
    EXPECT_EQ(rows[2], (Lines{kMargin, Fill(20, 640, kEmpty)}));
}

TEST(ViewDraw, RowBitmapIsMadeOnceAndAgainAfterResize)
{
    DrawHarness h("abc\ndef", 640, 80);
    h.wnd.ClearLog();
    h.wnd.Paint(h.view);
    h.wnd.Paint(h.view);
    EXPECT_EQ(h.wnd.LogOf("bitmap"), Lines{"bitmap 640x16"});

    // The window's own client rectangle is changed before the view is told, so that both agree on
    // the new size when it paints.
    h.wnd.m_rcClient = CRect(0, 0, 320, 40);
    h.view.OnSize(320, 40);
    // The log is cleared after OnSize, so the one bitmap entry expected below has to come from the
    // first of the two paints.
    h.wnd.ClearLog();
    h.wnd.Paint(h.view);
    h.wnd.Paint(h.view);
    EXPECT_EQ(h.wnd.LogOf("bitmap"), Lines{"bitmap 320x16"});
    // 40 px make two and a half rows, so three are drawn; two paints copy six.
    EXPECT_EQ(h.wnd.LogOf("screen: ").size(), 6u);
}

TEST(ViewDraw, FontsAreMadeOncePerStyleAcrossPaints)
{
    DrawHarness h("ld a,b\nnop");
    // The line needs two styles, bold for "ld" and plain for the rest, so the first paint already
    // has to make both fonts and later paints have nothing left to add.
    h.view.m_runs[0] = {{0, CI_KEYWORD}, {2, CI_NORMALTEXT}};
    h.view.m_bold = {CI_KEYWORD};
    h.wnd.Paint(h.view);
    const int nCreated = h.wnd.m_nFontsCreated;
    h.wnd.Paint(h.view);
    h.wnd.Paint(h.view);
    EXPECT_EQ(h.wnd.m_nFontsCreated, nCreated);
    EXPECT_NE(h.view.m_apFonts[0], nullptr);
    EXPECT_NE(h.view.m_apFonts[1], nullptr);
}

TEST(ViewDraw, WithoutMarginTheCellIsTextBackground)
{
    DrawHarness h("abc", 640, 16);
    // Without a margin one pixel stays on the left, painted in the text background, and the text
    // starts at 1 instead of 20. "abc" then ends at 1 + 24 = 25. The entries are spelled out
    // because Text() has the clip of a view with a margin.
    h.view.m_bShowMargin = false;
    h.view.OnSize(640, 16);
    const auto rows = PaintRows(h.wnd, h.view);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0], (Lines{"fill 0,0,1,16 #ffffff", "text 1,0 clip 1,0,640,16 bk #ffffff fg #000000 \"abc\"",
                              "fill 25,0,640,16 #eeeeee"}));
}

// ---- Colours --------------------------------------------------------------------------------

TEST(ViewDraw, DefaultColours)
{
    // The plain probe view is used because CDrawView replaces the colour of the empty area. No
    // window is needed to ask for colours.
    CProbeView v;
    // The last two entries are indexes that have no name in this table, one above and one below
    // the named ones; they give red, the same as CI_STRING.
    const std::pair<int, COLORREF> kColors[] = {
        {CI_EMPTYAREA, RGB(255, 255, 255)},    {CI_TEXTBKGND, RGB(255, 255, 255)},
        {CI_NORMALTEXT, RGB(0, 0, 0)},         {CI_MARGIN, RGB(200, 200, 200)},
        {CI_SELECTIONBKGND, RGB(0, 0, 0)},     {CI_SELECTIONTEXT, RGB(255, 255, 255)},
        {CI_KEYWORD, RGB(0, 0, 255)},          {CI_COMMENT, RGB(128, 128, 128)},
        {CI_NUMBER, RGB(128, 0, 0)},           {CI_SPARE, RGB(0, 0, 0)},
        {CI_STRING, RGB(255, 0, 0)},           {CI_PREPROCESSOR, RGB(0, 128, 192)},
        {12, RGB(255, 0, 0)},                  {-1, RGB(255, 0, 0)},
    };
    for (const auto& [nIndex, clr] : kColors)
        EXPECT_EQ(FakeColor(v.ColorFor(nIndex)), FakeColor(clr)) << "index " << nIndex;

    // The system colours are read when asked for, so a change of the desktop's colours shows.
    const COLORREF clrOld = GetSysColor(COLOR_WINDOW);
    // The empty area and the text background both come from the window colour, so one change has
    // to show in both.
    SetSysColor(COLOR_WINDOW, RGB(1, 2, 3));
    EXPECT_EQ(v.ColorFor(CI_EMPTYAREA), RGB(1, 2, 3));
    EXPECT_EQ(v.ColorFor(CI_TEXTBKGND), RGB(1, 2, 3));
    // The system colours outlive this test, so the old value is put back for the tests that
    // follow. The checks before it are EXPECT and not ASSERT, so a failing one does not skip this
    // line.
    SetSysColor(COLOR_WINDOW, clrOld);
    EXPECT_FALSE(v.IsBoldFor(CI_KEYWORD));
    EXPECT_FALSE(v.IsItalicFor(CI_COMMENT));
}

TEST(ViewDraw, SystemColourChangeRepaintsEverything)
{
    DrawHarness h("abc");
    h.wnd.ClearLog();
    h.view.OnSysColorChange();
    // The whole log is compared, so the colour change may do nothing but this one invalidation.
    EXPECT_EQ(h.wnd.m_log, Lines{"invalidate all erase"});
}

TEST(ViewDraw, LineColoursFromFlags)
{
    struct Case {
        uint32_t dwFlags;
        // CLR_INVALID means that the flags give the line no colour of its own; marks and bookmarks
        // are such flags. Where several flags give one, the arrow wins over the red disc and the
        // red disc over the olive.
        COLORREF clrBk;
        COLORREF clrText;
        bool bFill;
    };
    const Case kCases[] = {
        {0, CLR_INVALID, CLR_INVALID, false},
        {LINEFLAG_MARK | LINEFLAG_BOOKMARK_0, CLR_INVALID, CLR_INVALID, false},
        {LINEFLAG_ARROW, RGB(0, 128, 0), RGB(255, 255, 255), true},
        {LINEFLAG_RED_DISC, RGB(255, 0, 0), RGB(255, 255, 255), true},
        {LINEFLAG_OLIVE, RGB(128, 128, 0), RGB(255, 255, 255), true},
        {LINEFLAG_ARROW | LINEFLAG_RED_DISC | LINEFLAG_OLIVE, RGB(0, 128, 0), RGB(255, 255, 255), true},
        {LINEFLAG_RED_DISC | LINEFLAG_OLIVE, RGB(255, 0, 0), RGB(255, 255, 255), true},
    };
    DrawHarness h("abc");
    for (const Case& c : kCases) {
        // One buffer serves all cases, and ChangeLineFlag changes just the flags it is given. All
        // five flags used in the table are therefore cleared first; an arrow left from an earlier
        // case would win over the colours of the later ones.
        h.buffer.ChangeLineFlag(0, LINEFLAG_ARROW, false, false);
        h.buffer.ChangeLineFlag(0, LINEFLAG_RED_DISC, false, false);
        h.buffer.ChangeLineFlag(0, LINEFLAG_OLIVE, false, false);
        h.buffer.ChangeLineFlag(0, LINEFLAG_MARK, false, false);
        h.buffer.ChangeLineFlag(0, LINEFLAG_BOOKMARK_0, false, false);
        // Sets the wanted flags one bit at a time. Shifting the top bit out of the unsigned value
        // gives 0, which ends the loop.
        for (uint32_t bit = 1; bit; bit <<= 1)
            if (c.dwFlags & bit)
                h.buffer.ChangeLineFlag(0, bit, true, false);
        // The outputs start with values that no case expects, and bFill with the opposite of the
        // expected one, so the check fails if LineColorsFor leaves one of them unwritten.
        COLORREF clrBk = 1, clrText = 1;
        bool bFill = !c.bFill;
        h.view.LineColorsFor(0, clrBk, clrText, bFill);
        EXPECT_EQ(FakeColor(clrBk), FakeColor(c.clrBk)) << std::hex << c.dwFlags;
        EXPECT_EQ(FakeColor(clrText), FakeColor(c.clrText)) << std::hex << c.dwFlags;
        EXPECT_EQ(bFill, c.bFill) << std::hex << c.dwFlags;
    }
}

TEST(ViewDraw, FlaggedLinesAreDrawnWhiteOnTheirBackgroundAcrossTheRow)
{
    DrawHarness h("ab\n\nxy\nz", 640, 64);
    h.buffer.ChangeLineFlag(0, LINEFLAG_RED_DISC, true, false);
    h.buffer.ChangeLineFlag(1, LINEFLAG_RED_DISC, true, false);
    h.buffer.ChangeLineFlag(2, LINEFLAG_ARROW, true, false);
    h.buffer.ChangeLineFlag(3, LINEFLAG_OLIVE, true, false);
    // The two runs still cut the text into "a" and "b", each a text output of its own, but both
    // come out white on the line's background.
    h.view.m_runs[0] = {{0, CI_KEYWORD}, {1, CI_COMMENT}};  // runs do not change the text colour

    const auto rows = PaintRows(h.wnd, h.view);
    EXPECT_EQ(rows, (std::vector<Lines>{
                        {kMargin, "icon 1 at 2,0", Text(20, "#ff0000", kWhite, "a"), Text(28, "#ff0000", kWhite, "b"),
                         Fill(36, 640, "#ff0000")},
                        {kMargin, "icon 1 at 2,0", Fill(20, 640, "#ff0000")},
                        {kMargin, "icon 0 at 2,0", Text(20, "#008000", kWhite, "xy"), Fill(36, 640, "#008000")},
                        {kMargin, Text(20, "#808000", kWhite, "z"), Fill(28, 640, "#808000")},
                    }));
    // Three rows show an icon, yet the image list is made once for the whole paint.
    EXPECT_EQ(h.wnd.LogOf("imagelist"), Lines{"imagelist 22902 16"});
}

TEST(ViewDraw, MarginShowsTheIconOfTheFirstFlagInTableOrder)
{
    struct Case {
        uint32_t dwFlags;
        // The index of the image in the icon strip. One line shows one icon however many flags it
        // has: bookmarks 3 and 0 together give 5, the icon of bookmark 3. A flag without an image
        // does not end the search, so olive with a mark still gives 13.
        int nIcon;  // -1: none drawn
    };
    const Case kCases[] = {
        {0, -1},
        {LineFlagBookmark(0) | LineFlagBookmark(3), 5},
        {LineFlagBookmark(5) | LINEFLAG_MARK, 7},
        {LINEFLAG_MARK, 13},
        {LineFlagBookmark(0), 12},
        {LineFlagBookmark(1), 3},
        {LineFlagBookmark(9) | LineFlagBookmark(0), 11},
        {LINEFLAG_EXTRA_ICON | LineFlagBookmark(1), 2},
        {LINEFLAG_MARK | LINEFLAG_ARROW | LINEFLAG_RED_DISC, 0},
        {LINEFLAG_OLIVE, -1},  // the strip has no image for it
        {LINEFLAG_OLIVE | LINEFLAG_MARK, 13},
    };
    for (const Case& c : kCases) {
        // Each case gets a harness of its own, so there are no flags of an earlier case to clear.
        // The flags go on the second line, so the icon must follow the line and not the first row.
        DrawHarness h("a\nb", 640, 32);
        for (uint32_t bit = 1; bit; bit <<= 1)
            if (c.dwFlags & bit)
                h.buffer.ChangeLineFlag(1, bit, true, false);
        const auto rows = PaintRows(h.wnd, h.view);
        ASSERT_EQ(rows.size(), 2u);
        // All icon entries of the row are gathered, so a second icon drawn over the first would
        // fail the comparison as well.
        Lines icons;
        for (const std::string& s : rows[1])
            if (s.starts_with("icon"))
                icons.push_back(s);
        EXPECT_EQ(icons, c.nIcon < 0 ? Lines{} : Lines{"icon " + std::to_string(c.nIcon) + " at 2,0"})
            << std::hex << c.dwFlags;
        EXPECT_EQ(rows[1][0], kMargin) << "the margin is painted first";
    }
}

TEST(ViewDraw, IconListIsMadeOnFirstIconAndAgainAfterReset)
{
    DrawHarness h("a\nb\nc", 640, 48);
    h.wnd.ClearLog();
    h.wnd.Paint(h.view);
    EXPECT_EQ(h.wnd.LogOf("imagelist"), Lines{}) << "no icon, no image list";
    // The flags are set after a paint without icons, so the list counted below was made for the
    // first icon and then used for both rows and both paints.
    h.buffer.ChangeLineFlag(0, LINEFLAG_MARK, true, false);
    h.buffer.ChangeLineFlag(2, LineFlagBookmark(4), true, false);
    h.wnd.Paint(h.view);
    h.wnd.Paint(h.view);
    EXPECT_EQ(h.wnd.LogOf("imagelist"), Lines{"imagelist 22902 16"});

    // The reset hint makes the view drop its image list. The next paint has to make it again and
    // show the same icons, because the flags belong to the buffer and are still set.
    h.buffer.NotifyViews(nullptr, nullptr, HINT_RESET, -1);
    h.wnd.ClearLog();
    h.wnd.Paint(h.view);
    EXPECT_EQ(h.wnd.LogOf("imagelist"), Lines{"imagelist 22902 16"});
    EXPECT_EQ(h.wnd.LogOf("row: icon"), (Lines{"row: icon 13 at 2,0", "row: icon 6 at 2,0"}));
}

TEST(ViewDraw, IconIsCentredInATallerRow)
{
    DrawHarness h("a", 640, 20);
    h.buffer.ChangeLineFlag(0, LINEFLAG_MARK, true, false);
    // The bitmap writes into the window's log with the prefix "row: ". The log is cleared once the
    // bitmap exists, so the comparison of the whole log sees what DrawMarginCell did and nothing
    // before it.
    CFakeBitmap bitmap(h.wnd.m_log, 640, 20);
    h.wnd.ClearLog();
    h.view.DrawMarginCell(bitmap.Surface(), CRect(0, 0, 20, 20), 0);
    // The 16 px icon is centred both ways in the 20 x 20 cell: (20 - 16) / 2 = 2. In a row 16 px
    // high the same sum gives a top of 0. The order matters too: the background is painted before
    // the icon, or it would cover it.
    EXPECT_EQ(h.wnd.m_log, (Lines{"row: fill 0,0,20,20 #c8c8c8", "imagelist 22902 16", "row: icon 13 at 2,2"}));
    h.wnd.ClearLog();
    h.view.DrawMarginCell(bitmap.Surface(), CRect(0, 40, 20, 57), -1);
    EXPECT_EQ(h.wnd.m_log, Lines{"row: fill 0,40,20,57 #c8c8c8"});
}

// ---- Runs -----------------------------------------------------------------------------------

struct RunCase {
    const char* name;
    std::vector<ColorRun> runs;
    // The ends may be given in either order; one case selects from 6 back to 1. Equal ends mean
    // that the case has no selection.
    CPoint selFrom;  // focused selection on the line when it differs from selTo
    CPoint selTo;
    bool bBoldKeywords;
    Lines drawn;  // the text part of the row
};

// googletest finds this by the type's namespace and prints the case name in a failure instead of
// the bytes of the structure.
void PrintTo(const RunCase& c, std::ostream* os) { *os << c.name; }

// The default colours of keywords, comments and numbers, in the form of the log.
const char* const kBlue = "#0000ff";
const char* const kGrey = "#808080";
const char* const kBrown = "#800000";

// The line is "abcdefgh", which ends at 20 + 8 * 8 = 84. With runs at 0, 6 and 4, the first draws
// "abcdef" and leaves the pen at 68. The second would end at 4, before its own start, and draws
// nothing. The third draws "efgh" from 68, so that row ends at 100 instead of 84. A selection over
// a run boundary stays two outputs, though both have the same colours.
const RunCase kRunCases[] = {
    {"runs_at_0_and_5", {{0, CI_KEYWORD}, {5, CI_COMMENT}}, {}, {}, false,
     {Text(20, kWhite, kBlue, "abcde"), Text(60, kWhite, kGrey, "fgh"), Fill(84, 640, kEmpty)}},
    {"first_run_at_3_leaves_normal_text_before", {{3, CI_NUMBER}}, {}, {}, false,
     {Text(20, kWhite, kBlack, "abc"), Text(44, kWhite, kBrown, "defgh"), Fill(84, 640, kEmpty)}},
    {"empty_run_draws_nothing", {{0, CI_KEYWORD}, {5, CI_COMMENT}, {5, CI_NUMBER}}, {}, {}, false,
     {Text(20, kWhite, kBlue, "abcde"), Text(60, kWhite, kBrown, "fgh"), Fill(84, 640, kEmpty)}},
    // Runs are not checked: a run that steps back is drawn again at the pen position.
    {"run_out_of_order_is_drawn_where_the_pen_is", {{0, CI_KEYWORD}, {6, CI_COMMENT}, {4, CI_NUMBER}}, {}, {}, false,
     {Text(20, kWhite, kBlue, "abcdef"), Text(68, kWhite, kBrown, "efgh"), Fill(100, 640, kEmpty)}},
    {"selection_across_a_run_boundary", {{0, CI_KEYWORD}, {4, CI_COMMENT}}, {2, 0}, {6, 0}, false,
     {Text(20, kWhite, kBlue, "ab"), Text(36, kBlack, kWhite, "cd"), Text(52, kBlack, kWhite, "ef"),
      Text(68, kWhite, kGrey, "gh"), Fill(84, 640, kEmpty)}},
    {"bold_run", {{0, CI_KEYWORD}, {5, CI_COMMENT}}, {}, {}, true,
     {Text(20, kWhite, kBlue, "abcde", " bold"), Text(60, kWhite, kGrey, "fgh"), Fill(84, 640, kEmpty)}},
    {"selection_keeps_the_bold_font", {{0, CI_KEYWORD}}, {6, 0}, {1, 0}, true,
     {Text(20, kWhite, kBlue, "a", " bold"), Text(28, kBlack, kWhite, "bcdef", " bold"),
      Text(68, kWhite, kBlue, "gh", " bold"), Fill(84, 640, kEmpty)}},
};

class Runs : public testing::TestWithParam<RunCase> {};

TEST_P(Runs, ColourTheirStretches)
{
    const RunCase& c = GetParam();
    DrawHarness h("abcdefgh", 640, 16);
    h.view.m_runs[0] = c.runs;
    if (c.bBoldKeywords)
        h.view.m_bold = {CI_KEYWORD};
    if (!(c.selFrom == c.selTo)) {
        // The view marks the selection only while it has the focus, so the cases with a selection
        // need it and the others do without.
        h.Focus();
        h.view.SetSelRange(c.selFrom, c.selTo);
    }
    const auto rows = PaintRows(h.wnd, h.view);
    ASSERT_EQ(rows.size(), 1u);
    // The next line steps over the margin entry, which must not be done on an empty row.
    ASSERT_FALSE(rows[0].empty());
    EXPECT_EQ(Lines(rows[0].begin() + 1, rows[0].end()), c.drawn);
}

// The case names become part of the test names, so they must be unique and made of letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(ViewDraw, Runs, testing::ValuesIn(kRunCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Selection ------------------------------------------------------------------------------

class ViewDrawSelection : public testing::Test {
protected:
    // Four lines in four rows, so every row has a line; the second one is empty.
    ViewDrawSelection() : h("abc\n\ndefg\nhi", 640, 64) {}

    // Selects and paints, but leaves the focus alone, since each test decides whether the view has
    // it.
    std::vector<Lines> Paint(CPoint from, CPoint to)
    {
        h.view.SetSelRange(from, to);
        return PaintRows(h.wnd, h.view);
    }

    DrawHarness h;
};

TEST_F(ViewDrawSelection, SpanningLinesMarksEachSelectedBreak)
{
    h.Focus();
    // A selected line break shows as a block one cell wide behind the text: 44..52 after "abc",
    // and 20..28 on the empty line. The last line of the selection has none, because its break
    // lies behind the end of the range.
    EXPECT_EQ(Paint(CPoint(1, 0), CPoint(2, 2)),
              (std::vector<Lines>{
                  {kMargin, Text(20, kWhite, kBlack, "a"), Text(28, kBlack, kWhite, "bc"), Fill(44, 52, kBlack),
                   Fill(52, 640, kEmpty)},
                  {kMargin, Fill(20, 28, kBlack), Fill(28, 640, kEmpty)},
                  {kMargin, Text(20, kBlack, kWhite, "de"), Text(36, kWhite, kBlack, "fg"), Fill(52, 640, kEmpty)},
                  {kMargin, Text(20, kWhite, kBlack, "hi"), Fill(36, 640, kEmpty)},
              }));
    EXPECT_EQ(Paint(CPoint(2, 2), CPoint(1, 0))[0][2], Text(28, kBlack, kWhite, "bc")) << "drawn the same backwards";
}

TEST_F(ViewDrawSelection, EndingAtTheLineEndShowsNoBlockThere)
{
    h.Focus();
    auto rows = Paint(CPoint(1, 0), CPoint(4, 2));
    EXPECT_EQ(rows[2], (Lines{kMargin, Text(20, kBlack, kWhite, "defg"), Fill(52, 640, kEmpty)}));
    rows = Paint(CPoint(0, 0), CPoint(3, 0));
    EXPECT_EQ(rows[0], (Lines{kMargin, Text(20, kBlack, kWhite, "abc"), Fill(44, 640, kEmpty)}));
    // Ending at the start of an empty line leaves that line unmarked.
    rows = Paint(CPoint(2, 0), CPoint(0, 1));
    EXPECT_EQ(rows[0].back(), Fill(52, 640, kEmpty));
    EXPECT_EQ(rows[0][rows[0].size() - 2], Fill(44, 52, kBlack));
    EXPECT_EQ(rows[1], (Lines{kMargin, Fill(20, 640, kEmpty)}));
}

TEST_F(ViewDrawSelection, WithoutFocusSelectedTextLooksUnselected)
{
    // The focus is not given here. The selection then does not even cut the text: "abc" goes out
    // as one piece.
    const auto rows = Paint(CPoint(1, 0), CPoint(2, 2));
    EXPECT_EQ(rows, (std::vector<Lines>{
                        {kMargin, Text(20, kWhite, kBlack, "abc"), Fill(44, 640, kEmpty)},
                        {kMargin, Fill(20, 640, kEmpty)},
                        {kMargin, Text(20, kWhite, kBlack, "defg"), Fill(52, 640, kEmpty)},
                        {kMargin, Text(20, kWhite, kBlack, "hi"), Fill(36, 640, kEmpty)},
                    }));
}

TEST_F(ViewDrawSelection, KeptShownWithoutFocus)
{
    h.view.m_bKeepSelectionShown = true;
    const auto rows = Paint(CPoint(1, 0), CPoint(2, 2));
    EXPECT_EQ(rows[0], (Lines{kMargin, Text(20, kWhite, kBlack, "a"), Text(28, kBlack, kWhite, "bc"),
                              Fill(44, 52, kBlack), Fill(52, 640, kEmpty)}));
    EXPECT_EQ(rows[1], (Lines{kMargin, Fill(20, 28, kBlack), Fill(28, 640, kEmpty)}));
}

// A rectangle is drawn in the selection's colours row by row: the same cells on each line, what
// a short line has of them, and no line break.
TEST_F(ViewDrawSelection, ColumnRectangleMarksItsCellsOnEveryRow)
{
    h.Focus();
    // The corners are columns and not characters: column 3 on the last line lies behind the end of
    // "hi". Columns 1 and 2 are marked, which are the pixels 28..44.
    h.view.SetColumnSelection(CPoint(1, 0), CPoint(3, 3));
    const auto rows = PaintRows(h.wnd, h.view);
    EXPECT_EQ(rows, (std::vector<Lines>{
                        {kMargin, Text(20, kWhite, kBlack, "a"), Text(28, kBlack, kWhite, "bc"), Fill(44, 640, kEmpty)},
                        {kMargin, Fill(20, 640, kEmpty)},
                        {kMargin, Text(20, kWhite, kBlack, "d"), Text(28, kBlack, kWhite, "ef"),
                         Text(44, kWhite, kBlack, "g"), Fill(52, 640, kEmpty)},
                        {kMargin, Text(20, kWhite, kBlack, "h"), Text(28, kBlack, kWhite, "i"), Fill(36, 640, kEmpty)},
                    }));
    // The stream selection stays empty at the caret after the paint.
    EXPECT_FALSE(h.view.HasSelection());
    EXPECT_FALSE(h.view.IsPosInSelection(CPoint(1, 0)));

    // Without cells each row of it shows a bar at its column, short rows too.
    h.view.SetColumnSelection(CPoint(2, 0), CPoint(2, 1));
    const auto empty = PaintRows(h.wnd, h.view);
    // The bar is 2 px wide at 20 + 2 * 8 = 36. It comes last, or the text and the fill would cover
    // it, and the text is cut at its column into "ab" and "c".
    EXPECT_EQ(empty[0], (Lines{kMargin, Text(20, kWhite, kBlack, "ab"), Text(36, kWhite, kBlack, "c"), Fill(44, 640, kEmpty),
                              Fill(36, 38, kBlack)}));
    EXPECT_EQ(empty[1], (Lines{kMargin, Fill(20, 640, kEmpty), Fill(36, 38, kBlack)}));
    EXPECT_EQ(empty[2], (Lines{kMargin, Text(20, kWhite, kBlack, "defg"), Fill(52, 640, kEmpty)}));
}

TEST_F(ViewDrawSelection, OnAFlaggedLineTheBreakBlockPrecedesTheLineBackground)
{
    h.Focus();
    h.buffer.ChangeLineFlag(1, LINEFLAG_RED_DISC, true, false);
    h.buffer.ChangeLineFlag(0, LINEFLAG_ARROW, true, false);
    const auto rows = Paint(CPoint(3, 0), CPoint(0, 2));
    // The selection starts behind the last character, so just the break is marked. The line's own
    // background begins at 52, where the block ends, and goes on to the right edge.
    EXPECT_EQ(rows[0], (Lines{kMargin, "icon 0 at 2,0", Text(20, "#008000", kWhite, "abc"), Fill(44, 52, kBlack),
                              Fill(52, 640, "#008000")}));
    EXPECT_EQ(rows[1], (Lines{kMargin, "icon 1 at 2,0", Fill(20, 28, kBlack), Fill(28, 640, "#ff0000")}));
}

// ---- Horizontal scrolling and cut text ------------------------------------------------------

TEST(ViewDraw, ScrolledTextStartsLeftOfTheTextAreaAndIsClippedThere)
{
    DrawHarness h("\tabc\nabcdefgh", 640, 32);
    // The pen starts two cells left of the text area, at 20 - 2 * 8 = 4, and the clip at 20 hides
    // those cells. The tab goes out as four spaces, so the first row ends at 4 + 7 * 8 = 60.
    h.view.m_nFirstColumn = 2;
    auto rows = PaintRows(h.wnd, h.view);
    // The 'a' after the tab (column 4) lands in the third cell of the text area.
    EXPECT_EQ(rows[0], (Lines{kMargin, Text(4, kWhite, kBlack, "    abc"), Fill(60, 640, kEmpty)}));
    EXPECT_EQ(rows[1], (Lines{kMargin, Text(4, kWhite, kBlack, "abcdefgh"), Fill(68, 640, kEmpty)}));

    h.view.m_nFirstColumn = 10;  // past the end of both lines
    rows = PaintRows(h.wnd, h.view);
    // The text would end at -60 + 64 = 4, left of the text area. The fill must start at 20 all the
    // same, or it would paint over the margin.
    EXPECT_EQ(rows[1], (Lines{kMargin, Text(-60, kWhite, kBlack, "abcdefgh"), Fill(20, 640, kEmpty)}));
}

TEST(ViewDraw, TextOutputIsCutToTheCellsThatFitPlusOne)
{
    const std::string x100(100, 'x');
    DrawHarness h(x100 + "\n\t" + x100, 640, 32);
    auto rows = PaintRows(h.wnd, h.view);
    // (640 - 20) / 8 + 1 = 78 characters; nothing is filled right of a line wider than the row.
    EXPECT_EQ(rows[0], (Lines{kMargin, Text(20, kWhite, kBlack, std::string(78, 'x'))}));
    EXPECT_EQ(rows[1], (Lines{kMargin, Text(20, kWhite, kBlack, "    " + std::string(74, 'x'))}));

    h.view.m_nFirstColumn = 2;
    rows = PaintRows(h.wnd, h.view);
    // The two cells scrolled out on the left go out as well, in front of the 78 that fit, which
    // makes 80.
    EXPECT_EQ(rows[0], (Lines{kMargin, Text(4, kWhite, kBlack, std::string(80, 'x'))}));

    // Each stretch is cut from its own pen position.
    h.view.m_nFirstColumn = 0;
    h.Focus();
    h.view.SetSelRange(CPoint(10, 0), CPoint(20, 0));
    rows = PaintRows(h.wnd, h.view);
    // The last stretch starts at 180, and (640 - 180) / 8 + 1 gives 58 characters. The three
    // pieces together are again the 78 of the uncut row.
    EXPECT_EQ(rows[0], (Lines{kMargin, Text(20, kWhite, kBlack, std::string(10, 'x')),
                              Text(100, kBlack, kWhite, std::string(10, 'x')),
                              Text(180, kWhite, kBlack, std::string(58, 'x'))}));
}

TEST(ViewDraw, NarrowWindowCutsEarly)
{
    DrawHarness h("abcdefghijklmnopqrstuvwxyz", 100, 16);
    const auto rows = PaintRows(h.wnd, h.view);
    ASSERT_EQ(rows.size(), 1u);
    // (100 - 20) / 8 + 1 = 11 characters go out. The last one reaches past the right edge, so no
    // fill follows.
    EXPECT_EQ(rows[0], (Lines{kMargin, "text 20,0 clip 20,0,100,16 bk #ffffff fg #000000 \"abcdefghijk\""}));
}

// What a row shows, cell by cell: each text output is laid into 8-pixel cells and clipped, as
// the window would draw it, so that rows drawn in different pieces compare equal.
struct VisibleRow {
    std::string cells;     // the character in each cell of the text area ('~' where none)
    std::string selected;  // 'S' for a cell drawn in the selection colours, '.' otherwise
};

// Works on rows of one-byte characters whose tabs are already spaces, since each byte takes one
// cell. nCells must cover the whole clip: up to 640 px that is 78 cells, the last one cut by the
// edge.
VisibleRow Visible(const Lines& row, int nCells)
{
    VisibleRow v{std::string(size_t(nCells), '~'), std::string(size_t(nCells), '.')};
    for (const std::string& s : row) {
        int x = 0, y = 0, l = 0, t = 0, r = 0, b = 0;
        char bk[8] = {};
        // Seven values are read from text entries only, so fills and icons are skipped. The width
        // in %7s fits a colour such as #ffffff and its closing zero into the eight bytes of bk.
        if (std::sscanf(s.c_str(), "text %d,%d clip %d,%d,%d,%d bk %7s", &x, &y, &l, &t, &r, &b, bk) != 7)
            continue;
        const size_t nQuote = s.find('"');
        // Takes what lies between the first quote and the one that ends the entry, hence the 2
        // taken off the length.
        const std::string text = s.substr(nQuote + 1, s.size() - nQuote - 2);
        for (size_t i = 0; i < text.size(); ++i) {
            const int nLeft = x + 8 * int(i);
            // The cells before the clip are those scrolled out to the left. They have to be
            // skipped before the index is computed, which would be negative for them.
            if (nLeft < l || nLeft >= r)
                continue;
            const size_t nCell = size_t((nLeft - 20) / 8);
            v.cells[nCell] = text[i];
            v.selected[nCell] = std::string(bk) == "#000000" ? 'S' : '.';
        }
    }
    return v;
}

TEST(ViewDraw, FarScrolledLongLineShowsTheRightCells)
{
    std::string line;
    while (line.size() < 1500)
        line += "ld a,(ix+5)\t; load\tnop\t\t";
    std::string expanded;
    // Expands tabs independently of the view, to stops of 4. "ld a,(ix+5)" takes 11 cells, so its
    // tab adds one space; a tab that stands on a stop adds four.
    for (char c : line)
        expanded += c == '\t' ? std::string(size_t(4 - expanded.size() % 4), ' ') : std::string(1, c);

    DrawHarness h(line, 640, 16);
    h.Focus();
    // Runs cut the line into stretches that start at many columns.
    for (int i = 0; i < int(line.size()); i += 37)
        h.view.m_runs[0].push_back({i, i % 2 ? CI_KEYWORD : CI_COMMENT});
    const CPoint selFrom(900, 0), selTo(905, 0);
    h.view.SetSelRange(selFrom, selTo);
    // The selection is set in characters, but the expected marks are counted in cells, so both
    // ends are turned into screen columns.
    const int nSelStart = h.view.ScreenColumnOf(0, 900), nSelEnd = h.view.ScreenColumnOf(0, 905);

    // The last start leaves 40 columns of text in the row, so the other 38 cells must stay without
    // a character.
    for (int nFirst : {0, 3, 250, 255, 256, 257, 258, 263, 700, 701, 1000, 1234, int(expanded.size()) - 40}) {
        h.view.m_nFirstColumn = nFirst;
        const auto rows = PaintRows(h.wnd, h.view);
        ASSERT_EQ(rows.size(), 1u);
        const VisibleRow v = Visible(rows[0], 78);  // 77 whole cells and a part of one
        std::string selected;
        for (int c = nFirst; c < nFirst + 78; ++c)
            selected += c >= nSelStart && c < nSelEnd ? 'S' : '.';
        // The padding lets substr return 78 cells even where the text ends inside the row.
        EXPECT_EQ(v.cells, (expanded + std::string(78, '~')).substr(size_t(nFirst), 78)) << "first column " << nFirst;
        EXPECT_EQ(v.selected, selected) << "first column " << nFirst;
    }
}

// ---- UTF-8 documents: characters of several bytes, cells of their width -------------------

struct Utf8DrawCase {
    const char* name;
    // Decides how the same bytes are read: "\xc3\xa9" is one character as UTF-8, but two
    // characters of one cell each as eight-bit text. The log holds UTF-8 in both cases, so the
    // eight-bit é comes out as two bytes.
    TextEncoding enc;
    const char* text;
    // Starts are byte offsets. In "a日b" the wide character has the bytes 1 to 3, so a run that
    // starts at 2 colours from b on, which is byte 4.
    std::vector<ColorRun> runs;
    // Byte offsets too: 1 to 4 selects just the wide character of "a日b".
    CPoint selFrom, selTo;
    int nFirstColumn;
    Lines drawn;  // after the margin cell
};

void PrintTo(const Utf8DrawCase& c, std::ostream* os)
{
    *os << c.name;
}

// a 日 b: a in cell 0, 日 in cells 1 and 2, b in cell 3; the line ends at 20 + 4 * 8 = 52.
const Utf8DrawCase kUtf8DrawCases[] = {
    {"utf8_wide_character_takes_two_cells", TextEncoding::Utf8, "a日b", {}, {}, {}, 0,
     {Text(20, kWhite, kBlack, "a日b"), Fill(52, 640, kEmpty)}},
    {"utf8_combining_mark_takes_none", TextEncoding::Utf8, "e\xcc\x81x", {}, {}, {}, 0,
     {Text(20, kWhite, kBlack, "e\xcc\x81x"), Fill(36, 640, kEmpty)}},
    {"utf8_tab_after_a_wide_character_goes_from_cell_2_to_4", TextEncoding::Utf8, "日\tx", {}, {}, {}, 0,
     {Text(20, kWhite, kBlack, "日  x"), Fill(60, 640, kEmpty)}},
    {"utf8_run_starting_inside_a_character_colours_from_the_next", TextEncoding::Utf8, "a日b",
     {{0, CI_NORMALTEXT}, {2, CI_KEYWORD}}, {}, {}, 0,
     {Text(20, kWhite, kBlack, "a日"), Text(44, kWhite, "#0000ff", "b"), Fill(52, 640, kEmpty)}},
    {"utf8_selected_wide_character_spans_two_cells", TextEncoding::Utf8, "a日b", {}, {1, 0}, {4, 0}, 0,
     {Text(20, kWhite, kBlack, "a"), Text(28, kBlack, kWhite, "日"), Text(44, kWhite, kBlack, "b"),
      Fill(52, 640, kEmpty)}},
    {"utf8_first_column_1_shows_x_in_cell_1", TextEncoding::Utf8, "日x", {}, {}, {}, 1,
     {Text(12, kWhite, kBlack, "日x"), Fill(36, 640, kEmpty)}},
    {"latin1_bytes_go_out_as_their_characters", TextEncoding::EightBit, "caf\xe9\t|", {}, {}, {}, 0,
     {Text(20, kWhite, kBlack, "café    |"), Fill(92, 640, kEmpty)}},
    {"latin1_utf8_bytes_are_two_characters", TextEncoding::EightBit, "\xc3\xa9", {}, {}, {}, 0,
     {Text(20, kWhite, kBlack, "\xc3\x83\xc2\xa9"), Fill(36, 640, kEmpty)}},
};

class Utf8Rows : public testing::TestWithParam<Utf8DrawCase> {};

TEST_P(Utf8Rows, DrawCharactersInTheirCells)
{
    const Utf8DrawCase& c = GetParam();
    DrawHarness h(c.text, 640, 16);
    UseEncoding(h, c.enc);
    h.view.m_runs[0] = c.runs;
    if (!(c.selFrom == c.selTo)) {
        h.Focus();
        h.view.SetSelRange(c.selFrom, c.selTo);
    }
    // With first column 1 the pen of "日x" starts at 20 - 8 = 12. The wide character covers 12..28,
    // of which the left half is clipped, and x follows at 28, so the fill begins at 36.
    h.view.m_nFirstColumn = c.nFirstColumn;
    const auto rows = PaintRows(h.wnd, h.view);
    ASSERT_EQ(rows.size(), 1u);
    ASSERT_FALSE(rows[0].empty());
    EXPECT_EQ(Lines(rows[0].begin() + 1, rows[0].end()), c.drawn);
}

INSTANTIATE_TEST_SUITE_P(ViewDraw, Utf8Rows, testing::ValuesIn(kUtf8DrawCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ViewDraw, Utf8OutputIsCutAfterTheCharacterThatReachesTheCellsThatFit)
{
    // 78 cells fit (with the part one); 50 wide characters take 100.
    std::string line;
    for (int i = 0; i < 50; ++i)
        line += "日";
    DrawHarness h(line + "\nx" + line, 640, 32);
    UseEncoding(h, TextEncoding::Utf8);
    const auto rows = PaintRows(h.wnd, h.view);
    // 39 characters of two cells fill the 78 cells exactly; in the text that is 39 * 3 bytes.
    EXPECT_EQ(rows[0], (Lines{kMargin, Text(20, kWhite, kBlack, line.substr(0, 39 * 3))}));
    // After x the 39th character reaches cell 78 from cell 77 on: it is the last one out.
    EXPECT_EQ(rows[1], (Lines{kMargin, Text(20, kWhite, kBlack, "x" + line.substr(0, 39 * 3))}));

    // A combining mark on the last character that goes out goes with it.
    const std::string marked = std::string(77, 'e') + "e\xcc\x81" "f" + std::string(10, 'g');
    // The marked e is the 78th cell and f would be the 79th. The literal above is split before f
    // because f is a hexadecimal digit and would otherwise be read as part of the escape \x81.
    DrawHarness hMarked(marked, 640, 16);
    UseEncoding(hMarked, TextEncoding::Utf8);
    EXPECT_EQ(PaintRows(hMarked.wnd, hMarked.view)[0],
              (Lines{kMargin, Text(20, kWhite, kBlack, std::string(77, 'e') + "e\xcc\x81")}));
}

// The cells a UTF-8 row shows, each text output laid into 8-pixel cells by the widths of its
// characters and clipped: a wide character fills its first cell and leaves "" in its second.
std::vector<std::string> VisibleUtf8(const Lines& row, int nCells)
{
    std::vector<std::string> cells(size_t(nCells), "~");
    for (const std::string& s : row) {
        int x = 0, y = 0, l = 0, t = 0, r = 0, b = 0;
        // Six values are enough to tell a text entry from the others; colours are not looked at
        // here.
        if (std::sscanf(s.c_str(), "text %d,%d clip %d,%d,%d,%d", &x, &y, &l, &t, &r, &b) != 6)
            continue;
        const size_t nQuote = s.find('"');
        const std::string text = s.substr(nQuote + 1, s.size() - nQuote - 2);
        int nLeft = x;
        for (size_t i = 0; i < text.size();) {
            char32_t cp = 0;
            const int nBytes = utf8::Decode(text.data() + i, text.size() - i, cp);
            // A combining mark has no cells, so the loop below does not run for it and the pen
            // stays: it leaves no trace in the result. A wide character moves the pen by two
            // cells.
            const int nWidth = utf8::CellsOf(cp);
            for (int k = 0; k < nWidth; ++k) {
                const int nAt = nLeft + 8 * k;
                // Each half is clipped on its own. A wide character whose first half lies left of
                // the clip therefore leaves just the "" of its second half in cell 0.
                if (nAt >= l && nAt < r)
                    cells[size_t((nAt - 20) / 8)] = k == 0 ? text.substr(i, size_t(nBytes)) : "";
            }
            nLeft += 8 * nWidth;
            i += size_t(nBytes);
        }
    }
    return cells;
}

TEST(ViewDraw, FarScrolledUtf8LineShowsTheRightCells)
{
    // Wide characters, accents and tabs whose stops follow from them, in stretches of many colours.
    const std::string piece = "ld a,日本\t; café → ─\t";
    std::string line;
    std::vector<std::string> expanded;  // one entry per cell, as VisibleUtf8 gives them
    while (line.size() < 3000)
        line += piece;
    for (size_t i = 0; i < line.size();) {
        if (line[i] == '\t') {
            // At least one space is added before the stop is tested, so a tab that stands on a
            // stop takes four cells. After "ld a,日本", which takes 5 + 4 = 9 cells, it adds three.
            do
                expanded.push_back(" ");
            while (expanded.size() % 4 != 0);
            ++i;
            continue;
        }
        char32_t cp = 0;
        const int nBytes = utf8::Decode(line.data() + i, line.size() - i, cp);
        expanded.push_back(line.substr(i, size_t(nBytes)));
        // The empty entry for the second half keeps the index in expanded equal to the screen
        // column.
        if (utf8::CellsOf(cp) == 2)
            expanded.push_back("");
        i += size_t(nBytes);
    }

    DrawHarness h(line, 640, 16);
    UseEncoding(h, TextEncoding::Utf8);
    // The runs start every 37 bytes, wherever that falls, so some may begin inside a character.
    // The cells shown must be the same as without them.
    for (int i = 0; i < int(line.size()); i += 37)
        h.view.m_runs[0].push_back({i, i % 2 ? CI_KEYWORD : CI_COMMENT});
    for (int nFirst : {0, 1, 250, 256, 257, 258, 263, 700, 701, 1333, int(expanded.size()) - 40}) {
        h.view.m_nFirstColumn = nFirst;
        const auto rows = PaintRows(h.wnd, h.view);
        ASSERT_EQ(rows.size(), 1u);
        std::vector<std::string> wanted(78, "~");
        // Stops at the end of the text, so the cells behind it keep "~", which VisibleUtf8 also
        // leaves where nothing is drawn.
        for (int c = 0; c < 78 && nFirst + c < int(expanded.size()); ++c)
            wanted[size_t(c)] = expanded[size_t(nFirst + c)];
        // A wide character cut by the left edge shows only its second half there.
        if (wanted[0].empty())
            wanted[0] = "~";
        std::vector<std::string> shown = VisibleUtf8(rows[0], 78);
        // The same replacement as for the expected cells, so that both sides describe the cut
        // character in the same way.
        if (shown[0].empty())
            shown[0] = "~";
        EXPECT_EQ(shown, wanted) << "first column " << nFirst;
    }
}

}  // namespace
