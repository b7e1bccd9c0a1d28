// The window of one document inside the main window: a dynamic splitter of up to 2 × 2 panes,
// each an assembler view of the same document, under a caption that marks unsaved changes.
#pragma once

#include "app/CommandRoute.h"
#include "app/Document.h"
#include "asmview/SampleView.h"

#include <QMdiSubWindow>
#include <QRect>
#include <QString>

#include <optional>
#include <utility>

class CSampleDoc;
class SplitterWidget;
class ViewHost;

// The assembler view in a pane of a document window. Commands it does not handle itself go on
// along the route it was given: its window's.
class CPaneView : public CSampleView {
public:
    explicit CPaneView(CCmdRoute* pNext) : m_pNext(pNext) {}

    bool RouteCmdMsg(unsigned nID, CCmdUI* pCmdUI) override;
    // Print, Print Direct and Print Preview, which need the Qt print dialogs, before the view's own.
    bool OnCmdMsg(unsigned nID, CCmdUI* pCmdUI) override;
    // Unnumbered marks put back from the settings count as this view's, so that F2 and
    // Shift+F2 go to them.
    void NoteMarksInBuffer();

    // The view's own setup, then the zoom of the settings (app/Zoom.h).
    void OnInitialUpdate() override;
    // Draws the document's font at nPercent of its size, the caret's line kept in its place.
    void ApplyZoom(int nPercent);
    // Printing is not zoomed: it starts from the document's font the zoom was applied to.
    LOGFONT PrintBaseFont() const override;

private:
    void OnFilePrint(unsigned nID);
    void OnFilePrintPreview(unsigned nID);

    CCmdRoute* m_pNext;
    // The font before the zoom, once one was applied.
    LOGFONT m_lfUnzoomed;
    bool m_bZoomApplied = false;

    static const CommandEntry<CPaneView> kCommandMap[];
};

// Tells whoever made it, through its signals, that it closed, that its caption changed and
// that another of its panes became active; it calls nobody above it but its next command target.
class CChildFrame : public QMdiSubWindow, public CCmdTarget, public CCmdRoute, public CDocumentWindow {
    Q_OBJECT

public:
    // Makes the splitter with its first pane on pDoc and joins the document's windows. Commands
    // that neither the document nor this window handles go on to pNext (the main window).
    CChildFrame(CSampleDoc* pDoc, CCmdRoute* pNext);
    // The panes go first, while the document they show still exists; then the window leaves
    // the document.
    ~CChildFrame() override;

    CSampleDoc* GetDocument() const { return m_pDocument; }
    SplitterWidget* GetSplitter() const { return m_pSplitter; }
    // The pane that has or last had the focus.
    ViewHost* GetActivePane() const;
    CPaneView* GetActiveView() const;
    // Gives the focus to the active pane.
    void FocusActivePane();

    // The caption as the document gives it ("Source1", "main.kas:2"); the window title adds
    // the place where an asterisk shows while the document has unsaved changes.
    void SetFrameTitle(const QString& title) override;
    const QString& Caption() const { return m_caption; }
    // Shows or hides the asterisk after the document's modified flag; part of the update pass.
    void UpdateModifiedMarker();

    // Whether the user has moved or resized the window with the mouse; until then it follows
    // the size of the area. A session restores the flag.
    bool IsPlacedByUser() const { return m_bPlacedByUser; }
    void SetPlacedByUser(bool bPlaced) { m_bPlacedByUser = bPlaced; }
    // The place the window has when neither maximized nor minimized (or last had).
    QRect NormalGeometry() const { return m_rcNormal; }

    // The route past the view: document, this window, then the next target.
    bool RouteCmdMsg(unsigned nID, CCmdUI* pCmdUI) override;
    // The window's own commands: F6 and Shift+F6 between panes.
    bool OnCmdMsg(unsigned nID, CCmdUI* pCmdUI) override;

signals:
    // The window has closed (or is being destroyed) and has left pDoc's windows; once only.
    void closed(CSampleDoc* pDoc);
    // The caption was set, whether or not it changed.
    void titleChanged();
    void activePaneChanged();

protected:
    // Closing the last window of a modified document asks whether to save it first.
    void closeEvent(QCloseEvent* pEvent) override;
    // A drag of the caption or an edge that changes the place marks the window placed.
    void mousePressEvent(QMouseEvent* pEvent) override;
    void mouseReleaseEvent(QMouseEvent* pEvent) override;
    void moveEvent(QMoveEvent* pEvent) override;
    void resizeEvent(QResizeEvent* pEvent) override;

private:
    // Removes the panes, leaves the document and reports the window closed; once only, at
    // closing or destruction.
    void Detach();
    void OnNextPane(unsigned nID);
    void OnUpdateNextPane(CCmdUI* pCmdUI);

    CSampleDoc* m_pDocument;
    CCmdRoute* m_pNext;
    SplitterWidget* m_pSplitter = nullptr;
    QString m_caption;
    bool m_bPlacedByUser = false;
    QRect m_rcNormal;
    // The place and state when the mouse went down on the window's frame, while it is down.
    std::optional<std::pair<QRect, Qt::WindowStates>> m_pressedAt;

    static const CommandEntry<CChildFrame> kCommandMap[];
};

// Every window a document knows is a child frame.
inline CChildFrame* ChildFrameOf(CDocumentWindow* pWindow)
{
    return static_cast<CChildFrame*>(pWindow);
}
