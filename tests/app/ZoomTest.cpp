// Zoom: its steps and limits, the keys (Ctrl+0 stays bookmark 0), Ctrl+wheel, every view at the
// zoom, the caret's line kept in its place, the setting kept between runs, printing unzoomed.
#include "tests/app/AppHarness.h"

#include "app/Zoom.h"
#include "res/Resource.h"
#include "tests/support/FakePrintSurface.h"

#include <QSettings>
#include <QWheelEvent>

#include <cstdlib>

namespace {

struct StepCase {
    const char* name;
    int nFrom;
    int nIn;
    int nOut;
};

void PrintTo(const StepCase& c, std::ostream* os)
{
    *os << c.name;
}

const StepCase kStepCases[] = {
    {"normal", 100, 110, 90},
    {"at_the_largest", 400, 400, 390},
    {"at_the_smallest", 50, 60, 50},
    {"between_steps_goes_to_the_step_beside", 55, 60, 50},
    {"below_the_largest", 395, 400, 390},
};

class ZoomSteps : public testing::TestWithParam<StepCase> {};

TEST_P(ZoomSteps, GoTenPercentAtATimeWithinTheLimits)
{
    EXPECT_EQ(ZoomedIn(GetParam().nFrom), GetParam().nIn);
    EXPECT_EQ(ZoomedOut(GetParam().nFrom), GetParam().nOut);
}

INSTANTIATE_TEST_SUITE_P(Steps, ZoomSteps, testing::ValuesIn(kStepCases),
                         [](const testing::TestParamInfo<StepCase>& info) { return info.param.name; });

TEST(ZoomedFont, ScalesHeightAndWidthRoundedAndNeverToNothing)
{
    LOGFONT lf;
    lf.SetFaceName("Courier New");
    lf.lfHeight = 16;
    lf.lfWeight = FW_NORMAL;
    EXPECT_EQ(ZoomedFont(lf, 150).lfHeight, 24);
    EXPECT_EQ(ZoomedFont(lf, 110).lfHeight, 18);  // 17.6
    EXPECT_STREQ(ZoomedFont(lf, 150).lfFaceName, "Courier New");
    lf.lfHeight = -11;
    lf.lfWidth = 7;
    EXPECT_EQ(ZoomedFont(lf, 50).lfHeight, -6);  // a character height stays one
    EXPECT_EQ(ZoomedFont(lf, 50).lfWidth, 4);
    lf.lfHeight = 1;
    EXPECT_EQ(ZoomedFont(lf, 50).lfHeight, 1);
    lf.lfHeight = 0;  // the default size is not a size to scale
    EXPECT_EQ(ZoomedFont(lf, 200).lfHeight, 0);
}

// 200 numbered lines: enough to scroll at every zoom.
std::string ManyLines()
{
    std::string text;
    for (int i = 0; i < 200; ++i)
        text += "\tld a," + std::to_string(i) + "\n";
    return text;
}

class ZoomTest : public AppTest {
protected:
    void StartWith(const std::string& strName, const std::string& strText)
    {
        const std::string path = m_h.MakeFile(strName, strText);
        ASSERT_TRUE(m_h.Start(std::vector<std::string>{path}));
        ASSERT_NE(m_h.ActiveView(), nullptr);
    }
    int Height(CPaneView* pView) { return pView->GetViewFont().lfHeight; }
    int Height() { return Height(m_h.ActiveView()); }
    int Stored() { return QSettings(m_h.SettingsFile(), QSettings::IniFormat).value("View/Zoom", -1).toInt(); }
    void Wheel(int nDelta, Qt::KeyboardModifiers modifiers)
    {
        ViewHost* pPane = m_h.ActivePane();
        const QPointF at(pPane->width() / 2.0, pPane->height() / 2.0);
        QWheelEvent event(at, pPane->mapToGlobal(at), QPoint(), QPoint(0, nDelta), Qt::NoButton, modifiers,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(pPane->viewport(), &event);
        m_h.Idle();
    }
};

// The document's font is 16 pixels high (no font setting): each step is a tenth of that.
TEST_F(ZoomTest, KeysStepTheZoomAndTheKeypadsCtrl0ResetsItWhileCtrl0SetsBookmark0)
{
    StartWith("z.kas", "\tnop\n\tret\n");
    ASSERT_EQ(Height(), 16);
    m_h.Key(Qt::Key_Equal, Qt::ControlModifier);
    EXPECT_EQ(Height(), 18);
    m_h.Key(Qt::Key_Plus, Qt::ControlModifier | Qt::ShiftModifier);
    m_h.Key(Qt::Key_Plus, Qt::ControlModifier | Qt::KeypadModifier);
    EXPECT_EQ(m_h.Frame().Zoom()->Percent(), 130);
    EXPECT_EQ(Height(), 21);
    EXPECT_EQ(Stored(), 130);
    m_h.Key(Qt::Key_Minus, Qt::ControlModifier);
    m_h.Key(Qt::Key_Minus, Qt::ControlModifier | Qt::KeypadModifier);
    EXPECT_EQ(m_h.Frame().Zoom()->Percent(), 110);

    // Ctrl+0 of the main keyboard is bookmark 0, as it always was.
    m_h.ActiveView()->PlaceCaret(CPoint(0, 1));
    m_h.Key(Qt::Key_0, Qt::ControlModifier);
    EXPECT_EQ(m_h.Frame().Zoom()->Percent(), 110);
    m_h.ActiveView()->PlaceCaret(CPoint(0, 0));
    m_h.Key(Qt::Key_0, Qt::AltModifier);
    EXPECT_EQ(m_h.ActiveView()->CaretPosition().y, 1) << "Alt+0 goes to the bookmark Ctrl+0 set";

    m_h.Key(Qt::Key_0, Qt::ControlModifier | Qt::KeypadModifier);
    EXPECT_EQ(m_h.Frame().Zoom()->Percent(), 100);
    EXPECT_EQ(Height(), 16);
    EXPECT_EQ(Stored(), 100);
}

TEST_F(ZoomTest, TheZoomStopsAt400And50PercentAndTheMenuDoesTheSame)
{
    StartWith("z.kas", "\tnop\n");
    for (int i = 0; i < 40; ++i)
        ASSERT_TRUE(m_h.Frame().ExecuteCommand(CMD_ZOOM_IN));
    EXPECT_EQ(m_h.Frame().Zoom()->Percent(), 400);
    EXPECT_EQ(Height(), 64);
    for (int i = 0; i < 40; ++i)
        ASSERT_TRUE(m_h.Frame().ExecuteCommand(CMD_ZOOM_OUT));
    EXPECT_EQ(m_h.Frame().Zoom()->Percent(), 50);
    EXPECT_EQ(Height(), 8);
    ASSERT_TRUE(m_h.Frame().ExecuteCommand(CMD_ZOOM_RESET));
    EXPECT_EQ(Height(), 16);
}

// Ctrl with the wheel over a view zooms, a step per notch, away from the user larger; without
// Ctrl the wheel scrolls and the zoom stays.
TEST_F(ZoomTest, CtrlWheelOverAViewZooms)
{
    StartWith("z.kas", ManyLines());
    Wheel(120, Qt::ControlModifier);
    EXPECT_EQ(m_h.Frame().Zoom()->Percent(), 110);
    Wheel(-240, Qt::ControlModifier);
    EXPECT_EQ(m_h.Frame().Zoom()->Percent(), 90);
    Wheel(60, Qt::ControlModifier);
    Wheel(60, Qt::ControlModifier);
    EXPECT_EQ(m_h.Frame().Zoom()->Percent(), 100) << "two half notches make a step";
    Wheel(-120, Qt::NoModifier);
    EXPECT_EQ(m_h.Frame().Zoom()->Percent(), 100);
    EXPECT_GT(m_h.ActiveView()->GetTopLine(), 0);
}

// Every pane of every window: two documents, one of them split, and a window opened afterwards.
TEST_F(ZoomTest, EveryViewTakesTheZoomAndNewWindowsStartWithIt)
{
    StartWith("a.kas", ManyLines());
    CChildFrame* pFirst = m_h.ActiveFrame();
    pFirst->GetSplitter()->SplitRow(100);
    m_h.Idle();
    ASSERT_TRUE(m_h.Frame().ExecuteCommand(ID_FILE_NEW));
    ASSERT_TRUE(m_h.Frame().ExecuteCommand(CMD_ZOOM_IN));
    ASSERT_TRUE(m_h.Frame().ExecuteCommand(CMD_ZOOM_IN));
    int nViews = 0;
    for (CChildFrame* pFrame : m_h.Frames())
        for (int nRow = 0; nRow < 2; ++nRow)
            if (auto* pView = dynamic_cast<CPaneView*>(pFrame->GetSplitter()->GetPane(nRow, 0))) {
                EXPECT_EQ(Height(pView), 19);
                ++nViews;
            }
    EXPECT_EQ(nViews, 3);
    ASSERT_TRUE(m_h.Frame().ExecuteCommand(ID_WINDOW_NEW));
    EXPECT_EQ(Height(), 19);
    EXPECT_EQ(Height(), ZoomedFont(m_h.ActiveDocument()->GetDefaultFont(), 120).lfHeight);
}

// The caret's line stays where it was on the screen, within half a row, at each step; a caret
// out of view leaves the top line where it is.
TEST_F(ZoomTest, TheCaretsLineStaysInItsPlace)
{
    StartWith("z.kas", ManyLines());
    CPaneView* pView = m_h.ActiveView();
    pView->ScrollToTopLine(90, true, true);
    pView->PlaceCaret(CPoint(1, 100));
    for (unsigned nID : {CMD_ZOOM_IN, CMD_ZOOM_IN, CMD_ZOOM_IN, CMD_ZOOM_RESET, CMD_ZOOM_OUT, CMD_ZOOM_OUT}) {
        const int nBefore = (100 - pView->GetTopLine()) * pView->RowHeight();
        ASSERT_TRUE(m_h.Frame().ExecuteCommand(nID));
        const int nRow = pView->RowHeight();
        const int nNow = (100 - pView->GetTopLine()) * nRow;
        SCOPED_TRACE(nRow);
        EXPECT_LE(std::abs(nNow - nBefore), nRow / 2) << nBefore << " " << nNow;
        EXPECT_EQ(pView->CaretPosition(), CPoint(1, 100));
    }
    pView->ScrollToTopLine(20, true, true);
    ASSERT_TRUE(m_h.Frame().ExecuteCommand(CMD_ZOOM_IN));
    EXPECT_EQ(pView->GetTopLine(), 20);
}

TEST_F(ZoomTest, TheZoomIsKeptForTheNextRunAndAValueOutOfRangeIsTheNormalSize)
{
    const std::string path = m_h.MakeFile("z.kas", "\tnop\n");
    ASSERT_TRUE(m_h.Start(std::vector<std::string>{path}));
    ASSERT_TRUE(m_h.Frame().ExecuteCommand(CMD_ZOOM_IN));
    ASSERT_TRUE(m_h.Frame().ExecuteCommand(CMD_ZOOM_IN));
    m_h.Stop();
    ASSERT_TRUE(m_h.Start(std::vector<std::string>{path}));
    EXPECT_EQ(m_h.Frame().Zoom()->Percent(), 120);
    EXPECT_EQ(Height(), 19);
    m_h.Stop();
    {
        QSettings settings(m_h.SettingsFile(), QSettings::IniFormat);
        settings.setValue("View/Zoom", 1000);
    }
    ASSERT_TRUE(m_h.Start(std::vector<std::string>{path}));
    EXPECT_EQ(m_h.Frame().Zoom()->Percent(), 100);
    EXPECT_EQ(Height(), 16);
}

// A printout starts from the document's font whatever the zoom: the font the print job makes is
// the same at 100 % and at 200 %, while the screen's is twice as high.
TEST_F(ZoomTest, PrintingIsNotZoomed)
{
    StartWith("z.kas", "\tld a,1\n\tret\n");
    const auto printFont = [this] {
        CFakePrintSurface dc;
        RunFakePrintJob(*m_h.ActiveView(), dc, CRect(0, 0, 21000, 29700));
        EXPECT_FALSE(dc.m_fontsMade.empty());
        return dc.m_fontsMade.empty() ? LOGFONT() : dc.m_fontsMade.front();
    };
    const LOGFONT normal = printFont();
    for (int i = 0; i < 10; ++i)
        ASSERT_TRUE(m_h.Frame().ExecuteCommand(CMD_ZOOM_IN));
    ASSERT_EQ(Height(), 32);
    const LOGFONT zoomed = printFont();
    EXPECT_EQ(zoomed.lfHeight, normal.lfHeight);
    EXPECT_NE(normal.lfHeight, 0);
    EXPECT_STREQ(zoomed.lfFaceName, normal.lfFaceName);
}

}  // namespace
