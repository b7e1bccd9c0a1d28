// Files changed by other programs while they are open: the reload question when the program
// comes back to the front or the watcher reports the change, none after No until the program
// comes back or the document is saved, the question before saving over such a file, a deleted
// file reported once and written again by Save, and our own saves that ask nothing while the
// watch follows the file they put in place.
#include "tests/app/AppHarness.h"

#include "res/Resource.h"

#include <QFileInfo>

#include <unistd.h>

namespace {

bool Contains(const std::string& text, std::string_view part)
{
    return text.find(part) != std::string::npos;
}

class DiskChangeTest : public AppTest {
protected:
    static constexpr const char* kOriginal = "\tld a,1\n\tld b,2\n\tld c,3\n\tret\n";

    void SetUp() override
    {
        m_path = m_h.MakeFile("watched.kas", kOriginal);
        ASSERT_TRUE(m_h.Start({QString::fromStdString(m_path)}));
        m_pDoc = m_h.ActiveDocument();
        ASSERT_NE(m_pDoc, nullptr);
    }

    // Another program writes the file in place (same file, new size and time).
    void ChangeOnDisk(std::string_view bytes) { ASSERT_TRUE(WriteFileBytes(m_path, bytes)); }

    // The program comes back to the front.
    void Reactivate()
    {
        emit qApp->applicationStateChanged(Qt::ApplicationActive);
        m_h.Idle();
    }

    // The watcher reports a change of the file (as it does on its own once events are handled;
    // called here so that the test knows it has been heard of).
    void WatcherReports()
    {
        m_h.Idle();
        m_h.App().CheckFilesOnDisk(m_pDoc);
        m_h.Idle();
    }

    // The document is modified, another program writes the file, No keeps the text, and the
    // program goes on writing: one question so far.
    void KeepTheTextAndGoOnChangingTheFile()
    {
        m_h.Type("; mine");
        m_h.Messages().Answer(IDNO);
        ChangeOnDisk("theirs 1\n");
        WatcherReports();
        ExpectOneReloadQuestion(true);
        ChangeOnDisk("theirs 1\ntheirs 2\n");
        WatcherReports();
        ChangeOnDisk("theirs 1\ntheirs 2\ntheirs 3\n");
        WatcherReports();
        EXPECT_EQ(m_h.Messages().Shown().size(), 1u);
    }

    void Save()
    {
        ASSERT_TRUE(m_h.Frame().ExecuteCommand(ID_FILE_SAVE));
        m_h.Idle();
    }

    std::vector<ShownMessage> Questions()
    {
        std::vector<ShownMessage> questions;
        for (const ShownMessage& message : m_h.Messages().Shown())
            if ((message.nType & 0xF) != MB_OK)
                questions.push_back(message);
        return questions;
    }

    // The one message so far asks whether to reload, naming the file, and warns that the
    // changes are lost exactly when the document was modified.
    void ExpectOneReloadQuestion(bool bWarnsOfChanges)
    {
        ASSERT_EQ(m_h.Messages().Shown().size(), 1u);
        const ShownMessage& question = m_h.Messages().Shown()[0];
        EXPECT_EQ(question.nType & 0xF, MB_YESNO);
        EXPECT_TRUE(Contains(question.text, "\"" + m_path + "\"")) << question.text;
        EXPECT_TRUE(Contains(question.text, "changed by another program")) << question.text;
        EXPECT_TRUE(Contains(question.text, "reload")) << question.text;
        EXPECT_EQ(Contains(question.text, "discards the changes"), bWarnsOfChanges) << question.text;
        // Enter keeps the changes: No is the default button exactly when Yes would lose them.
        EXPECT_EQ((question.nType & MB_DEFBUTTON2) != 0, bWarnsOfChanges);
    }

    // Another program writes the file while the program stays in front: the watcher brings
    // the question, answered Yes.
    void ExpectReloadThroughTheWatcher(const char* pszBytes)
    {
        m_h.Messages().Answer(IDYES);
        ChangeOnDisk(pszBytes);
        QTRY_VERIFY_WITH_TIMEOUT(!m_h.Messages().Shown().empty(), 10000);
        m_h.Idle();
        ExpectOneReloadQuestion(false);
        EXPECT_EQ(CAppHarness::DocumentText(m_pDoc), pszBytes);
    }

    std::string m_path;
    CSampleDoc* m_pDoc = nullptr;
};

TEST_F(DiskChangeTest, AnUnmodifiedDocumentIsReloadedOnYesKeepingTheCaretsLine)
{
    m_h.Key(Qt::Key_Down, Qt::NoModifier, 2);
    ASSERT_EQ(m_h.ActiveView()->CaretPosition().y, 2);
    m_h.Messages().Answer(IDYES);
    ChangeOnDisk("; new header\n\tld a,10\n\tld b,20\n\tld c,30\n\tret\n");
    Reactivate();

    ExpectOneReloadQuestion(false);

    EXPECT_EQ(CAppHarness::DocumentText(m_pDoc), "; new header\n\tld a,10\n\tld b,20\n\tld c,30\n\tret\n");
    EXPECT_FALSE(m_pDoc->IsModified());
    EXPECT_EQ(m_h.ActiveView()->CaretPosition().y, 2);
    // The reloaded version is the one compared with from now on.
    Reactivate();
    EXPECT_EQ(m_h.Messages().Shown().size(), 1u);
}

TEST_F(DiskChangeTest, AModifiedDocumentIsWarnedAndNoKeepsItsTextAndAsksNoMore)
{
    m_h.Type("; mine");
    m_h.Messages().Answer(IDNO);
    ChangeOnDisk("theirs\n");
    Reactivate();

    ExpectOneReloadQuestion(true);

    EXPECT_EQ(CAppHarness::DocumentText(m_pDoc), std::string("; mine") + kOriginal);
    EXPECT_TRUE(m_pDoc->IsModified());
    // Not asked again about the same version on every return to the front.
    Reactivate();
    Reactivate();
    EXPECT_EQ(m_h.Messages().Shown().size(), 1u);
    EXPECT_EQ(ReadFileBytes(m_path), "theirs\n");
}

// Another program that writes the file again and again (a log, a generator in a loop) must
// not bring the question back after every No, or the user never gets to Save.
TEST_F(DiskChangeTest, AfterNoLaterChangesAreNotAskedAboutUntilTheProgramComesBack)
{
    KeepTheTextAndGoOnChangingTheFile();

    // Back at the front, the version it has now is asked about.
    m_h.Messages().Clear();
    m_h.Messages().Answer(IDNO);
    Reactivate();
    ExpectOneReloadQuestion(true);
    EXPECT_EQ(CAppHarness::DocumentText(m_pDoc), std::string("; mine") + kOriginal);
    // And after that No as well, only the next return to the front asks again.
    ChangeOnDisk("theirs 4\n");
    WatcherReports();
    EXPECT_EQ(m_h.Messages().Shown().size(), 1u);
}

TEST_F(DiskChangeTest, AfterNoSaveStillAsksBeforeOverwritingAndLaterChangesAreAskedAboutAgain)
{
    KeepTheTextAndGoOnChangingTheFile();

    m_h.Messages().Clear();
    m_h.Messages().Answer(IDYES);
    Save();
    ASSERT_EQ(Questions().size(), 1u);
    EXPECT_TRUE(Contains(Questions().front().text, "save it anyway")) << Questions().front().text;
    EXPECT_EQ(ReadFileBytes(m_path), std::string("; mine") + kOriginal);
    EXPECT_FALSE(m_pDoc->IsModified());

    // Saved: the text and the file agree, and a change after that is news again.
    m_h.Messages().Clear();
    m_h.Messages().Answer(IDNO);
    ChangeOnDisk("theirs after the save\n");
    WatcherReports();
    ExpectOneReloadQuestion(false);
}

TEST_F(DiskChangeTest, SavingOverAChangedFileAsksAndNoLeavesTheFileUntouched)
{
    m_h.Type("; mine");
    // Changed behind the program's back, with no return to the front in between.
    ChangeOnDisk("theirs\n");
    m_h.Messages().Answer(IDNO);
    Save();
    // Asked before anything is written. (The watcher's reload question may follow once the
    // events are handled; it is answered Cancel, which keeps the text.)
    const std::vector<ShownMessage> questions = Questions();
    ASSERT_FALSE(questions.empty());
    const ShownMessage& question = questions.front();
    EXPECT_EQ(question.nType & 0xF, MB_YESNO);
    EXPECT_TRUE(Contains(question.text, m_path)) << question.text;
    EXPECT_TRUE(Contains(question.text, "save it anyway")) << question.text;
    EXPECT_EQ(ReadFileBytes(m_path), "theirs\n");
    EXPECT_TRUE(m_pDoc->IsModified());

    // Yes writes the document over it.
    m_h.Messages().Clear();
    m_h.Messages().Answer(IDYES);
    Save();
    ASSERT_FALSE(Questions().empty());
    EXPECT_TRUE(Contains(Questions().front().text, "save it anyway"));
    EXPECT_EQ(ReadFileBytes(m_path), std::string("; mine") + kOriginal);
    EXPECT_FALSE(m_pDoc->IsModified());
}

TEST_F(DiskChangeTest, ADeletedFileIsReportedOnceAndSaveWritesItAgain)
{
    ASSERT_EQ(unlink(m_path.c_str()), 0);
    Reactivate();
    ASSERT_EQ(m_h.Messages().Shown().size(), 1u);
    const ShownMessage& report = m_h.Messages().Shown()[0];
    EXPECT_EQ(report.nType & 0xF, MB_OK);
    EXPECT_TRUE(Contains(report.text, m_path)) << report.text;
    EXPECT_TRUE(Contains(report.text, "deleted")) << report.text;
    EXPECT_TRUE(Contains(report.text, "save it")) << report.text;
    EXPECT_EQ(CAppHarness::DocumentText(m_pDoc), kOriginal);

    Reactivate();
    Reactivate();
    EXPECT_EQ(m_h.Messages().Shown().size(), 1u);

    m_h.Type("; back");
    Save();
    EXPECT_EQ(m_h.Messages().Shown().size(), 1u);
    EXPECT_EQ(ReadFileBytes(m_path), std::string("; back") + kOriginal);
    EXPECT_FALSE(m_pDoc->IsModified());
    Reactivate();
    EXPECT_EQ(m_h.Messages().Shown().size(), 1u);
}

TEST_F(DiskChangeTest, OurOwnSaveAsksNothingAndTheWatchFollowsTheNewFile)
{
    m_h.Type("; saved");
    Save();
    // The saved file replaced the old one by rename; the watcher hears of that too.
    QTest::qWait(100);
    Reactivate();
    EXPECT_TRUE(m_h.Messages().Shown().empty()) << m_h.Messages().Shown().front().text;
    EXPECT_EQ(ReadFileBytes(m_path), std::string("; saved") + kOriginal);
    EXPECT_TRUE(m_h.App().WatchedFiles().contains(QString::fromStdString(m_path)));

    // A later change by another program is heard of without a return to the front.
    ExpectReloadThroughTheWatcher("after our save\n");
}

TEST_F(DiskChangeTest, TheWatcherReportsAChangeWithoutAReturnToTheFront)
{
    ExpectReloadThroughTheWatcher("changed while away\n");
}

TEST_F(DiskChangeTest, AFileReplacedByRenameCountsAsChanged)
{
    // Same size and contents, but a new file in its place, as editors that save by rename
    // leave it.
    const std::string replacement = m_h.MakeFile("replacement.kas", kOriginal);
    ASSERT_EQ(rename(replacement.c_str(), m_path.c_str()), 0);
    m_h.Messages().Answer(IDNO);
    Reactivate();
    ExpectOneReloadQuestion(false);
}

}  // namespace
