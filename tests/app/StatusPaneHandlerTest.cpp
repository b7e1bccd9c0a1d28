// The text view's two status panes on their own: the caret's line and character counted from 1,
// and the buffer's line-ending style, through the view's command map as the status bar asks.
#include "res/Resource.h"
#include "tests/support/CaseName.h"
#include "tests/support/ViewHarness.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using kxtest::PrintTo;

// A pane while its update handler runs: starts enabled, as the status bar starts it.
class CRecordingPaneUI : public CCmdUI {
public:
    explicit CRecordingPaneUI(unsigned nID) : CCmdUI(nID) { m_bEnabled = true; }
    void SetText(std::string_view text) override { m_text = std::string(text); }
    // Has no value until a handler calls SetText, and an optional without a value is not equal to
    // "", so a pane set to an empty text is told apart from one never set.
    std::optional<std::string> m_text;
};

// Sends the pane's id and a fresh recorder through the view's OnCmdMsg and returns what the
// handler left in it. An id that no handler takes fails here with its number, and the caller's own
// checks still run.
CRecordingPaneUI AskPane(CView& view, unsigned nID)
{
    CRecordingPaneUI ui(nID);
    EXPECT_TRUE(view.OnCmdMsg(nID, &ui)) << nID;
    return ui;
}

struct PositionCase {
    const char* pszName;
    const char* pszText;
    CPoint ptCaret;  // character, line
    const char* pszPane;
};

const PositionCase kPositionCases[] = {
    {"start_of_text", "ld a,1\nret", CPoint(0, 0), "Ln 1, Col 1"},
    // A tab is one character however wide it is drawn.
    {"after_a_leading_tab", "a\nb\n\tab", CPoint(1, 2), "Ln 3, Col 2"},
    {"end_of_a_line", "one\ntwo\nthree", CPoint(5, 2), "Ln 3, Col 6"},
};

class PositionPaneTest : public testing::TestWithParam<PositionCase> {};

TEST_P(PositionPaneTest, ShowsTheCaretsLineAndCharacterFromOne)
{
    const PositionCase& c = GetParam();
    CViewHarness<> h(c.pszText);
    // Set directly, so no movement command can adjust the caret before the handler reads it.
    h.view.m_ptCaret = c.ptCaret;
    const CRecordingPaneUI ui = AskPane(h.view, IND_POSITION);
    EXPECT_EQ(ui.m_text, c.pszPane);
    EXPECT_TRUE(ui.m_bEnabled);
}

INSTANTIATE_TEST_SUITE_P(Caret, PositionPaneTest, testing::ValuesIn(kPositionCases),
                         [](const testing::TestParamInfo<PositionCase>& info) { return info.param.pszName; });

TEST(PositionPane, FollowsTheCaretAsItMoves)
{
    std::string text;
    for (int i = 0; i < 120; ++i)
        text += "\tld a,(ix+" + std::to_string(i) + ")\n";
    CViewHarness<> h(text);
    for (int i = 0; i < 109; ++i)
        h.Command(CMD_LINE_DOWN);
    h.Command(CMD_LINE_END);
    EXPECT_EQ(AskPane(h.view, IND_POSITION).m_text, "Ln 110, Col 15");
    h.Command(CMD_HOME);
    EXPECT_EQ(AskPane(h.view, IND_POSITION).m_text, "Ln 110, Col 2");
}

// The position needs only the caret, so this pane stays enabled where the line-ending pane is
// emptied and disabled.
TEST(PositionPane, IsFilledEvenWithoutABuffer)
{
    CTestView<> view;
    const CRecordingPaneUI ui = AskPane(view, IND_POSITION);
    EXPECT_EQ(ui.m_text, "Ln 1, Col 1");
    EXPECT_TRUE(ui.m_bEnabled);
}

struct EolCase {
    const char* pszName;
    EolStyle style;
    const char* pszPane;
    bool bEnabled;
};

// The automatic style names no line ending to show, so its pane is empty and disabled.
const EolCase kEolCases[] = {
    {"dos", EOL_DOS, "DOS", true},
    {"unix", EOL_UNIX, "UNIX", true},
    {"mac", EOL_MAC, "MAC", true},
    {"automatic", EOL_AUTOMATIC, "", false},
};

class EolPaneTest : public testing::TestWithParam<EolCase> {};

TEST_P(EolPaneTest, NamesTheBuffersStyle)
{
    const EolCase& c = GetParam();
    CViewHarness<> h("ld a,1\nret", 640, 480, c.style);
    const CRecordingPaneUI ui = AskPane(h.view, IND_EOL_STYLE);
    EXPECT_EQ(ui.m_text, c.pszPane);
    EXPECT_EQ(ui.m_bEnabled, c.bEnabled);
}

INSTANTIATE_TEST_SUITE_P(Styles, EolPaneTest, testing::ValuesIn(kEolCases),
                         [](const testing::TestParamInfo<EolCase>& info) { return info.param.pszName; });

TEST(EolPane, IsEmptyAndDisabledWithoutABuffer)
{
    CTestView<> view;
    const CRecordingPaneUI ui = AskPane(view, IND_EOL_STYLE);
    EXPECT_EQ(ui.m_text, "");
    EXPECT_FALSE(ui.m_bEnabled);
}

}  // namespace
