// Caret movement commands: characters, words, lines, pages, line and text ends, the remembered
// column, collapsing a selection, and scrolling by a line or a column without moving the caret.
#include "res/Accelerators.h"
#include "res/Resource.h"
#include "tests/support/ViewHarness.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

using Lines = std::vector<std::string>;

namespace {


// Points are compared as this "(x,y)" text in the tests below, so a failing check prints both
// positions. x is the character index within the line and y the line number, both from 0.
std::string Pos(const CPoint& p)
{
    return "(" + std::to_string(p.x) + "," + std::to_string(p.y) + ")";
}

// Finds the name by the command's distance from CMD_CHAR_LEFT, so the table must follow the
// numeric order of the command ids without gaps: 26 entries, from CMD_CHAR_LEFT to
// CMD_EXT_TEXT_END. A command added or moved inside that range needs the same change here, or
// failure messages name the wrong key.
const char* KeyName(unsigned nID)
{
    static const char* const kNames[] = {
        "Left",       "Shift+Left",      "Right",           "Shift+Right",     "Ctrl+Left",  "Ctrl+Shift+Left",
        "Ctrl+Right", "Ctrl+Shift+Right", "Up",             "Shift+Up",        "Down",       "Shift+Down",
        "Ctrl+Up",    "Ctrl+Down",       "PageUp",          "Shift+PageUp",    "PageDown",   "Shift+PageDown",
        "End",        "Shift+End",       "Home",            "Shift+Home",      "Ctrl+Home",  "Ctrl+Shift+Home",
        "Ctrl+End",   "Ctrl+Shift+End",
    };
    // The range is tested before the subtraction is used as an index; an id outside it gives "?"
    // rather than a read past the table.
    return nID >= CMD_CHAR_LEFT && nID <= CMD_EXT_TEXT_END ? kNames[nID - CMD_CHAR_LEFT] : "?";
}

using Harness = CViewHarness<>;

// The view's text with its caret and, when not empty, its selection in the notation above.
// The movements always leave the selection running from the anchor to the caret, so that is
// checked here too.
std::string MarkedOf(Harness& h)
{
    auto& v = h.view;
    // Both checks are EXPECT, not ASSERT, so the marked text is still returned and the caller's
    // comparison is reported as well.
    EXPECT_EQ(Pos(v.m_ptSelTo), Pos(v.m_ptCaret)) << "the selection ends at the caret";
    EXPECT_EQ(Pos(v.m_ptSelFrom), Pos(v.m_ptSelOrigin)) << "the selection starts at the anchor";
    return MarkedText(h);
}

std::vector<std::string> NumberedLines(int nCount)
{
    std::vector<std::string> lines;
    for (int i = 0; i < nCount; ++i)
        lines.push_back("line " + std::to_string(i));
    return lines;
}

// Puts a break between lines but none after the last, so n entries make a text of exactly n lines.
// A trailing break would add an empty last line and shift every expectation about the text's end.
std::string JoinLines(const std::vector<std::string>& lines)
{
    std::string text;
    for (size_t i = 0; i < lines.size(); ++i)
        text += (i ? "\n" : "") + lines[i];
    return text;
}

// ---- Key sequences on small texts -----------------------------------------------------------

struct Step {
    unsigned nCmd;
    // The marked text expected after this command, which is also the state the next step starts
    // from.
    const char* after;
};

// One starting state and the commands run on it in turn, without a reset between them. A wrong
// result in one step can therefore make the later ones fail too.
struct MoveCase {
    const char* name;
    const char* before;  // the caret is placed with PlaceCaret, so it also gives the wanted column
    std::vector<Step> steps;
};

const MoveCase kMoveCases[] = {
    // Characters.
    {"ShiftRightThriceThenLeft", "ab|cdef",
     {{CMD_EXT_CHAR_RIGHT, "ab[c|def"},
      {CMD_EXT_CHAR_RIGHT, "ab[cd|ef"},
      {CMD_EXT_CHAR_RIGHT, "ab[cde|f"},
      {CMD_CHAR_LEFT, "ab|cdef"}}},
    {"RightCollapsesToSelectionEnd", "ab[cde|f", {{CMD_CHAR_RIGHT, "abcde|f"}}},
    {"RightCollapsesBackwardSelection", "ab|cde[f", {{CMD_CHAR_RIGHT, "abcde|f"}}},
    {"LeftCollapsesBackwardSelection", "ab|cde[f", {{CMD_CHAR_LEFT, "ab|cdef"}}},
    {"LeftWrapsToPreviousLineEnd", "abc\n|xy", {{CMD_CHAR_LEFT, "abc|\nxy"}, {CMD_CHAR_LEFT, "ab|c\nxy"}}},
    {"RightWrapsToNextLineStart", "ab|\nxy", {{CMD_CHAR_RIGHT, "ab\n|xy"}, {CMD_CHAR_RIGHT, "ab\nx|y"}}},
    {"LeftStopsAtTextStart", "|ab\ncd", {{CMD_CHAR_LEFT, "|ab\ncd"}}},
    {"RightStopsAtTextEnd", "ab\ncd|", {{CMD_CHAR_RIGHT, "ab\ncd|"}}},
    {"LeftAtTextStartStillEmptiesSelection", "|ab[c", {{CMD_CHAR_LEFT, "|abc"}}},
    {"ShiftLeftAtTextStartKeepsSelection", "|ab[c", {{CMD_EXT_CHAR_LEFT, "|ab[c"}}},
    {"ShiftLeftAcrossLines", "ab\n|cd", {{CMD_EXT_CHAR_LEFT, "ab|\n[cd"}, {CMD_EXT_CHAR_RIGHT, "ab\n|cd"}}},

    // Word Left.
    {"WordLeftOverTwoBlanks", "foo  bar|", {{CMD_WORD_LEFT, "foo  |bar"}, {CMD_WORD_LEFT, "|foo  bar"}}},
    {"WordLeftPunctuationIsAWord", "a+=b|",
     {{CMD_WORD_LEFT, "a+=|b"}, {CMD_WORD_LEFT, "a|+=b"}, {CMD_WORD_LEFT, "|a+=b"}}},
    {"WordLeftUnderscoreAndDigitsInWords", "jp z,loop_2|",
     {{CMD_WORD_LEFT, "jp z,|loop_2"}, {CMD_WORD_LEFT, "jp z|,loop_2"}, {CMD_WORD_LEFT, "jp |z,loop_2"}}},
    {"WordLeftHighBytesArePunctuation", "\xe9t\xe9|",
     {{CMD_WORD_LEFT, "\xe9t|\xe9"}, {CMD_WORD_LEFT, "\xe9|t\xe9"}, {CMD_WORD_LEFT, "|\xe9t\xe9"}}},
    {"WordLeftControlBytes", "ab\x01\x01\v\f|", {{CMD_WORD_LEFT, "ab|\x01\x01\v\f"}, {CMD_WORD_LEFT, "|ab\x01\x01\v\f"}}},
    {"WordLeftFromLineStartToLastWordAbove", "ld a,b  \n|x", {{CMD_WORD_LEFT, "ld a,|b  \nx"}}},
    {"WordLeftOverEmptyLine", "abc\n\n|x", {{CMD_WORD_LEFT, "abc\n|\nx"}, {CMD_WORD_LEFT, "|abc\n\nx"}}},
    {"WordLeftOverLeadingBlanks", "  |ab", {{CMD_WORD_LEFT, "|  ab"}}},
    {"WordLeftCollapsesToSelectionStart", "ab[cd e|f", {{CMD_WORD_LEFT, "ab|cd ef"}}},
    {"WordLeftExtends", "foo bar|", {{CMD_EXT_WORD_LEFT, "foo |bar["}, {CMD_EXT_WORD_LEFT, "|foo bar["}}},
    {"ShiftWordLeftAtTextStartChangesNothing", "|ab[c", {{CMD_EXT_WORD_LEFT, "|ab[c"}}},

    // Word Right.
    {"WordRightOverPunctuationRun", "|foo  +=bar",
     {{CMD_WORD_RIGHT, "foo  |+=bar"},
      {CMD_WORD_RIGHT, "foo  +=|bar"},
      {CMD_WORD_RIGHT, "foo  +=bar|"},
      {CMD_WORD_RIGHT, "foo  +=bar|"}}},
    {"WordRightFromLineEndSkipsFirstWordBelow", "abc|\nx y", {{CMD_WORD_RIGHT, "abc\nx |y"}}},
    {"WordRightFromLineEndOverIndent", "abc|\n  x y", {{CMD_WORD_RIGHT, "abc\n  |x y"}}},
    {"WordRightOverEmptyLine", "abc|\n\nxyz", {{CMD_WORD_RIGHT, "abc\n\n|xyz"}}},
    {"WordRightOntoEmptyLastLine", "abc|\n", {{CMD_WORD_RIGHT, "abc\n|"}, {CMD_WORD_RIGHT, "abc\n|"}}},
    {"WordRightHighBytesArePunctuation", "|\xe9\xe9t x", {{CMD_WORD_RIGHT, "\xe9\xe9|t x"}, {CMD_WORD_RIGHT, "\xe9\xe9t |x"}}},
    {"WordRightCollapsesToSelectionEnd", "a|bcd[ ef", {{CMD_WORD_RIGHT, "abcd| ef"}}},
    {"WordRightExtends", "|ld a,b",
     {{CMD_EXT_WORD_RIGHT, "[ld |a,b"},
      {CMD_EXT_WORD_RIGHT, "[ld a|,b"},
      {CMD_EXT_WORD_RIGHT, "[ld a,|b"},
      {CMD_EXT_WORD_RIGHT, "[ld a,b|"}}},
    {"ShiftWordRightOverEmptyLine", "ab|\n\ncd", {{CMD_EXT_WORD_RIGHT, "ab[\n\n|cd"}}},
    {"ShiftWordRightAtTextEndChangesNothing", "a[bc|", {{CMD_EXT_WORD_RIGHT, "a[bc|"}}},

    // Line Up and Down.
    {"UpKeepsColumnThroughShortLine", "0123456789ab\nxyz\n0123456789|ab",
     {{CMD_LINE_UP, "0123456789ab\nxyz|\n0123456789ab"}, {CMD_LINE_UP, "0123456789|ab\nxyz\n0123456789ab"}}},
    {"ShiftDownKeepsColumnThroughShortLine", "0123456789|ab\nxyz\n0123456789ab",
     {{CMD_EXT_LINE_DOWN, "0123456789[ab\nxyz|\n0123456789ab"},
      {CMD_EXT_LINE_DOWN, "0123456789[ab\nxyz\n0123456789|ab"}}},
    {"OtherMovementForgetsColumn", "0123456789|ab\nxyz\n0123456789ab",
     {{CMD_LINE_DOWN, "0123456789ab\nxyz|\n0123456789ab"},
      {CMD_CHAR_LEFT, "0123456789ab\nxy|z\n0123456789ab"},
      {CMD_LINE_DOWN, "0123456789ab\nxyz\n01|23456789ab"}}},
    {"DownFromColumn2LandsBeforeTab", "ab|cd\n\txyz", {{CMD_LINE_DOWN, "abcd\n|\txyz"}}},
    {"DownFromColumn3LandsAfterTab", "abc|d\n\txyz", {{CMD_LINE_DOWN, "abcd\n\t|xyz"}}},
    {"DownToColumn5InTabGoesBefore", "01234|56789\nabcd\tx", {{CMD_LINE_DOWN, "0123456789\nabcd|\tx"}}},
    {"DownToColumn6InTabGoesBefore", "012345|6789\nabcd\tx", {{CMD_LINE_DOWN, "0123456789\nabcd|\tx"}}},
    {"DownToColumn7InTabGoesAfter", "0123456|789\nabcd\tx", {{CMD_LINE_DOWN, "0123456789\nabcd\t|x"}}},
    {"DownAimsAtScreenColumnNotIndex", "\tab|c\n0123456789", {{CMD_LINE_DOWN, "\tabc\n012345|6789"}}},
    {"UpOnFirstLineStays", "ab|c\nxyz", {{CMD_LINE_UP, "ab|c\nxyz"}}},
    {"DownOnLastLineStays", "abc\nx|yz", {{CMD_LINE_DOWN, "abc\nx|yz"}}},
    {"UpOnFirstLineCollapsesToSelectionStart", "a[bc|\nxyz", {{CMD_LINE_UP, "a|bc\nxyz"}}},
    {"UpStartsFromSelectionStart", "abcdef\nab[cdef\nabcdef\nabc|def",
     {{CMD_LINE_UP, "abc|def\nabcdef\nabcdef\nabcdef"}}},
    {"DownStartsFromSelectionEnd", "ab|cdef\nabcdef\nabcd[ef\nabcdef",
     {{CMD_LINE_DOWN, "abcdef\nabcdef\nabcdef\nab|cdef"}}},
    {"ShiftUpMovesFromCaret", "ab[c\nx|yz", {{CMD_EXT_LINE_UP, "a|b[c\nxyz"}}},

    // Line start and end, text start and end.
    {"HomeTogglesIndentAndColumn0", "    mov |a,b",
     {{CMD_HOME, "    |mov a,b"}, {CMD_HOME, "|    mov a,b"}, {CMD_HOME, "    |mov a,b"}}},
    {"HomeFromInsideIndent", "  |  ld a", {{CMD_HOME, "    |ld a"}}},
    {"HomeOverTabIndent", "\t\tld|", {{CMD_HOME, "\t\t|ld"}}},
    {"HomeOnBlankLine", "   | ", {{CMD_HOME, "|    "}, {CMD_HOME, "|    "}}},
    {"HomeOnEmptyLine", "ab\n|", {{CMD_HOME, "ab\n|"}}},
    {"ShiftHome", "  ld a|", {{CMD_EXT_HOME, "  |ld a["}, {CMD_EXT_HOME, "|  ld a["}}},
    {"EndMovesFromCaretNotSelection", "ab[cd\nx|yz", {{CMD_LINE_END, "abcd\nxyz|"}}},
    {"ShiftEnd", "a|bc\nx", {{CMD_EXT_LINE_END, "a[bc|\nx"}}},
    {"TextBeginAndEnd", "ab\nc|d\nef", {{CMD_TEXT_BEGIN, "|ab\ncd\nef"}, {CMD_TEXT_END, "ab\ncd\nef|"}}},
    {"ShiftTextEndThenShiftTextBegin", "ab\nc|d\nef",
     {{CMD_EXT_TEXT_END, "ab\nc[d\nef|"}, {CMD_EXT_TEXT_BEGIN, "|ab\nc[d\nef"}}},
    {"TextBeginCollapsesSelection", "ab\nc[d|\nef", {{CMD_TEXT_BEGIN, "|ab\ncd\nef"}}},
};

// GoogleTest finds this overload through the namespace of MoveCase, so it has to stay in the same
// one. Failures then show the case's name instead of a dump of its bytes.
void PrintTo(const MoveCase& c, std::ostream* os)
{
    *os << c.name;
}

class MoveKeys : public testing::TestWithParam<MoveCase> {};

// Runs one row of kMoveCases. The harness is built once from the marked text, and each command
// acts on what the previous one left, so the caret, the anchor and the remembered column carry
// over from step to step.
TEST_P(MoveKeys, Steps)
{
    const MoveCase& c = GetParam();
    CMarkedHarness<> h(c.before);
    // Fatal, because the steps mean nothing if the caret and anchor were not set up as the case
    // writes them.
    ASSERT_EQ(MarkedOf(h), c.before) << "the notation round-trips";

    int nStep = 0;
    for (const Step& step : c.steps) {
        h.Command(step.nCmd);
        EXPECT_EQ(MarkedOf(h), step.after) << "step " << ++nStep << ": " << KeyName(step.nCmd);
    }
}

// The case's name becomes part of the test's name, so names in the table must be unique, not
// empty, and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Move, MoveKeys, testing::ValuesIn(kMoveCases),
                         [](const testing::TestParamInfo<MoveCase>& info) { return std::string(info.param.name); });

// ---- The remembered column ------------------------------------------------------------------

TEST(MoveWantedColumn, FirstUpFillsItFromTheCaretsScreenColumn)
{
    // Line 2 holds a tab, so the caret's index (7) and its screen column (10) differ.
    Harness h("0123456789ab\nxyz\n\tabcdef|gh");
    // -1 stands for no remembered column, which makes the first Up work it out from the caret.
    ASSERT_EQ(h.view.m_nWantedColumn, -1) << "none remembered after the reset";
    // The caret is set through the field because PlaceCaret would also set the wanted column, and
    // the case under test would be gone. Index 7 follows the tab and six letters, so its screen
    // column is 4 + 6 = 10.
    h.view.m_ptCaret = CPoint(7, 2);
    // The anchor and both selection ends go along with the caret. Otherwise a selection would be
    // left over, and a plain Up starts from the selection's start.
    h.view.m_ptSelOrigin = h.view.m_ptSelFrom = h.view.m_ptSelTo = h.view.m_ptCaret;

    h.Command(CMD_LINE_UP);
    EXPECT_EQ(Pos(h.view.m_ptCaret), Pos(CPoint(3, 1)));
    // The short line stops the caret at index 3, but the column aimed at is kept, not the one
    // reached. The second Up can therefore land on column 10 again.
    EXPECT_EQ(h.view.m_nWantedColumn, 10);
    h.Command(CMD_LINE_UP);
    EXPECT_EQ(Pos(h.view.m_ptCaret), Pos(CPoint(10, 0)));
    EXPECT_EQ(h.view.m_nWantedColumn, 10);
}

// Runs every command id between the first and the last movement on a fresh view, so a movement
// added inside that range is covered without a change here.
TEST(MoveWantedColumn, EveryMoveButUpAndDownRemembersTheNewScreenColumn)
{
    // Tabs make indexes and screen columns differ on every line.
    const char* const kText = "\tabc\n\t\tabcdef\n\tx";
    for (unsigned nCmd = CMD_CHAR_LEFT; nCmd <= CMD_EXT_TEXT_END; ++nCmd) {
        // These two scroll without moving the caret, so they have no new column to remember.
        if (nCmd == CMD_SCROLL_UP || nCmd == CMD_SCROLL_DOWN)
            continue;
        Harness h(kText);
        h.view.PlaceCaret(CPoint(3, 1));
        h.view.SetSelOrigin(CPoint(3, 1));
        // 99 lies beyond every line of this text, so it can't be mistaken for a column that a
        // movement worked out. Finding it afterwards shows the command left the field alone.
        h.view.m_nWantedColumn = 99;

        h.Command(nCmd);

        // Relies on Up, Shift+Up, Down and Shift+Down having neighbouring ids.
        const bool bUpDown = nCmd >= CMD_LINE_UP && nCmd <= CMD_EXT_LINE_DOWN;
        const CPoint pt = h.view.m_ptCaret;
        // ScreenColumnOf takes the line first and the index second, the reverse of CPoint's order.
        EXPECT_EQ(h.view.m_nWantedColumn, bUpDown ? 99 : h.view.ScreenColumnOf(pt.y, pt.x))
            << KeyName(nCmd) << " to " << Pos(pt);
    }
}

// ---- Word movement at the ends of the text --------------------------------------------------

TEST(MoveWordEdges, AtTextStartOrEndNothingHappensNotEvenScrolling)
{
    Harness h(JoinLines(NumberedLines(40)), 640, 320);
    h.Focus();

    h.view.PlaceCaret(CPoint(0, 0));
    // Scrolls the caret's line out of view on purpose. A command that brought the caret into view
    // would change the top line, so staying at 10 shows that the word movements did nothing at
    // all.
    h.view.ScrollToTopLine(10, false, true);
    h.wnd.ClearLog();
    h.Command(CMD_WORD_LEFT);
    h.Command(CMD_EXT_WORD_LEFT);
    EXPECT_EQ(h.wnd.m_log, Lines{});
    EXPECT_EQ(h.view.GetTopLine(), 10);
    h.Command(CMD_CHAR_LEFT);  // stays too, but brings the caret into view
    EXPECT_EQ(h.view.GetTopLine(), 0);

    const CPoint ptEnd(7, 39);
    h.view.PlaceCaret(ptEnd);
    h.view.SetSelOrigin(ptEnd);
    h.view.SetSelRange(ptEnd, ptEnd);
    h.wnd.ClearLog();
    h.Command(CMD_WORD_RIGHT);
    h.Command(CMD_EXT_WORD_RIGHT);
    EXPECT_EQ(h.wnd.m_log, Lines{});
    EXPECT_EQ(h.view.GetTopLine(), 0);
    h.Command(CMD_CHAR_RIGHT);
    EXPECT_EQ(h.view.GetTopLine(), 20);
    EXPECT_EQ(Pos(h.view.m_ptCaret), Pos(ptEnd));
}

// ---- Scrolling the caret into view ----------------------------------------------------------

TEST(MoveScrollsCaretIntoView, VerticallyAndHorizontallyBeforeShowingTheCaret)
{
    std::vector<std::string> lines = NumberedLines(100);
    // One line far wider than the window, so that going to the text's end has to scroll sideways
    // as well as down.
    lines[99] = std::string(200, 'x');
    Harness h(JoinLines(lines), 640, 320);
    h.Focus();

    h.Command(CMD_TEXT_END);
    EXPECT_EQ(h.view.GetTopLine(), 80) << "the caret's line becomes the last whole row";
    EXPECT_EQ(h.view.GetFirstColumn(), 200 - h.view.VisibleColumnCount());
    // The caret is shown where it stands after the scroll.
    EXPECT_TRUE(h.wnd.m_bCaretShown);
    // The window's caret must match the position worked out from the scrolled view. Placing it
    // before the scroll would leave it at the old row and column.
    EXPECT_EQ(Pos(h.wnd.m_ptCaret), Pos(h.view.TextPosToPoint(h.view.m_ptCaret)));
    EXPECT_EQ(h.wnd.m_ptCaret.y, 19 * kFakeRowHeight);

    // The last line has no indent, so a single Home reaches column 0 and the view scrolls back to
    // the left.
    h.Command(CMD_HOME);
    EXPECT_EQ(h.view.GetFirstColumn(), 0);
    h.Command(CMD_TEXT_BEGIN);
    EXPECT_EQ(h.view.GetTopLine(), 0);
    EXPECT_EQ(Pos(h.wnd.m_ptCaret), Pos(CPoint(h.view.MarginWidth(), 0)));
}

// Goes through the key table instead of sending command ids, so it covers the binding of key and
// modifiers to a movement. Ctrl+Shift+Right stops before "a" at column 3, and Shift+Down from
// there lands at the end of "ret", with the anchor still at the text's start.
TEST(MoveKeysFromKeyboard, KeysOfTheViewTableReachTheMovements)
{
    Harness h("ld a,b\nret");
    h.Focus();
    EXPECT_TRUE(h.view.PreTranslateKey(VK_RIGHT, FSHIFT | FCONTROL));
    EXPECT_TRUE(h.view.PreTranslateKey(VK_DOWN, FSHIFT));
    EXPECT_EQ(MarkedOf(h), "[ld a,b\nret|");
    EXPECT_TRUE(h.view.PreTranslateKey(VK_HOME, FCONTROL));
    EXPECT_EQ(MarkedOf(h), "|ld a,b\nret");
}

// ---- Pages ----------------------------------------------------------------------------------

// 320 pixels hold 20 rows of 16 pixels: a page is 19 lines.
TEST(MovePage, PageDownAndUpMoveCaretAndTopLineByOnePageLessOneLine)
{
    Harness h(JoinLines(NumberedLines(100)), 640, 320);
    h.Focus();
    ASSERT_EQ(h.view.VisibleLineCount(), 20);
    h.view.PlaceCaret(CPoint(3, 2));
    h.view.SetSelOrigin(CPoint(3, 2));
    h.wnd.ClearLog();

    h.Command(CMD_PAGE_DOWN);
    EXPECT_EQ(h.view.GetTopLine(), 19);
    EXPECT_EQ(Pos(h.view.m_ptCaret), Pos(CPoint(3, 21)));
    // 19 rows of 16 pixels make 304. The moved area ends at 84: a margin of 20, then 8 cells of 8
    // pixels for seven characters and the line end.
    EXPECT_EQ(h.wnd.LogOf("scroll "), Lines{"scroll 0,-304 rect 0,0,84,320 clip 0,0,84,320"});

    h.Command(CMD_EXT_PAGE_DOWN);
    EXPECT_EQ(h.view.GetTopLine(), 38);
    EXPECT_EQ(Pos(h.view.m_ptSelFrom), Pos(CPoint(3, 21)));
    EXPECT_EQ(Pos(h.view.m_ptSelTo), Pos(CPoint(3, 40)));

    h.Command(CMD_EXT_PAGE_UP);
    EXPECT_EQ(h.view.GetTopLine(), 19);
    EXPECT_EQ(Pos(h.view.m_ptCaret), Pos(CPoint(3, 21)));
    // Extending back by the same distance brings the caret onto the anchor, which leaves the
    // selection empty.
    EXPECT_FALSE(h.view.HasSelection());

    h.Command(CMD_PAGE_UP);
    EXPECT_EQ(h.view.GetTopLine(), 0);
    EXPECT_EQ(Pos(h.view.m_ptCaret), Pos(CPoint(3, 2)));
    h.wnd.ClearLog();
    h.Command(CMD_PAGE_UP);
    EXPECT_EQ(h.wnd.LogOf("scroll "), Lines{}) << "the top line is already 0";
    // Without room to scroll, the caret still moves: 2 - 19 is below 0 and is held at the first
    // line.
    EXPECT_EQ(Pos(h.view.m_ptCaret), Pos(CPoint(3, 0)));
}

TEST(MovePage, ShortTextClampsCaretLineAndIndex)
{
    Harness h("abcdefgh\nb\nc\nd\nxy", 640, 320);
    h.view.PlaceCaret(CPoint(6, 0));
    h.view.SetSelOrigin(CPoint(6, 0));

    h.Command(CMD_PAGE_DOWN);
    EXPECT_EQ(MarkedOf(h), "abcdefgh\nb\nc\nd\nxy|");
    EXPECT_EQ(h.view.GetTopLine(), 4) << "the last line may become the top line";

    h.Command(CMD_PAGE_UP);
    EXPECT_EQ(MarkedOf(h), "ab|cdefgh\nb\nc\nd\nxy") << "the clamped index is kept";
    EXPECT_EQ(h.view.GetTopLine(), 0);
}

// With no whole row visible, the usual page of rows less one would come to -1 lines. The test
// therefore expects no particular distance or direction, just that the top line and the caret stay
// within the text from every starting line.
TEST(MovePage, WindowLowerThanOneLineKeepsEverythingInsideTheText)
{
    const std::vector<std::string> lines = {"abc", "", "abcdef"};
    for (int nStartLine = 0; nStartLine < 3; ++nStartLine) {
        for (unsigned nCmd : {CMD_PAGE_UP, CMD_PAGE_DOWN, CMD_EXT_PAGE_UP, CMD_EXT_PAGE_DOWN}) {
            Harness h(JoinLines(lines), 640, 10);
            ASSERT_EQ(h.view.VisibleLineCount(), 0);
            h.view.PlaceCaret(CPoint(int(lines[size_t(nStartLine)].size()), nStartLine));
            // Four presses are more than the text has lines, so limits are also tried once an end
            // has been reached.
            for (int nPress = 1; nPress <= 4; ++nPress) {
                h.Command(nCmd);
                const CPoint pt = h.view.m_ptCaret;
                SCOPED_TRACE(std::string(KeyName(nCmd)) + " press " + std::to_string(nPress) + " from line " +
                             std::to_string(nStartLine) + ": caret " + Pos(pt));
                EXPECT_GE(h.view.GetTopLine(), 0);
                EXPECT_LE(h.view.GetTopLine(), 2);
                // The line is checked with ASSERT because it indexes the vector below; a caret
                // outside the text would otherwise read out of bounds in the test itself.
                ASSERT_GE(pt.y, 0);
                ASSERT_LE(pt.y, 2);
                EXPECT_GE(pt.x, 0);
                EXPECT_LE(pt.x, int(lines[size_t(pt.y)].size()));
            }
        }
    }
}

// ---- Scrolling without moving the caret -----------------------------------------------------

TEST(MoveScrollLine, CtrlUpAndDownScrollByOneLineAndNeverMoveTheCaret)
{
    Harness h(JoinLines(NumberedLines(40)), 640, 320);
    h.Focus();
    h.view.PlaceCaret(CPoint(4, 2));
    h.view.SetSelOrigin(CPoint(1, 2));
    h.view.SetSelRange(CPoint(1, 2), CPoint(4, 2));
    // Taken before any scrolling and compared at the end, so one check covers the caret, the
    // anchor and the selection across all the scrolls between.
    const std::string marked = MarkedOf(h);

    h.wnd.ClearLog();
    h.Command(CMD_SCROLL_UP);
    // The whole log is compared, not just its scroll entries: a command at its limit must not
    // repaint or touch the scroll bars either.
    EXPECT_EQ(h.wnd.m_log, Lines{}) << "line 0 is already at the top";

    h.Command(CMD_SCROLL_DOWN);
    EXPECT_EQ(h.view.GetTopLine(), 1);
    EXPECT_EQ(h.wnd.LogOf("scroll "), Lines{"scroll 0,-16 rect 0,0,84,320 clip 0,0,84,320"});

    // Puts the last line on top, the furthest the view scrolls down. The log is cleared afterwards
    // so that this jump does not count.
    h.view.ScrollToTopLine(39, false, true);
    h.wnd.ClearLog();
    h.Command(CMD_SCROLL_DOWN);
    EXPECT_EQ(h.wnd.m_log, Lines{}) << "the last line is already at the top";
    h.Command(CMD_SCROLL_UP);
    EXPECT_EQ(h.view.GetTopLine(), 38);
    // Only lines 38 and 39 are left to show, in the top two rows.
    EXPECT_EQ(h.wnd.LogOf("scroll "), Lines{"scroll 0,16 rect 0,0,84,32 clip 0,0,84,32"});

    EXPECT_EQ(MarkedOf(h), marked) << "caret and selection stay where they were, out of view";
}

TEST(MoveScrollLine, ColumnScrollStopsBeforeTheLongestLineEndsAndRefreshesTheCaret)
{
    Harness h("abcdef\nab");
    h.Focus();
    h.view.PlaceCaret(CPoint(0, 0));

    h.view.ScrollColumnLeft();
    EXPECT_EQ(h.view.GetFirstColumn(), 0);
    h.view.ScrollColumnRight();
    EXPECT_EQ(h.view.GetFirstColumn(), 1);
    EXPECT_FALSE(h.wnd.m_bCaretShown) << "the caret's column has scrolled out on the left";
    for (int i = 0; i < 10; ++i)
        h.view.ScrollColumnRight();
    // Eleven steps to the right in total, but the longest line has 6 columns, so scrolling stops
    // at 5 with that line's last column still in view.
    EXPECT_EQ(h.view.GetFirstColumn(), 5);
    for (int i = 0; i < 10; ++i)
        h.view.ScrollColumnLeft();
    EXPECT_EQ(h.view.GetFirstColumn(), 0);
    // The caret never moved in the text; it is shown again because its column is back in view.
    EXPECT_TRUE(h.wnd.m_bCaretShown);
    EXPECT_EQ(Pos(h.view.m_ptCaret), Pos(CPoint(0, 0)));
}

// A view that records when it asks its splitter siblings to follow.
class CSyncLogView : public CTestView<> {
public:
    // Notes the direction and does nothing else, so m_syncs holds one entry per request, in order.
    void SyncSplitterSiblings(bool bVertical) override { m_syncs.push_back(bVertical ? "vert" : "horz"); }
    std::vector<std::string> m_syncs;
};

TEST(MoveScrollLine, ScrollsOfPagesAndLinesTellSplitterSiblings)
{
    CViewHarness<CSyncLogView> h(JoinLines(NumberedLines(100)), 640, 320);

    h.Command(CMD_PAGE_UP);
    h.Command(CMD_SCROLL_UP);
    EXPECT_EQ(h.view.m_syncs, Lines{}) << "nothing scrolled";

    h.Command(CMD_PAGE_DOWN);
    EXPECT_EQ(h.view.m_syncs, Lines{"vert"});
    h.Command(CMD_SCROLL_DOWN);
    // The outer parentheses keep the comma inside the braces from splitting the macro's arguments;
    // the single-entry lists above do without them.
    EXPECT_EQ(h.view.m_syncs, (Lines{"vert", "vert"}));
    h.Command(CMD_SCROLL_UP);
    EXPECT_EQ(h.view.m_syncs, (Lines{"vert", "vert", "vert"}));

    // Edge scrolling of a drop by one column leaves the other panes alone.
    h.view.ScrollColumnRight();
    EXPECT_EQ(h.view.GetFirstColumn(), 1);
    // Still the three entries from the vertical scrolls, although the first column has changed.
    EXPECT_EQ(h.view.m_syncs.size(), 3u);
}

}  // namespace
