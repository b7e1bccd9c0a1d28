// The command-update items of the main window: a menu item or toolbar button (a QAction) and a
// status-bar pane. An update handler records what it wants; Apply shows it.
#pragma once

#include "platform/CmdTarget.h"

#include <QAction>
#include <QString>

#include <optional>
#include <string_view>

// Starts enabled, as an item whose command has a handler but no update handler stays; an item
// that no target answers for is disabled by Apply.
class CActionCmdUI : public CCmdUI {
public:
    CActionCmdUI(unsigned nID, QAction* pAction, bool bMenuItem)
        : CCmdUI(nID), m_pAction(pAction), m_bMenuItem(bMenuItem)
    {
        m_bEnabled = true;
    }

    void SetCheck(int nCheck = 1) override
    {
        CCmdUI::SetCheck(nCheck);
        m_bCheckSet = true;
    }
    void SetText(std::string_view text) override
    {
        // Only menu items are relabelled; a button keeps its picture and tooltip.
        if (m_bMenuItem)
            m_text = QString::fromLatin1(text.data(), qsizetype(text.size()));
    }
    bool IsMenuItem() const override { return m_bMenuItem; }

    void Apply(bool bHandled)
    {
        m_pAction->setEnabled(bHandled && m_bEnabled);
        if (m_bCheckSet) {
            m_pAction->setCheckable(true);
            m_pAction->setChecked(m_nCheck != 0);
        }
        if (m_text && *m_text != m_pAction->text())
            m_pAction->setText(*m_text);
    }

private:
    QAction* m_pAction;
    bool m_bMenuItem;
    bool m_bCheckSet = false;
    std::optional<QString> m_text;
};

// One pane of the status bar: its text, and whether it shows it (a disabled pane is empty).
struct StatusPaneState {
    unsigned nID = 0;
    QString text;
    bool bEnabled = false;
};

class CPaneCmdUI : public CCmdUI {
public:
    explicit CPaneCmdUI(StatusPaneState& pane) : CCmdUI(pane.nID), m_pane(pane) { m_bEnabled = true; }

    void SetText(std::string_view text) override
    {
        m_pane.text = QString::fromLatin1(text.data(), qsizetype(text.size()));
    }

    void Apply(bool bHandled) { m_pane.bEnabled = bHandled && m_bEnabled; }

private:
    StatusPaneState& m_pane;
};
