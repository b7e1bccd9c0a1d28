// Settings kept in memory for tests, with every stored value and every write open to
// inspection, and a scope that installs them as the program's settings.
#pragma once

#include "platform/Profile.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class CMemoryProfile : public CProfile {
public:
    using Key = std::pair<std::string, std::string>;  // section, entry

    int GetProfileInt(std::string_view section, std::string_view entry, int nDefault) override
    {
        auto it = m_ints.find(KeyOf(section, entry));
        return it == m_ints.end() ? nDefault : it->second;
    }
    bool WriteProfileInt(std::string_view section, std::string_view entry, int nValue) override
    {
        m_ints[KeyOf(section, entry)] = nValue;
        m_writes.push_back(std::string(section) + "/" + std::string(entry) + "=" + std::to_string(nValue));
        return true;
    }
    std::string GetProfileString(std::string_view section, std::string_view entry,
                                 std::string_view strDefault) override
    {
        auto it = m_strings.find(KeyOf(section, entry));
        return it == m_strings.end() ? std::string(strDefault) : it->second;
    }
    bool WriteProfileString(std::string_view section, std::string_view entry, std::string_view value) override
    {
        m_strings[KeyOf(section, entry)] = std::string(value);
        m_writes.push_back(std::string(section) + "/" + std::string(entry) + "=\"" + std::string(value) + "\"");
        return true;
    }

    // The stored integer, or nothing when it was never written.
    std::optional<int> Int(std::string_view section, std::string_view entry) const
    {
        auto it = m_ints.find(KeyOf(section, entry));
        return it == m_ints.end() ? std::nullopt : std::optional<int>(it->second);
    }
    std::vector<std::string> TakeWrites() { return std::exchange(m_writes, {}); }

    std::map<Key, int> m_ints;
    std::map<Key, std::string> m_strings;
    // Every write in order: "Section/Entry=123" or "Section/Entry=\"text\"".
    std::vector<std::string> m_writes;

private:
    static Key KeyOf(std::string_view section, std::string_view entry)
    {
        return {std::string(section), std::string(entry)};
    }
};

// Installs a settings store with AfxSetProfile for the scope's life, then puts back the one
// that was there.
class CProfileScope {
public:
    explicit CProfileScope(CProfile& profile) : m_pPrevious(&AfxGetProfile()) { AfxSetProfile(&profile); }
    ~CProfileScope() { AfxSetProfile(m_pPrevious); }
    CProfileScope(const CProfileScope&) = delete;
    CProfileScope& operator=(const CProfileScope&) = delete;

private:
    CProfile* m_pPrevious;
};
