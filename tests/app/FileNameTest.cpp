// File names as bytes: the absolute form keeps a byte that is not UTF-8 and drops "." and ".."
// parts as QFileInfo did, and a dropped URL gives the bytes its percent-encoding stands for.
#include "app/FileName.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QUrl>

namespace {

TEST(FileName, AbsoluteFormKeepsTheBytesAndDropsDotParts)
{
    EXPECT_EQ(AbsoluteFileName("/a/./b/../caf\xE9.kas"), "/a/caf\xE9.kas");
    EXPECT_EQ(AbsoluteFileName("/a/b/"), "/a/b");
    EXPECT_EQ(AbsoluteFileName("/"), "/");
    const std::string strCurrent = QFile::encodeName(QDir::currentPath()).toStdString();
    EXPECT_EQ(AbsoluteFileName("x\xFF.kas"), strCurrent + "/x\xFF.kas");
    EXPECT_EQ(LastPartOfFileName("/a/caf\xE9.kas"), "caf\xE9.kas");
    EXPECT_EQ(FolderOfFileName("/a/caf\xE9.kas"), "/a");
    EXPECT_EQ(FolderOfFileName("/caf\xE9.kas"), "/");
}

TEST(FileName, ADroppedUrlGivesTheBytesItsEncodingStandsFor)
{
    EXPECT_EQ(FileNameFromUrl(QUrl(QStringLiteral("file:///srv/caf%E9.kas"))), "/srv/caf\xE9.kas");
    EXPECT_EQ(FileNameFromUrl(QUrl(QStringLiteral("file:///srv/caf%C3%A9%20x.kas"))), "/srv/caf\xC3\xA9 x.kas");
    EXPECT_EQ(FileNameFromUrl(QUrl::fromLocalFile(QStringLiteral("/srv/a b#1.kas"))), "/srv/a b#1.kas");
}

}  // namespace
