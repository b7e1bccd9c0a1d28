// Text search: matching within a line, the search over a range of lines in either direction
// with wrap-around, selecting a hit, and the Find, Find Next and Find Previous commands with
// the last search and the Find settings.
#include "editor/view/CharClass.h"
#include "editor/view/VantorTextView.h"

#include "platform/MessageBox.h"
#include "platform/Profile.h"
#include "platform/Utf8.h"
#include "res/Resource.h"
#include "res/StringTable.h"
#include "z80/ByteRules.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <optional>

namespace {

// Upper-casing folds the ASCII letters only: bytes 0x80 to 0xFF have no case of their own in
// an 8-bit text whose code page nobody told us, so they compare as they are; in UTF-8 text
// they are parts of characters beyond ASCII, which compare exactly. A valid pattern in valid
// UTF-8 text can only match at character starts, so the byte search holds for both.
constexpr std::array<char, 256> MakeUpperTable()
{
    std::array<char, 256> table{};
    for (int c = 0; c < 256; ++c)
        table[size_t(c)] = AsciiUpper(char(c));
    return table;
}
constexpr std::array<char, 256> kUpper = MakeUpperTable();

void UpperCaseInto(const char* pChars, size_t nCount, std::string& strOut)
{
    strOut.resize(nCount);
    for (size_t i = 0; i < nCount; ++i)
        strOut[i] = kUpper[static_cast<unsigned char>(pChars[i])];
}

// Horspool's search, with the case folded or not. The skip table is indexed by the text's own
// byte and holds the shift of its folded form, so a line is searched where it lies: nothing is
// copied or upper-cased, and most bytes are stepped over rather than looked at.
class CPatternFinder {
public:
    CPatternFinder(std::string_view pattern, bool bMatchCase) : m_bFold(!bMatchCase)
    {
        if (m_bFold)
            UpperCaseInto(pattern.data(), pattern.size(), m_strPattern);
        else
            m_strPattern = pattern;
        // The shift of each folded byte: the distance from its last place before the pattern's
        // end, the whole length for a byte it does not hold.
        const size_t nSize = m_strPattern.size();
        std::array<size_t, 256> folded;
        folded.fill(nSize);
        for (size_t i = 0; i + 1 < nSize; ++i)
            folded[static_cast<unsigned char>(m_strPattern[i])] = nSize - 1 - i;
        for (int c = 0; c < 256; ++c)
            m_skip[size_t(c)] = folded[static_cast<unsigned char>(Fold(char(c)))];
    }

    size_t Size() const { return m_strPattern.size(); }

    // The offset of the first occurrence in text at or after nFrom, or npos; never for an
    // empty pattern.
    size_t Find(std::string_view text, size_t nFrom) const
    {
        return m_bFold ? FindFolded<true>(text, nFrom) : FindFolded<false>(text, nFrom);
    }

private:
    char Fold(char c) const { return m_bFold ? kUpper[static_cast<unsigned char>(c)] : c; }

    template <bool kFold>
    size_t FindFolded(std::string_view text, size_t nFrom) const
    {
        const size_t nSize = m_strPattern.size();
        if (nSize == 0 || text.size() < nSize)
            return std::string_view::npos;
        const char* pPattern = m_strPattern.data();
        const char* pText = text.data();
        const char cLast = pPattern[nSize - 1];
        auto fold = [](char c) { return kFold ? kUpper[static_cast<unsigned char>(c)] : c; };
        for (size_t nAt = nFrom; nAt <= text.size() - nSize;) {
            const char c = pText[nAt + nSize - 1];
            if (fold(c) == cLast) {
                size_t i = 0;
                while (i + 1 < nSize && fold(pText[nAt + i]) == pPattern[i])
                    ++i;
                if (i + 1 >= nSize)
                    return nAt;
            }
            nAt += m_skip[static_cast<unsigned char>(c)];
        }
        return std::string_view::npos;
    }

    const bool m_bFold;
    std::string m_strPattern;
    std::array<size_t, 256> m_skip{};
};

// The first occurrence of the finder's pattern in text that whole-word search accepts (any,
// without it), or -1.
int FirstAcceptable(const CPatternFinder& finder, std::string_view text, bool bWholeWord, TextEncoding enc)
{
    for (size_t nAt = finder.Find(text, 0); nAt != std::string_view::npos; nAt = finder.Find(text, nAt + 1)) {
        if (!bWholeWord)
            return int(nAt);
        const size_t nEnd = nAt + finder.Size();
        const bool bWordBefore = nAt > 0 && IsWordChar(text[nAt - 1], enc);
        const bool bWordAfter = nEnd < text.size() && IsWordChar(text[nEnd], enc);
        if (!bWordBefore && !bWordAfter)
            return int(nAt);
    }
    return -1;
}

// Scanning more than this many bytes in one search shows the busy cursor; shorter searches end
// before anyone could see it, and loops of many short searches (Replace All) do not flicker it.
constexpr size_t WAIT_CURSOR_BYTES = size_t(1) << 20;

// The compiled regular expression of the last searches, kept while the pattern and its options
// stay the same: Find Next and each step of Replace All compile nothing.
CRegexFinder& SharedRegexFinder()
{
    static CRegexFinder finder;
    return finder;
}

// The number of characters in the first nBytes of a pattern, as the dialog counts them.
size_t CharactersBefore(std::string_view pattern, size_t nBytes, bool bUtf8)
{
    nBytes = std::min(nBytes, pattern.size());
    if (!bUtf8)
        return nBytes;
    size_t nChars = 0;
    for (size_t i = 0; i < nBytes; ++i)
        nChars += utf8::IsContinuation(pattern[i]) ? 0 : 1;
    return nChars;
}

// The search of one pattern, line by line, each line searched in place.
class CLineSearch {
public:
    CLineSearch(CVantorTextView& view, std::string_view pattern, unsigned uFlags)
        : m_view(view), m_finder(pattern, uFlags & SEARCH_MATCH_CASE), m_bWholeWord(uFlags & SEARCH_WHOLE_WORD),
          m_encoding(view.Encoding()), m_bNotEmptyAtStart(uFlags & SEARCH_NOT_EMPTY_AT_START)
    {
        m_nLength = int(pattern.size());
        if (!(uFlags & SEARCH_REGEX))
            return;
        const bool bUtf8 = m_encoding == TextEncoding::Utf8;
        CRegexFinder& regex = SharedRegexFinder();
        if (regex.Compile(pattern, RegexOptions{.bMatchCase = bool(uFlags & SEARCH_MATCH_CASE),
                                                .bWholeWord = m_bWholeWord,
                                                .bUtf8 = bUtf8})) {
            m_pRegex = &regex;
            return;
        }
        m_bFailed = true;
        m_strError = FormatResString(
            IDS_REGEX_INVALID,
            {std::to_string(CharactersBefore(pattern, regex.ErrorOffset(), bUtf8)), regex.ErrorText()});
    }
    CLineSearch(const CLineSearch&) = delete;
    CLineSearch& operator=(const CLineSearch&) = delete;

    // The character index of the leftmost hit on the line at or after nFrom, or -1. Only the
    // part from nFrom on is examined, so nFrom counts as a word boundary. A regular expression
    // sees the whole line (^ is its start only), and may match empty at the line's end.
    int FindInLine(int nLine, int nFrom)
    {
        if (m_pRegex)
            return FindPatternInLine(nLine, nFrom);
        const int nLength = m_view.LineLengthAt(nLine);
        if (nLength <= nFrom)
            return -1;
        const char* pChars = m_view.LineTextAt(nLine);
        if (!pChars)
            return -1;
        const size_t nCount = size_t(nLength - nFrom);
        NoteScanned(nCount);
        const int nAt = FirstAcceptable(m_finder, std::string_view(pChars + nFrom, nCount), m_bWholeWord, m_encoding);
        return nAt < 0 ? -1 : nFrom + nAt;
    }

    // The search cannot go on: the pattern is invalid, or gave up on a line (Error() says why).
    bool Failed() const { return m_bFailed; }
    const std::string& Error() const { return m_strError; }
    int HitLength() const { return m_nLength; }
    const RegexMatch& HitGroups() const { return m_match; }

private:
    int FindPatternInLine(int nLine, int nFrom)
    {
        if (m_bFailed)
            return -1;
        const int nLength = m_view.LineLengthAt(nLine);
        if (nFrom > nLength)
            return -1;
        const char* pChars = m_view.LineTextAt(nLine);
        const std::string_view line(pChars ? pChars : "", pChars ? size_t(nLength) : 0);
        NoteScanned(line.size() - std::min(line.size(), size_t(nFrom)));
        // Only the very first line searched starts at the start point.
        const bool bNotEmpty = m_bNotEmptyAtStart;
        m_bNotEmptyAtStart = false;
        switch (m_pRegex->FindInLine(line, size_t(nFrom), m_match, bNotEmpty)) {
        case RegexResult::Match:
            m_nLength = int(m_match.Length());
            return int(m_match.Start());
        case RegexResult::NoMatch:
            return -1;
        case RegexResult::Error:
            break;
        }
        m_bFailed = true;
        m_strError = FormatResString(IDS_REGEX_FAILED, {std::to_string(nLine + 1), m_pRegex->ErrorText()});
        return -1;
    }

    void NoteScanned(size_t nCount)
    {
        m_nScanned += nCount;
        if (!m_wait && m_nScanned > WAIT_CURSOR_BYTES && m_view.GetWindow())
            m_wait.emplace(m_view.GetWindow());
    }

    CVantorTextView& m_view;
    const CPatternFinder m_finder;
    const bool m_bWholeWord;
    const TextEncoding m_encoding;
    bool m_bNotEmptyAtStart;
    CRegexFinder* m_pRegex = nullptr;
    RegexMatch m_match;
    int m_nLength = 0;
    bool m_bFailed = false;
    std::string m_strError;
    size_t m_nScanned = 0;
    std::optional<CWaitCursor> m_wait;
};

FindDialogRunner& FindRunner()
{
    static FindDialogRunner runner;
    return runner;
}

}  // namespace

int MatchInString(std::string_view text, std::string_view pattern, bool bWholeWord, TextEncoding enc)
{
    return FirstAcceptable(CPatternFinder(pattern, true), text, bWholeWord, enc);
}

void CVantorTextView::ReportSearchFailure(std::string_view text) const
{
    if (m_strSearchError.empty())
        ShowNotFoundMessage(text);
    else
        AfxMessageBox(m_strSearchError, MB_OK | MB_ICONEXCLAMATION);
}

void ShowNotFoundMessage(std::string_view text)
{
    // The text is an argument of the format, never the format itself: a "%" typed by the user
    // is shown as it is.
    const std::string strFormat(ResString(IDS_CANNOT_FIND_STRING));
    const std::string strText(text);
    const int nSize = std::snprintf(nullptr, 0, strFormat.c_str(), strText.c_str());
    std::string strMessage(size_t(nSize > 0 ? nSize : 0), '\0');
    std::snprintf(strMessage.data(), strMessage.size() + 1, strFormat.c_str(), strText.c_str());
    AfxMessageBox(strMessage, MB_OK);
}

bool CVantorTextView::SearchInRange(std::string_view pattern, CPoint ptStart, CPoint ptFrom, CPoint ptTo,
                                    unsigned uFlags, bool bWrap, CPoint& ptFound)
{
    m_strSearchError.clear();
    if (ptFrom == ptTo)
        return false;
    if (IsBefore(ptStart, ptFrom))
        ptStart = ptFrom;
    CLineSearch search(*this, pattern, uFlags);
    auto found = [&](CPoint pt) {
        ptFound = pt;
        m_nLastHitLength = search.HitLength();
        m_lastHitGroups = search.HitGroups();
        return true;
    };
    auto failed = [&] {
        m_strSearchError = search.Error();
        return false;
    };
    if (search.Failed())
        return failed();
    const int nLastLine = CountLines() - 1;

    if (uFlags & SEARCH_UPWARD) {
        // The rest of the start line first, then each line above it from its start; the range
        // only limits where the search starts.
        for (;;) {
            int nFromChar = ptStart.x;
            for (int nLine = std::min(ptStart.y, nLastLine); nLine >= 0; --nLine, nFromChar = 0) {
                const int nAt = search.FindInLine(nLine, nFromChar);
                if (nAt >= 0)
                    return found(CPoint(nAt, nLine));
                if (search.Failed())
                    return failed();
            }
            if (!bWrap)
                return false;
            bWrap = false;
            ptStart = CPoint(0, nLastLine);
        }
    }

    // Downward: to the end of the range; a hit that begins at or after its end ends the pass.
    for (;;) {
        int nFromChar = ptStart.x;
        for (int nLine = ptStart.y; nLine <= std::min(ptTo.y, nLastLine); ++nLine, nFromChar = 0) {
            const int nAt = search.FindInLine(nLine, nFromChar);
            if (nAt < 0) {
                if (search.Failed())
                    return failed();
                continue;
            }
            // An empty hit right at the end (a $ there) still lies within the range.
            if (nLine == ptTo.y && (nAt > ptTo.x || (nAt == ptTo.x && search.HitLength() > 0)))
                break;
            return found(CPoint(nAt, nLine));
        }
        if (!bWrap)
            return false;
        bWrap = false;
        ptStart = ptFrom;
    }
}

bool CVantorTextView::SearchText(std::string_view pattern, CPoint ptStart, unsigned uFlags, bool bWrap,
                                 CPoint& ptFound)
{
    const int nLastLine = CountLines() - 1;
    return SearchInRange(pattern, ptStart, CPoint(0, 0), CPoint(LineLengthAt(nLastLine), nLastLine), uFlags, bWrap,
                         ptFound);
}

bool CVantorTextView::SelectMatch(CPoint ptAt, int nLength, bool bShow)
{
    m_ptCaret = CPoint(ptAt.x + nLength, ptAt.y);
    m_nWantedColumn = ScreenColumnOf(m_ptCaret.y, m_ptCaret.x);
    m_ptSelOrigin = m_ptCaret;
    SetSelRange(ptAt, m_ptCaret);
    RefreshCaret();
    if (bShow)
        MakePosVisible(m_ptCaret);
    return true;
}

FindDialogRunner CVantorTextView::SetFindDialogRunner(FindDialogRunner runner)
{
    FindDialogRunner previous = std::move(FindRunner());
    FindRunner() = std::move(runner);
    return previous;
}

void CVantorTextView::OnEditFind(unsigned nID)
{
    (void)nID;
    if (!FindRunner())
        return;
    FindDialogFields fields;
    if (m_bFindDone) {
        fields.bMatchCase = m_uFindFlags & SEARCH_MATCH_CASE;
        fields.bWholeWord = m_uFindFlags & SEARCH_WHOLE_WORD;
        fields.bUpward = m_uFindFlags & SEARCH_UPWARD;
        fields.bRegExp = m_uFindFlags & SEARCH_REGEX;
        fields.strFindWhat = m_strFindText;
    } else {
        CProfile& profile = AfxGetProfile();
        fields.bMatchCase = profile.GetProfileInt("Find", "MatchCase", 0) != 0;
        fields.bWholeWord = profile.GetProfileInt("Find", "WholeWord", 0) != 0;
        fields.strFindWhat = profile.GetProfileString("Find", "FindWhat", "");
        // Older builds stored the text as 8-bit bytes; such a value is read as Latin-1.
        if (!utf8::IsValid(fields.strFindWhat))
            fields.strFindWhat = utf8::Latin1ToUtf8(fields.strFindWhat);
        fields.bRegExp = profile.GetProfileInt("Find", "RegExp", 0) != 0;
    }
    // A selection within one line is what the user wants to find; one over several lines is not.
    if (HasSelection()) {
        CPoint ptFirst, ptLast;
        GetSelRange(ptFirst, ptLast);
        if (ptFirst.y == ptLast.y) {
            std::string strSelected;
            ExtractText(ptFirst, ptLast, strSelected);
            fields.strFindWhat = DesktopTextOf(strSelected);
        }
    }
    fields.ptSearchFrom = m_ptCaret;

    // The dialog has the focus while it is open; the selection stays drawn all the same.
    m_bKeepSelectionShown = true;
    const FindDialogRunner runner = FindRunner();
    if (runner(*this, fields) == IDOK)
        m_bFindDone = true;
    m_bKeepSelectionShown = false;

    // A cancelled dialog hands its text and options over too.
    m_strFindText = fields.strFindWhat;
    m_uFindFlags = SearchFlags(fields.bMatchCase, fields.bWholeWord, fields.bUpward, fields.bRegExp);
    CProfile& profile = AfxGetProfile();
    profile.WriteProfileInt("Find", "MatchCase", fields.bMatchCase ? 1 : 0);
    profile.WriteProfileInt("Find", "WholeWord", fields.bWholeWord ? 1 : 0);
    profile.WriteProfileString("Find", "FindWhat", fields.strFindWhat);
    profile.WriteProfileInt("Find", "RegExp", fields.bRegExp ? 1 : 0);
}

void CVantorTextView::OnEditRepeat(unsigned nID)
{
    if (!m_bFindDone)
        return;
    // Find Previous runs against the last dialog's direction.
    // The caret stands at the end of the last hit, which an empty hit must not be found at again.
    const unsigned uFlags =
        (nID == CMD_FIND_PREVIOUS ? m_uFindFlags ^ SEARCH_UPWARD : m_uFindFlags) | SEARCH_NOT_EMPTY_AT_START;
    // The text is the dialog's (UTF-8); the search is over the document's bytes. A pattern that
    // an 8-bit document cannot hold is found nowhere in it.
    CPoint ptFound;
    std::string strPattern;
    m_strSearchError.clear();
    if (DocumentTextOf(m_strFindText, strPattern) && SearchText(strPattern, m_ptCaret, uFlags, true, ptFound))
        SelectMatch(ptFound, m_nLastHitLength);
    else
        ReportSearchFailure(m_strFindText);
}

void CVantorTextView::OnUpdateEditRepeat(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_bFindDone);
}
