// The Qt popup list over a real widget: placed under its anchor (above it at the bottom of the
// window), rows read from the source as they are painted (a list of 300,000 rows), the current
// row kept in view, a click on a row choosing it, a press anywhere else dismissing it, and no
// focus taken from the widget that owns it.
#include "platform/qt/QtPopupList.h"

#include <QApplication>
#include <QLineEdit>
#include <QListView>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Makes each row's text on request instead of storing rows, so a list of 300,000 costs nothing to
// set up. Calls back from the popup go into m_events as strings in order, and comparing the whole
// vector also shows that no other event came.
class CRowSource : public CPopupListSource {
public:
    explicit CRowSource(int nRows) : m_nRows(nRows) {}
    int PopupRowCount() override { return m_nRows; }
    std::string_view PopupRowText(int nRow) override
    {
        ++m_nReads;
        // The returned view points into m_text, so it holds only until the next call overwrites
        // it.
        m_text = "row_" + std::to_string(nRow);
        return m_text;
    }
    void OnPopupRowChosen(int nRow) override { m_events.push_back("chosen " + std::to_string(nRow)); }
    void OnPopupDismissed() override { m_events.push_back("dismissed"); }

    int m_nRows;
    // Counts calls, not distinct rows: a row painted twice adds two.
    int m_nReads = 0;
    std::string m_text;
    std::vector<std::string> m_events;
};

class PopupListTest : public testing::Test {
protected:
    // The owner's minimum height of 360 keeps the lowest anchor used here, ending at y 346, inside
    // it. The parent window deletes the child widgets.
    PopupListTest()
    {
        m_window.resize(600, 400);
        auto* pLayout = new QVBoxLayout(&m_window);
        pLayout->setContentsMargins(0, 0, 0, 0);
        m_pOwner = new QLineEdit(&m_window);
        m_pOwner->setMinimumHeight(360);
        m_pOther = new QWidget(&m_window);
        m_pOther->setMinimumHeight(40);
        pLayout->addWidget(m_pOwner);
        pLayout->addWidget(m_pOther);
        m_window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&m_window));
        m_pOwner->setFocus();
    }

    QWidget m_window;
    QLineEdit* m_pOwner = nullptr;
    QWidget* m_pOther = nullptr;
};

TEST_F(PopupListTest, ShowsUnderTheAnchorAndReadsOnlyTheRowsItPaints)
{
    CRowSource source(300000);
    // The source is declared first, so it is destroyed after the popup that was given it by
    // reference.
    QtPopupList popup(m_pOwner, source);
    popup.Show(CRect(40, 20, 41, 36));
    QApplication::processEvents();
    QListView* pList = popup.ListView();
    ASSERT_TRUE(popup.IsVisible());
    EXPECT_EQ(pList->model()->rowCount(), 300000);
    // The anchor is in the owner's coordinates: its left 40 and bottom 36 give the list's top left
    // corner, mapped to the window.
    EXPECT_EQ(pList->geometry().topLeft(), m_pOwner->mapTo(&m_window, QPoint(40, 36)));
    EXPECT_EQ(pList->currentIndex().row(), 0);
    EXPECT_LT(source.m_nReads, 2000) << "rows are read as they are shown, not all at once";
    EXPECT_GE(popup.VisibleRowCount(), 5);
    EXPECT_TRUE(m_pOwner->hasFocus()) << "the list takes no focus";

    popup.SetCurrentRow(250000);
    QApplication::processEvents();
    EXPECT_EQ(pList->currentIndex().row(), 250000);
    EXPECT_TRUE(pList->viewport()->rect().intersects(pList->visualRect(pList->currentIndex())))
        << "the current row is scrolled into view";

    popup.Hide();
    EXPECT_FALSE(popup.IsVisible());
}

TEST_F(PopupListTest, GoesAboveAnAnchorAtTheBottomOfTheWindow)
{
    CRowSource source(20);
    QtPopupList popup(m_pOwner, source);
    popup.Show(CRect(10, 330, 11, 346));
    const QRect rc = popup.ListView()->geometry();
    // QRect::bottom() is the last row of pixels inside the rectangle, so one more gives the edge
    // that must meet the anchor's top at 330.
    EXPECT_EQ(rc.bottom() + 1, m_pOwner->mapTo(&m_window, QPoint(10, 330)).y());
}

TEST_F(PopupListTest, AClickOnARowChoosesItAndAPressElsewhereDismisses)
{
    CRowSource source(50);
    QtPopupList popup(m_pOwner, source);
    popup.Show(CRect(10, 10, 11, 26));
    QApplication::processEvents();
    QListView* pList = popup.ListView();
    const QRect rcRow = pList->visualRect(pList->model()->index(2, 0));
    QTest::mouseClick(pList->viewport(), Qt::LeftButton, Qt::NoModifier, rcRow.center());
    EXPECT_EQ(source.m_events, (std::vector<std::string>{"chosen 2"}));

    source.m_events.clear();
    // The popup was not shown again after the choice, so this also checks that choosing a row
    // leaves it listening for presses.
    QTest::mousePress(m_pOther, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    QTest::mouseRelease(m_pOther, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_EQ(source.m_events, (std::vector<std::string>{"dismissed"}));

    // Hidden, it hears no more presses.
    popup.Hide();
    // Cleared after Hide, so that only events caused by the click below can fail the check.
    source.m_events.clear();
    QTest::mouseClick(m_pOther, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_TRUE(source.m_events.empty());
}

}  // namespace
