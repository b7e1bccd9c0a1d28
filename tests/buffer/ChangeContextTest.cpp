// How insertion and deletion contexts move the positions that views keep.
#include "editor/buffer/ChangeContext.h"
#include "tests/support/RecordingView.h"

#include <gtest/gtest.h>

namespace {

struct AdjustCase {
    const char* name;
    CPoint before;
    CPoint after;
};

void PrintTo(const AdjustCase& c, std::ostream* os) { *os << c.name; }

// Text inserted at (2,1) ending at (4,3): two new lines, the last one 4 characters up to the tail.
const AdjustCase kInsertCases[] = {
    {"line_above", {7, 0}, {7, 0}},
    {"same_line_before_point", {1, 1}, {1, 1}},
    {"exactly_at_point_stays_before", {2, 1}, {2, 1}},
    {"just_after_point", {3, 1}, {5, 3}},
    {"far_after_point", {9, 1}, {11, 3}},
    {"line_below", {2, 2}, {2, 4}},
    {"far_below", {0, 40}, {0, 42}},
};

class InsertAdjust : public testing::TestWithParam<AdjustCase> {};

TEST_P(InsertAdjust, MovesPosition)
{
    const CInsertChange change(CPoint(2, 1), CPoint(4, 3));
    CPoint p = GetParam().before;
    change.AdjustPosition(p);
    EXPECT_EQ(FormatPoint(p), FormatPoint(GetParam().after));
}

INSTANTIATE_TEST_SUITE_P(AdjustPosition, InsertAdjust, testing::ValuesIn(kInsertCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(AdjustPosition, InsertWithinOneLineShiftsOnlyLaterCharacters)
{
    const CInsertChange change(CPoint(3, 5), CPoint(6, 5));
    CPoint at(3, 5), after(4, 5), below(4, 6);
    change.AdjustPosition(at);
    change.AdjustPosition(after);
    change.AdjustPosition(below);
    EXPECT_EQ(at, CPoint(3, 5));
    EXPECT_EQ(after, CPoint(7, 5));
    EXPECT_EQ(below, CPoint(4, 6));
}

// The range (3,1)-(2,4) removed: the head of line 1 and the tail of line 4 join.
const AdjustCase kDeleteCases[] = {
    {"line_above", {9, 0}, {9, 0}},
    {"start_line_before_start", {1, 1}, {1, 1}},
    {"exactly_at_start", {3, 1}, {3, 1}},
    {"start_line_inside", {6, 1}, {3, 1}},
    {"line_strictly_inside", {0, 3}, {3, 1}},
    {"line_strictly_inside_far_right", {50, 2}, {3, 1}},
    {"end_line_before_end", {1, 4}, {3, 1}},
    {"exactly_at_end", {2, 4}, {3, 1}},
    {"end_line_after_end_keeps_distance", {5, 4}, {6, 1}},
    {"line_below", {7, 5}, {7, 2}},
    {"far_below", {0, 30}, {0, 27}},
};

class DeleteAdjust : public testing::TestWithParam<AdjustCase> {};

TEST_P(DeleteAdjust, MovesPosition)
{
    const CDeleteChange change(CPoint(3, 1), CPoint(2, 4));
    CPoint p = GetParam().before;
    change.AdjustPosition(p);
    EXPECT_EQ(FormatPoint(p), FormatPoint(GetParam().after));
}

INSTANTIATE_TEST_SUITE_P(AdjustPosition, DeleteAdjust, testing::ValuesIn(kDeleteCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(AdjustPosition, DeleteWithinOneLine)
{
    // "abcdefgh" without "cde": (2,0)-(5,0).
    const CDeleteChange change(CPoint(2, 0), CPoint(5, 0));
    // Positions inside the range or at its end fall back to its start, 2; later ones lose 5 - 2 =
    // 3 characters, so 7 becomes 4.
    const std::pair<CPoint, CPoint> cases[] = {
        {{1, 0}, {1, 0}}, {{2, 0}, {2, 0}}, {{4, 0}, {2, 0}}, {{5, 0}, {2, 0}},
        {{7, 0}, {4, 0}}, {{3, 1}, {3, 1}},
    };
    for (const auto& [before, after] : cases) {
        CPoint p = before;
        change.AdjustPosition(p);
        EXPECT_EQ(FormatPoint(p), FormatPoint(after)) << "from " << FormatPoint(before);
    }
}

TEST(AdjustPosition, DeleteOfEmptyRangeMovesNothing)
{
    const CDeleteChange change(CPoint(4, 2), CPoint(4, 2));
    for (CPoint before : {CPoint(0, 2), CPoint(4, 2), CPoint(9, 2), CPoint(1, 3)}) {
        CPoint p = before;
        change.AdjustPosition(p);
        EXPECT_EQ(p, before) << FormatPoint(before);
    }
}

}  // namespace
