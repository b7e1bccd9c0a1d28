// The edit view's state and its text input: typed characters and Enter, overwrite mode,
// Delete and Backspace, Tab and Shift+Tab, automatic indentation and the status panes.
#include "editor/edit/VantorEditView.h"

#include "editor/buffer/UndoGroup.h"
#include "editor/buffer/TabStop.h"
#include "platform/Profile.h"
#include "platform/Utf8.h"
#include "res/Accelerators.h"
#include "res/Resource.h"
#include "res/StringTable.h"

#include <cstdio>
#include <string>

const CommandEntry<CVantorEditView> CVantorEditView::kCommandMap[] = {
    {CMD_DELETE_CHAR, CMD_DELETE_CHAR, &CVantorEditView::OnDeleteChar, nullptr},
    {CMD_DELETE_BACK, CMD_DELETE_BACK, &CVantorEditView::OnDeleteBack, nullptr},
    {CMD_INDENT, CMD_INDENT, &CVantorEditView::OnIndent, nullptr},
    {CMD_UNINDENT, CMD_UNINDENT, &CVantorEditView::OnUnindent, nullptr},
    {CMD_TOGGLE_OVERWRITE, CMD_TOGGLE_OVERWRITE, &CVantorEditView::OnToggleOverwrite,
     &CVantorEditView::OnUpdateToggleOverwrite},
    {IND_BLANK, IND_BLANK, nullptr, &CVantorEditView::OnUpdateIndicatorBlank},
    {ID_INDICATOR_OVR, ID_INDICATOR_OVR, nullptr, &CVantorEditView::OnUpdateIndicatorOvr},
    {IND_READ_ONLY, IND_READ_ONLY, nullptr, &CVantorEditView::OnUpdateIndicatorReadOnly},
    {ID_EDIT_CUT, ID_EDIT_CUT, &CVantorEditView::OnEditCut, &CVantorEditView::OnUpdateEditCut},
    {ID_EDIT_PASTE, ID_EDIT_PASTE, &CVantorEditView::OnEditPaste, &CVantorEditView::OnUpdateEditPaste},
    {ID_EDIT_UNDO, ID_EDIT_UNDO, &CVantorEditView::OnEditUndo, &CVantorEditView::OnUpdateEditUndo},
    {ID_EDIT_REDO, ID_EDIT_REDO, &CVantorEditView::OnEditRedo, &CVantorEditView::OnUpdateEditRedo},
    {ID_EDIT_REPLACE, ID_EDIT_REPLACE, &CVantorEditView::OnEditReplace, nullptr},
    {CMD_TOGGLE_COMMENT, CMD_TOGGLE_COMMENT, &CVantorEditView::OnToggleComment,
     &CVantorEditView::OnUpdateToggleComment},
};

namespace {

// The encoding that undecided (ASCII) text takes with its first non-ASCII character:
// "UTF-8" (also when the value is missing or unknown) or "8-bit".
constexpr const char* kTextSection = "Text";
constexpr const char* kNewEncodingEntry = "NewTextEncoding";

bool IsAsciiText(std::string_view text)
{
    for (const char c : text)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}

bool EqualsNoCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        const auto fold = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
        if (fold(a[i]) != fold(b[i]))
            return false;
    }
    return true;
}

}  // namespace

CVantorEditView::CVantorEditView() = default;
CVantorEditView::~CVantorEditView() = default;

bool CVantorEditView::OnCmdMsg(unsigned nID, CCmdUI* pCmdUI)
{
    return OnColumnEditCmdMsg(nID, pCmdUI) || DispatchCommandMap<CVantorEditView>(this, kCommandMap, nID, pCmdUI) ||
           CVantorTextView::OnCmdMsg(nID, pCmdUI);
}

void CVantorEditView::ResetViewState()
{
    m_bOverwrite = false;
    CVantorTextView::ResetViewState();
}

bool CVantorEditView::CanEdit()
{
    return m_pBuffer && !m_pBuffer->IsReadOnly();
}

bool CVantorEditView::SetBackspaceStopsAtLineStart(bool bValue)
{
    m_bBackspaceStopsAtLineStart = bValue;
    return m_bBackspaceStopsAtLineStart;
}

void CVantorEditView::CollapseAt(const CPoint& pt, bool bShow)
{
    SetSelRange(pt, pt);
    SetSelOrigin(pt);
    PlaceCaret(pt);
    if (bShow)
        MakePosVisible(pt);
}

bool CVantorEditView::RemoveSelectedText(bool bShow, int nAction)
{
    if (!HasSelection())
        return false;
    CPoint ptFirst, ptLast;
    GetSelRange(ptFirst, ptLast);
    // The view moves first: a caret already at the start of the range is left there by the
    // change notification.
    CollapseAt(ptFirst, bShow);
    m_pBuffer->DeleteRange(this, ptFirst.y, ptFirst.x, ptLast.y, ptLast.x, nAction);
    return true;
}

// ---- Text coming in ----------------------------------------------------------------------------

TextEncoding CVantorEditView::EncodingForNewText()
{
    const std::string strSetting = AfxGetProfile().GetProfileString(kTextSection, kNewEncodingEntry, "UTF-8");
    if (EqualsNoCase(strSetting, "8-bit"))
        return TextEncoding::EightBit;
    // Undecided text is laid out as 8-bit text, and only ASCII looks the same as UTF-8. A loaded
    // file is undecided only when it is ASCII, but a buffer filled through its interface is
    // undecided whatever bytes it holds: with one above 0x7F it is 8-bit text already. Scanned
    // once, when the first non-ASCII character comes in.
    for (int nLine = 0; nLine < m_pBuffer->LineCount(); ++nLine)
        if (!IsAsciiText(std::string_view(m_pBuffer->LineChars(nLine), size_t(m_pBuffer->LineLength(nLine)))))
            return TextEncoding::EightBit;
    return TextEncoding::Utf8;
}

bool CVantorEditView::DocumentTextForInsert(std::string_view text, std::string& strOut)
{
    if (!m_pBuffer)
        return false;
    // ASCII is the same in every document and decides nothing.
    if (IsAsciiText(text)) {
        strOut.assign(text);
        return true;
    }
    if (!utf8::IsValid(text)) {
        ShowStatusMessage(ResString(IDS_TEXT_NOT_UTF8));
        return false;
    }
    const TextEncoding before = m_pBuffer->GetEncoding();
    if (before == TextEncoding::Undecided)
        m_pBuffer->SetEncoding(EncodingForNewText());
    char32_t cpRefused = 0;
    if (DocumentTextOf(text, strOut, &cpRefused))
        return true;
    // Nothing comes in, so undecided text stays undecided.
    m_pBuffer->SetEncoding(before);
    char szChar[4];
    const int nBytes = utf8::EncodeUtf8(cpRefused, szChar);
    char szCode[16];
    std::snprintf(szCode, sizeof szCode, "U+%04X", unsigned(cpRefused));
    ShowStatusMessage(FormatResString(IDS_CHAR_NOT_IN_8BIT, {std::string_view(szChar, size_t(nBytes)), szCode}));
    return false;
}

void CVantorEditView::ShowStatusMessage(std::string_view text)
{
    if (m_pWnd)
        m_pWnd->SetMessageText(text);
}

int CVantorEditView::NextCharIndex(int nLine, int nChar)
{
    return NextCharStart(LineTextAt(nLine), LineLengthAt(nLine), nChar, Encoding());
}

int CVantorEditView::PrevCharIndex(int nLine, int nChar)
{
    return PrevCharStart(LineTextAt(nLine), nChar, Encoding());
}

// ---- Typed characters and Enter ---------------------------------------------------------------

void CVantorEditView::OnChar(unsigned nChar)
{
    CVantorTextView::OnChar(nChar);

    // A character that arrives while a button is held (a key pressed during a mouse selection
    // or a drag) would land at a position the user is still choosing.
    if (m_pWnd && (m_pWnd->IsKeyDown(VK_LBUTTON) || m_pWnd->IsKeyDown(VK_RBUTTON)))
        return;

    if (nChar == 13) {
        TypeEnter();
        return;
    }
    // Tab and Backspace come as commands from the key table; the other control characters
    // do nothing, nor does a value that is no character (a surrogate, or past U+10FFFF).
    if (nChar < 32 || nChar > 0x10FFFF || (nChar >= 0xD800 && nChar <= 0xDFFF))
        return;
    if (!CanEdit())
        return;
    char szUtf8[4];
    const int nBytes = utf8::EncodeUtf8(char32_t(nChar), szUtf8);
    std::string strBytes;
    if (!DocumentTextForInsert(std::string_view(szUtf8, size_t(nBytes)), strBytes))
        return;
    // In a rectangle the character goes on every row.
    if (HasColumnSelection())
        ReplaceColumnText(strBytes, ACTION_TYPING);
    else
        TypeText(strBytes);
}

void CVantorEditView::TypeText(std::string_view text)
{
    // A space starts a new undo step; the characters after it join that step, so Undo takes
    // typed text back word by word.
    CUndoGroup group(*m_pBuffer, this, text != " ");

    CPoint ptFirst, ptLast;
    GetSelRange(ptFirst, ptLast);
    CPoint pt;
    if (ptFirst != ptLast) {
        // A selection is replaced, never overwritten beyond.
        pt = ptFirst;
        RemoveSelectedText();
    } else {
        pt = CaretPosition();
        // At the end of the line there is nothing to overwrite: the character is appended.
        if (m_bOverwrite && pt.x < LineLengthAt(pt.y))
            m_pBuffer->DeleteRange(this, pt.y, pt.x, pt.y, NextCharIndex(pt.y, pt.x), ACTION_TYPING);
    }

    int nEndLine = pt.y, nEndChar = pt.x;
    m_pBuffer->InsertString(this, pt.y, pt.x, text, nEndLine, nEndChar, ACTION_TYPING);
    CollapseAt(CPoint(nEndChar, nEndLine));
}

void CVantorEditView::TypeEnter()
{
    // In overwrite mode Enter steps to the start of the next line, even in a read-only text;
    // only on the last line does it break the line.
    const CPoint ptCaret = CaretPosition();
    if (m_bOverwrite && ptCaret.y < CountLines() - 1) {
        CollapseAt(CPoint(0, ptCaret.y + 1));
        return;
    }

    if (!m_pBuffer)
        return;
    // Closing the group at the end of this scope runs OnAfterEdit, which indents the new line;
    // Enter in a read-only text still opens and closes one.
    CUndoGroup group(*m_pBuffer, this);
    if (!CanEdit())
        return;

    RemoveSelectedText();
    const CPoint pt = CaretPosition();
    int nEndLine = pt.y, nEndChar = pt.x;
    m_pBuffer->InsertString(this, pt.y, pt.x, "\r\n", nEndLine, nEndChar, ACTION_TYPING);
    CollapseAt(CPoint(nEndChar, nEndLine));
}

void CVantorEditView::OnAfterEdit(int nAction, std::string_view text)
{
    // The buffer reports the group's last record even when the group recorded nothing (Enter
    // in a read-only text, a paste with nothing to read, a drag that ended without a drop).
    // Right after Enter that record is the line break, and indenting again would double the
    // indentation of the new line.
    if (!m_pBuffer || !m_pBuffer->GroupHasRecords())
        return;
    if (nAction != ACTION_TYPING || text != "\r\n" || m_bOverwrite)
        return;

    const CPoint pt = CaretPosition();
    if (pt.y == 0)
        return;
    const int nAboveLength = m_pBuffer->LineLength(pt.y - 1);
    if (nAboveLength == 0)
        return;
    const char* pAbove = m_pBuffer->LineChars(pt.y - 1);
    int nIndent = 0;
    while (nIndent < nAboveLength && std::string_view(" \t\n\v\f\r").find(pAbove[nIndent]) != std::string_view::npos)
        ++nIndent;
    if (nIndent == 0)
        return;

    // The indentation is recorded after the group asked for a new step, so it is undone on its
    // own before the line break.
    const std::string indent(pAbove, size_t(nIndent));
    int nEndLine = pt.y, nEndChar = pt.x;
    if (!m_pBuffer->InsertString(nullptr, pt.y, pt.x, indent, nEndLine, nEndChar, ACTION_AUTO_INDENT))
        return;
    const CPoint ptEnd(nEndChar, nEndLine);
    PlaceCaret(ptEnd);
    SetSelRange(ptEnd, ptEnd);
    SetSelOrigin(ptEnd);
    MakePosVisible(ptEnd);
}

// ---- Delete and Backspace ----------------------------------------------------------------------

void CVantorEditView::OnDeleteChar(unsigned)
{
    if (!CanEdit())
        return;
    CPoint ptFirst, ptLast;
    GetSelRange(ptFirst, ptLast);
    if (ptFirst == ptLast) {
        if (ptLast.x == LineLengthAt(ptLast.y)) {
            // At the end of a line the line break goes; at the end of the text there is none.
            if (ptLast.y == CountLines() - 1)
                return;
            ptLast = CPoint(0, ptLast.y + 1);
        } else {
            ptLast.x = NextCharIndex(ptLast.y, ptLast.x);
        }
    }
    CollapseAt(ptFirst);
    m_pBuffer->DeleteRange(this, ptFirst.y, ptFirst.x, ptLast.y, ptLast.x, ACTION_DELETE);
}

void CVantorEditView::OnDeleteBack(unsigned)
{
    // A selection goes as with Delete, and is recorded so.
    if (HasSelection()) {
        OnDeleteChar(CMD_DELETE_CHAR);
        return;
    }
    if (!CanEdit())
        return;

    const CPoint pt = CaretPosition();
    CPoint ptStart = pt;
    if (pt.x > 0)
        ptStart.x = PrevCharIndex(pt.y, pt.x);
    else if (!m_bBackspaceStopsAtLineStart && pt.y > 0)
        ptStart = CPoint(LineLengthAt(pt.y - 1), pt.y - 1);

    CollapseAt(ptStart);
    if (ptStart != pt)
        m_pBuffer->DeleteRange(this, ptStart.y, ptStart.x, pt.y, pt.x, ACTION_BACKSPACE);
}

// ---- Tab and Shift+Tab -------------------------------------------------------------------------

int CVantorEditView::PrepareLineBlock(CPoint& ptFirst, CPoint& ptLast)
{
    ptFirst.x = 0;
    int nBlockLast;
    if (ptLast.x == 0) {
        // A selection that ends at the start of a line leaves that line out of the block.
        nBlockLast = ptLast.y - 1;
    } else {
        nBlockLast = ptLast.y;
        if (ptLast.y == CountLines() - 1)
            ptLast = CPoint(LineLengthAt(ptLast.y), ptLast.y);
        else
            ptLast = CPoint(0, ptLast.y + 1);
    }
    // The anchor stays where the user put it.
    SetSelRange(ptFirst, ptLast);
    PlaceCaret(ptLast);
    MakePosVisible(ptLast);
    return nBlockLast;
}

template <class EditLine>
bool CVantorEditView::EditLineBlock(EditLine editLine)
{
    CPoint ptFirst, ptLast;
    GetSelRange(ptFirst, ptLast);
    if (!HasSelection() || ptFirst.y == ptLast.y)
        return false;
    CUndoGroup group(*m_pBuffer, this);
    const int nBlockLast = PrepareLineBlock(ptFirst, ptLast);
    // The horizontal bar is computed once, after the loop.
    m_bHoldHorzScroll = true;
    for (int nLine = ptFirst.y; nLine <= nBlockLast; ++nLine)
        editLine(nLine);
    m_bHoldHorzScroll = false;
    UpdateHorzScrollBar(false);
    return true;
}

void CVantorEditView::OnIndent(unsigned)
{
    if (!CanEdit())
        return;

    // The selection's start at column 0 stays before each inserted tab, so the block stays
    // selected.
    if (EditLineBlock([this](int nLine) {
            int nEndLine, nEndChar;
            m_pBuffer->InsertString(this, nLine, 0, "\t", nEndLine, nEndChar, ACTION_INDENT);
        }))
        return;

    const CPoint ptCaret = CaretPosition();
    if (m_bOverwrite && ptCaret.x < LineLengthAt(ptCaret.y)) {
        MoveToNextTabStop();
        return;
    }

    CUndoGroup group(*m_pBuffer, this);
    RemoveSelectedText();
    const CPoint pt = CaretPosition();
    int nEndLine = pt.y, nEndChar = pt.x;
    m_pBuffer->InsertString(this, pt.y, pt.x, "\t", nEndLine, nEndChar, ACTION_TYPING);
    CollapseAt(CPoint(nEndChar, nEndLine));
}

void CVantorEditView::MoveToNextTabStop()
{
    const CPoint ptCaret = CaretPosition();
    const int nTab = TabWidth();
    int nColumn = ScreenColumnOf(ptCaret.y, ptCaret.x);
    const int nStop = NextTabStop(nColumn, nTab);
    const char* pChars = LineTextAt(ptCaret.y);
    const int nLength = LineLengthAt(ptCaret.y);
    const TextEncoding enc = Encoding();
    int nChar = ptCaret.x;
    while (nChar < nLength) {
        // A tab always reaches the stop, however few columns were left; a wide character that
        // crosses the stop ends the move behind it.
        const bool bTab = pChars[nChar] == '\t';
        nColumn = ColumnAfterChar(pChars, nLength, nChar, nColumn, nTab, enc);
        if (bTab || nColumn >= nStop)
            break;
    }
    CollapseAt(CPoint(nChar, ptCaret.y));
}

void CVantorEditView::OnUnindent(unsigned)
{
    if (!CanEdit())
        return;

    const int nTab = TabWidth();
    if (EditLineBlock([this, nTab](int nLine) {
            const int nLength = LineLengthAt(nLine);
            // Up to a tab width of spaces go, or fewer spaces with the tab after them.
            const char* pChars = LineTextAt(nLine);
            int nRemove = 0;
            while (nRemove < nLength) {
                const char c = pChars[nRemove];
                if (c == '\t') {
                    ++nRemove;
                    break;
                }
                if (c != ' ')
                    break;
                if (++nRemove >= nTab)
                    break;
            }
            if (nRemove > 0)
                m_pBuffer->DeleteRange(this, nLine, 0, nLine, nRemove, ACTION_INDENT);
        }))
        return;

    MoveToPrevTabStop();
}

void CVantorEditView::MoveToPrevTabStop()
{
    CPoint pt = CaretPosition();
    if (pt.x == 0)
        return;
    const int nTab = TabWidth();
    const int nColumn = ScreenColumnOf(pt.y, pt.x);
    const int nStop = PrevTabStop(nColumn, nTab);

    const char* pChars = LineTextAt(pt.y);
    const int nLength = LineLengthAt(pt.y);
    const TextEncoding enc = Encoding();
    int nChar = 0;
    for (int c = 0; c < nStop && nChar < nLength;)
        c = ColumnAfterChar(pChars, nLength, nChar, c, nTab, enc);
    pt.x = nChar;
    CollapseAt(pt);
}

// ---- Overwrite mode and the status panes --------------------------------------------------------

void CVantorEditView::OnToggleOverwrite(unsigned)
{
    m_bOverwrite = !m_bOverwrite;
}

void CVantorEditView::OnUpdateToggleOverwrite(CCmdUI* pCmdUI)
{
    pCmdUI->SetCheck(m_bOverwrite ? 1 : 0);
}

void CVantorEditView::OnUpdateIndicatorBlank(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(false);
}

void CVantorEditView::OnUpdateIndicatorOvr(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_bOverwrite);
}

void CVantorEditView::OnUpdateIndicatorReadOnly(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_pBuffer && m_pBuffer->IsReadOnly());
}
