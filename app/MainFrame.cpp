// The main window: creation, the menus and keys, command routing, document windows, the
// Window menu's commands, Set Font, dropped files, closing and the window's place on the screen.
#include "app/MainFrame.h"

#include "app/Assembler.h"
#include "app/ChildFrame.h"
#include "app/DocumentWindows.h"
#include "app/FileName.h"
#include "app/FileProgress.h"
#include "app/FindInFiles.h"
#include "app/LabelTools.h"
#include "app/FontSetting.h"
#include "app/MainFrameHost.h"
#include "app/OutlineDock.h"
#include "app/ResText.h"
#include "app/SampleDoc.h"
#include "app/Zoom.h"
#include "platform/Profile.h"
#include "platform/qt/QtFont.h"
#include "platform/qt/QtKeys.h"
#include "platform/qt/QtResources.h"
#include "platform/qt/SplitterWidget.h"
#include "res/Accelerators.h"
#include "res/Menus.h"
#include "res/Resource.h"

#include <QApplication>
#include <QByteArray>
#include <QClipboard>
#include <QCloseEvent>
#include <QDataStream>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFontDialog>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QResizeEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QMouseEvent>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QUrl>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>

namespace {

// The main window's size, place and state (maximized) when it last closed, as Qt saves them.
constexpr const char* kWindowSection = "Main Window";
constexpr const char* kGeometryEntry = "Geometry";
// The marks on actions that the update pass leaves alone.
constexpr const char* kPlaceholderProperty = "kxRecentPlaceholder";
constexpr const char* kWindowEntryProperty = "kxWindowEntry";

// The rectangles of a value that QWidget::saveGeometry wrote: the place with the window
// manager's frame, and the place it has when neither maximized nor full screen.
struct StoredPlacement {
    QRect frame;
    QRect normal;
};

// Nothing when the bytes are not such a value or are cut short. The layout is Qt's since 5.12
// (version 3; 1 and 2 end earlier): a mark, the version, the frame and normal rectangles, the
// screen's number, maximized and full-screen flags, then from version 2 the screen's width and
// from version 3 the window's own rectangle.
std::optional<StoredPlacement> ReadStoredPlacement(const QByteArray& bytes)
{
    QDataStream stream(bytes);
    stream.setVersion(QDataStream::Qt_4_0);
    quint32 nMagic = 0;
    quint16 nMajor = 0, nMinor = 0;
    StoredPlacement placement;
    qint32 nScreen = 0, nScreenWidth = 0;
    quint8 bMaximized = 0, bFullScreen = 0;
    QRect geometry;
    stream >> nMagic >> nMajor >> nMinor >> placement.frame >> placement.normal >> nScreen >> bMaximized >>
        bFullScreen;
    if (nMajor > 1)
        stream >> nScreenWidth;
    if (nMajor > 2)
        stream >> geometry;
    if (nMagic != 0x1D9D0CB || nMajor < 1 || nMajor > 3 || stream.status() != QDataStream::Ok)
        return std::nullopt;
    return placement;
}

QKeySequence KeySequenceFromAccel(const AccelEntry& entry)
{
    const int nKey = QtKeyFromVirtualKey(entry.vk);
    if (nKey == 0)
        return QKeySequence();
    return QKeySequence(QKeyCombination(QtModifiersFromBits(entry.fModifiers), Qt::Key(nKey)));
}

// The text of a numbered entry of the File or Window menu: "&1 name", a literal "&" doubled.
QString NumberedEntry(int nNumber, const QString& name)
{
    QString escaped = name;
    escaped.replace(QLatin1Char('&'), QLatin1String("&&"));
    if (nNumber < 10)
        return QLatin1Char('&') + QString::number(nNumber) + QLatin1Char(' ') + escaped;
    return QString::number(nNumber) + QLatin1Char(' ') + escaped;
}

// Keeps the document windows inside the window area when it shrinks (the Assembler Output pane
// showing under them, the main window made smaller): a window that would reach past its edge is
// made smaller to fit, and moved in when even its smallest size does not fit where it stands.
// Maximized and minimized windows are the area's own business.
class CMdiAreaFitter : public QObject {
public:
    explicit CMdiAreaFitter(QMdiArea* pArea) : QObject(pArea), m_pArea(pArea)
    {
        pArea->viewport()->installEventFilter(this);
    }

    bool eventFilter(QObject* pWatched, QEvent* pEvent) override
    {
        if (pEvent->type() == QEvent::Resize && pWatched == m_pArea->viewport()) {
            const auto* pResize = static_cast<QResizeEvent*>(pEvent);
            if (pResize->size().height() < pResize->oldSize().height() ||
                pResize->size().width() < pResize->oldSize().width())
                Fit(QRect(QPoint(0, 0), pResize->size()));
        }
        return false;
    }

private:
    void Fit(const QRect& area)
    {
        for (QMdiSubWindow* pWindow : m_pArea->subWindowList()) {
            if (pWindow->isMaximized() || pWindow->isMinimized())
                continue;
            QRect rect = pWindow->geometry();
            const QSize smallest = pWindow->minimumSizeHint().expandedTo(pWindow->minimumSize());
            if (rect.bottom() > area.bottom()) {
                rect.setHeight(std::max(smallest.height(), area.bottom() - rect.top() + 1));
                if (rect.bottom() > area.bottom())
                    rect.moveTop(std::max(0, area.bottom() - rect.height() + 1));
            }
            if (rect.right() > area.right()) {
                rect.setWidth(std::max(smallest.width(), area.right() - rect.left() + 1));
                if (rect.right() > area.right())
                    rect.moveLeft(std::max(0, area.right() - rect.width() + 1));
            }
            if (rect != pWindow->geometry())
                pWindow->setGeometry(rect);
        }
    }

    QMdiArea* m_pArea;
};

int MenuSlot(unsigned nMenuID)
{
    return nMenuID == IDR_MAINFRAME ? 0 : 1;
}

}  // namespace

const CommandEntry<CMainFrame> CMainFrame::kCommandMap[] = {
    {ID_VIEW_TOOLBAR, ID_VIEW_STATUS_BAR, &CMainFrame::OnViewBar, &CMainFrame::OnUpdateViewBar},
    {CMD_SET_FONT, CMD_SET_FONT, &CMainFrame::OnSetFont, nullptr},
    {CMD_OPTIONS, CMD_OPTIONS, &CMainFrame::OnOptions, nullptr},
    {ID_WINDOW_NEW, ID_WINDOW_NEW, &CMainFrame::OnWindowNew, &CMainFrame::OnUpdateWindowCommand},
    {ID_WINDOW_ARRANGE, ID_WINDOW_ARRANGE, &CMainFrame::OnWindowArrange, &CMainFrame::OnUpdateWindowCommand},
    {ID_WINDOW_CASCADE, ID_WINDOW_CASCADE, &CMainFrame::OnWindowCascade, &CMainFrame::OnUpdateWindowCommand},
    {ID_WINDOW_TILE_HORZ, ID_WINDOW_TILE_HORZ, &CMainFrame::OnWindowTile, &CMainFrame::OnUpdateWindowCommand},
    {ID_APP_EXIT, ID_APP_EXIT, &CMainFrame::OnAppExit, nullptr},
    {ID_INDICATOR_CAPS, ID_INDICATOR_SCRL, nullptr, &CMainFrame::OnUpdateKeyIndicator},
};

CMainFrame::CMainFrame(CMainFrameHost* pHost, CCmdTarget* pNext) : m_pHost(pHost), m_pNext(pNext)
{
    m_idleTimer.setSingleShot(true);
    m_idleTimer.setInterval(0);
    connect(&m_idleTimer, &QTimer::timeout, this, &CMainFrame::UpdateCommandUI);
}

CMainFrame::~CMainFrame()
{
    m_bClosing = true;
    m_idleTimer.stop();
    qApp->removeEventFilter(this);
    // The application has closed the documents first. A window still left goes while this
    // window can still hear of it; the area that held them goes after this object, and must not
    // call it back meanwhile.
    if (m_pMdiArea) {
        for (QMdiSubWindow* pWindow : m_pMdiArea->subWindowList())
            delete pWindow;
        disconnect(m_pMdiArea, nullptr, this, nullptr);
    }
}

bool CMainFrame::Create()
{
    setWindowTitle(ResText(IDR_MAINFRAME));
    setWindowIcon(QtApplicationIcon());
    RestoreWindowPlacement();

    m_pMdiArea = new QMdiArea(this);
    m_pMdiArea->setViewMode(QMdiArea::SubWindowView);
    // Closing a window goes back to the one that was active before it.
    m_pMdiArea->setActivationOrder(QMdiArea::ActivationHistoryOrder);
    setCentralWidget(m_pMdiArea);
    new CMdiAreaFitter(m_pMdiArea);
    // Installed after the fitter, so that it sees a resize first.
    FollowAreaWithUnplacedWindows(m_pMdiArea);
    InstallCloseWindowKeys(this, [this] { return GetActiveFrame(); });
    connect(m_pMdiArea, &QMdiArea::subWindowActivated, this, [this] {
        if (!m_bClosing)
            UpdateCommandUI();
    });

    if (!CreateToolBar() || !CreateStatusBar())
        return false;
    CreateMenus();
    CreateAccelerators();
    m_pAssembler = std::make_unique<CAssembler>(this, m_pHost);
    m_pFindInFiles = std::make_unique<CFindInFiles>(this, m_pHost);
    m_pZoom = std::make_unique<CZoom>(this);
    connect(m_pFindInFiles.get(), &CFindInFiles::started, this, [this] { m_bSearchFilledLast = true; });
    connect(m_pAssembler.get(), &CAssembler::finished, this, [this] { m_bSearchFilledLast = false; });
    m_pOutline = new COutlineDock(this);
    m_pLabelTools = std::make_unique<CLabelTools>(this, m_pHost, m_pFindInFiles.get());
    // Files dropped on the window open as documents.
    setAcceptDrops(true);
    // The update pass after input, once the events it caused have been handled, and after a
    // change of the clipboard (another program's too), which Paste follows.
    qApp->installEventFilter(this);
    connect(QGuiApplication::clipboard(), &QClipboard::changed, this, &CMainFrame::ScheduleIdleUpdate);
    UpdateCommandUI();
    return true;
}

// ---- Menus and keys ----------------------------------------------------------------------------

void CMainFrame::CreateMenus()
{
    for (unsigned nMenuID : {IDR_MAINFRAME, IDR_KXASMTYPE}) {
        MenuSet& set = m_menus[MenuSlot(nMenuID)];
        const MenuResource* pMenu = FindMenu(nMenuID);
        if (!pMenu)
            continue;
        for (const MenuItem& item : pMenu->items)
            if (item.kind == MenuItemKind::Popup)
                set.popups.append(BuildPopup(set, item, this));
        RefreshRecentFiles(set);
    }
    ShowMenu(IDR_MAINFRAME);
}

QMenu* CMainFrame::BuildPopup(MenuSet& set, const MenuItem& popup, QWidget* pParent)
{
    auto* pMenu = new QMenu(ResText(popup.text), pParent);
    for (const MenuItem& item : popup.children) {
        switch (item.kind) {
        case MenuItemKind::Separator:
            pMenu->addSeparator();
            break;
        case MenuItemKind::Popup:
            pMenu->addMenu(BuildPopup(set, item, pMenu));
            break;
        case MenuItemKind::Command: {
            // The text keeps its "\t" key text; the menu shows it as the item's shortcut text
            // without making it a second shortcut beside the key tables.
            QAction* pAction = pMenu->addAction(ResText(item.text));
            const unsigned nID = item.nID;
            pAction->setData(nID);
            pAction->setStatusTip(CommandPrompt(nID));
            pAction->setEnabled(!item.bGrayed);
            if (nID == ID_FILE_MRU_FILE1) {
                pAction->setProperty(kPlaceholderProperty, true);
                set.recentPlaceholders.push_back(pAction);
            } else {
                connect(pAction, &QAction::triggered, this, [this, nID] { ExecuteCommand(nID); });
            }
            if (nID == ID_WINDOW_NEW)
                set.pWindowMenu = pMenu;
            break;
        }
        }
    }
    connect(pMenu, &QMenu::aboutToShow, this, [this, pMenu] { UpdateMenu(pMenu); });
    return pMenu;
}

void CMainFrame::ShowMenu(unsigned nID)
{
    if (m_nCurrentMenu == nID)
        return;
    m_nCurrentMenu = nID;
    menuBar()->clear();
    for (QMenu* pMenu : m_menus[MenuSlot(nID)].popups)
        menuBar()->addMenu(pMenu);
}

QList<QMenu*> CMainFrame::MenuBarMenus() const
{
    return m_menus[MenuSlot(m_nCurrentMenu)].popups;
}

QAction* CMainFrame::FindMenuAction(unsigned nID) const
{
    // Depth first in menu order, as the menu resource is searched.
    std::function<QAction*(QMenu*)> search = [&](QMenu* pMenu) -> QAction* {
        for (QAction* pAction : pMenu->actions()) {
            if (pAction->menu()) {
                if (QAction* pFound = search(pAction->menu()))
                    return pFound;
            } else if (!pAction->isSeparator() && pAction->data().toUInt() == nID &&
                       !pAction->property(kPlaceholderProperty).toBool()) {
                return pAction;
            }
        }
        return nullptr;
    };
    for (QMenu* pMenu : MenuBarMenus())
        if (QAction* pFound = search(pMenu))
            return pFound;
    return nullptr;
}

void CMainFrame::UpdateMenu(QMenu* pMenu)
{
    MenuSet& set = m_menus[MenuSlot(m_nCurrentMenu)];
    if (pMenu == set.pWindowMenu)
        RefreshWindowList(set);
    for (QAction* pAction : pMenu->actions()) {
        if (pAction->menu() || pAction->isSeparator())
            continue;
        const unsigned nID = pAction->data().toUInt();
        if (nID == 0 || pAction->property(kPlaceholderProperty).toBool() ||
            pAction->property(kWindowEntryProperty).toBool())
            continue;
        CActionCmdUI state(nID, pAction, true);
        state.Apply(RouteCommand(nID, &state));
    }
}

void CMainFrame::RefreshRecentFileMenus()
{
    for (MenuSet& set : m_menus)
        RefreshRecentFiles(set);
}

void CMainFrame::RefreshRecentFiles(MenuSet& set)
{
    for (QAction* pAction : set.recentEntries)
        delete pAction;
    set.recentEntries.clear();
    const std::vector<std::string>& files = m_pHost->GetRecentFiles();
    for (QAction* pPlaceholder : set.recentPlaceholders) {
        auto* pMenu = qobject_cast<QMenu*>(pPlaceholder->parent());
        if (!pMenu)
            continue;
        for (size_t i = 0; i < files.size(); ++i) {
            const unsigned nID = ID_FILE_MRU_FILE1 + unsigned(i);
            auto* pAction = new QAction(NumberedEntry(int(i) + 1, FileNameForDisplay(files[i])), pMenu);
            pAction->setData(nID);
            pAction->setStatusTip(PromptOf(nID));
            connect(pAction, &QAction::triggered, this, [this, nID] { ExecuteCommand(nID); });
            pMenu->insertAction(pPlaceholder, pAction);
            set.recentEntries.push_back(pAction);
        }
        // The grayed "Recent File" stands in for an empty list only.
        pPlaceholder->setVisible(files.empty());
    }
}

void CMainFrame::RefreshWindowList(MenuSet& set)
{
    for (QAction* pAction : set.windowEntries)
        delete pAction;
    set.windowEntries.clear();
    if (!set.pWindowMenu)
        return;
    CChildFrame* pActive = GetActiveFrame();
    int nNumber = 0;
    for (QMdiSubWindow* pWindow : m_pMdiArea->subWindowList(QMdiArea::CreationOrder)) {
        auto* pFrame = qobject_cast<CChildFrame*>(pWindow);
        if (!pFrame || !pFrame->GetDocument())
            continue;
        if (nNumber == 0)
            set.windowEntries.push_back(set.pWindowMenu->addSeparator());
        QAction* pAction = set.pWindowMenu->addAction(NumberedEntry(++nNumber, pFrame->Caption()));
        pAction->setProperty(kWindowEntryProperty, true);
        pAction->setCheckable(true);
        pAction->setChecked(pFrame == pActive);
        QPointer<CChildFrame> pTarget(pFrame);
        connect(pAction, &QAction::triggered, this, [this, pTarget] {
            if (pTarget)
                ActivateFrame(pTarget);
        });
        set.windowEntries.push_back(pAction);
    }
}

void CMainFrame::CreateAccelerators()
{
    // One action per command, holding all of its keys in table order: the frame's own table,
    // then the Tools menu's.
    std::vector<std::pair<unsigned, QList<QKeySequence>>> commands;
    for (unsigned nTable : {IDR_MAINFRAME, IDR_TOOLS_KEYS}) {
        const AccelTable* pTable = FindAccelTable(nTable);
        if (!pTable)
            continue;
        for (const AccelEntry& entry : pTable->entries) {
            const QKeySequence keys = KeySequenceFromAccel(entry);
            if (keys.isEmpty())
                continue;
            auto it = std::find_if(commands.begin(), commands.end(),
                                   [&](const auto& c) { return c.first == entry.nCmd; });
            if (it == commands.end())
                commands.emplace_back(entry.nCmd, QList<QKeySequence>{keys});
            else
                it->second.append(keys);
        }
    }
    for (const auto& [nID, keys] : commands)
        AddKeyAction(nID, keys);
    // The keys Linux programs have for these commands, beside the table's. A view does not
    // claim them, so they reach this window with the focus in a view too, and Redo goes along
    // the same route as the view's Ctrl+Y. The menus keep showing the table's keys.
    AddKeyAction(ID_EDIT_REDO, {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
    AddKeyAction(ID_APP_EXIT, {QKeySequence(Qt::CTRL | Qt::Key_Q)});
}

void CMainFrame::AddKeyAction(unsigned nID, const QList<QKeySequence>& keys)
{
    auto* pAction = new QAction(this);
    pAction->setShortcuts(keys);
    pAction->setShortcutContext(Qt::WindowShortcut);
    pAction->setData(nID);
    connect(pAction, &QAction::triggered, this, [this, nID] { ExecuteCommand(nID); });
    addAction(pAction);
}

// ---- Command routing ---------------------------------------------------------------------------

bool CMainFrame::RouteCommand(unsigned nID, CCmdUI* pCmdUI)
{
    if (CPaneView* pView = GetActiveView())
        return pView->RouteCmdMsg(nID, pCmdUI);
    return RouteCmdMsg(nID, pCmdUI);
}

bool CMainFrame::RouteCmdMsg(unsigned nID, CCmdUI* pCmdUI)
{
    return OnCmdMsg(nID, pCmdUI) || (m_pNext && m_pNext->OnCmdMsg(nID, pCmdUI));
}

bool CMainFrame::OnCmdMsg(unsigned nID, CCmdUI* pCmdUI)
{
    if (m_bSearchFilledLast && (nID == CMD_NEXT_ERROR || nID == CMD_PREV_ERROR) && m_pFindInFiles) {
        if (pCmdUI)
            pCmdUI->Enable(m_pFindInFiles->HasHits());
        else
            m_pFindInFiles->GoToNextHit(nID == CMD_NEXT_ERROR);
        return true;
    }
    return DispatchCommandMap<CMainFrame>(this, kCommandMap, nID, pCmdUI) || OnGotoCmdMsg(nID, pCmdUI) ||
           (m_pAssembler && m_pAssembler->OnCmdMsg(nID, pCmdUI)) ||
           (m_pFindInFiles && m_pFindInFiles->OnCmdMsg(nID, pCmdUI)) || (m_pZoom && m_pZoom->OnCmdMsg(nID, pCmdUI)) ||
           (m_pOutline && m_pOutline->OnCmdMsg(nID, pCmdUI)) || (m_pLabelTools && m_pLabelTools->OnCmdMsg(nID, pCmdUI));
}

bool CMainFrame::ExecuteCommand(unsigned nID)
{
    CCmdUI state(nID);
    state.m_bEnabled = true;
    if (!RouteCommand(nID, &state) || !state.m_bEnabled)
        return false;
    const unsigned nFailuresBefore = m_nCommandFailures;
    RouteCommand(nID, nullptr);
    // A command that did not fail ends what the last failure said.
    if (m_nCommandFailures == nFailuresBefore)
        ClearCommandFailure();
    ScheduleIdleUpdate();
    return true;
}

// ---- Document windows --------------------------------------------------------------------------

CChildFrame* CMainFrame::GetActiveFrame() const
{
    if (!m_pMdiArea)
        return nullptr;
    // The current window rather than the active one: it stays while the program is in the
    // background. A window that has closed but is not deleted yet no longer counts.
    auto* pFrame = qobject_cast<CChildFrame*>(m_pMdiArea->currentSubWindow());
    return pFrame && pFrame->GetDocument() ? pFrame : nullptr;
}

CPaneView* CMainFrame::GetActiveView() const
{
    CChildFrame* pFrame = GetActiveFrame();
    return pFrame ? pFrame->GetActiveView() : nullptr;
}

CSampleDoc* CMainFrame::GetActiveDocument() const
{
    CChildFrame* pFrame = GetActiveFrame();
    return pFrame ? pFrame->GetDocument() : nullptr;
}

CChildFrame* CMainFrame::CreateChildFrame(CSampleDoc* pDoc)
{
    const QMdiSubWindow* pCurrent = m_pMdiArea->currentSubWindow();
    const bool bMaximized = pCurrent && pCurrent->isMaximized();
    auto* pFrame = new CChildFrame(pDoc, this);
    connect(pFrame, &CChildFrame::closed, this, &CMainFrame::OnFrameClosed);
    connect(pFrame, &CChildFrame::titleChanged, this, &CMainFrame::UpdateFrameTitle);
    connect(pFrame, &CChildFrame::activePaneChanged, this, &CMainFrame::ScheduleIdleUpdate);
    // Maximizing and restoring change the main window's title.
    connect(pFrame, &QMdiSubWindow::windowStateChanged, this, &CMainFrame::ScheduleIdleUpdate);
    m_pMdiArea->addSubWindow(pFrame);
    if (bMaximized) {
        pFrame->showMaximized();
    } else {
        // Each new window a caption's height below and right of the one before, back at the
        // top left once it would leave the area.
        const QSize area = m_pMdiArea->viewport()->size();
        const QSize size = DefaultChildSize(area);
        const int nStep = CascadeStep();
        QPoint at(0, 0);
        if (pCurrent && !pCurrent->isMinimized()) {
            at = pCurrent->pos() + QPoint(nStep, nStep);
            if (at.x() + size.width() > area.width() || at.y() + size.height() > area.height())
                at = QPoint(0, 0);
        }
        pFrame->resize(size);
        pFrame->move(at);
        pFrame->show();
    }
    ActivateFrame(pFrame);
    return pFrame;
}

void CMainFrame::ActivateFrame(CChildFrame* pFrame)
{
    if (pFrame->isMinimized())
        pFrame->showNormal();
    m_pMdiArea->setActiveSubWindow(pFrame);
    pFrame->FocusActivePane();
    UpdateCommandUI();
}

void CMainFrame::OnFrameClosed(CSampleDoc* pDoc)
{
    if (pDoc->GetFrames().empty()) {
        // A run on the document ends with it: nothing would show what it finds.
        if (m_pAssembler)
            m_pAssembler->OnDocumentClosing(pDoc);
        if (m_pOutline)
            m_pOutline->OnDocumentClosing(pDoc);
        m_pHost->CloseDocument(pDoc);
    }
    if (!m_bClosing)
        UpdateCommandUI();
}

void CMainFrame::UpdateFrameTitle()
{
    const QString app = ResText(IDR_MAINFRAME);
    QString title = app;
    QString shown = app;
    CChildFrame* pFrame = GetActiveFrame();
    if (pFrame) {
        if (pFrame->isMaximized()) {
            // The MDI area adds " - [caption]" of a maximized window to the title it is given,
            // so that the title reads "Kestrix Editor - [Source1]" (and its "[*]" place).
            shown = app + QStringLiteral(" - [") + pFrame->windowTitle() + QLatin1Char(']');
        } else {
            title = app + QStringLiteral(" - ") + QString::fromStdString(pFrame->GetDocument()->GetTitle()) +
                    QStringLiteral("[*]");
            shown = title;
        }
    }
    if (windowTitle() != shown)
        setWindowTitle(title);
    // The asterisk of the active document's unsaved changes (set only when it changes: Qt sends
    // the title again for every call).
    const bool bModified = pFrame && pFrame->GetDocument()->IsModified();
    if (isWindowModified() != bModified)
        setWindowModified(bModified);
}

// ---- Commands of the main window ---------------------------------------------------------------

void CMainFrame::OnViewBar(unsigned nID)
{
    QWidget* pBar = nID == ID_VIEW_TOOLBAR ? static_cast<QWidget*>(m_pToolBar) : statusBar();
    pBar->setVisible(pBar->isHidden());
}

void CMainFrame::OnUpdateViewBar(CCmdUI* pCmdUI)
{
    const QWidget* pBar = pCmdUI->m_nID == ID_VIEW_TOOLBAR ? static_cast<QWidget*>(m_pToolBar) : statusBar();
    pCmdUI->SetCheck(pBar->isHidden() ? 0 : 1);
}

void CMainFrame::OnWindowNew(unsigned /*nID*/)
{
    if (CSampleDoc* pDoc = GetActiveDocument())
        CreateChildFrame(pDoc);
}

void CMainFrame::OnWindowArrange(unsigned /*nID*/)
{
    // The minimized windows in rows along the bottom edge, left to right, from the bottom up.
    const QSize area = m_pMdiArea->viewport()->size();
    int x = 0;
    int nRow = 0;
    for (QMdiSubWindow* pWindow : m_pMdiArea->subWindowList(QMdiArea::CreationOrder)) {
        if (!pWindow->isMinimized())
            continue;
        const QSize size = pWindow->size();
        if (x > 0 && x + size.width() > area.width()) {
            x = 0;
            ++nRow;
        }
        pWindow->move(x, area.height() - (nRow + 1) * size.height());
        x += size.width();
    }
}

int CMainFrame::CascadeStep() const
{
    return std::max(16, style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, m_pMdiArea));
}

std::vector<QRect> CMainFrame::CascadeGeometries(QSize area, int nWindows, int nStep)
{
    std::vector<QRect> geometries;
    if (nWindows <= 0)
        return geometries;
    const int nSteps = nWindows - 1;
    const QSize size(std::max(area.width() / 2, area.width() - nSteps * nStep),
                     std::max(area.height() / 2, area.height() - nSteps * nStep));
    // How many places down the diagonal there are before a window would leave the area.
    const int nPlaces = 1 + std::max(0, std::min(area.width() - size.width(), area.height() - size.height()) /
                                            std::max(1, nStep));
    for (int i = 0; i < nWindows; ++i) {
        const int nOffset = (i % nPlaces) * nStep;
        geometries.emplace_back(QPoint(nOffset, nOffset), size);
    }
    return geometries;
}

void CMainFrame::OnWindowCascade(unsigned /*nID*/)
{
    // Qt's own cascade sizes each window from its size hint, and a document window has none
    // worth using: it leaves bare captions. The windows keep their order, the active one
    // at the front, furthest down.
    std::vector<QMdiSubWindow*> windows;
    for (QMdiSubWindow* pWindow : m_pMdiArea->subWindowList(QMdiArea::StackingOrder))
        if (!pWindow->isMinimized())
            windows.push_back(pWindow);
    QMdiSubWindow* pActive = m_pMdiArea->activeSubWindow();
    const std::vector<QRect> geometries =
        CascadeGeometries(m_pMdiArea->viewport()->size(), int(windows.size()), CascadeStep());
    for (size_t i = 0; i < windows.size(); ++i) {
        if (windows[i]->isMaximized())
            windows[i]->showNormal();
        windows[i]->setGeometry(geometries[i]);
        windows[i]->raise();
        // An arrangement the user asked for stays when the area changes.
        if (auto* pFrame = qobject_cast<CChildFrame*>(windows[i]))
            pFrame->SetPlacedByUser(true);
    }
    if (pActive)
        m_pMdiArea->setActiveSubWindow(pActive);
}

void CMainFrame::OnWindowTile(unsigned /*nID*/)
{
    m_pMdiArea->tileSubWindows();
    // An arrangement the user asked for stays when the area changes.
    for (QMdiSubWindow* pWindow : m_pMdiArea->subWindowList())
        if (auto* pFrame = qobject_cast<CChildFrame*>(pWindow))
            pFrame->SetPlacedByUser(true);
}

void CMainFrame::OnUpdateWindowCommand(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(GetActiveFrame() != nullptr);
}

void CMainFrame::OnAppExit(unsigned /*nID*/)
{
    close();
}

// ---- Set Font ----------------------------------------------------------------------------------

QFont CMainFrame::InitialDialogFont() const
{
    CProfile& profile = AfxGetProfile();
    LOGFONT lf;
    lf.SetFaceName(profile.GetProfileString(kFontSection, kFontFaceEntry, "Courier New"));
    lf.lfWeight = FW_NORMAL;
    // The dialog opens on the family the text is drawn in for the stored name: "Courier New"
    // is rarely installed here, and the dialog would preselect a proportional stand-in for it.
    QFont font = QFontFromLogFont(lf);
    // The dialog works in points: the stored tenths of a point become whole points.
    font.setPointSize(
        std::max(1, profile.GetProfileIntInRange(kFontSection, kFontSizeEntry, 140, kFontSizeMin, kFontSizeMax) / 10));
    return font;
}

void CMainFrame::StoreChosenFont(const QFont& font)
{
    // Only the face and the size are kept; style, effects and character set are not.
    // The face is stored as the family it resolves to (the chosen one when it is installed and
    // fixed pitch), so that a proportional face never reaches the settings.
    LOGFONT lf;
    lf.SetFaceName(FixedPitchFamilyFor(font.family()).toStdString());
    int nTenths = 0;
    if (font.pointSizeF() > 0)
        nTenths = int(std::lround(font.pointSizeF() * 10));
    else
        nTenths = int(std::lround(font.pixelSize() * 720.0 / std::max(1, logicalDpiY())));
    // A size typed beyond what the text can be drawn in is kept at the largest there is,
    // rather than stored and then read as not set.
    nTenths = std::clamp(nTenths, kFontSizeMin, kFontSizeMax);
    CProfile& profile = AfxGetProfile();
    profile.WriteProfileString(kFontSection, kFontFaceEntry, lf.lfFaceName);
    profile.WriteProfileInt(kFontSection, kFontSizeEntry, nTenths);
}

std::optional<QFont> CMainFrame::ChooseFont(const QFont& initial, QWidget* pParent)
{
    if (m_fontChooser)
        return m_fontChooser(initial, pParent);
    bool bOk = false;
    // Only fixed-pitch faces are offered: the text is laid out in a grid of equal cells.
    const QFont font =
        QFontDialog::getFont(&bOk, initial, pParent, QStringLiteral("Font"), QFontDialog::MonospacedFonts);
    if (!bOk)
        return std::nullopt;
    return font;
}

void CMainFrame::OnSetFont(unsigned /*nID*/)
{
    if (const std::optional<QFont> chosen = ChooseFont(InitialDialogFont(), this))
        StoreChosenFont(*chosen);
}

// ---- Closing and dropped files -----------------------------------------------------------------

void CMainFrame::closeEvent(QCloseEvent* pEvent)
{
    // A long load or save runs events while its progress shows; a quit asked for meanwhile (by
    // the window manager or the session) is refused, as the document is half read or written.
    if (CFileProgress::IsBusy()) {
        pEvent->ignore();
        return;
    }
    if (!m_pHost->SaveAndCloseAll()) {
        pEvent->ignore();
        return;
    }
    SaveWindowPlacement();
    pEvent->accept();
}

// ---- The window's place on the screen ----------------------------------------------------------

QRect CMainFrame::FitToScreen(QSize wanted, const QRect& available)
{
    // The frame the window manager puts around the window is not known before the window is
    // shown; a tenth of the area is left for it.
    const QSize room = available.size() * 9 / 10;
    const QSize size = wanted.boundedTo(room).expandedTo(QSize(1, 1));
    QRect rect(QPoint(0, 0), size);
    rect.moveCenter(available.center());
    return rect;
}

void CMainFrame::RestoreWindowPlacement()
{
    const QScreen* pScreen = screen() ? screen() : QGuiApplication::primaryScreen();
    const QRect firstStart = pScreen ? FitToScreen(kPreferredSize, pScreen->availableGeometry()) : QRect();
    const QSize smallest = (pScreen ? firstStart.size() : kPreferredSize) / 2;
    const std::string stored = AfxGetProfile().GetProfileString(kWindowSection, kGeometryEntry, "");
    const QByteArray geometry = QByteArray::fromBase64(QByteArray::fromStdString(stored));
    // Qt takes a value cut short as if the rest were zeros, and moves a place on a screen that
    // has gone since (a second monitor unplugged) onto one that is there, keeping its size; so
    // what was stored is judged before Qt sees it.
    if (const std::optional<StoredPlacement> placement = ReadStoredPlacement(geometry)) {
        const QList<QScreen*> screens = QGuiApplication::screens();
        const bool bOnAScreen = std::any_of(screens.begin(), screens.end(), [&](const QScreen* pOn) {
            return pOn->availableGeometry().intersects(placement->frame);
        });
        const QSize size = placement->normal.size();
        if (bOnAScreen && size.width() >= smallest.width() && size.height() >= smallest.height() &&
            restoreGeometry(geometry))
            return;
        setWindowState(windowState() & ~(Qt::WindowMaximized | Qt::WindowFullScreen));
    }
    if (pScreen)
        setGeometry(firstStart);
    else
        resize(kPreferredSize);
}

void CMainFrame::SaveWindowPlacement()
{
    AfxGetProfile().WriteProfileString(kWindowSection, kGeometryEntry, saveGeometry().toBase64().toStdString());
}

void CMainFrame::dragEnterEvent(QDragEnterEvent* pEvent)
{
    const QList<QUrl> urls = pEvent->mimeData()->urls();
    if (std::any_of(urls.begin(), urls.end(), [](const QUrl& url) { return url.isLocalFile(); }))
        pEvent->acceptProposedAction();
}

void CMainFrame::dropEvent(QDropEvent* pEvent)
{
    const QList<QUrl> urls = pEvent->mimeData()->urls();
    pEvent->acceptProposedAction();
    for (const QUrl& url : urls)
        if (url.isLocalFile())
            m_pHost->OpenDocumentFile(FileNameFromUrl(url));
}

// ---- The update pass ---------------------------------------------------------------------------

void CMainFrame::ScheduleIdleUpdate()
{
    if (!m_bClosing && !m_idleTimer.isActive())
        m_idleTimer.start();
}

bool CMainFrame::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    switch (pEvent->type()) {
    case QEvent::KeyRelease:
        // Letting go of a key changes nothing but a lock key's light (which the X server may
        // turn on the release); every other key did its work on the press.
        switch (static_cast<QKeyEvent*>(pEvent)->key()) {
        case Qt::Key_CapsLock:
        case Qt::Key_NumLock:
        case Qt::Key_ScrollLock:
            ScheduleIdleUpdate();
            break;
        default:
            break;
        }
        break;
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::FocusIn:
    case QEvent::WindowActivate:
    case QEvent::Drop:
        ScheduleIdleUpdate();
        break;
    case QEvent::MouseMove:
        // A drag moves the caret; a hovering mouse changes nothing.
        if (static_cast<QMouseEvent*>(pEvent)->buttons() != Qt::NoButton)
            ScheduleIdleUpdate();
        break;
    default:
        break;
    }
    return QMainWindow::eventFilter(pWatched, pEvent);
}

void CMainFrame::UpdateCommandUI()
{
    if (m_bClosing)
        return;
    ShowMenu(m_pHost->HasDocuments() ? IDR_KXASMTYPE : IDR_MAINFRAME);
    for (QMdiSubWindow* pWindow : m_pMdiArea->subWindowList())
        if (auto* pFrame = qobject_cast<CChildFrame*>(pWindow))
            pFrame->UpdateModifiedMarker();
    UpdateFrameTitle();
    UpdateToolBar();
    UpdateStatusPanes();
    if (m_pOutline)
        m_pOutline->OnIdleUpdate();
}
