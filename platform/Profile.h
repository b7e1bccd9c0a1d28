// The application's settings: integers and strings by section and entry, with defaults.
// Qt: platform/qt/QtProfile (QSettings); tests: tests/support/MemoryProfile.h.
#pragma once

#include <string>
#include <string_view>

class CProfile {
public:
    virtual ~CProfile() = default;
    virtual int GetProfileInt(std::string_view section, std::string_view entry, int nDefault) = 0;
    virtual bool WriteProfileInt(std::string_view section, std::string_view entry, int nValue) = 0;
    virtual std::string GetProfileString(std::string_view section, std::string_view entry,
                                         std::string_view strDefault) = 0;
    virtual bool WriteProfileString(std::string_view section, std::string_view entry, std::string_view value) = 0;
};

// The settings every part of the program reads and writes. Until the application installs its
// own, an empty in-memory store that forgets everything when the program ends.
CProfile& AfxGetProfile();
// Installs the application's settings (not owned; null goes back to the in-memory store).
void AfxSetProfile(CProfile* pProfile);
