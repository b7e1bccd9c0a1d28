// The Z80 timing table and its line matcher: T-states of the forms whose timings differ, which
// lines are instructions and which form they are, the sum over lines with block comments, the
// pane's text.
#include "z80/Z80Timing.h"

#include "z80/LineParser.h"
#include "tests/z80/Z80FormText.h"
#include "tests/support/BufferText.h"
#include "tests/support/CaseName.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <sys/resource.h>
#include <unistd.h>

namespace {

using kxtest::PrintTo;

// ---- T-states ---------------------------------------------------------------------------------

struct TimingCase {
    const char* name;
    const char* pszLine;
    int nT;
    int nTNotTaken;  // as nT when the instruction does not branch
    int nBytes;
};

// Zilog Z80 CPU User Manual, instruction set chapter ("T States" and "Bytes" of each instruction);
// the IX/IY halves as prefix plus the h/l instruction.
const TimingCase kTimingCases[] = {
    {"ld_a_ix_5", "ld a,(ix+5)", 19, 19, 3},
    {"jr_nz", "jr nz,loop", 12, 7, 2},
    {"djnz", "djnz loop", 13, 8, 2},
    {"ldir", "ldir", 21, 16, 2},
    {"ex_sp_ix", "ex (sp),ix", 23, 23, 2},
    {"push_iy", "push iy", 15, 15, 2},
    {"ret", "ret", 10, 10, 1},
    {"ret_z", "ret z", 11, 5, 1},
    {"out_c_a", "out (c),a", 12, 12, 2},
    {"im_2", "im 2", 8, 8, 2},
    {"bit_3_iy_2", "bit 3,(iy+2)", 20, 20, 4},
    {"set_1_hl", "set 1,(hl)", 15, 15, 2},
    {"inc_ixh", "inc ixh", 8, 8, 2},
    {"jp_ix", "jp (ix)", 8, 8, 2},
    {"call_nz", "call nz,x", 17, 10, 3},
    {"ld_nn_hl", "ld (nn),hl", 16, 16, 3},
    {"ld_nn_de", "ld (nn),de", 20, 20, 4},
    {"in_a_n", "in a,(n)", 11, 11, 2},
    {"rst_0", "rst 0", 11, 11, 1},
    {"ex_af_af", "ex af,af'", 4, 4, 1},
    {"ld_sp_ix", "ld sp,ix", 10, 10, 2},
    {"add_ix_bc", "add ix,bc", 15, 15, 2},
    {"inc_ix_1", "inc (ix+1)", 23, 23, 3},
    {"rlc_ix_1", "rlc (ix+1)", 23, 23, 4},
    {"cpir", "cpir", 21, 16, 2},
    {"neg", "neg", 8, 8, 2},
    {"halt", "halt", 4, 4, 1},
    // Forms beside those, where a slip between neighbouring rows of the table would show.
    {"jp_nz_same_both_ways", "jp nz,x", 10, 10, 3},
    {"jr", "jr x", 12, 12, 2},
    {"ld_hl_nn_short", "ld hl,(nn)", 16, 16, 3},
    {"ld_sp_nn_prefixed", "ld sp,(nn)", 20, 20, 4},
    {"ld_ix_nn", "ld ix,nn", 14, 14, 4},
    {"ld_ix_n_via_mem", "ld (ix+1),5", 19, 19, 4},
    {"inc_hl_mem", "inc (hl)", 11, 11, 1},
    {"inc_de", "inc de", 6, 6, 1},
    {"add_hl_de", "add hl,de", 11, 11, 1},
    {"adc_hl_de", "adc hl,de", 15, 15, 2},
    {"ld_a_i", "ld a,i", 9, 9, 2},
    {"bit_0_b", "bit 0,b", 8, 8, 2},
    {"bit_7_hl", "bit 7,(hl)", 12, 12, 2},
    {"res_2_ix", "res 2,(ix-1)", 23, 23, 4},
    {"pop_ix", "pop ix", 14, 14, 2},
    {"ex_sp_hl", "ex (sp),hl", 19, 19, 1},
    {"ld_ixh_n", "ld ixh,5", 11, 11, 3},
    {"otdr", "otdr", 21, 16, 2},
    {"ini", "ini", 16, 16, 2},
    {"rld", "rld", 18, 18, 2},
    {"reti", "reti", 14, 14, 2},
    {"in_b_c", "in b,(c)", 12, 12, 2},
    {"jp_hl", "jp (hl)", 4, 4, 1},
    {"ld_sp_hl", "ld sp,hl", 6, 6, 1},
};

class TStates : public testing::TestWithParam<TimingCase> {};

TEST_P(TStates, MatchTheManual)
{
    const TimingCase& c = GetParam();
    const Z80Form* pForm = MatchZ80Line(c.pszLine);
    ASSERT_NE(pForm, nullptr) << c.pszLine;
    EXPECT_EQ(pForm->nT, c.nT);
    EXPECT_EQ(pForm->TNotTaken(), c.nTNotTaken);
    EXPECT_EQ(pForm->nBytes, c.nBytes);
}

INSTANTIATE_TEST_SUITE_P(Z80Timing, TStates, testing::ValuesIn(kTimingCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- The table and the matcher ------------------------------------------------------------

// Each spelling of each form finds that very form: no earlier row shadows a later one and no
// operand class misses a register it stands for.
TEST(Z80Table, EveryFormIsFoundByEachOfItsSpellings)
{
    for (const kxtest::CFormLine& line : kxtest::AllFormLines()) {
        const Z80Form* pFound = MatchZ80Line("\t" + line.strLine);
        EXPECT_EQ(pFound, line.pForm) << line.strLine;
    }
}

TEST(Z80Table, FormsAreDistinctAndPlausible)
{
    std::set<std::tuple<std::string, Z80Operand, Z80Operand, Z80Operand>> seen;
    for (const Z80Form& form : Z80Forms()) {
        EXPECT_TRUE(seen.insert({form.pszMnemonic, form.op1, form.op2, form.op3}).second) << form.pszMnemonic;
        // A third operand only after two.
        EXPECT_TRUE(form.op3 == Z80Operand::None || form.op2 != Z80Operand::None) << form.pszMnemonic;
        EXPECT_GE(form.nBytes, 1);
        EXPECT_LE(form.nBytes, 4);
        EXPECT_GE(form.nT, 4);
        // A branch that is not taken is quicker, never slower.
        EXPECT_LE(form.TNotTaken(), form.nT) << form.pszMnemonic;
    }
}

struct MatchCase {
    const char* name;
    const char* pszLine;
    int nBytes;  // 0: no instruction
    int nT;
};

const MatchCase kMatchCases[] = {
    // spacing and case
    {"tab_indented", "\tld a,b", 1, 4},
    {"no_indent_mnemonic_in_column_0", "ld a,b", 1, 4},
    {"blanks_around_operands", "  ld   a ,\t b  ", 1, 4},
    {"upper_case", "\tLD A,(IX+5)", 3, 19},
    {"mixed_case", "\tDjNz .Loop", 2, 13},
    {"blanks_inside_index", "\tld a,( ix + 5 )", 3, 19},
    // labels
    {"label_with_colon", "loop: dec b", 1, 4},
    {"label_colon_no_blank", "loop:dec b", 1, 4},
    {"label_without_colon", "loop dec b", 1, 4},
    {"local_label", ".next: inc hl", 1, 6},
    {"indented_label_with_colon", "  start: nop", 1, 4},
    {"label_alone", "loop:", 0, 0},
    {"label_alone_no_colon", "loop", 0, 0},
    // comments
    {"comment_after", "\tret z ; back", 1, 11},
    {"comment_touching", "\tret;back", 1, 10},
    {"block_comment_after", "\tnop /* x */", 1, 4},
    {"comment_line", "; ld a,b", 0, 0},
    {"indented_comment", "   ; ld a,b", 0, 0},
    {"semicolon_in_char_constant", "\tld a,';'", 2, 7},
    {"comma_in_char_constant", "\tcp ','", 2, 7},
    // numbers and expressions
    {"hex_0x", "\tld a,0x1F", 2, 7},
    {"hex_h", "\tld bc,1234h", 3, 10},
    {"hex_dollar", "\tld hl,$4000", 3, 10},
    {"binary_percent", "\tand %00001111", 2, 7},
    {"index_expression", "\tld a,(ix+ofs*2)", 3, 19},
    {"index_minus", "\tld (iy-1),a", 3, 19},
    {"index_without_offset", "\tld a,(ix)", 3, 19},
    {"jr_local_label", "\tjr nz,.loop", 2, 12},
    {"label_plus_offset", "\tld hl,table+3", 3, 10},
    {"memory_label", "\tld a,(label)", 3, 13},
    {"memory_expression", "\tld hl,(table+2*3)", 3, 16},
    {"parenthesised_expression_is_immediate", "\tld hl,(1+2)*3", 3, 10},
    {"current_address", "\tjr $", 2, 12},
    {"label_named_like_register_prefix", "\tld a,(ixy)", 3, 13},
    {"ex_af_alt", "\tex af,af' ; swap", 1, 4},
    {"jp_hl", "\tjp (hl)", 1, 4},
    {"jp_iy", "\tjp (iy)", 2, 8},
    {"out_c_a", "\tout (c),a", 2, 12},
    {"in_a_n", "\tin a,(0FEh)", 2, 11},
    {"im_2", "\tim 2", 2, 8},
    {"rst_38h", "\trst 38h", 1, 11},
    {"rst_dollar", "\trst $28", 1, 11},
    {"rst_by_name", "\trst handler", 1, 11},
    {"halves_short_names", "\tld a,xh", 2, 8},
    {"halves_yl", "\tadd a,yl", 2, 8},
    // spellings the assemblers differ on
    {"sub_with_a", "\tsub a,b", 1, 4},
    {"add_without_a", "\tadd b", 1, 4},
    {"add_a_alone_is_a_plus_a", "\tadd a", 1, 4},
    {"cp_memory", "\tcp (hl)", 1, 7},
    // not instructions
    {"blank", "", 0, 0},
    {"blanks_only", " \t ", 0, 0},
    {"directive", "%define X 1", 0, 0},
    {"indented_directive", "  %include \"x.kas\"", 0, 0},
    {"db", "\tdb 1,2,3", 0, 0},
    {"dw_with_label", "table: dw 1,2", 0, 0},
    {"ds", "\tds 10", 0, 0},
    {"equ", "size equ 10", 0, 0},
    {"equ_with_colon", "size: equ 10", 0, 0},
    {"org", "\torg 8000h", 0, 0},
    // text the table does not know
    {"bad_register_pair", "\tadd hl,ix", 0, 0},
    {"bit_out_of_range", "\tbit 8,a", 0, 0},
    {"im_out_of_range", "\tim 3", 0, 0},
    {"rst_not_a_restart", "\trst 5", 0, 0},
    {"jr_on_parity", "\tjr po,x", 0, 0},
    {"mixed_index_halves", "\tld ixh,iyl", 0, 0},
    {"halves_with_h", "\tld ixh,h", 0, 0},
    {"missing_operand", "\tld a,", 0, 0},
    {"too_many_operands", "\tld a,b,c", 0, 0},
    {"unclosed_parenthesis", "\tld a,(ix+1", 0, 0},
    {"word_glued_to_mnemonic", "\tnop2", 0, 0},
    {"conditional_jump_on_m_for_jr", "\tjr m,x", 0, 0},
};

class LineMatch : public testing::TestWithParam<MatchCase> {};

TEST_P(LineMatch, FindsTheFormOrNone)
{
    const MatchCase& c = GetParam();
    const Z80Form* pForm = MatchZ80Line(c.pszLine);
    if (c.nBytes == 0) {
        EXPECT_EQ(pForm, nullptr) << "matched " << (pForm ? pForm->pszMnemonic : "");
        return;
    }
    ASSERT_NE(pForm, nullptr);
    EXPECT_EQ(pForm->nBytes, c.nBytes);
    EXPECT_EQ(pForm->nT, c.nT);
}

INSTANTIATE_TEST_SUITE_P(Z80Timing, LineMatch, testing::ValuesIn(kMatchCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Z80LineState, ALineInsideABlockCommentCountsOnlyAfterTheCommentEnds)
{
    EXPECT_EQ(MatchZ80Line("\tld a,b", PARSE_BLOCK_COMMENT), nullptr);
    EXPECT_EQ(MatchZ80Line("*/", PARSE_BLOCK_COMMENT), nullptr);
    const Z80Form* pAfter = MatchZ80Line("end */ ld a,(hl)", PARSE_BLOCK_COMMENT);
    ASSERT_NE(pAfter, nullptr);
    EXPECT_EQ(pAfter->nT, 7);
    // A line that continues a string or a directive holds no instruction of its own.
    EXPECT_EQ(MatchZ80Line("\tnop", PARSE_IN_DQUOTE), nullptr);
    EXPECT_EQ(MatchZ80Line("\tnop", PARSE_DIRECTIVE), nullptr);
}

// ---- Sums over lines --------------------------------------------------------------------------

TEST(Z80Sum, CarriesBlockCommentsAndContinuationsAcrossLines)
{
    CVantorTextBuffer buffer;
    FillBuffer(buffer, SplitLines("start: ld a,1   ; 7 T, 2 B\n"
                                  "\tnop /* from here\n"
                                  "\tld a,b   inside the comment\n"
                                  "*/ inc a\n"
                                  "%define X \\\n"
                                  "\tnop\n"
                                  "\tdb 1 ; a slash / in a comment\n"
                                  "\tjr nz,start\n"));
    const CZ80Sum sum = SumZ80Lines(buffer, 0, buffer.LineCount() - 1, 0);
    // ld a,1 + nop + inc a + jr nz: the line inside the comment and the one that continues the
    // directive count nothing.
    EXPECT_EQ(sum.nInstructions, 4);
    EXPECT_EQ(sum.nT, 7u + 4 + 4 + 12);
    EXPECT_EQ(sum.nTNotTaken, 7u + 4 + 4 + 7);
    EXPECT_EQ(sum.nBytes, 2u + 1 + 1 + 2);

    // Starting inside the comment, as the view's state for the line before says.
    const CZ80Sum inner = SumZ80Lines(buffer, 2, 3, PARSE_BLOCK_COMMENT);
    EXPECT_EQ(inner.nInstructions, 1);
    EXPECT_EQ(inner.nT, 4u);
    buffer.ReleaseAll();
}

// A range long enough to be summed in pieces on several threads, with block comments that
// straddle the pieces' ends: the same sum as line by line.
TEST(Z80Sum, ALongRangeSumsAsLineByLine)
{
    const std::vector<std::string> block = {"\tnop",  "\tld a,(ix+1) /* open", "\tret z", "\tret z",
                                            "\tret z", "*/ djnz x",             "\tdb 1"};
    constexpr int kBlocks = 40000;
    std::vector<std::string> lines;
    for (int i = 0; i < kBlocks; ++i)
        lines.insert(lines.end(), block.begin(), block.end());
    CVantorTextBuffer buffer;
    FillBuffer(buffer, lines);
    const CZ80Sum sum = SumZ80Lines(buffer, 0, buffer.LineCount() - 1, 0);
    EXPECT_EQ(sum.nInstructions, 3 * kBlocks);
    EXPECT_EQ(sum.nT, uint64_t(4 + 19 + 13) * kBlocks);
    EXPECT_EQ(sum.nTNotTaken, uint64_t(4 + 19 + 8) * kBlocks);
    EXPECT_EQ(sum.nBytes, uint64_t(1 + 3 + 2) * kBlocks);
    // Starting inside a comment, one line short of the end.
    const CZ80Sum inner = SumZ80Lines(buffer, 2, buffer.LineCount() - 2, PARSE_BLOCK_COMMENT);
    EXPECT_EQ(inner.nInstructions, 3 * kBlocks - 2);
    buffer.ReleaseAll();
}

#if !defined(__SANITIZE_ADDRESS__)
// In a child process: sums the buffer's lines with room for what is mapped now and a little
// heap, but for no thread's stack. Exits with 0 when the sum is that of nNops nop lines.
[[noreturn]] void SumWithoutRoomForThreads(const CVantorTextBuffer& buffer, int nNops)
{
    long nPages = 0;
    if (FILE* pFile = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(pFile, "%ld", &nPages) != 1)
            nPages = 0;
        std::fclose(pFile);
    }
    const rlim_t nLimit = rlim_t(nPages) * rlim_t(::sysconf(_SC_PAGESIZE)) + (rlim_t(1) << 20);
    const rlimit limit{nLimit, nLimit};
    if (nPages == 0 || ::setrlimit(RLIMIT_AS, &limit) != 0)
        std::_Exit(2);
    const CZ80Sum sum = SumZ80Lines(buffer, 0, buffer.LineCount() - 1, 0);
    std::_Exit(sum.nInstructions == nNops && sum.nT == uint64_t(4) * uint64_t(nNops) ? 0 : 1);
}

// The pieces of a long range when no thread can be started (a process at its limit of threads
// or of memory): the sum is still the whole one, made on the calling thread, and no exception
// or abort comes out of the status bar's update.
TEST(Z80Sum, ALongRangeSumsWhenNoThreadCanStart)
{
    constexpr int kNops = 400000;
    CVantorTextBuffer buffer;
    FillBuffer(buffer, std::vector<std::string>(kNops, "\tnop"));
    EXPECT_EXIT(SumWithoutRoomForThreads(buffer, kNops), testing::ExitedWithCode(0), "");
    buffer.ReleaseAll();
}
#endif

struct FormatCase {
    const char* name;
    CZ80Sum sum;
    const char* pszText;
};

const FormatCase kFormatCases[] = {
    {"range", {41, 46, 12, 5}, "T 41/46, 12 B"},
    {"no_branch", {10, 10, 3, 1}, "T 10, 3 B"},
    {"nothing", {0, 0, 0, 0}, ""},
    {"widest_plain", {99999, 99999 - 1, 9999, 9}, "T 99999/99998, 9999 B"},
    {"thousands", {100000, 123456, 10000, 9}, "T 100k/123k, 10k B"},
    {"thousands_rounded_down", {9999999, 9999999, 999999, 9}, "T 9999k, 999k B"},
    {"millions", {10000000, 31234567, 1000000, 9}, "T 10M/31M, 1M B"},
    {"largest_figures", {UINT64_MAX, 999999999999999999, UINT64_MAX, 9}, "T 18E/999P, 18E B"},
};

class PaneText : public testing::TestWithParam<FormatCase> {};

TEST_P(PaneText, FitsThePaneAndMarksScaledFigures)
{
    const FormatCase& c = GetParam();
    const std::string strText = FormatZ80Sum(c.sum);
    EXPECT_EQ(strText, c.pszText);
    EXPECT_LE(strText.size(), std::string("T 99999/99999, 9999 B").size());
}

INSTANTIATE_TEST_SUITE_P(Z80Timing, PaneText, testing::ValuesIn(kFormatCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
