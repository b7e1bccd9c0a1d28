// Completion in the assembler view against the fake platform: Ctrl+Space with one match and with
// several, the list that opens by itself after three characters of code (and not in comments or
// strings), filtering as the word changes, the keys of the open list, the popup it drives, and
// the insertion as one undo step.
#include "asmview/SampleView.h"
#include "asmview/WordCompletion.h"

#include "res/Accelerators.h"
#include "res/Resource.h"
#include "tests/asmview/TestDocument.h"
#include "tests/support/CaseName.h"
#include "tests/support/FakePlatform.h"
#include "tests/support/MemoryProfile.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using kxtest::PrintTo;

// A popup that logs what the view asks of it into the window's log.
class CLogPopup : public CPopupList {
public:
    // Log and source are kept as references, so the window that owns the log has to outlive the
    // popup.
    CLogPopup(std::vector<std::string>& log, CPopupListSource& source) : m_log(log), m_source(source) {}
    void Show(const CRect& rcAnchor) override
    {
        m_bVisible = true;
        m_log.push_back("show " + FakeRect(rcAnchor) + " rows " + std::to_string(m_source.PopupRowCount()));
    }
    void Hide() override
    {
        // Only a popup that is showing logs its hiding. A repeated Hide leaves no entry, so the
        // tests can compare the whole log exactly.
        if (m_bVisible)
            m_log.push_back("hide");
        m_bVisible = false;
    }
    bool IsVisible() const override { return m_bVisible; }
    void SetCurrentRow(int nRow) override { m_log.push_back("row " + std::to_string(nRow)); }
    // Three rows make a page for Page Up and Page Down, which lets a list of five rows show both a
    // full page step and one cut short.
    int VisibleRowCount() const override { return 3; }

    std::vector<std::string>& m_log;
    CPopupListSource& m_source;
    bool m_bVisible = false;
};

class CPopupWindow : public CFakeWindow {
public:
    std::unique_ptr<CPopupList> CreatePopupList(CPopupListSource& source) override
    {
        return std::make_unique<CLogPopup>(m_popupLog, source);
    }
    // Taking the log also empties it, so each call returns just what was logged since the call
    // before.
    std::vector<std::string> TakePopupLog() { return std::exchange(m_popupLog, {}); }
    std::vector<std::string> m_popupLog;
};

class WordCompletionTest : public testing::Test {
protected:
    // Document and window are attached before OnCreate, and the size comes last. Call it once per
    // test, before any other helper: a second call would free the document the view was given
    // first.
    void Open(std::string_view text)
    {
        m_pDoc = std::make_unique<CTestDocument>(text);
        m_view.SetDocument(m_pDoc.get());
        m_view.SetWindow(&m_wnd);
        m_view.OnCreate();
        m_view.OnInitialUpdate();
        m_view.OnSize(640, 480);
        m_bOpen = true;
    }
    void TearDown() override
    {
        // OnDestroy runs here, while the window and the document still exist, and only if Open has
        // run the matching OnCreate.
        if (m_bOpen)
            m_view.OnDestroy();
    }
    // A tab comes as the Tab key, as from the keyboard.
    void Type(std::string_view text)
    {
        // The cast to unsigned char keeps bytes above 0x7F from turning negative where char is
        // signed.
        for (const char c : text)
            if (c == '\t')
                Key(VK_TAB);
            else
                m_view.OnChar(static_cast<unsigned char>(c));
    }
    // The result is dropped and no character message follows, so a test that needs the character
    // of a key sends it through OnChar itself.
    void Key(unsigned vk, unsigned fModifiers = 0) { m_view.PreTranslateKey(vk, fModifiers); }
    void CtrlSpace() { Key(VK_SPACE, FCONTROL); }
    std::string Line(int nLine) { return std::string(m_view.LineTextAt(nLine), size_t(m_view.LineLengthAt(nLine))); }
    CWordCompletion& Completion() { return m_view.Completion(); }
    std::vector<std::string> Shown()
    {
        std::vector<std::string> names;
        for (int n = 0; n < Completion().List().Count(); ++n)
            names.emplace_back(Completion().List().Name(n));
        return names;
    }

    // Members are destroyed in reverse order: the view goes first, then the document, the window
    // and the profile it was set up with.
    CRecordingProfile m_profile;
    CProfileScope m_scope{m_profile};
    CPopupWindow m_wnd;
    std::unique_ptr<CTestDocument> m_pDoc;
    CSampleView m_view;
    bool m_bOpen = false;
};

TEST_F(WordCompletionTest, CtrlSpaceWithOneMatchInsertsAtOnceAsOneUndoStep)
{
    Open("target_label:\tret\n\tcall targ");
    m_view.GoToLineTextStart(1);
    Key(VK_END);
    CtrlSpace();
    EXPECT_FALSE(Completion().IsOpen());
    EXPECT_EQ(Line(1), "\tcall target_label");
    // Columns count characters and the tab is one of them: 1 + 5 for "call " + 12 for the label =
    // 18.
    EXPECT_EQ(m_view.CaretPosition(), CPoint(18, 1));
    EXPECT_TRUE(m_wnd.TakePopupLog().empty()) << "nothing was shown";

    // One undo must bring back "targ" itself; if removing the word and inserting the label were
    // separate steps, the line would stop halfway.
    m_view.OnCmdMsg(ID_EDIT_UNDO, nullptr);
    EXPECT_EQ(Line(1), "\tcall targ");
}

TEST_F(WordCompletionTest, CtrlSpaceListsTheMatchesAndEnterInsertsTheCurrentOne)
{
    Open("target_label:\tret\ntarget_io:\tret\n\tcall TAR");
    m_view.GoToLineTextStart(2);
    Key(VK_END);
    CtrlSpace();
    ASSERT_TRUE(Completion().IsOpen());
    // The order is by name, not by place in the text, and the typed capitals match the lower-case
    // labels.
    EXPECT_EQ(Shown(), (std::vector<std::string>{"target_io", "target_label"}));
    // Under the word: its first character at column 6 of row 2 (8 × 16 cells, after the margin).
    const std::vector<std::string> log = m_wnd.TakePopupLog();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_TRUE(log[0].starts_with("show ")) << log[0];
    EXPECT_TRUE(log[0].ends_with(" rows 2")) << log[0];

    Key(VK_DOWN);
    EXPECT_EQ(Completion().CurrentRow(), 1);
    Key(VK_RETURN);
    EXPECT_FALSE(Completion().IsOpen());
    EXPECT_EQ(Line(2), "\tcall target_label");
    // The show entry was taken out above, so only the move to row 1 and the closing remain.
    EXPECT_EQ(m_wnd.TakePopupLog(), (std::vector<std::string>{"row 1", "hide"}));
}

TEST_F(WordCompletionTest, ArrowAndPageKeysStayInTheListAndTabInserts)
{
    // The typed "_x" stands at the end of each label, so the match is not limited to the start of
    // a name.
    Open("a1_x:\na2_x:\na3_x:\na4_x:\na5_x:\n\tjp _x");
    m_view.GoToLineTextStart(5);
    Key(VK_END);
    CtrlSpace();
    ASSERT_EQ(Completion().List().Count(), 5);
    // From row 0 a page of 3 leads to row 3; the next would lead to row 6 and is held at 4, the
    // last of five rows.
    Key(VK_NEXT);
    EXPECT_EQ(Completion().CurrentRow(), 3);
    Key(VK_NEXT);
    EXPECT_EQ(Completion().CurrentRow(), 4) << "stops at the last row";
    Key(VK_UP);
    // Up went from row 4 to 3, and a page back from there is exactly row 0.
    Key(VK_PRIOR);
    EXPECT_EQ(Completion().CurrentRow(), 0);
    Key(VK_UP);
    EXPECT_EQ(Completion().CurrentRow(), 0);
    EXPECT_EQ(m_view.CaretPosition(), CPoint(6, 5)) << "the caret did not move";
    // Row 1 is a2_x, so the result shows that Tab takes the current row and not the first one.
    Key(VK_DOWN);
    Key(VK_TAB);
    EXPECT_EQ(Line(5), "\tjp a2_x");
}

TEST_F(WordCompletionTest, EscClosesAndLeavesTheText)
{
    Open("target_label:\tret\ntarget_io:\tret\n\tcall targ");
    m_view.GoToLineTextStart(2);
    Key(VK_END);
    CtrlSpace();
    ASSERT_TRUE(Completion().IsOpen());
    Key(VK_ESCAPE);
    EXPECT_FALSE(Completion().IsOpen());
    EXPECT_EQ(Line(2), "\tcall targ");
    // Closed, Enter is a line break again.
    Key(VK_RETURN);
    // The line break comes from the character, after the key has been offered to the view; the
    // text goes from three lines to four.
    m_view.OnChar(13);
    EXPECT_EQ(m_view.CountLines(), 4);
}

TEST_F(WordCompletionTest, TypingFiltersAndBackspaceWidensAgain)
{
    Open("draw_sprite:\tret\ndraw_screen:\tret\n\t");
    m_view.GoToLineTextStart(2);
    Key(VK_END);
    Type("call dra");
    ASSERT_TRUE(Completion().IsOpen()) << "opened by itself at the third character";
    EXPECT_EQ(Shown(), (std::vector<std::string>{"draw_screen", "draw_sprite"}));
    Type("w_sp");
    EXPECT_EQ(Shown(), (std::vector<std::string>{"draw_sprite"}));
    // Two steps back turn "draw_sp" into "draw_", which fits both labels again.
    Key(VK_BACK);
    Key(VK_BACK);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"draw_screen", "draw_sprite"}));
    Type("xyz");
    EXPECT_FALSE(Completion().IsOpen()) << "nothing matches";
}

TEST_F(WordCompletionTest, TheListClosesWhenTheCaretLeavesTheWordOnAClickOrAScroll)
{
    Open("draw_sprite:\tret\ndraw_screen:\tret\n\t");
    m_view.GoToLineTextStart(2);
    Key(VK_END);
    Type("call dra");
    ASSERT_TRUE(Completion().IsOpen());
    Type(",");
    EXPECT_FALSE(Completion().IsOpen());

    // The comma ended the old word, so the three characters are counted afresh from here.
    Type("dra");
    ASSERT_TRUE(Completion().IsOpen());
    Key(VK_HOME);
    EXPECT_FALSE(Completion().IsOpen());

    Key(VK_END);
    CtrlSpace();
    ASSERT_TRUE(Completion().IsOpen());
    m_view.OnLButtonDown(CPoint(100, 4));
    EXPECT_FALSE(Completion().IsOpen());

    Key(VK_END);
    CtrlSpace();
    ASSERT_TRUE(Completion().IsOpen());
    m_view.OnVScroll(SB_LINEDOWN, 0);
    EXPECT_FALSE(Completion().IsOpen()) << "the wheel or the bar scrolled the word away";
}

struct AutoOpenCase {
    // Becomes part of the test's name, so it must be unique in the table and hold only letters,
    // digits and underscores.
    const char* name;
    const char* line;  // typed on the last line of the fixture, character by character
    // The state after the last character; a list that opened and closed again on the way does not
    // count.
    bool bOpen;
};

// The last two rows have three characters yet expect no list, because the word is already a whole
// mnemonic, in either case.
const AutoOpenCase kAutoOpenCases[] = {
    {"operand", "\tcall dra", true},
    {"mnemonic", "\tdjn", true},
    // In column 0 the word defines itself as a label, which is no candidate for it.
    {"first_column", "dra", true},
    {"two_characters", "\tcall dr", false},
    {"line_comment", "\tnop ; dra", false},
    {"string", "\tdb \"dra", false},
    {"number", "\tld a,12h", false},
    {"complete_word", "\tnop", false},
    {"complete_word_in_other_case", "\tNOP", false},
};

class WordCompletionAutoOpenTest : public WordCompletionTest, public testing::WithParamInterface<AutoOpenCase> {};

TEST_P(WordCompletionAutoOpenTest, OpensOnlyWhereCodeStands)
{
    const AutoOpenCase& c = GetParam();
    Open("draw_sprite:\tret\n");
    m_view.GoToLineTextStart(1);
    Type(c.line);
    // Typing must arrive unaltered. Tabs stand only at the start of the lines, since a Tab key
    // with the list open would insert a name.
    ASSERT_EQ(Line(1), c.line);
    EXPECT_EQ(Completion().IsOpen(), c.bOpen);
}

INSTANTIATE_TEST_SUITE_P(Places, WordCompletionAutoOpenTest, testing::ValuesIn(kAutoOpenCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WordCompletionTest, LocalsOfTheCaretsScopeComeFirst)
{
    // The caret stands below second, whose local is .load; "loa" also fits the global load_all,
    // but not .loop.
    Open("first:\n.loop:\tret\nload_all:\tret\nsecond:\n.load:\tret\n\tjr ");
    m_view.GoToLineTextStart(5);
    Key(VK_END);
    Type("loa");
    ASSERT_TRUE(Completion().IsOpen());
    EXPECT_EQ(Shown(), (std::vector<std::string>{".load", "load_all"}));
    // Enter without an arrow key takes row 0, and the typed "loa" gives way to the whole name with
    // its dot.
    Key(VK_RETURN);
    EXPECT_EQ(Line(5), "\tjr .load");
}

TEST_F(WordCompletionTest, AReadOnlyTextIsNotChanged)
{
    Open("target_label:\tret\n\tcall targ");
    m_view.GoToLineTextStart(1);
    Key(VK_END);
    // Set once the caret is in place. The text has a single match, which Ctrl+Space would insert
    // at once if the buffer could be written.
    m_view.GetBuffer()->SetReadOnly(true);
    CtrlSpace();
    EXPECT_EQ(Line(1), "\tcall targ");
}

}  // namespace
