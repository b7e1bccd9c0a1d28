// The application's settings on QSettings: a section is a group, an entry a key in it, so
// "Colors"/"Keyword" is the key "Colors/Keyword". Integers (colours too, as 0x00BBGGRR values)
// are stored as integers, strings as UTF-8 text (bytes that are not UTF-8 as a byte array). As with a registry, every write goes to the
// file at once and every read sees the file as it is now, also when the user or another
// instance of the program changed it meanwhile.
#pragma once

#include "platform/Profile.h"

#include <QSettings>
#include <QString>

#include <memory>

class QtProfile : public CProfile {
public:
    // The user's settings of the program: organisation "Dovrel", application "Kestrix Editor",
    // in the native format (~/.config/Dovrel/Kestrix Editor.conf).
    QtProfile();
    // Settings kept in the file at path (tests, or a portable set-up).
    explicit QtProfile(const QString& path, QSettings::Format format = QSettings::IniFormat);
    ~QtProfile() override;

    // A stored integer: decimal, or hexadecimal with "0x" as a user may write a colour by hand.
    // A value that reads as neither gives the default.
    int GetProfileInt(std::string_view section, std::string_view entry, int nDefault) override;
    bool WriteProfileInt(std::string_view section, std::string_view entry, int nValue) override;
    std::string GetProfileString(std::string_view section, std::string_view entry,
                                 std::string_view strDefault) override;
    bool WriteProfileString(std::string_view section, std::string_view entry, std::string_view value) override;

    // Where the settings live.
    QString FileName() const { return m_pSettings->fileName(); }
    QSettings& Settings() { return *m_pSettings; }

private:
    // Writes what is pending; false when the file could not be written.
    bool Flush();

    std::unique_ptr<QSettings> m_pSettings;
};
