// Find in Files in the running program: the dialog's defaults and settings, the Search Results
// pane's rows and summary, an open modified document searched in its text, a hit opened by
// Enter or a double click with the hit selected, Esc stopping, and F4 / Shift+F4 following the
// pane filled last.
#include "tests/app/AppHarness.h"
#include "tests/app/SearchRows.h"

#include "app/Assembler.h"
#include "app/AssemblerDock.h"
#include "app/FindInFiles.h"
#include "app/FindInFilesDlg.h"
#include "app/SearchResultsDock.h"
#include "res/Resource.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTimer>

#include <filesystem>

namespace {

class FindInFilesTest : public AppTest {
protected:
    void SetUp() override
    {
        m_folder = (std::filesystem::path(m_h.Dir() / "proj")).string();
        std::filesystem::create_directories(m_folder + "/sub");
        m_main = m_h.MakeFile("proj/main.asm", "start:\n  call Sub\n  ret\n");
        m_sub = m_h.MakeFile("proj/sub/sub.inc", "Sub:\n  ld a,1\n  ret\n");
        m_h.MakeFile("proj/readme.txt", "ld a,1\n");
        m_h.MakeFile("proj/blob.asm", std::string("ld a,1\n\0", 8));
    }

    CFindInFiles& Search() { return *m_h.Frame().FindInFiles(); }
    QListWidget& Rows() { return *Search().Dock()->List(); }
    std::vector<std::string> RowTexts() { return SearchRowTexts(Rows()); }
    // The hit a row highlights, as its displayed characters.
    std::string HighlightOf(int nRow) { return SearchRowHighlight(Rows(), nRow); }
    void RunAndWait(const char* pszPattern)
    {
        FileSearchOptions options;
        options.strPattern = pszPattern;
        QSignalSpy spy(&Search(), &CFindInFiles::finished);
        Search().Start(options, m_folder);
        ASSERT_TRUE(spy.wait(20000));
        m_h.Idle();
    }
    // The active view's selection and the file it shows.
    std::string Selection()
    {
        CPoint ptFirst, ptLast;
        m_h.ActiveView()->GetSelRange(ptFirst, ptLast);
        return std::filesystem::path(m_h.ActiveDocument()->GetPathName()).filename().string() + " " +
               std::to_string(ptFirst.y) + ":" + std::to_string(ptFirst.x) + "-" + std::to_string(ptLast.y) + ":" +
               std::to_string(ptLast.x);
    }

    std::string m_folder;
    std::string m_main;
    std::string m_sub;
};

TEST_F(FindInFilesTest, DialogTakesTheDocumentsFolderAndKeepsItsValues)
{
    ASSERT_TRUE(m_h.Start(std::vector<std::string>{m_main}));
    bool bSeen = false;
    QTimer::singleShot(0, [&] {
        auto* pDlg = qobject_cast<CFindInFilesDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(pDlg, nullptr);
        bSeen = true;
        EXPECT_EQ(pDlg->FolderEdit()->text().toStdString(), m_folder);
        EXPECT_EQ(pDlg->TypesEdit()->text().toStdString(), FILESEARCH_DEFAULT_TYPES);
        const FileSearchOptions options = pDlg->Options();
        EXPECT_TRUE(options.bSubfolders);
        EXPECT_FALSE(options.bMatchCase || options.bWholeWord || options.bRegex);
        pDlg->findChildren<QCheckBox*>()[0]->setChecked(true);  // Match case
        QTest::keyClicks(pDlg->FindEdit(), "ld a,");
        QTest::keyClick(pDlg->FindEdit(), Qt::Key_Return);
    });
    QSignalSpy spy(&Search(), &CFindInFiles::finished);
    m_h.Key(Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_TRUE(bSeen);
    ASSERT_TRUE(spy.count() > 0 || spy.wait(20000));
    m_h.Idle();

    // The binary file is skipped and counted; the .txt file is no source type.
    EXPECT_EQ(RowTexts(), (std::vector<std::string>{"sub/sub.inc(2):   ld a,1"}));
    EXPECT_EQ(HighlightOf(0), "ld a,");
    EXPECT_EQ(Search().Dock()->Summary().toStdString(), "1 hits in 1 files; 1 binary skipped");
    EXPECT_EQ(m_h.Frame().dockWidgetArea(Search().Dock()), Qt::BottomDockWidgetArea);
    EXPECT_EQ(m_h.Profile().GetProfileString(kFindInFilesSection, "FindWhat", ""), "ld a,");
    EXPECT_EQ(m_h.Profile().GetProfileString(kFindInFilesSection, "Folder", ""), m_folder);
    EXPECT_EQ(m_h.Profile().GetProfileInt(kFindInFilesSection, "MatchCase", 0), 1);
    EXPECT_EQ(m_h.Profile().GetProfileInt(kFindInFilesSection, "Subfolders", 0), 1);

    // With no document the dialog offers the folder used last, and the values kept.
    m_h.ActiveFrame()->close();
    m_h.Idle();
    ASSERT_EQ(m_h.ActiveDocument(), nullptr);
    QTimer::singleShot(0, [&] {
        auto* pDlg = qobject_cast<CFindInFilesDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(pDlg, nullptr);
        EXPECT_EQ(pDlg->FolderEdit()->text().toStdString(), m_folder);
        EXPECT_EQ(pDlg->FindEdit()->text().toStdString(), "ld a,");
        EXPECT_TRUE(pDlg->Options().bMatchCase);
        pDlg->reject();
    });
    EXPECT_TRUE(m_h.Frame().ExecuteCommand(CMD_FIND_IN_FILES));
}

TEST_F(FindInFilesTest, OpenDocumentIsSearchedInItsTextAndEnterOpensTheHit)
{
    ASSERT_TRUE(m_h.Start(std::vector<std::string>{m_main}));
    // Typed, not saved: the search sees the new line, the file on disk has none.
    m_h.Type("x: ld a,Sub\r");
    ASSERT_TRUE(m_h.ActiveDocument()->IsModified());
    RunAndWait("sub");
    EXPECT_EQ(RowTexts(), (std::vector<std::string>{"main.asm(1): x: ld a,Sub", "main.asm(3):   call Sub",
                                                    "sub/sub.inc(1): Sub:"}));
    EXPECT_EQ(HighlightOf(1), "Sub");
    EXPECT_EQ(Search().Dock()->Summary().toStdString(), "3 hits in 2 files; 1 binary skipped");

    // Enter on a row opens its file through the program's open, the hit selected.
    Rows().setFocus();
    Rows().setCurrentRow(2);
    m_h.Key(Qt::Key_Return);
    EXPECT_EQ(Selection(), "sub.inc 0:0-0:3");
    // A double click on a row of the open document goes back to it.
    const QRect rc = Rows().visualItemRect(Rows().item(1));
    QTest::mouseClick(Rows().viewport(), Qt::LeftButton, Qt::NoModifier, rc.center());
    QTest::mouseDClick(Rows().viewport(), Qt::LeftButton, Qt::NoModifier, rc.center());
    // QTest's double-click leaves the button down; the user lets go of it.
    QTest::mouseRelease(Rows().viewport(), Qt::LeftButton, Qt::NoModifier, rc.center());
    m_h.Idle();
    EXPECT_EQ(Selection(), "main.asm 2:7-2:10");
}

TEST_F(FindInFilesTest, EscInThePaneStopsARunningSearch)
{
    ASSERT_TRUE(m_h.Start());
    RunAndWait("ret");
    CSearchResultsDock& dock = *Search().Dock();
    QSignalSpy stop(&dock, &CSearchResultsDock::stopRequested);
    dock.SetRunning(true);
    Rows().setFocus();
    m_h.Key(Qt::Key_Escape);
    EXPECT_EQ(stop.count(), 1);
    dock.SetRunning(false);
    m_h.Key(Qt::Key_Escape);
    EXPECT_EQ(stop.count(), 1);
}

TEST_F(FindInFilesTest, F4StepsThroughThePaneFilledLast)
{
    ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("z80asm")).isEmpty());
    const std::string bad = m_h.MakeFile("proj/bad.asm", "\tfoo b\n\tnop\n\tbar c\n");
    ASSERT_TRUE(m_h.Start(std::vector<std::string>{bad}));
    m_h.Profile().WriteProfileString(kToolsSection, kAssemblerEntry, "z80asm -o %o -- %f");
    RunAndWait("ret");
    ASSERT_EQ(RowTexts(), (std::vector<std::string>{"main.asm(3):   ret", "sub/sub.inc(3):   ret"}));
    m_h.Key(Qt::Key_F4);
    EXPECT_EQ(Selection(), "main.asm 2:2-2:5");
    m_h.Key(Qt::Key_F4);
    EXPECT_EQ(Selection(), "sub.inc 2:2-2:5");
    m_h.Key(Qt::Key_F4, Qt::ShiftModifier);
    EXPECT_EQ(Selection(), "main.asm 2:2-2:5");
    m_h.Key(Qt::Key_F4, Qt::ShiftModifier);
    EXPECT_EQ(Selection(), "sub.inc 2:2-2:5");
    EXPECT_EQ(Rows().currentRow(), 1);

    // The assembler's pane filled after it: F4 goes through its messages.
    ASSERT_NE(m_h.App().OpenDocumentFile(bad), nullptr);
    m_h.Idle();
    QSignalSpy assembled(m_h.Frame().Assembler(), &CAssembler::finished);
    m_h.Key(Qt::Key_F7);
    ASSERT_TRUE(assembled.count() > 0 || assembled.wait(60000));
    m_h.Idle();
    ASSERT_EQ(m_h.Frame().Assembler()->Messages().size(), 2u);
    m_h.Key(Qt::Key_F4);
    EXPECT_EQ(m_h.Frame().Assembler()->CurrentMessage(), 0);
    EXPECT_EQ(std::filesystem::path(m_h.ActiveDocument()->GetPathName()).filename(), "bad.asm");
    EXPECT_EQ(m_h.ActiveView()->CaretPosition(), CPoint(1, 0));

    // And a new search takes F4 back.
    RunAndWait("ret");
    m_h.Key(Qt::Key_F4);
    EXPECT_EQ(Selection(), "main.asm 2:2-2:5");
    EXPECT_EQ(m_h.Frame().Assembler()->CurrentMessage(), 0);
}

}  // namespace
