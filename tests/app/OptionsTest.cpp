// Tools > Options: the values it shows come from the settings, OK stores them and the open
// windows take them at once, Cancel changes nothing, and a value the program could not use is
// refused with a message and nothing stored. The dialog is filled by the test, not shown.
#include "tests/app/AppHarness.h"

#include "app/OptionsDlg.h"
#include "app/Zoom.h"
#include "res/Resource.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>

#include <fstream>
#include <functional>
#include <sstream>

namespace {

std::string FileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void Choose(QComboBox* pBox, const char* pszValue)
{
    ASSERT_NE(pBox, nullptr);
    const int nIndex = pBox->findData(QString::fromLatin1(pszValue));
    ASSERT_GE(nIndex, 0) << pszValue;
    pBox->setCurrentIndex(nIndex);
}

class OptionsTest : public AppTest {
protected:
    void StartWith(const std::string& strName, const std::string& strText)
    {
        m_path = m_h.MakeFile(strName, strText);
        ASSERT_TRUE(m_h.Start(std::vector<std::string>{m_path}));
        ASSERT_NE(m_h.ActiveView(), nullptr);

    }
    // Runs Options with the dialog filled by fill; then OK (true) or Cancel.
    void RunOptions(const std::function<void(COptionsDlg&)>& fill, bool bOk)
    {
        bool bRan = false;
        m_h.Frame().SetOptionsRunner([&](COptionsDlg& dlg) {
            bRan = true;
            fill(dlg);
            if (!bOk) {
                dlg.reject();
                return false;
            }
            dlg.TryAccept();
            return dlg.result() == QDialog::Accepted;
        });
        ASSERT_TRUE(m_h.Frame().ExecuteCommand(CMD_OPTIONS));
        EXPECT_TRUE(bRan);
        m_h.Idle();

    }
    QVariant Stored(const char* pszKey) { return QSettings(m_h.SettingsFile(), QSettings::IniFormat).value(pszKey); }

    std::string m_path;
};

// Every value at once, with the font dialog answered by the test: stored where the program
// reads it, and the open windows use the font and the dialect at once.
TEST_F(OptionsTest, OkStoresEveryValueAndTheOpenWindowsTakeThemAtOnce)
{
    StartWith("prog.asm", "\tLD A,1\n\tret\n");
    ASSERT_EQ(m_h.ActiveDocument()->GetDialect(), Z80Dialect::Common);
    ASSERT_TRUE(m_h.Frame().ExecuteCommand(CMD_ZOOM_IN));
    m_h.Frame().SetFontChooser(
        [](const QFont&, QWidget*) { return std::optional<QFont>(QFont("DejaVu Sans Mono", 10)); });
    RunOptions(
        [](COptionsDlg& dlg) {
            dlg.AssemblerEdit()->setText(QStringLiteral("pasmo --bin %f %o"));
            dlg.TimeLimitEdit()->setText(QStringLiteral(" 45 "));
            dlg.FontButton()->click();
            EXPECT_EQ(dlg.FontLabel()->text(), QStringLiteral("DejaVu Sans Mono, 10 pt"));
            Choose(dlg.DialectBox("asm"), "kas");
            Choose(dlg.DialectBox("none"), "kas");
            dlg.OtherExtensionEdit()->setText(QStringLiteral(".Z8A"));
            Choose(dlg.OtherDialectBox(), "kas");
            Choose(dlg.EncodingBox(), "8-bit");
            dlg.RestoreBox()->setChecked(false);
        },
        true);
    EXPECT_EQ(Stored("Tools/Assembler").toString(), "pasmo --bin %f %o");
    EXPECT_EQ(Stored("Tools/AssembleTimeLimit").toInt(), 45);
    EXPECT_EQ(Stored("Default Font/FaceName").toString(), "DejaVu Sans Mono");
    EXPECT_EQ(Stored("Default Font/Size").toInt(), 100);
    EXPECT_EQ(Stored("Dialects/asm").toString(), "kas");
    EXPECT_EQ(Stored("Dialects/none").toString(), "kas");
    EXPECT_EQ(Stored("Dialects/z80").toString(), "z80");
    EXPECT_EQ(Stored("Dialects/z8a").toString(), "kas");
    EXPECT_EQ(Stored("Text/NewTextEncoding").toString(), "8-bit");
    EXPECT_EQ(Stored("Session/Restore").toInt(), 0);

    // The open document reads its dialect again; its view draws the new font, at the zoom.
    EXPECT_EQ(m_h.ActiveDocument()->GetDialect(), Z80Dialect::Kas);
    const LOGFONT& lf = m_h.ActiveView()->GetViewFont();
    EXPECT_STREQ(lf.lfFaceName, "DejaVu Sans Mono");
    EXPECT_EQ(lf.lfHeight, 11);  // 10 at 110 %
    // Typing the first non-ASCII character takes the encoding chosen.
    m_h.ActiveView()->PlaceCaret(CPoint(0, 1));
    QKeyEvent typed(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString::fromUtf8("\xc3\xa9"));
    QApplication::sendEvent(QApplication::focusWidget(), &typed);
    m_h.Idle();
    EXPECT_EQ(m_h.ActiveDocument()->GetTextBuffer()->LineText(1), "\xe9\tret");
    EXPECT_EQ(m_h.ActiveDocument()->GetTextBuffer()->GetEncoding(), TextEncoding::EightBit);
}

// Cancel after changing every control: the settings file is byte for byte what it was and the
// window keeps its font and dialect.
TEST_F(OptionsTest, CancelChangesNothing)
{
    StartWith("prog.asm", "\tnop\n");
    const std::string before = FileBytes(m_h.SettingsPath());
    const LOGFONT lfBefore = m_h.ActiveView()->GetViewFont();
    m_h.Frame().SetFontChooser(
        [](const QFont&, QWidget*) { return std::optional<QFont>(QFont("DejaVu Sans Mono", 30)); });
    RunOptions(
        [](COptionsDlg& dlg) {
            dlg.AssemblerEdit()->setText(QStringLiteral("pasmo %f %o"));
            dlg.TimeLimitEdit()->setText(QStringLiteral("5"));
            dlg.FontButton()->click();
            Choose(dlg.DialectBox("asm"), "kas");
            Choose(dlg.EncodingBox(), "8-bit");
            dlg.RestoreBox()->setChecked(false);
        },
        false);
    EXPECT_EQ(FileBytes(m_h.SettingsPath()), before);
    EXPECT_EQ(m_h.ActiveDocument()->GetDialect(), Z80Dialect::Common);
    EXPECT_EQ(m_h.ActiveView()->GetViewFont().lfHeight, lfBefore.lfHeight);
    EXPECT_STREQ(m_h.ActiveView()->GetViewFont().lfFaceName, lfBefore.lfFaceName);
}

// The dialog opens on the values the program uses now: a stored time limit out of range is
// shown as the 30 seconds it is taken for, the command not yet written as the default one.
TEST_F(OptionsTest, TheDialogShowsTheValuesAsTheProgramReadsThem)
{
    {
        QSettings settings(m_h.SettingsFile(), QSettings::IniFormat);
        settings.setValue("Tools/AssembleTimeLimit", 0);
        settings.setValue("Dialects/inc", "KAS");
        settings.setValue("Dialects/s", "nonsense");
        settings.setValue("Text/NewTextEncoding", "8-BIT");
        settings.setValue("Session/Restore", 0);
    }
    StartWith("t.kas", "\tnop\n");
    RunOptions(
        [](COptionsDlg& dlg) {
            EXPECT_EQ(dlg.TimeLimitEdit()->text(), QStringLiteral("30"));
            EXPECT_FALSE(dlg.AssemblerEdit()->text().isEmpty());
            EXPECT_EQ(dlg.DialectBox("inc")->currentData().toString(), QStringLiteral("kas"));
            EXPECT_EQ(dlg.DialectBox("s")->currentData().toString(), QStringLiteral("z80"));
            EXPECT_EQ(dlg.DialectBox("kas")->currentData().toString(), QStringLiteral("kas"));
            EXPECT_EQ(dlg.EncodingBox()->currentData().toString(), QStringLiteral("8-bit"));
            EXPECT_FALSE(dlg.RestoreBox()->isChecked());
        },
        false);
    // Without a value, session restore is on.
    m_h.Stop();
    QSettings(m_h.SettingsFile(), QSettings::IniFormat).remove("Session");
    StartWith("t.kas", "\tnop\n");
    RunOptions([](COptionsDlg& dlg) { EXPECT_TRUE(dlg.RestoreBox()->isChecked()); }, false);
}

struct RefusalCase {
    const char* name;
    const char* pszCommand;
    const char* pszTimeLimit;
    const char* pszExtension;
    const char* pszMessage;
};

void PrintTo(const RefusalCase& c, std::ostream* os)
{
    *os << c.name;
}

constexpr const char* kNoLimit = "The time limit must be a whole number of seconds from 1 to 86400.";

const RefusalCase kRefusals[] = {
    {"empty_command", "  ", "30", "", "The assembler command is empty: give the program to run and its arguments."},
    {"unclosed_quote", "'z80asm -o %o %f", "30", "", "The assembler command has a quotation mark that is not closed."},
    {"time_limit_zero", "z80asm %f", "0", "", kNoLimit},
    {"time_limit_past_a_day", "z80asm %f", "86401", "", kNoLimit},
    {"time_limit_negative", "z80asm %f", "-5", "", kNoLimit},
    {"time_limit_not_a_number", "z80asm %f", "ten", "", kNoLimit},
    {"time_limit_empty", "z80asm %f", "", "", kNoLimit},
    {"extension_with_a_dash", "z80asm %f", "30", "a-b",
     "The extension \"a-b\" cannot have a dialect of its own: an extension holds only letters, digits and _."},
    {"extension_with_a_full_stop", "z80asm %f", "30", "tar.gz",
     "The extension \"tar.gz\" cannot have a dialect of its own: an extension holds only letters, digits and _."},
};

class OptionsRefusal : public OptionsTest, public testing::WithParamInterface<RefusalCase> {};

// OK with a value out of range: one message naming it, the dialog stays open, nothing stored.
TEST_P(OptionsRefusal, RefusesTheValueWithAMessageAndStoresNothing)
{
    const RefusalCase& c = GetParam();
    StartWith("t.kas", "\tnop\n");
    const std::string before = FileBytes(m_h.SettingsPath());
    bool bStillOpen = false;
    RunOptions(
        [&](COptionsDlg& dlg) {
            dlg.AssemblerEdit()->setText(QString::fromLatin1(c.pszCommand));
            dlg.TimeLimitEdit()->setText(QString::fromLatin1(c.pszTimeLimit));
            dlg.OtherExtensionEdit()->setText(QString::fromLatin1(c.pszExtension));
            Choose(dlg.EncodingBox(), "8-bit");
            dlg.TryAccept();
            bStillOpen = dlg.result() != QDialog::Accepted;
        },
        true);
    EXPECT_TRUE(bStillOpen);
    ASSERT_EQ(m_h.Messages().Texts().size(), 2u) << "once for each OK";
    EXPECT_EQ(m_h.Messages().Texts()[0], c.pszMessage);
    EXPECT_EQ(FileBytes(m_h.SettingsPath()), before);
}

INSTANTIATE_TEST_SUITE_P(Values, OptionsRefusal, testing::ValuesIn(kRefusals),
                         [](const testing::TestParamInfo<RefusalCase>& info) { return info.param.name; });

// Browse puts the chosen program in place of the command's first word, quoted when the name
// needs it, and keeps the arguments.
TEST(CommandWithProgram, ReplacesTheProgramAndKeepsTheArguments)
{
    EXPECT_EQ(CommandWithProgram("z80asm -o %o -- %f", "/usr/bin/pasmo"), "/usr/bin/pasmo -o %o -- %f");
    EXPECT_EQ(CommandWithProgram("z80asm -o %o -- %f", "/opt/my tools/zas"), "'/opt/my tools/zas' -o %o -- %f");
    EXPECT_EQ(CommandWithProgram("", "/opt/it's/zas"), "'/opt/it'\\''s/zas' %f");
    EXPECT_EQ(CommandWithProgram("'unclosed", "/bin/zas"), "/bin/zas %f");
    EXPECT_EQ(CommandWithProgram("old 'a b' %f", "/bin/zas"), "/bin/zas 'a b' %f");
}

TEST_F(OptionsTest, BrowseChoosesTheProgram)
{
    StartWith("t.kas", "\tnop\n");
    RunOptions(
        [](COptionsDlg& dlg) {
            dlg.AssemblerEdit()->setText(QStringLiteral("z80asm -o %o -- %f"));
            dlg.SetProgramChooser([](QWidget*) { return QStringLiteral("/opt/my tools/zas"); });
            dlg.BrowseButton()->click();
            EXPECT_EQ(dlg.AssemblerEdit()->text(), QStringLiteral("'/opt/my tools/zas' -o %o -- %f"));
            dlg.SetProgramChooser([](QWidget*) { return QString(); });
            dlg.BrowseButton()->click();
            EXPECT_EQ(dlg.AssemblerEdit()->text(), QStringLiteral("'/opt/my tools/zas' -o %o -- %f"));
        },
        true);
    EXPECT_EQ(Stored("Tools/Assembler").toString(), "'/opt/my tools/zas' -o %o -- %f");
}

}  // namespace
