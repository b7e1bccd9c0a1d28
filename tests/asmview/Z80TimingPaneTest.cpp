// The assembler view's timing pane: the sum for the caret's line or the selected lines, and an
// idle pass with nothing changed that does not sum again.
#include "asmview/SampleView.h"
#include "asmview/Z80TimingPane.h"

#include "res/Resource.h"
#include "tests/asmview/TestDocument.h"
#include "tests/support/BufferText.h"
#include "tests/support/FakePlatform.h"
#include "tests/support/MemoryProfile.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The view with its pane's sum count in sight.
class CCountingView : public CSampleView {
public:
    int SumCount() const { return m_timingPane.SumCount(); }
    int64_t BlocksSummed() const { return m_timingPane.BlockSums() ? m_timingPane.BlockSums()->BlocksSummed() : 0; }
};

// A pane item as the status bar's update pass asks the view about it.
class CPaneUI : public CCmdUI {
public:
    CPaneUI() : CCmdUI(IND_TIMING) {}
    void SetText(std::string_view text) override { m_strText = std::string(text); }
    std::string m_strText = "(not set)";
};

class Z80TimingPaneTest : public testing::Test {
protected:
    Z80TimingPaneTest()
    {
        view.SetDocument(&doc);
        view.SetWindow(&wnd);
        view.OnCreate();
        view.OnInitialUpdate();
        view.OnSize(640, 480);
    }
    ~Z80TimingPaneTest() override { view.OnDestroy(); }

    std::string Pane()
    {
        CPaneUI ui;
        EXPECT_TRUE(view.OnCmdMsg(IND_TIMING, &ui));
        EXPECT_TRUE(ui.m_bEnabled);
        return ui.m_strText;
    }
    void Select(CPoint ptFrom, CPoint ptTo)
    {
        view.PlaceCaret(ptTo);
        view.SetSelRange(ptFrom, ptTo);
    }

    CRecordingProfile profile;
    CProfileScope scope{profile};
    CTestDocument doc{"loop:\tld a,(ix+5)   ; 19 T, 3 B\n"
                      "\tdjnz loop        ; 13/8 T, 2 B\n"
                      "\tdb 1,2,3\n"
                      "/* ld a,b\n"
                      "\tnop */ ret z     ; 11/5 T, 1 B\n"
                      "\tcall nz,loop     ; 17/10 T, 3 B\n"
                      "; the end"};
    CFakeWindow wnd;
    CCountingView view;
};

TEST_F(Z80TimingPaneTest, ShowsTheCaretLine)
{
    view.PlaceCaret(CPoint(3, 0));
    EXPECT_EQ(Pane(), "T 19, 3 B");
    view.PlaceCaret(CPoint(0, 1));
    EXPECT_EQ(Pane(), "T 13/8, 2 B");
}

TEST_F(Z80TimingPaneTest, IsEmptyOnALineWithoutAnInstruction)
{
    for (int nLine : {2, 3, 6}) {
        view.PlaceCaret(CPoint(0, nLine));
        EXPECT_EQ(Pane(), "") << "line " << nLine;
    }
}

TEST_F(Z80TimingPaneTest, SumsTheSelectedLines)
{
    // From inside line 0 to inside line 5, upwards or downwards.
    Select(CPoint(4, 0), CPoint(2, 5));
    EXPECT_EQ(Pane(), "T 60/42, 9 B");
    Select(CPoint(2, 5), CPoint(4, 0));
    EXPECT_EQ(Pane(), "T 60/42, 9 B");
    // Starting inside the block comment: the state before the line comes from the view.
    Select(CPoint(0, 4), CPoint(3, 4));
    EXPECT_EQ(Pane(), "T 11/5, 1 B");
}

TEST_F(Z80TimingPaneTest, ASelectionEndingAtColumnZeroLeavesThatLineOut)
{
    Select(CPoint(0, 0), CPoint(0, 1));
    EXPECT_EQ(Pane(), "T 19, 3 B");
    Select(CPoint(0, 1), CPoint(0, 4));
    EXPECT_EQ(Pane(), "T 13/8, 2 B");
}

TEST_F(Z80TimingPaneTest, AnIdlePassWithNothingChangedDoesNotSumAgain)
{
    Select(CPoint(0, 0), CPoint(0, 6));
    const std::string strFirst = Pane();
    const int nSums = view.SumCount();
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(Pane(), strFirst);
    EXPECT_EQ(view.SumCount(), nSums);

    // An edit sums again, and the pane shows the new text.
    int nEndLine = 0, nEndChar = 0;
    doc.m_buffer.InsertString(nullptr, 2, 0, "\tnop\r\n", nEndLine, nEndChar);
    Select(CPoint(0, 0), CPoint(0, 7));
    EXPECT_EQ(Pane(), "T 64/46, 10 B");
    EXPECT_EQ(view.SumCount(), nSums + 1);
    // A new range sums again too.
    Select(CPoint(0, 2), CPoint(0, 2));
    EXPECT_EQ(Pane(), "T 4, 1 B");
    EXPECT_EQ(view.SumCount(), nSums + 2);
}

// Shift+Down and Shift+Up on a selection of the whole of a long text: the figures are those of a
// full recount, and no block of lines is read again until the text changes, then only the one
// that changed.
TEST(Z80TimingPaneLongText, MovingTheEndOfAWholeTextSelectionReadsNoBlockAgain)
{
    std::string strText;
    for (int n = 0; n < 20000; ++n)
        strText += n % 7 ? "\tnop\n" : "\tdjnz $\n";
    CRecordingProfile profile;
    CProfileScope scope{profile};
    CTestDocument doc{strText};
    CFakeWindow wnd;
    CCountingView view;
    view.SetDocument(&doc);
    view.SetWindow(&wnd);
    view.OnCreate();
    view.OnInitialUpdate();
    view.OnSize(640, 480);
    auto pane = [&] {
        CPaneUI ui;
        EXPECT_TRUE(view.OnCmdMsg(IND_TIMING, &ui));
        return ui.m_strText;
    };
    auto select = [&](int nLastLine) {
        view.PlaceCaret(CPoint(0, nLastLine));
        view.SetSelRange(CPoint(0, 0), CPoint(0, nLastLine));
    };
    const int nLines = doc.m_buffer.LineCount();
    select(nLines - 1);
    EXPECT_EQ(pane(), FormatZ80Sum(SumZ80Lines(doc.m_buffer, 0, nLines - 2, 0)));
    const int64_t nFilled = view.BlocksSummed();
    for (int k = 1; k <= 30; ++k) {
        select(nLines - 1 - k % 4);
        ASSERT_EQ(pane(), FormatZ80Sum(SumZ80Lines(doc.m_buffer, 0, nLines - 2 - k % 4, 0))) << "key " << k;
    }
    EXPECT_EQ(view.BlocksSummed(), nFilled);

    int nEndLine = 0, nEndChar = 0;
    doc.m_buffer.InsertString(nullptr, 10000, 0, "\tret z\r\n", nEndLine, nEndChar);
    select(doc.m_buffer.LineCount() - 1);
    EXPECT_EQ(pane(), FormatZ80Sum(SumZ80Lines(doc.m_buffer, 0, doc.m_buffer.LineCount() - 2, 0)));
    EXPECT_EQ(view.BlocksSummed(), nFilled + 1);
    view.OnDestroy();
}

TEST(Z80TimingPane, SumsAgainOnlyWhenTheTextOrTheLinesChange)
{
    CVantorTextBuffer buffer, other;
    FillBuffer(buffer, SplitLines("\tnop\n\tret z\n"));
    FillBuffer(other, SplitLines("\tnop\n"));
    CZ80TimingPane pane;
    EXPECT_FALSE(pane.IsCurrent(buffer, 0, 0, 1));
    pane.Update(buffer, 0, 0, 1, 0);
    EXPECT_EQ(pane.Text(), "T 15/9, 2 B");
    EXPECT_TRUE(pane.IsCurrent(buffer, 0, 0, 1));
    EXPECT_FALSE(pane.IsCurrent(buffer, 1, 0, 1));
    EXPECT_FALSE(pane.IsCurrent(buffer, 0, 1, 1));
    EXPECT_FALSE(pane.IsCurrent(buffer, 0, 0, 0));
    EXPECT_FALSE(pane.IsCurrent(other, 0, 0, 1));
    EXPECT_EQ(pane.SumCount(), 1);
    buffer.ReleaseAll();
    other.ReleaseAll();
}

}  // namespace
