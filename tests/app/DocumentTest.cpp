// The document on its own: its default font from the settings, a new and an opened document,
// the buffer whose changes mark the document rather than itself, Save As through its host, and
// saves that fail, each reported with the file's name and the reason.
#include "app/SampleDoc.h"

#include "app/DocumentHost.h"
#include "platform/MessageBox.h"
#include "res/Resource.h"
#include "tests/app/AppHarness.h"
#include "tests/support/BufferText.h"
#include "tests/support/CaseName.h"
#include "tests/support/MemoryProfile.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>

#include <sys/resource.h>

namespace {

using kxtest::PrintTo;

// Exercises a sample document directly, with no main window or application object around it. Each
// test starts with its own profile, message script and temporary folder, then edits the buffer,
// opens or saves files, or sends a command, and compares flags, text and collected messages. Where
// a failure depends on missing rights or a resource limit, the work runs in a child process and
// only its numeric result comes back to the test. The later tests pass in a host that answers the
// Save As question, and then switch a file between UTF-8 and 8-bit reading.
class DocumentTest : public testing::Test {
protected:
    CRecordingProfile m_profile;
    // Built from m_profile, so it has to stay declared after it: members are built in this order
    // and destroyed in reverse, which ends the scope while the profile still exists.
    CProfileScope m_scope{m_profile};
    // Collects the message boxes, so a test can check the wording of one or, with an empty
    // Shown(), that none appeared.
    CMessageBoxScript m_messages;
    CTempDir m_dir;
};

// Adds text at the start of the buffer as typing does, recorded for undo.
void Insert(CSampleDoc& doc, std::string_view text)
{
    // InsertString reports where the inserted text ends through these two; the tests have no use
    // for them.
    int nEndLine = 0;
    int nEndChar = 0;
    // The insertion sits in a group of its own, and one UndoStep takes the whole text back.
    doc.Buffer().OpenUndoGroup();
    // ASSERT_TRUE leaves only this helper, not the test that called it; a failure is recorded and
    // the test carries on with its next line.
    ASSERT_TRUE(doc.Buffer().InsertString(nullptr, 0, 0, text, nEndLine, nEndChar, ACTION_TYPING));
    doc.Buffer().CloseUndoGroup(nullptr);
}

// An empty part is found in every text, so a check means something only with a part that is not
// empty.
bool Contains(const std::string& text, std::string_view part)
{
    return text.find(part) != std::string::npos;
}

TEST_F(DocumentTest, DefaultFontWithoutSettings)
{
    // Nothing has been written to m_profile, so the values below are the ones used when the
    // settings are absent.
    CSampleDoc doc;
    const LOGFONT& lf = doc.GetDefaultFont();
    EXPECT_EQ(lf.lfHeight, 16);
    EXPECT_EQ(lf.lfWidth, 0);
    EXPECT_EQ(lf.lfEscapement, 0);
    EXPECT_EQ(lf.lfOrientation, 0);
    EXPECT_EQ(lf.lfWeight, 400);
    EXPECT_EQ(lf.lfItalic, 0);
    EXPECT_EQ(lf.lfUnderline, 0);
    EXPECT_EQ(lf.lfStrikeOut, 0);
    EXPECT_EQ(lf.lfCharSet, 204);
    EXPECT_EQ(lf.lfOutPrecision, 0);
    EXPECT_EQ(lf.lfClipPrecision, 0);
    EXPECT_EQ(lf.lfQuality, 0);
    EXPECT_EQ(lf.lfPitchAndFamily, 0);
    EXPECT_STREQ(lf.lfFaceName, "Courier New");
}

// One stored setting and the font expected from it. The name becomes part of the test's name, so
// it must be unique and made of letters, digits and underscores.
struct FontSettingCase {
    const char* pszName;
    // In tenths: 145 gives a height of 14, the remaining 5 being dropped and not rounded.
    int nSize;
    const char* pszFace;
    int nHeight;
    // A LOGFONT face name has room for 32 characters including the terminating zero, which leaves
    // 31 for the name.
    const char* pszExpectedFace;
};

// WithParamInterface adds only the parameter. TestWithParam would bring in a second testing::Test
// base beside the one from DocumentTest.
class DocumentFontTest : public DocumentTest, public testing::WithParamInterface<FontSettingCase> {};

TEST_P(DocumentFontTest, TakesTheStoredSizeAndFace)
{
    const FontSettingCase& c = GetParam();
    // Both settings must be in place before the document is constructed, since it does not look at
    // them again later.
    m_profile.WriteProfileInt("Default Font", "Size", c.nSize);
    m_profile.WriteProfileString("Default Font", "FaceName", c.pszFace);
    CSampleDoc doc;
    EXPECT_EQ(doc.GetDefaultFont().lfHeight, c.nHeight);
    EXPECT_STREQ(doc.GetDefaultFont().lfFaceName, c.pszExpectedFace);
}

// The tenth of the stored size is the height as it is; a face name is cut to 31 characters.
INSTANTIATE_TEST_SUITE_P(
    Settings, DocumentFontTest,
    testing::Values(FontSettingCase{"ten_points", 100, "DejaVu Sans Mono", 10, "DejaVu Sans Mono"},
                    FontSettingCase{"tenths_drop", 145, "Liberation Mono", 14, "Liberation Mono"},
                    FontSettingCase{"long_face", 120, "An Extraordinarily Long Font Face Name Indeed", 12,
                                    "An Extraordinarily Long Font Fa"}),
    [](const testing::TestParamInfo<FontSettingCase>& info) { return info.param.pszName; });

TEST_F(DocumentTest, TheFontIsReadForEachNewDocument)
{
    CSampleDoc before;
    m_profile.WriteProfileInt("Default Font", "Size", 90);
    CSampleDoc after;
    // Asked only after the setting changed, yet still 16: the font is fixed when the document is
    // constructed, not when GetDefaultFont is called.
    EXPECT_EQ(before.GetDefaultFont().lfHeight, 16);
    // 90 tenths make 9.
    EXPECT_EQ(after.GetDefaultFont().lfHeight, 9);
}

TEST_F(DocumentTest, ANewDocumentIsOneEmptyWritableDosLine)
{
    CSampleDoc doc;
    // Set beforehand so that the unmodified state checked below has to come from OnNewDocument
    // itself.
    doc.SetModifiedFlag(true);
    ASSERT_TRUE(doc.OnNewDocument());
    // An empty document still has one line, of length 0. No lines at all is the state after
    // DeleteContents.
    EXPECT_EQ(doc.Buffer().LineCount(), 1);
    EXPECT_EQ(doc.Buffer().LineLength(0), 0);
    EXPECT_EQ(doc.Buffer().GetEolStyle(), EOL_DOS);
    EXPECT_FALSE(doc.Buffer().IsReadOnly());
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(doc.GetTextBuffer(), &doc.Buffer());
}

TEST_F(DocumentTest, EditsMarkTheDocumentAndNeverTheBuffer)
{
    CSampleDoc doc;
    ASSERT_TRUE(doc.OnNewDocument());
    Insert(doc, "ld");
    EXPECT_TRUE(doc.IsModified());
    EXPECT_FALSE(doc.Buffer().IsModified());

    // Undoing back to the text as it was leaves the document modified.
    doc.SetModifiedFlag(false);
    CPoint ptCaret;
    // The flag was cleared just before, so the modified state found below can only come from the
    // undo, which counts as a change like any other.
    ASSERT_TRUE(doc.Buffer().UndoStep(ptCaret));
    EXPECT_EQ(doc.Buffer().LineLength(0), 0);
    EXPECT_TRUE(doc.IsModified());
    EXPECT_FALSE(doc.Buffer().IsModified());

    // Only a save clears it.
    const std::string path = m_dir / "saved.kas";
    ASSERT_TRUE(doc.OnSaveDocument(path));
    EXPECT_FALSE(doc.IsModified());
    EXPECT_TRUE(m_messages.Shown().empty());
}

TEST_F(DocumentTest, OpeningLoadsTheFileUnmodified)
{
    const std::string path = m_dir / "open.kas";
    // The text after the last line end counts as a line too: two line ends give three lines, the
    // third one empty.
    ASSERT_TRUE(WriteFileBytes(path, "\tld a,1\n\tret\n"));
    CSampleDoc doc;
    doc.SetModifiedFlag(true);
    ASSERT_TRUE(doc.OnOpenDocument(path));
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(doc.Buffer().LineCount(), 3);
    EXPECT_EQ(doc.Buffer().LineText(1), "\tret");
    // Taken from the file's own line ends; a new document has EOL_DOS instead.
    EXPECT_EQ(doc.Buffer().GetEolStyle(), EOL_UNIX);
    EXPECT_TRUE(m_messages.Shown().empty());
}

TEST_F(DocumentTest, AReadOnlyFileLoadsReadOnly)
{
    // The view that shows it makes it writable again; the document itself keeps the flag.
    const std::string path = m_dir / "locked.kas";
    ASSERT_TRUE(WriteFileBytes(path, "nop\n"));
    ASSERT_EQ(chmod(path.c_str(), 0444), 0);
    CSampleDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(path));
    EXPECT_TRUE(doc.Buffer().IsReadOnly());
}

TEST_F(DocumentTest, DeleteContentsReleasesTheText)
{
    CSampleDoc doc;
    ASSERT_TRUE(doc.OnNewDocument());
    Insert(doc, "text");
    doc.DeleteContents();
    EXPECT_EQ(doc.Buffer().LineCount(), 0);
    // The undo records go with the text, so no later undo can refer to lines that are gone.
    EXPECT_EQ(doc.Buffer().UndoRecordCount(), 0);
}

TEST_F(DocumentTest, ReadOnlyCommandTogglesAndTellsOnlyWhenLocking)
{
    CSampleDoc doc;
    ASSERT_TRUE(doc.OnNewDocument());
    // A null second argument carries the command out. With a CCmdUI, as further down, the same
    // call only fills in the state of the item and toggles nothing.
    ASSERT_TRUE(doc.OnCmdMsg(CMD_READ_ONLY, nullptr));
    EXPECT_TRUE(doc.Buffer().IsReadOnly());
    EXPECT_EQ(m_messages.Texts(), (std::vector<std::string>{"Document now read-only!"}));
    // The low four bits of a message box type hold its set of buttons; the mask leaves out the
    // icon and other flags.
    EXPECT_EQ(m_messages.Shown()[0].nType & 0xF, MB_OK);
    CCmdUI checked(CMD_READ_ONLY);
    ASSERT_TRUE(doc.OnCmdMsg(CMD_READ_ONLY, &checked));
    EXPECT_EQ(checked.m_nCheck, 1);

    ASSERT_TRUE(doc.OnCmdMsg(CMD_READ_ONLY, nullptr));
    EXPECT_FALSE(doc.Buffer().IsReadOnly());
    // Still the one message from locking: unlocking adds none.
    EXPECT_EQ(m_messages.Shown().size(), 1u);
    CCmdUI unchecked(CMD_READ_ONLY);
    // Enabled beforehand, to check that the update of the item leaves it so.
    unchecked.m_bEnabled = true;
    ASSERT_TRUE(doc.OnCmdMsg(CMD_READ_ONLY, &unchecked));
    EXPECT_EQ(unchecked.m_nCheck, 0);
    EXPECT_TRUE(unchecked.m_bEnabled);
}

// ---- Saves that fail -------------------------------------------------------------------------

TEST_F(DocumentTest, SavingOverAReadOnlyFileTellsWhichAndWhyAndChangesNothing)
{
    const std::string path = m_dir / "locked.kas";
    ASSERT_TRUE(WriteFileBytes(path, "original\n"));
    ASSERT_EQ(chmod(path.c_str(), 0444), 0);
    CSampleDoc doc;
    ASSERT_TRUE(doc.OnNewDocument());
    Insert(doc, "changed");
    EXPECT_FALSE(doc.OnSaveDocument(path));
    ASSERT_EQ(m_messages.Shown().size(), 1u);
    const std::string& text = m_messages.Shown()[0].text;
    EXPECT_TRUE(Contains(text, path)) << text;
    EXPECT_TRUE(Contains(text, "read-only")) << text;
    // The text has not reached the disk, so the document must still count as having unsaved
    // changes.
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(ReadFileBytes(path), "original\n");
    EXPECT_EQ(PermissionBits(path), 0444u);
    // No file with this prefix may remain beside the target, so the failed save leaves nothing
    // extra in the folder.
    EXPECT_TRUE(FilesWithPrefix(m_dir.Path(), "VNT").empty());
}

TEST_F(DocumentTest, SavingOverAFolderSaysItIsAFolder)
{
    const std::string path = m_dir / "folder.kas";
    ASSERT_EQ(mkdir(path.c_str(), 0755), 0);
    CSampleDoc doc;
    ASSERT_TRUE(doc.OnNewDocument());
    EXPECT_FALSE(doc.OnSaveDocument(path));
    ASSERT_EQ(m_messages.Shown().size(), 1u);
    // The wording of strerror can differ between systems and locales, so the expected text is
    // asked for at run time.
    EXPECT_TRUE(Contains(m_messages.Shown()[0].text, std::strerror(EISDIR))) << m_messages.Shown()[0].text;
}

// The reasons the system gives, in a child process where the rights or limits can be taken away.
// The child answers 0 when the message named the file and the reason, 1 when it did not, 2 when
// the save did not fail.
int SaveInChild(const std::string& path, int nExpectedError, const std::function<void()>& prepare)
{
    return RunInChild(
        [&]() {
            // Runs inside the child, so a limit or signal setting made here does not reach the
            // test process or later tests.
            prepare();
            CRecordingProfile profile;
            CProfileScope scope(profile);
            std::vector<std::string> texts;
            // Answers at once so that nothing waits for a user. The handler writes to texts by
            // reference, so texts has to exist for as long as messages can come.
            AfxSetMessageBoxHandler([&](std::string_view text, unsigned) {
                texts.emplace_back(text);
                return IDOK;
            });
            CSampleDoc doc;
            doc.OnNewDocument();
            int nEndLine = 0;
            int nEndChar = 0;
            // 64 KiB is sixteen times the 4096 bytes the size limit test allows, so that save
            // cannot fit. The insertion also makes the document modified, which the check below
            // relies on.
            doc.Buffer().InsertString(nullptr, 0, 0, std::string(64 * 1024, 'x'), nEndLine, nEndChar);
            if (doc.OnSaveDocument(path))
                return 2;
            // A single message, the path, the reason and a document still modified are all
            // required; a second message would fail this as well.
            const bool bTold = texts.size() == 1 && Contains(texts[0], path) &&
                               Contains(texts[0], std::strerror(nExpectedError)) && doc.IsModified();
            // The result number cannot carry text, so an unexpected message is printed here. If no
            // message came, there is nothing to print.
            if (!bTold && !texts.empty())
                std::fprintf(stderr, "message: %s\n", texts[0].c_str());
            return bTold ? 0 : 1;
        },
        true);
}

TEST_F(DocumentTest, SavingIntoAFolderWithoutWriteRightsSaysPermissionDenied)
{
    const std::string folder = m_dir / "closed";
    // Mode 0555 lets the folder be listed and entered, but no file can be created in it.
    ASSERT_EQ(mkdir(folder.c_str(), 0555), 0);
    const int nResult = SaveInChild(folder + "/new.kas", EACCES, [] {});
    // Permission bits do not hold root back, so the expected error would not come while root's
    // rights remain. 125 stands apart from the child's own answers 0, 1 and 2.
    if (nResult == 125)
        GTEST_SKIP() << "cannot drop root's rights here";
    EXPECT_EQ(nResult, 0);
}

TEST_F(DocumentTest, ASaveCutShortByTheFileSizeLimitSaysSo)
{
    // As a full disk does: the write fails part way, and the file that was there stays.
    const std::string path = m_dir / "big.kas";
    ASSERT_TRUE(WriteFileBytes(path, "old\n"));
    // The child runs without root's rights, so the folder and the file are opened to everyone;
    // that leaves the size limit as the reason for the failure.
    ASSERT_EQ(chmod(m_dir.Path().c_str(), 0777), 0);
    ASSERT_EQ(chmod(path.c_str(), 0666), 0);
    const int nResult = SaveInChild(path, EFBIG, [] {
        // By default this signal ends the process when a write passes the limit. Once it is
        // ignored, the write fails with EFBIG and the document can report it.
        std::signal(SIGXFSZ, SIG_IGN);
        // Soft and hard limit in bytes, both 4096.
        rlimit limit{4096, 4096};
        setrlimit(RLIMIT_FSIZE, &limit);
    });
    if (nResult == 125)
        GTEST_SKIP() << "cannot drop root's rights here";
    EXPECT_EQ(nResult, 0);
    EXPECT_EQ(ReadFileBytes(path), "old\n");
}

TEST_F(DocumentTest, OpeningAFileWithoutReadRightsSaysPermissionDenied)
{
    const std::string path = m_dir / "secret.kas";
    ASSERT_TRUE(WriteFileBytes(path, "x\n"));
    ASSERT_EQ(chmod(path.c_str(), 0), 0);
    // The folder stays open to the child, so the refusal comes from the file's own mode of 0.
    ASSERT_EQ(chmod(m_dir.Path().c_str(), 0755), 0);
    const int nResult = RunInChild(
        [&]() {
            CRecordingProfile profile;
            CProfileScope scope(profile);
            std::vector<std::string> texts;
            AfxSetMessageBoxHandler([&](std::string_view text, unsigned) {
                texts.emplace_back(text);
                return IDOK;
            });
            CSampleDoc doc;
            if (doc.OnOpenDocument(path))
                return 2;
            // Besides showing the message, the document must remember through OpenFailureReported
            // that the user has been told.
            return texts.size() == 1 && Contains(texts[0], path) && Contains(texts[0], std::strerror(EACCES)) &&
                           doc.OpenFailureReported()
                       ? 0
                       : 1;
        },
        true);
    if (nResult == 125)
        GTEST_SKIP() << "cannot drop root's rights here";
    EXPECT_EQ(nResult, 0);
}

// ---- What a document asks of its host ------------------------------------------------------

// Answers the Save As question from a queue and keeps the files it is told of, newest last.
class CRecordingHost : public CDocumentHost {
public:
    void AddToRecentFileList(const std::string& strPath) override { m_recent.push_back(strPath); }
    QString PromptForFileName(FileDialogKind kind, const QString& suggested) override
    {
        // The kind is kept in front of the suggested name, so one comparison checks both.
        m_asked.push_back((kind == FileDialogKind::SaveAs ? "save as " : "open ") + suggested.toStdString());
        return QString::fromStdString(m_answer);
    }

    // Empty, as it starts, stands for a cancelled question.
    std::string m_answer;
    std::vector<std::string> m_asked;
    std::vector<std::string> m_recent;
};

TEST_F(DocumentTest, SaveAsAsksTheHostForANameAndTellsItTheSavedFile)
{
    CRecordingHost host;
    // The host is declared before the document, so it is destroyed after it.
    CSampleDoc doc(&host);
    ASSERT_TRUE(doc.OnNewDocument());
    doc.SetTitle("Source1");
    Insert(doc, "nop");

    // Cancelled: nothing written, nothing remembered.
    EXPECT_FALSE(doc.DoFileSave());
    // With no path yet, the title is what is suggested.
    EXPECT_EQ(host.m_asked, std::vector<std::string>{"save as Source1"});
    EXPECT_TRUE(host.m_recent.empty());
    EXPECT_TRUE(doc.IsModified());

    host.m_answer = m_dir / "named.kas";
    EXPECT_TRUE(doc.DoFileSave());
    EXPECT_EQ(ReadFileBytes(host.m_answer), "nop");
    // The title given by SetTitle is replaced by the last part of the new path.
    EXPECT_EQ(doc.GetTitle(), "named.kas");
    EXPECT_EQ(host.m_recent, std::vector<std::string>{host.m_answer});

    // Save again goes to the file without a question; Save As suggests the file's path.
    EXPECT_TRUE(doc.DoFileSave());
    // The cancelled question and the answered one; the third save asked nothing.
    EXPECT_EQ(host.m_asked.size(), 2u);
    host.m_answer.clear();
    // An empty name makes DoSave ask. The answer was just cleared, so this counts as cancelled and
    // returns false.
    EXPECT_FALSE(doc.DoSave(std::string()));
    EXPECT_EQ(host.m_asked.back(), "save as " + m_dir / "named.kas");
}

TEST_F(DocumentTest, WithoutAHostSaveAsSavesNothingAndSavingToAPathStillWorks)
{
    CSampleDoc doc;
    ASSERT_TRUE(doc.OnNewDocument());
    // There is nobody to ask for a name, so the save ends as a cancelled one does, without a
    // message.
    EXPECT_FALSE(doc.DoFileSave());
    const std::string path = m_dir / "given.kas";
    EXPECT_TRUE(doc.DoSave(path));
    EXPECT_EQ(doc.GetPathName(), path);
    EXPECT_TRUE(m_messages.Shown().empty());
}

// ---- Reopen as 8-bit / as UTF-8 ------------------------------------------------------------------

// What the Reopen item of the File menu shows for the document.
struct ReopenItem {
    bool bEnabled;
    std::string text;
    // Lets EXPECT_EQ compare the enabled state and the text together.
    bool operator==(const ReopenItem&) const = default;
};

void PrintTo(const ReopenItem& item, std::ostream* os)
{
    *os << (item.bEnabled ? "enabled " : "disabled ") << item.text;
}

class CMenuItemCmdUI : public CCmdUI {
public:
    using CCmdUI::CCmdUI;
    void SetText(std::string_view text) override { m_text = text; }
    // Answers true so that the document treats this as a menu item, whose text it sets.
    bool IsMenuItem() const override { return true; }
    std::string m_text;
};

ReopenItem ReopenItemOf(CSampleDoc& doc)
{
    CMenuItemCmdUI item(CMD_REOPEN_ENCODING);
    // EXPECT and not ASSERT: the ASSERT macros return without a value, which a function with a
    // result does not allow.
    EXPECT_TRUE(doc.OnCmdMsg(CMD_REOPEN_ENCODING, &item));
    return {item.m_bEnabled, item.m_text};
}

// Valid UTF-8 with sequences of two and three bytes, so it can be told from plain ASCII and also
// be read as 8-bit.
constexpr const char* kUtf8Bytes = "caf\xc3\xa9 \xe2\x86\x92 \xe2\x94\x80 \xe6\x97\xa5\xe6\x9c\xac\n\tret\n";
// The text names the encoding the command would switch to, not the one in use.
const ReopenItem kAs8Bit{true, "R&eopen as 8-bit"};
const ReopenItem kAsUtf8{true, "R&eopen as UTF-8"};

TEST_F(DocumentTest, ReopenSwitchesAUtf8FileBetweenTheEncodingsAndKeepsItsBytes)
{
    const std::string path = m_dir / "utf8.kas";
    ASSERT_TRUE(WriteFileBytes(path, kUtf8Bytes));
    CSampleDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(path));
    // The command and ReloadFromDisk are given no path, so the document has to know its own file.
    doc.SetPathName(path);
    ASSERT_EQ(doc.Buffer().GetEncoding(), TextEncoding::Utf8);
    EXPECT_EQ(ReopenItemOf(doc), kAs8Bit);

    ASSERT_TRUE(doc.OnCmdMsg(CMD_REOPEN_ENCODING, nullptr));
    EXPECT_EQ(doc.Buffer().GetEncoding(), TextEncoding::EightBit);
    // LineText gives the same bytes as the file holds: the switch changes how they are read, not
    // what they are.
    EXPECT_EQ(doc.Buffer().LineText(0), "caf\xc3\xa9 \xe2\x86\x92 \xe2\x94\x80 \xe6\x97\xa5\xe6\x9c\xac");
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(ReopenItemOf(doc), kAsUtf8) << "its bytes are UTF-8, so it can go back";

    // The choice holds for a reload after another program changed the file.
    ASSERT_TRUE(WriteFileBytes(path, std::string(kUtf8Bytes) + "\tnop\n"));
    ASSERT_TRUE(doc.ReloadFromDisk());
    // Detection alone would give Utf8 for these bytes, so the reload must have kept the earlier
    // choice.
    EXPECT_EQ(doc.Buffer().GetEncoding(), TextEncoding::EightBit);

    ASSERT_TRUE(doc.OnCmdMsg(CMD_REOPEN_ENCODING, nullptr));
    EXPECT_EQ(doc.Buffer().GetEncoding(), TextEncoding::Utf8);
    EXPECT_EQ(ReopenItemOf(doc), kAs8Bit);

    // Saved in either encoding, the file keeps its bytes.
    ASSERT_TRUE(doc.OnCmdMsg(CMD_REOPEN_ENCODING, nullptr));
    ASSERT_TRUE(doc.OnSaveDocument(path));
    // Includes the line added from outside, which the reload brought into the buffer.
    EXPECT_EQ(ReadFileBytes(path), std::string(kUtf8Bytes) + "\tnop\n");
    EXPECT_TRUE(m_messages.Shown().empty());
}

TEST_F(DocumentTest, ReopenIsOnlyForAnUnmodifiedFileThatCanBeReadTheOtherWay)
{
    struct Case {
        const char* pszName;
        const char* pszBytes;
        TextEncoding enc;
        ReopenItem item;
    };
    // In latin1 the byte E9 is followed by a line end, which is not valid UTF-8, so only 8-bit is
    // possible. The ascii bytes mean the same either way, so the encoding stays undecided and
    // there is nothing to switch.
    for (const Case& c : {Case{"latin1", "caf\xe9\n", TextEncoding::EightBit, {false, "R&eopen as UTF-8"}},
                          Case{"ascii", "\tnop\n", TextEncoding::Undecided, {false, "R&eopen as 8-bit"}},
                          // One sequence cut short: the whole file is 8-bit.
                          Case{"invalid", "caf\xc3\xa9 \xe2\x86 x\n", TextEncoding::EightBit, {false, "R&eopen as UTF-8"}}}) {
        // The cases share one test, so a failure needs the name of the case to be traced.
        SCOPED_TRACE(c.pszName);
        const std::string path = m_dir / (std::string(c.pszName) + ".kas");
        ASSERT_TRUE(WriteFileBytes(path, c.pszBytes));
        CSampleDoc doc;
        ASSERT_TRUE(doc.OnOpenDocument(path));
        doc.SetPathName(path);
        EXPECT_EQ(doc.Buffer().GetEncoding(), c.enc);
        EXPECT_EQ(ReopenItemOf(doc), c.item);
        // The command does nothing while its item is disabled.
        ASSERT_TRUE(doc.OnCmdMsg(CMD_REOPEN_ENCODING, nullptr));
        EXPECT_EQ(doc.Buffer().GetEncoding(), c.enc);
    }

    const std::string path = m_dir / "utf8.kas";
    ASSERT_TRUE(WriteFileBytes(path, kUtf8Bytes));
    CSampleDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(path));
    doc.SetPathName(path);
    // The file could be read as 8-bit, so the flag is the only thing that disables the item here.
    doc.SetModifiedFlag(true);
    EXPECT_EQ(ReopenItemOf(doc), (ReopenItem{false, "R&eopen as 8-bit"})) << "reading again would lose the changes";
    ASSERT_TRUE(doc.OnCmdMsg(CMD_REOPEN_ENCODING, nullptr));
    EXPECT_EQ(doc.Buffer().GetEncoding(), TextEncoding::Utf8);

    CSampleDoc fresh;
    ASSERT_TRUE(fresh.OnNewDocument());
    EXPECT_EQ(ReopenItemOf(fresh), (ReopenItem{false, "R&eopen as 8-bit"})) << "no file to read";
}

TEST_F(DocumentTest, OpeningAFileDetectsItsEncodingAfterAReopenAs8Bit)
{
    const std::string first = m_dir / "first.kas";
    const std::string second = m_dir / "second.kas";
    ASSERT_TRUE(WriteFileBytes(first, kUtf8Bytes));
    ASSERT_TRUE(WriteFileBytes(second, kUtf8Bytes));
    CSampleDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(first));
    doc.SetPathName(first);
    ASSERT_TRUE(doc.OnCmdMsg(CMD_REOPEN_ENCODING, nullptr));
    ASSERT_EQ(doc.Buffer().GetEncoding(), TextEncoding::EightBit);
    // The same document object opens another file. The 8-bit choice belonged to the first one and
    // must not carry over, unlike in a reload.
    ASSERT_TRUE(doc.OnOpenDocument(second));
    EXPECT_EQ(doc.Buffer().GetEncoding(), TextEncoding::Utf8);
}

TEST(SaveFailureMessage, NamesTheFileAndTheSystemsReason)
{
    // The error number is passed in, so the wording can be checked without a file or a full disk.
    const std::string text = SaveFailureMessage("/nowhere/x.kas", ENOSPC);
    EXPECT_TRUE(Contains(text, "/nowhere/x.kas")) << text;
    EXPECT_TRUE(Contains(text, std::strerror(ENOSPC))) << text;
    // Without a reason from the system the message still says the save failed.
    const std::string unknown = SaveFailureMessage("/nowhere/y.kas", 0);
    EXPECT_TRUE(Contains(unknown, "/nowhere/y.kas")) << unknown;
    EXPECT_TRUE(Contains(unknown, "not been saved")) << unknown;
    // A save that failed while overwriting the file in place says where the new text is whole.
    const std::string kept = SaveFailureMessage("/nowhere/z.kas", EFBIG, "/nowhere/z.kas.saved");
    EXPECT_TRUE(Contains(kept, std::strerror(EFBIG))) << kept;
    // Checked with its quotes, so the whole name of the kept file must appear, not just the path
    // it begins with.
    EXPECT_TRUE(Contains(kept, "\"/nowhere/z.kas.saved\"")) << kept;
}

}  // namespace
