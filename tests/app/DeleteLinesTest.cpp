// Whole lines deleted in a document window, where the rows below the change are moved on the
// screen instead of painted again: the text afterwards, and (in the sanitizer build) no read of
// the view's per-line caches past the lines that are left.
#include "tests/app/AppHarness.h"

#include "editor/buffer/VantorTextBuffer.h"
#include "tests/support/CaseName.h"

#include <string>

namespace {

using kxtest::PrintTo;

struct DeleteLinesCase {
    const char* name;
    int nFromLine, nFromChar, nToLine, nToChar;  // the selection, deleted with the key
    Qt::Key key;
    int nLinesLeft;
    int nLineCount = 40;
};

// Short lines: forty are more than the window shows, twelve fewer.
std::string Lines(int nCount)
{
    std::string text;
    for (int i = 0; i < nCount; ++i)
        text += "line" + std::to_string(i) + ":\tnop\n";
    return text;
}

const DeleteLinesCase kCases[] = {
    {"first_line_to_column_0_of_the_next", 0, 0, 1, 0, Qt::Key_Delete, 40},
    {"a_middle_line_to_column_0_of_the_next", 3, 0, 4, 0, Qt::Key_Delete, 40},
    {"three_lines_with_backspace", 2, 0, 5, 0, Qt::Key_Backspace, 38},
    {"from_mid_line_into_the_next", 1, 3, 2, 2, Qt::Key_Delete, 40},
    {"the_last_full_line", 39, 0, 40, 0, Qt::Key_Delete, 40},
    {"everything_but_the_last_line", 0, 0, 39, 0, Qt::Key_Delete, 2},
    {"short_text_a_line_to_column_0_of_the_next", 2, 0, 3, 0, Qt::Key_Delete, 12, 12},
    {"short_text_all_but_the_last", 0, 0, 11, 0, Qt::Key_Delete, 2, 12},
};

class DeleteLinesTest : public AppTest, public testing::WithParamInterface<DeleteLinesCase> {};

TEST_P(DeleteLinesTest, TheRowsBelowMoveUpAndTheTextIsRight)
{
    const DeleteLinesCase& c = GetParam();
    const std::string strPath = m_h.MakeFile("lines.kas", Lines(c.nLineCount));
    ASSERT_TRUE(m_h.Start({QString::fromStdString(strPath)}));
    CPaneView* pView = m_h.ActiveView();
    ASSERT_NE(pView, nullptr);
    m_h.Idle();
    pView->SetSelRange(CPoint(c.nFromChar, c.nFromLine), CPoint(c.nToChar, c.nToLine));
    m_h.Key(c.key);
    EXPECT_EQ(m_h.ActiveDocument()->GetTextBuffer()->LineCount(), c.nLinesLeft);
    EXPECT_EQ(pView->CaretPosition(), CPoint(c.nFromChar, c.nFromLine));
    // A key typed where the lines were paints the moved rows again.
    m_h.Type("x");
    EXPECT_EQ(m_h.ActiveDocument()->GetTextBuffer()->LineText(c.nFromLine).substr(0, size_t(c.nFromChar) + 1),
              std::string(m_h.ActiveDocument()->GetTextBuffer()->LineText(c.nFromLine)).substr(0, size_t(c.nFromChar)) + "x");
}

INSTANTIATE_TEST_SUITE_P(Selections, DeleteLinesTest, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
