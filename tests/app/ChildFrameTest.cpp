// A document window on its own, with a recorded route after it in place of the main window:
// who is asked for a command before it goes on, the captions it takes from its document, and
// what it reports when it closes.
#include "app/ChildFrame.h"

#include "app/SampleDoc.h"
#include "res/Resource.h"
#include "tests/app/AppHarness.h"
#include "tests/support/MemoryProfile.h"

#include <QSignalSpy>

namespace {

// The rest of the route: records each command that reaches it and takes it as handled.
class CRecordingRoute : public CCmdRoute {
public:
    bool RouteCmdMsg(unsigned nID, CCmdUI* /*pCmdUI*/) override
    {
        m_reached.push_back(nID);
        return true;
    }

    std::vector<unsigned> m_reached;
};

class ChildFrameTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_doc.OnNewDocument());
        m_doc.SetTitle("Source1");
    }

    CRecordingProfile m_profile;
    CProfileScope m_scope{m_profile};
    CMessageBoxScript m_messages;
    CSampleDoc m_doc;
    CRecordingRoute m_next;
};

struct RouteCase {
    const char* pszName;
    unsigned nID;
    bool bReachesNext;
};

void PrintTo(const RouteCase& c, std::ostream* pOut)
{
    *pOut << c.pszName;
}

// Each asked as the update pass asks, from the pane's view on.
const RouteCase kRouteCases[] = {
    {"view_select_all", ID_EDIT_SELECT_ALL, false},
    {"document_read_only", CMD_READ_ONLY, false},
    {"document_save", ID_FILE_SAVE, false},
    {"window_next_pane", ID_NEXT_PANE, false},
    {"main_window_new_window", ID_WINDOW_NEW, true},
    {"application_about", ID_APP_ABOUT, true},
};

class ChildFrameRouteTest : public ChildFrameTest, public testing::WithParamInterface<RouteCase> {};

TEST_P(ChildFrameRouteTest, GoesOnOnlyWhenViewDocumentAndWindowHaveNoHandler)
{
    const RouteCase& c = GetParam();
    CChildFrame frame(&m_doc, &m_next);
    CPaneView* pView = frame.GetActiveView();
    ASSERT_NE(pView, nullptr);
    CCmdUI state(c.nID);
    EXPECT_TRUE(pView->RouteCmdMsg(c.nID, &state));
    EXPECT_EQ(m_next.m_reached, c.bReachesNext ? std::vector<unsigned>{c.nID} : std::vector<unsigned>{});
}

INSTANTIATE_TEST_SUITE_P(Commands, ChildFrameRouteTest, testing::ValuesIn(kRouteCases),
                         [](const testing::TestParamInfo<RouteCase>& info) { return info.param.pszName; });

TEST_F(ChildFrameTest, CaptionsFollowTheDocumentAndEachNewCaptionIsReported)
{
    CChildFrame first(&m_doc, &m_next);
    QSignalSpy firstTitles(&first, &CChildFrame::titleChanged);
    EXPECT_EQ(first.windowTitle(), "Source1[*]");

    CChildFrame second(&m_doc, &m_next);
    EXPECT_EQ(first.windowTitle(), "Source1:1[*]");
    EXPECT_EQ(second.windowTitle(), "Source1:2[*]");
    EXPECT_EQ(firstTitles.count(), 1);

    QSignalSpy secondTitles(&second, &CChildFrame::titleChanged);
    m_doc.SetTitle("main.kas");
    EXPECT_EQ(first.windowTitle(), "main.kas:1[*]");
    EXPECT_EQ(second.windowTitle(), "main.kas:2[*]");
    EXPECT_EQ(firstTitles.count(), 2);
    EXPECT_EQ(secondTitles.count(), 1);
}

TEST_F(ChildFrameTest, ClosingLeavesTheDocumentThenReportsItOnce)
{
    auto* pFirst = new CChildFrame(&m_doc, &m_next);
    auto* pSecond = new CChildFrame(&m_doc, &m_next);
    // What the document still has when each window reports that it closed.
    std::vector<std::string> reports;
    for (CChildFrame* pFrame : {pFirst, pSecond})
        QObject::connect(pFrame, &CChildFrame::closed, [&reports](CSampleDoc* pDoc) {
            reports.push_back(pDoc->GetTitle() + " with " + std::to_string(pDoc->GetFrames().size()));
        });

    // One of two windows closes without a question, even when the document is modified.
    m_doc.SetModifiedFlag(true);
    EXPECT_TRUE(pSecond->close());
    CAppHarness::Idle();
    EXPECT_EQ(reports, std::vector<std::string>{"Source1 with 1"});
    EXPECT_EQ(pFirst->windowTitle(), "Source1[*]");
    EXPECT_TRUE(m_messages.Shown().empty());

    // The last one asks, and stays when the answer is Cancel.
    m_messages.Answer(IDCANCEL);
    EXPECT_FALSE(pFirst->close());
    EXPECT_EQ(m_messages.Texts(), std::vector<std::string>{"Save changes to Source1?"});
    EXPECT_EQ(reports.size(), 1u);
    EXPECT_EQ(m_doc.GetFrames().size(), 1u);

    // Destroyed rather than closed, it reports too; the document has no window left.
    delete pFirst;
    EXPECT_EQ(reports, (std::vector<std::string>{"Source1 with 1", "Source1 with 0"}));
    EXPECT_TRUE(m_doc.GetFrames().empty());
}

}  // namespace
