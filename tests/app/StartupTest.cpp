// Start-up: a new document without arguments, the files named on the command line each in a
// window of its own, files that cannot be opened reported by name and reason, the titles of
// documents and of the main window, and where the settings go.
#include "tests/app/AppHarness.h"

#include "res/Resource.h"
#include "tests/support/CaseName.h"

#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMdiArea>
#include <QMimeData>
#include <QUrl>

#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

using kxtest::PrintTo;

// Messages are searched for the parts that matter, so their remaining wording may change without
// breaking the tests.
bool Contains(const std::string& text, std::string_view part)
{
    return text.find(part) != std::string::npos;
}

TEST_F(AppTest, WithoutArgumentsOneNewEmptyDocumentNamedSource1)
{
    ASSERT_TRUE(m_h.Start());
    ASSERT_EQ(m_h.App().GetDocuments().size(), 1u);
    CSampleDoc* pDoc = m_h.ActiveDocument();
    ASSERT_NE(pDoc, nullptr);
    EXPECT_EQ(pDoc->GetTitle(), "Source1");
    EXPECT_EQ(pDoc->GetPathName(), "");
    EXPECT_FALSE(pDoc->IsModified());
    EXPECT_EQ(pDoc->Buffer().LineCount(), 1);
    EXPECT_EQ(pDoc->Buffer().LineLength(0), 0);
    EXPECT_EQ(pDoc->Buffer().GetEolStyle(), EOL_DOS);
    EXPECT_FALSE(pDoc->Buffer().IsReadOnly());
    // [*] is Qt's placeholder for the modified mark. windowTitle() returns it as set, whether or
    // not the mark is showing, so the expected titles contain it.
    EXPECT_EQ(m_h.Frame().windowTitle(), "Kestrix Editor - Source1[*]");
    EXPECT_EQ(m_h.ActiveFrame()->windowTitle(), "Source1[*]");
    EXPECT_EQ(m_h.Frame().CurrentMenuId(), IDR_KXASMTYPE);
    EXPECT_TRUE(m_h.Messages().Shown().empty());
}

TEST_F(AppTest, NewDocumentsAreNumberedOnFromTheFirst)
{
    ASSERT_TRUE(m_h.Start());
    ASSERT_TRUE(m_h.Frame().ExecuteCommand(ID_FILE_NEW));
    ASSERT_TRUE(m_h.Frame().ExecuteCommand(ID_FILE_NEW));
    m_h.Idle();
    std::vector<std::string> titles;
    for (const auto& pDoc : m_h.App().GetDocuments())
        titles.push_back(pDoc->GetTitle());
    // Start() has already made Source1, so the two commands continue with 2 and 3.
    EXPECT_EQ(titles, (std::vector<std::string>{"Source1", "Source2", "Source3"}));
    EXPECT_EQ(m_h.Frame().windowTitle(), "Kestrix Editor - Source3[*]");
    EXPECT_EQ(m_h.Frames().size(), 3u);
}

TEST_F(AppTest, AFileArgumentIsOpenedInsteadOfANewDocument)
{
    const std::string path = m_h.MakeFile("start.kas", "\tld a,1\r\n\tret\r\n");
    ASSERT_TRUE(m_h.Start({QString::fromStdString(path)}));
    ASSERT_EQ(m_h.App().GetDocuments().size(), 1u);
    CSampleDoc* pDoc = m_h.ActiveDocument();
    ASSERT_NE(pDoc, nullptr);
    EXPECT_EQ(pDoc->GetTitle(), "start.kas");
    EXPECT_EQ(pDoc->GetPathName(), path);
    // The file has \r\n line ends but the expected text has \n, so this compares the lines and not
    // the style of their ends.
    EXPECT_EQ(CAppHarness::DocumentText(pDoc), "\tld a,1\n\tret\n");
    EXPECT_FALSE(pDoc->IsModified());
    EXPECT_EQ(m_h.Frame().windowTitle(), "Kestrix Editor - start.kas[*]");
    EXPECT_TRUE(m_h.Messages().Shown().empty());
}

TEST_F(AppTest, SeveralFileArgumentsOpenEachInAWindowOfItsOwn)
{
    const std::string a = m_h.MakeFile("a.kas", "a\n");
    const std::string b = m_h.MakeFile("b.asm", "b\n");
    const std::string c = m_h.MakeFile("c.kas", "c\n");
    ASSERT_TRUE(m_h.Start({QString::fromStdString(a), QString::fromStdString(b), QString::fromStdString(c)}));
    const std::vector<CChildFrame*> frames = m_h.Frames();
    ASSERT_EQ(frames.size(), 3u);
    std::vector<QString> titles;
    for (CChildFrame* pFrame : frames)
        titles.push_back(pFrame->windowTitle());
    // The windows are expected in the order of the arguments, and no untitled document appears
    // beside them.
    EXPECT_EQ(titles, (std::vector<QString>{"a.kas[*]", "b.asm[*]", "c.kas[*]"}));
    // The last one named is the one in front.
    EXPECT_EQ(m_h.ActiveDocument()->GetTitle(), "c.kas");
}

TEST_F(AppTest, TheSameFileNamedTwiceIsOneDocument)
{
    const std::string a = m_h.MakeFile("twice.kas", "x\n");
    ASSERT_TRUE(m_h.Start({QString::fromStdString(a), QString::fromStdString(a)}));
    EXPECT_EQ(m_h.App().GetDocuments().size(), 1u);
    EXPECT_EQ(m_h.Frames().size(), 1u);
}

TEST_F(AppTest, RelativeFileArgumentsAreTakenFromTheCurrentFolder)
{
    m_h.MakeFile("relative.kas", "r\n");
    // The current folder belongs to the whole process, so it is saved here and put back for the
    // tests that follow.
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(QString::fromStdString(m_h.Dir().Path())));
    // The result is kept and asserted only after the folder is restored; a failing ASSERT at this
    // point would return from the test and leave the wrong folder set.
    const bool bStarted = m_h.Start({QStringLiteral("relative.kas")});
    QDir::setCurrent(previous);
    ASSERT_TRUE(bStarted);
    ASSERT_NE(m_h.ActiveDocument(), nullptr);
    // The document holds the full path, so it still names the right file after the current folder
    // has changed back.
    EXPECT_EQ(m_h.ActiveDocument()->GetPathName(), m_h.Dir() / "relative.kas");
}

// A file that cannot be opened: which file, and why in the system's words.
struct UnopenableCase {
    const char* pszName;
    // The errno value does two jobs: it selects what is put at the path, and its strerror() text
    // is the reason looked for in the message.
    int nError;
};

// The harness is a member here because the parameterized base class does not bring one, unlike
// AppTest.
class UnopenableFileTest : public testing::TestWithParam<UnopenableCase> {
protected:
    CAppHarness m_h;
};

TEST_P(UnopenableFileTest, IsReportedByNameAndReasonAndGivesNoDocument)
{
    const UnopenableCase& c = GetParam();
    std::string path = m_h.Dir() / "missing.kas";
    // For EISDIR a folder is created under the name to be opened. For ENOENT nothing is created,
    // and the missing path is itself the case.
    if (c.nError == EISDIR) {
        path = m_h.Dir() / "folder.kas";
        ASSERT_EQ(mkdir(path.c_str(), 0755), 0);
    }
    // The only file named cannot be opened: the program ends after saying so.
    EXPECT_FALSE(m_h.Start({QString::fromStdString(path)}));

    ASSERT_EQ(m_h.Messages().Shown().size(), 1u);
    const std::string& text = m_h.Messages().Shown()[0].text;
    EXPECT_TRUE(Contains(text, path)) << text;
    // The expected reason comes from strerror() and not from a literal, so it follows the system's
    // own wording.
    EXPECT_TRUE(Contains(text, std::strerror(c.nError))) << text;
    // The low four bits of the type hold the set of buttons; the mask leaves out the icon and
    // other flags. MB_OK means there is nothing to choose.
    EXPECT_EQ(m_h.Messages().Shown()[0].nType & 0xF, MB_OK);

    EXPECT_TRUE(m_h.App().GetDocuments().empty());
    EXPECT_EQ(m_h.App().GetMainFrame(), nullptr);
    // Nothing that failed to open is remembered as a recent file.
    EXPECT_TRUE(m_h.App().GetRecentFiles().empty());
}

// The name of each case becomes part of the test's name, so it must be unique and consist of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Files, UnopenableFileTest,
                         testing::Values(UnopenableCase{"missing", ENOENT}, UnopenableCase{"folder", EISDIR}),
                         [](const testing::TestParamInfo<UnopenableCase>& info) { return info.param.pszName; });

TEST(LongLineFile, IsReportedByNameAndTheLimit)
{
    CAppHarness h;
    const std::string path = h.Dir() / "huge.kas";
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT, 0644);
    ASSERT_GE(fd, 0);
    // The size is 2147483648 + 16 = 2147483664 bytes, 17 more than the limit in the message. The
    // unwritten bytes read as zeros, so the whole file is a single line while taking almost no
    // disk space. The cast makes the shift happen in off_t, since 1 << 31 does not fit an int.
    const bool bSized = ftruncate(fd, (off_t(1) << 31) + 16) == 0;  // sparse, no line end
    // Closed before the assertion, which would otherwise return with the descriptor still open.
    close(fd);
    ASSERT_TRUE(bSized) << "could not make a sparse file of 2 GB in the temporary folder";
    EXPECT_FALSE(h.Start({QString::fromStdString(path)}));
    ASSERT_EQ(h.Messages().Shown().size(), 1u);
    // The whole message is compared here, and it gives the file name without its folder, whereas
    // the cases above look for the full path.
    EXPECT_EQ(h.Messages().Shown()[0].text, "huge.kas has a line longer than 2147483647 bytes.");
}

// In a child process that drops root's rights, since root may read any file. The child answers
// 0 when the failure was reported with the reason and the program ended, 1 when not, 2 when the
// program started anyway, 125 when it could not drop its rights.
TEST_F(AppTest, AFileThatCannotBeReadIsReportedAsNotPermitted)
{
    const std::string path = m_h.MakeFile("secret.kas", "x\n");
    // Mode 0 takes the read right from everyone, the owner included; only root is not held back by
    // it.
    ASSERT_EQ(chmod(path.c_str(), 0), 0);
    // The unprivileged child still reaches the file and may write its settings beside it.
    ASSERT_EQ(chmod(m_h.Dir().Path().c_str(), 0777), 0);
    // A failed check inside the child would not reach this process's test result, so the child
    // reports through its exit code alone.
    const int nResult = RunInChild(
        [&] {
            if (m_h.Start({QString::fromStdString(path)}))
                return 2;
            const std::vector<ShownMessage>& shown = m_h.Messages().Shown();
            // Exactly one message must carry both the path and the reason; two messages with one
            // part each do not count.
            const bool bReported = shown.size() == 1 && Contains(shown[0].text, path) &&
                                   Contains(shown[0].text, std::strerror(EACCES));
            // The exit code cannot say what was shown instead, so the messages go to stderr for
            // whoever reads the failure.
            if (!bReported)
                for (const ShownMessage& message : shown)
                    std::fprintf(stderr, "message: %s\n", message.text.c_str());
            return bReported && m_h.App().GetDocuments().empty() ? 0 : 1;
        },
        true);
    // Root can always become nobody; a child that could not has checked nothing.
    ASSERT_NE(nResult, 125) << "the child could not drop root's rights";
    EXPECT_EQ(nResult, 0);
}

TEST_F(AppTest, OpenableFilesOpenWhileTheOthersAreReported)
{
    const std::string good = m_h.MakeFile("good.kas", "ok\n");
    const std::string bad = m_h.Dir() / "nowhere.kas";
    // The bad file is named first on purpose: its failure must not keep the next one from opening.
    // One opened file is enough for Start() to succeed.
    ASSERT_TRUE(m_h.Start({QString::fromStdString(bad), QString::fromStdString(good)}));
    ASSERT_EQ(m_h.Messages().Shown().size(), 1u);
    EXPECT_TRUE(Contains(m_h.Messages().Shown()[0].text, bad));
    // The count of one also shows that no untitled document was made to replace the file that
    // failed.
    ASSERT_EQ(m_h.App().GetDocuments().size(), 1u);
    EXPECT_EQ(m_h.ActiveDocument()->GetTitle(), "good.kas");
}

TEST_F(AppTest, OpenAsksForAFileWithTheDocumentFilters)
{
    ASSERT_TRUE(m_h.Start());
    EXPECT_EQ(m_h.App().FileDialogFilters(),
              (QStringList{"Z80 Sources (*.asm *.z80 *.a80 *.s *.inc *.mac *.kas)", "KXAsm Files (*.kas)",
                           "All Files (*)"}));
    EXPECT_EQ(m_h.App().DefaultSuffix(), "kas");
    // Save As shows the most specific filter that lists the file's extension, in any case.
    EXPECT_EQ(m_h.App().SaveFilterFor("asm"), "Z80 Sources (*.asm *.z80 *.a80 *.s *.inc *.mac *.kas)");
    EXPECT_EQ(m_h.App().SaveFilterFor("INC"), "Z80 Sources (*.asm *.z80 *.a80 *.s *.inc *.mac *.kas)");
    EXPECT_EQ(m_h.App().SaveFilterFor("kas"), "KXAsm Files (*.kas)");
    EXPECT_EQ(m_h.App().SaveFilterFor("txt"), "All Files (*)");
    EXPECT_EQ(m_h.App().SaveFilterFor("as"), "All Files (*)");

    const std::string path = m_h.MakeFile("dialog.kas", "nop\n");
    m_h.AnswerFileDialog(path);
    ASSERT_TRUE(m_h.Frame().ExecuteCommand(ID_FILE_OPEN));
    ASSERT_EQ(m_h.FileDialogCalls().size(), 1u);
    EXPECT_EQ(m_h.FileDialogCalls()[0].kind, FileDialogKind::Open);
    EXPECT_EQ(m_h.ActiveDocument()->GetTitle(), "dialog.kas");
    // Cancelling the dialog opens nothing.
    m_h.AnswerFileDialog("");
    ASSERT_TRUE(m_h.Frame().ExecuteCommand(ID_FILE_OPEN));
    EXPECT_EQ(m_h.App().GetDocuments().size(), 2u);
}

TEST_F(AppTest, TheDocumentTypeStringGivesItsFields)
{
    ASSERT_TRUE(m_h.Start());
    const CSampleApp& app = m_h.App();
    EXPECT_EQ(app.GetDocString(DocString::WindowTitle), "");
    EXPECT_EQ(app.GetDocString(DocString::DocName), "Source");
    EXPECT_EQ(app.GetDocString(DocString::FileNewName), "Source");
    // The same text is the first of the filters the file dialog offers.
    EXPECT_EQ(app.GetDocString(DocString::FilterName), "KXAsm Files (*.kas)");
    EXPECT_EQ(app.GetDocString(DocString::FilterExt), ".kas");
    EXPECT_EQ(app.GetDocString(DocString::RegFileTypeId), "KXAsm.Document");
    EXPECT_EQ(app.GetDocString(DocString::RegFileTypeName), "KXAsm Document");
}

TEST_F(AppTest, SettingsGoToTheInstalledProfile)
{
    ASSERT_TRUE(m_h.Start());
    // The address is taken while the program runs. After Stop() it is only compared, never
    // followed.
    const CProfile* pInstalled = &m_h.Profile();
    EXPECT_EQ(&AfxGetProfile(), pInstalled);
    EXPECT_EQ(m_h.Profile().FileName(), m_h.SettingsFile());
    m_h.Stop();
    // Once the program has ended, nobody writes to its settings any more.
    EXPECT_NE(&AfxGetProfile(), nullptr);
    EXPECT_NE(&AfxGetProfile(), pInstalled);
}

TEST(AppDefaultSettings, TheUserSettingsAreThoseOfDovrelKestrixEditor)
{
    // Qt's test mode keeps this away from the user's own settings.
    QtProfile profile;
    // Only the end of the path is checked, since the folder above it depends on the user and on
    // Qt's test mode.
    EXPECT_TRUE(profile.FileName().endsWith("Dovrel/Kestrix Editor.conf")) << profile.FileName().toStdString();
}

TEST_F(AppTest, FilesDroppedOnTheWindowOpenEachAsADocument)
{
    const std::string a = m_h.MakeFile("drop1.kas", "1\n");
    const std::string b = m_h.MakeFile("drop2.kas", "2\n");
    ASSERT_TRUE(m_h.Start());
    // The events keep only a pointer to this object, so it must outlive both of them.
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(QString::fromStdString(a)), QUrl::fromLocalFile(QString::fromStdString(b))});
    const QPoint at = m_h.Frame().rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    // sendEvent() delivers at once, so acceptance can be read on the next line. A real drag sends
    // a drop only after the enter was accepted, hence this order.
    QCoreApplication::sendEvent(&m_h.Frame(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&m_h.Frame(), &drop);
    m_h.Idle();
    std::vector<QString> titles;
    for (CChildFrame* pFrame : m_h.Frames())
        titles.push_back(pFrame->windowTitle());
    // Source1 stays open, and the dropped files follow in the order of their URLs.
    EXPECT_EQ(titles, (std::vector<QString>{"Source1[*]", "drop1.kas[*]", "drop2.kas[*]"}));
}

}  // namespace
