// Drag events of Qt delivered to an edit view in its host: text from other programs lands with
// CR LF line breaks, Ctrl asks for a copy, refusals reach the source, and the grey drop caret.
#include "editor/edit/VantorEditView.h"
#include "platform/qt/ViewHost.h"
#include "tests/gui/HostedTextView.h"
#include "tests/support/BufferText.h"
#include "tests/support/CaseName.h"
#include "tests/support/ViewHarness.h"

#include <gtest/gtest.h>

#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>

#include <memory>
#include <string>

namespace {

using kxtest::PrintTo;

// An edit view in a host that is its own top-level window.
class CHostedEditView {
public:
    // The view goes to the host as a unique_ptr, and m_pView keeps a plain pointer to it that is
    // valid only while m_pHost lives. With bEditView false the host gets the plain text view,
    // which one test needs to see drops turned off.
    explicit CHostedEditView(std::string_view text, bool bEditView = true)
    {
        FillBuffer(m_buffer, text);
        std::unique_ptr<CView> pView;
        if (bEditView) {
            auto pEdit = std::make_unique<CTestView<CVantorEditView>>();
            pEdit->m_pTestBuffer = &m_buffer;
            // Taken before the move below, which leaves pEdit null.
            m_pView = pEdit.get();
            pView = std::move(pEdit);
        } else {
            auto pText = std::make_unique<CTestView<>>();
            pText->m_pTestBuffer = &m_buffer;
            m_pView = pText.get();
            pView = std::move(pText);
        }
        m_pHost = std::make_unique<ViewHost>(std::move(pView));
        m_pHost->resize(400, 300);
    }
    ~CHostedEditView()
    {
        // The host owns the view and the view points at m_buffer, so the host must go first. Left
        // to member destruction, it would outlive the ReleaseAll below and hold a view of a
        // released buffer.
        m_pHost.reset();
        m_buffer.ReleaseAll();
    }

    // The host is the window as well here, so it is passed for both parameters.
    bool Show() { return ShowHostedView(*m_pHost, *m_pHost); }
    // A point of the viewport inside the cell of a text position.
    QPoint At(int nChar, int nLine)
    {
        // One pixel to the right and half a row down from the cell's corner, so that rounding at
        // an edge cannot pick a neighbouring cell or row.
        const CPoint pt = m_pView->TextPosToPoint(CPoint(nChar, nLine));
        return QPoint(pt.x + 1, pt.y + m_pView->RowHeight() / 2);
    }
    QWidget& Viewport() { return *m_pHost->viewport(); }

    CVantorTextBuffer m_buffer;
    CVantorTextView* m_pView = nullptr;
    std::unique_ptr<ViewHost> m_pHost;
};

// The caller owns the result. Qt's drag events only point at the data, so it must outlive every
// event built on it.
QMimeData* TextData(const QString& text)
{
    auto* pData = new QMimeData;
    pData->setText(text);
    return pData;
}

// The defaults describe a refusal, so steps that were not sent read the same as steps that were
// refused.
struct DragResult {
    bool bEnterAccepted = false;
    bool bMoveAccepted = false;
    bool bDropAccepted = false;
    Qt::DropAction dropAction = Qt::IgnoreAction;
};

// Enter and one move at the point, then the drop there, as Qt's drag manager sends them.
DragResult DragOnto(QWidget& viewport, const QMimeData& data, QPoint pt, Qt::DropActions actions,
                    Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    DragResult result;
    QDragEnterEvent enter(pt, actions, &data, Qt::LeftButton, modifiers);
    QApplication::sendEvent(&viewport, &enter);
    result.bEnterAccepted = enter.isAccepted();
    // A widget that refuses the enter gets no further events of that drag from Qt, so the move and
    // the drop stay unsent and their fields keep the defaults.
    if (!result.bEnterAccepted)
        return result;
    QDragMoveEvent move(pt, actions, &data, Qt::LeftButton, modifiers);
    QApplication::sendEvent(&viewport, &move);
    result.bMoveAccepted = move.isAccepted();
    // Sent even after a refused move, so that a test can check the drop's own refusal instead of
    // inferring it from the move's.
    QDropEvent drop(QPointF(pt), actions, &data, Qt::LeftButton, modifiers);
    QApplication::sendEvent(&viewport, &drop);
    result.bDropAccepted = drop.isAccepted();
    // The event carries a proposed action from its construction on, so the action of a refused
    // drop would look like a real move or copy. IgnoreAction is reported instead.
    result.dropAction = drop.isAccepted() ? drop.dropAction() : Qt::IgnoreAction;
    return result;
}

// Joins the lines with LF whatever line breaks the buffer uses, with none after the last line: the
// lines "nop" and "ret" give "nop\nret".
std::string Lines(const CVantorTextBuffer& buffer)
{
    std::string text;
    for (int i = 0; i < buffer.LineCount(); ++i)
        text += (i ? "\n" : "") + std::string(buffer.LineText(i));
    return text;
}

struct HostDropCase {
    const char* name;
    Qt::DropActions actions;  // what the source offers
    Qt::KeyboardModifiers modifiers;
    Qt::DropAction expected;
};

// With both actions on offer the keys decide: move without keys, copy with Ctrl. A source offering
// only copy gets copy, although no key asks for it.
const HostDropCase kHostDropCases[] = {
    {"MoveWithoutKeys", Qt::CopyAction | Qt::MoveAction, Qt::NoModifier, Qt::MoveAction},
    {"CopyWithCtrl", Qt::CopyAction | Qt::MoveAction, Qt::ControlModifier, Qt::CopyAction},
    // A source that only copies (another program, a read-only view) still gets its text in.
    {"CopyOnlySource", Qt::CopyAction, Qt::NoModifier, Qt::CopyAction},
};

class HostDrop : public ::testing::TestWithParam<HostDropCase> {};

TEST_P(HostDrop, LfTextFromAnotherProgramArrivesAsLines)
{
    const HostDropCase& c = GetParam();
    CHostedEditView h("ld a,b\nnop");
    ASSERT_TRUE(h.Show());
    ASSERT_TRUE(h.Viewport().acceptDrops());
    const std::unique_ptr<QMimeData> pData(TextData("x\ny"));

    const DragResult result = DragOnto(h.Viewport(), *pData, h.At(2, 0), c.actions, c.modifiers);
    EXPECT_TRUE(result.bEnterAccepted);
    EXPECT_TRUE(result.bMoveAccepted);
    EXPECT_TRUE(result.bDropAccepted);
    EXPECT_EQ(result.dropAction, c.expected);
    EXPECT_EQ(Lines(h.m_buffer), "ldx\ny a,b\nnop");
    EXPECT_EQ(h.m_pView->CaretPosition(), CPoint(1, 1)) << "the dropped text is selected, caret at its end";
}

// The case names become part of the test names, so they must be unique and made of letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Drop, HostDrop, ::testing::ValuesIn(kHostDropCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(HostDropRefused, ReadOnlyDocumentIgnoresTheMovesAndTheDrop)
{
    CHostedEditView h("ld a,b\nnop");
    ASSERT_TRUE(h.Show());
    // Set once the view is already up as a drop target, so the refusal has to come from the
    // handling of the move and the drop. The enter is still accepted.
    h.m_buffer.SetReadOnly(true);
    const std::unique_ptr<QMimeData> pData(TextData("x"));
    const DragResult result = DragOnto(h.Viewport(), *pData, h.At(2, 0), Qt::CopyAction | Qt::MoveAction);
    EXPECT_TRUE(result.bEnterAccepted) << "the caret shows until the first move";
    EXPECT_FALSE(result.bMoveAccepted);
    EXPECT_FALSE(result.bDropAccepted) << "the source must see no drop";
    EXPECT_EQ(Lines(h.m_buffer), "ld a,b\nnop");
}

TEST(HostDropRefused, DataWithoutTextIsNotLetIn)
{
    CHostedEditView h("nop");
    ASSERT_TRUE(h.Show());
    // Holds a single binary format and no text. It can live on the stack because sendEvent returns
    // only after the event is handled.
    QMimeData data;
    data.setData("application/octet-stream", QByteArray("xy"));
    EXPECT_FALSE(DragOnto(h.Viewport(), data, h.At(1, 0), Qt::CopyAction).bEnterAccepted);
    EXPECT_EQ(Lines(h.m_buffer), "nop");
}

TEST(HostDropRefused, ReadOnlyViewTakesNoDrops)
{
    // The buffer is writable here; it is the kind of view that keeps the viewport from accepting
    // drops.
    CHostedEditView h("nop", false);
    ASSERT_TRUE(h.Show());
    EXPECT_FALSE(h.Viewport().acceptDrops());
}

TEST(HostDropTarget, LeaveTakesTheDropCaretAwayAndRevokingStopsDrops)
{
    CHostedEditView h("ld a,b");
    ASSERT_TRUE(h.Show());
    const std::unique_ptr<QMimeData> pData(TextData("x"));
    // Sent directly, since DragOnto would go on to the drop and change the text.
    QDragEnterEvent enter(h.At(3, 0), Qt::CopyAction | Qt::MoveAction, pData.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&h.Viewport(), &enter);
    const CPoint ptDrop = h.m_pView->TextPosToPoint(CPoint(3, 0));
    // The enter point lies inside the cell, but the drop caret is expected at the cell's own
    // corner, so the position is compared with TextPosToPoint and not with At.
    EXPECT_EQ(h.m_pHost->CaretRect().topLeft(), QPoint(ptDrop.x, ptDrop.y));
    QDragLeaveEvent leave;
    QApplication::sendEvent(&h.Viewport(), &leave);
    const CPoint ptCaret = h.m_pView->TextPosToPoint(h.m_pView->CaretPosition());
    EXPECT_EQ(h.m_pHost->CaretRect().topLeft(), QPoint(ptCaret.x, ptCaret.y)) << "the caret is back";

    h.m_pHost->RevokeDropTarget();
    EXPECT_FALSE(h.Viewport().acceptDrops());
}

TEST(HostDropCaret, GreyCaretInvertsEveryOtherPixel)
{
    // An empty line: nothing is drawn under the caret but the background.
    CHostedEditView h("nop\n\nnop");
    ASSERT_TRUE(h.Show());
    // Without the focus the ordinary caret is out of the picture, so the two images differ by the
    // drop caret alone. Settle lets the focus change and its repaint finish before the first grab.
    h.m_pHost->clearFocus();
    CHostedTextView::Settle();
    const QImage before = h.Viewport().grab().toImage().convertToFormat(QImage::Format_RGB32);

    const std::unique_ptr<QMimeData> pData(TextData("x"));
    QDragEnterEvent enter(h.At(0, 1), Qt::CopyAction | Qt::MoveAction, pData.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&h.Viewport(), &enter);
    ASSERT_TRUE(h.m_pHost->IsCaretShown());
    const QRect rc = h.m_pHost->CaretRect();
    ASSERT_GT(rc.width() * rc.height(), 0);
    const QImage after = h.Viewport().grab().toImage().convertToFormat(QImage::Format_RGB32);

    int nChanged = 0;
    // The right and bottom of a QRect are inclusive, hence the <= in both loops. Each differing
    // pixel adds one.
    for (int y = rc.top(); y <= rc.bottom(); ++y)
        for (int x = rc.left(); x <= rc.right(); ++x)
            nChanged += before.pixel(x, y) != after.pixel(x, y);
    // For a caret of 2 by 16 pixels the total is 32, and the count must lie between 8 and 24, both
    // excluded. Every other pixel gives 16 and passes; a solid caret would change all 32 and fail.
    const int nTotal = rc.width() * rc.height();
    EXPECT_GT(nChanged, nTotal / 4) << "the caret shows";
    EXPECT_LT(nChanged, nTotal * 3 / 4) << "but only every other pixel, unlike the solid caret";
}

}  // namespace
