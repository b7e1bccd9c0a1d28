// The uses of labels: the label words of a line, their meaning across an include tree, and the
// references, renames and unused labels built on it.
#include "z80/LabelUses.h"

#include "z80/ByteRules.h"
#include "z80/LineParser.h"

#include "editor/buffer/VantorTextBuffer.h"

#include <algorithm>
#include <cstring>

namespace {

// A number, for these tools: what the parser reads as one that does not begin with a letter.
// `each`, `ah` or `deadh` read as hex numbers with an h, but assemblers take a word that begins
// with a letter for a name, and so does the label index.
bool IsNumberWord(std::string_view word)
{
    return !word.empty() && !IsAsciiLetter(word.front()) && IsNumberToken(word.data(), int(word.size()));
}

size_t FoldHash(std::string_view text)
{
    size_t nHash = 14695981039346656037ull;
    for (char c : text)
        nHash = (nHash ^ static_cast<unsigned char>(AsciiLower(c))) * 1099511628211ull;
    return nHash;
}

// A file's labels by name (the non-local ones) or by scope and name (the locals), in their case
// or in any case, as the two passes of the index's lookup compare them: one open-addressing
// array, no node per label, since every command builds it over up to hundreds of thousands of
// labels. Each key keeps its first label.
template <bool kExact>
class CNameTable {
public:
    void Build(const std::vector<CLabel>& labels, Z80Dialect dialect, bool bLocals)
    {
        m_pLabels = &labels;
        m_bLocals = bLocals;
        size_t nCount = 0;
        for (const CLabel& label : labels)
            nCount += IsLocalLabelName(label.strName, dialect) == bLocals ? 1 : 0;
        size_t nSlots = 16;
        while (nSlots < 2 * nCount)
            nSlots <<= 1;
        m_slots.assign(nSlots, -1);
        for (int i = 0; i < int(labels.size()); ++i) {
            const CLabel& label = labels[size_t(i)];
            if (IsLocalLabelName(label.strName, dialect) != bLocals)
                continue;
            for (size_t n = Hash(label.strScope, label.strName) & (nSlots - 1);; n = (n + 1) & (nSlots - 1)) {
                if (m_slots[n] < 0) {
                    m_slots[n] = i;
                    break;
                }
                if (Matches(labels[size_t(m_slots[n])], label.strScope, label.strName))
                    break;
            }
        }
    }
    // The scope counts for locals only.
    std::optional<int> Find(std::string_view scope, std::string_view name) const
    {
        if (m_slots.empty())
            return std::nullopt;
        const size_t nMask = m_slots.size() - 1;
        for (size_t n = Hash(scope, name) & nMask; m_slots[n] >= 0; n = (n + 1) & nMask)
            if (Matches((*m_pLabels)[size_t(m_slots[n])], scope, name))
                return m_slots[n];
        return std::nullopt;
    }

private:
    static bool Equal(std::string_view a, std::string_view b) { return kExact ? a == b : EqualsNoCase(a, b); }
    static size_t HashOf(std::string_view text) { return kExact ? std::hash<std::string_view>()(text) : FoldHash(text); }
    size_t Hash(std::string_view scope, std::string_view name) const
    {
        return m_bLocals ? HashOf(scope) * 31 + HashOf(name) : HashOf(name);
    }
    bool Matches(const CLabel& label, std::string_view scope, std::string_view name) const
    {
        return Equal(label.strName, name) && (!m_bLocals || Equal(label.strScope, scope));
    }

    const std::vector<CLabel>* m_pLabels = nullptr;
    bool m_bLocals = false;
    std::vector<int> m_slots;  // label indexes, -1 where free
};

std::optional<int> First(std::optional<int> a, std::optional<int> b)
{
    if (a && b)
        return std::min(*a, *b);
    return a ? a : b;
}

}  // namespace

void LabelWordsOfLine(std::string_view line, uint32_t dwState, Z80Dialect dialect, std::vector<CWordSpan>& words)
{
    words.clear();
    if (line.empty())
        return;
    thread_local std::vector<ColorRun> runs;
    runs.resize(line.size() * 3 + 1);
    int nRuns = 0;
    ParseAsmLineColors(dwState, line.data(), int(line.size()), runs.data(), nRuns, dialect);
    // The directive word after a leading % names the directive, not a label.
    int nDirectiveWord = -1;
    if ((dwState & ~PARSE_BLOCK_COMMENT) == 0) {
        const size_t nFirst = SkipBlanks(line, 0);
        if (nFirst < line.size() && line[nFirst] == '%')
            nDirectiveWord = int(nFirst + 1);
    }
    int nRun = -1;  // the run that holds the character; before the first run, normal text
    const auto isCode = [&](int nChar) {
        while (nRun + 1 < nRuns && runs[size_t(nRun + 1)].charPos <= nChar)
            ++nRun;
        const int nColor = nRun < 0 ? CI_NORMALTEXT : runs[size_t(nRun)].colorIndex;
        return nColor != CI_COMMENT && nColor != CI_STRING;
    };
    const int nLength = int(line.size());
    for (int nChar = 0; nChar < nLength;) {
        if (!IsLabelChar(line[size_t(nChar)]) || !isCode(nChar)) {
            ++nChar;
            continue;
        }
        int nEnd = nChar + 1;
        while (nEnd < nLength && IsLabelChar(line[size_t(nEnd)]) && isCode(nEnd))
            ++nEnd;
        const std::string_view word = line.substr(size_t(nChar), size_t(nEnd - nChar));
        if (nChar != nDirectiveWord && !IsPunctuationOnlyName(word) && !IsNumberWord(word) &&
            !IsDialectKeyword(word, dialect))
            words.push_back({nChar, nEnd - nChar});
        nChar = nEnd;
    }
}

bool IsValidLabelName(std::string_view name, Z80Dialect dialect, bool bLocal)
{
    if (name.empty() || IsAsciiDigit(name.front()) || IsPunctuationOnlyName(name) || IsNumberWord(name) ||
        IsDialectKeyword(name, dialect))
        return false;
    if (!std::all_of(name.begin(), name.end(), IsLabelChar))
        return false;
    if (IsLocalLabelName(name, dialect) != bLocal)
        return false;
    // "global.local" is how a local is named from afar: a full stop inside a name would read so.
    const size_t nPrefix = name.starts_with('.') ? 1 : 0;
    if (name.find('.', nPrefix) != std::string_view::npos)
        return false;
    // The local's own name must not start with a digit either (".1").
    const size_t nOwn = name.starts_with("@@") && dialect == Z80Dialect::Common ? 2 : nPrefix;
    return nOwn < name.size() && !IsAsciiDigit(name[nOwn]);
}

// The names of one file by the keys of the index's lookup, each with its first label.
struct CLabelTree::CFileNames {
    Z80Dialect dialect = Z80Dialect::Kas;
    CNameTable<true> exactNames;
    CNameTable<true> exactLocals;
    // Built when first asked: most words match in their case.
    bool bFoldBuilt = false;
    CNameTable<false> foldNames;
    CNameTable<false> foldLocals;
};

CLabelTree::CLabelTree(CIncludedLabels& included, CLabelIndex& root, const std::string& strRootPath)
{
    included.Walk(root, strRootPath, [&](CLabelIndex& index, const std::string& strPath) {
        m_files.push_back({strPath, &index});
        return false;
    });
    m_names.resize(m_files.size());
    for (size_t nFile = 0; nFile < m_files.size(); ++nFile) {
        CFileNames& names = m_names[nFile];
        const CLabelIndex& index = *m_files[nFile].pIndex;
        names.dialect = index.Dialect();
        const std::vector<CLabel>& labels = index.Labels();
        names.exactNames.Build(labels, names.dialect, false);
        names.exactLocals.Build(labels, names.dialect, true);
    }
}

CLabelTree::~CLabelTree() = default;

const CLabel& CLabelTree::LabelOf(CLabelRef ref) const
{
    return m_files[size_t(ref.nFile)].pIndex->Labels()[size_t(ref.nLabel)];
}

std::optional<int> CLabelTree::FindInFile(int nFile, std::string_view word, int nLine, bool bExactCase) const
{
    CFileNames& names = m_names[size_t(nFile)];
    const std::vector<CLabel>& labels = m_files[size_t(nFile)].pIndex->Labels();
    if (!bExactCase && !names.bFoldBuilt) {
        names.foldNames.Build(labels, names.dialect, false);
        names.foldLocals.Build(labels, names.dialect, true);
        names.bFoldBuilt = true;
    }
    std::string_view localScope;
    std::string_view localName;
    std::optional<int> nGlobal;
    if (IsLocalLabelName(word, names.dialect)) {
        // The scope of the line: the last global label at or above it, as the index reads it.
        auto it = std::partition_point(labels.begin(), labels.end(),
                                       [nLine](const CLabel& label) { return label.nLine <= nLine; });
        std::string_view scope;
        while (it != labels.begin()) {
            --it;
            if (it->kind == LabelKind::Global) {
                scope = it->strName;
                break;
            }
            if (IsLocalLabelName(it->strName, names.dialect)) {
                scope = it->strScope;
                break;
            }
        }
        localScope = scope;
        localName = word;
    } else {
        nGlobal = bExactCase ? names.exactNames.Find({}, word) : names.foldNames.Find({}, word);
        const size_t nDot = word.find('.');
        if (nDot == std::string_view::npos)
            return nGlobal;
        localScope = word.substr(0, nDot);
        localName = word.substr(nDot);
    }
    return First(nGlobal, bExactCase ? names.exactLocals.Find(localScope, localName)
                                     : names.foldLocals.Find(localScope, localName));
}

std::optional<CLabelRef> CLabelTree::Resolve(int nFile, std::string_view word, int nLine, bool* pDoubt) const
{
    bool bDoubt = false;
    std::optional<CLabelRef> found;
    if (const std::optional<int> nOwn = FindInFile(nFile, word, nLine, true)) {
        found = CLabelRef{nFile, *nOwn};
    } else if (FindInFile(nFile, word, nLine, false)) {
        bDoubt = true;
    } else if (!IsLocalLabelName(word, m_names[size_t(nFile)].dialect)) {
        int nExact = 0;
        for (int nOther = 0; nOther < int(m_files.size()); ++nOther) {
            if (nOther == nFile)
                continue;
            if (const std::optional<int> nAt = FindInFile(nOther, word, 0, true)) {
                ++nExact;
                found = CLabelRef{nOther, *nAt};
            } else if (FindInFile(nOther, word, 0, false)) {
                bDoubt = true;
            }
        }
        // Two files define it: which one the assembler takes is not ours to guess.
        if (nExact > 1 || (nExact == 1 && bDoubt)) {
            bDoubt = true;
            found.reset();
        }
    }
    if (pDoubt)
        *pDoubt = bDoubt;
    return found;
}

bool CLabelTree::DefinesAt(int nFile, int nLine, CWordSpan span, std::string_view word) const
{
    const std::vector<CLabel>& labels = m_files[size_t(nFile)].pIndex->Labels();
    auto it = std::partition_point(labels.begin(), labels.end(),
                                   [nLine](const CLabel& label) { return label.nLine < nLine; });
    if (it == labels.end() || it->nLine != nLine || it->strName != word)
        return false;
    // The defining word is the first one of the line that spells the name.
    const std::string_view line = m_files[size_t(nFile)].pIndex->Buffer().LineText(nLine);
    uint32_t dwState = 0;
    m_files[size_t(nFile)].pIndex->LineStartState(nLine, dwState);
    std::vector<CWordSpan> words;
    LabelWordsOfLine(line, dwState, m_names[size_t(nFile)].dialect, words);
    for (const CWordSpan& other : words)
        if (line.substr(size_t(other.nStart), size_t(other.nLength)) == word)
            return other == span;
    return false;
}

template <class Visit>
void CLabelTree::ForEachWord(std::string_view strNeedle, Visit&& visit) const
{
    std::vector<CWordSpan> words;
    for (int nFile = 0; nFile < int(m_files.size()); ++nFile) {
        const CLabelIndex& index = *m_files[size_t(nFile)].pIndex;
        const CVantorTextBuffer& buffer = index.Buffer();
        const Z80Dialect dialect = m_names[size_t(nFile)].dialect;
        const std::vector<CLabel>& labels = index.Labels();
        size_t nNextLabel = 0;
        const int nLines = buffer.LineCount();
        for (int nLine = 0; nLine < nLines; ++nLine) {
            const std::string_view line = buffer.LineText(nLine);
            if (!strNeedle.empty() && !memmem(line.data(), line.size(), strNeedle.data(), strNeedle.size()))
                continue;
            uint32_t dwState = 0;
            if (!index.LineStartState(nLine, dwState))
                continue;
            LabelWordsOfLine(line, dwState, dialect, words);
            while (nNextLabel < labels.size() && labels[nNextLabel].nLine < nLine)
                ++nNextLabel;
            // The label the line defines, if any; its first word of that spelling defines it.
            const CLabel* pDefined =
                nNextLabel < labels.size() && labels[nNextLabel].nLine == nLine ? &labels[nNextLabel] : nullptr;
            for (const CWordSpan& span : words) {
                const std::string_view word = line.substr(size_t(span.nStart), size_t(span.nLength));
                const bool bDefinition = pDefined && word == pDefined->strName;
                if (bDefinition)
                    pDefined = nullptr;
                visit(nFile, nLine, span, word, bDefinition ? int(nNextLabel) : -1);
            }
        }
    }
}

std::optional<CLabelRef> CLabelTree::LabelAt(int nFile, int nLine, int nChar) const
{
    const CLabelIndex& index = *m_files[size_t(nFile)].pIndex;
    uint32_t dwState = 0;
    if (nLine < 0 || nLine >= index.Buffer().LineCount() || !index.LineStartState(nLine, dwState))
        return std::nullopt;
    const std::string_view line = index.Buffer().LineText(nLine);
    std::vector<CWordSpan> words;
    LabelWordsOfLine(line, dwState, m_names[size_t(nFile)].dialect, words);
    // On a word, or just after one (the caret at its end).
    for (const CWordSpan& span : words) {
        if (nChar < span.nStart || nChar > span.nStart + span.nLength)
            continue;
        const std::string_view word = line.substr(size_t(span.nStart), size_t(span.nLength));
        const std::vector<CLabel>& labels = index.Labels();
        const auto it = std::partition_point(labels.begin(), labels.end(),
                                             [nLine](const CLabel& label) { return label.nLine < nLine; });
        if (DefinesAt(nFile, nLine, span, word)) {
            // A name defined again (in IF branches, or `count = count + 1`) is one label, the one
            // its uses resolve to.
            const std::optional<CLabelRef> meant = Resolve(nFile, word, nLine);
            return meant ? meant : CLabelRef{nFile, int(it - labels.begin())};
        }
        return Resolve(nFile, word, nLine);
    }
    return std::nullopt;
}

std::vector<CLabelUse> CLabelTree::FindReferences(CLabelRef ref) const
{
    const CLabel& label = LabelOf(ref);
    std::vector<CLabelUse> uses;
    std::optional<CLabelUse> definition;
    ForEachWord(label.strName, [&](int nFile, int nLine, CWordSpan span, std::string_view word, int nDefines) {
        if (nDefines >= 0) {
            if (CLabelRef{nFile, nDefines} == ref)
                definition = CLabelUse{nFile, nLine, span, true};
            else if (Resolve(nFile, word, nLine) == ref)
                uses.push_back({nFile, nLine, span, true});  // the name defined again
        } else if (Resolve(nFile, word, nLine) == ref) {
            uses.push_back({nFile, nLine, span, false});
        }
    });
    if (definition)
        uses.insert(uses.begin(), *definition);
    return uses;
}

std::vector<CLabelRef> CLabelTree::FindUnused() const
{
    std::vector<std::vector<bool>> used(m_files.size());
    for (size_t nFile = 0; nFile < m_files.size(); ++nFile)
        used[nFile].assign(m_files[nFile].pIndex->Labels().size(), false);
    // A name defined again is used when the label its uses resolve to is.
    std::vector<std::pair<CLabelRef, CLabelRef>> definedAgain;
    ForEachWord({}, [&](int nFile, int nLine, CWordSpan, std::string_view word, int nDefines) {
        if (nDefines >= 0) {
            const std::optional<CLabelRef> meant = Resolve(nFile, word, nLine);
            if (meant && !(*meant == CLabelRef{nFile, nDefines}))
                definedAgain.push_back({CLabelRef{nFile, nDefines}, *meant});
            return;
        }
        bool bDoubt = false;
        if (const std::optional<CLabelRef> ref = Resolve(nFile, word, nLine, &bDoubt)) {
            used[size_t(ref->nFile)][size_t(ref->nLabel)] = true;
            return;
        }
        // A label the word may mean is not reported as unused.
        if (!bDoubt)
            return;
        const bool bBareLocal = IsLocalLabelName(word, m_names[size_t(nFile)].dialect);
        for (int nOther = 0; nOther < int(m_files.size()); ++nOther)
            if (nOther == nFile || !bBareLocal)
                if (const std::optional<int> nAt = FindInFile(nOther, word, nOther == nFile ? nLine : 0, false))
                    used[size_t(nOther)][size_t(*nAt)] = true;
    });
    for (const auto& [again, meant] : definedAgain)
        if (used[size_t(meant.nFile)][size_t(meant.nLabel)])
            used[size_t(again.nFile)][size_t(again.nLabel)] = true;
    std::vector<CLabelRef> unused;
    for (int nFile = 0; nFile < int(m_files.size()); ++nFile)
        for (int i = 0; i < int(used[size_t(nFile)].size()); ++i)
            if (!used[size_t(nFile)][size_t(i)])
                unused.push_back({nFile, i});
    return unused;
}

RenameRefusal CLabelTree::PlanRename(CLabelRef ref, std::string_view strNew, std::vector<CRenameEdit>& edits) const
{
    edits.clear();
    const CLabel& label = LabelOf(ref);
    const Z80Dialect dialect = m_names[size_t(ref.nFile)].dialect;
    const bool bLocal = IsLocalLabelName(label.strName, dialect);
    if (!IsValidLabelName(strNew, dialect, bLocal))
        return RenameRefusal::InvalidName;
    // Another label of the scope with that name, in any case: the assembler may fold case.
    for (int nFile = 0; nFile < int(m_files.size()); ++nFile) {
        if (bLocal && nFile != ref.nFile)
            continue;
        const std::vector<CLabel>& labels = m_files[size_t(nFile)].pIndex->Labels();
        for (int i = 0; i < int(labels.size()); ++i) {
            const CLabel& other = labels[size_t(i)];
            if (CLabelRef{nFile, i} == ref || !EqualsNoCase(other.strName, strNew))
                continue;
            if (!bLocal || other.strScope == label.strScope)
                return RenameRefusal::NameExists;
        }
    }
    const std::string strOld = label.strName;
    ForEachWord(strOld, [&](int nFile, int nLine, CWordSpan span, std::string_view word, int nDefines) {
        if (nDefines >= 0) {
            if (CLabelRef{nFile, nDefines} == ref || Resolve(nFile, word, nLine) == ref)
                edits.push_back({nFile, nLine, span, std::string(strNew)});
            return;
        }
        const std::optional<CLabelRef> meant = Resolve(nFile, word, nLine);
        if (!meant)
            return;
        if (*meant == ref) {
            // "global.local" keeps its global part.
            std::string strText(strNew);
            if (word != strOld)
                strText.insert(0, word.substr(0, word.size() - strOld.size()));
            edits.push_back({nFile, nLine, span, std::move(strText)});
            return;
        }
        // The locals of a renamed global label named from afar follow it.
        const CLabel& other = LabelOf(*meant);
        if (!bLocal && meant->nFile == ref.nFile && word.starts_with(strOld) && word.size() > strOld.size() &&
            word[strOld.size()] == '.' && other.strScope == strOld && IsLocalLabelName(other.strName, dialect))
            edits.push_back({nFile, nLine, span, std::string(strNew) + std::string(word.substr(strOld.size()))});
    });
    return RenameRefusal::None;
}
