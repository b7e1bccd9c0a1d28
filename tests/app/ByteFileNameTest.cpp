// A file whose name is not UTF-8 ("caf\xE9.kas", as a Latin-1 system writes it) opens from the
// command line, from a drop and from the recent-file list, saves under its own name, and comes
// back in the recent-file list byte for byte after a restart; titles and menus show it with
// U+FFFD in place of the byte.
#include "tests/app/AppHarness.h"

#include "res/Resource.h"

#include <QMenu>
#include <QUrl>

namespace {

constexpr const char* kLatin1Name = "caf\xE9.kas";
// How the name shows: the byte that is not UTF-8 as the replacement character.
const QString kShownName = QStringLiteral("caf\uFFFD.kas");

class ByteFileNameTest : public AppTest {
protected:
    void SetUp() override { m_path = m_h.MakeFile(kLatin1Name, "\tld a,1\r\n"); }

    // The recent-file entries of the File menu, as shown.
    std::vector<QString> RecentEntries()
    {
        std::vector<QString> entries;
        for (QAction* pAction : m_h.Frame().MenuBarMenus().front()->actions()) {
            const unsigned nID = pAction->data().toUInt();
            if (pAction->isVisible() && nID >= ID_FILE_MRU_FILE1 && nID <= ID_FILE_MRU_FILE16)
                entries.push_back(pAction->text());
        }
        return entries;
    }

    std::string m_path;
};

TEST_F(ByteFileNameTest, OpensFromTheCommandLineAndShowsItsNameReadably)
{
    ASSERT_TRUE(m_h.Start(std::vector<std::string>{m_path}));
    EXPECT_TRUE(m_h.Messages().Shown().empty()) << m_h.Messages().Texts().front();
    ASSERT_NE(m_h.ActiveDocument(), nullptr);
    EXPECT_EQ(m_h.ActiveDocument()->GetPathName(), m_path);
    EXPECT_EQ(m_h.ActiveDocument()->GetTitle(), kLatin1Name);
    EXPECT_EQ(m_h.ActiveDocument()->Buffer().LineCount(), 2);
    EXPECT_EQ(m_h.ActiveFrame()->windowTitle(), kShownName + QStringLiteral("[*]"));
    ASSERT_EQ(RecentEntries().size(), 1u);
    EXPECT_TRUE(RecentEntries().front().endsWith(kShownName)) << RecentEntries().front().toStdString();
}

TEST_F(ByteFileNameTest, TheRecentFileListKeepsTheBytesOverARestartAndOpensIt)
{
    ASSERT_TRUE(m_h.Start(std::vector<std::string>{m_path}));
    m_h.Stop();
    ASSERT_TRUE(m_h.Start());
    EXPECT_EQ(m_h.App().GetRecentFiles(), std::vector<std::string>{m_path});
    ASSERT_TRUE(m_h.Frame().ExecuteCommand(ID_FILE_MRU_FILE1));
    EXPECT_TRUE(m_h.Messages().Shown().empty()) << m_h.Messages().Texts().front();
    ASSERT_NE(m_h.ActiveDocument(), nullptr);
    EXPECT_EQ(m_h.ActiveDocument()->GetPathName(), m_path);
    EXPECT_EQ(m_h.App().GetRecentFiles(), std::vector<std::string>{m_path}) << "still in the list";
}

TEST_F(ByteFileNameTest, ADroppedUrlOpensIt)
{
    ASSERT_TRUE(m_h.Start());
    // A file manager sends the name percent-encoded: %E9 for the Latin-1 byte.
    m_h.DropUrls({QUrl(QStringLiteral("file://") +
                       QString::fromLatin1(QByteArray::fromStdString(m_path).toPercentEncoding("/")))});
    EXPECT_TRUE(m_h.Messages().Shown().empty()) << m_h.Messages().Texts().front();
    ASSERT_NE(m_h.ActiveDocument(), nullptr);
    EXPECT_EQ(m_h.ActiveDocument()->GetPathName(), m_path);
}

TEST_F(ByteFileNameTest, SaveWritesTheFileAndSaveAsSuggestsItsShownName)
{
    ASSERT_TRUE(m_h.Start(std::vector<std::string>{m_path}));
    m_h.Type("x");
    ASSERT_TRUE(m_h.Frame().ExecuteCommand(ID_FILE_SAVE));
    EXPECT_TRUE(m_h.Messages().Shown().empty()) << m_h.Messages().Texts().front();
    EXPECT_EQ(ReadFileBytes(m_path), "x\tld a,1\r\n");

    const std::string copy = m_h.Dir() / "copy.kas";
    m_h.AnswerFileDialog(copy);
    m_h.Type("y");
    ASSERT_TRUE(m_h.Frame().ExecuteCommand(ID_FILE_SAVE_AS));
    ASSERT_EQ(m_h.FileDialogCalls().size(), 1u);
    EXPECT_TRUE(m_h.FileDialogCalls()[0].suggested.endsWith(kShownName))
        << m_h.FileDialogCalls()[0].suggested.toStdString();
    EXPECT_EQ(ReadFileBytes(copy), "xy\tld a,1\r\n");
    EXPECT_EQ(ReadFileBytes(m_path), "x\tld a,1\r\n");
    EXPECT_EQ(m_h.App().GetRecentFiles(), (std::vector<std::string>{copy, m_path}));
}

}  // namespace
