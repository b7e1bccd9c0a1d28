// Settings edited by hand or left by another version: an integer outside the range its user can
// take, or one that does not read as an integer, is taken as not set. Checked on the settings
// file as QSettings reads it, and through the program's start, where the default is what is
// drawn and what is written back.
#include "tests/app/AppHarness.h"

#include "editor/colors/ColorRun.h"
#include "res/Resource.h"
#include "tests/support/CaseName.h"
#include "tests/support/TempDir.h"

#include <QSettings>

#include <optional>

namespace {

using kxtest::PrintTo;

// The same text for each kind of setting, as a user would write it by hand.
std::string SettingsText(const std::string& value)
{
    return "[Default Font]\nSize=" + value + "\n[Colors]\nComment=" + value + "\n[PageSetup]\nLeftMargin=" + value +
           "\n";
}

// ---- The checked read on the settings file -------------------------------------------------

// What each kind of integer setting gives for a stored text; nullopt: the default.
struct RangeCase {
    const char* pszName;
    const char* pszStored;
    std::optional<int> fontSize;  // tenths of a point, 1 to 1638
    std::optional<int> colour;    // 0x00BBGGRR
    std::optional<int> margin;    // hundredths of a millimetre, 0 to 1 m
};

class SettingsRangeTest : public testing::TestWithParam<RangeCase> {};

TEST_P(SettingsRangeTest, AValueOutOfItsRangeOrUnreadableGivesTheDefault)
{
    const RangeCase& c = GetParam();
    CTempDir dir;
    ASSERT_TRUE(dir.IsValid());
    const std::string path = dir / "settings.ini";
    ASSERT_TRUE(WriteFileBytes(path, SettingsText(c.pszStored)));
    QtProfile profile(QString::fromStdString(path), QSettings::IniFormat);
    EXPECT_EQ(profile.GetProfileIntInRange("Default Font", "Size", 160, 1, 1638), c.fontSize.value_or(160));
    EXPECT_EQ(profile.GetProfileIntInRange("Colors", "Comment", 0x808080, 0, 0xFFFFFF), c.colour.value_or(0x808080));
    EXPECT_EQ(profile.GetProfileIntInRange("PageSetup", "LeftMargin", 1000, 0, 100000), c.margin.value_or(1000));
}

INSTANTIATE_TEST_SUITE_P(
    StoredTexts, SettingsRangeTest,
    testing::Values(RangeCase{"minus_50", "-50", {}, {}, {}},
                    RangeCase{"zero", "0", {}, 0, 0},
                    RangeCase{"one", "1", 1, 1, 1},
                    RangeCase{"largest_font_size", "1638", 1638, 1638, 1638},
                    RangeCase{"past_the_largest_font_size", "1639", {}, 1639, 1639},
                    RangeCase{"int_max", "2147483647", {}, {}, {}},
                    RangeCase{"minus_int_max", "-2147483647", {}, {}, {}},
                    RangeCase{"white", "0xFFFFFF", {}, 0xFFFFFF, {}},
                    RangeCase{"past_white", "16777216", {}, {}, {}},
                    RangeCase{"minus_one_as_unsigned", "0xFFFFFFFF", {}, {}, {}},
                    RangeCase{"largest_margin", "100000", {}, 100000, 100000},
                    RangeCase{"past_the_largest_margin", "100001", {}, 100001, {}},
                    RangeCase{"letters", "abc", {}, {}, {}},
                    RangeCase{"empty", "", {}, {}, {}}),
    [](const testing::TestParamInfo<RangeCase>& info) { return std::string(info.param.pszName); });

// ---- Through the program's start -----------------------------------------------------------

// What a view shows after the start for one stored text in the font size and the comment
// colour, and what the dialog of Set Font opens on.
struct StartCase {
    const char* pszName;
    const char* pszStored;
    int nFontHeight;  // the view's cell height: the size's tenth
    int nDialogPoints;
    COLORREF clrComment;
};

class SettingsAtStartTest : public AppTest, public testing::WithParamInterface<StartCase> {};

TEST_P(SettingsAtStartTest, TheViewDrawsWithTheDefaultAndWritesTheDefaultBack)
{
    const StartCase& c = GetParam();
    ASSERT_TRUE(WriteFileBytes(m_h.SettingsPath(), SettingsText(c.pszStored)));
    const std::string path = m_h.MakeFile("a.kas", "; note\r\n");
    ASSERT_TRUE(m_h.Start({QString::fromStdString(path)}));
    CPaneView* pView = m_h.ActiveView();
    ASSERT_NE(pView, nullptr);
    EXPECT_EQ(pView->GetViewFont().lfHeight, c.nFontHeight);
    EXPECT_EQ(pView->ColorFor(CI_COMMENT), c.clrComment);
    EXPECT_EQ(m_h.Profile().GetProfileInt("Colors", "Comment", -1), int(c.clrComment)) << "written back";

    std::optional<int> shownPoints;
    m_h.Frame().SetFontChooser([&shownPoints](const QFont& initial, QWidget*) {
        shownPoints = initial.pointSize();
        return std::optional<QFont>();
    });
    ASSERT_TRUE(m_h.Frame().ExecuteCommand(CMD_SET_FONT));
    EXPECT_EQ(shownPoints, c.nDialogPoints);
}

INSTANTIATE_TEST_SUITE_P(
    StoredTexts, SettingsAtStartTest,
    testing::Values(StartCase{"minus_50", "-50", 16, 14, 0x808080},
                    StartCase{"zero", "0", 16, 14, 0x000000},
                    StartCase{"one", "1", 0, 1, 0x000001},
                    StartCase{"largest_font_size", "1638", 163, 163, 1638},
                    StartCase{"past_the_largest_font_size", "1639", 16, 14, 1639},
                    StartCase{"int_max", "2147483647", 16, 14, 0x808080},
                    StartCase{"minus_int_max", "-2147483647", 16, 14, 0x808080},
                    StartCase{"past_white", "16777216", 16, 14, 0x808080},
                    StartCase{"letters", "abc", 16, 14, 0x808080},
                    StartCase{"empty", "", 16, 14, 0x808080}),
    [](const testing::TestParamInfo<StartCase>& info) { return std::string(info.param.pszName); });

// A size chosen beyond what the text can be drawn in is stored as the largest there is, so that
// it is not read back as not set.
TEST_F(AppTest, SetFontStoresAHugeChoiceAsTheLargestSize)
{
    ASSERT_TRUE(m_h.Start());
    m_h.Frame().SetFontChooser([](const QFont& initial, QWidget*) {
        QFont huge = initial;
        huge.setPointSize(500);
        return std::optional<QFont>(huge);
    });
    ASSERT_TRUE(m_h.Frame().ExecuteCommand(CMD_SET_FONT));
    EXPECT_EQ(m_h.Profile().GetProfileInt("Default Font", "Size", 0), 1638);
}

}  // namespace
