// Key translation of the framework's view.
#include "platform/View.h"

#include "res/Accelerators.h"

bool CView::IsOwnKey(unsigned vk, unsigned fModifiers) const
{
    return m_hAccelTable && FindAccelerator(*m_hAccelTable, vk, fModifiers) != 0;
}

bool CView::PreTranslateKey(unsigned vk, unsigned fModifiers)
{
    if (!m_hAccelTable)
        return false;
    const unsigned nCmd = FindAccelerator(*m_hAccelTable, vk, fModifiers);
    if (nCmd == 0)
        return false;
    // As with a menu item, a key whose command is disabled does nothing.
    CCmdUI state(nCmd);
    state.m_bEnabled = true;
    RouteCmdMsg(nCmd, &state);
    if (state.m_bEnabled)
        RouteCmdMsg(nCmd, nullptr);
    return true;
}
