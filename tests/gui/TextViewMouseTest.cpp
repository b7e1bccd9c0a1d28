// The mouse on the text view in a real host: clicks, double clicks and drags select in the
// widget, the button held below the window scrolls, the right button comes before the context
// menu, and the pointer shape follows the margin and the selection.
#include "tests/gui/HostedTextView.h"

#include "res/Accelerators.h"

#include <gtest/gtest.h>

#include <QContextMenuEvent>
#include <QCursor>
#include <QMouseEvent>

#include <memory>
#include <string_view>

#include <string>
#include <vector>

namespace {

// A point inside the cell of a text position, in the left half so that rounding keeps it there.
QPoint CellPoint(CHostedTextView& hv, CPoint pos)
{
    const CPoint pt = hv.View().TextPosToPoint(pos);
    return QPoint(pt.x + 1, pt.y + hv.View().RowHeight() / 2);
}

// Fills the view, shows the window and gives back the viewport, or null when it did not come up.
QWidget* ShowText(CHostedTextView& hv, std::string_view text)
{
    hv.Fill(text);
    return hv.Show() ? &hv.Viewport() : nullptr;
}

std::string Range(CHostedTextView& hv)
{
    CPoint ptFirst, ptLast;
    hv.View().GetSelRange(ptFirst, ptLast);
    const CPoint caret = hv.View().CaretPosition();
    return "(" + std::to_string(ptFirst.x) + "," + std::to_string(ptFirst.y) + ")-(" + std::to_string(ptLast.x) +
           "," + std::to_string(ptLast.y) + ") caret (" + std::to_string(caret.x) + "," + std::to_string(caret.y) + ")";
}

TEST(TextViewMouse, ClickDoubleClickAndDragSelectInTheWidget)
{
    CHostedTextView hv;
    QWidget* pViewport = ShowText(hv, "ld value_2,b\nret\nnop");
    ASSERT_NE(pViewport, nullptr);

    QTest::mouseClick(pViewport, Qt::LeftButton, Qt::NoModifier, CellPoint(hv, CPoint(5, 0)));
    EXPECT_EQ(Range(hv), "(5,0)-(5,0) caret (5,0)");

    QTest::mouseDClick(pViewport, Qt::LeftButton, Qt::NoModifier, CellPoint(hv, CPoint(5, 0)));
    EXPECT_EQ(Range(hv), "(3,0)-(10,0) caret (10,0)") << "the word under the pointer";

    // Press, move with the button held, release: a character selection that holds the mouse
    // only while the button is down.
    QTest::mouseClick(pViewport, Qt::LeftButton, Qt::NoModifier, CellPoint(hv, CPoint(0, 2)));
    QTest::mousePress(pViewport, Qt::LeftButton, Qt::NoModifier, CellPoint(hv, CPoint(1, 0)));
    EXPECT_EQ(QWidget::mouseGrabber(), pViewport);
    QTest::mouseMove(pViewport, CellPoint(hv, CPoint(2, 1)));
    EXPECT_EQ(Range(hv), "(1,0)-(2,1) caret (2,1)");
    QTest::mouseRelease(pViewport, Qt::LeftButton, Qt::NoModifier, CellPoint(hv, CPoint(2, 1)));
    EXPECT_EQ(Range(hv), "(1,0)-(2,1) caret (2,1)");
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);

    // Shift held on the press extends from the anchor.
    QTest::mouseClick(pViewport, Qt::LeftButton, Qt::ShiftModifier, CellPoint(hv, CPoint(1, 2)));
    EXPECT_EQ(Range(hv), "(1,0)-(1,2) caret (1,2)");
}

TEST(TextViewMouse, MarginClickSelectsTheLineAndCtrlEverything)
{
    CHostedTextView hv;
    QWidget* pViewport = ShowText(hv, "ld a,b\nret\nnop");
    ASSERT_NE(pViewport, nullptr);
    const int nRow = hv.View().RowHeight();

    QTest::mouseClick(pViewport, Qt::LeftButton, Qt::NoModifier, QPoint(5, nRow + nRow / 2));
    EXPECT_EQ(Range(hv), "(0,1)-(0,2) caret (0,2)");
    QTest::mouseClick(pViewport, Qt::LeftButton, Qt::ControlModifier, QPoint(5, nRow / 2));
    EXPECT_EQ(Range(hv), "(0,0)-(3,2) caret (3,2)");
}

TEST(TextViewMouse, HoldingTheButtonBelowTheWindowScrollsDown)
{
    CHostedTextView hv(400, 200);
    std::string text;
    for (int i = 0; i < 200; ++i)
        text += "line " + std::to_string(i) + "\n";
    QWidget* pViewport = ShowText(hv, text);
    ASSERT_NE(pViewport, nullptr);
    QTest::mousePress(pViewport, Qt::LeftButton, Qt::NoModifier, CellPoint(hv, CPoint(0, 1)));
    QCursor::setPos(pViewport->mapToGlobal(QPoint(40, pViewport->height() + 3 * hv.View().RowHeight())));
    EXPECT_TRUE(QTest::qWaitFor([&] { return hv.View().GetTopLine() >= 6; }, 5000));
    const int nCaretLine = hv.View().CaretPosition().y;
    EXPECT_GT(nCaretLine, hv.View().GetTopLine()) << "the caret follows the pointer below the window";
    QTest::mouseRelease(pViewport, Qt::LeftButton, Qt::NoModifier, pViewport->mapFromGlobal(QCursor::pos()));
    // Released, the timer is gone: the view stays where it is.
    const int nTopLine = hv.View().GetTopLine();
    QTest::qWait(300);
    EXPECT_EQ(hv.View().GetTopLine(), nTopLine);
}

TEST(TextViewMouse, RightClickOutsideTheSelectionMovesTheCaretBeforeTheMenu)
{
    CHostedTextView hv;
    QWidget* pViewport = ShowText(hv, "ld value_2,b");
    ASSERT_NE(pViewport, nullptr);
    hv.View().SetSelRange(CPoint(3, 0), CPoint(10, 0));

    QTest::mouseClick(pViewport, Qt::RightButton, Qt::NoModifier, CellPoint(hv, CPoint(5, 0)));
    EXPECT_EQ(Range(hv), "(3,0)-(10,0) caret (0,0)") << "a right click on the selection keeps it";
    QTest::mouseClick(pViewport, Qt::RightButton, Qt::NoModifier, CellPoint(hv, CPoint(11, 0)));
    EXPECT_EQ(Range(hv), "(11,0)-(11,0) caret (11,0)");
}

TEST(TextViewMouse, PointerShapeFollowsTheMarginAndTheSelection)
{
    CHostedTextView hv;
    QWidget* pViewport = ShowText(hv, "ld value_2,b\nret");
    ASSERT_NE(pViewport, nullptr);
    hv.View().SetSelRange(CPoint(3, 0), CPoint(10, 0));
    struct Place {
        const char* name;
        QPoint pt;
        Qt::CursorShape shape;
    };
    const Place kPlaces[] = {
        {"margin", QPoint(5, 4), Qt::BitmapCursor},
        {"selected text", CellPoint(hv, CPoint(5, 0)), Qt::ArrowCursor},
        {"unselected text", CellPoint(hv, CPoint(1, 0)), Qt::IBeamCursor},
        {"beyond the line end", CellPoint(hv, CPoint(3, 1)) + QPoint(100, 0), Qt::IBeamCursor},
    };
    for (const Place& place : kPlaces) {
        QCursor::setPos(pViewport->mapToGlobal(place.pt));
        QTest::mouseMove(pViewport, place.pt);
        EXPECT_EQ(pViewport->cursor().shape(), place.shape) << place.name;
    }
}

// A view that logs the mouse handlers the host calls, with their points.
class CMouseLogView : public CView {
public:
    void OnLButtonDown(const CPoint& pt) override { Log("down", pt); }
    void OnLButtonUp(const CPoint& pt) override { Log("up", pt); }
    void OnLButtonDblClk(const CPoint& pt) override { Log("dblclk", pt); }
    void OnMouseMove(const CPoint& pt) override { Log("move", pt); }
    void OnRButtonDown(const CPoint& pt) override { Log("right", pt); }
    void OnContextMenu(const CPoint& pt) override { Log("menu", pt); }

    std::vector<std::string> m_log;

private:
    void Log(const char* pszWhat, const CPoint& pt)
    {
        std::string line = std::string(pszWhat) + " " + std::to_string(pt.x) + "," + std::to_string(pt.y);
        // Shift and Ctrl as the press saw them.
        if (m_pWnd->IsKeyDown(VK_SHIFT))
            line += " shift";
        if (m_pWnd->IsKeyDown(VK_CONTROL))
            line += " ctrl";
        m_log.push_back(line);
    }
};

TEST(TextViewMouse, HostDeliversButtonsAtViewportPointsAndTheRightPressBeforeTheMenu)
{
    QWidget window;
    auto* pLayout = new QVBoxLayout(&window);
    pLayout->addWidget(new QLineEdit(&window));
    auto pView = std::make_unique<CMouseLogView>();
    CMouseLogView* pLog = pView.get();
    auto* pHost = new ViewHost(std::move(pView), &window);
    pLayout->addWidget(pHost, 1);
    window.resize(300, 200);
    ASSERT_TRUE(ShowHostedView(window, *pHost));
    QWidget* pViewport = pHost->viewport();

    QTest::mousePress(pViewport, Qt::LeftButton, Qt::ShiftModifier, QPoint(30, 40));
    QTest::mouseMove(pViewport, QPoint(35, 42));
    QTest::mouseRelease(pViewport, Qt::LeftButton, Qt::NoModifier, QPoint(36, 44));
    QTest::mouseClick(pViewport, Qt::LeftButton, Qt::ControlModifier, QPoint(7, 8));
    // The menu Qt asks for after a right press comes to the view after the press itself.
    QTest::mousePress(pViewport, Qt::RightButton, Qt::NoModifier, QPoint(50, 60));
    QContextMenuEvent menu(QContextMenuEvent::Mouse, QPoint(50, 60), pViewport->mapToGlobal(QPoint(50, 60)));
    QApplication::sendEvent(pViewport, &menu);
    QTest::mouseRelease(pViewport, Qt::RightButton, Qt::NoModifier, QPoint(50, 60));
    EXPECT_EQ(pLog->m_log, (std::vector<std::string>{"down 30,40 shift", "move 35,42", "up 36,44", "down 7,8 ctrl",
                                                     "up 7,8 ctrl", "right 50,60", "menu 50,60"}));
    EXPECT_FALSE(pHost->IsKeyDown(VK_SHIFT)) << "outside a mouse event the keyboard state is asked";
}

}  // namespace
