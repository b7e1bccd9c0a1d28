// The settings on QSettings: values survive a new settings object on the same file, sections
// are groups, integers stay integers, hand-written values are read, and the program's own
// settings live where the desktop keeps them.
#include "platform/qt/QtProfile.h"

#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QSettings>

#include <memory>
#include <optional>
#include <string>

namespace {

// Every settings file that the GUI tests could open by the program's names (native or INI,
// user or system scope) lies in a temporary folder for the whole run, so that no test reaches
// the user's real settings.
class CSettingsSandbox : public testing::Environment {
public:
    void SetUp() override
    {
        m_pDir = std::make_unique<CTempDir>();
        ASSERT_TRUE(m_pDir->IsValid());
        const QString user = QString::fromStdString(*m_pDir / "user");
        const QString system = QString::fromStdString(*m_pDir / "system");
        for (QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat}) {
            QSettings::setPath(format, QSettings::UserScope, user);
            QSettings::setPath(format, QSettings::SystemScope, system);
        }
        s_userPath = user;
    }
    void TearDown() override { m_pDir.reset(); }

    static QString s_userPath;

private:
    std::unique_ptr<CTempDir> m_pDir;
};

QString CSettingsSandbox::s_userPath;

testing::Environment* const g_pSandbox = testing::AddGlobalTestEnvironment(new CSettingsSandbox);

class QtProfileFormat : public testing::TestWithParam<QSettings::Format> {
protected:
    void SetUp() override { ASSERT_TRUE(dir.IsValid()); }
    QString Path() const { return QString::fromStdString(dir / "settings.conf"); }

    CTempDir dir;
};

TEST_P(QtProfileFormat, ValuesSurviveANewSettingsObjectOnTheSameFile)
{
    {
        QtProfile profile(Path(), GetParam());
        EXPECT_TRUE(profile.WriteProfileInt("Settings", "BSASOL", 1));
        EXPECT_TRUE(profile.WriteProfileInt("Colors", "Keyword", 0xFF0000));
        EXPECT_TRUE(profile.WriteProfileInt("Default Font", "Size", -90));
        EXPECT_TRUE(profile.WriteProfileString("Default Font", "FaceName", "Liberation Mono"));
        EXPECT_TRUE(profile.WriteProfileString("Recent File List", "File1", "/tmp/m\xC3\xBCll er/ro m.kas"));
        EXPECT_TRUE(profile.WriteProfileString("Recent File List", "File2", ""));
    }
    QtProfile restarted(Path(), GetParam());
    EXPECT_EQ(restarted.GetProfileInt("Settings", "BSASOL", 0), 1);
    EXPECT_EQ(restarted.GetProfileInt("Colors", "Keyword", 0), 0xFF0000);
    EXPECT_EQ(restarted.GetProfileInt("Default Font", "Size", 140), -90);
    EXPECT_EQ(restarted.GetProfileString("Default Font", "FaceName", "Courier New"), "Liberation Mono");
    EXPECT_EQ(restarted.GetProfileString("Recent File List", "File1", ""), "/tmp/m\xC3\xBCll er/ro m.kas");
    EXPECT_EQ(restarted.GetProfileString("Recent File List", "File2", "none"), "");
    // What was never written gives the default, also beside values of the same section.
    EXPECT_EQ(restarted.GetProfileInt("Colors", "Comment", 0x808080), 0x808080);
    EXPECT_EQ(restarted.GetProfileString("Recent File List", "File3", "none"), "none");
    EXPECT_EQ(restarted.GetProfileInt("Keyword", "Colors", 7), 7) << "section and entry are not interchangeable";
}

TEST_P(QtProfileFormat, ReadsSeeTheFileAsAnotherProgramLeftIt)
{
    QtProfile program(Path(), GetParam());
    EXPECT_TRUE(program.WriteProfileInt("Colors", "Keyword", 0xFF0000));
    EXPECT_EQ(program.GetProfileInt("Colors", "Keyword", 0), 0xFF0000);

    // The user edits the file by hand while the program runs.
    ASSERT_TRUE(WriteFileBytes(Path().toStdString(), "[Colors]\nKeyword=255\n\n[Default%20Font]\nFaceName=DejaVu Sans Mono\n"));

    EXPECT_EQ(program.GetProfileInt("Colors", "Keyword", 0), 255);
    EXPECT_EQ(program.GetProfileString("Default Font", "FaceName", "Courier New"), "DejaVu Sans Mono");
    // A write keeps what the user wrote beside it.
    EXPECT_TRUE(program.WriteProfileInt("Settings", "BSASOL", 1));
    EXPECT_EQ(QtProfile(Path(), GetParam()).GetProfileInt("Colors", "Keyword", 0), 255);
}

// A file name in Latin-1 ("caf\xE9") is no UTF-8: stored as text it would come back with U+FFFD
// and name another file. UTF-8 text stays text that a user can read and edit in the file.
TEST_P(QtProfileFormat, StringsThatAreNotUtf8ComeBackByteForByte)
{
    const std::string latin1 = "/srv/caf\xE9 \xFF.kas";
    {
        QtProfile profile(Path(), GetParam());
        ASSERT_TRUE(profile.WriteProfileString("Recent File List", "File1", latin1));
        ASSERT_TRUE(profile.WriteProfileString("Recent File List", "File2", "/srv/caf\xC3\xA9.kas"));
    }
    QtProfile restarted(Path(), GetParam());
    EXPECT_EQ(restarted.GetProfileString("Recent File List", "File1", ""), latin1);
    EXPECT_EQ(restarted.GetProfileString("Recent File List", "File2", ""), "/srv/caf\xC3\xA9.kas");
    const std::string file = ReadFileBytes(Path().toStdString());
    EXPECT_NE(file.find("File2=/srv/caf\xC3\xA9.kas"), std::string::npos) << file;
}

INSTANTIATE_TEST_SUITE_P(Formats, QtProfileFormat, testing::Values(QSettings::IniFormat, QSettings::NativeFormat),
                         [](const testing::TestParamInfo<QSettings::Format>& info) {
                             return info.param == QSettings::IniFormat ? std::string("Ini") : std::string("Native");
                         });

TEST(QtProfile, SectionsAreGroupsAndColoursAreStoredAsIntegers)
{
    CTempDir dir;
    ASSERT_TRUE(dir.IsValid());
    const std::string path = dir / "settings.conf";
    {
        QtProfile profile(QString::fromStdString(path));
        profile.WriteProfileInt("Colors", "Keyword", 0xFF0000);
        profile.WriteProfileInt("Default Font", "Size", 140);
        profile.WriteProfileString("Recent File List", "File1", "/src/main.kas");
    }
    // Any other reader of the file finds the same groups, keys and numbers.
    QSettings plain(QString::fromStdString(path), QSettings::IniFormat);
    EXPECT_EQ(plain.childGroups(), QStringList({"Colors", "Default Font", "Recent File List"}));
    EXPECT_EQ(plain.value("Colors/Keyword").toString(), QStringLiteral("16711680"));
    EXPECT_EQ(plain.value("Default Font/Size").toString(), QStringLiteral("140"));
    EXPECT_EQ(plain.value("Recent File List/File1").toString(), QStringLiteral("/src/main.kas"));

    const std::string text = ReadFileBytes(path);
    EXPECT_NE(text.find("[Colors]\nKeyword=16711680\n"), std::string::npos) << text;
}

struct HandWritten {
    const char* pszLine;  // as the user wrote it under [Colors]
    std::optional<int> value;
};

TEST(QtProfile, ReadsIntegersAsAUserWritesThemAndFallsBackOnAnythingElse)
{
    const HandWritten kCases[] = {
        {"Keyword=255", 255},
        {"Keyword=0x0000FF", 0x0000FF},
        {"Keyword=0XC08000", 0xC08000},
        {"Keyword= 42 ", 42},
        {"Keyword=-1", -1},
        {"Keyword=0xFFFFFFFF", -1},
        {"Keyword=4294967295", -1},
        {"Keyword=4294967296", std::nullopt},
        {"Keyword=blue", std::nullopt},
        {"Keyword=0x", std::nullopt},
        {"Keyword=", std::nullopt},
    };
    CTempDir dir;
    ASSERT_TRUE(dir.IsValid());
    int nCase = 0;
    for (const HandWritten& c : kCases) {
        SCOPED_TRACE(c.pszLine);
        // A file of its own for each case: QSettings tells a changed file by its size and time.
        const std::string path = dir / ("hand" + std::to_string(++nCase) + ".conf");
        ASSERT_TRUE(WriteFileBytes(path, std::string("[Colors]\n") + c.pszLine + "\n"));
        QtProfile profile(QString::fromStdString(path));
        EXPECT_EQ(profile.GetProfileInt("Colors", "Keyword", 0x123456), c.value.value_or(0x123456));
    }
}

TEST(QtProfile, ProgramSettingsAreTheOrganisationsFileForTheProgram)
{
    ASSERT_FALSE(CSettingsSandbox::s_userPath.isEmpty());
    const QString expected = CSettingsSandbox::s_userPath + QStringLiteral("/Dovrel/Kestrix Editor.conf");
    QFile::remove(expected);
    {
        QtProfile profile;
        EXPECT_EQ(QFileInfo(profile.FileName()).absoluteFilePath(), QFileInfo(expected).absoluteFilePath());
        EXPECT_EQ(profile.Settings().format(), QSettings::NativeFormat);
        EXPECT_TRUE(profile.WriteProfileInt("Settings", "BSASOL", 1));
    }
    EXPECT_TRUE(QFileInfo::exists(expected));
    EXPECT_EQ(QtProfile().GetProfileInt("Settings", "BSASOL", 0), 1);
    QFile::remove(expected);
}

TEST(QtProfile, WriteThatCannotReachTheFileReportsFailure)
{
    CTempDir dir;
    ASSERT_TRUE(dir.IsValid());
    // The folder of the settings file is a plain file, which no user (root neither) can get past.
    ASSERT_TRUE(WriteFileBytes(dir / "blocker", "x"));
    QtProfile profile(QString::fromStdString(dir / "blocker/settings.conf"));
    EXPECT_FALSE(profile.WriteProfileInt("Settings", "BSASOL", 1));
    EXPECT_FALSE(profile.WriteProfileString("Default Font", "FaceName", "Courier New"));
    EXPECT_EQ(ReadFileBytes(dir / "blocker"), "x");
}

}  // namespace
