// The X primary selection through a real host: the middle button reaches the view, a keyboard
// selection is offered as LF text of Latin-1 bytes, and a middle click pastes it. Qt's offscreen
// platform has no primary selection, so those two run under Xvfb (a test of their own in
// tests/gui/CMakeLists.txt) and are skipped elsewhere.
#include "editor/edit/VantorEditView.h"
#include "tests/gui/HostedTextView.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

class CMiddleProbe : public CTestView<CVantorEditView> {
public:
    void OnMButtonDown(const CPoint& pt) override
    {
        m_clicks.push_back(pt);
        CTestView<CVantorEditView>::OnMButtonDown(pt);
    }
    std::vector<CPoint> m_clicks;
};

// An edit view in a host of its own top-level window.
class PrimarySelectionHost : public testing::Test {
protected:
    void SetUp() override
    {
        auto pView = std::make_unique<CMiddleProbe>();
        m_pView = pView.get();
        m_pView->m_pTestBuffer = &m_buffer;
        // Line 1 ends in a byte beyond ASCII, which must reach the desktop as that one byte.
        FillBuffer(m_buffer, "ld a,b\nld c,\xe9\nret");
        m_pWindow = std::make_unique<QWidget>();
        m_pWindow->resize(400, 300);
        m_pHost = new ViewHost(std::move(pView), m_pWindow.get());
        m_pHost->resize(400, 300);
        ASSERT_TRUE(ShowHostedView(*m_pWindow, *m_pHost));
    }
    void TearDown() override
    {
        m_pWindow.reset();
        m_buffer.ReleaseAll();
    }
    // The client point inside the cell of a text position.
    QPoint PointOf(int nChar, int nLine)
    {
        const CPoint pt = m_pView->TextPosToPoint(CPoint(nChar, nLine));
        return QPoint(pt.x + 1, pt.y + m_pView->RowHeight() / 2);
    }
    // These cases need a desktop with a primary selection: ctest runs them on an X server
    // (gui_primary_selection_under_xvfb) and leaves them out on offscreen.
    static bool HasPrimarySelection() { return QGuiApplication::clipboard()->supportsSelection(); }
    static QByteArray PrimaryBytes()
    {
        const QMimeData* pData = QGuiApplication::clipboard()->mimeData(QClipboard::Selection);
        return pData ? pData->text().toLatin1() : QByteArray("(none)");
    }

    CVantorTextBuffer m_buffer;
    CMiddleProbe* m_pView = nullptr;
    std::unique_ptr<QWidget> m_pWindow;
    ViewHost* m_pHost = nullptr;
};

TEST_F(PrimarySelectionHost, OnlyTheMiddleButtonReachesTheViewAtTheClickedPoint)
{
    QTest::mouseClick(m_pHost->viewport(), Qt::LeftButton, {}, QPoint(40, 20));
    QTest::mouseClick(m_pHost->viewport(), Qt::RightButton, {}, QPoint(40, 20));
    QTest::mouseClick(m_pHost->viewport(), Qt::MiddleButton, {}, QPoint(37, 21));
    ASSERT_EQ(m_pView->m_clicks.size(), 1u);
    EXPECT_EQ(m_pView->m_clicks[0].x, 37);
    EXPECT_EQ(m_pView->m_clicks[0].y, 21);
}

TEST_F(PrimarySelectionHost, ShiftEndOverTwoLinesOffersLfLatin1Text)
{
    ASSERT_TRUE(HasPrimarySelection()) << "no primary selection on "
                                       << QGuiApplication::platformName().toStdString()
                                       << "; these cases run under Xvfb";
    QGuiApplication::clipboard()->setText(QStringLiteral("untouched"), QClipboard::Clipboard);
    m_pView->PlaceCaret(CPoint(3, 0));
    m_pView->SetSelOrigin(CPoint(3, 0));
    QTest::keyClick(m_pHost, Qt::Key_Down, Qt::ShiftModifier);
    QTest::keyClick(m_pHost, Qt::Key_End, Qt::ShiftModifier);
    EXPECT_EQ(PrimaryBytes(), QByteArray("a,b\nld c,\xe9"));
    // The clipboard is another matter.
    EXPECT_EQ(QGuiApplication::clipboard()->text(QClipboard::Clipboard), QStringLiteral("untouched"));
}

TEST_F(PrimarySelectionHost, MiddleClickPastesThePrimarySelectionAtTheClickedCharacter)
{
    ASSERT_TRUE(HasPrimarySelection()) << "no primary selection on "
                                       << QGuiApplication::platformName().toStdString()
                                       << "; these cases run under Xvfb";
    // Text another program selected: LF line breaks, Latin-1 characters.
    QGuiApplication::clipboard()->setText(QStringLiteral("nop\n\u00e9x"), QClipboard::Selection);
    QTest::mouseClick(m_pHost->viewport(), Qt::MiddleButton, {}, PointOf(1, 2));
    ASSERT_EQ(m_buffer.LineCount(), 4);
    EXPECT_EQ(m_buffer.LineText(2), "rnop");
    EXPECT_EQ(m_buffer.LineText(3), "\xe9xet");
    const CPoint ptCaret = m_pView->CaretPosition();
    EXPECT_EQ(ptCaret.x, 2);
    EXPECT_EQ(ptCaret.y, 3);
}

}  // namespace
