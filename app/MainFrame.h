// The main window: document windows in an MDI area, the menu bar of resource 128 or 129, the
// main accelerator keys, the toolbar, the status bar with its nine panes, the update pass of
// all of them, the Window menu's commands, the Set Font command and the window's place on the
// screen, kept between runs.
#pragma once

#include "app/CommandRoute.h"
#include "app/CommandUI.h"
#include "platform/CmdTarget.h"

#include <QFont>
#include <QKeySequence>
#include <QList>
#include <QMainWindow>
#include <QRect>
#include <QString>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class CAssembler;
class COptionsDlg;
class CZoom;
class CFindInFiles;
class CChildFrame;
class CMainFrameHost;
class COutlineDock;
class CIncludedLabels;
class CLabelTools;
class CPaneView;
class CSampleDoc;
class QLabel;
class QMdiArea;
class QMenu;
class QToolBar;
class QtLockKeys;
struct MenuItem;
struct MenuResource;

// Hears of its document windows through their signals; asks its host (the application) for what
// it shows and for shutting down, and passes the commands it does not handle to pNext.
class CMainFrame : public QMainWindow, public CCmdTarget, public CCmdRoute {
    Q_OBJECT

public:
    CMainFrame(CMainFrameHost* pHost, CCmdTarget* pNext);
    ~CMainFrame() override;

    // Makes the toolbar, the status bar, the menus and the keys; false when one could not be
    // made (the program then does not start).
    bool Create();

    QMdiArea* MdiArea() const { return m_pMdiArea; }
    // The document window that is active (or was last, while the program is in the
    // background), or null when there is none.
    CChildFrame* GetActiveFrame() const;
    CPaneView* GetActiveView() const;
    CSampleDoc* GetActiveDocument() const;
    // The labels of include trees, the open documents read before their files (MainFrameGoto.cpp).
    CIncludedLabels IncludedLabels() const;
    // A new window on the document, shown and active.
    CChildFrame* CreateChildFrame(CSampleDoc* pDoc);
    void ActivateFrame(CChildFrame* pFrame);

    // ---- Commands -----------------------------------------------------------------------------
    // Routes a command or its update from the active view on (view, document, document window,
    // main window, application), or from the main window when no document is open.
    bool RouteCommand(unsigned nID, CCmdUI* pCmdUI);
    // The part of the route after the document window: this window, then the next target.
    bool RouteCmdMsg(unsigned nID, CCmdUI* pCmdUI) override;
    // Runs a command as a menu item, button or key does: not at all while it is disabled.
    // True when it ran.
    bool ExecuteCommand(unsigned nID);
    bool OnCmdMsg(unsigned nID, CCmdUI* pCmdUI) override;

    // ---- The update pass ----------------------------------------------------------------------
    // Updates the toolbar, the status panes, the menu bar's menu and the title now.
    void UpdateCommandUI();
    // Updates the items of one menu, as when it is about to show.
    void UpdateMenu(QMenu* pMenu);
    // An update pass once the events waiting now have been handled.
    void ScheduleIdleUpdate();
    void UpdateFrameTitle();
    // The recent-file entries of the File menus follow the host's list.
    void RefreshRecentFileMenus();

    // ---- Set Font -----------------------------------------------------------------------------
    // Shows the font dialog with the initial font and returns the chosen font, or nothing when
    // the user cancelled. Tests replace it to choose without the modal dialog.
    using FontChooser = std::function<std::optional<QFont>(const QFont& initial, QWidget* pParent)>;
    void SetFontChooser(FontChooser chooser) { m_fontChooser = std::move(chooser); }
    // The font the dialog starts from: the family the stored face name ("Default Font") is
    // drawn in, at the stored size.
    QFont InitialDialogFont() const;
    // Stores a chosen font's face name (as the fixed-pitch family it is drawn in) and its size
    // in tenths of a point.
    void StoreChosenFont(const QFont& font);
    // The font dialog (or the chooser tests set) from the initial font.
    std::optional<QFont> ChooseFont(const QFont& initial, QWidget* pParent);

    // ---- Zoom and Options (app/Zoom.cpp, app/OptionsDlg.cpp) ----------------------------------
    CZoom* Zoom() const { return m_pZoom.get(); }
    // Runs the Options dialog; true when it was closed with OK. Tests replace it to fill the
    // dialog without showing it modally.
    using OptionsRunner = std::function<bool(COptionsDlg& dlg)>;
    void SetOptionsRunner(OptionsRunner runner) { m_optionsRunner = std::move(runner); }

    // ---- The window's place on the screen -----------------------------------------------------
    // The size the window opens at on a screen with room for it.
    static constexpr QSize kPreferredSize{1000, 720};
    // Where a window that wants this size opens on a screen whose free area (without panels
    // and docks) is available: as large as wanted but no larger than the area leaves for the
    // window's frame, centred in it.
    static QRect FitToScreen(QSize wanted, const QRect& available);
    // The size and place of each of nWindows cascaded windows in an area: each nStep below and
    // right of the one before, as large as the area leaves after the steps but never less than
    // half of it; back at the top left once a window would leave the area.
    static std::vector<QRect> CascadeGeometries(QSize area, int nWindows, int nStep);

    // The status-bar prompt of a menu item or toolbar button: the part of the command's string
    // before the newline, or for the mark commands, which have no string, words of the
    // window's own.
    static QString CommandPrompt(unsigned nID);

    // ---- What the window shows (for tests and diagnostics) -----------------------------------
    // The resource number of the menu on the menu bar: 128 or 129.
    unsigned CurrentMenuId() const { return m_nCurrentMenu; }
    // The action of the first item with the command in the menu now on the menu bar.
    QAction* FindMenuAction(unsigned nID) const;
    // The top-level popups of the menu bar now.
    QList<QMenu*> MenuBarMenus() const;
    QToolBar* ToolBar() const { return m_pToolBar; }
    QAction* ToolBarAction(unsigned nID) const;
    // The panes in order: identifier, text and whether it shows; pane 0 is the message pane.
    const std::vector<StatusPaneState>& StatusPanes() const { return m_panes; }
    QLabel* StatusPaneLabel(int nIndex) const { return m_paneLabels[size_t(nIndex)]; }
    // What the status bar shows in the message pane: a prompt while one is shown, or "Ready".
    QString MessageText() const;
    // Shows why a command did nothing ("Label \"x\" not found."); the message stays until the
    // next command that runs without failing, or another message.
    void ShowCommandFailure(const QString& text);

    // Stores the window's size and place, as closing it does.
    void SaveWindowPlacement();

    // Assemble, Next Error and Previous Error, with the assembler's output pane.
    CAssembler* Assembler() const { return m_pAssembler.get(); }
    // Find in Files with its Search Results pane.
    CFindInFiles* FindInFiles() const { return m_pFindInFiles.get(); }
    // View > Outline: the active document's labels in a pane at the left.
    COutlineDock* Outline() const { return m_pOutline; }

protected:
    void closeEvent(QCloseEvent* pEvent) override;
    void dragEnterEvent(QDragEnterEvent* pEvent) override;
    void dropEvent(QDropEvent* pEvent) override;
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

private:
    struct MenuSet {
        QList<QMenu*> popups;
        // The File menus' "Recent File" placeholders and the entries put before them.
        std::vector<QAction*> recentPlaceholders;
        std::vector<QAction*> recentEntries;
        QMenu* pWindowMenu = nullptr;
        std::vector<QAction*> windowEntries;
    };

    // Puts the window where it was when it last closed ("Main Window" / "Geometry"), or where it
    // first starts (fitted to the screen) when nothing usable is stored: a value that is no
    // geometry or is cut short, a place on no screen now, or a window narrower or lower than
    // half of the first start's.
    void RestoreWindowPlacement();
    // The offset between cascaded and newly opened windows: a caption's height.
    int CascadeStep() const;
    bool CreateToolBar();
    bool CreateStatusBar();
    void CreateMenus();
    QMenu* BuildPopup(MenuSet& set, const MenuItem& popup, QWidget* pParent);
    // The keys of table 128, then the keys the window has beyond it.
    void CreateAccelerators();
    // A main-window action that runs the command on the keys.
    void AddKeyAction(unsigned nID, const QList<QKeySequence>& keys);
    void ShowMenu(unsigned nID);
    void RefreshRecentFiles(MenuSet& set);
    void RefreshWindowList(MenuSet& set);
    void UpdateToolBar();
    void UpdateStatusPanes();
    // A document window was closed: the document closes with its last window.
    void OnFrameClosed(CSampleDoc* pDoc);

    // Command handlers of the main window.
    void OnViewBar(unsigned nID);
    void OnUpdateViewBar(CCmdUI* pCmdUI);
    void OnSetFont(unsigned nID);
    void OnOptions(unsigned nID);
    void OnWindowNew(unsigned nID);
    void OnWindowArrange(unsigned nID);
    void OnWindowCascade(unsigned nID);
    void OnWindowTile(unsigned nID);
    void OnUpdateWindowCommand(CCmdUI* pCmdUI);
    void OnAppExit(unsigned nID);
    void OnUpdateKeyIndicator(CCmdUI* pCmdUI);

    // The Tools menu's Go to commands (MainFrameGoto.cpp): on the active view, enabled while
    // there is one.
    bool OnGotoCmdMsg(unsigned nID, CCmdUI* pCmdUI);
    void OnGotoLine(unsigned nID);
    void OnGotoLabel(unsigned nID);
    void OnGotoDefinition(unsigned nID);
    void OnUpdateGotoCommand(CCmdUI* pCmdUI);
    // Jumps to the line in the active view (strPath empty), or in the window of that file,
    // which is opened or activated first.
    void JumpToFileLine(const std::string& strPath, int nLine);

    CMainFrameHost* m_pHost;
    CCmdTarget* m_pNext;
    QMdiArea* m_pMdiArea = nullptr;
    QToolBar* m_pToolBar = nullptr;
    std::vector<QAction*> m_toolBarActions;
    std::vector<StatusPaneState> m_panes;
    std::vector<QLabel*> m_paneLabels;
    // What the CAP, NUM and SCRL panes show; a child of the window.
    QtLockKeys* m_pLockKeys = nullptr;
    MenuSet m_menus[2];  // 128, 129
    unsigned m_nCurrentMenu = 0;
    QTimer m_idleTimer;
    FontChooser m_fontChooser;
    bool m_bClosing = false;
    std::unique_ptr<CAssembler> m_pAssembler;
    std::unique_ptr<CFindInFiles> m_pFindInFiles;
    std::unique_ptr<CZoom> m_pZoom;
    // The commands that failed so far, and what the last one showed.
    unsigned m_nCommandFailures = 0;
    QString m_commandFailure;
    void ClearCommandFailure();
    OptionsRunner m_optionsRunner;
    std::unique_ptr<CLabelTools> m_pLabelTools;
    // F4 and Shift+F4 step through the rows of the pane filled last: the search's or the
    // assembler's.
    bool m_bSearchFilledLast = false;
    COutlineDock* m_pOutline = nullptr;  // a child of the window

    static const CommandEntry<CMainFrame> kCommandMap[];
};
