// Command targets: objects that handle commands by identifier and update the menu items,
// buttons and status panes that send them; with creation by class name.
#pragma once

#include <span>
#include <string_view>

class CCmdTarget;

// A class that can be created by its name at run time.
struct CRuntimeClass {
    const char* m_lpszClassName;
    CCmdTarget* (*m_pfnCreateObject)();
    const CRuntimeClass* m_pNext;  // the registry is a list threaded through the classes

    CCmdTarget* CreateObject() const { return m_pfnCreateObject ? m_pfnCreateObject() : nullptr; }

    // The registered class of that name, or null.
    static const CRuntimeClass* FromName(std::string_view name);
    // Adds a class to the registry; called by the static registrar of each class.
    static void Register(CRuntimeClass* pClass);
};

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

    // The run-time class of a dynamically creatable class, null for others.
    virtual const CRuntimeClass* GetRuntimeClass() const { return nullptr; }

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

// Makes a class creatable by name. The class must be default-constructible.
#define KX_DECLARE_DYNCREATE(className)                                   \
public:                                                                   \
    static CRuntimeClass class##className;                                \
    static CCmdTarget* CreateObject();                                    \
    const CRuntimeClass* GetRuntimeClass() const override { return &class##className; }

#define KX_IMPLEMENT_DYNCREATE(className)                                 \
    CRuntimeClass className::class##className = {#className, &className::CreateObject, nullptr}; \
    CCmdTarget* className::CreateObject() { return new className; }       \
    namespace {                                                           \
    const bool kRegistered##className =                                   \
        (CRuntimeClass::Register(&className::class##className), true);    \
    }
