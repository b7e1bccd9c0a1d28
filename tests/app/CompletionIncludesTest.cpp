// Completion in the running program: Ctrl+Space offers the labels of an included file that is
// open with unsaved text, as that text has them, and the labels of a file read from disk.
#include "tests/app/AppHarness.h"

#include <QMdiArea>

namespace {

// Drives two windows through one test: Activate picks the window that receives the keys that
// follow, and LastLine reads the result back from a document's text, both finding the window by
// its document's path.
class CompletionIncludesTest : public AppTest {
protected:
    void Activate(const std::string& strPath)
    {
        for (CChildFrame* pFrame : m_h.Frames())
            if (pFrame->GetDocument()->GetPathName() == strPath) {
                m_h.Frame().MdiArea()->setActiveSubWindow(pFrame);
                pFrame->FocusActivePane();
                m_h.Idle();
                return;
            }
        // Doesn't stop the test: later keys would go to whichever window has the focus.
        ADD_FAILURE() << "no window for " << strPath;
    }
    std::string LastLine(const std::string& strPath)
    {
        for (CChildFrame* pFrame : m_h.Frames())
            if (pFrame->GetDocument()->GetPathName() == strPath) {
                const std::string text = CAppHarness::DocumentText(pFrame->GetDocument());
                // Without a newline, rfind gives npos, and npos + 1 wraps to 0, so the whole text
                // is returned.
                return text.substr(text.rfind('\n') + 1);
            }
        return "(no window)";
    }
};

TEST_F(CompletionIncludesTest, AnOpenIncludedFileGivesItsUnsavedLabels)
{
    const std::string strDefs = m_h.MakeFile("defs.inc", "saved_label:\n\tret\n");
    // The path is not kept or passed to Start, so this file has no window and its label can come
    // only from disk.
    m_h.MakeFile("io.inc", "disk_only_label:\n\tret\n");
    const std::string strMain = m_h.MakeFile("main.asm", "\tinclude \"defs.inc\"\n\tinclude \"io.inc\"\nstart:\n");
    ASSERT_TRUE(m_h.Start(std::vector<std::string>{strMain, strDefs}));

    Activate(strDefs);
    m_h.Key(Qt::Key_End, Qt::ControlModifier);
    // Never saved, so defs.inc on disk still holds only saved_label.
    m_h.Type("unsaved_label:\r");

    Activate(strMain);
    // main.asm ends in a newline, so the caret lands on an empty last line and LastLine sees just
    // what is typed here.
    m_h.Key(Qt::Key_End, Qt::ControlModifier);
    m_h.Key(Qt::Key_Tab);
    m_h.Type("call unsa");
    m_h.Key(Qt::Key_Space, Qt::ControlModifier);
    EXPECT_EQ(LastLine(strMain), "\tcall unsaved_label");

    m_h.Type(",disk_o");
    m_h.Key(Qt::Key_Space, Qt::ControlModifier);
    EXPECT_EQ(LastLine(strMain), "\tcall unsaved_label,disk_only_label");
}

}  // namespace
