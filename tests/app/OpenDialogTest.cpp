// The Open command's dialog: the folder it starts in (the active document's, else the one a file
// was last chosen in, kept in the settings, else the home folder) and several files chosen at
// once, each opened in a window of its own.
#include "tests/app/AppHarness.h"

#include "res/Resource.h"

#include <QDir>

#include <sys/stat.h>

namespace {

class OpenDialogTest : public AppTest {
protected:
    // Runs Open, answered with the given files; the folder the dialog was to start in.
    QString OpenWith(const std::vector<std::string>& answer)
    {
        const size_t nCalls = m_h.FileDialogCalls().size();
        m_h.AnswerFileDialog(answer);
        EXPECT_TRUE(m_h.Frame().ExecuteCommand(ID_FILE_OPEN));
        m_h.Idle();
        EXPECT_EQ(m_h.FileDialogCalls().size(), nCalls + 1);
        if (m_h.FileDialogCalls().size() != nCalls + 1)
            return QString();
        EXPECT_EQ(m_h.FileDialogCalls().back().kind, FileDialogKind::Open);
        return m_h.FileDialogCalls().back().folder;
    }
    std::string MakeFolder(const char* pszName)
    {
        const std::string path = m_h.Dir() / pszName;
        EXPECT_EQ(mkdir(path.c_str(), 0755), 0) << path;
        return path;
    }
    static QString Q(const std::string& text) { return QString::fromStdString(text); }
};

TEST_F(OpenDialogTest, StartsInTheHomeFolderWhenNothingIsKnown)
{
    ASSERT_TRUE(m_h.Start());
    EXPECT_EQ(OpenWith({}), QDir::homePath());
}

TEST_F(OpenDialogTest, StartsInTheActiveDocumentsFolderThenInTheLastFolderChosen)
{
    const std::string chosen = MakeFolder("chosen");
    const std::string other = MakeFolder("other");
    const std::string inChosen = m_h.MakeFile("chosen/a.kas", "a\n");
    const std::string inOther = m_h.MakeFile("other/b.kas", "b\n");
    ASSERT_TRUE(m_h.Start());
    CChildFrame* pUntitled = m_h.ActiveFrame();

    OpenWith({inChosen});
    ASSERT_EQ(m_h.ActiveDocument()->GetPathName(), inChosen);
    // A file opened some other way makes its folder the start only while it is active.
    ASSERT_NE(m_h.App().OpenDocumentFile(Q(inOther)), nullptr);
    EXPECT_EQ(OpenWith({}), Q(other));
    m_h.Frame().ActivateFrame(pUntitled);
    EXPECT_EQ(OpenWith({}), Q(chosen));
}

TEST_F(OpenDialogTest, TheLastFolderChosenIsKeptForTheNextStartUntilItIsGone)
{
    const std::string chosen = MakeFolder("kept");
    const std::string file = m_h.MakeFile("kept/k.kas", "k\n");
    ASSERT_TRUE(m_h.Start());
    OpenWith({file});
    m_h.Stop();

    ASSERT_TRUE(m_h.Start());
    EXPECT_EQ(OpenWith({}), Q(chosen));
    m_h.Stop();

    ASSERT_EQ(unlink(file.c_str()), 0);
    ASSERT_EQ(rmdir(chosen.c_str()), 0);
    ASSERT_TRUE(m_h.Start());
    EXPECT_EQ(OpenWith({}), QDir::homePath());
}

TEST_F(OpenDialogTest, SeveralChosenFilesOpenEachInAWindowOfItsOwn)
{
    const std::string a = m_h.MakeFile("one.kas", "1\n");
    const std::string missing = m_h.Dir() / "vanished.kas";
    const std::string b = m_h.MakeFile("two.kas", "2\n");
    ASSERT_TRUE(m_h.Start());
    OpenWith({a, missing, b});

    std::vector<QString> titles;
    for (CChildFrame* pFrame : m_h.Frames())
        titles.push_back(pFrame->windowTitle());
    EXPECT_EQ(titles, (std::vector<QString>{"Source1[*]", "one.kas[*]", "two.kas[*]"}));
    EXPECT_EQ(m_h.ActiveDocument()->GetPathName(), b);
    // The one that went before it could be opened is reported; the others still open.
    ASSERT_EQ(m_h.Messages().Shown().size(), 1u);
    EXPECT_NE(m_h.Messages().Shown()[0].text.find(missing), std::string::npos);
}

}  // namespace
