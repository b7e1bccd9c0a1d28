// The application's settings: integers and strings by section and entry, with defaults.
// Qt: platform/qt/QtProfile (QSettings); in memory: CMemoryProfile below.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <utility>

class CProfile {
public:
    virtual ~CProfile() = default;
    virtual int GetProfileInt(std::string_view section, std::string_view entry, int nDefault) = 0;
    virtual bool WriteProfileInt(std::string_view section, std::string_view entry, int nValue) = 0;
    virtual std::string GetProfileString(std::string_view section, std::string_view entry,
                                         std::string_view strDefault) = 0;
    virtual bool WriteProfileString(std::string_view section, std::string_view entry, std::string_view value) = 0;

    // A stored integer that must lie in [nMin, nMax] (nDefault among them): a value outside,
    // or one that does not read as an integer, gives the default, so that a setting edited by
    // hand or left by another version never reaches the code that uses it. Every integer
    // setting is read through here with the range its user can take.
    // (A flag needs no range: as in a registry, any integer other than 0 sets it.)
    int GetProfileIntInRange(std::string_view section, std::string_view entry, int nDefault, int nMin, int nMax);
};

// Settings kept in memory: what stands in until the application installs its own store, and
// what tests inspect.
class CMemoryProfile : public CProfile {
public:
    using Key = std::pair<std::string, std::string>;  // section, entry

    int GetProfileInt(std::string_view section, std::string_view entry, int nDefault) override;
    bool WriteProfileInt(std::string_view section, std::string_view entry, int nValue) override;
    std::string GetProfileString(std::string_view section, std::string_view entry,
                                 std::string_view strDefault) override;
    bool WriteProfileString(std::string_view section, std::string_view entry, std::string_view value) override;

    std::map<Key, int> m_ints;
    std::map<Key, std::string> m_strings;

protected:
    static Key KeyOf(std::string_view section, std::string_view entry)
    {
        return {std::string(section), std::string(entry)};
    }
};

// The settings every part of the program reads and writes. Until the application installs its
// own, an empty in-memory store that forgets everything when the program ends.
CProfile& AfxGetProfile();
// Installs the application's settings (not owned; null goes back to the in-memory store).
void AfxSetProfile(CProfile* pProfile);
