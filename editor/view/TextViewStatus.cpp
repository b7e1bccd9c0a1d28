// The status-bar panes that show the caret's position and the buffer's line-ending style.
#include "editor/view/VantorTextView.h"

#include <cstdio>

void CVantorTextView::OnUpdatePositionPane(CCmdUI* pCmdUI)
{
    // The column is the character index, not the screen column: a tab counts as one.
    char szText[64];
    std::snprintf(szText, sizeof szText, "Ln %d, Col %d", m_ptCaret.y + 1, m_ptCaret.x + 1);
    pCmdUI->SetText(szText);
}

void CVantorTextView::OnUpdateEolPane(CCmdUI* pCmdUI)
{
    const char* pszStyle = nullptr;
    if (m_pBuffer) {
        switch (m_pBuffer->GetEolStyle()) {
        case EOL_DOS:
            pszStyle = "DOS";
            break;
        case EOL_UNIX:
            pszStyle = "UNIX";
            break;
        case EOL_MAC:
            pszStyle = "MAC";
            break;
        default:
            break;
        }
    }
    pCmdUI->SetText(pszStyle ? pszStyle : "");
    pCmdUI->Enable(pszStyle != nullptr);
}
