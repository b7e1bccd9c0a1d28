// The label index: reading a line's names, keeping them up to date line by line, and looking
// a name up.
#include "z80/LabelIndex.h"

#include "z80/LineParser.h"
#include "z80/ByteRules.h"
#include "editor/buffer/VantorTextBuffer.h"

#include <algorithm>

namespace {

// The mark m_states holds for every line after an END line: no parse state has this bit, so a
// line past an END that appears or goes never starts as it did, and reading goes on to the end.
constexpr uint32_t kIndexAfterEnd = 0x100;
// Set beside the parse state on the lines of a sjasmplus LUA ... ENDLUA block: its lines are a
// script, whose words (its own "end" too) define nothing.
constexpr uint32_t kIndexInLua = 0x200;
constexpr uint32_t kParseStateBits =
    PARSE_LINE_COMMENT | PARSE_DIRECTIVE | PARSE_BLOCK_COMMENT | PARSE_IN_DQUOTE | PARSE_IN_SQUOTE;
static_assert(((kIndexAfterEnd | kIndexInLua) & kParseStateBits) == 0);

// What a line means for the lines after it.
enum class LineMark : uint8_t { None, End, LuaStart, LuaEnd };

// Lower-cased on the stack: it runs for most lines of a first build, and no keyword is longer
// than eight characters.
bool IsKeywordNoCase(std::string_view word)
{
    char lower[8];
    if (word.size() > sizeof lower)
        return false;
    for (size_t i = 0; i < word.size(); ++i)
        lower[i] = AsciiLower(word[i]);
    return IsKeywordToken(lower, int(word.size()));
}

size_t WordEnd(std::string_view line, size_t n)
{
    while (n < line.size() && IsLabelChar(line[n]))
        ++n;
    return n;
}

// The directive word after a leading %, lower-cased, and where its argument starts.
bool DirectiveOf(std::string_view line, std::string_view name, size_t& nArg)
{
    size_t n = SkipBlanks(line, 0);
    if (n >= line.size() || line[n] != '%')
        return false;
    const size_t nWord = n + 1;
    const size_t nEnd = WordEnd(line, nWord);
    if (!EqualsNoCase(line.substr(nWord, nEnd - nWord), name))
        return false;
    nArg = SkipBlanks(line, nEnd);
    return true;
}

// Where the argument of an include line of the common dialect starts: blanks, an optional . # or
// %, the word include in any case, then a blank, a quote or <.
bool CommonIncludeOf(std::string_view line, size_t& nArg)
{
    constexpr std::string_view kWord = "include";
    size_t n = SkipBlanks(line, 0);
    if (n < line.size() && (line[n] == '.' || line[n] == '#' || line[n] == '%'))
        ++n;
    if (!EqualsNoCase(line.substr(n, kWord.size()), kWord))
        return false;
    n += kWord.size();
    if (n >= line.size() || !(IsBlank(line[n]) || line[n] == '"' || line[n] == '\'' || line[n] == '<'))
        return false;
    nArg = SkipBlanks(line, n);
    return nArg < line.size();
}

// A column-0 word that is no label without a colon: a keyword in any case; in the common dialect
// also a directive written with a full stop before it.
bool IsDirectiveWord(std::string_view word, Z80Dialect dialect)
{
    if (dialect == Z80Dialect::Kas)
        return IsKeywordNoCase(word);
    if (IsCommonKeywordToken(word.data(), int(word.size())))
        return true;
    return word.size() > 1 && word.front() == '.' && IsCommonKeywordToken(word.data() + 1, int(word.size() - 1));
}

// A name made of . $ ? @ alone ("." or "@@") names nothing.
bool IsPunctuationOnly(std::string_view word)
{
    return std::none_of(word.begin(), word.end(), [](char c) { return IsAsciiLetter(c) || IsAsciiDigit(c) || c == '_'; });
}

// What may follow a label written without a colon in the common dialect.
bool EndsALabel(std::string_view line, size_t n)
{
    return n >= line.size() || IsBlank(line[n]) || line[n] == ';' || line[n] == '=' || line.substr(n, 2) == "/*";
}

// The index of the first item at or after line nLine among items[nFrom..], which are in line
// order.
template <class T>
size_t FirstAtLine(const std::vector<T>& items, size_t nFrom, int nLine)
{
    return size_t(std::partition_point(items.begin() + ptrdiff_t(nFrom), items.end(),
                                       [nLine](const T& item) { return item.nLine < nLine; }) -
                  items.begin());
}

template <class T>
void ShiftLines(std::vector<T>& items, size_t nFrom, int nShift)
{
    if (nShift != 0)
        for (size_t i = nFrom; i < items.size(); ++i)
            items[i].nLine += nShift;
}

// Replaces items[nFrom, nTo) by fresh: a line typed into keeps the number of its names, so
// most edits move nothing behind them.
template <class T>
void SpliceItems(std::vector<T>& items, size_t nFrom, size_t nTo, std::vector<T>& fresh)
{
    const size_t nCommon = std::min(nTo - nFrom, fresh.size());
    std::move(fresh.begin(), fresh.begin() + ptrdiff_t(nCommon), items.begin() + ptrdiff_t(nFrom));
    const auto at = items.begin() + ptrdiff_t(nFrom + nCommon);
    if (fresh.size() > nCommon)
        items.insert(at, std::make_move_iterator(fresh.begin() + ptrdiff_t(nCommon)),
                     std::make_move_iterator(fresh.end()));
    else
        items.erase(at, items.begin() + ptrdiff_t(nTo));
}

// The first word of a line, when it is written without a colon.
std::string_view BareFirstWord(std::string_view line)
{
    const size_t nStart = SkipBlanks(line, 0);
    const size_t nEnd = WordEnd(line, nStart);
    return nEnd < line.size() && line[nEnd] == ':' ? std::string_view() : line.substr(nStart, nEnd - nStart);
}

// The names and the included file one line outside a block comment and a script defines; a
// local name's scope is left empty. The mark says whether the line ends the source (END) or
// starts a script (LUA), in the common dialect.
LineMark ReadLine(std::string_view line, int nLine, Z80Dialect dialect, std::vector<CLabel>& labels,
                  std::vector<CInclude>& includes)
{
    size_t nArg = 0;
    if (DirectiveOf(line, "define", nArg)) {
        const size_t nEnd = WordEnd(line, nArg);
        if (nEnd > nArg)
            labels.push_back({std::string(line.substr(nArg, nEnd - nArg)), {}, LabelKind::Define, nLine});
        return LineMark::None;
    }
    if (dialect == Z80Dialect::Kas ? DirectiveOf(line, "include", nArg) : CommonIncludeOf(line, nArg)) {
        std::string strFile = IncludedFileName(line, dialect);
        if (!strFile.empty())
            includes.push_back({nLine, std::move(strFile)});
        return LineMark::None;
    }
    const size_t nStart = SkipBlanks(line, 0);
    const size_t nEnd = WordEnd(line, nStart);
    if (nEnd == nStart)
        return LineMark::None;
    const std::string_view word = line.substr(nStart, nEnd - nStart);
    const bool bColon = nEnd < line.size() && line[nEnd] == ':';
    const size_t nNext = SkipBlanks(line, bColon ? nEnd + 1 : nEnd);
    const std::string_view next = line.substr(nNext, WordEnd(line, nNext) - nNext);
    const bool bEqu = EqualsNoCase(next, "equ");
    if (dialect == Z80Dialect::Common) {
        if (!bColon && !bEqu && EqualsNoCase(word, "end") && !(nNext < line.size() && line[nNext] == '='))
            return LineMark::End;
        if (!bColon && EqualsNoCase(word, "lua"))
            return LineMark::LuaStart;
        if (IsPunctuationOnly(word) || (!bColon && !EndsALabel(line, nEnd)))
            return LineMark::None;
    }
    // Without a colon only a word in the first column that is no keyword is a label.
    if (!bColon && !bEqu && (nStart != 0 || IsDirectiveWord(word, dialect)))
        return LineMark::None;
    const LabelKind kind = bEqu                              ? LabelKind::Equ
                           : IsLocalLabelName(word, dialect) ? LabelKind::Local
                                                             : LabelKind::Global;
    labels.push_back({std::string(word), {}, kind, nLine});
    return LineMark::None;
}

bool NameMatches(std::string_view a, std::string_view b, bool bExactCase)
{
    return bExactCase ? a == b : EqualsNoCase(a, b);
}

}  // namespace

bool IsLocalLabelName(std::string_view name, Z80Dialect dialect)
{
    return name.starts_with('.') || (dialect == Z80Dialect::Common && name.starts_with("@@"));
}

std::string IncludedFileName(std::string_view line, Z80Dialect dialect)
{
    size_t n = 0;
    if (dialect == Z80Dialect::Kas ? !DirectiveOf(line, "include", n) || n >= line.size()
                                   : !CommonIncludeOf(line, n))
        return {};
    const char quote = line[n];
    // Angle brackets are the common dialect's; a .kas file keeps "<x>" as a bare name.
    const bool bAngle = quote == '<' && dialect == Z80Dialect::Common;
    if (quote == '"' || quote == '\'' || bAngle) {
        const size_t nClose = line.find(bAngle ? '>' : quote, n + 1);
        return nClose == std::string_view::npos ? std::string() : std::string(line.substr(n + 1, nClose - n - 1));
    }
    size_t nEnd = n;
    while (nEnd < line.size() && !IsBlank(line[nEnd]) && line[nEnd] != ';')
        ++nEnd;
    return std::string(line.substr(n, nEnd - n));
}

CLabelIndex::CLabelIndex(const CVantorTextBuffer& buffer, Z80Dialect dialect) : m_buffer(buffer), m_dialect(dialect)
{
    m_buffer.AddLineListener(this);
}

void CLabelIndex::SetDialect(Z80Dialect dialect)
{
    if (dialect == m_dialect)
        return;
    m_dialect = dialect;
    m_bReadAll = true;
    m_bDirty = false;
}

CLabelIndex::~CLabelIndex() { m_buffer.RemoveLineListener(this); }

void CLabelIndex::OnLinesReplaced(int nFirst, int nOldCount, int nNewCount)
{
    if (m_bReadAll)
        return;
    const int nShift = nNewCount - nOldCount;
    if (!m_bDirty) {
        m_bDirty = true;
        m_nDirtyFirst = nFirst;
        m_nDirtyEnd = nFirst + nNewCount;
        m_nDirtyShift = nShift;
        return;
    }
    // The lines at or after both ends were touched by neither change.
    const int nUntouched = std::max(m_nDirtyEnd, nFirst + nOldCount);
    m_nDirtyFirst = std::min(m_nDirtyFirst, nFirst);
    m_nDirtyEnd = nUntouched + nShift;
    m_nDirtyShift += nShift;
}

void CLabelIndex::OnLinesReset()
{
    m_bReadAll = true;
    m_bDirty = false;
}

void CLabelIndex::Sync()
{
    m_nLinesRead = 0;
    if (m_bReadAll) {
        m_labels.clear();
        m_includes.clear();
        m_states.assign(1, 0);
        m_bReadAll = false;
        m_bDirty = false;
        Reread(0, 0, m_buffer.LineCount());
        m_lastChange = CLabelChange{};
        m_recentChanges[m_nGeneration % kRecentChanges] = m_lastChange;
        return;
    }
    if (!m_bDirty)
        return;
    m_bDirty = false;
    // At least the first changed line is read, so that the state after it is known.
    const int nEnd = std::max(m_nDirtyEnd, m_nDirtyFirst + 1);
    Reread(m_nDirtyFirst, nEnd - m_nDirtyShift, nEnd);
}

void CLabelIndex::Reread(int nFirst, int nOldEnd, int nNewEnd)
{
    const int nLines = m_buffer.LineCount();
    const int nShift = nNewEnd - nOldEnd;

    // The states of the lines from nOldEnd on move with them: they are what a line's start
    // state is compared with to stop reading. Those in between are rewritten below.
    const auto itMiddle = m_states.begin() + nFirst + 1;
    if (nShift > 0)
        m_states.insert(itMiddle, size_t(nShift), 0);
    else if (nShift < 0)
        m_states.erase(itMiddle, itMiddle - nShift);

    const size_t nLabelFrom = FirstAtLine(m_labels, 0, nFirst);
    const size_t nLabelOld = FirstAtLine(m_labels, nLabelFrom, nOldEnd);
    ShiftLines(m_labels, nLabelOld, nShift);
    const size_t nIncludeFrom = FirstAtLine(m_includes, 0, nFirst);
    const size_t nIncludeOld = FirstAtLine(m_includes, nIncludeFrom, nOldEnd);
    ShiftLines(m_includes, nIncludeOld, nShift);

    std::vector<CLabel> labels;
    std::vector<CInclude> includes;
    int nLine = nFirst;
    while (nLine < nLines) {
        const std::string_view line = m_buffer.LineText(nLine);
        const uint32_t dwState = m_states[size_t(nLine)];
        uint32_t dwNext = kIndexAfterEnd;
        if (dwState != kIndexAfterEnd) {
            LineMark mark = LineMark::None;
            if (dwState & kIndexInLua)
                mark = EqualsNoCase(BareFirstWord(line), "endlua") ? LineMark::LuaEnd : LineMark::None;
            else if ((dwState & PARSE_BLOCK_COMMENT) == 0)
                mark = ReadLine(line, nLine, m_dialect, labels, includes);
            if (mark != LineMark::End) {
                int nRuns = 0;
                const bool bInLua = mark == LineMark::LuaStart || (dwState & kIndexInLua && mark != LineMark::LuaEnd);
                dwNext = ParseAsmLineColors(dwState & kParseStateBits, line.data(), int(line.size()), nullptr, nRuns) |
                         (bInLua ? kIndexInLua : 0);
            }
        }
        ++nLine;
        // Past the changed lines, a line that starts as it did before reads as it did.
        if (nLine >= nNewEnd && m_states[size_t(nLine)] == dwNext)
            break;
        m_states[size_t(nLine)] = dwNext;
    }
    m_nLinesRead = nLine - nFirst;

    const size_t nReadEnd = nLabelFrom + labels.size();
    const size_t nLabelTo = FirstAtLine(m_labels, nLabelOld, nLine);
    ++m_nGeneration;
    m_lastChange = {false, nLabelFrom, nLabelTo - nLabelFrom, labels.size()};
    m_recentChanges[m_nGeneration % kRecentChanges] = m_lastChange;
    SpliceItems(m_labels, nLabelFrom, nLabelTo, labels);
    SpliceItems(m_includes, nIncludeFrom, FirstAtLine(m_includes, nIncludeOld, nLine), includes);
    // The labels read may have opened, renamed or closed the scope of the locals below them.
    SpreadScope(nLabelFrom, nReadEnd, ScopeBefore(nLabelFrom));
}

std::string_view CLabelIndex::ScopeBefore(size_t i) const
{
    while (i-- > 0) {
        const CLabel& label = m_labels[i];
        if (label.kind == LabelKind::Global)
            return label.strName;
        if (IsLocal(label.strName))
            return label.strScope;
    }
    return {};
}

void CLabelIndex::SpreadScope(size_t i, size_t nReadEnd, std::string_view scope)
{
    std::string strScope(scope);
    for (; i < m_labels.size(); ++i) {
        CLabel& label = m_labels[i];
        const bool bLocal = IsLocal(label.strName);
        // Below the labels just read, the scopes were right from the next global label on,
        // and every local above that shares one scope: once one is right, so are the rest.
        if (i >= nReadEnd && (label.kind == LabelKind::Global || (bLocal && label.strScope == strScope)))
            return;
        if (label.kind == LabelKind::Global)
            strScope = label.strName;
        else if (bLocal)
            label.strScope = strScope;
    }
}

int CLabelIndex::FindDefinition(std::string_view word, int nLine) const
{
    if (word.empty())
        return -1;
    // A local name is looked for in the scope it is seen from, "global.local" in the scope it
    // names; the latter may also be a global label with a full stop in it.
    const bool bLocalWord = IsLocal(word);
    std::string_view scope;
    std::string_view local;
    if (bLocalWord) {
        scope = ScopeBefore(FirstAtLine(m_labels, 0, nLine + 1));
        local = word;
    } else if (const size_t nDot = word.find('.'); nDot != std::string_view::npos) {
        scope = word.substr(0, nDot);
        local = word.substr(nDot);
    }
    for (const bool bExactCase : {true, false}) {
        for (const CLabel& label : m_labels) {
            const bool bLocal = IsLocal(label.strName);
            if (bLocal && !local.empty() && NameMatches(label.strName, local, bExactCase) &&
                NameMatches(label.strScope, scope, bExactCase))
                return label.nLine;
            if (!bLocal && !bLocalWord && NameMatches(label.strName, word, bExactCase))
                return label.nLine;
        }
    }
    return -1;
}

bool CLabelIndex::LineStartState(int nLine, uint32_t& dwState) const
{
    if (nLine < 0 || size_t(nLine) + 1 >= m_states.size())
        return false;
    const uint32_t dwStored = m_states[size_t(nLine)];
    if (dwStored & (kIndexAfterEnd | kIndexInLua))
        return false;
    dwState = dwStored & kParseStateBits;
    return true;
}

bool IsDialectKeyword(std::string_view word, Z80Dialect dialect)
{
    return IsDirectiveWord(word, dialect);
}

bool IsPunctuationOnlyName(std::string_view word)
{
    return IsPunctuationOnly(word);
}

CLabelChange CLabelIndex::ChangeSince(uint64_t nSeen) const
{
    if (nSeen == m_nGeneration)
        return {false, 0, 0, 0};
    if (nSeen > m_nGeneration || m_nGeneration - nSeen > kRecentChanges)
        return {};
    CLabelChange merged = m_recentChanges[(nSeen + 1) % kRecentChanges];
    for (uint64_t g = nSeen + 2; g <= m_nGeneration && !merged.bAll; ++g) {
        const CLabelChange& next = m_recentChanges[g % kRecentChanges];
        if (next.bAll)
            return {};
        // merged replaced [a, a + old) by new labels; next replaced [b, b + old') of the result
        // by new'. One range covers both: from the lower start to the higher end, an end seen
        // after merged's change, then moved back through it and on through next's.
        const size_t nLow = std::min(merged.nFirst, next.nFirst);
        const size_t nHigh = std::max(merged.nFirst + merged.nNewCount, next.nFirst + next.nOldCount);
        const size_t nHighBefore = nHigh - merged.nNewCount + merged.nOldCount;
        const size_t nHighAfter = nHigh - next.nOldCount + next.nNewCount;
        merged = {false, nLow, nHighBefore - nLow, nHighAfter - nLow};
    }
    return merged;
}
