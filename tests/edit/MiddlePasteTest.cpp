// The middle button pastes the desktop's primary selection at the clicked character: where it
// lands, what happens to a selection in the view, and when it does nothing.
#include "tests/edit/EditHarness.h"

#include "tests/support/CaseName.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using kxtest::PrintTo;

// The client point over the left half of a character cell (fake cells are 8 × 16 pixels, after
// the 20-pixel margin).
CPoint CellPoint(int nChar, int nLine)
{
    return CPoint(20 + nChar * kFakeCellWidth + 1, nLine * kFakeRowHeight + kFakeRowHeight / 2);
}

struct MiddlePasteCase {
    const char* pszName;
    const char* pszMarked;  // before, in the harness's notation
    CPoint ptClickCell;     // the cell clicked, as (character, line) of the screen grid
    const char* pszAfter;
};

class MiddlePaste : public testing::TestWithParam<MiddlePasteCase> {};

TEST_P(MiddlePaste, InsertsThePrimarySelectionAtTheClickedCharacter)
{
    const MiddlePasteCase& c = GetParam();
    CEditHarness h(c.pszMarked);
    h.wnd.m_clipboard.SetPrimaryFromOtherProgram("xy\r\nz");
    h.view.OnMButtonDown(CellPoint(c.ptClickCell.x, c.ptClickCell.y));
    EXPECT_EQ(h.Text(), c.pszAfter);
    EXPECT_EQ(h.LastAction(), ACTION_PASTE);
    // The clipboard is not involved.
    EXPECT_FALSE(h.wnd.m_clipboard.m_text.has_value());
    // One step takes it back.
    h.Command(ID_EDIT_UNDO);
    EXPECT_FALSE(h.buffer.HasUndo());
    EXPECT_EQ(h.buffer.LineText(0), "ld a,b");
}

INSTANTIATE_TEST_SUITE_P(
    Clicks, MiddlePaste,
    testing::Values(MiddlePasteCase{"on_a_character", "ld a,b\nre|t", {1, 1}, "ld a,b\nrxy\nz|et"},
                    MiddlePasteCase{"past_the_line_end", "ld a,b\nre|t", {30, 0}, "ld a,bxy\nz|\nret"},
                    MiddlePasteCase{"below_the_last_line", "ld a,b\nre|t", {0, 9}, "ld a,b\nxy\nz|ret"},
                    // A selection elsewhere stays in the text (only Paste replaces it); the
                    // caret ends after the pasted text with nothing selected.
                    MiddlePasteCase{"with_a_selection", "[ld| a,b\nret", {1, 1}, "ld a,b\nrxy\nz|et"},
                    MiddlePasteCase{"inside_the_selection", "l[d a,|b\nret", {3, 0}, "ld xy\nz|a,b\nret"}),
    [](const testing::TestParamInfo<MiddlePasteCase>& info) { return info.param.pszName; });

TEST(MiddlePasteRefused, NothingHappensWithoutPrimaryTextOrOnAReadOnlyText)
{
    struct Case {
        const char* pszName;
        std::optional<std::string> primary;
        bool bReadOnly;
    };
    const Case kCases[] = {
        {"no primary selection", std::nullopt, false},
        {"empty primary selection", std::string(), false},
        {"read-only text", std::string("xy"), true},
    };
    for (const Case& c : kCases) {
        CEditHarness h("l[d a,|b\nret");
        h.wnd.m_clipboard.SetPrimaryFromOtherProgram(c.primary);
        h.buffer.SetReadOnly(c.bReadOnly);
        h.view.OnMButtonDown(CellPoint(1, 1));
        EXPECT_EQ(h.Text(), "l[d a,|b\nret") << c.pszName;
        EXPECT_FALSE(h.buffer.HasUndo()) << c.pszName;
    }
}

}  // namespace
