// The instruction help: every form of the timing table has a form text that names that very
// form, flags in the column letters, an effect line; the texts of chosen forms in full; which
// form a mnemonic on a line stands for; the values shown for numbers.
#include "z80/InstructionHelp.h"

#include "z80/LineParser.h"
#include "tests/support/CaseName.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>

namespace {

using kxtest::PrintTo;

// The form text with each operand class replaced by one spelling of it: the line must match
// the very form the text was made from, so a text never names another form.
std::string LineFromFormText(const std::string& strForm)
{
    // The keys are whole operands, so "(ix+d)" and "ixh/ixl" need entries of their own. An operand
    // that is not listed, such as "a" or "(hl)", stands for itself. Each operand is looked up
    // once: "r" becomes the register b, and that b is not taken for the bit number "b", which
    // becomes 3.
    static const std::map<std::string, std::string> kSpellings = {
        {"r", "b"}, {"r'", "c"}, {"ixh/ixl", "ixh"}, {"iyh/iyl", "iyl"}, {"ss", "de"}, {"qq", "de"},
        {"pp", "de"}, {"rr", "de"}, {"dd", "de"}, {"(ix+d)", "(ix+5)"}, {"(iy+d)", "(iy-3)"},
        {"(nn)", "(1234h)"}, {"(n)", "(12h)"}, {"n", "12h"}, {"nn", "1234h"}, {"e", "12h"},
        {"cc", "nc"}, {"b", "3"}, {"0/1/2", "1"}, {"p", "38h"},
    };
    // A form without operands, such as "ldir", is already a complete line.
    const size_t nSpace = strForm.find(' ');
    if (nSpace == std::string::npos)
        return strForm;
    std::string strLine = strForm.substr(0, nSpace + 1);
    std::stringstream operands(strForm.substr(nSpace + 1));
    std::string strOperand;
    // The comma goes before each operand but the first. "res b,(iy+d),r" becomes "res 3,(iy-3),b".
    for (bool bFirst = true; std::getline(operands, strOperand, ','); bFirst = false) {
        const auto it = kSpellings.find(strOperand);
        strLine += (bFirst ? "" : ",") + (it != kSpellings.end() ? it->second : strOperand);
    }
    return strLine;
}

TEST(InstructionHelpTable, EveryFormHasItsTexts)
{
    // The characters allowed in each flag column, in the order S, Z, H, P/V, N, C. Only the P/V
    // column may hold V, P or *.
    const std::string kSlots[6] = {"SX01-", "ZX01-", "HX01-", "VPX01-*", "NX01-", "CX01-"};
    // The loop must take a reference: the matcher's result is compared by address below, and a
    // copy of the form would have another address.
    for (const Z80Form& form : Z80Forms()) {
        const CInstructionHelp help = InstructionHelpOf(form);
        SCOPED_TRACE(help.strForm);
        ASSERT_TRUE(help.strForm.starts_with(form.pszMnemonic));
        // This checks the round trip from form to text to line and back to the same table entry.
        // Two forms that shared a text would fail here, because the line can match only one of
        // them.
        EXPECT_EQ(MatchZ80Line(LineFromFormText(help.strForm)), &form) << LineFromFormText(help.strForm);
        // The length is asserted before the loop indexes the six columns, since a shorter string
        // would be read past its end.
        ASSERT_EQ(std::string(help.szFlags).size(), 6u);
        for (int i = 0; i < 6; ++i)
            EXPECT_NE(kSlots[i].find(help.szFlags[i]), std::string::npos) << "slot " << i;
        // A * or an X says what it stands for.
        if (std::string(help.szFlags).find_first_of("*X") != std::string::npos) {
            EXPECT_FALSE(help.strNote.empty());
        }
        EXPECT_FALSE(help.strEffect.empty());
    }
}

struct UndocumentedCase {
    const char* name;
    const char* pszLine;
    bool bUndocumented;
};

// Several rows differ from a documented neighbour by one operand: "rlc (ix+1),b" is undocumented
// and "rlc (ix+1)" is not, and the same goes for "out (c),0" and "out (c),b".
const UndocumentedCase kUndocumentedCases[] = {
    {"ld_ixh_b", "ld ixh,b", true},       {"ld_b_iyl", "ld b,iyl", true},      {"add_a_ixl", "add a,ixl", true},
    {"sll_b", "sll b", true},             {"sli_hl", "sli (hl)", true},        {"sl1_ix", "sl1 (ix+1)", true},
    {"rlc_ix_b", "rlc (ix+1),b", true},   {"set_ix_b", "set 3,(ix+1),b", true}, {"in_c", "in (c)", true},
    {"in_f_c", "in f,(c)", true},         {"out_c_0", "out (c),0", true},      {"ld_b_ix", "ld b,(ix+1)", false},
    {"rlc_ix", "rlc (ix+1)", false},      {"set_ix", "set 3,(ix+1)", false},   {"in_b_c", "in b,(c)", false},
    {"out_c_b", "out (c),b", false},      {"sla_b", "sla b", false},           {"ex_hl_de", "ex hl,de", false},
    {"jp_hl", "jp hl", false},            {"inc_ix", "inc ix", false},
};

class InstructionHelpUndocumented : public testing::TestWithParam<UndocumentedCase> {};

TEST_P(InstructionHelpUndocumented, SaysSo)
{
    const Z80Form* pForm = MatchZ80Line(GetParam().pszLine);
    // An assertion, not an expectation, because the pointer is dereferenced next.
    ASSERT_NE(pForm, nullptr);
    EXPECT_EQ(InstructionHelpOf(*pForm).bUndocumented, GetParam().bUndocumented);
    // The flag and the text must agree. The leading line break in the suffix makes the remark a
    // line of its own at the very end.
    EXPECT_EQ(FormatInstructionHelp(*pForm).ends_with("\nUndocumented instruction."), GetParam().bUndocumented);
}

// No name function is given, so the tests are numbered by row, and a row inserted in the middle
// renumbers those after it.
INSTANTIATE_TEST_SUITE_P(Forms, InstructionHelpUndocumented, testing::ValuesIn(kUndocumentedCases));

struct TextCase {
    const char* name;
    const char* pszLine;
    const char* pszText;
};

// A text has the form, the size and times, the flags and the effect, each on its own line, then
// the undocumented remark where it applies. The first line shows operand classes and not what was
// typed: "and 0fh" gives "and n". With two times the longer comes first: djnz takes 13 T-states
// when it jumps and 8 when it falls through. The meaning of a * follows the flags in brackets, as
// for "ld a,i".
const TextCase kTextCases[] = {
    {"djnz", "djnz loop",
     "djnz e\n2 bytes, 13/8 T-states\nFlags (S Z H P/V N C): - - - - - -\nB ← B-1, if B ≠ 0: PC ← PC+e"},
    {"ld_a_ix", "ld a,(ix+5)",
     "ld r,(ix+d)\n3 bytes, 19 T-states\nFlags (S Z H P/V N C): - - - - - -\nr ← (IX+d)"},
    {"add_a_b", "add a,b", "add a,r\n1 byte, 4 T-states\nFlags (S Z H P/V N C): S Z H V 0 C\nA ← A+r"},
    {"and_n", "and 0fh", "and n\n2 bytes, 7 T-states\nFlags (S Z H P/V N C): S Z 1 P 0 0\nA ← A ∧ n"},
    {"ld_a_i", "ld a,i",
     "ld a,i\n2 bytes, 9 T-states\nFlags (S Z H P/V N C): S Z 0 * 0 - (P/V: IFF2)\nA ← I"},
    {"sbc_hl", "sbc hl,de", "sbc hl,ss\n2 bytes, 15 T-states\nFlags (S Z H P/V N C): S Z H V 1 C\nHL ← HL-ss-CY"},
    {"add_ix", "add ix,bc", "add ix,pp\n2 bytes, 15 T-states\nFlags (S Z H P/V N C): - - H - 0 C\nIX ← IX+pp"},
    {"ldir", "ldir",
     "ldir\n2 bytes, 21/16 T-states\nFlags (S Z H P/V N C): - - 0 0 0 -\n"
     "(DE) ← (HL), DE ← DE+1, HL ← HL+1, BC ← BC-1, until BC = 0"},
    {"jp_ix", "jp (ix)", "jp (ix)\n2 bytes, 8 T-states\nFlags (S Z H P/V N C): - - - - - -\nPC ← IX"},
    {"ret_cc", "ret nz",
     "ret cc\n1 byte, 11/5 T-states\nFlags (S Z H P/V N C): - - - - - -\nif cc: PC ← (SP), SP ← SP+2"},
    {"inc_ixh", "inc ixh",
     "inc ixh/ixl\n2 bytes, 8 T-states\nFlags (S Z H P/V N C): S Z H V 0 -\nIXH/IXL ← IXH/IXL+1\n"
     "Undocumented instruction."},
    {"res_iy_a", "res 0,(iy+1),a",
     "res b,(iy+d),r\n4 bytes, 23 T-states\nFlags (S Z H P/V N C): - - - - - -\n"
     "bit b of (IY+d) ← 0, r ← (IY+d)\nUndocumented instruction."},
};

class InstructionHelpText : public testing::TestWithParam<TextCase> {};

TEST_P(InstructionHelpText, IsTheManualsForm)
{
    const Z80Form* pForm = MatchZ80Line(GetParam().pszLine);
    ASSERT_NE(pForm, nullptr);
    EXPECT_EQ(FormatInstructionHelp(*pForm), GetParam().pszText);
}

INSTANTIATE_TEST_SUITE_P(Forms, InstructionHelpText, testing::ValuesIn(kTextCases));

// ---- The form a mnemonic on a line stands for -------------------------------------------------

struct MnemonicCase {
    const char* name;
    const char* pszLine;  // | marks the character under the pointer
    const char* pszForm;  // the form text, or "" for none
    // The defaults suit a lower case line that starts outside a comment. Rows with upper case
    // words or a block comment open from the line before set these two fields.
    Z80Dialect dialect = Z80Dialect::Kas;
    uint32_t dwStartState = 0;
};

const MnemonicCase kMnemonicCases[] = {
    {"on_the_word", "\td|jnz loop", "djnz e"},
    {"at_its_start", "\t|djnz loop", "djnz e"},
    {"just_after_it", "\tdjnz| loop", "djnz e"},
    {"after_a_label", "loop: dj|nz loop", "djnz e"},
    {"second_of_two", "\tld a,b \\ ld| c,(ix+1)", "ld r,(ix+d)"},
    {"first_of_two", "\tl|d a,b : ld c,(ix+1)", "ld r,r'"},
    {"other_mnemonic_of_two", "\tinc hl \\ d|ec a", "dec r"},
    {"upper_case_common", "\tD|JNZ LOOP", "djnz e", Z80Dialect::Common},
    {"operand_word", "\tdjnz lo|op", ""},
    {"register", "\tld |a,b", ""},
    {"in_comment", "\tnop ; dj|nz loop", ""},
    {"line_not_counted", "\tld| a,b,c", ""},
    {"pair_load_is_two_forms", "\tl|d bc,de", ""},
    {"push_of_two_pairs", "\tpu|sh bc,de", ""},
    {"inside_block_comment", "\tdj|nz loop */ nop", "", Z80Dialect::Kas, PARSE_BLOCK_COMMENT},
    {"after_block_comment", "x */ dj|nz loop", "djnz e", Z80Dialect::Kas, PARSE_BLOCK_COMMENT},
    {"directive", "\tdef|b 1", "", Z80Dialect::Common},
    {"blank", "|", ""},
};

class InstructionHelpMnemonic : public testing::TestWithParam<MnemonicCase> {};

TEST_P(InstructionHelpMnemonic, FindsTheFormTheMatcherFound)
{
    std::string strLine = GetParam().pszLine;
    // Once the marker is erased, its index is that of the character that followed it: in "\td|jnz
    // loop" it is 2, the j. Every row needs a marker, because erase throws when find returns npos.
    const size_t nAt = strLine.find('|');
    strLine.erase(nAt, 1);
    const Z80Form* pForm = FormAtMnemonic(strLine, GetParam().dwStartState, int(nAt), GetParam().dialect);
    // No form is turned into an empty string, so that rows expecting none compare like the others.
    EXPECT_EQ(pForm ? InstructionHelpOf(*pForm).strForm : std::string(), GetParam().pszForm);
}

INSTANTIATE_TEST_SUITE_P(Lines, InstructionHelpMnemonic, testing::ValuesIn(kMnemonicCases));

// ---- Numbers ------------------------------------------------------------------------------------

struct NumberCase {
    const char* name;
    const char* pszLine;
    const char* pszHelp;
};

// Hex gets a leading 0 only when its first digit is a letter: 31 shows as 1Fh, but 255 as 0FFh.
// Binary has no leading zeros. The widest value is 32 bits, so 0ffffffffh is shown and 100000000h,
// one more, gives nothing. "ffh" starts with a letter and is therefore no number.
const NumberCase kNumberCases[] = {
    {"decimal", "\tld a,|31", "1Fh = 31 = 11111b"},
    {"hex_suffix", "\tld a,0f|fh", "0FFh = 255 = 11111111b"},
    {"hex_prefix", "\tld hl,0x|8000", "8000h = 32768 = 1000000000000000b"},
    {"zero", "\tld a,|0", "0h = 0 = 0b"},
    {"after_word", "\tld a,31|", "1Fh = 31 = 11111b"},
    {"widest", "\tdd |0ffffffffh", "0FFFFFFFFh = 4294967295 = 11111111111111111111111111111111b"},
    {"too_wide", "\tdd |100000000h", ""},
    {"fraction", "\tdefb |1.5", ""},
    {"exponent", "\tdefb |2e3", ""},
    {"letter_first", "\tld a,|ffh", ""},
    {"in_comment", "\tnop ; |31", ""},
    {"in_string", "\tdefb \"|31\"", ""},
    {"label", "\tjp |loop", ""},
};

class InstructionHelpNumber : public testing::TestWithParam<NumberCase> {};

TEST_P(InstructionHelpNumber, ShowsHexDecimalBinary)
{
    std::string strLine = GetParam().pszLine;
    const size_t nAt = strLine.find('|');
    strLine.erase(nAt, 1);
    // In the row "after_word" the index equals the length of the line, 8, so a position one past
    // the last character must be accepted.
    EXPECT_EQ(NumberHelpAt(strLine, 0, int(nAt), Z80Dialect::Common), GetParam().pszHelp);
}

INSTANTIATE_TEST_SUITE_P(Words, InstructionHelpNumber, testing::ValuesIn(kNumberCases));

}  // namespace
