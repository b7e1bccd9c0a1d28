// Panes and windows of a document: four splitter panes that all show what is typed in one, F6
// and Shift+F6 between them with the status panes following, New Window with its captions, the
// Window menu's list of windows, and Cascade, Tile and Arrange Icons.
#include "tests/app/AppHarness.h"

#include "res/Resource.h"

#include <QImage>
#include <QMenu>
#include <QMenuBar>

namespace {

// Only the viewport is rendered, without the frame or scroll bars around it, so y 0 of the picture
// is the top of the viewport and bands of rows can be worked out from RowHeight().
QImage Grab(ViewHost* pHost)
{
    return pHost->viewport()->grab().toImage();
}

// Splits the active window's splitter into two rows and two columns.
std::vector<ViewHost*> SplitIntoFour(CAppHarness& h)
{
    SplitterWidget* pSplitter = h.ActiveFrame()->GetSplitter();
    // EXPECT rather than ASSERT, because a fatal assertion returns without a value and this
    // function must return the hosts.
    EXPECT_TRUE(pSplitter->SplitRow(pSplitter->height() / 2));
    EXPECT_TRUE(pSplitter->SplitColumn(pSplitter->width() / 2));
    h.Idle();
    std::vector<ViewHost*> hosts;
    // Collected row by row: 0 is top left, 1 top right, 2 bottom left, 3 bottom right. The F6 test
    // relies on this order for its next, previous and wrap-around checks.
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 2; ++c)
            hosts.push_back(pSplitter->PaneHost(r, c));
    return hosts;
}

// Whether two images differ inside a band of rows.
bool DiffersInRows(const QImage& a, const QImage& b, int nTop, int nBottom)
{
    // The band is cut to the shorter picture and the columns to the narrower one, so a difference
    // in size alone does not count. A band that starts below either picture is empty and gives
    // false.
    for (int y = nTop; y < std::min({nBottom, a.height(), b.height()}); ++y)
        for (int x = 0; x < std::min(a.width(), b.width()); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                return true;
    return false;
}

TEST_F(AppTest, FourPanesOfOneDocumentAllShowWhatIsTypedInOne)
{
    const std::string path = m_h.MakeFile("four.kas", "\tld a,1\n\tret\n");
    ASSERT_TRUE(m_h.Start({QString::fromStdString(path)}));
    // The panes share this window's space, and each must be taller than three rows for the lower
    // band compared at the end to hold any pixels.
    m_h.ActiveFrame()->showMaximized();
    m_h.Idle();
    const std::vector<ViewHost*> hosts = SplitIntoFour(m_h);
    ASSERT_EQ(hosts.size(), 4u);
    CSampleDoc* pDoc = m_h.ActiveDocument();
    std::vector<QImage> before;
    for (ViewHost* pHost : hosts) {
        ASSERT_NE(pHost, nullptr);
        auto* pView = static_cast<CSampleView*>(pHost->GetView());
        EXPECT_EQ(pView->GetDocument(), pDoc);
        EXPECT_EQ(pView->GetBuffer(), pDoc->GetTextBuffer());
        // Every pane starts with the document's font.
        EXPECT_STREQ(pView->GetViewFont().lfFaceName, pDoc->GetDefaultFont().lfFaceName);
        EXPECT_EQ(pView->GetViewFont().lfHeight, pDoc->GetDefaultFont().lfHeight);
        // Taken before anything is typed and in the order of hosts, so before[i] and hosts[i] are
        // the same pane.
        before.push_back(Grab(pHost));
    }

    // The key goes to the bottom right pane, whose caret is still at the start of the text, so the
    // W lands in front of the tab. The other panes learn of it through the buffer they share.
    hosts[3]->setFocus();
    m_h.Idle();
    m_h.Type("W");
    EXPECT_EQ(CAppHarness::DocumentText(pDoc), "W\tld a,1\n\tret\n");
    // One pane's row height serves for all four, since the loop above found the same font in each.
    const int nRowHeight = static_cast<CSampleView*>(hosts[0]->GetView())->RowHeight();
    for (size_t i = 0; i < hosts.size(); ++i) {
        const QImage after = Grab(hosts[i]);
        // The first row changed in every pane; the rows below the text did not.
        EXPECT_TRUE(DiffersInRows(before[i], after, 0, nRowHeight)) << "pane " << i;
        // The text ends in a line break and so takes three rows, the last one empty. Row 3, at y =
        // 3 * nRowHeight, is the first one below it.
        EXPECT_FALSE(DiffersInRows(before[i], after, 3 * nRowHeight, after.height())) << "pane " << i;
    }
}

TEST_F(AppTest, F6AndShiftF6MoveBetweenPanesAndTheStatusPanesFollow)
{
    const std::string path = m_h.MakeFile("panes.kas", "a\nbb\nccc\ndddd\n");
    ASSERT_TRUE(m_h.Start({QString::fromStdString(path)}));
    m_h.ActiveFrame()->showMaximized();
    m_h.Idle();

    // With one pane there is nowhere to go.
    ViewHost* pOnly = m_h.ActivePane();
    m_h.Key(Qt::Key_F6);
    EXPECT_EQ(QApplication::focusWidget(), pOnly);
    EXPECT_FALSE(m_h.Frame().ExecuteCommand(ID_NEXT_PANE));

    const std::vector<ViewHost*> hosts = SplitIntoFour(m_h);
    hosts[0]->setFocus();
    m_h.Idle();
    m_h.Key(Qt::Key_Down, Qt::NoModifier, 3);
    m_h.Key(Qt::Key_End);
    EXPECT_EQ(m_h.PaneTexts()[1], "Ln 4, Col 5");

    m_h.Key(Qt::Key_F6);
    ASSERT_EQ(QApplication::focusWidget(), hosts[1]);
    EXPECT_EQ(m_h.ActivePane(), hosts[1]);
    EXPECT_EQ(m_h.PaneTexts()[1], "Ln 1, Col 1");
    m_h.Key(Qt::Key_Down);
    EXPECT_EQ(m_h.PaneTexts()[1], "Ln 2, Col 1");

    m_h.Key(Qt::Key_F6, Qt::ShiftModifier);
    ASSERT_EQ(QApplication::focusWidget(), hosts[0]);
    // The first pane's caret is where it was left, untouched by the Down pressed in the second.
    EXPECT_EQ(m_h.PaneTexts()[1], "Ln 4, Col 5");
    // Backwards from the first pane wraps around to the last.
    m_h.Key(Qt::Key_F6, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), hosts[3]);
}

TEST_F(AppTest, NewWindowShowsTheSameDocumentUnderNumberedCaptions)
{
    ASSERT_TRUE(m_h.Start());
    ASSERT_TRUE(m_h.Frame().ExecuteCommand(ID_WINDOW_NEW));
    m_h.Idle();
    const std::vector<CChildFrame*> frames = m_h.Frames();
    ASSERT_EQ(frames.size(), 2u);
    // Two windows but one document: the command adds a view of the text, not a copy of it.
    EXPECT_EQ(m_h.App().GetDocuments().size(), 1u);
    // The "[*]" is Qt's placeholder for the modified mark. windowTitle() returns it as it was set,
    // so it is in the expected text whether or not the document is modified.
    EXPECT_EQ(frames[0]->windowTitle(), "Source1:1[*]");
    EXPECT_EQ(frames[1]->windowTitle(), "Source1:2[*]");
    // While the window is not maximized, the main title names the document without the window's
    // number.
    EXPECT_EQ(m_h.Frame().windowTitle(), "Kestrix Editor - Source1[*]");
    EXPECT_EQ(m_h.ActiveFrame(), frames[1]);

    // Typing in the new window changes the one text both show.
    m_h.Type("xor a");
    EXPECT_EQ(frames[0]->GetActiveView()->GetBuffer(), frames[1]->GetActiveView()->GetBuffer());
    EXPECT_EQ(CAppHarness::DocumentText(frames[0]->GetDocument()), "xor a");

    // Saving renames both windows.
    m_h.AnswerFileDialog(m_h.Dir() / "both.kas");
    // The document has no path yet, so Save asks for one; the answer has to be queued before the
    // command runs.
    ASSERT_TRUE(m_h.Frame().ExecuteCommand(ID_FILE_SAVE));
    EXPECT_EQ(frames[0]->windowTitle(), "both.kas:1[*]");
    EXPECT_EQ(frames[1]->windowTitle(), "both.kas:2[*]");
}

TEST_F(AppTest, WindowMenuListsTheOpenWindowsAndActivatesTheChosenOne)
{
    const std::string path = m_h.MakeFile("list.kas", "x\n");
    ASSERT_TRUE(m_h.Start());
    ASSERT_NE(m_h.App().OpenDocumentFile(QString::fromStdString(path)), nullptr);
    m_h.Idle();

    QMenu* pWindowMenu = nullptr;
    for (QMenu* pMenu : m_h.Frame().MenuBarMenus())
        if (pMenu->title() == "&Window")
            pWindowMenu = pMenu;
    ASSERT_NE(pWindowMenu, nullptr);
    // Fills in the window list as opening the menu would; the entries are read only after this.
    m_h.Frame().UpdateMenu(pWindowMenu);
    std::vector<std::string> entries;
    QAction* pFirst = nullptr;
    for (QAction* pAction : pWindowMenu->actions()) {
        // Window entries are told from the menu's commands by being checkable with a data value of
        // 0; an action with no data also reads as 0.
        if (!pAction->isCheckable() || pAction->data().toUInt() != 0)
            continue;
        // A trailing " *" stands for the check mark, which belongs to the active window, here the
        // file opened last.
        entries.push_back(pAction->text().toStdString() + (pAction->isChecked() ? " *" : ""));
        if (!pFirst)
            pFirst = pAction;
    }
    EXPECT_EQ(entries, (std::vector<std::string>{"&1 Source1", "&2 list.kas *"}));

    ASSERT_NE(pFirst, nullptr);
    // Triggered before the menu is updated again, as pFirst belongs to the list built by the first
    // update.
    pFirst->trigger();
    m_h.Idle();
    EXPECT_EQ(m_h.ActiveDocument()->GetTitle(), "Source1");
    EXPECT_EQ(QApplication::focusWidget(), m_h.ActivePane());

    // Opening the menu again lists the windows afresh, without the old entries.
    m_h.Frame().UpdateMenu(pWindowMenu);
    int nEntries = 0;
    for (QAction* pAction : pWindowMenu->actions())
        if (pAction->isCheckable() && pAction->data().toUInt() == 0)
            ++nEntries;
    // Had the second update added to the list instead of replacing it, there would be 4 entries.
    EXPECT_EQ(nEntries, 2);
}

TEST_F(AppTest, TileAndCascadeArrangeTheWindows)
{
    ASSERT_TRUE(m_h.Start());
    ASSERT_TRUE(m_h.Frame().ExecuteCommand(ID_FILE_NEW));
    ASSERT_TRUE(m_h.Frame().ExecuteCommand(ID_FILE_NEW));
    m_h.Idle();
    const std::vector<CChildFrame*> frames = m_h.Frames();
    ASSERT_EQ(frames.size(), 3u);

    ASSERT_TRUE(m_h.Frame().ExecuteCommand(ID_WINDOW_TILE_HORZ));
    m_h.Idle();
    const QRect area = m_h.Frame().MdiArea()->viewport()->rect();
    int nCovered = 0;
    for (size_t i = 0; i < frames.size(); ++i) {
        EXPECT_TRUE(area.contains(frames[i]->geometry())) << i;
        nCovered += frames[i]->width() * frames[i]->height();
        // Each pair is checked once: 0-1, 0-2 and 1-2. With no overlaps, the summed areas count no
        // pixel twice, so the 90 percent check below really measures coverage.
        for (size_t j = i + 1; j < frames.size(); ++j)
            EXPECT_FALSE(frames[i]->geometry().intersects(frames[j]->geometry())) << i << " " << j;
    }
    // Tiles share the area between them.
    EXPECT_GT(nCovered, area.width() * area.height() * 9 / 10);

    ASSERT_TRUE(m_h.Frame().ExecuteCommand(ID_WINDOW_CASCADE));
    m_h.Idle();
    // Each window a step further down and right of the one before.
    const QList<QMdiSubWindow*> ordered = m_h.Frame().MdiArea()->subWindowList(QMdiArea::StackingOrder);
    // Stacking order lists the topmost window last, so each window is compared with the one
    // directly beneath it.
    ASSERT_EQ(ordered.size(), 3);
    for (qsizetype i = 1; i < ordered.size(); ++i) {
        EXPECT_GT(ordered[i]->x(), ordered[i - 1]->x());
        EXPECT_GT(ordered[i]->y(), ordered[i - 1]->y());
        // The step must be smaller than a window, so that neighbours still overlap.
        EXPECT_TRUE(ordered[i]->geometry().intersects(ordered[i - 1]->geometry()));
    }
}

TEST_F(AppTest, ArrangeIconsPutsMinimizedWindowsInARowAtTheBottom)
{
    ASSERT_TRUE(m_h.Start());
    ASSERT_TRUE(m_h.Frame().ExecuteCommand(ID_FILE_NEW));
    ASSERT_TRUE(m_h.Frame().ExecuteCommand(ID_FILE_NEW));
    m_h.Idle();
    const std::vector<CChildFrame*> frames = m_h.Frames();
    frames[0]->showMinimized();
    frames[2]->showMinimized();
    // The icons are moved to scattered places first, so the positions checked below can only come
    // from the arrange command.
    frames[0]->move(200, 40);
    frames[2]->move(10, 90);
    m_h.Idle();
    m_h.Frame().ActivateFrame(frames[1]);
    ASSERT_TRUE(m_h.Frame().ExecuteCommand(ID_WINDOW_ARRANGE));
    m_h.Idle();
    const QRect area = m_h.Frame().MdiArea()->viewport()->rect();
    EXPECT_EQ(frames[0]->geometry().bottom(), area.bottom());
    EXPECT_EQ(frames[2]->geometry().bottom(), area.bottom());
    EXPECT_EQ(frames[0]->x(), 0);
    // Icons are set side by side from the left edge without a gap: if the first is 180 wide, the
    // second starts at x = 180. The window between them in the list is not minimized and takes no
    // place.
    EXPECT_EQ(frames[2]->x(), frames[0]->width());
    EXPECT_FALSE(frames[1]->isMinimized());
}

TEST_F(AppTest, NewWindowsStepDownFromTheOneBefore)
{
    ASSERT_TRUE(m_h.Start());
    ASSERT_TRUE(m_h.Frame().ExecuteCommand(ID_FILE_NEW));
    m_h.Idle();
    const std::vector<CChildFrame*> frames = m_h.Frames();
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_GT(frames[1]->x(), frames[0]->x());
    EXPECT_GT(frames[1]->y(), frames[0]->y());
    // The step must not push the second window over the edge of the area.
    EXPECT_TRUE(m_h.Frame().MdiArea()->viewport()->rect().contains(frames[1]->geometry()));
}

TEST_F(AppTest, ANewWindowOfAMaximizedOneIsMaximizedToo)
{
    ASSERT_TRUE(m_h.Start());
    m_h.ActiveFrame()->showMaximized();
    m_h.Idle();
    ASSERT_TRUE(m_h.Frame().ExecuteCommand(ID_FILE_NEW));
    m_h.Idle();
    // The new window takes over the maximized state of the one that was active when it was
    // created.
    EXPECT_TRUE(m_h.ActiveFrame()->isMaximized());
}

TEST_F(AppTest, TheMainTitleNamesTheActiveDocumentWhetherMaximizedOrNot)
{
    ASSERT_TRUE(m_h.Start());
    // A maximized window's caption goes in brackets.
    m_h.ActiveFrame()->showMaximized();
    m_h.Idle();
    EXPECT_EQ(m_h.Frame().windowTitle(), "Kestrix Editor - [Source1[*]]");
    ASSERT_TRUE(m_h.Frame().ExecuteCommand(ID_FILE_NEW));
    m_h.Idle();
    EXPECT_EQ(m_h.Frame().windowTitle(), "Kestrix Editor - [Source2[*]]");
    ASSERT_TRUE(m_h.Frame().ExecuteCommand(ID_WINDOW_NEW));
    m_h.Idle();
    // Inside the brackets stands the window's own caption, so here the number shows, unlike in the
    // title of a window that is not maximized.
    EXPECT_EQ(m_h.Frame().windowTitle(), "Kestrix Editor - [Source2:2[*]]");
    // Closes the second window of Source2; with one window left, the document's caption loses its
    // number again.
    m_h.ActiveFrame()->close();
    m_h.Idle();
    m_h.ActiveFrame()->showNormal();
    m_h.Idle();
    EXPECT_EQ(m_h.Frame().windowTitle(), "Kestrix Editor - Source2[*]");
    // The first frame is the one from the start, so the title has to go back to Source1.
    m_h.Frame().ActivateFrame(m_h.Frames().front());
    m_h.Idle();
    EXPECT_EQ(m_h.Frame().windowTitle(), "Kestrix Editor - Source1[*]");
    for (CChildFrame* pFrame : m_h.Frames())
        pFrame->close();
    m_h.Idle();
    // With no window left, the title is the program's name alone, without the dash.
    EXPECT_EQ(m_h.Frame().windowTitle(), "Kestrix Editor");
}

TEST_F(AppTest, WindowCommandsNeedAWindow)
{
    ASSERT_TRUE(m_h.Start());
    m_h.ActiveFrame()->close();
    m_h.Idle();
    // Without an open window each of these commands is refused, which ExecuteCommand reports by
    // returning false.
    for (unsigned nID : {ID_WINDOW_NEW, ID_WINDOW_CASCADE, ID_WINDOW_TILE_HORZ, ID_WINDOW_ARRANGE})
        EXPECT_FALSE(m_h.Frame().ExecuteCommand(nID)) << nID;
}

}  // namespace
