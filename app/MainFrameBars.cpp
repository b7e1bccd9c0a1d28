// The main window's toolbar and status bar, and their part of the update pass.
#include "app/MainFrame.h"

#include "app/ResText.h"

#include "platform/qt/QtLockKeys.h"
#include "platform/qt/QtResources.h"
#include "res/AccelText.h"
#include "res/Menus.h"
#include "res/Resource.h"
#include "res/Toolbar.h"

#include <QLabel>
#include <QRegularExpression>
#include <QStatusBar>
#include <QToolBar>

namespace {

// The panes in order: the message pane, then the panes each as wide as its string.
constexpr unsigned kStatusPaneIds[] = {
    ID_SEPARATOR,     IND_POSITION,      IND_BLANK,        IND_EOL_STYLE,     ID_INDICATOR_OVR,
    IND_READ_ONLY,    ID_INDICATOR_CAPS, ID_INDICATOR_NUM, ID_INDICATOR_SCRL, IND_TIMING,
};

// Room around a pane's text, so that a string as wide as the pane still fits in its frame.
constexpr int kPanePadding = 10;

// A button's name: the part of its string after the newline, or for a command whose string
// has none (the bookmark commands), the label of its item in the document menu.
QString ButtonName(unsigned nID)
{
    QString tip = ToolTipOf(nID);
    if (!tip.isEmpty())
        return tip;
    const MenuResource* pMenu = FindMenu(IDR_KXASMTYPE);
    const MenuItem* pItem = pMenu ? FindMenuCommand(*pMenu, nID) : nullptr;
    if (!pItem)
        return QString();
    const std::string_view label = pItem->text.substr(0, pItem->text.find('\t'));
    tip = ResText(label);
    tip.remove(QRegularExpression(QStringLiteral("&(?!&)")));
    tip.replace(QLatin1String("&&"), QLatin1String("&"));
    return tip;
}

// The name with the command's key from the key tables, "Find (Ctrl+F)", so that the tip never
// names another key than the one that works.
QString ButtonToolTip(unsigned nID)
{
    const QString name = ButtonName(nID);
    const std::string strKey = CommandKeyText(nID);
    if (name.isEmpty() || strKey.empty())
        return name;
    return name + QStringLiteral(" (") + QString::fromStdString(strKey) + QLatin1Char(')');
}

// Prompts of the commands that sit on the toolbar without a string of their own: pointing at
// a button says what it does, as for every other button.
struct PromptEntry {
    unsigned nID;
    const char* pszPrompt;
};
constexpr PromptEntry kOwnPrompts[] = {
    {CMD_TOGGLE_MARK, "Set or remove a bookmark on the line of the caret"},
    {CMD_NEXT_MARK, "Go to the next line with a bookmark"},
    {CMD_PREV_MARK, "Go to the previous line with a bookmark"},
    {CMD_CLEAR_MARKS, "Remove the bookmarks set with Toggle Bookmark"},
};

}  // namespace

QString CMainFrame::CommandPrompt(unsigned nID)
{
    const QString prompt = PromptOf(nID);
    if (!prompt.isEmpty())
        return prompt;
    for (const PromptEntry& entry : kOwnPrompts)
        if (entry.nID == nID)
            return QString::fromLatin1(entry.pszPrompt);
    return QString();
}

bool CMainFrame::CreateToolBar()
{
    const ToolbarResource* pResource = FindToolbar(IDR_MAINFRAME);
    if (!pResource)
        return false;
    m_pToolBar = new QToolBar(QStringLiteral("Toolbar"), this);
    m_pToolBar->setObjectName(QStringLiteral("toolBar"));
    m_pToolBar->setIconSize(QSize(int(pResource->nButtonWidth), int(pResource->nButtonHeight)));
    m_pToolBar->setAllowedAreas(Qt::AllToolBarAreas);
    m_pToolBar->setMovable(true);
    for (unsigned nID : pResource->buttons) {
        if (nID == ID_SEPARATOR) {
            m_pToolBar->addSeparator();
            continue;
        }
        const QString tip = ButtonToolTip(nID);
        QAction* pAction = m_pToolBar->addAction(QtToolbarIcon(nID), ButtonName(nID));
        pAction->setData(nID);
        pAction->setToolTip(tip);
        pAction->setStatusTip(CommandPrompt(nID));
        connect(pAction, &QAction::triggered, this, [this, nID] { ExecuteCommand(nID); });
        m_toolBarActions.push_back(pAction);
    }
    addToolBar(Qt::TopToolBarArea, m_pToolBar);
    return true;
}

QAction* CMainFrame::ToolBarAction(unsigned nID) const
{
    for (QAction* pAction : m_toolBarActions)
        if (pAction->data().toUInt() == nID)
            return pAction;
    return nullptr;
}

bool CMainFrame::CreateStatusBar()
{
    QStatusBar* pBar = statusBar();
    if (!pBar)
        return false;
    m_pLockKeys = new QtLockKeys(this);
    for (unsigned nID : kStatusPaneIds) {
        StatusPaneState pane;
        pane.nID = nID;
        auto* pLabel = new QLabel(pBar);
        if (nID == ID_SEPARATOR) {
            // The message pane takes the free width; prompts of menu items and buttons are
            // shown over it while the mouse is on them.
            pane.text = ResText(IDS_IDLE_MESSAGE);
            pane.bEnabled = true;
            pLabel->setText(pane.text);
            pBar->addWidget(pLabel, 1);
        } else {
            // A pane's string gives its width, and its text until an update handler sets one.
            pane.text = ResText(nID);
            pLabel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
            pLabel->setAlignment(Qt::AlignCenter);
            // A fixed size and a background of its own: a new text then repaints the pane alone,
            // without laying out and painting the status bar around it.
            pLabel->setText(pane.text);
            pLabel->setFixedSize(pLabel->fontMetrics().horizontalAdvance(pane.text) + kPanePadding +
                                     2 * pLabel->frameWidth(),
                                 pLabel->sizeHint().height());
            pLabel->setText(QString());
            pLabel->setAutoFillBackground(true);
            pBar->addPermanentWidget(pLabel);
        }
        m_panes.push_back(pane);
        m_paneLabels.push_back(pLabel);
    }
    return true;
}

QString CMainFrame::MessageText() const
{
    const QString message = statusBar()->currentMessage();
    return message.isEmpty() ? m_paneLabels.front()->text() : message;
}

void CMainFrame::ShowCommandFailure(const QString& text)
{
    ++m_nCommandFailures;
    m_commandFailure = text;
    statusBar()->showMessage(text);
}

void CMainFrame::ClearCommandFailure()
{
    // A message shown since (an assembly's result, say) is not the failure's to take away.
    if (!m_commandFailure.isEmpty() && statusBar()->currentMessage() == m_commandFailure)
        statusBar()->clearMessage();
    m_commandFailure.clear();
}

void CMainFrame::UpdateToolBar()
{
    for (QAction* pAction : m_toolBarActions) {
        const unsigned nID = pAction->data().toUInt();
        CActionCmdUI state(nID, pAction, false);
        state.Apply(RouteCommand(nID, &state));
    }
}

void CMainFrame::UpdateStatusPanes()
{
    for (size_t i = 1; i < m_panes.size(); ++i) {
        StatusPaneState& pane = m_panes[i];
        CPaneCmdUI state(pane);
        state.Apply(RouteCommand(pane.nID, &state));
        // A disabled pane shows nothing; no target answering for it disables it.
        const QString shown = pane.bEnabled ? pane.text : QString();
        if (m_paneLabels[i]->text() != shown)
            m_paneLabels[i]->setText(shown);
        m_paneLabels[i]->setEnabled(pane.bEnabled);
    }
}

void CMainFrame::OnUpdateKeyIndicator(CCmdUI* pCmdUI)
{
    const QtLockKeys::Key key = pCmdUI->m_nID == ID_INDICATOR_CAPS  ? QtLockKeys::CapsLock
                                : pCmdUI->m_nID == ID_INDICATOR_NUM ? QtLockKeys::NumLock
                                                                    : QtLockKeys::ScrollLock;
    pCmdUI->Enable(m_pLockKeys && m_pLockKeys->IsOn(key));
}
