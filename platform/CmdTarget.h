// Command targets: objects that handle commands by identifier and update the menu items,
// buttons and status panes that send them.
#pragma once

#include <span>
#include <string_view>

// The user-interface item of a command (menu item, toolbar button, status pane) while its
// update handler runs. The menu bar, toolbar and status bar implement it.
class CCmdUI {
public:
    explicit CCmdUI(unsigned nID) : m_nID(nID) {}
    virtual ~CCmdUI() = default;

    virtual void Enable(bool bOn = true) { m_bEnabled = bOn; }
    virtual void SetCheck(int nCheck = 1) { m_nCheck = nCheck; }
    virtual void SetText(std::string_view text) { (void)text; }
    // Whether the item is a menu item (update handlers may relabel those only).
    virtual bool IsMenuItem() const { return false; }

    unsigned m_nID;
    bool m_bEnabled = false;
    int m_nCheck = 0;
};

class CCmdTarget {
public:
    CCmdTarget() = default;
    CCmdTarget(const CCmdTarget&) = delete;
    CCmdTarget& operator=(const CCmdTarget&) = delete;
    virtual ~CCmdTarget() = default;

    // Runs the command (pCmdUI null) or its update handler; false when this target has no
    // handler for it. A command with a handler but no update handler is enabled.
    virtual bool OnCmdMsg(unsigned nID, CCmdUI* pCmdUI) { (void)nID, (void)pCmdUI; return false; }
};

// One row of a class's command map: a range of identifiers with a command handler, an update
// handler, or both. Each class looks up its own map in OnCmdMsg and then asks its base.
template <class T>
struct CommandEntry {
    unsigned nFirst;
    unsigned nLast;
    void (T::*pfnCommand)(unsigned nID);
    void (T::*pfnUpdate)(CCmdUI* pCmdUI);
};

template <class T>
bool DispatchCommandMap(T* pTarget, std::span<const CommandEntry<T>> map, unsigned nID, CCmdUI* pCmdUI)
{
    bool bHasCommand = false;
    for (const CommandEntry<T>& entry : map) {
        if (nID < entry.nFirst || nID > entry.nLast)
            continue;
        if (!pCmdUI && entry.pfnCommand) {
            (pTarget->*entry.pfnCommand)(nID);
            return true;
        }
        if (pCmdUI && entry.pfnUpdate) {
            (pTarget->*entry.pfnUpdate)(pCmdUI);
            return true;
        }
        bHasCommand = bHasCommand || entry.pfnCommand;
    }
    if (pCmdUI && bHasCommand) {
        pCmdUI->Enable(true);
        return true;
    }
    return false;
}

