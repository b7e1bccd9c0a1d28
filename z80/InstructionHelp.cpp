// The instruction help's texts: the flags are those of the Zilog Z80 CPU User Manual's flag
// tables, except where the chip does what the manual leaves open (the block input and output
// instructions' N and C); the undocumented forms' are the chip's. The tests check every form
// against an emulator core.
#include "z80/InstructionHelp.h"

#include "z80/ByteRules.h"
#include "z80/LineParser.h"

#include <array>
#include <cstring>
#include <vector>

namespace {

using enum Z80Operand;

bool Is(const Z80Form& form, std::string_view mnemonic) { return form.pszMnemonic == mnemonic; }

bool IsAnyOf(const Z80Form& form, std::initializer_list<std::string_view> mnemonics)
{
    for (std::string_view mnemonic : mnemonics)
        if (Is(form, mnemonic))
            return true;
    return false;
}

bool IsShift(const Z80Form& form)
{
    return IsAnyOf(form, {"rlc", "rl", "rrc", "rr", "sla", "sra", "srl", "sll", "sli", "sl1"});
}

bool IsUndocumentedShift(const Z80Form& form) { return IsAnyOf(form, {"sll", "sli", "sl1"}); }

bool IsHalf(Z80Operand op) { return op == IXHalf || op == IYHalf; }

bool IsIndexed(Z80Operand op) { return op == MemIXd || op == MemIYd; }

bool IsUndocumented(const Z80Form& form)
{
    if (IsHalf(form.op1) || IsHalf(form.op2) || IsUndocumentedShift(form) || form.op3 != None)
        return true;
    // rlc (ix+d),b: the result also goes to a register
    if (IsShift(form) && IsIndexed(form.op1) && form.op2 == R8)
        return true;
    if (Is(form, "in") && (form.op1 == F || (form.op1 == MemC && form.op2 == None)))
        return true;
    return Is(form, "out") && form.op2 == Zero;
}

// How wide the n of an operand is: a 16-bit load, jp and call take a word.
bool TakesWord(const Z80Form& form)
{
    if (IsAnyOf(form, {"jp", "call"}))
        return true;
    return Is(form, "ld") && (form.op1 == SS || form.op1 == IX || form.op1 == IY);
}

// The operand as the form shows it ("(ix+d)", "r"), or as the effect line writes it ("(IX+d)",
// "r"): class letters stay lower case, registers are upper case there.
std::string OperandText(const Z80Form& form, Z80Operand op, bool bSecond, bool bEffect)
{
    auto reg = [bEffect](const char* psz) {
        std::string str = psz;
        if (bEffect)
            for (char& c : str)
                c = AsciiUpper(c);
        return str;
    };
    switch (op) {
    case None: return {};
    // The second of two r is r' as the manual writes it.
    case R8:
    case R8Index: return bSecond && (form.op1 == R8 || form.op1 == R8Index) ? "r'" : "r";
    case A: return reg("a");
    case F: return reg("f");
    case I: return reg("i");
    // Upper case in the form too: "ld a,r" would read as ld a with any register.
    case R: return "R";
    case IXHalf: return reg("ixh/ixl");
    case IYHalf: return reg("iyh/iyl");
    case BC: return reg("bc");
    case DE: return reg("de");
    case HL: return reg("hl");
    case SP: return reg("sp");
    case AF: return reg("af");
    case AFAlt: return reg("af'");
    case IX: return reg("ix");
    case IY: return reg("iy");
    case SS: return "ss";
    case QQ: return "qq";
    case PX: return "pp";
    case PY: return "rr";
    case DDNoHL: return "dd";
    case MemHL: return reg("(hl)");
    case MemBC: return reg("(bc)");
    case MemDE: return reg("(de)");
    case MemSP: return reg("(sp)");
    case MemC: return reg("(c)");
    case MemIX: return reg("(ix)");
    case MemIY: return reg("(iy)");
    case MemIXd: return bEffect ? "(IX+d)" : "(ix+d)";
    case MemIYd: return bEffect ? "(IY+d)" : "(iy+d)";
    case MemNN: return IsAnyOf(form, {"in", "out"}) ? "(n)" : "(nn)";
    case N:
        if (IsAnyOf(form, {"jr", "djnz"}))
            return "e";
        return TakesWord(form) ? "nn" : "n";
    case Zero: return "0";
    case Cond:
    case CondJR: return "cc";
    case Bit: return "b";
    case ImMode: return "0/1/2";
    case RstAddr: return "p";
    }
    return {};
}

std::string FormText(const Z80Form& form)
{
    std::string str = form.pszMnemonic;
    const Z80Operand ops[] = {form.op1, form.op2, form.op3};
    for (int i = 0; i < 3 && ops[i] != None; ++i) {
        str += i == 0 ? " " : ",";
        str += OperandText(form, ops[i], i > 0, false);
    }
    return str;
}

// The flags of a form, and the note that a * or an X wants.
struct CFlags {
    const char* pszFlags;
    const char* pszNote = "";
};

CFlags FlagsOf(const Z80Form& form)
{
    if (IsAnyOf(form, {"add", "adc"}))
        // add hl,ss and add ix,pp leave S, Z and P/V alone; adc hl,ss does not
        return {form.op1 == A || Is(form, "adc") ? "SZHV0C" : "--H-0C"};
    if (IsAnyOf(form, {"sub", "sbc", "cp"}))
        return {"SZHV1C"};
    if (Is(form, "and"))
        return {"SZ1P00"};
    if (IsAnyOf(form, {"or", "xor"}))
        return {"SZ0P00"};
    if (IsAnyOf(form, {"inc", "dec"})) {
        const bool bWide = form.op1 == SS || form.op1 == IX || form.op1 == IY;
        return {bWide ? "------" : Is(form, "inc") ? "SZHV0-" : "SZHV1-"};
    }
    if (Is(form, "ld") && form.op1 == A && (form.op2 == I || form.op2 == R))
        return {"SZ0*0-", "P/V: IFF2"};
    if (Is(form, "pop") && form.op1 == QQ)
        return {"------", "pop af loads every flag"};
    if (Is(form, "ex") && form.op1 == AF)
        return {"SZH*NC", "F and F' swap"};
    if (IsAnyOf(form, {"ldi", "ldd"}))
        return {"--0*0-", "P/V: BC ≠ 0"};
    if (IsAnyOf(form, {"ldir", "lddr"}))
        return {"--000-"};
    if (IsAnyOf(form, {"cpi", "cpd", "cpir", "cpdr"}))
        return {"SZH*1-", "P/V: BC ≠ 0"};
    if (Is(form, "daa"))
        return {"SZHP-C"};
    if (Is(form, "cpl"))
        return {"--1-1-"};
    if (Is(form, "neg"))
        return {"SZHV1C"};
    if (Is(form, "ccf"))
        return {"--H-0C", "H: C before"};
    if (Is(form, "scf"))
        return {"--0-01"};
    if (IsAnyOf(form, {"rlca", "rla", "rrca", "rra"}))
        return {"--0-0C"};
    // srl puts a 0 into bit 7; sll a 1 into bit 0, so its result is never zero
    if (IsShift(form))
        return {Is(form, "srl") ? "0Z0P0C" : IsUndocumentedShift(form) ? "S00P0C" : "SZ0P0C"};
    if (IsAnyOf(form, {"rld", "rrd"}))
        return {"SZ0P0-"};
    if (Is(form, "bit"))
        return {"XZ1X0-", "S and P/V: undefined"};
    if (Is(form, "in") && form.op1 != A)
        return {"SZ0P0-"};
    // The manual has N set and C unchanged; the chip takes both from the byte moved.
    if (IsAnyOf(form, {"ini", "ind", "outi", "outd"}))
        return {"XZXXXX", "Z: B = 0; N and C: from the byte moved"};
    if (IsAnyOf(form, {"inir", "indr", "otir", "otdr"}))
        return {"X1XXXX", "N and C: from the byte moved"};
    return {"------"};
}

// What the instruction does, one line, with the operands as the effect writes them.
std::string EffectOf(const Z80Form& form)
{
    const std::string s1 = OperandText(form, form.op1, false, true);
    const std::string s2 = OperandText(form, form.op2, true, true);
    const std::string s3 = OperandText(form, form.op3, true, true);
    // The operand an 8-bit arithmetic instruction works with: the second after a, else the first.
    const std::string src = form.op2 != None ? s2 : s1;
    const std::string_view mn = form.pszMnemonic;
    auto copyTo = [&](const std::string& strWhat) {
        return strWhat + (form.op3 != None ? ", " + s3 + " ← " + s2 : std::string());
    };
    if (mn == "ld")
        return s1 + " ← " + s2;
    if (mn == "push")
        return "SP ← SP-2, (SP) ← " + s1;
    if (mn == "pop")
        return s1 + " ← (SP), SP ← SP+2";
    if (mn == "ex")
        return s1 + " ↔ " + (form.op2 == AF ? std::string("AF'") : s2);
    if (mn == "exx")
        return "BC, DE, HL ↔ BC', DE', HL'";
    if (mn == "ldi" || mn == "ldd" || mn == "ldir" || mn == "lddr") {
        const char* pszStep = mn[2] == 'i' ? "+1" : "-1";
        std::string str = std::string("(DE) ← (HL), DE ← DE") + pszStep + ", HL ← HL" + pszStep + ", BC ← BC-1";
        return mn.size() == 4 ? str + ", until BC = 0" : str;
    }
    if (mn == "cpi" || mn == "cpd" || mn == "cpir" || mn == "cpdr") {
        const char* pszStep = mn[2] == 'i' ? "+1" : "-1";
        std::string str = std::string("A - (HL), HL ← HL") + pszStep + ", BC ← BC-1";
        return mn.size() == 4 ? str + ", until A = (HL) or BC = 0" : str;
    }
    if (mn == "add")
        return s1 + " ← " + s1 + "+" + src;
    if (mn == "adc")
        return s1 + " ← " + s1 + "+" + src + "+CY";
    if (mn == "sub")
        return "A ← A-" + src;
    if (mn == "sbc")
        return s1 + " ← " + s1 + "-" + src + "-CY";
    if (mn == "and")
        return "A ← A ∧ " + src;
    if (mn == "or")
        return "A ← A ∨ " + src;
    if (mn == "xor")
        return "A ← A ⊕ " + src;
    if (mn == "cp")
        return "A-" + src + ", only the flags are kept";
    if (mn == "inc")
        return s1 + " ← " + s1 + "+1";
    if (mn == "dec")
        return s1 + " ← " + s1 + "-1";
    if (mn == "daa")
        return "A ← A adjusted to two BCD digits after an addition or subtraction";
    if (mn == "cpl")
        return "A ← ¬A";
    if (mn == "neg")
        return "A ← 0-A";
    if (mn == "ccf")
        return "CY ← ¬CY";
    if (mn == "scf")
        return "CY ← 1";
    if (mn == "nop")
        return "nothing";
    if (mn == "halt")
        return "waits for an interrupt or a reset";
    if (mn == "di")
        return "IFF1, IFF2 ← 0";
    if (mn == "ei")
        return "IFF1, IFF2 ← 1, after the next instruction";
    if (mn == "im")
        return "interrupt mode ← 0, 1 or 2";
    if (mn == "rlca")
        return "A rotated left, bit 7 to CY and bit 0";
    if (mn == "rla")
        return "A rotated left through CY";
    if (mn == "rrca")
        return "A rotated right, bit 0 to CY and bit 7";
    if (mn == "rra")
        return "A rotated right through CY";
    if (IsShift(form)) {
        std::string strHow;
        if (mn == "rlc")
            strHow = " rotated left, bit 7 to CY and bit 0";
        else if (mn == "rl")
            strHow = " rotated left through CY";
        else if (mn == "rrc")
            strHow = " rotated right, bit 0 to CY and bit 7";
        else if (mn == "rr")
            strHow = " rotated right through CY";
        else if (mn == "sla")
            strHow = " shifted left, bit 7 to CY, 0 into bit 0";
        else if (mn == "sra")
            strHow = " shifted right, bit 0 to CY, bit 7 kept";
        else if (mn == "srl")
            strHow = " shifted right, bit 0 to CY, 0 into bit 7";
        else
            strHow = " shifted left, bit 7 to CY, 1 into bit 0";
        std::string str = s1 + strHow;
        return IsIndexed(form.op1) && form.op2 == R8 ? str + ", r ← " + s1 : str;
    }
    if (mn == "rld")
        return "the digits of (HL) and A's low digit rotated left: A low → (HL) low → (HL) high → A low";
    if (mn == "rrd")
        return "the digits of (HL) and A's low digit rotated right: A low → (HL) high → (HL) low → A low";
    if (mn == "bit")
        return "Z ← ¬(bit b of " + s2 + ")";
    if (mn == "set")
        return copyTo("bit b of " + s2 + " ← 1");
    if (mn == "res")
        return copyTo("bit b of " + s2 + " ← 0");
    if (mn == "jp")
    {
        if (form.op1 == Cond)
            return "if cc: PC ← nn";
        if (form.op1 == N)
            return "PC ← nn";
        // jp (hl) jumps to HL, not to the word HL points at
        return "PC ← " + (s1[0] == '(' ? s1.substr(1, s1.size() - 2) : s1);
    }
    if (mn == "jr")
        return form.op1 == CondJR ? "if cc: PC ← PC+e" : "PC ← PC+e";
    if (mn == "djnz")
        return "B ← B-1, if B ≠ 0: PC ← PC+e";
    if (mn == "call")
        return std::string(form.op1 == Cond ? "if cc: " : "") + "SP ← SP-2, (SP) ← PC, PC ← nn";
    if (mn == "ret")
        return std::string(form.op1 == Cond ? "if cc: " : "") + "PC ← (SP), SP ← SP+2";
    if (mn == "reti")
        return "PC ← (SP), SP ← SP+2: the end of an interrupt routine";
    if (mn == "retn")
        return "PC ← (SP), SP ← SP+2, IFF1 ← IFF2: the end of a non-maskable interrupt routine";
    if (mn == "rst")
        return "SP ← SP-2, (SP) ← PC, PC ← p";
    if (mn == "in") {
        if (form.op1 == A && form.op2 == MemNN)
            return "A ← (n), A on the high half of the port address";
        if (form.op1 == R8)
            return "r ← (C), B on the high half of the port address";
        return "reads (C) for the flags only";
    }
    if (mn == "out") {
        if (form.op1 == MemNN)
            return "(n) ← A, A on the high half of the port address";
        return "(C) ← " + s2 + ", B on the high half of the port address";
    }
    if (mn == "ini" || mn == "ind" || mn == "inir" || mn == "indr") {
        std::string str = std::string("(HL) ← (C), B ← B-1, HL ← HL") + (mn[2] == 'i' ? "+1" : "-1");
        return mn.size() == 4 ? str + ", until B = 0" : str;
    }
    if (mn == "outi" || mn == "outd" || mn == "otir" || mn == "otdr") {
        const bool bUp = mn == "outi" || mn == "otir";
        std::string str = std::string("B ← B-1, (C) ← (HL), HL ← HL") + (bUp ? "+1" : "-1");
        return mn[1] == 't' ? str + ", until B = 0" : str;
    }
    return {};
}

// The runs of one line as the colouring makes them, with each run's end.
struct CWordRun {
    int nStart;
    int nEnd;
    int nColorIndex;
};

std::vector<CWordRun> WordRuns(std::string_view line, uint32_t dwStartState, Z80Dialect dialect)
{
    std::vector<ColorRun> runs(3 * line.size() + 1);
    int nRunCount = 0;
    ParseAsmLineColors(dwStartState, line.data(), int(line.size()), runs.data(), nRunCount, dialect);
    std::vector<CWordRun> words;
    for (int i = 0; i < nRunCount; ++i) {
        const int nEnd = i + 1 < nRunCount ? runs[size_t(i) + 1].charPos : int(line.size());
        if (nEnd > runs[size_t(i)].charPos)
            words.push_back({runs[size_t(i)].charPos, nEnd, runs[size_t(i)].colorIndex});
    }
    return words;
}

// The run at nChar, or the one that ends just before it (the caret after a word).
const CWordRun* RunAt(const std::vector<CWordRun>& runs, int nChar, int nColorIndex)
{
    for (const CWordRun& run : runs)
        if (run.nColorIndex == nColorIndex && nChar >= run.nStart && nChar <= run.nEnd)
            return &run;
    return nullptr;
}

}  // namespace

CInstructionHelp InstructionHelpOf(const Z80Form& form)
{
    CInstructionHelp help;
    help.strForm = FormText(form);
    const CFlags flags = FlagsOf(form);
    std::memcpy(help.szFlags, flags.pszFlags, 6);
    help.strEffect = EffectOf(form);
    help.strNote = flags.pszNote;
    help.bUndocumented = IsUndocumented(form);
    return help;
}

std::string FormatInstructionHelp(const Z80Form& form)
{
    const CInstructionHelp help = InstructionHelpOf(form);
    std::string str = help.strForm + "\n";
    str += std::to_string(form.nBytes) + (form.nBytes == 1 ? " byte, " : " bytes, ");
    str += std::to_string(form.nT);
    if (form.nTNotTaken)
        str += "/" + std::to_string(form.nTNotTaken);
    str += " T-states\nFlags (S Z H P/V N C):";
    for (int i = 0; i < 6; ++i)
        (str += ' ') += help.szFlags[i];
    if (!help.strNote.empty())
        str += " (" + help.strNote + ")";
    str += "\n" + help.strEffect;
    if (help.bUndocumented)
        str += "\nUndocumented instruction.";
    return str;
}

const Z80Form* FormAtMnemonic(std::string_view line, uint32_t dwStartState, int nChar, Z80Dialect dialect)
{
    const std::vector<CWordRun> runs = WordRuns(line, dwStartState, dialect);
    const CWordRun* pWord = RunAt(runs, nChar, CI_KEYWORD);
    if (!pWord)
        return nullptr;
    const std::string_view word = line.substr(size_t(pWord->nStart), size_t(pWord->nEnd - pWord->nStart));
    std::array<const Z80Form*, Z80_MAX_FORMS_PER_LINE> forms{};
    const int nForms = MatchZ80Forms(line, dwStartState, forms);
    // The k-th keyword of the word's spelling is the k-th form of its mnemonic, when the line
    // holds as many of one as of the other; otherwise a word stands for several forms (ld
    // bc,de) or for none (a register named like a mnemonic), and there is nothing sure to say.
    int nBefore = 0;
    int nWords = 0;
    for (const CWordRun& run : runs)
        if (run.nColorIndex == CI_KEYWORD &&
            EqualsNoCase(line.substr(size_t(run.nStart), size_t(run.nEnd - run.nStart)), word)) {
            nBefore += run.nStart < pWord->nStart;
            ++nWords;
        }
    std::vector<const Z80Form*> ofWord;
    for (int i = 0; i < nForms; ++i)
        if (EqualsNoCase(forms[size_t(i)]->pszMnemonic, word))
            ofWord.push_back(forms[size_t(i)]);
    if (ofWord.empty() || int(ofWord.size()) != nWords)
        return nullptr;
    return ofWord[size_t(nBefore)];
}

int WordColorAt(std::string_view line, uint32_t dwStartState, int nChar, Z80Dialect dialect)
{
    for (const CWordRun& run : WordRuns(line, dwStartState, dialect))
        if (nChar >= run.nStart && nChar < run.nEnd)
            return run.nColorIndex;
    return CI_NORMALTEXT;
}

std::string NumberHelpAt(std::string_view line, uint32_t dwStartState, int nChar, Z80Dialect dialect)
{
    const std::vector<CWordRun> runs = WordRuns(line, dwStartState, dialect);
    const CWordRun* pWord = RunAt(runs, nChar, CI_NUMBER);
    if (!pWord)
        return {};
    std::string_view word = line.substr(size_t(pWord->nStart), size_t(pWord->nEnd - pWord->nStart));
    if (word.empty() || !IsNumberToken(word.data(), int(word.size())) || word[0] < '0' || word[0] > '9')
        return {};
    int nBase = 10;
    if (word.size() > 2 && word[0] == '0' && word[1] == 'x') {
        nBase = 16;
        word.remove_prefix(2);
    } else if (word.back() == 'h' || word.back() == 'H') {
        nBase = 16;
        word.remove_suffix(1);
    }
    uint64_t nValue = 0;
    for (char c : word) {
        int nDigit = -1;
        if (c >= '0' && c <= '9')
            nDigit = c - '0';
        else if (nBase == 16 && AsciiLower(c) >= 'a' && AsciiLower(c) <= 'f')
            nDigit = AsciiLower(c) - 'a' + 10;
        // 1.5, 2e3: the decimal forms the colouring takes but no value is sure of
        if (nDigit < 0)
            return {};
        nValue = nValue * uint64_t(nBase) + uint64_t(nDigit);
        if (nValue > 0xFFFFFFFFu)
            return {};
    }
    static const char kHex[] = "0123456789ABCDEF";
    std::string strHex;
    std::string strBinary;
    for (uint64_t n = nValue; n || strHex.empty(); n >>= 4)
        strHex.insert(strHex.begin(), kHex[n & 15]);
    for (uint64_t n = nValue; n || strBinary.empty(); n >>= 1)
        strBinary.insert(strBinary.begin(), char('0' + (n & 1)));
    // A leading letter would read as a label.
    if (strHex[0] > '9')
        strHex.insert(strHex.begin(), '0');
    return strHex + "h = " + std::to_string(nValue) + " = " + strBinary + "b";
}
