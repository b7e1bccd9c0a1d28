// The application's settings store, and the in-memory one that stands in until it is installed.
#include "platform/Profile.h"

int CMemoryProfile::GetProfileInt(std::string_view section, std::string_view entry, int nDefault)
{
    // Looking up with find, not operator[], keeps a read from adding an entry to the map.
    auto it = m_ints.find(KeyOf(section, entry));
    return it == m_ints.end() ? nDefault : it->second;
}

bool CMemoryProfile::WriteProfileInt(std::string_view section, std::string_view entry, int nValue)
{
    m_ints[KeyOf(section, entry)] = nValue;
    return true;
}

std::string CMemoryProfile::GetProfileString(std::string_view section, std::string_view entry,
                                             std::string_view strDefault)
{
    auto it = m_strings.find(KeyOf(section, entry));
    return it == m_strings.end() ? std::string(strDefault) : it->second;
}

bool CMemoryProfile::WriteProfileString(std::string_view section, std::string_view entry, std::string_view value)
{
    m_strings[KeyOf(section, entry)] = std::string(value);
    return true;
}

int CProfile::GetProfileIntInRange(std::string_view section, std::string_view entry, int nDefault, int nMin,
                                   int nMax)
{
    const int nValue = GetProfileInt(section, entry, nDefault);
    // A value outside is not clamped: with the range 1 to 10 and default 4, a stored 50 gives 4,
    // not 10.
    return nValue < nMin || nValue > nMax ? nDefault : nValue;
}

namespace {

CProfile* g_pProfile = nullptr;

}  // namespace

CProfile& AfxGetProfile()
{
    static CMemoryProfile memory;
    // Settings written to the in-memory store are not carried over when another is installed, but
    // show again after a null one.
    return g_pProfile ? *g_pProfile : memory;
}

void AfxSetProfile(CProfile* pProfile)
{
    // Only the pointer is kept, so install null or another store before destroying this one.
    g_pProfile = pProfile;
}
