// The zoom of every view's text: steps, the setting, the scaled font, the caret line kept in
// place, and the keys and wheel turns that change it.
#include "app/Zoom.h"

#include "app/ChildFrame.h"
#include "app/MainFrame.h"
#include "platform/Profile.h"
#include "platform/qt/QtKeys.h"
#include "platform/qt/SplitterWidget.h"
#include "platform/qt/ViewHost.h"
#include "res/Accelerators.h"
#include "res/Resource.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QWheelEvent>

#include <algorithm>
#include <cstdlib>

namespace {

// One step per notch of a common wheel (15 degrees).
constexpr int kWheelUnitsPerStep = 120;

// Works on the size without its sign and puts the sign back, since a LOGFONT height means one
// thing when negative and another when positive. Adding 50 rounds to the nearest: -13 at 110 gives
// 1430 + 50, over 100 is 14, so -14.
int ScaledSize(int nSize, int nPercent)
{
    if (nSize == 0)
        return 0;
    const int nScaled = int((std::abs(static_cast<long long>(nSize)) * nPercent + 50) / 100);
    return (nSize < 0 ? -1 : 1) * std::max(1, nScaled);
}

// The view in a pane of the widget's window, when the widget is (inside) a pane.
ViewHost* PaneHostOf(QObject* pObject)
{
    // Starts at the object itself, since the event may go to the host or to a widget within it.
    for (QObject* p = pObject; p; p = p->parent())
        if (auto* pHost = qobject_cast<ViewHost*>(p))
            return pHost;
    return nullptr;
}

}  // namespace

int StoredZoomPercent()
{
    return AfxGetProfile().GetProfileIntInRange(kZoomSection, kZoomEntry, kZoomNormal, kZoomMin, kZoomMax);
}

int ZoomedIn(int nPercent)
{
    // Whole division first drops to the step at or below: 100 and 105 both give 110.
    return std::clamp((nPercent / kZoomStep + 1) * kZoomStep, kZoomMin, kZoomMax);
}

int ZoomedOut(int nPercent)
{
    // Rounds up to a step before going one down, so 105 gives 100 and not 90; 110 gives 100 too.
    return std::clamp(((nPercent + kZoomStep - 1) / kZoomStep - 1) * kZoomStep, kZoomMin, kZoomMax);
}

LOGFONT ZoomedFont(const LOGFONT& lf, int nPercent)
{
    LOGFONT zoomed = lf;
    zoomed.lfHeight = ScaledSize(lf.lfHeight, nPercent);
    zoomed.lfWidth = ScaledSize(lf.lfWidth, nPercent);
    return zoomed;
}

void SetViewFontKeepingCaretLine(CVantorTextView& view, const LOGFONT& lf)
{
    // The caret's place is measured before SetViewFont, because the row height and the number of
    // visible lines depend on the font.
    const int nCaretLine = view.CaretPosition().y;
    const int nTop = view.GetTopLine();
    const bool bCaretShown = nCaretLine >= nTop && nCaretLine < nTop + view.VisibleLineCount();
    const int nCaretY = (nCaretLine - nTop) * view.RowHeight();
    view.SetViewFont(lf);
    if (!bCaretShown || !view.GetBuffer())
        return;
    const int nLines = view.GetBuffer()->LineCount();
    // The row nearest to where the caret's row began.
    const int nRow = std::max(1, view.RowHeight());
    const int nNewTop = std::clamp(nCaretLine - (nCaretY + nRow / 2) / nRow, 0, std::max(0, nLines - 1));
    view.ScrollToTopLine(nNewTop, true, true);
}

const CommandEntry<CZoom> CZoom::kCommandMap[] = {
    {CMD_ZOOM_IN, CMD_ZOOM_RESET, &CZoom::OnZoom, nullptr},
};

CZoom::CZoom(CMainFrame* pFrame) : m_pFrame(pFrame), m_nPercent(StoredZoomPercent())
{
    qApp->installEventFilter(this);
}

CZoom::~CZoom()
{
    qApp->removeEventFilter(this);
}

bool CZoom::OnCmdMsg(unsigned nID, CCmdUI* pCmdUI)
{
    return DispatchCommandMap<CZoom>(this, kCommandMap, nID, pCmdUI);
}

void CZoom::OnZoom(unsigned nID)
{
    SetPercent(nID == CMD_ZOOM_IN    ? ZoomedIn(m_nPercent)
               : nID == CMD_ZOOM_OUT ? ZoomedOut(m_nPercent)
                                     : kZoomNormal);
}

void CZoom::SetPercent(int nPercent)
{
    nPercent = std::clamp(nPercent, kZoomMin, kZoomMax);
    // Nothing is written or redrawn when the zoom stays the same, as for a step at a limit; a
    // changed font setting therefore needs ApplyToAllViews itself.
    if (nPercent == m_nPercent)
        return;
    m_nPercent = nPercent;
    AfxGetProfile().WriteProfileInt(kZoomSection, kZoomEntry, nPercent);
    ApplyToAllViews();
}

void CZoom::ApplyToAllViews()
{
    for (QMdiSubWindow* pWindow : m_pFrame->MdiArea()->subWindowList()) {
        auto* pFrame = qobject_cast<CChildFrame*>(pWindow);
        if (!pFrame || !pFrame->GetDocument() || !pFrame->GetSplitter())
            continue;
        for (int nRow = 0; nRow < SplitterWidget::kMaxRows; ++nRow)
            for (int nColumn = 0; nColumn < SplitterWidget::kMaxColumns; ++nColumn)
                if (auto* pView = dynamic_cast<CPaneView*>(pFrame->GetSplitter()->GetPane(nRow, nColumn)))
                    pView->ApplyZoom(m_nPercent);
    }
}

bool CZoom::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    const QEvent::Type type = pEvent->type();
    if (type != QEvent::KeyPress && type != QEvent::Wheel)
        return false;
    auto* pWidget = qobject_cast<QWidget*>(pWatched);
    // Keys and wheel turns of the main window only: not of a dialog, an open menu or another
    // top-level window.
    if (!pWidget || pWidget->window() != m_pFrame || QApplication::activeModalWidget() ||
        QApplication::activePopupWidget())
        return false;
    if (type == QEvent::KeyPress) {
        const auto* pKey = static_cast<QKeyEvent*>(pEvent);
        const AccelTable* pTable = FindAccelTable(IDR_ZOOM_KEYS);
        const unsigned vk = VirtualKeyFromQt(pKey->key(), pKey->modifiers());
        // A key with no virtual key or no entry in the table gives 0 and goes on to its receiver;
        // a key that is found is consumed by returning true.
        const unsigned nCmd =
            pTable && vk ? FindAccelerator(*pTable, vk, ModifierBitsFromQt(pKey->key(), pKey->modifiers())) : 0;
        if (nCmd == 0)
            return false;
        m_pFrame->ExecuteCommand(nCmd);
        return true;
    }
    auto* pWheel = static_cast<QWheelEvent*>(pEvent);
    if (!(pWheel->modifiers() & Qt::ControlModifier) || !PaneHostOf(pWatched))
        return false;
    // Turning the wheel away from the user enlarges, as in the common browsers and editors.
    m_nWheelRemainder += pWheel->angleDelta().y();
    const int nSteps = m_nWheelRemainder / kWheelUnitsPerStep;
    // Division truncates toward zero, so the remainder keeps its sign: three turns of 50 make 150,
    // one step with 30 left over; -150 makes one step down with -30 left.
    m_nWheelRemainder -= nSteps * kWheelUnitsPerStep;
    for (int i = 0; i < std::abs(nSteps); ++i)
        m_pFrame->ExecuteCommand(nSteps > 0 ? CMD_ZOOM_IN : CMD_ZOOM_OUT);
    // Consumed even when no step was made, so that small turns with Ctrl held do not reach the
    // view as well.
    pWheel->accept();
    return true;
}
