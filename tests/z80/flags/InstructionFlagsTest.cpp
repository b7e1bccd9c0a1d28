// The flags of the instruction help against z80ex, an emulator core of its own: every form (the
// documented ones and those the table has beyond them) is found as the disassembly of an opcode (so the bytes come from z80ex too), run from
// many chosen states, and each flag the help calls unchanged, 0 or 1 must be so after every
// run, while each flag it calls changed must take both values and differ from its value before
// in some run.
#include "z80/InstructionHelp.h"

#include "tests/support/CaseName.h"

#include <z80ex/z80ex.h>
#include <z80ex/z80ex_dasm.h>

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

// An opcode of one form, named after the form's text.
struct FlagsCase {
    std::string name;  // "ld_r_at_ix_d"
    const Z80Form* pForm;
    std::vector<uint8_t> bytes;
    // Which bytes are operands (a displacement, a number), drawn afresh for every run.
    std::vector<bool> operand;
};

void PrintTo(const FlagsCase& c, std::ostream* pOut) { *pOut << c.name; }

std::string CaseNameOf(const std::string& strForm)
{
    std::string strName;
    for (char c : strForm) {
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
            strName += c;
        else if (c == '(')
            strName += "_at_";
        else if (c == '\'')
            strName += "_alt";
        else if (c != '+' && c != ')' && !strName.ends_with('_'))
            strName += '_';
    }
    while (strName.find("__") != std::string::npos)
        strName.erase(strName.find("__"), 1);
    return strName;
}

std::string Disassemble(const std::vector<uint8_t>& bytes)
{
    char szText[64] = {};
    int nT = 0, nT2 = 0;
    z80ex_dasm(
        szText, sizeof szText, 0, &nT, &nT2,
        [](Z80EX_WORD addr, void* pData) -> Z80EX_BYTE {
            const auto& b = *static_cast<const std::vector<uint8_t>*>(pData);
            return addr < b.size() ? b[addr] : 0;
        },
        0, const_cast<std::vector<uint8_t>*>(&bytes));
    // z80ex writes hexadecimal numbers with #, which the matcher reads as $.
    std::string str = szText;
    for (char& c : str)
        if (c == '#')
            c = '$';
    return str;
}

// Forms that no disassembly reads as them, by the disassembly of the same instruction: other
// spellings of one instruction, and z80ex's own spellings (ld a,i, the R register, the flags-only
// in, the DD CB set and res that copy to a register).
const std::map<std::string, std::string> kTwins = {
    {"jp (hl)", "JP HL"},
    {"jp (ix)", "JP IX"},
    {"jp (iy)", "JP IY"},
    {"ex hl,de", "EX DE,HL"},
    {"ex af,af", "EX AF,AF'"},
    {"ld a,i", "LD_A_I"},
    {"ld a,R", "LD_A_R"},
    {"ld R,a", "LD_R_A"},
    {"in (c)", "IN_F (C)"},
    {"in f,(c)", "IN_F (C)"},
    {"set b,(ix+d),r", "LD B,SET 0,(IX+$05)"},
    {"set b,(iy+d),r", "LD B,SET 0,(IY+$05)"},
    {"res b,(ix+d),r", "LD B,RES 0,(IX+$05)"},
    {"res b,(iy+d),r", "LD B,RES 0,(IY+$05)"},
};

// sli and sl1 are sll by other names: the sll form of the same operands.
const Z80Form* SllOf(const Z80Form& form)
{
    if (std::string_view(form.pszMnemonic) != "sli" && std::string_view(form.pszMnemonic) != "sl1")
        return nullptr;
    for (const Z80Form& other : Z80Forms())
        if (std::string_view(other.pszMnemonic) == "sll" && other.op1 == form.op1 && other.op2 == form.op2)
            return &other;
    return nullptr;
}

// Every opcode page in turn, the first opcode whose disassembly matches a form standing for it;
// then the forms in table order, the undocumented ones too (z80ex runs them as the chip does).
std::vector<FlagsCase> Cases()
{
    std::map<const Z80Form*, std::vector<uint8_t>> found;
    std::map<std::string, std::vector<uint8_t>> byText;
    std::map<std::vector<uint8_t>, size_t> opcodeLength;
    std::vector<std::vector<uint8_t>> sequences;
    for (int op = 0; op < 256; ++op)
        sequences.push_back({uint8_t(op), 0x05, 0x34, 0x12});
    for (uint8_t prefix : {0xCB, 0xED, 0xDD, 0xFD})
        for (int op = 0; op < 256; ++op)
            sequences.push_back({prefix, uint8_t(op), 0x05, 0x34, 0x12});
    for (uint8_t prefix : {0xDD, 0xFD})
        for (int op = 0; op < 256; ++op)
            sequences.push_back({prefix, 0xCB, 0x05, uint8_t(op)});
    for (const std::vector<uint8_t>& bytes : sequences) {
        const std::string strText = Disassemble(bytes);
        byText.try_emplace(strText, bytes);
        if (const Z80Form* pForm = MatchZ80Line(strText); pForm && !found.contains(pForm))
            found[pForm] = bytes;
    }
    std::vector<FlagsCase> cases;
    for (const Z80Form& form : Z80Forms()) {
        const CInstructionHelp help = InstructionHelpOf(form);
        std::vector<uint8_t> bytes;
        if (auto it = found.find(SllOf(form) ? SllOf(form) : &form); it != found.end())
            bytes = it->second;
        else if (auto twin = kTwins.find(help.strForm); twin != kTwins.end() && byText.contains(twin->second))
            bytes = byText[twin->second];
        bytes.resize(bytes.empty() ? 0 : form.nBytes);
        // The opcode is the first byte, or the first two after a prefix; DD CB d op has its
        // displacement between them.
        std::vector<bool> operand(bytes.size());
        const bool bPrefixed = !bytes.empty() && (bytes[0] == 0xCB || bytes[0] == 0xED || bytes[0] == 0xDD || bytes[0] == 0xFD);
        for (size_t i = bPrefixed ? 2 : 1; i < bytes.size(); ++i)
            operand[i] = true;
        if (bytes.size() == 4 && bPrefixed && bytes[1] == 0xCB) {
            operand[2] = true;
            operand[3] = false;
        }
        cases.push_back({CaseNameOf(help.strForm), &form, bytes, operand});
    }
    return cases;
}

// A byte as the runs choose it: half of them from values where flags turn, half at random.
uint8_t ChosenByte(std::mt19937& random)
{
    static constexpr uint8_t kEdges[] = {0x00, 0x01, 0x0F, 0x10, 0x7F, 0x80, 0x81, 0xFF, 0x99, 0x9A};
    if (random() & 1)
        return kEdges[random() % std::size(kEdges)];
    return uint8_t(random());
}

uint16_t ChosenWord(std::mt19937& random) { return uint16_t(ChosenByte(random) << 8 | ChosenByte(random)); }

// The memory of one run: a byte not written in the run reads as a chosen byte, drawn when it is
// first read, so that no run sees the last one's memory and none has to fill all of it.
struct CMachine {
    std::array<uint8_t, 65536> memory{};
    std::array<int, 65536> runOf{};
    int nRun = 0;
    std::mt19937* pRandom = nullptr;

    uint8_t Read(uint16_t addr)
    {
        if (runOf[addr] != nRun) {
            runOf[addr] = nRun;
            memory[addr] = ChosenByte(*pRandom);
        }
        return memory[addr];
    }
    void Write(uint16_t addr, uint8_t value)
    {
        runOf[addr] = nRun;
        memory[addr] = value;
    }
};

bool IsRepeat(const Z80Form& form)
{
    for (const char* psz : {"ldir", "lddr", "cpir", "cpdr", "inir", "indr", "otir", "otdr"})
        if (std::string_view(form.pszMnemonic) == psz)
            return true;
    return false;
}

class InstructionFlags : public testing::TestWithParam<FlagsCase> {};

TEST_P(InstructionFlags, AreTheEmulatorsFlags)
{
    const FlagsCase& c = GetParam();
    ASSERT_FALSE(c.bytes.empty()) << "no opcode of z80ex disassembles to " << InstructionHelpOf(*c.pForm).strForm;
    const std::string strFlags = InstructionHelpOf(*c.pForm).szFlags;
    const bool bRepeat = IsRepeat(*c.pForm);

    std::mt19937 random(12345);
    CMachine machine;
    machine.pRandom = &random;
    Z80EX_CONTEXT* pCpu = z80ex_create(
        [](Z80EX_CONTEXT*, Z80EX_WORD addr, int, void* p) { return static_cast<CMachine*>(p)->Read(addr); }, &machine,
        [](Z80EX_CONTEXT*, Z80EX_WORD addr, Z80EX_BYTE value, void* p) { static_cast<CMachine*>(p)->Write(addr, value); },
        &machine,
        [](Z80EX_CONTEXT*, Z80EX_WORD, void* p) { return ChosenByte(*static_cast<CMachine*>(p)->pRandom); }, &machine,
        [](Z80EX_CONTEXT*, Z80EX_WORD, Z80EX_BYTE, void*) {}, nullptr,
        [](Z80EX_CONTEXT*, void*) -> Z80EX_BYTE { return 0xFF; }, nullptr);
    ASSERT_NE(pCpu, nullptr);

    constexpr int kBits[6] = {7, 6, 4, 2, 1, 0};
    constexpr const char* kNames[6] = {"S", "Z", "H", "P/V", "N", "C"};
    bool bSeen[6][2] = {};
    bool bChanged[6] = {};
    std::string strFault;
    for (int nRun = 0; nRun < 4000 && strFault.empty(); ++nRun) {
        machine.nRun = nRun + 1;
        for (size_t i = 0; i < c.bytes.size(); ++i)
            machine.Write(uint16_t(i), c.operand[i] ? ChosenByte(random) : c.bytes[i]);
        z80ex_reset(pCpu);
        for (Z80_REG_T reg : {regAF, regBC, regDE, regHL, regAF_, regBC_, regDE_, regHL_, regIX, regIY, regSP})
            z80ex_set_reg(pCpu, reg, ChosenWord(random));
        z80ex_set_reg(pCpu, regI, ChosenByte(random));
        // z80ex keeps bit 7 of R apart: the refresh counts only the low seven bits.
        z80ex_set_reg(pCpu, regR, ChosenByte(random));
        z80ex_set_reg(pCpu, regR7, ChosenByte(random) & 0x80);
        z80ex_set_reg(pCpu, regIFF1, random() & 1);
        z80ex_set_reg(pCpu, regIFF2, random() & 1);
        if (bRepeat) {
            // A few rounds, and never over the instruction itself, which each round reads again:
            // BC counts the rounds of ldir and cpir, B those of inir and otir.
            const bool bByB = c.pForm->pszMnemonic[1] == 'n' || c.pForm->pszMnemonic[1] == 't';
            z80ex_set_reg(pCpu, regBC, bByB ? uint16_t((1 + random() % 4) << 8 | ChosenByte(random))
                                            : uint16_t(1 + random() % 4));
            z80ex_set_reg(pCpu, regHL, uint16_t(0x100 + random() % 0xFD00));
            z80ex_set_reg(pCpu, regDE, uint16_t(0x100 + random() % 0xFD00));
        }
        z80ex_set_reg(pCpu, regPC, 0);
        const uint8_t fBefore = uint8_t(z80ex_get_reg(pCpu, regAF));
        if (bRepeat) {
            for (int nStep = 0; nStep < 100 && z80ex_get_reg(pCpu, regPC) == 0; ++nStep)
                do
                    z80ex_step(pCpu);
                while (z80ex_last_op_type(pCpu) != 0);
            if (z80ex_get_reg(pCpu, regPC) == 0) {
                strFault = "the repeat did not end";
                break;
            }
        } else {
            do
                z80ex_step(pCpu);
            while (z80ex_last_op_type(pCpu) != 0);
        }
        const uint8_t fAfter = uint8_t(z80ex_get_reg(pCpu, regAF));
        for (int i = 0; i < 6; ++i) {
            const bool bBefore = fBefore >> kBits[i] & 1;
            const bool bAfter = fAfter >> kBits[i] & 1;
            bSeen[i][bAfter] = true;
            bChanged[i] |= bBefore != bAfter;
            const char cFlag = strFlags[size_t(i)];
            const bool bWrong = (cFlag == '-' && bAfter != bBefore) || (cFlag == '0' && bAfter) ||
                                (cFlag == '1' && !bAfter);
            if (bWrong) {
                char szState[96];
                std::snprintf(szState, sizeof szState, "F %02X -> %02X", fBefore, fAfter);
                strFault = std::string(kNames[i]) + " is '" + cFlag + "' but " + szState;
                break;
            }
        }
    }
    z80ex_destroy(pCpu);
    EXPECT_EQ(strFault, "");
    for (int i = 0; i < 6; ++i) {
        const char cFlag = strFlags[size_t(i)];
        if (cFlag == '-' || cFlag == '0' || cFlag == '1' || cFlag == 'X')
            continue;
        EXPECT_TRUE(bSeen[i][0] && bSeen[i][1] && bChanged[i])
            << kNames[i] << " is '" << cFlag << "' but never changed from its value before the instruction";
    }
}

INSTANTIATE_TEST_SUITE_P(Forms, InstructionFlags, testing::ValuesIn(Cases()),
                         [](const testing::TestParamInfo<FlagsCase>& info) { return info.param.name; });

}  // namespace
