// Caret movement: by character, word, line and page, to the ends of a line and of the text,
// plain or extending the selection; scrolling by one line or column without moving the caret.
#include "editor/view/VantorTextView.h"

#include "editor/buffer/TabStop.h"
#include "editor/view/CharClass.h"
#include "res/Resource.h"

#include <algorithm>

void CVantorTextView::FinishMove(bool bExtend, bool bRememberColumn)
{
    if (bRememberColumn)
        m_nWantedColumn = ScreenColumnOf(m_ptCaret.y, m_ptCaret.x);
    MakePosVisible(m_ptCaret);
    RefreshCaret();
    if (!bExtend)
        m_ptSelOrigin = m_ptCaret;
    SetSelRange(m_ptSelOrigin, m_ptCaret);
}

void CVantorTextView::MoveCharLeft(bool bExtend)
{
    NormalizeSelection();
    if (!bExtend && m_ptSelFirst != m_ptSelLast) {
        m_ptCaret = m_ptSelFirst;
    } else if (m_ptCaret.x > 0) {
        m_ptCaret.x = PrevCharStart(LineTextAt(m_ptCaret.y), m_ptCaret.x, Encoding());
    } else if (m_ptCaret.y > 0) {
        --m_ptCaret.y;
        m_ptCaret.x = LineLengthAt(m_ptCaret.y);
    }
    FinishMove(bExtend);
}

void CVantorTextView::MoveCharRight(bool bExtend)
{
    NormalizeSelection();
    if (!bExtend && m_ptSelFirst != m_ptSelLast) {
        m_ptCaret = m_ptSelLast;
    } else if (m_ptCaret.x == LineLengthAt(m_ptCaret.y)) {
        if (m_ptCaret.y + 1 < CountLines())
            m_ptCaret = CPoint(0, m_ptCaret.y + 1);
    } else {
        m_ptCaret.x = NextCharStart(LineTextAt(m_ptCaret.y), LineLengthAt(m_ptCaret.y), m_ptCaret.x, Encoding());
    }
    FinishMove(bExtend);
}

void CVantorTextView::MoveToPrevWord(bool bExtend)
{
    NormalizeSelection();
    if (!bExtend && m_ptSelFirst != m_ptSelLast) {
        m_ptCaret = m_ptSelFirst;
        FinishMove(bExtend);
        return;
    }

    if (m_ptCaret.x == 0) {
        // At the very start of the text there is nowhere to go: not even the selection changes.
        if (m_ptCaret.y == 0)
            return;
        --m_ptCaret.y;
        m_ptCaret.x = LineLengthAt(m_ptCaret.y);
    }

    // Word classes are those of bytes; in UTF-8 every byte of a character beyond ASCII is a
    // word byte, so the walk stops only at character starts.
    const TextEncoding enc = Encoding();
    const char* pChars = LineTextAt(m_ptCaret.y);
    int nChar = m_ptCaret.x;
    while (nChar > 0 && ClassOf(pChars[nChar - 1], enc) == CharClass::Blank)
        --nChar;
    if (nChar > 0) {
        const CharClass cls = ClassOf(pChars[nChar - 1], enc);
        --nChar;
        while (nChar > 0 && ClassOf(pChars[nChar - 1], enc) == cls)
            --nChar;
    }
    m_ptCaret.x = nChar;
    FinishMove(bExtend);
}

void CVantorTextView::MoveToNextWord(bool bExtend)
{
    NormalizeSelection();
    if (!bExtend && m_ptSelFirst != m_ptSelLast) {
        m_ptCaret = m_ptSelLast;
        FinishMove(bExtend);
        return;
    }

    if (m_ptCaret.x == LineLengthAt(m_ptCaret.y)) {
        // At the very end of the text there is nowhere to go: not even the selection changes.
        if (m_ptCaret.y + 1 >= CountLines())
            return;
        m_ptCaret = CPoint(0, m_ptCaret.y + 1);
    }

    const int nLength = LineLengthAt(m_ptCaret.y);
    if (m_ptCaret.x == nLength) {
        // An empty line is stepped over like one character.
        MoveCharRight(bExtend);
        return;
    }

    const TextEncoding enc = Encoding();
    const char* pChars = LineTextAt(m_ptCaret.y);
    int nChar = m_ptCaret.x;
    const CharClass cls = ClassOf(pChars[nChar], enc) == CharClass::Word ? CharClass::Word : CharClass::Other;
    while (nChar < nLength && ClassOf(pChars[nChar], enc) == cls)
        ++nChar;
    while (nChar < nLength && ClassOf(pChars[nChar], enc) == CharClass::Blank)
        ++nChar;
    m_ptCaret.x = nChar;
    FinishMove(bExtend);
}

void CVantorTextView::MoveLineUp(bool bExtend)
{
    NormalizeSelection();
    if (!bExtend && m_ptSelFirst != m_ptSelLast)
        m_ptCaret = m_ptSelFirst;
    if (m_ptCaret.y > 0) {
        // A run of Up presses keeps aiming at the column where it started, so that short lines
        // on the way do not pull the caret to the left for good.
        if (m_nWantedColumn == -1)
            m_nWantedColumn = ScreenColumnOf(m_ptCaret.y, m_ptCaret.x);
        --m_ptCaret.y;
        m_ptCaret.x = std::min(CharIndexAtColumn(m_ptCaret.y, m_nWantedColumn), LineLengthAt(m_ptCaret.y));
    }
    FinishMove(bExtend, false);
}

void CVantorTextView::MoveLineDown(bool bExtend)
{
    NormalizeSelection();
    if (!bExtend && m_ptSelFirst != m_ptSelLast)
        m_ptCaret = m_ptSelLast;
    if (m_ptCaret.y + 1 < CountLines()) {
        if (m_nWantedColumn == -1)
            m_nWantedColumn = ScreenColumnOf(m_ptCaret.y, m_ptCaret.x);
        ++m_ptCaret.y;
        m_ptCaret.x = std::min(CharIndexAtColumn(m_ptCaret.y, m_nWantedColumn), LineLengthAt(m_ptCaret.y));
    }
    FinishMove(bExtend, false);
}

int CVantorTextView::SameCharOnLine(int nLine, int nChar, int nNewLine)
{
    const TextEncoding enc = Encoding();
    const int nNewLength = LineLengthAt(nNewLine);
    if (!IsUtf8Text(enc))
        return std::min(nChar, nNewLength);
    // The page moves keep the character count, so that the caret never lands inside a character.
    int nCount = CharCountOf(LineTextAt(nLine), nChar, enc);
    const char* pNew = LineTextAt(nNewLine);
    int x = 0;
    while (nCount-- > 0 && x < nNewLength)
        x = NextCharStart(pNew, nNewLength, x, enc);
    return x;
}

void CVantorTextView::MovePageUp(bool bExtend)
{
    // One line of the old page stays in view. In a window lower than one line the page is
    // negative; the clamps below still keep the top line and the caret inside the text.
    const int nPage = VisibleLineCount() - 1;
    const int nLastLine = CountLines() - 1;

    const int nTopLine = std::clamp(m_nTopLine - nPage, 0, nLastLine);
    if (nTopLine != m_nTopLine) {
        ScrollToTopLine(nTopLine, false, true);
        SyncSplitterSiblings(true);
    }
    const int nOldLine = m_ptCaret.y;
    m_ptCaret.y = std::clamp(m_ptCaret.y - nPage, 0, nLastLine);
    m_ptCaret.x = SameCharOnLine(nOldLine, m_ptCaret.x, m_ptCaret.y);
    FinishMove(bExtend);
}

void CVantorTextView::MovePageDown(bool bExtend)
{
    const int nPage = VisibleLineCount() - 1;
    const int nLastLine = CountLines() - 1;

    // The last line may become the top line, as with the scroll bar.
    const int nTopLine = std::clamp(m_nTopLine + nPage, 0, nLastLine);
    if (nTopLine != m_nTopLine) {
        ScrollToTopLine(nTopLine, false, true);
        SyncSplitterSiblings(true);
    }
    const int nOldLine = m_ptCaret.y;
    m_ptCaret.y = std::clamp(m_ptCaret.y + nPage, 0, nLastLine);
    m_ptCaret.x = SameCharOnLine(nOldLine, m_ptCaret.x, m_ptCaret.y);
    FinishMove(bExtend);
}

void CVantorTextView::MoveToLineStart(bool bExtend)
{
    // Home goes to the first non-blank character, and from there to column 0, so that pressing
    // it repeatedly toggles between the two; on a blank line there is only column 0.
    const int nLength = LineLengthAt(m_ptCaret.y);
    const char* pChars = LineTextAt(m_ptCaret.y);
    int nFirst = 0;
    while (nFirst < nLength && ClassOf(pChars[nFirst]) == CharClass::Blank)
        ++nFirst;
    m_ptCaret.x = (nFirst == nLength || m_ptCaret.x == nFirst) ? 0 : nFirst;
    FinishMove(bExtend);
}

void CVantorTextView::MoveToLineEnd(bool bExtend)
{
    m_ptCaret.x = LineLengthAt(m_ptCaret.y);
    FinishMove(bExtend);
}

void CVantorTextView::MoveToTextStart(bool bExtend)
{
    m_ptCaret = CPoint(0, 0);
    FinishMove(bExtend);
}

void CVantorTextView::MoveToTextEnd(bool bExtend)
{
    const int nLastLine = CountLines() - 1;
    m_ptCaret = CPoint(LineLengthAt(nLastLine), nLastLine);
    FinishMove(bExtend);
}

void CVantorTextView::ScrollLineUp()
{
    if (m_nTopLine > 0) {
        ScrollToTopLine(m_nTopLine - 1, false, true);
        SyncSplitterSiblings(true);
    }
}

void CVantorTextView::ScrollLineDown()
{
    if (m_nTopLine < CountLines() - 1) {
        ScrollToTopLine(m_nTopLine + 1, false, true);
        SyncSplitterSiblings(true);
    }
}

void CVantorTextView::ScrollColumnLeft()
{
    if (m_nFirstColumn > 0) {
        ScrollToFirstColumn(m_nFirstColumn - 1, false, true);
        RefreshCaret();
    }
}

void CVantorTextView::ScrollColumnRight()
{
    if (m_nFirstColumn < LongestLineColumns() - 1) {
        ScrollToFirstColumn(m_nFirstColumn + 1, false, true);
        RefreshCaret();
    }
}

void CVantorTextView::OnMoveCommand(unsigned nID)
{
    // The commands come in pairs, the plain one first and its Shift variant right after it.
    switch (nID) {
    case CMD_CHAR_LEFT:
    case CMD_EXT_CHAR_LEFT:
        MoveCharLeft(nID == CMD_EXT_CHAR_LEFT);
        break;
    case CMD_CHAR_RIGHT:
    case CMD_EXT_CHAR_RIGHT:
        MoveCharRight(nID == CMD_EXT_CHAR_RIGHT);
        break;
    case CMD_WORD_LEFT:
    case CMD_EXT_WORD_LEFT:
        MoveToPrevWord(nID == CMD_EXT_WORD_LEFT);
        break;
    case CMD_WORD_RIGHT:
    case CMD_EXT_WORD_RIGHT:
        MoveToNextWord(nID == CMD_EXT_WORD_RIGHT);
        break;
    case CMD_LINE_UP:
    case CMD_EXT_LINE_UP:
        MoveLineUp(nID == CMD_EXT_LINE_UP);
        break;
    case CMD_LINE_DOWN:
    case CMD_EXT_LINE_DOWN:
        MoveLineDown(nID == CMD_EXT_LINE_DOWN);
        break;
    case CMD_SCROLL_UP:
        ScrollLineUp();
        break;
    case CMD_SCROLL_DOWN:
        ScrollLineDown();
        break;
    case CMD_PAGE_UP:
    case CMD_EXT_PAGE_UP:
        MovePageUp(nID == CMD_EXT_PAGE_UP);
        break;
    case CMD_PAGE_DOWN:
    case CMD_EXT_PAGE_DOWN:
        MovePageDown(nID == CMD_EXT_PAGE_DOWN);
        break;
    case CMD_LINE_END:
    case CMD_EXT_LINE_END:
        MoveToLineEnd(nID == CMD_EXT_LINE_END);
        break;
    case CMD_HOME:
    case CMD_EXT_HOME:
        MoveToLineStart(nID == CMD_EXT_HOME);
        break;
    case CMD_TEXT_BEGIN:
    case CMD_EXT_TEXT_BEGIN:
        MoveToTextStart(nID == CMD_EXT_TEXT_BEGIN);
        break;
    case CMD_TEXT_END:
    case CMD_EXT_TEXT_END:
        MoveToTextEnd(nID == CMD_EXT_TEXT_END);
        break;
    default:
        break;
    }
}
