// The Go to Label list's filter: which labels hold the typed text, as the text grows or changes,
// over a flat arena of case-folded keys, so that a key typed compares bytes in place.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Labels are added once, in the order the list shows them; Apply then gives the indexes (in
// that order) of those whose key holds the filter. A label's key is its name, or "scope" and
// name run together for a local label ("main.loop"), with ASCII letters folded to lower case
// and every other byte as it is; an empty filter matches every label.
class CLabelFilter {
public:
    void Reserve(size_t nLabels, size_t nBytes);
    // Adds the next label: scope is empty for a global one.
    void Add(std::string_view scope, std::string_view name);
    int Count() const { return int(m_offsets.size()) - 1; }

    // The labels that match filter, in the order they were added. When filter holds the last
    // filter applied (a character typed at either end, text pasted around it) only the last
    // matches are read again, since a text that holds another can only match fewer labels.
    const std::vector<int>& Apply(std::string_view filter);
    // The result of the last Apply (no label before the first).
    const std::vector<int>& Matches() const { return m_matches; }

private:
    std::string_view Key(int n) const
    {
        return std::string_view(m_keys).substr(m_offsets[size_t(n)], m_offsets[size_t(n) + 1] - m_offsets[size_t(n)]);
    }

    std::string m_keys;
    std::vector<uint32_t> m_offsets{0};  // key n is [m_offsets[n], m_offsets[n + 1])
    bool m_bApplied = false;
    std::string m_strFolded;  // the last filter, folded
    std::string m_strNext;    // the filter being applied, folded (kept for its capacity)
    std::vector<int> m_matches;
    std::vector<int> m_previous;
};
