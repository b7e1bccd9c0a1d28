// The assembler view's hooks for completion: the keys, characters, clicks, scrolling and focus
// changes the open list hears of, and Ctrl+Space.
#include "asmview/SampleView.h"

#include "asmview/WordCompletion.h"

// Gives the completion list each key before the edit view sees it, then matches the open list
// again to the word before the caret once the edit view has taken a key or handled a character.
// Clicks, scrolling, lost focus and destruction close the list before the edit view acts.
bool CSampleView::PreTranslateKey(unsigned vk, unsigned fModifiers)
{
    if (m_pCompletion->OnKey(vk, fModifiers))
        return true;
    const bool bTaken = CVantorEditView::PreTranslateKey(vk, fModifiers);
    if (bTaken)
        m_pCompletion->AfterKey();
    return bTaken;
}

void CSampleView::OnChar(unsigned nChar)
{
    CVantorEditView::OnChar(nChar);
    // Comes after the edit view's handling, because it reads the word back from the line's text.
    m_pCompletion->AfterChar(nChar);
}

void CSampleView::OnLButtonDown(const CPoint& pt)
{
    m_pCompletion->Close();
    CVantorEditView::OnLButtonDown(pt);
}

void CSampleView::OnVScroll(int nCode, int nPos)
{
    m_pCompletion->Close();
    CVantorEditView::OnVScroll(nCode, nPos);
}

void CSampleView::OnHScroll(int nCode, int nPos)
{
    m_pCompletion->Close();
    CVantorEditView::OnHScroll(nCode, nPos);
}

void CSampleView::OnKillFocus()
{
    m_pCompletion->Close();
    CVantorEditView::OnKillFocus();
}

void CSampleView::OnDestroy()
{
    m_pCompletion->Close();
    CVantorEditView::OnDestroy();
}

void CSampleView::OnCompleteWord(unsigned /*nID*/)
{
    m_pCompletion->Invoke();
}
