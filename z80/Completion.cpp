// Gathering, ordering and filtering the completion candidates. A Gather copies the names that
// match into two flat arenas (as written, folded), so that later filtering compares bytes in
// place and allocates nothing per candidate; the names are deduplicated through an open
// hash table and sorted once.
#include "z80/Completion.h"

#include "z80/ByteRules.h"
#include "z80/LabelIndex.h"
#include "z80/LineParser.h"

#include <algorithm>
#include <array>
#include <bit>

struct CCompletionList::CItem {
    uint32_t nOffset;
    uint16_t nLength;
    CompletionGroup group;
    // Where a match counts as a prefix too: after a local's . or @@.
    uint8_t nNameStart;
};

namespace {

constexpr int kGroupCount = int(CompletionGroup::Directive) + 1;

// The words of the keyword tables that are registers, register pairs and conditions; the
// undocumented halves of IX and IY too.
constexpr std::string_view kRegisterWords[] = {
    "a",  "af",  "b",   "bc",  "c",  "d",  "de", "e",  "h",  "hl", "i",  "ix", "iy", "l",  "m",  "nc",
    "nz", "p",   "pe",  "po",  "r",  "sp", "xh", "xl", "yh", "yl", "z",  "ixh", "ixl", "iyh", "iyl", "hx",
    "lx", "hy",  "ly",
};

// The words of the keyword tables that are assembler directives rather than instructions.
constexpr std::string_view kDirectiveWords[] = {
    "org",    "struc",  "endstruc", "ustruc", "section", "times",  "db",     "dd",    "dq",    "dt",
    "dw",     "equ",    "incbin",   "resb",   "resd",    "resq",   "rest",   "resw",  "defb",  "defw",
    "defs",   "defm",   "defl",     "ds",     "dm",      "dc",     "include", "binary", "if",  "ifdef",
    "ifndef", "else",   "endif",    "macro",  "endm",    "rept",   "endr",   "local", "public", "extern",
    "global", "module", "endmodule", "align", "phase",   "dephase", "assert", "end",
};

CompletionGroup KeywordGroup(std::string_view word)
{
    for (const std::string_view reg : kRegisterWords)
        if (reg == word)
            return CompletionGroup::Register;
    for (const std::string_view directive : kDirectiveWords)
        if (directive == word)
            return CompletionGroup::Directive;
    return CompletionGroup::Mnemonic;
}

bool IsKeywordGroup(CompletionGroup group)
{
    return group == CompletionGroup::Mnemonic || group == CompletionGroup::Register ||
           group == CompletionGroup::Directive;
}

// FNV-1a over the bytes: names are short, and this needs no state.
uint32_t HashName(std::string_view name)
{
    uint32_t nHash = 2166136261u;
    for (const char c : name)
        nHash = (nHash ^ uint8_t(c)) * 16777619u;
    return nHash;
}

// A word typed at the start of a line defines itself as a label: that is no candidate for it.
bool IsWordBeingTyped(const CLabel& label, int nLine, std::string_view word)
{
    return label.nLine == nLine && label.strName == word;
}

uint8_t LocalNameStart(std::string_view name, Z80Dialect dialect)
{
    if (!IsLocalLabelName(name, dialect))
        return 0;
    return name.starts_with("@@") ? 2 : 1;
}

}  // namespace

CCompletionList::CCompletionList() = default;
CCompletionList::~CCompletionList() = default;

bool IsCompletableWord(std::string_view word)
{
    if (word.empty() || IsAsciiDigit(word[0]) || (word.size() > 1 && word[0] == '$' && IsHexDigit(word[1])))
        return false;
    return std::all_of(word.begin(), word.end(), IsLabelChar);
}

void CCompletionList::Add(std::string_view name, CompletionGroup group)
{
    if (name.empty() || name.size() > UINT16_MAX)
        return;
    // Fold into the arena first: the test for the word runs on the folded bytes, and a name
    // that fails is taken back off the end.
    const size_t nOffset = m_folded.size();
    for (const char c : name)
        m_folded.push_back(AsciiLower(c));
    if (std::string_view(m_folded).substr(nOffset).find(m_strGatherFolded) == std::string_view::npos) {
        m_folded.resize(nOffset);
        return;
    }
    const uint32_t nMask = uint32_t(m_hash.size() - 1);
    for (uint32_t nSlot = HashName(name) & nMask;; nSlot = (nSlot + 1) & nMask) {
        const uint32_t nEntry = m_hash[nSlot];
        if (nEntry == 0) {
            m_hash[nSlot] = uint32_t(m_items.size() + 1);
            break;
        }
        const CItem& item = m_items[nEntry - 1];
        if (std::string_view(m_names).substr(item.nOffset, item.nLength) == name) {
            m_folded.resize(nOffset);
            return;
        }
    }
    m_names.append(name);
    m_items.push_back({uint32_t(nOffset), uint16_t(name.size()), group, LocalNameStart(name, m_dialect)});
}

void CCompletionList::AddKeywords(Z80Dialect dialect)
{
    if (dialect == Z80Dialect::Kas) {
        for (int nEntry = 0; KeywordTable[nEntry]; ++nEntry)
            Add(KeywordTable[nEntry], KeywordGroup(KeywordTable[nEntry]));
    } else {
        for (const std::string_view word : CommonKeywords())
            Add(word, KeywordGroup(word));
    }
}

void CCompletionList::Gather(const CLabelIndex& index, const std::vector<CFoundLabel>* pIncluded, int nLine,
                             std::string_view word)
{
    m_dialect = index.Dialect();
    m_strWord.assign(word);
    m_strFolded.resize(word.size());
    std::transform(word.begin(), word.end(), m_strFolded.begin(), AsciiLower);
    m_strGatherFolded = m_strFolded;
    m_names.clear();
    m_folded.clear();
    m_items.clear();

    const std::vector<CLabel>& labels = index.Labels();
    const size_t nMost = labels.size() + (pIncluded ? pIncluded->size() : 0) + 256;
    m_hash.assign(std::bit_ceil(2 * nMost), 0);

    // The caret's scope: from the last global label at or above its line to the next global one
    // (the locals above the first global label when there is none).
    const auto itAfter = std::upper_bound(labels.begin(), labels.end(), nLine,
                                          [](int n, const CLabel& label) { return n < label.nLine; });
    size_t nAbove = size_t(itAfter - labels.begin());
    while (nAbove > 0 && labels[nAbove - 1].kind != LabelKind::Global)
        --nAbove;
    const bool bInScope = nAbove > 0;
    const size_t nScopeFirst = bInScope ? nAbove - 1 : 0;
    for (size_t n = nScopeFirst; n < labels.size(); ++n) {
        if (labels[n].kind == LabelKind::Global && !(bInScope && n == nScopeFirst))
            break;
        // A local name counts as a local whatever it is (".size equ 4" too).
        if (IsLocalLabelName(labels[n].strName, m_dialect) && !IsWordBeingTyped(labels[n], nLine, word))
            Add(labels[n].strName, CompletionGroup::ScopeLocal);
    }
    for (const CLabel& label : labels)
        if (!IsLocalLabelName(label.strName, m_dialect) && !IsWordBeingTyped(label, nLine, word))
            Add(label.strName, CompletionGroup::Label);
    if (pIncluded)
        for (const CFoundLabel& found : *pIncluded)
            if (!found.strPath.empty() && !IsLocalLabelName(found.label.strName, m_dialect))
                Add(found.label.strName, CompletionGroup::IncludedLabel);
    AddKeywords(m_dialect);

    m_byName.resize(m_items.size());
    for (uint32_t n = 0; n < m_byName.size(); ++n)
        m_byName[n] = n;
    const std::string_view folded(m_folded), names(m_names);
    std::sort(m_byName.begin(), m_byName.end(), [&](uint32_t a, uint32_t b) {
        const CItem& ia = m_items[a];
        const CItem& ib = m_items[b];
        const int nOrder = folded.substr(ia.nOffset, ia.nLength).compare(folded.substr(ib.nOffset, ib.nLength));
        if (nOrder != 0)
            return nOrder < 0;
        return names.substr(ia.nOffset, ia.nLength) < names.substr(ib.nOffset, ib.nLength);
    });
    Select(m_byName);
}

bool CCompletionList::Filter(std::string_view word)
{
    std::string strFolded(word.size(), '\0');
    std::transform(word.begin(), word.end(), strFolded.begin(), AsciiLower);
    if (strFolded.find(m_strGatherFolded) == std::string::npos)
        return false;
    // A word that holds the last one can only drop candidates: the current matches are enough.
    const bool bNarrower = strFolded.find(m_strFolded) != std::string::npos;
    m_strWord.assign(word);
    m_strFolded = std::move(strFolded);
    if (bNarrower) {
        m_previous.swap(m_matches);
        Select(m_previous);
    } else {
        Select(m_byName);
    }
    return true;
}

void CCompletionList::Select(const std::vector<uint32_t>& source)
{
    // One pass keeps the matches in name order with their bucket (kind of match and group); a
    // counting sort by bucket then gives the shown order, names staying in order within each.
    std::array<int, 2 * kGroupCount + 1> counts{};
    m_matches.clear();
    m_buckets.clear();
    const std::string_view folded(m_folded);
    for (const uint32_t nItem : source) {
        const CItem& item = m_items[nItem];
        const std::string_view name = folded.substr(item.nOffset, item.nLength);
        const size_t nAt = name.find(m_strFolded);
        if (nAt == std::string_view::npos)
            continue;
        const bool bPrefix = nAt == 0 || (item.nNameStart > 0 && name.substr(item.nNameStart).starts_with(m_strFolded));
        const uint8_t nBucket = uint8_t((bPrefix ? 0 : kGroupCount) + int(item.group));
        m_matches.push_back(nItem);
        m_buckets.push_back(nBucket);
        ++counts[nBucket + 1];
    }
    m_nPrefixCount = 0;
    for (int n = 0; n < kGroupCount; ++n)
        m_nPrefixCount += counts[size_t(n) + 1];
    for (size_t n = 1; n < counts.size(); ++n)
        counts[n] += counts[n - 1];
    m_shown.resize(m_matches.size());
    for (size_t n = 0; n < m_matches.size(); ++n)
        m_shown[size_t(counts[m_buckets[n]]++)] = m_matches[n];
}

std::string_view CCompletionList::Name(int n) const
{
    const CItem& item = m_items[m_shown[size_t(n)]];
    return std::string_view(m_names).substr(item.nOffset, item.nLength);
}

CompletionGroup CCompletionList::Group(int n) const
{
    return m_items[m_shown[size_t(n)]].group;
}

bool CCompletionList::IsPrefixMatch(int n) const
{
    return n < m_nPrefixCount;
}

bool CCompletionList::Contains(std::string_view name) const
{
    // A name that is the word itself starts with it.
    for (int n = 0; n < m_nPrefixCount; ++n)
        if (EqualsNoCase(Name(n), name))
            return true;
    return false;
}

std::string CCompletionList::InsertText(int n) const
{
    std::string strText(Name(n));
    const bool bUpperWord = std::any_of(m_strWord.begin(), m_strWord.end(), IsAsciiUpper) &&
                            std::none_of(m_strWord.begin(), m_strWord.end(), IsAsciiLowerCase);
    if (m_dialect == Z80Dialect::Common && IsKeywordGroup(Group(n)) && bUpperWord)
        std::transform(strText.begin(), strText.end(), strText.begin(), AsciiUpper);
    return strText;
}
