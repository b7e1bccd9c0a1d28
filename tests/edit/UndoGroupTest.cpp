// The scoped undo group the edit view opens its steps with: it closes as its scope ends on every
// way out, runs the source's after-edit hook once with the group's last record, and joins the
// step before it only when asked to merge.
#include "editor/buffer/UndoGroup.h"
#include "tests/support/BufferText.h"
#include "tests/support/RecordingView.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

using Lines = std::vector<std::string>;

namespace {

struct GroupCase {
    const char* name;
    bool bMerge;
    bool bLeaveEarly;  // returns after the first insertion, before the second
    int nRecordsInGroup;
    bool bGroupStartsAStep;
    const char* lastText;  // what the hook, called once as the scope ends, is given
};

void PrintTo(const GroupCase& c, std::ostream* os)
{
    *os << c.name;
}

const GroupCase kGroupCases[] = {
    {"to_the_end", false, false, 2, true, "b"},
    {"early_return", false, true, 1, true, "a"},
    {"merging_to_the_end", true, false, 2, false, "b"},
    {"merging_early_return", true, true, 1, false, "a"},
};

class UndoGroupScope : public testing::TestWithParam<GroupCase> {
protected:
    void SetUp() override
    {
        FillBuffer(m_buf, "x");
        m_buf.AttachView(&m_view);
    }
    void TearDown() override
    {
        EXPECT_EQ(m_buf.CheckInvariants(), "");
        m_buf.DetachView(&m_view);
        m_buf.ReleaseAll();
    }
    void Insert(std::string_view text)
    {
        int nEndLine = 0, nEndChar = 0;
        ASSERT_TRUE(m_buf.InsertString(nullptr, 0, 0, text, nEndLine, nEndChar, ACTION_TYPING));
    }
    // An edit as the edit view writes one: a group for the scope, with a way out half-way.
    void Edit(const GroupCase& c)
    {
        CUndoGroup group(m_buf, &m_view, c.bMerge);
        Insert("a");
        if (c.bLeaveEarly)
            return;
        Insert("b");
    }
    std::vector<std::string> AfterEdits()
    {
        std::vector<std::string> calls;
        for (const std::string& line : m_view.TakeLog())
            if (line.rfind("afteredit", 0) == 0)
                calls.push_back(line);
        return calls;
    }

    CVantorTextBuffer m_buf;
    CRecordingView m_view{"v"};
};

TEST_P(UndoGroupScope, ClosesOnEveryWayOut)
{
    const GroupCase& c = GetParam();
    Insert("0");  // the step a merging group joins
    m_view.TakeLog();

    Edit(c);
    EXPECT_EQ(AfterEdits(), Lines{"afteredit action=" + std::to_string(ACTION_TYPING) + " text=" + c.lastText});
    ASSERT_EQ(m_buf.UndoRecordCount(), 1 + c.nRecordsInGroup);
    EXPECT_EQ(m_buf.GetUndoRecord(1).StartsGroup(), c.bGroupStartsAStep);
    for (int i = 2; i < m_buf.UndoRecordCount(); ++i)
        EXPECT_FALSE(m_buf.GetUndoRecord(i).StartsGroup()) << "record " << i << " is inside the group";

    // The group is closed: an edit after it is a step of its own, whatever way the scope ended.
    Insert("z");
    EXPECT_TRUE(m_buf.GetUndoRecord(m_buf.UndoRecordCount() - 1).StartsGroup());
}

INSTANTIATE_TEST_SUITE_P(Scopes, UndoGroupScope, testing::ValuesIn(kGroupCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
