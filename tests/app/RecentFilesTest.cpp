// The recent-file list: at most four files, the newest first, kept in "Recent File List" as
// "File1" ... "File4" across restarts, shown in both File menus in place of the placeholder,
// and opened by its entries; a file that can no longer be opened leaves the list.
#include "tests/app/AppHarness.h"

#include "res/Resource.h"

#include <QMenu>
#include <QSettings>

namespace {

// The recent-file entries of the File menu now on the menu bar, as shown.
std::vector<std::string> RecentEntries(CMainFrame& frame)
{
    std::vector<std::string> entries;
    // The menu is read from whatever menu bar the frame has now, so a caller that has closed or
    // opened a window must let the frame switch menus first.
    for (QAction* pAction : frame.MenuBarMenus().front()->actions()) {
        // An action without data, such as a separator, yields 0 here and falls below the range
        // tested next.
        const unsigned nID = pAction->data().toUInt();
        // Sixteen ids are accepted although the list holds four, so a surplus fifth entry would
        // show up in the result and fail the comparison.
        if (pAction->isVisible() && nID >= ID_FILE_MRU_FILE1 && nID <= ID_FILE_MRU_FILE16)
            entries.push_back(pAction->text().toStdString() + " [" + std::to_string(nID) + "]");
    }
    return entries;
}

class RecentFilesTest : public AppTest {
protected:
    // Paths come back in creation order: p[0] is f1.kas. Tests that open them in this order end up
    // with the last element as the newest entry.
    std::vector<std::string> MakeFiles(int nCount)
    {
        std::vector<std::string> paths;
        for (int i = 1; i <= nCount; ++i)
            paths.push_back(m_h.MakeFile("f" + std::to_string(i) + ".kas", "; file " + std::to_string(i) + "\n"));
        return paths;
    }
    void Open(const std::string& path)
    {
        // A failed ASSERT in a helper leaves only the helper; the calling test goes on and fails
        // at its own checks.
        ASSERT_NE(m_h.App().OpenDocumentFile(QString::fromStdString(path)), nullptr) << path;
        m_h.Idle();
    }
    std::vector<std::string> StoredList()
    {
        // A separate QSettings object on the settings file is used, not the program's own list. A
        // missing entry reads as an empty string, so the result has four elements whatever is
        // stored, and a list of three ends in "".
        QSettings settings(m_h.SettingsFile(), QSettings::IniFormat);
        std::vector<std::string> values;
        for (int i = 1; i <= 4; ++i)
            values.push_back(settings.value(QStringLiteral("Recent File List/File%1").arg(i)).toString().toStdString());
        return values;
    }
};

TEST_F(RecentFilesTest, KeepsFourAtMostNewestFirst)
{
    const std::vector<std::string> p = MakeFiles(5);
    ASSERT_TRUE(m_h.Start());
    for (const std::string& path : p)
        Open(path);
    // After the fourth file the list is p[3], p[2], p[1], p[0]; the fifth goes in front and pushes
    // p[0] out.
    EXPECT_EQ(m_h.App().GetRecentFiles(), (std::vector<std::string>{p[4], p[3], p[2], p[1]}));
    EXPECT_EQ(StoredList(), (std::vector<std::string>{p[4], p[3], p[2], p[1]}));
    EXPECT_EQ(RecentEntries(m_h.Frame()), (std::vector<std::string>{
                                              "&1 " + p[4] + " [57616]",
                                              "&2 " + p[3] + " [57617]",
                                              "&3 " + p[2] + " [57618]",
                                              "&4 " + p[1] + " [57619]",
                                          }));
    // The placeholder gives way to the list.
    for (QAction* pAction : m_h.Frame().MenuBarMenus().front()->actions()) {
        if (pAction->text() == "Recent File") {
            EXPECT_FALSE(pAction->isVisible());
        }
    }
}

TEST_F(RecentFilesTest, AFileUsedAgainMovesToTheTop)
{
    const std::vector<std::string> p = MakeFiles(3);
    ASSERT_TRUE(m_h.Start());
    for (const std::string& path : p)
        Open(path);
    // Closing and opening the first again puts it first, once.
    for (CChildFrame* pFrame : m_h.Frames())
        if (pFrame->GetDocument()->GetPathName() == p[0])
            pFrame->close();
    m_h.Idle();
    Open(p[0]);
    // Before the reopening the list was p[2], p[1], p[0]. The entry is moved, not added again, so
    // three values remain and the fourth stays empty.
    EXPECT_EQ(StoredList(), (std::vector<std::string>{p[0], p[2], p[1], ""}));
}

TEST_F(RecentFilesTest, TheListSurvivesARestartAndShowsInBothMenus)
{
    const std::vector<std::string> p = MakeFiles(2);
    ASSERT_TRUE(m_h.Start());
    Open(p[0]);
    Open(p[1]);
    // Both runs share one harness and so one settings file, which is how the list reaches the
    // second start.
    m_h.Stop();

    ASSERT_TRUE(m_h.Start());
    EXPECT_EQ(m_h.App().GetRecentFiles(), (std::vector<std::string>{p[1], p[0]}));
    const std::vector<std::string> expected = {"&1 " + p[1] + " [57616]", "&2 " + p[0] + " [57617]"};
    EXPECT_EQ(m_h.Frame().CurrentMenuId(), IDR_KXASMTYPE);
    EXPECT_EQ(RecentEntries(m_h.Frame()), expected);
    // Closing the only window brings back the menu used without documents. It is a different menu
    // from the one just read, so the entries are compared a second time.
    m_h.ActiveFrame()->close();
    m_h.Idle();
    ASSERT_EQ(m_h.Frame().CurrentMenuId(), IDR_MAINFRAME);
    EXPECT_EQ(RecentEntries(m_h.Frame()), expected);
}

TEST_F(RecentFilesTest, AnEntryOpensItsFile)
{
    const std::vector<std::string> p = MakeFiles(3);
    ASSERT_TRUE(m_h.Start());
    for (const std::string& path : p)
        Open(path);
    // The untitled start document is closed too, which makes the later count of one document
    // exact.
    for (CChildFrame* pFrame : m_h.Frames())
        pFrame->close();
    m_h.Idle();
    ASSERT_TRUE(m_h.App().GetDocuments().empty());

    // Entry 3 is the oldest of the three.
    ASSERT_TRUE(m_h.Frame().ExecuteCommand(ID_FILE_MRU_FILE3));
    ASSERT_NE(m_h.ActiveDocument(), nullptr);
    EXPECT_EQ(m_h.ActiveDocument()->GetPathName(), p[0]);
    // The list was p[2], p[1], p[0]. Opening through the menu counts as a use, so p[0] moves to
    // the top.
    EXPECT_EQ(StoredList(), (std::vector<std::string>{p[0], p[2], p[1], ""}));
    // A fourth entry does nothing while the list holds three.
    m_h.Frame().ExecuteCommand(ID_FILE_MRU_FILE4);
    EXPECT_EQ(m_h.App().GetDocuments().size(), 1u);
    EXPECT_TRUE(m_h.Messages().Shown().empty());
}

TEST_F(RecentFilesTest, AnEntryWhoseFileIsGoneIsReportedAndRemoved)
{
    const std::vector<std::string> p = MakeFiles(2);
    ASSERT_TRUE(m_h.Start());
    Open(p[0]);
    Open(p[1]);
    for (CChildFrame* pFrame : m_h.Frames())
        pFrame->close();
    m_h.Idle();
    // The file is deleted only after its window is closed. Entry 2 is p[0], because p[1] was
    // opened last.
    ASSERT_EQ(std::remove(p[0].c_str()), 0);
    ASSERT_TRUE(m_h.Frame().ExecuteCommand(ID_FILE_MRU_FILE2));
    ASSERT_EQ(m_h.Messages().Shown().size(), 1u);
    EXPECT_NE(m_h.Messages().Shown()[0].text.find(p[0]), std::string::npos);
    EXPECT_EQ(StoredList(), (std::vector<std::string>{p[1], "", "", ""}));
    EXPECT_EQ(RecentEntries(m_h.Frame()).size(), 1u);
}

TEST_F(RecentFilesTest, AnAmpersandInAPathIsShownAsItself)
{
    const std::string path = m_h.MakeFile("this&that.kas", "x\n");
    ASSERT_TRUE(m_h.Start({QString::fromStdString(path)}));
    // Qt takes a single & in an action's text as the mark of a shortcut key, so a literal one must
    // be doubled: this&that.kas is expected as this&&that.kas. The & before the digit stays single
    // because it is such a mark.
    std::string shown = path;
    shown.replace(shown.find('&'), 1, "&&");
    EXPECT_EQ(RecentEntries(m_h.Frame()), (std::vector<std::string>{"&1 " + shown + " [57616]"}));
}

}  // namespace
