// Filtering the Go to Label list: keys folded once when the labels are added, each filter folded
// once per key typed, and the matches narrowed in place while the filter grows.
#include "editor/dialogs/LabelFilter.h"

#include "z80/ByteRules.h"

#include <algorithm>
#include <numeric>

namespace {

void AppendFolded(std::string& out, std::string_view text)
{
    const size_t nAt = out.size();
    out.resize(nAt + text.size());
    std::transform(text.begin(), text.end(), out.begin() + std::ptrdiff_t(nAt), AsciiLower);
}

}  // namespace

void CLabelFilter::Reserve(size_t nLabels, size_t nBytes)
{
    m_offsets.reserve(nLabels + 1);
    m_keys.reserve(nBytes);
}

void CLabelFilter::Add(std::string_view scope, std::string_view name)
{
    AppendFolded(m_keys, scope);
    AppendFolded(m_keys, name);
    m_offsets.push_back(uint32_t(m_keys.size()));
    m_bApplied = false;
}

const std::vector<int>& CLabelFilter::Apply(std::string_view filter)
{
    m_strNext.clear();
    AppendFolded(m_strNext, filter);
    const bool bNarrower = m_bApplied && m_strNext.find(m_strFolded) != std::string::npos;
    m_strFolded.swap(m_strNext);
    m_bApplied = true;
    const std::string_view part(m_strFolded);
    if (bNarrower) {
        m_previous.swap(m_matches);
        m_matches.clear();
        for (const int n : m_previous)
            if (Key(n).find(part) != std::string_view::npos)
                m_matches.push_back(n);
        return m_matches;
    }
    if (part.empty()) {
        m_matches.resize(size_t(Count()));
        std::iota(m_matches.begin(), m_matches.end(), 0);
        return m_matches;
    }
    m_matches.clear();
    for (int n = 0; n < Count(); ++n)
        if (Key(n).find(part) != std::string_view::npos)
            m_matches.push_back(n);
    return m_matches;
}
