// The application's settings store, and the in-memory one that stands in until it is installed.
#include "platform/Profile.h"

#include <map>

namespace {

class CMemoryProfile final : public CProfile {
public:
    int GetProfileInt(std::string_view section, std::string_view entry, int nDefault) override
    {
        auto it = m_ints.find(Key(section, entry));
        return it == m_ints.end() ? nDefault : it->second;
    }
    bool WriteProfileInt(std::string_view section, std::string_view entry, int nValue) override
    {
        m_ints[Key(section, entry)] = nValue;
        return true;
    }
    std::string GetProfileString(std::string_view section, std::string_view entry,
                                 std::string_view strDefault) override
    {
        auto it = m_strings.find(Key(section, entry));
        return it == m_strings.end() ? std::string(strDefault) : it->second;
    }
    bool WriteProfileString(std::string_view section, std::string_view entry, std::string_view value) override
    {
        m_strings[Key(section, entry)] = std::string(value);
        return true;
    }

private:
    static std::string Key(std::string_view section, std::string_view entry)
    {
        return std::string(section) + '\n' + std::string(entry);
    }
    std::map<std::string, int> m_ints;
    std::map<std::string, std::string> m_strings;
};

CProfile* g_pProfile = nullptr;

}  // namespace

CProfile& AfxGetProfile()
{
    static CMemoryProfile memory;
    return g_pProfile ? *g_pProfile : memory;
}

void AfxSetProfile(CProfile* pProfile)
{
    g_pProfile = pProfile;
}
