// The assembler view's tooltips against the fake platform: what the pointer resting on a word
// shows (a mnemonic's help, a label's definition in the document or an included file, a number's
// value) and where it shows nothing; the half-second wait; F1 at the caret.
#include "asmview/SampleView.h"

#include "res/Accelerators.h"
#include "res/Resource.h"
#include "tests/asmview/TestDocument.h"
#include "tests/support/CaseName.h"
#include "tests/support/FakePlatform.h"
#include "tests/support/MemoryProfile.h"
#include "tests/support/TempDir.h"
#include "z80/LabelIndex.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

namespace {

using kxtest::PrintTo;

// A document with a file in a folder of its own and the labels of its include tree; the files
// it includes are read from that folder, or taken from pOpenInclude when that is "open".
class CHelpDocument : public CTestDocument {
public:
    CHelpDocument(std::string_view text, std::string strPath) : CTestDocument(text), m_strPath(std::move(strPath)) {}

    CLabelIndex* GetLabelIndex() override { return &m_index; }
    std::string GetSourcePath() override { return m_strPath; }
    std::unique_ptr<CIncludedLabels> MakeIncludedLabels() override
    {
        return std::make_unique<CIncludedLabels>([this](const std::string& strPath) -> CLabelIndex* {
            return m_pOpenInclude && strPath == m_strOpenIncludePath ? &m_pOpenInclude->m_index : nullptr;
        });
    }

    CLabelIndex m_index{m_buffer};
    std::string m_strPath;
    CHelpDocument* m_pOpenInclude = nullptr;
    std::string m_strOpenIncludePath;
};

// The view in a fake window; the pointer rests where a caret in the text would stand.
struct CHelpHarness {
    CFakeWindow wnd;
    CSampleView view;

    explicit CHelpHarness(CTextDocument* pDocument)
    {
        view.SetDocument(pDocument);
        view.SetWindow(&wnd);
        view.OnCreate();
        view.OnInitialUpdate();
        view.OnSize(640, 480);
    }
    ~CHelpHarness() { view.OnDestroy(); }

    // The pointer moves to a client point and stays there until the help timer fires.
    void RestAt(const CPoint& pt)
    {
        wnd.m_ptMouse = pt;
        view.OnMouseMove(pt);
        ASSERT_EQ(wnd.m_timers[CSampleView::HELP_TIMER_ID], CSampleView::HELP_DELAY_MS);
        view.OnTimer(CSampleView::HELP_TIMER_ID);
    }
    // Inside the cell of a character.
    CPoint PointOf(int nLine, int nChar)
    {
        const CPoint pt = view.TextPosToPoint(CPoint(nChar, nLine));
        return CPoint(pt.x + 3, pt.y + 5);
    }
    std::string Shown() const { return wnd.m_toolTip.m_bShown ? wnd.m_toolTip.m_strText : std::string("(none)"); }
};

// The text with | where the pointer rests; the line of the | is the one hovered.
struct HoverCase {
    const char* name;
    const char* pszText;
    const char* pszShown;  // "(none)" for no tooltip
};

const char* const kIncludeText = "; constants\nscreen equ 4000h\nstart:\tld a,1 ; entry\n.loop:\tjr .loop\n";

const HoverCase kHoverCases[] = {
    {"mnemonic", "\tdj|nz loop\nloop:",
     "djnz e\n2 bytes, 13/8 T-states\nFlags (S Z H P/V N C): - - - - - -\nB ← B-1, if B ≠ 0: PC ← PC+e"},
    {"first_letter_of_mnemonic", "\t|ret z", "ret cc\n1 byte, 11/5 T-states\nFlags (S Z H P/V N C): - - - - - -\n"
                                              "if cc: PC ← (SP), SP ← SP+2"},
    {"label_in_include", "%include \"defs.inc\"\n\tjp st|art", "start: ld a,1 ; entry\ndefs.inc, line 3"},
    {"equ_in_include", "%include \"defs.inc\"\n\tld hl,scr|een", "screen equ 4000h\ndefs.inc, line 2"},
    {"local_label_in_document", "main:\n.loop:\tnop\n\tjr .lo|op", ".loop: nop\nmain.kas, line 2"},
    {"label_defined_here", "|main:\tnop", "main: nop\nmain.kas, line 1"},
    {"number", "\tld a,0f|fh", "0FFh = 255 = 11111111b"},
    {"decimal", "\tld b,1|00", "64h = 100 = 1100100b"},
    {"unknown_label", "\tjp nowh|ere", "(none)"},
    {"include_local_not_seen", "%include \"defs.inc\"\n\tjr .lo|op", "(none)"},
    {"register", "\tld |a,1", "(none)"},
    {"comment", "\tnop ; dj|nz loop", "(none)"},
    {"string", "\tdb \"dj|nz\"", "(none)"},
    {"pair_load", "\tl|d bc,de", "(none)"},
    {"punctuation", "\tld a|,1", "(none)"},
    {"blank_before", "\t|  nop", "(none)"},
};

class SampleViewHover : public testing::TestWithParam<HoverCase> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(WriteFileBytes(dir.Path() + "/defs.inc", kIncludeText));
    }
    CRecordingProfile profile;
    CProfileScope scope{profile};
    CTempDir dir;
};

TEST_P(SampleViewHover, ShowsWhatIsSure)
{
    std::string strText = GetParam().pszText;
    const size_t nAt = strText.find('|');
    strText.erase(nAt, 1);
    const int nLine = int(std::count(strText.begin(), strText.begin() + long(nAt), '\n'));
    const size_t nLineStart = nLine == 0 ? 0 : strText.rfind('\n', nAt - 1) + 1;
    CHelpDocument doc(strText, dir.Path() + "/main.kas");
    CHelpHarness h(&doc);
    h.RestAt(h.PointOf(nLine, int(nAt - nLineStart)));
    EXPECT_EQ(h.Shown(), GetParam().pszShown);
}

INSTANTIATE_TEST_SUITE_P(Words, SampleViewHover, testing::ValuesIn(kHoverCases));

class SampleViewHelp : public testing::Test {
protected:
    CRecordingProfile profile;
    CProfileScope scope{profile};
    CTempDir dir;
};

TEST_F(SampleViewHelp, AnOpenIncludedFileGivesItsUnsavedLine)
{
    ASSERT_TRUE(WriteFileBytes(dir.Path() + "/defs.inc", kIncludeText));
    CHelpDocument include("; changed, not saved\n\nstart:\tld a,2\n", dir.Path() + "/defs.inc");
    CHelpDocument doc("%include \"defs.inc\"\n\tjp start", dir.Path() + "/main.kas");
    doc.m_pOpenInclude = &include;
    doc.m_strOpenIncludePath = dir.Path() + "/defs.inc";
    CHelpHarness h(&doc);
    h.RestAt(h.PointOf(1, 6));
    EXPECT_EQ(h.Shown(), "start: ld a,2\ndefs.inc, line 3");
}

TEST_F(SampleViewHelp, OnlyAPointerThatRestsShowsIt)
{
    CTestDocument doc("\tdjnz loop\nloop:");
    CHelpHarness h(&doc);
    const CPoint pt = h.PointOf(0, 2);
    h.wnd.m_ptMouse = pt;
    h.view.OnMouseMove(pt);
    // Moved on before the half second was over: the wait starts again, and the old one shows nothing.
    h.wnd.m_ptMouse = h.PointOf(0, 7);
    h.view.OnTimer(CSampleView::HELP_TIMER_ID);
    EXPECT_EQ(h.Shown(), "(none)");
    EXPECT_FALSE(h.wnd.m_timers.contains(CSampleView::HELP_TIMER_ID));
    // Past the end of the line and in the margin nothing is under the pointer.
    h.RestAt(CPoint(h.PointOf(0, 9).x + 40, 5));
    EXPECT_EQ(h.Shown(), "(none)");
    h.RestAt(CPoint(4, 5));
    EXPECT_EQ(h.Shown(), "(none)");
    // With a button down a selection is being made.
    h.wnd.m_keysDown[VK_LBUTTON] = true;
    h.RestAt(pt);
    EXPECT_EQ(h.Shown(), "(none)");
    h.wnd.m_keysDown.erase(VK_LBUTTON);
    h.RestAt(h.PointOf(0, 3));
    EXPECT_TRUE(h.Shown().starts_with("djnz e\n"));
    // Below the pointer's line, and kept while the pointer stays on the word.
    EXPECT_EQ(h.wnd.m_toolTip.m_ptAt.y, 16 + 2);
    const CPoint ptWordStart = h.view.TextPosToPoint(CPoint(1, 0));
    const CPoint ptWordEnd = h.view.TextPosToPoint(CPoint(5, 0));
    EXPECT_EQ(h.wnd.m_toolTip.m_rcKeep, CRect(ptWordStart.x, 0, ptWordEnd.x, 16));
}

TEST_F(SampleViewHelp, F1ShowsTheWordAtTheCaretOrSaysThereIsNone)
{
    CTestDocument doc("\tdjnz loop\nloop:\tld a,31\n; djnz");
    CHelpHarness h(&doc);
    CCmdUI ui(CMD_INSTRUCTION_HELP);
    ASSERT_TRUE(h.view.OnCmdMsg(CMD_INSTRUCTION_HELP, &ui));
    EXPECT_TRUE(ui.m_bEnabled);
    // The caret just after the mnemonic still names it.
    h.view.PlaceCaret(CPoint(5, 0));
    h.view.OnCmdMsg(CMD_INSTRUCTION_HELP, nullptr);
    EXPECT_TRUE(h.Shown().starts_with("djnz e\n2 bytes, 13/8 T-states\n"));
    EXPECT_EQ(h.wnd.m_toolTip.m_ptAt, CPoint(h.view.TextPosToPoint(CPoint(5, 0)).x, 16 + 2));
    h.view.PlaceCaret(CPoint(13, 1));
    h.view.OnCmdMsg(CMD_INSTRUCTION_HELP, nullptr);
    EXPECT_EQ(h.Shown(), "1Fh = 31 = 11111b");
    h.view.PlaceCaret(CPoint(4, 2));
    h.wnd.ClearLog();
    h.view.OnCmdMsg(CMD_INSTRUCTION_HELP, nullptr);
    EXPECT_EQ(h.Shown(), "(none)");
    EXPECT_EQ(h.wnd.LogOf("status "), std::vector<std::string>{"status Nothing known of the word at the caret."});
}

}  // namespace
