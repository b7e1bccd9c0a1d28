// The text view in a real host on the offscreen screen: colours of a real source reach the
// pixels, the view's keys reach its commands before the window's shortcuts, Copy reaches the
// desktop clipboard, and the bars, the wheel and scrolling leave the screen as a full paint
// would once events are processed, a key that scrolls painting nothing while it is handled.
#include "tests/gui/HostedTextView.h"

#include "res/Resource.h"
#include "tests/support/SampleSources.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeySequence>
#include <QPaintEvent>
#include <QRegion>
#include <QStyleHints>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

// ---- Colours of a real source ---------------------------------------------------------------

// A character of a visible cell whose colour is known from the parser.
struct ColoredCell {
    int nColorIndex;
    CPoint ptText;
};

// Cells chosen only from the first lines and columns, so that they are on screen in any font.
constexpr int kSearchLines = 20;
constexpr int kSearchColumns = 60;

// The first character of the line's runs in the colour that is a letter or digit (glyphs with
// stems, so that some pixel is fully covered), on a column that is on screen.
std::optional<ColoredCell> FindCell(const CVantorTextBuffer& buffer, int nColorIndex)
{
    uint32_t dwState = 0;
    const int nLines = std::min(buffer.LineCount(), kSearchLines);
    for (int nLine = 0; nLine < nLines; ++nLine) {
        const int nLength = buffer.LineLength(nLine);
        const char* pChars = buffer.LineChars(nLine);
        std::vector<ColorRun> runs(3 * size_t(std::max(nLength, 1)));
        int nRuns = 0;
        dwState = ParseAsmLineColors(dwState, pChars, nLength, nLength ? runs.data() : nullptr, nRuns);
        int nColumn = 0;
        for (int nChar = 0; nChar < nLength && nColumn < kSearchColumns; ++nChar) {
            int nIndex = CI_NORMALTEXT;
            for (int r = 0; r < nRuns && runs[size_t(r)].charPos <= nChar; ++r)
                nIndex = runs[size_t(r)].colorIndex;
            const unsigned char ch = static_cast<unsigned char>(pChars[nChar]);
            // The caret stands at the start of the text: that cell is left out.
            if (nIndex == nColorIndex && std::isalnum(ch) && !(nLine == 0 && nColumn == 0))
                return ColoredCell{nColorIndex, CPoint(nChar, nLine)};
            nColumn = ch == '\t' ? (nColumn / 4 + 1) * 4 : nColumn + 1;
        }
    }
    return std::nullopt;
}

struct CorpusPick {
    std::string path;
    std::vector<ColoredCell> cells;
};

const int kCheckedIndexes[] = {CI_KEYWORD, CI_COMMENT, CI_NUMBER};

// The first of these sources, in path order, whose first lines show a keyword, a comment and a
// number.
std::optional<CorpusPick> PickSource(const std::vector<std::filesystem::path>& paths)
{
    for (const std::filesystem::path& file : paths) {
        const std::string path = file.string();
        CVantorTextBuffer buffer;
        if (!buffer.LoadFile(path.c_str()))
            continue;
        CorpusPick pick{path, {}};
        for (int nIndex : kCheckedIndexes)
            if (std::optional<ColoredCell> cell = FindCell(buffer, nIndex))
                pick.cells.push_back(*cell);
        buffer.ReleaseAll();
        if (pick.cells.size() == std::size(kCheckedIndexes))
            return pick;
    }
    return std::nullopt;
}

// The sources to paint: one of our fixtures always, and one assembler source of the corpus when
// the corpus is there.
std::vector<CorpusPick> PickSources()
{
    std::vector<CorpusPick> picks;
    if (std::optional<CorpusPick> pick = PickSource(FixtureSources()))
        picks.push_back(*pick);
    else
        ADD_FAILURE() << "no fixture under " << KX_FIXTURE_DIR << " shows a keyword, a comment and a number";
    std::vector<std::filesystem::path> corpus = CorpusSources();
    std::erase_if(corpus, [](const std::filesystem::path& path) { return path.extension() != ".asm"; });
    if (!corpus.empty()) {
        if (std::optional<CorpusPick> pick = PickSource(corpus))
            picks.push_back(*pick);
        else
            ADD_FAILURE() << "no corpus source under " << KX_CORPUS_DIR << " shows a keyword, a comment and a number";
    }
    return picks;
}

int Distance(QRgb a, QRgb b)
{
    return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
}

// The pixel of the cell farthest from the background: the colour of a fully covered glyph
// pixel. Anti-aliased edges lie between it and the background, so a wrong colour (black text
// with grey edges, say) cannot pass for the right one.
QRgb InkOf(const QImage& image, const QRect& rcCell, QRgb rgbBackground)
{
    // One column is left out on each side, where a neighbour's edge could reach in.
    QRgb ink = rgbBackground;
    for (int y = rcCell.top(); y <= rcCell.bottom(); ++y)
        for (int x = rcCell.left() + 1; x < rcCell.right(); ++x)
            if (Distance(image.pixel(x, y), rgbBackground) > Distance(ink, rgbBackground))
                ink = image.pixel(x, y);
    return ink;
}

void ExpectColoursOnTheScreen(const CorpusPick& pick)
{
    SCOPED_TRACE(pick.path);
    CHostedTextView hosted(900, 700);
    ASSERT_TRUE(hosted.Load(pick.path.c_str())) << pick.path;
    // The view's own face, large enough that the stems of its glyphs cover whole pixels: at the
    // desktop's small size the thin strokes of Liberation Mono are all edge.
    LOGFONT lf = hosted.View().GetViewFont();
    lf.lfHeight = -20;
    hosted.View().SetViewFont(lf);
    ASSERT_TRUE(hosted.Show());
    const QImage image = hosted.Render();
    CAsmTestView& view = hosted.View();
    const QRgb rgbBackground = QColorFromColorRef(view.ColorFor(CI_TEXTBKGND)).rgb();

    for (const ColoredCell& cell : pick.cells) {
        const CPoint pt = view.TextPosToPoint(cell.ptText);
        const QRect rcCell(pt.x, pt.y, view.CellWidth(), view.RowHeight());
        ASSERT_TRUE(image.rect().contains(rcCell)) << pick.path;
        const QRgb rgbExpected = QColorFromColorRef(view.ColorFor(cell.nColorIndex)).rgb();
        const QRgb rgbInk = InkOf(image, rcCell, rgbBackground);
        EXPECT_EQ(QColor(rgbInk).name().toStdString(), QColor(rgbExpected).name().toStdString())
            << pick.path << " line " << cell.ptText.y + 1 << " character " << cell.ptText.x << " ('"
            << hosted.Buffer().LineChars(cell.ptText.y)[cell.ptText.x] << "'), colour index " << cell.nColorIndex;
    }
    // The defaults the assembler view keeps for these three.
    EXPECT_EQ(view.ColorFor(CI_KEYWORD), RGB(0, 0, 255));
    EXPECT_EQ(view.ColorFor(CI_COMMENT), RGB(128, 128, 128));
    EXPECT_EQ(view.ColorFor(CI_NUMBER), RGB(128, 0, 0));
}

TEST(TextViewHostPaint, ColoursOfWholeSourcesReachTheScreen)
{
    for (const CorpusPick& pick : PickSources())
        ExpectColoursOnTheScreen(pick);
}

// ---- Keys -------------------------------------------------------------------------------------

constexpr const char* kKeyText =
    "\tld a,1 ; one\n"
    "\tnop\n"
    "end";

struct KeyStroke {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
};

struct KeyCase {
    const char* name;
    std::vector<KeyStroke> keys;
    unsigned nLastCommand;
    CPoint ptCaret;
    CPoint ptSelFirst;
    CPoint ptSelLast;
};

void PrintTo(const KeyCase& c, std::ostream* pOut)
{
    *pOut << c.name;
}

const KeyCase kKeyCases[] = {
    {"ctrl_end", {{Qt::Key_End, Qt::ControlModifier}}, CMD_TEXT_END, CPoint(3, 2), CPoint(3, 2), CPoint(3, 2)},
    {"down", {{Qt::Key_Down, Qt::NoModifier}}, CMD_LINE_DOWN, CPoint(0, 1), CPoint(0, 1), CPoint(0, 1)},
    {"shift_right_selects",
     {{Qt::Key_Right, Qt::ShiftModifier}, {Qt::Key_Right, Qt::ShiftModifier}},
     CMD_EXT_CHAR_RIGHT, CPoint(2, 0), CPoint(0, 0), CPoint(2, 0)},
    {"ctrl_a_selects_all", {{Qt::Key_A, Qt::ControlModifier}}, ID_EDIT_SELECT_ALL, CPoint(3, 2), CPoint(0, 0),
     CPoint(3, 2)},
    {"home_after_ctrl_end",
     {{Qt::Key_End, Qt::ControlModifier}, {Qt::Key_Home, Qt::NoModifier}},
     CMD_HOME, CPoint(0, 2), CPoint(0, 2), CPoint(0, 2)},
    {"ctrl_shift_end_selects_to_the_end",
     {{Qt::Key_End, Qt::ControlModifier | Qt::ShiftModifier}},
     CMD_EXT_TEXT_END, CPoint(3, 2), CPoint(0, 0), CPoint(3, 2)},
    {"ctrl_home_after_ctrl_end",
     {{Qt::Key_End, Qt::ControlModifier}, {Qt::Key_Home, Qt::ControlModifier}},
     CMD_TEXT_BEGIN, CPoint(0, 0), CPoint(0, 0), CPoint(0, 0)},
};

class TextViewHostKeys : public testing::TestWithParam<KeyCase> {};

// The window around the view has shortcuts on the same keys; the view's table wins.
TEST_P(TextViewHostKeys, KeyReachesTheViewsCommandFirst)
{
    const KeyCase& c = GetParam();
    CHostedTextView hosted;
    hosted.Fill(kKeyText);
    int nWindowShortcuts = 0;
    for (const KeyStroke& stroke : c.keys) {
        auto* pAction = new QAction(&hosted.Window());
        pAction->setShortcut(QKeySequence(stroke.key | stroke.modifiers));
        QObject::connect(pAction, &QAction::triggered, [&] { ++nWindowShortcuts; });
        hosted.Window().addAction(pAction);
    }
    ASSERT_TRUE(hosted.Show());

    for (const KeyStroke& stroke : c.keys)
        QTest::keyClick(&hosted.Host(), stroke.key, stroke.modifiers);

    CAsmTestView& view = hosted.View();
    EXPECT_EQ(nWindowShortcuts, 0);
    ASSERT_EQ(view.m_commands.size(), c.keys.size());
    EXPECT_EQ(view.m_commands.back(), c.nLastCommand);
    EXPECT_EQ(view.CaretPosition(), c.ptCaret);
    CPoint ptFirst, ptLast;
    view.GetSelRange(ptFirst, ptLast);
    EXPECT_EQ(ptFirst, c.ptSelFirst);
    EXPECT_EQ(ptLast, c.ptSelLast);
    // The caret the host draws is where the view put it.
    const CPoint ptCaret = view.TextPosToPoint(c.ptCaret);
    EXPECT_TRUE(hosted.Host().IsCaretShown());
    EXPECT_EQ(hosted.Host().CaretRect(), QRect(ptCaret.x, ptCaret.y, 2, view.RowHeight()));
}

INSTANTIATE_TEST_SUITE_P(EditorKeys, TextViewHostKeys, testing::ValuesIn(kKeyCases),
                         [](const testing::TestParamInfo<KeyCase>& info) { return info.param.name; });

TEST(TextViewHostFocus, CaretAndSelectionFollowTheFocus)
{
    CHostedTextView hosted;
    hosted.Fill(kKeyText);
    ASSERT_TRUE(hosted.Show());
    QTest::keyClick(&hosted.Host(), Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_TRUE(hosted.Host().IsCaretShown());
    const QImage focused = hosted.Render();

    hosted.Edit().setFocus();
    CHostedTextView::Settle();
    EXPECT_FALSE(hosted.Host().IsCaretShown());
    const QImage unfocused = hosted.Render();

    hosted.Host().setFocus();
    CHostedTextView::Settle();
    EXPECT_TRUE(hosted.Host().IsCaretShown());
    EXPECT_TRUE(hosted.Render() == focused);

    // Without the focus the selection is drawn like the rest of the text: as the same text
    // without a selection.
    CHostedTextView plain;
    plain.Fill(kKeyText);
    ASSERT_TRUE(plain.Show());
    plain.Edit().setFocus();
    CHostedTextView::Settle();
    EXPECT_FALSE(unfocused == focused);
    EXPECT_TRUE(plain.Render() == unfocused);
}

// ---- Clipboard -------------------------------------------------------------------------------

TEST(TextViewHostClipboard, CopyPublishesLfTextAndTheBufferKeepsCrLf)
{
    CHostedTextView hosted;
    hosted.Fill("\tld a,\xE9\n\tnop\nend", EOL_DOS);
    ASSERT_TRUE(hosted.Show());
    QGuiApplication::clipboard()->setText(QStringLiteral("old"));

    QTest::keyClick(&hosted.Host(), Qt::Key_Down, Qt::ShiftModifier);
    QTest::keyClick(&hosted.Host(), Qt::Key_Down, Qt::ShiftModifier);
    QTest::keyClick(&hosted.Host(), Qt::Key_C, Qt::ControlModifier);

    EXPECT_EQ(hosted.View().m_commands.back(), ID_EDIT_COPY);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QString::fromLatin1("\tld a,\xE9\n\tnop\n"));
    std::string strBuffer;
    hosted.Buffer().CopyRange(0, 0, 2, 0, strBuffer);
    EXPECT_EQ(strBuffer, "\tld a,\xE9\r\n\tnop\r\n");
    EXPECT_EQ(hosted.Buffer().GetEolStyle(), EOL_DOS);
    // Read back through the view, the text has its CR LF again; it is the desktop's UTF-8,
    // which the edit view turns into what the document holds.
    std::string strRead;
    EXPECT_TRUE(hosted.View().ReadTextFromClipboard(strRead));
    EXPECT_EQ(strRead, "\tld a,\xC3\xA9\r\n\tnop\r\n");
}

TEST(TextViewHostClipboard, CopyWithoutSelectionLeavesTheClipboard)
{
    CHostedTextView hosted;
    hosted.Fill(kKeyText);
    ASSERT_TRUE(hosted.Show());
    QGuiApplication::clipboard()->setText(QStringLiteral("old"));
    QTest::keyClick(&hosted.Host(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("old"));
}

// ---- Scroll bars, wheel and scrolling --------------------------------------------------------

// 200 lines, the longest 150 columns.
std::string LongText()
{
    std::string text;
    for (int i = 0; i < 200; ++i) {
        if (i > 0)
            text += '\n';
        text += "\tld a," + std::to_string(i) + " ; ";
        text += std::string(size_t(i % 7 == 3 ? 150 - 13 : i % 40), 'x');
    }
    return text;
}

// The smallest rectangle holding every pixel in which the images differ.
QRect DiffBounds(const QImage& a, const QImage& b)
{
    QRect rc;
    for (int y = 0; y < std::min(a.height(), b.height()); ++y)
        for (int x = 0; x < std::min(a.width(), b.width()); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                rc |= QRect(x, y, 1, 1);
    return rc;
}

void Wheel(QWidget& viewport, QPoint angleDelta)
{
    const QPointF pt(40, 40);
    QWheelEvent event(pt, viewport.mapToGlobal(pt), QPoint(), angleDelta, Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(&viewport, &event);
}

TEST(TextViewHostScroll, BarsShowTheTextAfterLoading)
{
    CHostedTextView hosted(500, 400);
    hosted.Fill(LongText());
    ASSERT_TRUE(hosted.Show());
    CAsmTestView& view = hosted.View();
    const int nLines = view.VisibleLineCount();
    const int nColumns = view.VisibleColumnCount();
    ASSERT_LT(nLines, 200);
    ASSERT_LT(nColumns, view.LongestLineColumns());
    EXPECT_EQ(nLines, hosted.Viewport().height() / view.RowHeight());

    SCROLLINFO si;
    hosted.Host().GetScrollInfo(SB_VERT, si);
    EXPECT_EQ(si.nMin, 0);
    EXPECT_EQ(si.nMax, 199);
    EXPECT_EQ(si.nPage, unsigned(nLines));
    EXPECT_EQ(si.nPos, 0);
    QScrollBar* pVert = hosted.Host().verticalScrollBar();
    EXPECT_TRUE(pVert->isVisible());
    EXPECT_TRUE(pVert->isEnabled());
    EXPECT_EQ(pVert->maximum(), 200 - nLines);
    EXPECT_EQ(pVert->pageStep(), nLines);

    hosted.Host().GetScrollInfo(SB_HORZ, si);
    EXPECT_EQ(si.nMax, view.LongestLineColumns() - 1);
    EXPECT_EQ(si.nPage, unsigned(nColumns));
    QScrollBar* pHorz = hosted.Host().horizontalScrollBar();
    EXPECT_TRUE(pHorz->isEnabled());
    EXPECT_EQ(pHorz->maximum(), view.LongestLineColumns() - nColumns);
    EXPECT_EQ(pHorz->pageStep(), nColumns);
}

TEST(TextViewHostScroll, BarsOfTextThatFitsAreShownDisabled)
{
    CHostedTextView hosted(500, 400);
    hosted.Fill(kKeyText);
    ASSERT_TRUE(hosted.Show());
    for (QScrollBar* pBar : {hosted.Host().verticalScrollBar(), hosted.Host().horizontalScrollBar()}) {
        EXPECT_TRUE(pBar->isVisible());
        EXPECT_FALSE(pBar->isEnabled());
    }
}

// The screen after each step of scrolling (pixels moved, the uncovered band painted once events
// are processed) is what a full paint of the view draws.
struct ScrollStep {
    const char* what;
    std::function<void(CHostedTextView&)> act;
    int nTopLine;
    int nFirstColumn;
};

// The caret's rectangle moved with its line, or out of the window with it: a full paint draws
// the caret where the rectangle is, so a screen equal to a full paint does not show this.
void ExpectCaretWithItsLine(CHostedTextView& hosted, const char* pszWhat)
{
    const CPoint pt = hosted.View().TextPosToPoint(hosted.View().CaretPosition());
    const QRect rcViewport = hosted.Viewport().rect();
    if (rcViewport.contains(pt.x, pt.y) && pt.x >= hosted.View().MarginWidth())
        EXPECT_EQ(hosted.Host().CaretRect().topLeft(), QPoint(pt.x, pt.y)) << pszWhat;
    else
        EXPECT_FALSE(rcViewport.intersects(hosted.Host().CaretRect()) && hosted.Host().IsCaretShown()) << pszWhat;
}

TEST(TextViewHostScroll, ScrolledScreenEqualsAFullPaint)
{
    CHostedTextView hosted(500, 400);
    hosted.Fill(LongText());
    ASSERT_TRUE(hosted.Show());
    CAsmTestView& view = hosted.View();
    const int nPage = view.VisibleLineCount();
    const int nMaxTop = 200 - nPage;

    const std::vector<ScrollStep> steps = {
        {"wheel down one notch", [](CHostedTextView& h) { Wheel(h.Viewport(), QPoint(0, -120)); }, 3, 0},
        {"wheel down two notches", [](CHostedTextView& h) { Wheel(h.Viewport(), QPoint(0, -240)); }, 9, 0},
        {"wheel up one notch", [](CHostedTextView& h) { Wheel(h.Viewport(), QPoint(0, 120)); }, 6, 0},
        {"horizontal wheel", [](CHostedTextView& h) { Wheel(h.Viewport(), QPoint(-120, 0)); }, 6, 3},
        {"bar line down",
         [](CHostedTextView& h) { h.Host().verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd); },
         7, 3},
        {"bar page down",
         [](CHostedTextView& h) { h.Host().verticalScrollBar()->triggerAction(QAbstractSlider::SliderPageStepAdd); },
         7 + nPage - 1, 3},
        {"bar column left",
         [](CHostedTextView& h) { h.Host().horizontalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepSub); },
         7 + nPage - 1, 2},
        {"bar to top",
         [](CHostedTextView& h) { h.Host().verticalScrollBar()->triggerAction(QAbstractSlider::SliderToMinimum); }, 0,
         2},
        {"caret down past the last row",
         [nPage](CHostedTextView& h) {
             h.Host().horizontalScrollBar()->triggerAction(QAbstractSlider::SliderToMinimum);
             for (int i = 0; i < nPage; ++i)
                 QTest::keyClick(&h.Host(), Qt::Key_Down);
         },
         1, 0},
        {"wheel to the last page", [](CHostedTextView& h) { Wheel(h.Viewport(), QPoint(0, -120 * 100)); }, nMaxTop,
         0},
    };
    ASSERT_TRUE(hosted.Screen() == hosted.Render());
    for (const ScrollStep& step : steps) {
        step.act(hosted);
        EXPECT_EQ(view.GetTopLine(), step.nTopLine) << step.what;
        EXPECT_EQ(view.GetFirstColumn(), step.nFirstColumn) << step.what;
        EXPECT_EQ(hosted.Host().verticalScrollBar()->value(), std::min(step.nTopLine, nMaxTop)) << step.what;
        EXPECT_EQ(hosted.Host().horizontalScrollBar()->value(), step.nFirstColumn) << step.what;
        CHostedTextView::Settle();
        const QRect rcDiff = DiffBounds(hosted.Screen(), hosted.Render());
        EXPECT_TRUE(rcDiff.isEmpty()) << step.what << ": differs in " << rcDiff.x() << "," << rcDiff.y() << " "
                                      << rcDiff.width() << "x" << rcDiff.height();
        ExpectCaretWithItsLine(hosted, step.what);
    }
}

TEST(TextViewHostScroll, BottomOfTheBarShowsTheLastLineWithOneEmptyRow)
{
    CHostedTextView hosted(500, 400);
    hosted.Fill(LongText());
    ASSERT_TRUE(hosted.Show());
    CAsmTestView& view = hosted.View();
    const int nPage = view.VisibleLineCount();
    hosted.Host().verticalScrollBar()->triggerAction(QAbstractSlider::SliderToMaximum);
    EXPECT_EQ(view.GetTopLine(), 200 - nPage + 1);
    // The bar cannot go past its last page; it stays there.
    EXPECT_EQ(hosted.Host().verticalScrollBar()->value(), 200 - nPage);
    CHostedTextView::Settle();
    EXPECT_TRUE(DiffBounds(hosted.Screen(), hosted.Render()).isEmpty());
}

// Ten lines, the text ending well above the bottom of the view: line 2 reaches far past the
// right edge, line 4 carries a bookmark (an icon in the margin and nothing else), line 6 the
// arrow (its colour fills the row), and the selection ends at the end of line 7. Scrolling
// moves only the rows that show something; what is left behind is the window's colour, and
// the settled screen is a full paint, the caret where its position is.
TEST(TextViewHostScroll, ScrollOfAShortTextWithALongLineEqualsAFullPaint)
{
    CHostedTextView hosted(500, 400);
    std::string text;
    for (int i = 0; i < 10; ++i)
        text += (i ? "\n\tld a," : "\tld a,") + std::to_string(i) + (i == 2 ? " ; " + std::string(300, 'x') : "");
    hosted.Fill(text);
    hosted.Buffer().ChangeLineFlag(4, LineFlagBookmark(1), true, false);
    hosted.Buffer().ChangeLineFlag(6, LINEFLAG_ARROW, true, false);
    ASSERT_TRUE(hosted.Show());
    CAsmTestView& view = hosted.View();
    ASSERT_GT(view.VisibleLineCount(), 20);
    view.SetSelRange(CPoint(3, 5), CPoint(view.LineLengthAt(7), 7));
    view.PlaceCaret(CPoint(view.LineLengthAt(7), 7));
    CHostedTextView::Settle();
    ASSERT_TRUE(hosted.Screen() == hosted.Render());

    auto keys = [](Qt::Key key, Qt::KeyboardModifiers modifiers, int nTimes) {
        return [=](CHostedTextView& h) {
            for (int i = 0; i < nTimes; ++i)
                QTest::keyClick(&h.Host(), key, modifiers);
        };
    };
    auto bar = [](bool bVertical, QAbstractSlider::SliderAction action) {
        return [=](CHostedTextView& h) {
            (bVertical ? h.Host().verticalScrollBar() : h.Host().horizontalScrollBar())->triggerAction(action);
        };
    };
    const std::vector<ScrollStep> steps = {
        {"a row down", keys(Qt::Key_Down, Qt::ControlModifier, 1), 1, 0},
        {"three rows down, one at a time", keys(Qt::Key_Down, Qt::ControlModifier, 3), 4, 0},
        {"two rows back up", keys(Qt::Key_Up, Qt::ControlModifier, 2), 2, 0},
        {"sideways a column", bar(false, QAbstractSlider::SliderSingleStepAdd), 2, 1},
        {"sideways a page", bar(false, QAbstractSlider::SliderPageStepAdd), 2, 1 + view.VisibleColumnCount() - 1},
        {"a row down with only the long line in view", keys(Qt::Key_Down, Qt::ControlModifier, 1), 3,
         view.VisibleColumnCount()},
        {"a row up with only the long line in view", keys(Qt::Key_Up, Qt::ControlModifier, 1), 2,
         view.VisibleColumnCount()},
        {"sideways to the end", bar(false, QAbstractSlider::SliderToMaximum), 2,
         view.LongestLineColumns() - view.VisibleColumnCount() + 1},
        {"back to the first column", bar(false, QAbstractSlider::SliderToMinimum), 2, 0},
        {"to the last line", keys(Qt::Key_Down, Qt::ControlModifier, 7), 9, 0},
        {"back to the top", keys(Qt::Key_Up, Qt::ControlModifier, 9), 0, 0},
    };
    for (const ScrollStep& step : steps) {
        step.act(hosted);
        EXPECT_EQ(view.GetTopLine(), step.nTopLine) << step.what;
        EXPECT_EQ(view.GetFirstColumn(), step.nFirstColumn) << step.what;
        CHostedTextView::Settle();
        const QRect rcDiff = DiffBounds(hosted.Screen(), hosted.Render());
        EXPECT_TRUE(rcDiff.isEmpty()) << step.what << ": differs in " << rcDiff.x() << "," << rcDiff.y() << " "
                                      << rcDiff.width() << "x" << rcDiff.height();
        ExpectCaretWithItsLine(hosted, step.what);
    }
}

// Counts the paint events a widget receives.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget& widget) { widget.installEventFilter(this); }
    int m_nPaints = 0;

protected:
    bool eventFilter(QObject* pObject, QEvent* pEvent) override
    {
        if (pEvent->type() == QEvent::Paint)
            ++m_nPaints;
        return QObject::eventFilter(pObject, pEvent);
    }
};

// A key that scrolls the text from line 10 on top, with the caret at the start of that line
// (150 columns long): how many rows and pages it scrolls, and whether it scrolls sideways.
struct ScrollKeyCase {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    int nRows;
    int nPages;
    bool bSideways;
};

void PrintTo(const ScrollKeyCase& c, std::ostream* pOut)
{
    *pOut << c.name;
}

constexpr int kScrollKeyTopLine = 10;

const ScrollKeyCase kScrollKeyCases[] = {
    {"ctrl_down_scrolls_a_row", Qt::Key_Down, Qt::ControlModifier, 1, 0, false},
    {"ctrl_up_scrolls_a_row_back", Qt::Key_Up, Qt::ControlModifier, -1, 0, false},
    {"up_past_the_first_row", Qt::Key_Up, Qt::NoModifier, -1, 0, false},
    {"end_past_the_last_column", Qt::Key_End, Qt::NoModifier, 0, 0, true},
    {"page_down", Qt::Key_PageDown, Qt::NoModifier, 0, 1, false},
};

class TextViewHostScrollKeys : public testing::TestWithParam<ScrollKeyCase> {};

// A key that scrolls paints nothing while it is handled: neither the viewport nor a bar. Once
// events are processed the screen is a full paint, and a bar whose range and page stay is
// painted only when its thumb moves.
TEST_P(TextViewHostScrollKeys, ScrollingKeyPaintsOnlyOnceEventsAreProcessed)
{
    const ScrollKeyCase& c = GetParam();
    CHostedTextView hosted(500, 400);
    hosted.Fill(LongText());
    ASSERT_TRUE(hosted.Show());
    CAsmTestView& view = hosted.View();
    view.ScrollToTopLine(kScrollKeyTopLine, true, true);
    view.PlaceCaret(CPoint(0, kScrollKeyTopLine));
    CHostedTextView::Settle();
    ASSERT_TRUE(hosted.Screen() == hosted.Render());

    PaintCounter viewport(hosted.Viewport());
    PaintCounter vert(*hosted.Host().verticalScrollBar());
    PaintCounter horz(*hosted.Host().horizontalScrollBar());
    QTest::keyClick(&hosted.Host(), c.key, c.modifiers);
    EXPECT_EQ(viewport.m_nPaints, 0);
    EXPECT_EQ(vert.m_nPaints, 0);
    EXPECT_EQ(horz.m_nPaints, 0);

    const int nTopLine = kScrollKeyTopLine + c.nRows + c.nPages * (view.VisibleLineCount() - 1);
    EXPECT_EQ(view.GetTopLine(), nTopLine);
    EXPECT_EQ(view.GetFirstColumn() > 0, c.bSideways);
    CHostedTextView::Settle();
    const QRect rcDiff = DiffBounds(hosted.Screen(), hosted.Render());
    EXPECT_TRUE(rcDiff.isEmpty()) << "differs in " << rcDiff.x() << "," << rcDiff.y() << " " << rcDiff.width()
                                  << "x" << rcDiff.height();
    EXPECT_GT(viewport.m_nPaints, 0);
    EXPECT_EQ(hosted.Host().verticalScrollBar()->value(), nTopLine);
    EXPECT_EQ(hosted.Host().horizontalScrollBar()->value(), view.GetFirstColumn());
    EXPECT_EQ(vert.m_nPaints > 0, nTopLine != kScrollKeyTopLine);
    EXPECT_EQ(horz.m_nPaints > 0, c.bSideways);
}

INSTANTIATE_TEST_SUITE_P(Keys, TextViewHostScrollKeys, testing::ValuesIn(kScrollKeyCases),
                         [](const testing::TestParamInfo<ScrollKeyCase>& info) { return info.param.name; });

}  // namespace

namespace {

// Records the region of every paint event of a widget.
class PaintRegions : public QObject {
public:
    explicit PaintRegions(QWidget& widget) : m_widget(widget) { widget.installEventFilter(this); }
    ~PaintRegions() override { m_widget.removeEventFilter(this); }
    PaintRegions(const PaintRegions&) = delete;
    PaintRegions& operator=(const PaintRegions&) = delete;
    std::vector<QRegion> m_regions;

protected:
    bool eventFilter(QObject* pObject, QEvent* pEvent) override
    {
        if (pEvent->type() == QEvent::Paint)
            m_regions.push_back(static_cast<QPaintEvent*>(pEvent)->region());
        return QObject::eventFilter(pObject, pEvent);
    }

private:
    QWidget& m_widget;
};

}  // namespace

// A blink repaints the caret's cell and nothing else, and what it leaves on the screen is what a
// full paint shows, the caret on and off.
TEST(TextViewHostCaret, BlinkRepaintsOnlyTheCaretsCell)
{
    QStyleHints* pHints = QGuiApplication::styleHints();
    const int nOldFlashTime = pHints->cursorFlashTime();
    pHints->setCursorFlashTime(400);
    CHostedTextView hosted;
    hosted.Fill("\tld a,(ix+5)\t; a comment\nret");
    ASSERT_TRUE(hosted.Show());
    // A move restarts the blink with the flash time set above.
    QTest::keyClick(&hosted.Host(), Qt::Key_End);
    QTest::keyClick(&hosted.Host(), Qt::Key_Left, Qt::NoModifier);
    CHostedTextView::Settle();
    ASSERT_TRUE(hosted.Host().IsCaretShown());
    const QRect rcCaret = hosted.Host().CaretRect();

    PaintRegions paints(hosted.Viewport());
    for (int nBlink = 0; nBlink < 2; ++nBlink) {
        const size_t nBefore = paints.m_regions.size();
        ASSERT_TRUE(QTest::qWaitFor([&] { return paints.m_regions.size() > nBefore; }, 5000)) << "no blink came";
        for (size_t i = nBefore; i < paints.m_regions.size(); ++i)
            EXPECT_EQ(paints.m_regions[i], QRegion(rcCaret)) << "blink " << nBlink;
        EXPECT_TRUE(hosted.Screen() == hosted.Render()) << "blink " << nBlink;
    }
    pHints->setCursorFlashTime(nOldFlashTime);
}
