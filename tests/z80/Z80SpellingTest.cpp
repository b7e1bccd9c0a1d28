// The instruction spellings of real sources beside the manual's: each line's bytes and T-states
// (taken and not taken) summed over the instructions on it, the same sum as the line written the
// manual's way, and the lines that are not exactly known forms, which count nothing at all.
#include "z80/Z80Timing.h"

#include "tests/support/BufferText.h"
#include "tests/support/CaseName.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using kxtest::PrintTo;

struct SpellingCase {
    const char* name;
    const char* pszLine;
    int nBytes;
    int nT;
    int nTNotTaken;
    int nInstructions;
    // The same instructions in the manual's spelling, one a line; null where there is none.
    const char* pszCanonical;
};

const SpellingCase kSpellingCases[] = {
    // square brackets for memory
    {"jp_brackets_hl", "\tjp [hl]", 1, 4, 4, 1, "\tjp (hl)"},
    {"jp_brackets_ix", "\tjp [ix]", 2, 8, 8, 1, "\tjp (ix)"},
    {"ld_a_brackets_index", "\tld a,[ix+5]", 3, 19, 19, 1, "\tld a,(ix+5)"},
    {"ld_brackets_hl_a", "\tld [hl],a", 1, 7, 7, 1, "\tld (hl),a"},
    {"ld_a_brackets_address", "\tld a,[1234h]", 3, 13, 13, 1, "\tld a,(1234h)"},
    {"set_brackets_iy_copy", "\tset 7,[iy-2],l", 4, 23, 23, 1, nullptr},
    // jumps through a register pair without parentheses
    {"jp_hl", "\tjp hl", 1, 4, 4, 1, "\tjp (hl)"},
    {"jp_ix", "\tjp ix", 2, 8, 8, 1, "\tjp (ix)"},
    {"jp_iy_upper", "\tJP IY", 2, 8, 8, 1, "\tjp (iy)"},
    // exchanges
    {"ex_af_af_unquoted", "\tex af,af", 1, 4, 4, 1, "\tex af,af'"},
    {"ex_hl_de", "\tex hl,de", 1, 4, 4, 1, "\tex de,hl"},
    // the undocumented shift under its three names
    {"sll_b", "\tsll b", 2, 8, 8, 1, nullptr},
    {"sli_b", "\tsli b", 2, 8, 8, 1, "\tsll b"},
    {"sl1_hl_memory", "\tsl1 (hl)", 2, 15, 15, 1, "\tsll (hl)"},
    {"sli_index", "\tsli (ix+1)", 4, 23, 23, 1, "\tsll (ix+1)"},
    // DD CB / FD CB forms that copy the result to a register
    {"rlc_index_copy", "\trlc (ix+5),b", 4, 23, 23, 1, nullptr},
    {"res_index_copy", "\tres 0,(ix+5),a", 4, 23, 23, 1, nullptr},
    {"srl_index_copy_h", "\tSRL (IY-1),H", 4, 23, 23, 1, nullptr},
    {"ld_from_a_shift", "\tld b,rlc (ix+5)", 4, 23, 23, 1, "\trlc (ix+5),b"},
    {"ld_from_a_shift_bare_index", "\tLD A, SLL (IY)", 4, 23, 23, 1, "\tsll (iy),a"},
    // input and output that only set the flags or write zero
    {"in_c", "\tin (c)", 2, 12, 12, 1, nullptr},
    {"in_f_c", "\tin f,(c)", 2, 12, 12, 1, "\tin (c)"},
    {"out_c_0", "\tout (c),0", 2, 12, 12, 1, nullptr},
    // the IX/IY halves under the names hx lx hy ly
    {"ld_a_hx_upper", "\tLD A,HX", 2, 8, 8, 1, "\tld a,ixh"},
    {"ld_lx_n", "\tld lx,5", 3, 11, 11, 1, "\tld ixl,5"},
    {"add_a_ly", "\tadd a,ly", 2, 8, 8, 1, "\tadd a,iyl"},
    // two-register loads, as the two loads of their halves
    {"ld_bc_de", "\tld bc,de", 2, 8, 8, 2, "\tld b,d\n\tld c,e"},
    {"ld_de_hl", "\tld de,hl", 2, 8, 8, 2, "\tld d,h\n\tld e,l"},
    {"ld_ix_de", "\tld ix,de", 4, 16, 16, 2, "\tld ixh,d\n\tld ixl,e"},
    {"ld_bc_iy", "\tld bc,iy", 4, 16, 16, 2, "\tld b,iyh\n\tld c,iyl"},
    // push and pop of several registers
    {"push_two", "\tpush hl,de", 2, 22, 22, 2, "\tpush hl\n\tpush de"},
    {"pop_three", "\tpop af,bc,de", 3, 30, 30, 3, "\tpop af\n\tpop bc\n\tpop de"},
    {"push_index_pair", "\tpush ix,iy", 4, 30, 30, 2, "\tpush ix\n\tpush iy"},
    // several instructions on a line
    {"backslash", "\tld e,(hl) \\ inc hl", 2, 13, 13, 2, "\tld e,(hl)\n\tinc hl"},
    {"backslash_no_blanks", "\tld e,(hl)\\inc hl", 2, 13, 13, 2, "\tld e,(hl)\n\tinc hl"},
    {"colon_after_operands", "\tld a,b : inc a", 2, 8, 8, 2, "\tld a,b\n\tinc a"},
    {"colon_after_bare_mnemonic", "\tret : nop", 2, 14, 14, 2, "\tret\n\tnop"},
    {"colon_after_a_condition", "\tret nz : nop", 2, 15, 9, 2, "\tret nz\n\tnop"},
    {"branches_taken_and_not", "\tdjnz x \\ ret", 3, 23, 18, 2, "\tdjnz x\n\tret"},
    {"label_then_instructions", "loop: dec b \\ jr nz,loop", 3, 16, 11, 2, "\tdec b\n\tjr nz,loop"},
    {"label_in_column_0", "loop dec b \\ jr nz,loop", 3, 16, 11, 2, "\tdec b\n\tjr nz,loop"},
    {"final_backslash_continues", "\tnop \\", 1, 4, 4, 1, "\tnop"},
    {"comment_after_the_last", "\tnop \\ ret ; done", 2, 14, 14, 2, "\tnop\n\tret"},
    {"separators_inside_quotes", "\tld a,'\\' \\ cp ':'", 4, 14, 14, 2, nullptr},
    {"sixteen_instructions",
     "\tnop\\nop\\nop\\nop\\nop\\nop\\nop\\nop\\nop\\nop\\nop\\nop\\nop\\nop\\nop\\nop", 16, 64, 64, 16, nullptr},
    // expressions the assemblers compute
    {"doubled_quote", "\tcp ''''", 2, 7, 7, 1, nullptr},
    {"binary_prefix_0b", "\tand 0b1111", 2, 7, 7, 1, nullptr},
    {"hex_hash", "\tld a,#1f", 2, 7, 7, 1, nullptr},
    {"operator_words", "\tld hl,high x shl 8 or low y", 3, 10, 10, 1, nullptr},
    {"temporary_label", "\tjr nz,1f", 2, 12, 7, 1, nullptr},
    {"nested_brackets", "\tld hl,((a1+2)*[3-b1])", 3, 16, 16, 1, nullptr},
    {"index_expression_brackets", "\tld a,[iy+(ofs+1)*2]", 3, 19, 19, 1, nullptr},
    {"comparison", "\tld a,x>=2 && y!=3", 2, 7, 7, 1, nullptr},
};

CZ80Sum SumOfLine(std::string_view line)
{
    const Z80Form* forms[Z80_MAX_FORMS_PER_LINE];
    const int nForms = MatchZ80Forms(line, 0, forms);
    CZ80Sum sum;
    for (int i = 0; i < nForms; ++i) {
        sum.nT += forms[i]->nT;
        sum.nTNotTaken += forms[i]->TNotTaken();
        sum.nBytes += forms[i]->nBytes;
        ++sum.nInstructions;
    }
    return sum;
}

CZ80Sum SumOfText(const std::string& strText)
{
    CVantorTextBuffer buffer;
    FillBuffer(buffer, SplitLines(strText));
    const CZ80Sum sum = SumZ80Lines(buffer, 0, buffer.LineCount() - 1, 0);
    buffer.ReleaseAll();
    return sum;
}

class Spelling : public testing::TestWithParam<SpellingCase> {};

TEST_P(Spelling, CountsTheTrueBytesAndTStates)
{
    const SpellingCase& c = GetParam();
    const CZ80Sum sum = SumOfLine(c.pszLine);
    EXPECT_EQ(sum.nBytes, uint64_t(c.nBytes));
    EXPECT_EQ(sum.nT, uint64_t(c.nT));
    EXPECT_EQ(sum.nTNotTaken, uint64_t(c.nTNotTaken));
    EXPECT_EQ(sum.nInstructions, c.nInstructions);
    // The pane sums the line the same way.
    EXPECT_EQ(SumOfText(c.pszLine), sum);
    if (c.pszCanonical) {
        EXPECT_EQ(SumOfText(c.pszCanonical), sum) << "written as " << c.pszCanonical;
    }
    // A line of one instruction is that form for the older single-form matcher too.
    const Z80Form* pSingle = MatchZ80Line(c.pszLine);
    EXPECT_EQ(pSingle != nullptr, c.nInstructions == 1);
}

INSTANTIATE_TEST_SUITE_P(Z80Spelling, Spelling, testing::ValuesIn(kSpellingCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct NothingCase {
    const char* name;
    const char* pszLine;
};

// Lines that only look like instructions: every one once gave a figure, or would with a looser
// reading, and a wrong figure is worse than none.
const NothingCase kNothingCases[] = {
    {"f_is_no_operand_of_ld", "\tld a,f"},
    {"text_after_memory", "\tld h,(ix+5)x"},
    {"unclosed_bracket", "\tjp [hl"},
    {"brackets_of_two_kinds", "\tjp [hl)"},
    {"brackets_of_two_kinds_index", "\tld a,(ix+5]"},
    {"no_halves_of_hl_beside_ix", "\tld hl,ix"},
    {"pair_loaded_from_itself", "\tld ix,iy"},
    {"register_in_address", "\tld a,(hl+1)"},
    {"register_as_address", "\tld a,(a)"},
    {"register_in_expression", "\tld a,b+1"},
    {"stack_pointer_sum", "\tld hl,sp+10"},
    {"two_values", "\tld a,5 6"},
    {"operator_without_operand", "\tld a,1+"},
    {"operator_word_alone", "\tjp and"},
    {"close_without_open", "\tld a,)"},
    {"index_times", "\tld a,(ix*2)"},
    {"trailing_comma", "\tpush hl,"},
    {"pushed_list_with_a_bad_register", "\tpush hl,ix,a"},
    {"data_after_an_instruction", "\tnop \\ db 1"},
    {"directive_after_an_instruction", "\tld hl,x \\ .db 1"},
    {"empty_between_separators", "\tnop \\ \\ nop"},
    {"empty_after_a_colon", "\tld a,b :"},
    {"comment_after_a_separator", "\tnop \\ ; more"},
    {"second_label", "\tnop \\ there: nop"},
    {"copy_to_an_index_half", "\tres 0,(ix+5),ixh"},
    {"bit_copies_nothing", "\tbit 0,(ix+5),a"},
    {"copy_beside_hl_memory", "\trlc (hl),b"},
    {"ld_from_a_shift_of_hl_memory", "\tld b,rlc (hl)"},
    {"ld_from_a_load", "\tld b,ld (ix+5)"},
    {"ld_from_a_shift_into_a_half", "\tld ixh,rl (ix+5)"},
    {"out_c_of_one", "\tout (c),1"},
    {"in_f_from_an_address", "\tin f,(5)"},
    {"one_bad_instruction_of_three", "\tnop \\ ld a,f \\ nop"},
    {"seventeen_instructions", "\tnop\\nop\\nop\\nop\\nop\\nop\\nop\\nop\\nop\\nop\\nop\\nop\\nop\\nop\\nop\\nop\\nop"},
    {"eighty_eighty_compare", "\tCPI 'A'"},
    {"eighty_eighty_push", "\tPUSH PSW"},
    {"number_with_a_bad_digit", "\tld a,0fgh"},
    {"open_quote", "\tld a,'x"},
    // Sixteen hex digits: no restart, however the number is read.
    {"restart_of_a_huge_number", "\trst $fffffffffffffff8"},
};

class NoFigure : public testing::TestWithParam<NothingCase> {};

TEST_P(NoFigure, ForALineThatIsNotExactlyKnownForms)
{
    const NothingCase& c = GetParam();
    const Z80Form* forms[Z80_MAX_FORMS_PER_LINE];
    EXPECT_EQ(MatchZ80Forms(c.pszLine, 0, forms), 0);
    EXPECT_EQ(MatchZ80Line(c.pszLine), nullptr);
    EXPECT_EQ(SumOfText(c.pszLine), CZ80Sum{});
}

INSTANTIATE_TEST_SUITE_P(Z80Spelling, NoFigure, testing::ValuesIn(kNothingCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A caller's array shorter than the line's instructions gets nothing, and nothing is written past
// its end.
TEST(Z80Forms, ALineOfMoreFormsThanTheArrayHoldsCountsNothing)
{
    const Z80Form* forms[4] = {nullptr, nullptr, nullptr, nullptr};
    EXPECT_EQ(MatchZ80Forms("\tpop af,bc,de", 0, std::span(forms, 2)), 0);
    EXPECT_EQ(forms[2], nullptr);
    ASSERT_EQ(MatchZ80Forms("\tpop af,bc,de", 0, std::span(forms, 3)), 3);
    EXPECT_STREQ(forms[2]->pszMnemonic, "pop");
    EXPECT_EQ(forms[3], nullptr);
}

}  // namespace
