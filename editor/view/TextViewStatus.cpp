// The status-bar panes that show the caret's position and the buffer's line-ending style with
// its encoding.
#include "editor/view/VantorTextView.h"

#include "editor/buffer/TabStop.h"

#include <cstdio>
#include <string>

void CVantorTextView::OnUpdatePositionPane(CCmdUI* pCmdUI)
{
    // The column counts characters, not screen columns: a tab counts as one, and so does a
    // character of several bytes.
    const int nColumn = CharCountOf(LineTextAt(m_ptCaret.y), m_ptCaret.x, Encoding()) + 1;
    char szText[64];
    std::snprintf(szText, sizeof szText, "Ln %d, Col %d", m_ptCaret.y + 1, nColumn);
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
    if (!pszStyle) {
        pCmdUI->SetText("");
        pCmdUI->Enable(false);
        return;
    }
    // An undecided (ASCII) text reads the same either way, so it shows the style alone.
    std::string strText = pszStyle;
    switch (Encoding()) {
    case TextEncoding::Utf8:
        strText += " / UTF-8";
        break;
    case TextEncoding::EightBit:
        strText += " / 8-bit";
        break;
    case TextEncoding::Undecided:
        break;
    }
    pCmdUI->SetText(strText);
    pCmdUI->Enable(true);
}
