// The assembler view against the fake platform, with its settings in memory: the colours it
// reads and writes back, what reaches the screen, its document's buffer and font, the
// Backspace option and its menu item, and the missing context menu.
#include "asmview/SampleView.h"

#include "res/Resource.h"
#include "tests/z80/ParseHelpers.h"
#include "tests/asmview/TestDocument.h"
#include "tests/support/FakePlatform.h"
#include "tests/support/MemoryProfile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

// A fake window that also keeps every font description it was asked to make.
class CFontLogWindow : public CFakeWindow {
public:
    // The request is logged before the base class makes the font, so the list keeps the order in
    // which the view asked. TakesItsDocumentsFontForDrawing depends on that order.
    std::unique_ptr<CFont> CreateFont(const LOGFONT& lf) override
    {
        m_fontsAsked.push_back(lf);
        return CFakeWindow::CreateFont(lf);
    }
    // PaintedRunsOf clears the window's log but not this list, so requests made while the view was
    // being created are still in it after a paint.
    std::vector<LOGFONT> m_fontsAsked;
};

// Two fonts count as the same when face name, height, weight, character set and italic agree. A
// difference in any other field, such as lfWidth, does not show in the string. The default
// document font gives "Courier New h16 w400 cs204".
std::string Describe(const LOGFONT& lf)
{
    return std::string(lf.lfFaceName) + " h" + std::to_string(lf.lfHeight) + " w" + std::to_string(lf.lfWeight) +
           " cs" + std::to_string(lf.lfCharSet) + (lf.lfItalic ? " italic" : "");
}

// A view on a document (or on none) in a fake window, created and shown as the host does it.
struct CSampleHarness {
    // The window is declared before the view that is given its address, so it is destroyed after
    // the view.
    CFontLogWindow wnd;
    CSampleView view;

    // The document is passed as a plain pointer and may be null. A test has to declare it before
    // the harness, so that it still exists when the destructor calls OnDestroy. Document and
    // window are both set before OnCreate, and settings a test wants the view to start with must
    // be in the profile before this runs.
    explicit CSampleHarness(CTextDocument* pDocument)
    {
        view.SetDocument(pDocument);
        view.SetWindow(&wnd);
        view.OnCreate();
        view.OnInitialUpdate();
        view.OnSize(640, 480);
    }
    ~CSampleHarness() { view.OnDestroy(); }

    // A null second argument carries the command out; UpdateItem passes a CCmdUI instead, which
    // only asks for the item's state.
    void Command(unsigned nID) { view.OnCmdMsg(nID, nullptr); }
    // The menu item as the framework refreshes it when the Edit menu opens.
    CCmdUI UpdateItem(unsigned nID)
    {
        CCmdUI ui(nID);
        ui.m_bEnabled = true;
        // The check is not fatal, so a command nobody handles fails the test but still returns the
        // item as it was set up here. The call also has an effect: refreshing the Backspace item
        // stores the option.
        EXPECT_TRUE(view.OnCmdMsg(nID, &ui)) << "no update handler for " << nID;
        return ui;
    }
    // The text drawn for the text run, with its colours, from a full paint.
    std::vector<std::string> PaintedRunsOf(std::string_view text)
    {
        // Without clearing, rows from an earlier paint would be counted again. The search text is
        // put in quotes with a space before it, so only a whole run matches: "ld" finds a run
        // drawn as "ld", not one drawn as "ld a". The result is empty when no run matches.
        wnd.ClearLog();
        wnd.Paint(view);
        std::vector<std::string> runs;
        for (const std::string& s : wnd.LogOf("row: text "))
            if (s.ends_with(" \"" + std::string(text) + "\""))
                runs.push_back(s);
        return runs;
    }
};

// The colour a run was drawn in, from its log line ("... fg #rrggbb ...").
std::string ForegroundOf(const std::string& logLine)
{
    // The marker " fg " is 4 characters long and "#rrggbb" is 7, hence the two numbers. A line
    // without the marker gives an empty string, which fails the comparison with any colour.
    const size_t nAt = logLine.find(" fg ");
    return nAt == std::string::npos ? std::string() : logLine.substr(nAt + 4, 7);
}

// GoogleTest builds a new fixture for each test, so no setting carries over from one test to the
// next.
class SampleViewTest : public testing::Test {
protected:
    // This writes straight into the stored values. A view that is already open keeps the colour it
    // has read; only a harness built afterwards takes the new one.
    void SetColor(const char* pszEntry, COLORREF clr) { profile.m_ints[{"Colors", pszEntry}] = int(clr); }

    CRecordingProfile profile;
    // Declared after the profile it refers to, so it is initialised later and destroyed earlier.
    CProfileScope scope{profile};
};

// ---- Colours --------------------------------------------------------------------------------

TEST_F(SampleViewTest, FirstRunColoursWithTheDefaultsAndStoresExactlyThem)
{
    // No colour is set beforehand, so the view has to fall back on its defaults.
    CTestDocument doc("ld a,1");
    CSampleHarness h(&doc);

    EXPECT_EQ(h.view.ColorFor(CI_COMMENT), RGB(128, 128, 128));
    EXPECT_EQ(h.view.ColorFor(CI_NUMBER), RGB(128, 0, 0));
    EXPECT_EQ(h.view.ColorFor(CI_KEYWORD), RGB(0, 0, 255));
    EXPECT_EQ(h.view.ColorFor(CI_PREPROCESSOR), RGB(0, 128, 192));
    EXPECT_EQ(h.view.ColorFor(CI_STRING), RGB(255, 0, 0));

    // The initial update writes the four colours and nothing else.
    EXPECT_EQ(profile.TakeWrites(), (std::vector<std::string>{"Colors/Comment=8421504", "Colors/Number=128",
                                                              "Colors/Keyword=16711680", "Colors/Preproc=12615680"}));
    // A COLORREF holds red in its lowest byte and blue in its third. RGB(0, 128, 192) is therefore
    // 0xC08000, written above as 12615680, and the pure blue of the keywords is 0xFF0000.
    EXPECT_EQ(profile.Int("Colors", "Comment"), 0x808080);
    EXPECT_EQ(profile.Int("Colors", "Number"), 0x000080);
    EXPECT_EQ(profile.Int("Colors", "Keyword"), 0xFF0000);
    EXPECT_EQ(profile.Int("Colors", "Preproc"), 0xC08000);
}

TEST_F(SampleViewTest, StoredColoursGoToTheirIndicesAndEveryOtherIndexKeepsTheTextViewsColour)
{
    // Four different colours, none a default, so that a swapped or missing index shows.
    SetColor("Comment", 0x010203);
    SetColor("Number", 0x040506);
    SetColor("Keyword", 0x070809);
    SetColor("Preproc", 0x0A0B0C);
    CTestDocument doc;
    CSampleHarness h(&doc);

    // A plain text view supplies the expected colour for each index the assembler view does not
    // set, so the test needs no list of those colours.
    CVantorTextView plain;
    for (int nIndex = -1; nIndex <= 13; ++nIndex) {
        SCOPED_TRACE("colour index " + std::to_string(nIndex));
        // Stays empty for an index without a setting of its own, and value_or then takes the plain
        // view's colour.
        std::optional<COLORREF> own;
        switch (nIndex) {
        case CI_COMMENT: own = 0x010203; break;
        case CI_NUMBER: own = 0x040506; break;
        case CI_KEYWORD: own = 0x070809; break;
        case CI_PREPROCESSOR: own = 0x0A0B0C; break;
        default: break;
        }
        EXPECT_EQ(h.view.ColorFor(nIndex), own.value_or(plain.ColorFor(nIndex)));
    }
    // Values that were there are written back unchanged.
    EXPECT_EQ(profile.Int("Colors", "Keyword"), 0x070809);
    EXPECT_EQ(profile.Int("Colors", "Preproc"), 0x0A0B0C);
}

TEST_F(SampleViewTest, ChangedKeywordColourReachesViewsOpenedLaterOnly)
{
    CTestDocument doc("\tld a,7 ; seven");
    // Opening this view has already stored the default keyword colour; SetColor then replaces that
    // value, and the second view reads the replacement.
    CSampleHarness before(&doc);
    SetColor("Keyword", 0x0000FF);  // the user edits the settings while the view is open
    CSampleHarness after(&doc);

    const std::vector<std::string> oldRuns = before.PaintedRunsOf("ld");
    const std::vector<std::string> newRuns = after.PaintedRunsOf("ld");
    ASSERT_EQ(oldRuns.size(), 1u);
    ASSERT_EQ(newRuns.size(), 1u);
    // The log writes red first, unlike a COLORREF: the stored 0x0000FF appears as #ff0000, and the
    // default 0xFF0000 as #0000ff.
    EXPECT_EQ(ForegroundOf(oldRuns[0]), "#0000ff") << oldRuns[0];
    EXPECT_EQ(ForegroundOf(newRuns[0]), "#ff0000") << newRuns[0];
    // The rest of the line keeps its colours in both.
    for (CSampleHarness* pHarness : {&before, &after}) {
        const std::vector<std::string> number = pHarness->PaintedRunsOf("7");
        const std::vector<std::string> comment = pHarness->PaintedRunsOf("; seven");
        ASSERT_EQ(number.size(), 1u);
        ASSERT_EQ(comment.size(), 1u);
        EXPECT_EQ(ForegroundOf(number[0]), "#800000") << number[0];
        EXPECT_EQ(ForegroundOf(comment[0]), "#808080") << comment[0];
    }
    // The older view still draws in blue, but painting it must not write its blue over the user's
    // choice.
    EXPECT_EQ(profile.Int("Colors", "Keyword"), 0x0000FF);
}

TEST_F(SampleViewTest, LinesAreColouredByTheAssemblerParserWithStatesCarriedAcrossLines)
{
    // The lines include a block comment that runs over two lines, a quote left open at the end of
    // a line, and an empty line: the places where a state wrongly carried or wrongly dropped would
    // change the next line's runs.
    const std::vector<std::string> lines = {
        "start:\tld a,0x1F ; first", "/* a block", "   still */ nop", "%define WIDTH 32", "\tdb \"it's\", 'x", "", "\tret",
    };
    std::string text;
    for (const std::string& line : lines)
        text += (text.empty() ? "" : "\n") + line;
    CTestDocument doc(text);
    CSampleHarness h(&doc);

    // Two states run side by side: dwExpected comes from the parser helper, dwState from the
    // view's own previous result. An error in the view's state is thus carried on into its
    // following lines, as it would be in use.
    uint32_t dwExpected = 0;
    uint32_t dwState = 0;
    for (int nLine = 0; nLine < int(lines.size()); ++nLine) {
        SCOPED_TRACE("line " + std::to_string(nLine));
        const ParsedLine expected = ParseWithRuns(lines[size_t(nLine)], dwExpected);
        // The size grows with the line: 24 characters give 73 entries. The extra one keeps the
        // buffer from being empty for the empty line, so data() is not null there and the call
        // stays different from the one without runs below.
        std::vector<ColorRun> runs(3 * lines[size_t(nLine)].size() + 1);
        int nCount = 0;
        dwState = h.view.ParseLineColors(dwState, nLine, runs.data(), nCount);
        EXPECT_EQ(FormatRuns(runs.data(), nCount), expected.runs);
        EXPECT_EQ(dwState, expected.dwState);
        // Asked without a run buffer, the view must still return the same end state. This call
        // starts from the state before the line, so it has to come before dwExpected is moved on.
        int nNoRuns = 0;
        EXPECT_EQ(h.view.ParseLineColors(dwExpected, nLine, nullptr, nNoRuns), expected.dwState);
        dwExpected = expected.dwState;
    }
}

// ---- Document, buffer and font --------------------------------------------------------------

TEST_F(SampleViewTest, ShowsItsDocumentsBuffer)
{
    CTestDocument doc("org 0x8000\nret");
    CSampleHarness h(&doc);
    EXPECT_EQ(h.view.FindTextBuffer(), &doc.m_buffer);
    EXPECT_EQ(h.view.GetBuffer(), &doc.m_buffer);
    EXPECT_EQ(h.view.CountLines(), 2);
}

TEST_F(SampleViewTest, WithoutADocumentHasNoBufferButStillItsSettings)
{
    // Both values differ from what a view has without settings (blue keywords, option off), so the
    // checks below pass only if the settings are read even without a document.
    SetColor("Keyword", 0x0000FF);
    profile.m_ints[{"Settings", "BSASOL"}] = 1;
    CSampleHarness h(nullptr);
    EXPECT_EQ(h.view.FindTextBuffer(), nullptr);
    EXPECT_EQ(h.view.GetBuffer(), nullptr);
    EXPECT_EQ(h.view.ColorFor(CI_KEYWORD), RGB(255, 0, 0));
    EXPECT_TRUE(h.view.GetBackspaceStopsAtLineStart());
}

TEST_F(SampleViewTest, EveryViewThatOpensMakesTheBufferWritable)
{
    CTestDocument doc("ld a,b");
    doc.m_buffer.SetReadOnly(true);  // the file was loaded without write permission
    CSampleHarness first(&doc);
    EXPECT_FALSE(doc.m_buffer.IsReadOnly());
    EXPECT_TRUE(first.view.CanEdit());

    // The read-only flag belongs to the buffer both views share, so opening the second view lifts
    // it for the first one as well.
    doc.m_buffer.SetReadOnly(true);  // the user chose Read Only
    CSampleHarness second(&doc);
    EXPECT_FALSE(doc.m_buffer.IsReadOnly());
}

TEST_F(SampleViewTest, TakesItsDocumentsFontForDrawing)
{
    // Both views are open at the same time with different fonts, 16 and 20 high, so a font shared
    // between views would show up in one of them.
    CTestDocument courier("ld a,b");
    CTestDocument other("ld a,b");
    other.m_font.lfHeight = 20;
    other.m_font.SetFaceName("DejaVu Sans Mono");
    CSampleHarness first(&courier);
    CSampleHarness second(&other);

    for (auto [pHarness, pDoc] : {std::pair{&first, &courier}, std::pair{&second, &other}}) {
        const std::string wanted = Describe(pDoc->m_font);
        SCOPED_TRACE(wanted);
        EXPECT_EQ(Describe(pHarness->view.GetViewFont()), wanted);
        pHarness->PaintedRunsOf("ld");
        // The window is asked for the document's font, and from then on for no other: the
        // text view's own font may come only before it.
        const std::vector<LOGFONT>& asked = pHarness->wnd.m_fontsAsked;
        // Finds the first request for the document's font; requests before it are ignored, those
        // from there on must all be the same. The assertion stops the test if there was none.
        auto it = std::find_if(asked.begin(), asked.end(), [&](const LOGFONT& lf) { return Describe(lf) == wanted; });
        ASSERT_NE(it, asked.end());
        for (; it != asked.end(); ++it)
            EXPECT_EQ(Describe(*it), wanted);
    }
    EXPECT_EQ(Describe(DocumentDefaultFont()), "Courier New h16 w400 cs204");
}

// ---- Backspace at start of line -------------------------------------------------------------

struct BackspaceSetting {
    // An absent value and a stored 0 are separate cases, though both leave the option off.
    std::optional<int> stored;  // the value "BSASOL", or none
    bool bStops;
};

TEST_F(SampleViewTest, BackspaceOptionComesFromTheSettings)
{
    // Any value other than 0 switches the option on, including 2 and -1.
    const BackspaceSetting kCases[] = {{std::nullopt, false}, {0, false}, {1, true}, {2, true}, {-1, true}};
    for (const BackspaceSetting& c : kCases) {
        SCOPED_TRACE(c.stored ? "BSASOL=" + std::to_string(*c.stored) : std::string("no BSASOL"));
        // The cases share one profile, so the previous case's value has to go before this one is
        // set up.
        profile.m_ints.erase({"Settings", "BSASOL"});
        if (c.stored)
            profile.m_ints[{"Settings", "BSASOL"}] = *c.stored;
        CTestDocument doc("l0\nl1\nl2\nl3\nl4\nl5");
        CSampleHarness h(&doc);
        EXPECT_EQ(h.view.GetBackspaceStopsAtLineStart(), c.bStops);

        // Backspace at (0, 5): joins line 5 to line 4, or does nothing.
        h.view.PlaceCaret(CPoint(0, 5));
        // An empty selection at the caret, so that Backspace has no selected text to delete and
        // acts on the line start.
        h.view.SetSelRange(CPoint(0, 5), CPoint(0, 5));
        h.Command(CMD_DELETE_BACK);
        if (c.bStops) {
            EXPECT_EQ(BufferText(doc.m_buffer), "l0\nl1\nl2\nl3\nl4\nl5");
            EXPECT_EQ(h.view.CaretPosition(), CPoint(0, 5));
        } else {
            EXPECT_EQ(BufferText(doc.m_buffer), "l0\nl1\nl2\nl3\nl4l5");
            EXPECT_EQ(h.view.CaretPosition(), CPoint(2, 4));
        }
    }
}

TEST_F(SampleViewTest, MenuItemTogglesTheOptionIsCheckedWhileBackspaceJoinsAndStoresTheChoice)
{
    CTestDocument doc("a\nb");
    CSampleHarness h(&doc);
    // Drops the writes made while the view opened, so that the comparisons below see only what a
    // menu refresh stores.
    profile.TakeWrites();

    CCmdUI ui = h.UpdateItem(CMD_BACKSPACE_AT_LINE_START);
    // The check mark is the reverse of the option: checked means Backspace joins lines, which is
    // stored as BSASOL=0.
    EXPECT_EQ(ui.m_nCheck, 1);
    EXPECT_TRUE(ui.m_bEnabled);
    EXPECT_EQ(profile.TakeWrites(), std::vector<std::string>{"Settings/BSASOL=0"});

    h.Command(CMD_BACKSPACE_AT_LINE_START);
    EXPECT_TRUE(h.view.GetBackspaceStopsAtLineStart());
    EXPECT_TRUE(profile.TakeWrites().empty()) << "the choice is stored when the menu is refreshed";
    ui = h.UpdateItem(CMD_BACKSPACE_AT_LINE_START);
    EXPECT_EQ(ui.m_nCheck, 0);
    EXPECT_EQ(profile.TakeWrites(), std::vector<std::string>{"Settings/BSASOL=1"});

    h.Command(CMD_BACKSPACE_AT_LINE_START);
    EXPECT_FALSE(h.view.GetBackspaceStopsAtLineStart());
    ui = h.UpdateItem(CMD_BACKSPACE_AT_LINE_START);
    EXPECT_EQ(ui.m_nCheck, 1);
    EXPECT_EQ(profile.TakeWrites(), std::vector<std::string>{"Settings/BSASOL=0"});
}

TEST_F(SampleViewTest, OptionBelongsToEachViewAndTheLastRefreshedViewDecidesForLaterOnes)
{
    CTestDocument doc("a\nb");
    CSampleHarness first(&doc);
    CSampleHarness second(&doc);

    first.Command(CMD_BACKSPACE_AT_LINE_START);
    EXPECT_TRUE(first.view.GetBackspaceStopsAtLineStart());
    EXPECT_FALSE(second.view.GetBackspaceStopsAtLineStart());

    // Each refresh stores the option of the view it is sent to: the first writes 1, the second
    // overwrites it with 0, and refreshing the first again brings back 1, which the third view
    // then reads.
    first.UpdateItem(CMD_BACKSPACE_AT_LINE_START);
    second.UpdateItem(CMD_BACKSPACE_AT_LINE_START);
    EXPECT_EQ(profile.Int("Settings", "BSASOL"), 0);
    first.UpdateItem(CMD_BACKSPACE_AT_LINE_START);
    EXPECT_EQ(profile.Int("Settings", "BSASOL"), 1);

    CSampleHarness third(&doc);
    EXPECT_TRUE(third.view.GetBackspaceStopsAtLineStart());
    EXPECT_FALSE(second.view.GetBackspaceStopsAtLineStart()) << "an open view is not told";
}

// ---- Context menu ---------------------------------------------------------------------------

TEST_F(SampleViewTest, ContextMenuDoesNothing)
{
    CTestDocument doc("ld a,b\nret");
    CSampleHarness h(&doc);
    // The caret and a selection of two characters are set away from the start, so that a menu
    // handler moving or dropping either would be noticed.
    h.view.PlaceCaret(CPoint(3, 0));
    h.view.SetSelRange(CPoint(1, 0), CPoint(3, 0));
    // Setting up may have logged calls and stored colours; both records are emptied so that
    // anything found later comes from OnContextMenu.
    h.wnd.ClearLog();
    profile.TakeWrites();

    h.view.OnContextMenu(CPoint(40, 8));

    // The message is evaluated only when the check fails, and then the log has at least one entry,
    // so front() is valid.
    EXPECT_TRUE(h.wnd.m_log.empty()) << h.wnd.m_log.front();
    EXPECT_TRUE(profile.TakeWrites().empty());
    EXPECT_EQ(BufferText(doc.m_buffer), "ld a,b\nret");
    EXPECT_EQ(h.view.CaretPosition(), CPoint(3, 0));
    CPoint ptFirst, ptLast;
    h.view.GetSelRange(ptFirst, ptLast);
    EXPECT_EQ(ptFirst, CPoint(1, 0));
    EXPECT_EQ(ptLast, CPoint(3, 0));
}

}  // namespace
