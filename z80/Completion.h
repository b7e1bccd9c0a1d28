// The candidates for completing the word before the caret: labels of the document and of the
// files it includes, mnemonics, registers and the dialect's directives, filtered as the word grows.
#pragma once

#include "z80/Dialect.h"
#include "z80/IncludedLabels.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class CLabelIndex;

// In the order the list shows them, within each kind of match.
enum class CompletionGroup : uint8_t { ScopeLocal, Label, IncludedLabel, Mnemonic, Register, Directive };

// The list of candidates for one word. Gather reads the sources once; Filter narrows the list as
// the word grows without reading them again.
//
// Matching folds ASCII case: "TARG" finds target_label and "targ" finds Target. Z80 assemblers differ in whether labels are case-sensitive, and a name is often
// remembered without its case; the text inserted is the candidate as written, except that a
// keyword of the common dialect (read in any case) takes the upper case of a word typed in it.
//
// Order: the candidates that start with the word (a local's name also after its . or @@, so that
// "lo" starts .loop), then those that hold it elsewhere; within each,
// by CompletionGroup (the locals of the caret's scope first, then the document's labels, the
// included files' labels, mnemonics, registers, directives), and within a group by name, case
// folded. A name defined several times is listed once, in its first group.
class CCompletionList {
public:
    CCompletionList();
    ~CCompletionList();

    // Reads the candidates that hold word: the labels of index (synced by the caller) seen from
    // nLine — the locals of nLine's scope, not those of other scopes, nor the label that word
    // itself defines on nLine (a name typed in column 0) — then those of pIncluded
    // (CIncludedLabels::CollectIncluded's result, or Collect's, whose entries with an empty path,
    // the document's own, are left out; so are locals), then the keywords of the index's dialect.
    void Gather(const CLabelIndex& index, const std::vector<CFoundLabel>* pIncluded, int nLine, std::string_view word);
    // Narrows the list to word. False, changing nothing, when word does not hold the word of the
    // last Gather (a shorter word, or another one): then Gather again.
    bool Filter(std::string_view word);

    // The word the list is filtered by, as typed.
    const std::string& Word() const { return m_strWord; }
    int Count() const { return int(m_shown.size()); }
    std::string_view Name(int n) const;
    CompletionGroup Group(int n) const;
    // Whether the candidate starts with the word.
    bool IsPrefixMatch(int n) const;
    // Whether the list holds name, case folded.
    bool Contains(std::string_view name) const;
    // What replaces the typed word when candidate n is chosen.
    std::string InsertText(int n) const;

private:
    struct CItem;
    // Adds a name unless it holds no match of m_strGatherFolded or is in the list already.
    void Add(std::string_view name, CompletionGroup group);
    void AddKeywords(Z80Dialect dialect);
    // m_matches and m_shown from the items listed in source (item indexes in name order): those
    // that hold m_strFolded.
    void Select(const std::vector<uint32_t>& source);

    Z80Dialect m_dialect = Z80Dialect::Kas;
    std::string m_strWord;
    std::string m_strFolded;        // m_strWord in lower case
    std::string m_strGatherFolded;  // the folded word of the last Gather
    // Every gathered name, as written and folded, at the same offsets.
    std::string m_names;
    std::string m_folded;
    std::vector<CItem> m_items;
    // Open addressing over m_items for the names seen during a Gather (0: free, else index + 1).
    std::vector<uint32_t> m_hash;
    // All items in name order; the current matches in name order; the current matches shown.
    std::vector<uint32_t> m_byName;
    std::vector<uint32_t> m_matches;
    std::vector<uint32_t> m_shown;
    std::vector<uint32_t> m_previous;
    std::vector<uint8_t> m_buckets;
    int m_nPrefixCount = 0;
};

// Whether a word the caret stands after may be completed: it is made of label characters, not
// empty, and does not start like a number (a digit, or $ and a hexadecimal digit).
bool IsCompletableWord(std::string_view word);
