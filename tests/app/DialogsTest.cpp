// The program's own dialogs as they really come up: the file dialogs with the document filter
// and default suffix, the About box from the Help menu, the buttons of Print Setup and the font
// dialog of Set Font. Each is answered by a timer once it is the modal window.
#include "tests/app/AppHarness.h"

#include "app/AboutBox.h"
#include "res/Resource.h"
#include "tests/support/CaseName.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QLabel>
#include <QPrintDialog>
#include <QPushButton>
#include <QTimer>

#include <functional>

namespace {

using kxtest::PrintTo;

// Runs answer on the modal window of type T once it is shown; records whether it was.
template <class T>
class CModalAnswer {
public:
    // Must be constructed before the command that opens the dialog. ExecuteCommand returns only
    // after the modal dialog has closed, so the answer has to run from a timer inside the dialog's
    // own event loop.
    explicit CModalAnswer(std::function<void(T&)> answer) : m_answer(std::move(answer))
    {
        // The callback holds a bare this, so the object has to stay alive and in place while a
        // shot is pending.
        QTimer::singleShot(0, [this] { Poll(); });
    }
    bool Answered() const { return m_bAnswered; }

private:
    // Looks for the window and, if it is not up yet, schedules another look 10 ms later. It gives
    // up after 200 looks, about two seconds, and Answered() then stays false.
    void Poll()
    {
        // The cast gives null both when no modal window is up and when it is of another type, so a
        // different dialog is left alone and polling goes on.
        if (auto* pWindow = qobject_cast<T*>(QApplication::activeModalWidget())) {
            // Says that the window was found. What the answer achieved is checked by each test.
            m_bAnswered = true;
            m_answer(*pWindow);
            return;
        }
        if (++m_nTries < 200)
            QTimer::singleShot(10, [this] { Poll(); });
    }

    std::function<void(T&)> m_answer;
    bool m_bAnswered = false;
    int m_nTries = 0;
};

class DialogsTest : public AppTest {
protected:
    void SetUp() override
    {
        // A fatal failure here keeps the test body from running, so the tests can rely on a
        // started program.
        ASSERT_TRUE(m_h.Start());
        // The real dialogs, not the test's answers.
        m_h.App().SetFileDialog(nullptr);
    }
};

TEST_F(DialogsTest, OpenOffersTheDocumentFilterAndOpensTheChosenFile)
{
    const std::string path = m_h.MakeFile("chosen.kas", "halt\n");
    QStringList filters;
    CModalAnswer<QFileDialog> answer([&](QFileDialog& dialog) {
        filters = dialog.nameFilters();
        EXPECT_EQ(dialog.acceptMode(), QFileDialog::AcceptOpen);
        EXPECT_EQ(dialog.fileMode(), QFileDialog::ExistingFiles);
        dialog.selectFile(QString::fromStdString(path));
        // QFileDialog makes accept() protected, while QDialog has it public. The call is virtual,
        // so the file dialog's own checks and suffix handling still run.
        static_cast<QDialog&>(dialog).accept();
    });
    ASSERT_TRUE(m_h.Frame().ExecuteCommand(ID_FILE_OPEN));
    // Checked before the captured values, which stay empty if the answer never ran.
    ASSERT_TRUE(answer.Answered());
    EXPECT_EQ(filters, (QStringList{"Z80 Sources (*.asm *.z80 *.a80 *.s *.inc *.mac *.kas)", "KXAsm Files (*.kas)",
                                    "All Files (*)"}));
    ASSERT_NE(m_h.ActiveDocument(), nullptr);
    EXPECT_EQ(m_h.ActiveDocument()->GetPathName(), path);
}

TEST_F(DialogsTest, SaveAsAddsKasToANameTypedWithoutExtension)
{
    m_h.Type("nop");
    const QString folder = QString::fromStdString(m_h.Dir().Path());
    CModalAnswer<QFileDialog> answer([&](QFileDialog& dialog) {
        EXPECT_EQ(dialog.acceptMode(), QFileDialog::AcceptSave);
        EXPECT_EQ(dialog.defaultSuffix(), "kas");
        EXPECT_EQ(dialog.selectedNameFilter(), "KXAsm Files (*.kas)");
        // The bare name selected next is resolved against this folder, so the file lands in the
        // test's own directory.
        dialog.setDirectory(folder);
        dialog.selectFile(QStringLiteral("plain"));
        static_cast<QDialog&>(dialog).accept();
    });
    ASSERT_TRUE(m_h.Frame().ExecuteCommand(ID_FILE_SAVE_AS));
    ASSERT_TRUE(answer.Answered());
    // "plain" was selected without an extension, and the default suffix "kas" makes it
    // "plain.kas".
    EXPECT_EQ(m_h.ActiveDocument()->GetTitle(), "plain.kas");
    EXPECT_EQ(ReadFileBytes(m_h.Dir() / "plain.kas"), "nop");
}

// Save As of a named file keeps its extension: the dialog shows the name as it is, under a
// filter that lists it, and a name typed without an extension gets the file's own.
struct SaveAsCase {
    const char* name;
    const char* pszFile;
    const char* pszFilter;
    const char* pszSaved;  // after "renamed" is typed
};

// The .kas file gets its narrower filter although the Z80 list matches it too, and .txt, which
// neither list names, falls to All Files. PROG.Z80 shows that matching ignores case while the
// suffix keeps it, giving "renamed.Z80".
const SaveAsCase kSaveAsCases[] = {
    {"asm", "prog.asm", "Z80 Sources (*.asm *.z80 *.a80 *.s *.inc *.mac *.kas)", "renamed.asm"},
    {"upper_case_z80", "PROG.Z80", "Z80 Sources (*.asm *.z80 *.a80 *.s *.inc *.mac *.kas)", "renamed.Z80"},
    {"kas", "prog.kas", "KXAsm Files (*.kas)", "renamed.kas"},
    {"other", "notes.txt", "All Files (*)", "renamed.txt"},
};

// DialogsTest is a plain fixture, so the parameter comes in through WithParamInterface instead of
// TestWithParam.
class SaveAsTest : public DialogsTest, public testing::WithParamInterface<SaveAsCase> {};

TEST_P(SaveAsTest, KeepsTheFilesOwnExtension)
{
    const SaveAsCase& c = GetParam();
    const std::string path = m_h.MakeFile(c.pszFile, "nop\n");
    // Opened by path, so Save As brings up the only file dialog here.
    ASSERT_NE(m_h.App().OpenDocumentFile(path), nullptr);
    QStringList shown;
    QString filter, suffix;
    CModalAnswer<QFileDialog> answer([&](QFileDialog& dialog) {
        // Read before selectFile below replaces the selection the dialog opened with.
        shown = dialog.selectedFiles();
        filter = dialog.selectedNameFilter();
        suffix = dialog.defaultSuffix();
        dialog.selectFile(QStringLiteral("renamed"));
        static_cast<QDialog&>(dialog).accept();
    });
    ASSERT_TRUE(m_h.Frame().ExecuteCommand(ID_FILE_SAVE_AS));
    ASSERT_TRUE(answer.Answered());
    EXPECT_EQ(shown, QStringList{QString::fromStdString(path)});
    EXPECT_EQ(filter, c.pszFilter);
    EXPECT_EQ(suffix, QFileInfo(c.pszFile).suffix());
    EXPECT_EQ(m_h.ActiveDocument()->GetTitle(), c.pszSaved);
    EXPECT_EQ(ReadFileBytes(m_h.Dir() / c.pszSaved), "nop\n");
}

INSTANTIATE_TEST_SUITE_P(Dialogs, SaveAsTest, testing::ValuesIn(kSaveAsCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DialogsTest, CancellingSaveAsSavesNothing)
{
    m_h.Type("nop");
    CModalAnswer<QFileDialog> answer([](QFileDialog& dialog) { dialog.reject(); });
    // True even though the dialog is cancelled: the result does not tell whether a file was saved.
    ASSERT_TRUE(m_h.Frame().ExecuteCommand(ID_FILE_SAVE_AS));
    ASSERT_TRUE(answer.Answered());
    EXPECT_EQ(m_h.ActiveDocument()->GetTitle(), "Source1");
    EXPECT_TRUE(m_h.ActiveDocument()->IsModified());
}

TEST_F(DialogsTest, AboutRunsTheAboutBoxModally)
{
    QString caption;
    CModalAnswer<CAboutBox> answer([&](CAboutBox& box) {
        caption = box.windowTitle();
        // Clicking the real button also tests that it ends the dialog, as the command would not
        // return otherwise.
        box.OkButton()->click();
    });
    ASSERT_TRUE(m_h.Frame().ExecuteCommand(ID_APP_ABOUT));
    ASSERT_TRUE(answer.Answered());
    EXPECT_EQ(caption, "About Orvale");
}

TEST_F(DialogsTest, PrintSetupClosesWithOkNotWithAPrintButton)
{
    // Print Setup chooses the printer and prints nothing; its buttons must not say otherwise.
    QStringList buttons;
    CModalAnswer<QPrintDialog> answer([&](QPrintDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Print Setup");
        // Hidden buttons are skipped, as the user never sees them, and the mnemonic ampersand is
        // removed so that "&OK" compares as "OK".
        for (QPushButton* pButton : dialog.findChildren<QPushButton*>())
            if (pButton->isVisible())
                buttons << pButton->text().remove(QLatin1Char('&'));
        dialog.reject();
    });
    ASSERT_TRUE(m_h.Frame().ExecuteCommand(ID_FILE_PRINT_SETUP));
    ASSERT_TRUE(answer.Answered());
    // Also proves that buttons were collected at all; with an empty list the check for "Print"
    // would pass without meaning anything.
    EXPECT_TRUE(buttons.contains("OK")) << buttons.join(", ").toStdString();
    EXPECT_FALSE(buttons.contains("Print")) << buttons.join(", ").toStdString();
}

TEST_F(DialogsTest, SetFontShowsTheFontDialogAtTheStoredFont)
{
    QFont shown;
    CModalAnswer<QFontDialog> answer([&](QFontDialog& dialog) {
        // Taken before setCurrentFont changes it, so this is the font the dialog came up with.
        shown = dialog.currentFont();
        QFont font(QStringLiteral("DejaVu Sans Mono"));
        font.setPointSize(11);
        dialog.setCurrentFont(font);
        dialog.accept();
    });
    ASSERT_TRUE(m_h.Frame().ExecuteCommand(CMD_SET_FONT));
    ASSERT_TRUE(answer.Answered());
    EXPECT_EQ(shown.pointSize(), 14);
    // The size is stored in tenths of a point: 11 points become 110. The -1 is returned when there
    // is no entry.
    EXPECT_EQ(m_h.Profile().GetProfileInt("Default Font", "Size", -1), 110);
    EXPECT_FALSE(m_h.Profile().GetProfileString("Default Font", "FaceName", "").empty());
}

TEST_F(DialogsTest, CancellingTheFontDialogWritesNothing)
{
    CModalAnswer<QFontDialog> answer([](QFontDialog& dialog) { dialog.reject(); });
    ASSERT_TRUE(m_h.Frame().ExecuteCommand(CMD_SET_FONT));
    ASSERT_TRUE(answer.Answered());
    // Getting the fallback -1 back means no Size entry exists, so neither starting the program nor
    // the cancelled dialog wrote one.
    EXPECT_EQ(m_h.Profile().GetProfileInt("Default Font", "Size", -1), -1);
}

}  // namespace
