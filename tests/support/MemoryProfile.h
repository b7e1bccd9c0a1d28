// Settings kept in memory for tests, with every write open to inspection, and a scope that
// installs them as the program's settings.
#pragma once

#include "platform/Profile.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class CRecordingProfile : public CMemoryProfile {
public:
    bool WriteProfileInt(std::string_view section, std::string_view entry, int nValue) override
    {
        m_writes.push_back(std::string(section) + "/" + std::string(entry) + "=" + std::to_string(nValue));
        return CMemoryProfile::WriteProfileInt(section, entry, nValue);
    }
    bool WriteProfileString(std::string_view section, std::string_view entry, std::string_view value) override
    {
        m_writes.push_back(std::string(section) + "/" + std::string(entry) + "=\"" + std::string(value) + "\"");
        return CMemoryProfile::WriteProfileString(section, entry, value);
    }

    // The stored integer, or nothing when it was never written.
    std::optional<int> Int(std::string_view section, std::string_view entry) const
    {
        auto it = m_ints.find(KeyOf(section, entry));
        return it == m_ints.end() ? std::nullopt : std::optional<int>(it->second);
    }
    std::vector<std::string> TakeWrites() { return std::exchange(m_writes, {}); }

    // Every write in order: "Section/Entry=123" or "Section/Entry=\"text\"".
    std::vector<std::string> m_writes;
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
