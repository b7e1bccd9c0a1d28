// Key translation of the framework's view, and the calls a text buffer makes on it.
#include "platform/View.h"

#include "platform/ViewNotify.h"
#include "res/Accelerators.h"

void NotifyBufferChanged(CView& view, CView* pSource, CChangeContext* pContext, unsigned nHints, int nLine)
{
    view.OnBufferChanged(pSource, pContext, nHints, nLine);
}

void NotifyAfterEdit(CView& view, int nAction, std::string_view text)
{
    view.OnAfterEdit(nAction, text);
}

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
