// The document window: its splitter of assembler views, its caption with the unsaved-changes
// marker, the save-changes question on closing the last window of a document, and moving
// between panes; the print commands of its views.
#include "app/ChildFrame.h"

#include "app/DocumentWindows.h"
#include "app/PrintJob.h"
#include "app/SampleDoc.h"
#include "app/Zoom.h"
#include "platform/qt/QtResources.h"
#include "platform/qt/SplitterWidget.h"
#include "platform/qt/ViewHost.h"
#include "res/Resource.h"

#include <QCloseEvent>
#include <QDir>
#include <QMouseEvent>

#include <cstring>
#include <memory>
#include <utility>

bool CPaneView::RouteCmdMsg(unsigned nID, CCmdUI* pCmdUI)
{
    return OnCmdMsg(nID, pCmdUI) || (m_pNext && m_pNext->RouteCmdMsg(nID, pCmdUI));
}

const CommandEntry<CPaneView> CPaneView::kCommandMap[] = {
    {ID_FILE_PRINT, ID_FILE_PRINT_DIRECT, &CPaneView::OnFilePrint, nullptr},
    {ID_FILE_PRINT_PREVIEW, ID_FILE_PRINT_PREVIEW, &CPaneView::OnFilePrintPreview, nullptr},
};

bool CPaneView::OnCmdMsg(unsigned nID, CCmdUI* pCmdUI)
{
    return DispatchCommandMap<CPaneView>(this, kCommandMap, nID, pCmdUI) || CSampleView::OnCmdMsg(nID, pCmdUI);
}

void CPaneView::NoteMarksInBuffer()
{
    m_bHasMarks = m_pBuffer && m_pBuffer->FindLineWithFlag(LINEFLAG_MARK) >= 0;
}

void CPaneView::OnInitialUpdate()
{
    CSampleView::OnInitialUpdate();
    ApplyZoom(StoredZoomPercent());
}

void CPaneView::ApplyZoom(int nPercent)
{
    CTextDocument* pDoc = GetDocument();
    if (!pDoc)
        return;
    m_lfUnzoomed = pDoc->GetDefaultFont();
    m_bZoomApplied = true;
    const LOGFONT lf = ZoomedFont(m_lfUnzoomed, nPercent);
    if (std::memcmp(&lf, &GetViewFont(), sizeof lf) != 0)
        SetViewFontKeepingCaretLine(*this, lf);
}

LOGFONT CPaneView::PrintBaseFont() const
{
    return m_bZoomApplied ? m_lfUnzoomed : CSampleView::PrintBaseFont();
}

void CPaneView::OnFilePrint(unsigned nID)
{
    QString pdfName;
    if (const auto* pDoc = dynamic_cast<const CSampleDoc*>(GetDocument()))
        pdfName = SuggestedPdfName(pDoc->GetPathName(), pDoc->GetTitle(), QDir::homePath());
    RunFilePrint(*this, dynamic_cast<QWidget*>(GetWindow()), nID == ID_FILE_PRINT_DIRECT, pdfName);
}

void CPaneView::OnFilePrintPreview(unsigned /*nID*/)
{
    RunFilePrintPreview(*this, dynamic_cast<QWidget*>(GetWindow()));
}

const CommandEntry<CChildFrame> CChildFrame::kCommandMap[] = {
    {ID_NEXT_PANE, ID_PREV_PANE, &CChildFrame::OnNextPane, &CChildFrame::OnUpdateNextPane},
};

CChildFrame::CChildFrame(CSampleDoc* pDoc, CCmdRoute* pNext) : m_pDocument(pDoc), m_pNext(pNext)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowIcon(QtDocumentIcon());
    // Every pane, the first and those made by splitting, is a view of this window's document.
    m_pSplitter = new SplitterWidget([this] { return std::make_unique<CPaneView>(this); },
                                     [this](CView& view) { static_cast<CSampleView&>(view).SetDocument(m_pDocument); });
    setWidget(m_pSplitter);
    connect(m_pSplitter, &SplitterWidget::activePaneChanged, this, &CChildFrame::activePaneChanged);
    m_pDocument->AddFrame(this);
    ReleaseCloseKeys(this);
}

CChildFrame::~CChildFrame()
{
    // The sub-window reports its last state change while it is destroyed, past this class.
    disconnect(this, &QMdiSubWindow::windowStateChanged, nullptr, nullptr);
    Detach();
}

void CChildFrame::Detach()
{
    if (!m_pDocument)
        return;
    // The views detach from the buffer as they go, so they go before the document can.
    delete std::exchange(m_pSplitter, nullptr);
    CSampleDoc* pDoc = std::exchange(m_pDocument, nullptr);
    pDoc->RemoveFrame(this);
    emit closed(pDoc);
}

ViewHost* CChildFrame::GetActivePane() const
{
    return m_pSplitter ? m_pSplitter->ActivePane() : nullptr;
}

CPaneView* CChildFrame::GetActiveView() const
{
    ViewHost* pHost = GetActivePane();
    return pHost ? static_cast<CPaneView*>(pHost->GetView()) : nullptr;
}

void CChildFrame::FocusActivePane()
{
    if (ViewHost* pHost = GetActivePane())
        pHost->setFocus(Qt::OtherFocusReason);
}

void CChildFrame::SetFrameTitle(const QString& title)
{
    m_caption = title;
    // Qt shows "[*]" as an asterisk while the window is marked modified, and as nothing
    // otherwise.
    setWindowTitle(title + QStringLiteral("[*]"));
    emit titleChanged();
}

void CChildFrame::UpdateModifiedMarker()
{
    // Qt sets the title again and repaints the frame even when nothing changed.
    const bool bModified = m_pDocument && m_pDocument->IsModified();
    if (isWindowModified() != bModified)
        setWindowModified(bModified);
}

bool CChildFrame::RouteCmdMsg(unsigned nID, CCmdUI* pCmdUI)
{
    return (m_pDocument && m_pDocument->OnCmdMsg(nID, pCmdUI)) || OnCmdMsg(nID, pCmdUI) ||
           (m_pNext && m_pNext->RouteCmdMsg(nID, pCmdUI));
}

bool CChildFrame::OnCmdMsg(unsigned nID, CCmdUI* pCmdUI)
{
    return DispatchCommandMap<CChildFrame>(this, kCommandMap, nID, pCmdUI);
}

void CChildFrame::closeEvent(QCloseEvent* pEvent)
{
    if (m_pDocument && m_pDocument->GetFrames().size() == 1 && !m_pDocument->SaveModified()) {
        pEvent->ignore();
        return;
    }
    QMdiSubWindow::closeEvent(pEvent);
    if (pEvent->isAccepted())
        Detach();
}

void CChildFrame::OnNextPane(unsigned nID)
{
    if (m_pSplitter)
        m_pSplitter->ActivateNextPane(nID == ID_PREV_PANE);
}

void CChildFrame::OnUpdateNextPane(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_pSplitter && m_pSplitter->GetRowCount() * m_pSplitter->GetColumnCount() > 1);
}

void CChildFrame::mousePressEvent(QMouseEvent* pEvent)
{
    if (pEvent->button() == Qt::LeftButton)
        m_pressedAt.emplace(geometry(), windowState());
    QMdiSubWindow::mousePressEvent(pEvent);
}

void CChildFrame::mouseReleaseEvent(QMouseEvent* pEvent)
{
    QMdiSubWindow::mouseReleaseEvent(pEvent);
    if (pEvent->button() != Qt::LeftButton || !m_pressedAt)
        return;
    // A double click on the caption maximizes or restores: a new state, not a new place.
    const auto [rcPressed, statePressed] = *std::exchange(m_pressedAt, std::nullopt);
    if (windowState() == statePressed && !(statePressed & (Qt::WindowMaximized | Qt::WindowMinimized)) &&
        geometry() != rcPressed)
        m_bPlacedByUser = true;
}

void CChildFrame::moveEvent(QMoveEvent* pEvent)
{
    QMdiSubWindow::moveEvent(pEvent);
    if (!(windowState() & (Qt::WindowMaximized | Qt::WindowMinimized)))
        m_rcNormal = geometry();
}

void CChildFrame::resizeEvent(QResizeEvent* pEvent)
{
    QMdiSubWindow::resizeEvent(pEvent);
    if (!(windowState() & (Qt::WindowMaximized | Qt::WindowMinimized)))
        m_rcNormal = geometry();
}
