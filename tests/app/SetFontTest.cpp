// Set Font: the dialog starts from the fixed-pitch face the stored face is drawn in and the stored
// size, the choice is stored as a fixed-pitch face name and tenths of a point, documents opened
// afterwards get it and open ones keep theirs.
// The font is chosen through the main window's chooser, in place of the modal dialog.
#include "tests/app/AppHarness.h"

#include "res/Resource.h"
#include "tests/support/CaseName.h"

#include <QFontInfo>
#include <QSettings>

#include <optional>

namespace {

using kxtest::PrintTo;

class SetFontTest : public AppTest {
protected:
    // Chooses this font (or cancels) when the command asks, remembering what it was shown.
    void ChooseFont(std::optional<QFont> font)
    {
        m_h.Frame().SetFontChooser([this, font](const QFont& initial, QWidget*) {
            m_shown.push_back(initial);
            return font;
        });
    }
    QVariant Stored(const char* pszEntry)
    {
        QSettings settings(m_h.SettingsFile(), QSettings::IniFormat);
        return settings.value(QStringLiteral("Default Font/") + QLatin1String(pszEntry));
    }

    std::vector<QFont> m_shown;
};

// "Courier New" is not installed here: the dialog opens on the fixed-pitch family the text is
// drawn in for it, never on the proportional face fontconfig would substitute.
TEST_F(SetFontTest, TheDialogStartsAtTheFixedPitchFaceOfCourierNew14PointsAndCancelWritesNothing)
{
    ASSERT_TRUE(m_h.Start());
    ChooseFont(std::nullopt);
    ASSERT_TRUE(m_h.Frame().ExecuteCommand(CMD_SET_FONT));
    ASSERT_EQ(m_shown.size(), 1u);
    EXPECT_TRUE(QFontInfo(m_shown[0]).fixedPitch()) << m_shown[0].family().toStdString();
    EXPECT_EQ(m_shown[0].family(), "Liberation Mono");
    EXPECT_EQ(m_shown[0].pointSize(), 14);
    EXPECT_FALSE(Stored("FaceName").isValid());
    EXPECT_FALSE(Stored("Size").isValid());
}

// OK on the preselected font stores the family the dialog showed, so the settings name the
// face the text is drawn in.
TEST_F(SetFontTest, OkWithoutChangesStoresTheShownFixedPitchFace)
{
    ASSERT_TRUE(m_h.Start());
    m_h.Frame().SetFontChooser([](const QFont& initial, QWidget*) { return std::optional<QFont>(initial); });
    ASSERT_TRUE(m_h.Frame().ExecuteCommand(CMD_SET_FONT));
    EXPECT_EQ(Stored("FaceName").toString(), "Liberation Mono");
    EXPECT_EQ(Stored("Size").toInt(), 140);
}

TEST_F(SetFontTest, TheDialogStartsFromTheStoredFont)
{
    ASSERT_TRUE(m_h.Start());
    m_h.Profile().WriteProfileString("Default Font", "FaceName", "DejaVu Sans Mono");
    m_h.Profile().WriteProfileInt("Default Font", "Size", 125);
    ChooseFont(std::nullopt);
    ASSERT_TRUE(m_h.Frame().ExecuteCommand(CMD_SET_FONT));
    ASSERT_EQ(m_shown.size(), 1u);
    EXPECT_EQ(m_shown[0].family(), "DejaVu Sans Mono");
    // Whole points.
    EXPECT_EQ(m_shown[0].pointSize(), 12);
}

TEST_F(SetFontTest, AStoredFaceThatIsMissingOrProportionalOpensOnAFixedPitchFace)
{
    ASSERT_TRUE(m_h.Start());
    ChooseFont(std::nullopt);
    for (const char* pszFace : {"No Such Face Installed Anywhere Here", "DejaVu Sans"}) {
        m_h.Profile().WriteProfileString("Default Font", "FaceName", pszFace);
        ASSERT_TRUE(m_h.Frame().ExecuteCommand(CMD_SET_FONT));
        ASSERT_FALSE(m_shown.empty());
        EXPECT_TRUE(QFontInfo(m_shown.back()).fixedPitch()) << pszFace;
        EXPECT_EQ(m_shown.back().family(), "Liberation Mono") << pszFace;
    }
}

struct ChosenFontCase {
    const char* pszName;
    QFont font;
    const char* pszFace;
    int nTenths;
};

class ChosenFontTest : public testing::TestWithParam<ChosenFontCase> {
protected:
    CAppHarness m_h;
};

TEST_P(ChosenFontTest, StoresTheFaceAndTheSizeInTenthsOfAPoint)
{
    const ChosenFontCase& c = GetParam();
    ASSERT_TRUE(m_h.Start());
    m_h.Frame().SetFontChooser([&c](const QFont&, QWidget*) { return std::optional<QFont>(c.font); });
    ASSERT_TRUE(m_h.Frame().ExecuteCommand(CMD_SET_FONT));
    EXPECT_EQ(m_h.Profile().GetProfileString("Default Font", "FaceName", "?"), c.pszFace);
    EXPECT_EQ(m_h.Profile().GetProfileInt("Default Font", "Size", -1), c.nTenths);
}

QFont BoldItalic(const char* pszFace, int nPoints)
{
    QFont font(QString::fromLatin1(pszFace), nPoints);
    font.setBold(true);
    font.setItalic(true);
    font.setUnderline(true);
    return font;
}

QFont HalfPoints(const char* pszFace, double dPoints)
{
    QFont font(QString::fromLatin1(pszFace));
    font.setPointSizeF(dPoints);
    return font;
}

INSTANTIATE_TEST_SUITE_P(
    Fonts, ChosenFontTest,
    testing::Values(ChosenFontCase{"ten_points", QFont("Liberation Mono", 10), "Liberation Mono", 100},
                    ChosenFontCase{"half_points", HalfPoints("DejaVu Sans Mono", 10.5), "DejaVu Sans Mono", 105},
                    // Style and effects are not kept, only face and size.
                    ChosenFontCase{"styled", BoldItalic("Liberation Mono", 18), "Liberation Mono", 180},
                    // A face that would draw proportional glyphs in the cells is stored as
                    // the fixed-pitch family the text would be drawn in instead.
                    ChosenFontCase{"proportional", QFont("DejaVu Sans", 12), "Liberation Mono", 120},
                    ChosenFontCase{"missing", QFont("No Such Face", 11), "Liberation Mono", 110}),
    [](const testing::TestParamInfo<ChosenFontCase>& info) { return info.param.pszName; });

TEST_F(SetFontTest, DocumentsOpenedAfterwardsGetTheNewFontAndOpenOnesKeepTheirs)
{
    const std::string path = m_h.MakeFile("later.kas", "\tnop\n");
    ASSERT_TRUE(m_h.Start());
    CChildFrame* pOldFrame = m_h.ActiveFrame();
    CSampleDoc* pOldDoc = m_h.ActiveDocument();
    ASSERT_EQ(pOldFrame->GetActiveView()->GetViewFont().lfHeight, 16);

    ChooseFont(QFont("Liberation Mono", 10));
    ASSERT_TRUE(m_h.Frame().ExecuteCommand(CMD_SET_FONT));
    EXPECT_EQ(Stored("FaceName").toString(), "Liberation Mono");
    EXPECT_EQ(Stored("Size").toInt(), 100);

    ASSERT_NE(m_h.App().OpenDocumentFile(QString::fromStdString(path)), nullptr);
    m_h.Idle();
    const LOGFONT& lfNew = m_h.ActiveView()->GetViewFont();
    EXPECT_EQ(lfNew.lfHeight, 10);
    EXPECT_STREQ(lfNew.lfFaceName, "Liberation Mono");
    EXPECT_EQ(lfNew.lfCharSet, 204);

    // The window that was open, and a new window on its document, keep the old font.
    EXPECT_EQ(pOldFrame->GetActiveView()->GetViewFont().lfHeight, 16);
    EXPECT_STREQ(pOldFrame->GetActiveView()->GetViewFont().lfFaceName, "Courier New");
    m_h.Frame().ActivateFrame(pOldFrame);
    ASSERT_TRUE(m_h.Frame().ExecuteCommand(ID_WINDOW_NEW));
    m_h.Idle();
    EXPECT_EQ(m_h.ActiveDocument(), pOldDoc);
    EXPECT_EQ(m_h.ActiveView()->GetViewFont().lfHeight, 16);

    // A new document gets the new font as well.
    ASSERT_TRUE(m_h.Frame().ExecuteCommand(ID_FILE_NEW));
    EXPECT_EQ(m_h.ActiveView()->GetViewFont().lfHeight, 10);
}

TEST_F(SetFontTest, WorksWithoutADocument)
{
    ASSERT_TRUE(m_h.Start());
    m_h.ActiveFrame()->close();
    m_h.Idle();
    ChooseFont(QFont("DejaVu Sans Mono", 12));
    ASSERT_TRUE(m_h.Frame().ExecuteCommand(CMD_SET_FONT));
    EXPECT_EQ(Stored("Size").toInt(), 120);
}

}  // namespace
