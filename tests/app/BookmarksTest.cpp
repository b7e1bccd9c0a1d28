// Bookmarks in the running program: the mark buttons of the toolbar, the items of the bookmark
// submenus and the keys reach the active view, and the update pass follows that view's marks.
#include "tests/app/AppHarness.h"

#include "res/Resource.h"

#include <QMenu>
#include <QToolBar>

namespace {

class BookmarksAppTest : public AppTest {
protected:
    void SetUp() override
    {
        const std::string path = m_h.MakeFile("marks.kas", "\tld a,1\n\tld b,2\n\tld c,3\n\tret\n");
        ASSERT_TRUE(m_h.Start({QString::fromStdString(path)}));
        ASSERT_NE(m_h.ActiveView(), nullptr);
    }

    // Clicks the button's widget instead of triggering its action, so a disabled button would do
    // nothing. Idle then lets the update pass set the buttons for the new state. A failed ASSERT
    // here leaves the helper, not the calling test.
    void ClickButton(unsigned nID)
    {
        QAction* pAction = m_h.Frame().ToolBarAction(nID);
        ASSERT_NE(pAction, nullptr) << nID;
        QWidget* pButton = m_h.Frame().ToolBar()->widgetForAction(pAction);
        ASSERT_NE(pButton, nullptr) << nID;
        QTest::mouseClick(pButton, Qt::LeftButton);
        m_h.Idle();
    }

    // A missing action counts as disabled; the later checks that the same buttons are enabled show
    // that they exist.
    bool ButtonEnabled(unsigned nID)
    {
        QAction* pAction = m_h.Frame().ToolBarAction(nID);
        return pAction && pAction->isEnabled();
    }

    void ChooseMenuItem(unsigned nID)
    {
        QAction* pItem = m_h.Frame().FindMenuAction(nID);
        ASSERT_NE(pItem, nullptr) << nID;
        // The item's state is brought up to date first, since trigger() does nothing on a disabled
        // action.
        m_h.Frame().UpdateMenu(qobject_cast<QMenu*>(pItem->parent()));
        ASSERT_TRUE(pItem->isEnabled()) << pItem->text().toStdString();
        pItem->trigger();
        m_h.Idle();
    }

    uint32_t FlagsOfLine(int nLine) { return m_h.ActiveView()->GetBuffer()->LineFlags(nLine); }
    CPoint Caret() { return m_h.ActiveView()->CaretPosition(); }
};

TEST_F(BookmarksAppTest, TheToolbarsMarkButtonsReachTheView)
{
    for (unsigned nID : {CMD_NEXT_MARK, CMD_PREV_MARK, CMD_CLEAR_MARKS})
        EXPECT_FALSE(ButtonEnabled(nID)) << nID;
    EXPECT_TRUE(ButtonEnabled(CMD_TOGGLE_MARK));

    m_h.Key(Qt::Key_Down, Qt::NoModifier, 2);
    ClickButton(CMD_TOGGLE_MARK);
    // Comparing the whole flag word also shows that no other flag was set on the line.
    EXPECT_EQ(FlagsOfLine(2), LINEFLAG_MARK);
    for (unsigned nID : {CMD_NEXT_MARK, CMD_PREV_MARK, CMD_CLEAR_MARKS})
        EXPECT_TRUE(ButtonEnabled(nID)) << nID;

    m_h.Key(Qt::Key_Up);
    m_h.Key(Qt::Key_End);
    ClickButton(CMD_NEXT_MARK);
    EXPECT_EQ(Caret(), CPoint(0, 2));
    m_h.Key(Qt::Key_Down);
    ClickButton(CMD_PREV_MARK);
    EXPECT_EQ(Caret(), CPoint(0, 2));

    ClickButton(CMD_CLEAR_MARKS);
    EXPECT_EQ(FlagsOfLine(2), 0u);
    EXPECT_FALSE(ButtonEnabled(CMD_NEXT_MARK));
}

TEST_F(BookmarksAppTest, TheBookmarkMenusAndKeysReachTheView)
{
    m_h.Key(Qt::Key_Down, Qt::NoModifier, 3);
    ChooseMenuItem(CMD_BOOKMARK_3);
    EXPECT_EQ(FlagsOfLine(3), LineFlagBookmark(3));

    m_h.Key(Qt::Key_Up, Qt::NoModifier, 2);
    m_h.Key(Qt::Key_End);
    ChooseMenuItem(CMD_GOTO_BOOKMARK_3);
    EXPECT_EQ(Caret(), CPoint(0, 3));

    // The same with the keys of the view: Ctrl+7 on line 0, Alt+7 from line 3.
    m_h.Key(Qt::Key_Up, Qt::NoModifier, 3);
    m_h.Key(Qt::Key_7, Qt::ControlModifier);
    EXPECT_EQ(FlagsOfLine(0), LineFlagBookmark(7));
    m_h.Key(Qt::Key_Down, Qt::NoModifier, 3);
    m_h.Key(Qt::Key_End);
    m_h.Key(Qt::Key_7, Qt::AltModifier);
    EXPECT_EQ(Caret(), CPoint(0, 0));

    ChooseMenuItem(CMD_CLEAR_NUMBERED_BOOKMARKS);
    EXPECT_EQ(FlagsOfLine(0), 0u);
    EXPECT_EQ(FlagsOfLine(3), 0u);
    // The unchanged text also shows that Ctrl+7 and Alt+7 typed no digit.
    EXPECT_EQ(CAppHarness::DocumentText(m_h.ActiveDocument()), "\tld a,1\n\tld b,2\n\tld c,3\n\tret\n");
    EXPECT_FALSE(m_h.ActiveDocument()->IsModified()) << "bookmarks are no change of the text";
}

}  // namespace
