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
    OnCmdMsg(nCmd, nullptr);
    return true;
}
