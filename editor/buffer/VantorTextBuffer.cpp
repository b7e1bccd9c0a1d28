// The line store: lines, insertion and deletion, line flags and view notification.
#include "editor/buffer/VantorTextBuffer.h"

#include "platform/Utf8.h"
#include "platform/ViewNotify.h"

#include <cassert>
#include <climits>
#include <cstring>
#include <new>

namespace {

// An edited line's block holds its capacity (and a long line's length) in front of the
// characters, so that the line record need not.
constexpr size_t kBlockHeader = TextLine::kBlockHeader;

char* AllocChars(int nCapacity)
{
    auto* p = static_cast<char*>(std::malloc(kBlockHeader + size_t(nCapacity)));
    if (!p)
        throw std::bad_alloc();
    const int32_t nStored = nCapacity;
    std::memcpy(p, &nStored, sizeof nStored);
    return p + kBlockHeader;
}

// The block made larger, its characters kept; a large block usually grows where it is, so
// that growing a very long line needs no second copy of it.
char* ReallocChars(char* pChars, int nCapacity)
{
    auto* p = static_cast<char*>(std::realloc(pChars - kBlockHeader, kBlockHeader + size_t(nCapacity)));
    if (!p)
        throw std::bad_alloc();
    const int32_t nStored = nCapacity;
    std::memcpy(p, &nStored, sizeof nStored);
    return p + kBlockHeader;
}

int BlockCapacity(const char* pChars)
{
    int32_t nCapacity;
    std::memcpy(&nCapacity, pChars - kBlockHeader, sizeof nCapacity);
    return nCapacity;
}

// The characters of every loaded empty line: nothing is ever written there, since a line with
// no room moves to a block of its own before it grows.
char g_chEmptyLine = 0;

bool IsSingleBit(uint32_t dw) { return dw != 0 && (dw & (dw - 1)) == 0; }

// Whether a line of nLength characters may take nAdd more.
bool FitsInLine(int64_t nLength, size_t nAdd)
{
    return nAdd <= size_t(INT_MAX) && nLength + int64_t(nAdd) <= INT_MAX;
}

// The start of the segment after the break at nBreak: past the CR and an LF that follows it.
size_t AfterBreak(std::string_view text, size_t nBreak)
{
    const size_t nPos = nBreak + 1;
    return nPos < text.size() && text[nPos] == '\n' ? nPos + 1 : nPos;
}

}  // namespace

// Callers pass positions inside the text and ordered ranges; debug builds say so loudly.
bool CVantorTextBuffer::IsValidPosition(int nLine, int nChar) const
{
    return nLine >= 0 && nLine < m_lines.Count() && nChar >= 0 && nChar <= m_lines[nLine].Length();
}

bool CVantorTextBuffer::IsValidRange(int nStartLine, int nStartChar, int nEndLine, int nEndChar) const
{
    return IsValidPosition(nStartLine, nStartChar) && IsValidPosition(nEndLine, nEndChar) &&
           !IsBefore(CPoint(nEndChar, nEndLine), CPoint(nStartChar, nStartLine));
}

CVantorTextBuffer::~CVantorTextBuffer()
{
    ReleaseAll();
}

TextLine CVantorTextBuffer::MakeLine(const char* pChars, int nLength)
{
    TextLine line;
    line.Set(AllocChars(TextLine::CapacityFor(nLength)), nLength);
    if (nLength > 0)
        std::memcpy(line.Chars(), pChars, size_t(nLength));
    return line;
}

bool CVantorTextBuffer::IsSharedBlock(const char* pChars) const
{
    return pChars == &g_chEmptyLine || m_arena.Owns(pChars);
}

int CVantorTextBuffer::CapacityOf(const TextLine& line) const
{
    return IsSharedBlock(line.Chars()) ? line.Length() : BlockCapacity(line.Chars());
}

bool CVantorTextBuffer::AppendLoadedLine(const char* pChars, size_t nLength)
{
    if (nLength > size_t(INT_MAX) || m_lines.Count() == INT_MAX)
        return false;
    // A line too long for the record's length field has a block of its own, which holds it.
    TextLine line;
    if (nLength == 0)
        line.Set(&g_chEmptyLine, 0);
    else if (nLength < TextLine::kLongLength && nLength <= size_t(CLineArena::kLargestBlock))
        line.Set(m_arena.Allocate(int(nLength)), int(nLength));
    else
        line.Set(AllocChars(int(nLength)), int(nLength));
    if (nLength > 0)
        std::memcpy(line.Chars(), pChars, nLength);
    m_lines.Append(line);
    return true;
}

void CVantorTextBuffer::FreeChars(char* pChars)
{
    if (!IsSharedBlock(pChars))
        std::free(pChars - kBlockHeader);
}

void CVantorTextBuffer::FreeAllLines()
{
    for (int i = 0; i < m_lines.Count(); ++i)
        FreeChars(m_lines[i].Chars());
    m_lines.RemoveAll();
    m_arena.Release();
    for (CLineListener* pListener : m_lineListeners)
        pListener->OnLinesReset();
    m_nLoadedTabWidth = -1;
    m_nLoadedWidestColumns = -1;
    m_encoding = TextEncoding::Undecided;
    m_bLoadedValidUtf8 = false;
}

void CVantorTextBuffer::AppendChars(TextLine& line, const char* pChars, int nLength)
{
    if (nLength <= 0)
        return;
    const int nOld = line.Length();
    if (CapacityOf(line) < nOld + nLength) {
        const int nCapacity = TextLine::CapacityFor(nOld + nLength);
        char* pNew = AllocChars(nCapacity);
        if (nOld > 0)
            std::memcpy(pNew, line.Chars(), size_t(nOld));
        FreeChars(line.Chars());
        line.Set(pNew, nOld);
    }
    std::memcpy(line.Chars() + nOld, pChars, size_t(nLength));
    line.SetLength(nOld + nLength);
}

void CVantorTextBuffer::InsertChars(TextLine& line, int nAt, const char* pChars, int nLength)
{
    if (nLength <= 0)
        return;
    // The block ends as large as cutting the line at nAt, appending the text and then the rest
    // would leave it, so that a line's size follows the same rule whichever way text came in.
    // (A loaded line's block is shared and holds exactly its characters: cut, it has room for
    // nAt only.)
    const int nOld = line.Length();
    const int nTotal = nOld + nLength;
    const bool bShared = IsSharedBlock(line.Chars());
    int nCapacity = bShared ? nAt : BlockCapacity(line.Chars());
    if (nCapacity < nAt + nLength)
        nCapacity = TextLine::CapacityFor(nAt + nLength);
    if (nCapacity < nTotal)
        nCapacity = TextLine::CapacityFor(nTotal);
    const size_t nTail = size_t(nOld - nAt);
    if (!bShared && nCapacity != BlockCapacity(line.Chars()))
        line.Set(ReallocChars(line.Chars(), nCapacity), nOld);
    if (bShared) {
        char* pNew = AllocChars(nCapacity);
        if (nAt > 0)
            std::memcpy(pNew, line.Chars(), size_t(nAt));
        std::memcpy(pNew + nAt, pChars, size_t(nLength));
        if (nTail > 0)
            std::memcpy(pNew + nAt + nLength, line.Chars() + nAt, nTail);
        FreeChars(line.Chars());
        line.Set(pNew, nOld);
    } else {
        if (nTail > 0)
            std::memmove(line.Chars() + nAt + nLength, line.Chars() + nAt, nTail);
        std::memcpy(line.Chars() + nAt, pChars, size_t(nLength));
    }
    line.SetLength(nTotal);
}

void CVantorTextBuffer::SetModified(bool bModified)
{
    m_bModified = bModified;
}

bool CVantorTextBuffer::CreateEmpty(EolStyle style)
{
    InsertLine("", 0, -1);
    m_eolStyle = style;
    m_encoding = TextEncoding::Undecided;
    m_bReadOnly = false;
    m_bModified = false;
    ResetHistoryState();
    NotifyViews(nullptr, nullptr, HINT_RESET, -1);
    return true;
}

void CVantorTextBuffer::ReleaseAll()
{
    FreeAllLines();
    m_undo.Clear();
}

void CVantorTextBuffer::InsertLine(const char* pszText, int nLength, int nPosition)
{
    if (nLength == -1)
        nLength = pszText ? int(std::strlen(pszText)) : 0;
    const TextLine line = MakeLine(pszText, nLength);
    const int nAt = nPosition == -1 ? m_lines.Count() : nPosition;
    m_lines.Insert(nAt, 1, line);
    TellLinesReplaced(nAt, 0, 1);
}

void CVantorTextBuffer::AppendToLine(int nLine, const char* pszText, int nLength)
{
    if (nLength == -1)
        nLength = pszText ? int(std::strlen(pszText)) : 0;
    AppendChars(m_lines[nLine], pszText, nLength);
    TellLinesReplaced(nLine, 1, 1);
}

bool CVantorTextBuffer::InsertRaw(CView* pSource, int nLine, int nChar, std::string_view text, int& nEndLine,
                                  int& nEndChar)
{
    return InsertRawExact(pSource, nLine, nChar, text, {}, nEndLine, nEndChar);
}

// The offset of the first CR at or after nFrom that breaks the line (not one of the literal
// CRs, which are characters of the line), or the length of the text. nLiteral is the first
// literal CR not yet passed; it only moves forward.
size_t CVantorTextBuffer::NextBreak(std::string_view text, size_t nFrom, std::span<const int> literalCRs,
                                    size_t& nLiteral)
{
    const char* const pText = text.data();
    const size_t nText = text.size();
    while (nFrom < nText) {
        const void* pCR = std::memchr(pText + nFrom, '\r', nText - nFrom);
        if (!pCR)
            break;
        const size_t nAt = size_t(static_cast<const char*>(pCR) - pText);
        while (nLiteral < literalCRs.size() && size_t(literalCRs[nLiteral]) < nAt)
            ++nLiteral;
        if (nLiteral < literalCRs.size() && size_t(literalCRs[nLiteral]) == nAt) {
            nFrom = nAt + 1;
            continue;
        }
        return nAt;
    }
    return nText;
}

bool CVantorTextBuffer::InsertFits(int nLine, int nChar, std::string_view text,
                                   std::span<const int> literalCRs) const
{
    const size_t nText = text.size();
    const int nLength = m_lines[nLine].Length();
    // Most insertions cannot reach a limit however many lines they break.
    if (FitsInLine(nLength, nText) && FitsInLine(m_lines.Count(), nText))
        return true;
    if (nText > size_t(INT_MAX))
        return false;
    size_t nLiteral = 0;
    size_t nBreak = NextBreak(text, 0, literalCRs, nLiteral);
    if (nBreak == nText)
        return FitsInLine(nLength, nText);
    // The first segment joins the head of the line, the last one its tail.
    if (!FitsInLine(nChar, nBreak))
        return false;
    size_t nBreaks = 0;
    size_t nPos = 0;
    for (; nBreak != nText; nBreak = NextBreak(text, nPos, literalCRs, nLiteral)) {
        if (!FitsInLine(m_lines.Count(), ++nBreaks))
            return false;
        nPos = AfterBreak(text, nBreak);
    }
    return FitsInLine(nLength - nChar, nText - nPos);
}

bool CVantorTextBuffer::InsertRawExact(CView* pSource, int nLine, int nChar, std::string_view text,
                                       std::span<const int> literalCRs, int& nEndLine, int& nEndChar)
{
    if (m_bReadOnly)
        return false;
    assert(IsValidPosition(nLine, nChar));
    if (!InsertFits(nLine, nChar, text, literalCRs))
        return false;
    m_nLoadedTabWidth = -1;

    // Text taken from the line it goes into would be overwritten while it is copied: it is
    // inserted from a copy of its own.
    const TextLine& target = m_lines[nLine];
    const bool bFromLine = target.Length() > 0 && std::less_equal<const char*>()(target.Chars(), text.data()) &&
                           std::less<const char*>()(text.data(), target.Chars() + target.Length());
    if (bFromLine) {
        const std::string copy(text);
        return InsertRawExact(pSource, nLine, nChar, copy, literalCRs, nEndLine, nEndChar);
    }

    // Text without a line break goes into its line in place: only the characters behind it
    // move, so a key typed on a very long line costs one move of the rest of the line, not two
    // copies of it.
    size_t nProbe = 0;
    if (NextBreak(text, 0, literalCRs, nProbe) == text.size()) {
        InsertChars(m_lines[nLine], nChar, text.data(), int(text.size()));
        nEndLine = nLine;
        nEndChar = nChar + int(text.size());
        TellLinesReplaced(nLine, 1, 1);
        CInsertChange change(CPoint(nChar, nLine), CPoint(nEndChar, nEndLine));
        NotifyViews(pSource, &change, HINT_SINGLE_LINE | HINT_HORZ_EXTENT, nLine);
        if (!m_bModified)
            SetModified(true);
        return true;
    }

    // Cut the tail off the line; it goes back after the last inserted segment.
    std::string tail;
    {
        TextLine& line = m_lines[nLine];
        if (nChar < line.Length())
            tail.assign(line.Chars() + nChar, size_t(line.Length() - nChar));
        line.SetLength(nChar);
    }

    const char* const pText = text.data();
    const size_t nText = text.size();
    size_t nPos = 0;
    size_t nLiteral = 0;
    int nCurLine = nLine;
    bool bFirst = true;
    for (;;) {
        // The segment ends at the first CR that is a line break, or at the end of the text.
        const size_t nBreak = NextBreak(text, nPos, literalCRs, nLiteral);
        const int nSegment = int(nBreak - nPos);
        if (bFirst)
            AppendChars(m_lines[nCurLine], pText + nPos, nSegment);
        else
            InsertLine(pText + nPos, nSegment, ++nCurLine);
        bFirst = false;

        if (nBreak == nText)
            break;
        nPos = AfterBreak(text, nBreak);
    }

    nEndLine = nCurLine;
    nEndChar = m_lines[nCurLine].Length();
    AppendChars(m_lines[nCurLine], tail.data(), int(tail.size()));
    // The inserting lines above told of themselves one by one; this covers the first line.
    TellLinesReplaced(nLine, 1, 1);

    CInsertChange change(CPoint(nChar, nLine), CPoint(nEndChar, nEndLine));
    const unsigned nHints = nEndLine > nLine ? (HINT_LINE_COUNT | HINT_HORZ_EXTENT) : (HINT_SINGLE_LINE | HINT_HORZ_EXTENT);
    NotifyViews(pSource, &change, nHints, nLine);
    if (!m_bModified)
        SetModified(true);
    return true;
}

bool CVantorTextBuffer::DeleteRaw(CView* pSource, int nStartLine, int nStartChar, int nEndLine, int nEndChar)
{
    if (m_bReadOnly)
        return false;
    assert(IsValidRange(nStartLine, nStartChar, nEndLine, nEndChar));
    m_nLoadedTabWidth = -1;

    unsigned nHints;
    TextLine& first = m_lines[nStartLine];
    if (nStartLine == nEndLine) {
        const int nOld = first.Length();
        std::memmove(first.Chars() + nStartChar, first.Chars() + nEndChar, size_t(nOld - nEndChar));
        first.SetLength(nOld - (nEndChar - nStartChar));
        nHints = HINT_SINGLE_LINE | HINT_HORZ_EXTENT;
    } else {
        // The rest of the last line joins the first; the lines in between go with their flags.
        const TextLine& last = m_lines[nEndLine];
        first.SetLength(nStartChar);
        AppendChars(first, last.Chars() + nEndChar, last.Length() - nEndChar);
        for (int i = nStartLine + 1; i <= nEndLine; ++i)
            FreeChars(m_lines[i].Chars());
        m_lines.Remove(nStartLine + 1, nEndLine - nStartLine);
        nHints = HINT_LINE_COUNT | HINT_HORZ_EXTENT;
    }

    TellLinesReplaced(nStartLine, nEndLine - nStartLine + 1, 1);
    CDeleteChange change(CPoint(nStartChar, nStartLine), CPoint(nEndChar, nEndLine));
    NotifyViews(pSource, &change, nHints, nStartLine);
    if (!m_bModified)
        SetModified(true);
    return true;
}

bool CVantorTextBuffer::InsertString(CView* pSource, int nLine, int nChar, std::string_view text, int& nEndLine,
                                     int& nEndChar, int nAction)
{
    if (!InsertRaw(pSource, nLine, nChar, text, nEndLine, nEndChar))
        return false;
    const bool bOpened = !m_bGroupOpen;
    if (bOpened)
        OpenUndoGroup(false);
    PushRecord(true, CPoint(nChar, nLine), CPoint(nEndChar, nEndLine), text, {}, nAction);
    if (bOpened)
        CloseUndoGroup(pSource);
    return true;
}

bool CVantorTextBuffer::DeleteRange(CView* pSource, int nStartLine, int nStartChar, int nEndLine, int nEndChar,
                                    int nAction)
{
    if (m_bReadOnly)
        return false;
    std::string text;
    std::vector<int> literalCRs;
    CopyRangeExact(nStartLine, nStartChar, nEndLine, nEndChar, text, &literalCRs);
    if (!DeleteRaw(pSource, nStartLine, nStartChar, nEndLine, nEndChar))
        return false;
    const bool bOpened = !m_bGroupOpen;
    if (bOpened)
        OpenUndoGroup(false);
    PushRecord(false, CPoint(nStartChar, nStartLine), CPoint(nEndChar, nEndLine), text, std::move(literalCRs),
               nAction);
    if (bOpened)
        CloseUndoGroup(pSource);
    return true;
}

void CVantorTextBuffer::CopyRange(int nStartLine, int nStartChar, int nEndLine, int nEndChar,
                                  std::string& strText) const
{
    CopyRangeExact(nStartLine, nStartChar, nEndLine, nEndChar, strText, nullptr);
}

void CVantorTextBuffer::CopyRangeExact(int nStartLine, int nStartChar, int nEndLine, int nEndChar,
                                       std::string& strText, std::vector<int>* pLiteralCRs) const
{
    assert(IsValidRange(nStartLine, nStartChar, nEndLine, nEndChar));
    strText.clear();
    auto append = [&](int nLine, int nFrom, int nTo) {
        const char* p = m_lines[nLine].Chars() + nFrom;
        const size_t nBase = strText.size();
        strText.append(p, size_t(nTo - nFrom));
        if (!pLiteralCRs)
            return;
        for (const char* q = p; (q = static_cast<const char*>(std::memchr(q, '\r', size_t(p + (nTo - nFrom) - q))));
             ++q)
            pLiteralCRs->push_back(int(nBase + size_t(q - p)));
    };

    if (nStartLine == nEndLine) {
        append(nStartLine, nStartChar, nEndChar);
        return;
    }
    size_t nTotal = size_t(m_lines[nStartLine].Length() - nStartChar) + size_t(nEndChar);
    for (int i = nStartLine + 1; i < nEndLine; ++i)
        nTotal += size_t(m_lines[i].Length()) + 2;
    strText.reserve(nTotal + 2);
    append(nStartLine, nStartChar, m_lines[nStartLine].Length());
    strText += "\r\n";
    for (int i = nStartLine + 1; i < nEndLine; ++i) {
        append(i, 0, m_lines[i].Length());
        strText += "\r\n";
    }
    append(nEndLine, 0, nEndChar);
}

void CVantorTextBuffer::ChangeLineFlag(int nLine, uint32_t dwFlag, bool bSet, bool bExclusive)
{
    if (!IsSingleBit(dwFlag))
        return;
    const uint32_t dwOld = m_lines.Flags(nLine);
    const uint32_t dwNew = bSet ? (dwOld | dwFlag) : (dwOld & ~dwFlag);
    if (dwNew == dwOld)
        return;
    if (bExclusive && bSet) {
        const int nOld = FindLineWithFlag(dwFlag);
        if (nOld != -1) {
            m_lines.SetFlags(nOld, m_lines.Flags(nOld) & ~dwFlag);
            NotifyViews(nullptr, nullptr, HINT_SINGLE_LINE | HINT_FLAGS_ONLY, nOld);
        }
    }
    m_lines.SetFlags(nLine, dwNew);
    NotifyViews(nullptr, nullptr, HINT_SINGLE_LINE | HINT_FLAGS_ONLY, nLine);
}

int CVantorTextBuffer::FindLineWithFlag(uint32_t dwFlag) const
{
    if (!IsSingleBit(dwFlag))
        return -1;
    for (int i = 0; i < m_lines.Count(); ++i)
        if (m_lines.Flags(i) & dwFlag)
            return i;
    return -1;
}

int CVantorTextBuffer::NextBookmarkedLine(int nLine) const
{
    const int nCount = m_lines.Count();
    const int nStart = (m_lines.Flags(nLine) & LINEFLAG_MARK) ? nLine + 1 : nLine;
    for (int i = nStart; i < nCount; ++i)
        if (m_lines.Flags(i) & LINEFLAG_MARK)
            return i;
    for (int i = 0; i < nCount; ++i)
        if (m_lines.Flags(i) & LINEFLAG_MARK)
            return i;
    return -1;
}

int CVantorTextBuffer::PrevBookmarkedLine(int nLine) const
{
    const int nCount = m_lines.Count();
    const int nStart = (m_lines.Flags(nLine) & LINEFLAG_MARK) ? nLine - 1 : nLine;
    for (int i = nStart; i >= 0; --i)
        if (m_lines.Flags(i) & LINEFLAG_MARK)
            return i;
    for (int i = nCount - 1; i >= 0; --i)
        if (m_lines.Flags(i) & LINEFLAG_MARK)
            return i;
    return -1;
}

void CVantorTextBuffer::AttachView(CView* pView)
{
    m_views.push_back(pView);
}

void CVantorTextBuffer::DetachView(CView* pView)
{
    for (auto it = m_views.begin(); it != m_views.end(); ++it) {
        if (*it == pView) {
            m_views.erase(it);
            return;
        }
    }
}

void CVantorTextBuffer::RemoveLineListener(CLineListener* pListener) const
{
    std::erase(m_lineListeners, pListener);
}

void CVantorTextBuffer::NotifyViews(CView* pSource, CChangeContext* pContext, unsigned nHints, int nLine)
{
    // By index: a view's handler may attach or detach views.
    for (size_t i = 0; i < m_views.size(); ++i)
        NotifyBufferChanged(*m_views[i], pSource, pContext, nHints, nLine);
}

std::string CVantorTextBuffer::CheckInvariants() const
{
    constexpr uint32_t kKnownFlags = 0x3FF | LINEFLAG_ARROW | LINEFLAG_RED_DISC | LINEFLAG_EXTRA_ICON |
                                     LINEFLAG_MARK | LINEFLAG_OLIVE;
    if (m_lines.Capacity() < m_lines.Count())
        return "line array capacity below its count";
    for (int i = 0; i < m_lines.Count(); ++i) {
        const TextLine& line = m_lines[i];
        if (!line.Chars() || line.Length() < 0 || CapacityOf(line) < line.Length())
            return "line " + std::to_string(i) + ": bad block, length or capacity";
        if (line.Length() >= int(TextLine::kLongLength) && IsSharedBlock(line.Chars()))
            return "line " + std::to_string(i) + ": a long line in shared storage";
        if (m_lines.Flags(i) & ~kKnownFlags)
            return "line " + std::to_string(i) + ": unknown flag bits";
        if (m_encoding == TextEncoding::Utf8 && !utf8::IsValid({line.Chars(), size_t(line.Length())}))
            return "line " + std::to_string(i) + ": not valid UTF-8 in a UTF-8 document";
    }
    if (m_lines.IsEmpty())
        return {};
    const int nRecords = m_undo.Count();
    if (m_nUndoPos < 0 || m_nUndoPos > nRecords)
        return "undo position outside the history";
    if (m_nSavedPos < -1 || m_nSavedPos > nRecords)
        return "saved position outside the history";
    if (nRecords > 0 && !m_undo[0].StartsGroup())
        return "the first undo record does not start a group";
    if (nRecords > m_nUndoLimit && m_undo.SecondNewestGroupStart() > 0)
        return "more undo records than the limit outside the two newest groups";
    int nNewest = -1, nSecond = -1;
    for (int i = 0; i < nRecords; ++i) {
        if (m_undo[i].flags & ~(UNDO_INSERT | UNDO_GROUP_START))
            return "unknown undo record flag bits";
        if (m_undo[i].StartsGroup()) {
            nSecond = nNewest;
            nNewest = i;
        }
    }
    if (nNewest != m_undo.NewestGroupStart() || nSecond != m_undo.SecondNewestGroupStart())
        return "the history's newest group starts are wrong";
    return {};
}
