// The label index: for now every Sync reads the whole text again.
#include "asmview/LabelIndex.h"

#include "asmview/AsmParser.h"
#include "editor/buffer/VantorTextBuffer.h"

#include <algorithm>
#include <cctype>

namespace {

// The dot counts, so main.loop is one word here. The cast is needed because std::isalnum is
// undefined for negative char values.
bool IsLabelChar(char c)
{
    const unsigned char u = static_cast<unsigned char>(c);
    return std::isalnum(u) || c == '_' || c == '.' || c == '$' || c == '?' || c == '@';
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

bool EqualsNoCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

bool IsKeywordNoCase(std::string_view word)
{
    std::string lower(word);
    for (char& c : lower)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return IsKeywordToken(lower.data(), int(lower.size()));
}

size_t SkipBlanks(std::string_view line, size_t n)
{
    while (n < line.size() && IsBlank(line[n]))
        ++n;
    return n;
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
    // The word must follow the % at once, and it is compared whole, so %includes is not taken for
    // %include.
    const size_t nWord = n + 1;
    const size_t nEnd = WordEnd(line, nWord);
    if (!EqualsNoCase(line.substr(nWord, nEnd - nWord), name))
        return false;
    nArg = SkipBlanks(line, nEnd);
    return true;
}

}  // namespace

std::string IncludedFileName(std::string_view line)
{
    size_t n = 0;
    if (!DirectiveOf(line, "include", n) || n >= line.size())
        return {};
    const char quote = line[n];
    if (quote == '"' || quote == '\'') {
        // A quoted name may hold blanks and semicolons; without its closing quote it counts as no
        // name at all.
        const size_t nClose = line.find(quote, n + 1);
        return nClose == std::string_view::npos ? std::string() : std::string(line.substr(n + 1, nClose - n - 1));
    }
    size_t nEnd = n;
    while (nEnd < line.size() && !IsBlank(line[nEnd]) && line[nEnd] != ';')
        ++nEnd;
    return std::string(line.substr(n, nEnd - n));
}

// Reads nothing yet: lookups find nothing until the first Sync, and after an edit they answer from
// the text as last synced.
CLabelIndex::CLabelIndex(const CVantorTextBuffer& buffer) : m_buffer(buffer) {}

void CLabelIndex::Sync() { Rebuild(); }

void CLabelIndex::Rebuild()
{
    m_labels.clear();
    m_includes.clear();
    std::string strScope;
    uint32_t dwState = 0;
    for (int nLine = 0; nLine < m_buffer.LineCount(); ++nLine) {
        const std::string_view line = m_buffer.LineText(nLine);
        const bool bInComment = (dwState & PARSE_BLOCK_COMMENT) != 0;
        int nRuns = 0;
        // Runs for each line before any is skipped, because the state it returns carries an open
        // block comment on to the next line.
        dwState = ParseAsmLineColors(dwState, line.data(), int(line.size()), nullptr, nRuns);
        // Tests the state from before this line, so a line that starts inside a block comment is
        // skipped whole, even if the comment ends on it.
        if (bInComment)
            continue;
        size_t nArg = 0;
        if (DirectiveOf(line, "define", nArg)) {
            // The name ends at the first character that is no label character: %define SQ(x) gives
            // SQ. A %define without a name adds nothing.
            const size_t nEnd = WordEnd(line, nArg);
            if (nEnd > nArg)
                m_labels.push_back({std::string(line.substr(nArg, nEnd - nArg)), {}, LabelKind::Define, nLine});
            continue;
        }
        if (DirectiveOf(line, "include", nArg)) {
            std::string strFile = IncludedFileName(line);
            if (!strFile.empty())
                m_includes.push_back({nLine, std::move(strFile)});
            continue;
        }
        const size_t nStart = SkipBlanks(line, 0);
        const size_t nEnd = WordEnd(line, nStart);
        if (nEnd == nStart)
            continue;
        const std::string_view word = line.substr(nStart, nEnd - nStart);
        const bool bColon = nEnd < line.size() && line[nEnd] == ':';
        // Steps over the optional colon, so SIZE equ 4 and SIZE: equ 4 are both seen as equ; the
        // test below lets such a name be indented even without a colon.
        const size_t nNext = SkipBlanks(line, bColon ? nEnd + 1 : nEnd);
        const std::string_view next = line.substr(nNext, WordEnd(line, nNext) - nNext);
        const bool bEqu = EqualsNoCase(next, "equ");
        // Without a colon only a word in the first column that is no keyword is a label.
        if (!bColon && !bEqu && (nStart != 0 || IsKeywordNoCase(word)))
            continue;
        // Below main: the line .loop: is stored as .loop with the scope main.
        if (word.front() == '.') {
            m_labels.push_back({std::string(word), strScope, bEqu ? LabelKind::Equ : LabelKind::Local, nLine});
        } else {
            strScope = std::string(word);
            m_labels.push_back({std::string(word), {}, bEqu ? LabelKind::Equ : LabelKind::Global, nLine});
        }
    }
}

int CLabelIndex::FindDefinition(std::string_view word, int nLine) const
{
    if (word.empty())
        return -1;
    std::string_view scope;
    std::string_view name = word;
    if (word.front() == '.') {
        // The scope is the last global label at or above nLine.
        for (const CLabel& label : m_labels) {
            // Rebuild adds labels in line order, so no later one can be at or above nLine.
            if (label.nLine > nLine)
                break;
            if (label.kind == LabelKind::Global)
                scope = label.strName;
        }
    } else if (const size_t nDot = word.find('.'); nDot != std::string_view::npos && nDot > 0) {
        // main.loop is cut into the scope main and the name .loop, its dot kept as Rebuild stores
        // it; nLine plays no part then.
        scope = word.substr(0, nDot);
        name = word.substr(nDot);
    }
    for (const CLabel& label : m_labels) {
        const bool bLocal = label.strName.front() == '.';
        if (bLocal != (name.front() == '.'))
            continue;
        // Names are compared with case, and the first match wins when a name is defined twice. The
        // scope is compared only for names that begin with a dot.
        if (label.strName == name && (!bLocal || label.strScope == scope))
            return label.nLine;
    }
    return -1;
}
