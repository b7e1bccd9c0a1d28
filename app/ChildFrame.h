// The window of one document inside the main window: a dynamic splitter of up to 2 × 2 panes,
// each an assembler view of the same document.
#pragma once

#include "asmview/SampleView.h"
#include "platform/CmdTarget.h"

#include <QMdiSubWindow>
#include <QString>

class CMainFrame;
class CSampleDoc;
class SplitterWidget;
class ViewHost;

class CChildFrame;

// The assembler view in a pane of a document window. Commands it does not handle itself go on
// to its document, its window, the main window and the application.
class CPaneView : public CSampleView {
public:
    explicit CPaneView(CChildFrame* pFrame) : m_pFrame(pFrame) {}

    bool RouteCmdMsg(unsigned nID, CCmdUI* pCmdUI) override;

private:
    CChildFrame* m_pFrame;
};

class CChildFrame : public QMdiSubWindow, public CCmdTarget {
    Q_OBJECT

public:
    // Makes the splitter with its first pane on pDoc and registers with the document.
    CChildFrame(CSampleDoc* pDoc, CMainFrame* pMainFrame);
    // The panes go first, while the document they show still exists; then the document
    // learns that this window is gone.
    ~CChildFrame() override;

    CSampleDoc* GetDocument() const { return m_pDocument; }
    SplitterWidget* GetSplitter() const { return m_pSplitter; }
    // The pane that has or last had the focus.
    ViewHost* GetActivePane() const;
    CPaneView* GetActiveView() const;
    // Gives the focus to the active pane.
    void FocusActivePane();

    void SetFrameTitle(const QString& title);

    // The route past the view: document, this window, the main window, the application.
    bool RouteFromView(unsigned nID, CCmdUI* pCmdUI);
    // The window's own commands: F6 and Shift+F6 between panes.
    bool OnCmdMsg(unsigned nID, CCmdUI* pCmdUI) override;

    // A window closed by the main window, which has already asked about saving.
    void CloseWithoutAsking();

protected:
    // Closing the last window of a modified document asks whether to save it first.
    void closeEvent(QCloseEvent* pEvent) override;

private:
    // Removes the panes and tells the main window; once only, at closing or destruction.
    void Detach();
    void OnNextPane(unsigned nID);
    void OnUpdateNextPane(CCmdUI* pCmdUI);

    CSampleDoc* m_pDocument;
    CMainFrame* m_pMainFrame;
    SplitterWidget* m_pSplitter = nullptr;
    bool m_bSkipQuestion = false;

    static const CommandEntry<CChildFrame> kCommandMap[];
};
