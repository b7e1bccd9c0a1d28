// Text exchange: taking ranges out of the buffer, the document's text as the desktop's UTF-8
// and back, the clipboard, the text a drag carries, and the Copy and Select All commands.
#include "editor/view/VantorTextView.h"

#include "platform/Utf8.h"

std::string CVantorTextView::DesktopTextOf(std::string_view text) const
{
    // Every byte of an 8-bit document has its Latin-1 character, so nothing is lost on the way out.
    if (Encoding() == TextEncoding::EightBit)
        return utf8::Latin1ToUtf8(text);
    return std::string(text);
}

bool CVantorTextView::DocumentTextOf(std::string_view desktop, std::string& strOut, char32_t* pRefused) const
{
    if (Encoding() == TextEncoding::EightBit)
        return utf8::Utf8ToLatin1(desktop, strOut, pRefused);
    strOut.assign(desktop);
    return true;
}

void CVantorTextView::ExtractText(const CPoint& ptFrom, const CPoint& ptTo, std::string& strText)
{
    if (m_pBuffer)
        m_pBuffer->CopyRange(ptFrom.y, ptFrom.x, ptTo.y, ptTo.x, strText);
    else
        strText.clear();
}

bool CVantorTextView::ClipboardHasText()
{
    return m_pWnd && m_pWnd->GetClipboard().IsTextAvailable();
}

// Clipboard text keeps every byte, zero bytes included: lines may hold them, and cutting such
// a line must not put only part of it on the clipboard. The text is the document's; the
// clipboard gets it as UTF-8.
bool CVantorTextView::CopyTextToClipboard(std::string_view text)
{
    // Nothing to copy leaves the clipboard's old content in place.
    if (text.empty() || !m_pWnd)
        return false;

    const CWaitCursor wait(m_pWnd);
    bool bResult = false;
    CClipboard& clipboard = m_pWnd->GetClipboard();
    if (clipboard.Open()) {
        clipboard.Empty();
        bResult = clipboard.SetText(DesktopTextOf(text));
        clipboard.Close();
    }
    return bResult;
}

// The desktop's text as it is (UTF-8): what a document makes of it is for the edit view to decide.
bool CVantorTextView::ReadTextFromClipboard(std::string& strText)
{
    if (!m_pWnd)
        return false;
    CClipboard& clipboard = m_pWnd->GetClipboard();
    if (!clipboard.Open())
        return false;
    std::string strRead;
    const bool bResult = clipboard.GetText(strRead);
    if (bResult)
        strText = std::move(strRead);
    clipboard.Close();
    return bResult;
}

std::optional<std::string> CVantorTextView::MakeDragPayload()
{
    NormalizeSelection();
    if (m_ptSelFirst == m_ptSelLast)
        return std::nullopt;
    std::string strText;
    ExtractText(m_ptSelFirst, m_ptSelLast, strText);
    // The range stays known so that a move can delete it once the text is dropped.
    m_ptDragFrom = m_ptSelFirst;
    m_ptDragTo = m_ptSelLast;
    return DesktopTextOf(strText);
}

void CVantorTextView::CopySelection()
{
    if (!HasSelection())
        return;
    NormalizeSelection();
    std::string strText;
    ExtractText(m_ptSelFirst, m_ptSelLast, strText);
    // A clipboard that another program holds is not worth a message: the old content stays.
    CopyTextToClipboard(strText);
}

void CVantorTextView::SelectWholeText()
{
    // The anchor stays where it was, and the view does not scroll to the caret.
    const int nLastLine = CountLines() - 1;
    m_ptCaret = CPoint(LineLengthAt(nLastLine), nLastLine);
    m_nWantedColumn = ScreenColumnOf(m_ptCaret.y, m_ptCaret.x);
    SetSelRange(CPoint(0, 0), m_ptCaret);
    RefreshCaret();
}

void CVantorTextView::OnEditCopy(unsigned)
{
    CopySelection();
}

void CVantorTextView::OnUpdateEditCopy(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(HasSelection());
}

void CVantorTextView::OnEditSelectAll(unsigned)
{
    SelectWholeText();
}
