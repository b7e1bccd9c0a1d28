// The Z80 timing table and the line matcher. Sizes and T-states are those of the Zilog Z80 CPU
// User Manual (UM0080), instruction set chapter; the IX/IY halves, which the manual leaves out,
// time as the prefix (4 T) plus the unprefixed instruction on h or l.
#include "z80/Z80Timing.h"

#include "z80/LineParser.h"
#include "z80/ByteRules.h"
#include "editor/buffer/VantorTextBuffer.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <system_error>
#include <thread>
#include <vector>

namespace {

using enum Z80Operand;

// Grouped by mnemonic (the index below relies on it), in the manual's order within a group.
constexpr Z80Form kForms[] = {
    // 8-bit loads
    {"ld", R8, R8, 1, 4, 0},
    {"ld", R8, N, 2, 7, 0},
    {"ld", R8, MemHL, 1, 7, 0},
    {"ld", R8, MemIXd, 3, 19, 0},
    {"ld", R8, MemIYd, 3, 19, 0},
    {"ld", MemHL, R8, 1, 7, 0},
    {"ld", MemIXd, R8, 3, 19, 0},
    {"ld", MemIYd, R8, 3, 19, 0},
    {"ld", MemHL, N, 2, 10, 0},
    {"ld", MemIXd, N, 4, 19, 0},
    {"ld", MemIYd, N, 4, 19, 0},
    {"ld", A, MemBC, 1, 7, 0},
    {"ld", A, MemDE, 1, 7, 0},
    {"ld", A, MemNN, 3, 13, 0},
    {"ld", MemBC, A, 1, 7, 0},
    {"ld", MemDE, A, 1, 7, 0},
    {"ld", MemNN, A, 3, 13, 0},
    {"ld", A, I, 2, 9, 0},
    {"ld", A, R, 2, 9, 0},
    {"ld", I, A, 2, 9, 0},
    {"ld", R, A, 2, 9, 0},
    // the IX/IY halves
    {"ld", R8Index, IXHalf, 2, 8, 0},
    {"ld", R8Index, IYHalf, 2, 8, 0},
    {"ld", IXHalf, R8Index, 2, 8, 0},
    {"ld", IYHalf, R8Index, 2, 8, 0},
    {"ld", IXHalf, IXHalf, 2, 8, 0},
    {"ld", IYHalf, IYHalf, 2, 8, 0},
    {"ld", IXHalf, N, 3, 11, 0},
    {"ld", IYHalf, N, 3, 11, 0},
    // 16-bit loads; ld hl,(nn) and ld (nn),hl take the short unprefixed encoding
    {"ld", SS, N, 3, 10, 0},
    {"ld", IX, N, 4, 14, 0},
    {"ld", IY, N, 4, 14, 0},
    {"ld", HL, MemNN, 3, 16, 0},
    {"ld", DDNoHL, MemNN, 4, 20, 0},
    {"ld", IX, MemNN, 4, 20, 0},
    {"ld", IY, MemNN, 4, 20, 0},
    {"ld", MemNN, HL, 3, 16, 0},
    {"ld", MemNN, DDNoHL, 4, 20, 0},
    {"ld", MemNN, IX, 4, 20, 0},
    {"ld", MemNN, IY, 4, 20, 0},
    {"ld", SP, HL, 1, 6, 0},
    {"ld", SP, IX, 2, 10, 0},
    {"ld", SP, IY, 2, 10, 0},
    {"push", QQ, None, 1, 11, 0},
    {"push", IX, None, 2, 15, 0},
    {"push", IY, None, 2, 15, 0},
    {"pop", QQ, None, 1, 10, 0},
    {"pop", IX, None, 2, 14, 0},
    {"pop", IY, None, 2, 14, 0},
    // exchange, block transfer and search
    {"ex", DE, HL, 1, 4, 0},
    {"ex", AF, AFAlt, 1, 4, 0},
    {"ex", MemSP, HL, 1, 19, 0},
    {"ex", MemSP, IX, 2, 23, 0},
    {"ex", MemSP, IY, 2, 23, 0},
    {"exx", None, None, 1, 4, 0},
    {"ldi", None, None, 2, 16, 0},
    {"ldir", None, None, 2, 21, 16},
    {"ldd", None, None, 2, 16, 0},
    {"lddr", None, None, 2, 21, 16},
    {"cpi", None, None, 2, 16, 0},
    {"cpir", None, None, 2, 21, 16},
    {"cpd", None, None, 2, 16, 0},
    {"cpdr", None, None, 2, 21, 16},
    // 8-bit arithmetic and logic: add, adc and sbc name a, the others do not (the matcher
    // takes either spelling)
#define KX_ALU8_FORMS(F, mn)                                                                          \
    F(mn, R8, 1, 4), F(mn, IXHalf, 2, 8), F(mn, IYHalf, 2, 8), F(mn, N, 2, 7), F(mn, MemHL, 1, 7),      \
        F(mn, MemIXd, 3, 19), F(mn, MemIYd, 3, 19)
#define KX_WITH_A(mn, op, b, t) {mn, A, op, b, t, 0}
#define KX_ALONE(mn, op, b, t) {mn, op, None, b, t, 0}
    KX_ALU8_FORMS(KX_WITH_A, "add"),
    {"add", HL, SS, 1, 11, 0},
    {"add", IX, PX, 2, 15, 0},
    {"add", IY, PY, 2, 15, 0},
    KX_ALU8_FORMS(KX_WITH_A, "adc"),
    {"adc", HL, SS, 2, 15, 0},
    KX_ALU8_FORMS(KX_ALONE, "sub"),
    KX_ALU8_FORMS(KX_WITH_A, "sbc"),
    {"sbc", HL, SS, 2, 15, 0},
    KX_ALU8_FORMS(KX_ALONE, "and"),
    KX_ALU8_FORMS(KX_ALONE, "or"),
    KX_ALU8_FORMS(KX_ALONE, "xor"),
    KX_ALU8_FORMS(KX_ALONE, "cp"),
#undef KX_ALONE
#undef KX_WITH_A
#undef KX_ALU8_FORMS
#define KX_INCDEC(mn)                                                                                  \
    {mn, R8, None, 1, 4, 0}, {mn, IXHalf, None, 2, 8, 0}, {mn, IYHalf, None, 2, 8, 0},               \
        {mn, MemHL, None, 1, 11, 0}, {mn, MemIXd, None, 3, 23, 0}, {mn, MemIYd, None, 3, 23, 0},     \
        {mn, SS, None, 1, 6, 0}, {mn, IX, None, 2, 10, 0}, {mn, IY, None, 2, 10, 0}
    KX_INCDEC("inc"),
    KX_INCDEC("dec"),
#undef KX_INCDEC
    // general purpose and CPU control
    {"daa", None, None, 1, 4, 0},
    {"cpl", None, None, 1, 4, 0},
    {"neg", None, None, 2, 8, 0},
    {"ccf", None, None, 1, 4, 0},
    {"scf", None, None, 1, 4, 0},
    {"nop", None, None, 1, 4, 0},
    {"halt", None, None, 1, 4, 0},
    {"di", None, None, 1, 4, 0},
    {"ei", None, None, 1, 4, 0},
    {"im", ImMode, None, 2, 8, 0},
    // rotates and shifts
    {"rlca", None, None, 1, 4, 0},
    {"rla", None, None, 1, 4, 0},
    {"rrca", None, None, 1, 4, 0},
    {"rra", None, None, 1, 4, 0},
#define KX_SHIFT(mn)                                                                                   \
    {mn, R8, None, 2, 8, 0}, {mn, MemHL, None, 2, 15, 0}, {mn, MemIXd, None, 4, 23, 0},              \
        {mn, MemIYd, None, 4, 23, 0}
    KX_SHIFT("rlc"),
    KX_SHIFT("rl"),
    KX_SHIFT("rrc"),
    KX_SHIFT("rr"),
    KX_SHIFT("sla"),
    KX_SHIFT("sra"),
    KX_SHIFT("srl"),
#undef KX_SHIFT
    {"rld", None, None, 2, 18, 0},
    {"rrd", None, None, 2, 18, 0},
    // bit set, reset and test
    {"bit", Bit, R8, 2, 8, 0},
    {"bit", Bit, MemHL, 2, 12, 0},
    {"bit", Bit, MemIXd, 4, 20, 0},
    {"bit", Bit, MemIYd, 4, 20, 0},
#define KX_SETRES(mn)                                                                                  \
    {mn, Bit, R8, 2, 8, 0}, {mn, Bit, MemHL, 2, 15, 0}, {mn, Bit, MemIXd, 4, 23, 0},                 \
        {mn, Bit, MemIYd, 4, 23, 0}
    KX_SETRES("set"),
    KX_SETRES("res"),
#undef KX_SETRES
    // jumps, calls and returns; jp cc takes 10 T whether it jumps or not
    {"jp", N, None, 3, 10, 0},
    {"jp", Cond, N, 3, 10, 0},
    {"jp", MemHL, None, 1, 4, 0},
    {"jp", MemIX, None, 2, 8, 0},
    {"jp", MemIY, None, 2, 8, 0},
    {"jr", N, None, 2, 12, 0},
    {"jr", CondJR, N, 2, 12, 7},
    {"djnz", N, None, 2, 13, 8},
    {"call", N, None, 3, 17, 0},
    {"call", Cond, N, 3, 17, 10},
    {"ret", None, None, 1, 10, 0},
    {"ret", Cond, None, 1, 11, 5},
    {"reti", None, None, 2, 14, 0},
    {"retn", None, None, 2, 14, 0},
    {"rst", RstAddr, None, 1, 11, 0},
    // input and output
    {"in", A, MemNN, 2, 11, 0},
    {"in", R8, MemC, 2, 12, 0},
    {"ini", None, None, 2, 16, 0},
    {"inir", None, None, 2, 21, 16},
    {"ind", None, None, 2, 16, 0},
    {"indr", None, None, 2, 21, 16},
    {"out", MemNN, A, 2, 11, 0},
    {"out", MemC, R8, 2, 12, 0},
    {"outi", None, None, 2, 16, 0},
    {"otir", None, None, 2, 21, 16},
    {"outd", None, None, 2, 16, 0},
    {"otdr", None, None, 2, 21, 16},
};

constexpr int kFormCount = int(std::size(kForms));

// A mnemonic of up to four characters as one number, first character lowest.
constexpr uint32_t PackWord(const char* psz, size_t nLength)
{
    uint32_t nKey = 0;
    for (size_t i = 0; i < nLength; ++i)
        nKey |= uint32_t(static_cast<unsigned char>(psz[i])) << (8 * i);
    return nKey;
}

constexpr size_t Length(const char* psz)
{
    size_t n = 0;
    while (psz[n])
        ++n;
    return n;
}

struct MnemonicGroup {
    uint32_t nKey;
    uint16_t nFirst;
    uint16_t nCount;
};

constexpr int CountGroups()
{
    int nGroups = 0;
    for (int i = 0; i < kFormCount; ++i)
        if (i == 0 || PackWord(kForms[i].pszMnemonic, Length(kForms[i].pszMnemonic)) !=
                          PackWord(kForms[i - 1].pszMnemonic, Length(kForms[i - 1].pszMnemonic)))
            ++nGroups;
    return nGroups;
}

constexpr int kGroupCount = CountGroups();

// The groups sorted by key, for a binary search; compiling fails when a mnemonic's forms are
// not together or a mnemonic is longer than a key holds.
constexpr std::array<MnemonicGroup, kGroupCount> MakeGroups()
{
    std::array<MnemonicGroup, kGroupCount> groups{};
    int nGroups = 0;
    for (int i = 0; i < kFormCount; ++i) {
        const size_t nLength = Length(kForms[i].pszMnemonic);
        if (nLength > 4)
            throw "a mnemonic longer than four characters";
        const uint32_t nKey = PackWord(kForms[i].pszMnemonic, nLength);
        if (nGroups > 0 && groups[nGroups - 1].nKey == nKey) {
            ++groups[nGroups - 1].nCount;
            continue;
        }
        for (int g = 0; g < nGroups; ++g)
            if (groups[g].nKey == nKey)
                throw "the forms of a mnemonic are not together";
        groups[nGroups++] = {nKey, uint16_t(i), 1};
    }
    for (int a = 1; a < nGroups; ++a)
        for (int b = a; b > 0 && groups[b - 1].nKey > groups[b].nKey; --b) {
            const MnemonicGroup t = groups[b];
            groups[b] = groups[b - 1];
            groups[b - 1] = t;
        }
    return groups;
}

constexpr std::array<MnemonicGroup, kGroupCount> kGroups = MakeGroups();

const MnemonicGroup* FindGroup(uint32_t nKey)
{
    size_t nLow = 0, nHigh = kGroups.size();
    while (nLow < nHigh) {
        const size_t nMid = (nLow + nHigh) / 2;
        if (kGroups[nMid].nKey < nKey)
            nLow = nMid + 1;
        else
            nHigh = nMid;
    }
    return nLow < kGroups.size() && kGroups[nLow].nKey == nKey ? &kGroups[nLow] : nullptr;
}

// ---- Operands -------------------------------------------------------------------------------

// The registers and conditions an operand can name. C is both a register and a condition.
enum Name : uint8_t {
    NM_NONE, NM_A, NM_B, NM_C, NM_D, NM_E, NM_H, NM_L, NM_I, NM_R, NM_IXH, NM_IXL, NM_IYH, NM_IYL,
    NM_BC, NM_DE, NM_HL, NM_SP, NM_AF, NM_AFALT, NM_IX, NM_IY,
    NM_NZ, NM_Z, NM_NC, NM_PO, NM_PE, NM_P, NM_M,
};

struct NameEntry {
    uint32_t nKey;
    Name name;
};

constexpr NameEntry kNames[] = {
    {PackWord("a", 1), NM_A},     {PackWord("b", 1), NM_B},     {PackWord("c", 1), NM_C},
    {PackWord("d", 1), NM_D},     {PackWord("e", 1), NM_E},     {PackWord("h", 1), NM_H},
    {PackWord("l", 1), NM_L},     {PackWord("i", 1), NM_I},     {PackWord("r", 1), NM_R},
    {PackWord("ixh", 3), NM_IXH}, {PackWord("ixl", 3), NM_IXL}, {PackWord("iyh", 3), NM_IYH},
    {PackWord("iyl", 3), NM_IYL}, {PackWord("xh", 2), NM_IXH},  {PackWord("xl", 2), NM_IXL},
    {PackWord("yh", 2), NM_IYH},  {PackWord("yl", 2), NM_IYL},  {PackWord("bc", 2), NM_BC},
    {PackWord("de", 2), NM_DE},   {PackWord("hl", 2), NM_HL},   {PackWord("sp", 2), NM_SP},
    {PackWord("af", 2), NM_AF},   {PackWord("af'", 3), NM_AFALT}, {PackWord("ix", 2), NM_IX},
    {PackWord("iy", 2), NM_IY},   {PackWord("nz", 2), NM_NZ},   {PackWord("z", 1), NM_Z},
    {PackWord("nc", 2), NM_NC},   {PackWord("po", 2), NM_PO},   {PackWord("pe", 2), NM_PE},
    {PackWord("p", 1), NM_P},     {PackWord("m", 1), NM_M},
};

enum OperandKind : uint8_t { OK_NAME, OK_MEM_NAME, OK_MEM_INDEX, OK_MEM_NN, OK_EXPR };

struct Operand {
    OperandKind kind = OK_EXPR;
    Name name = NM_NONE;       // of OK_NAME, OK_MEM_NAME and OK_MEM_INDEX
    bool bDisplacement = false; // (ix+d) rather than (ix)
    bool bNumber = false;      // an OK_EXPR that is one number, nValue
    long nValue = 0;
};

// Character classes by byte: word characters, and the characters that end or split an operand
// list; a table, so that the loops over a line test each byte once.
enum : uint8_t { CH_WORD = 0x01, CH_SPECIAL = 0x02 };

constexpr std::array<uint8_t, 256> MakeCharClasses()
{
    std::array<uint8_t, 256> classes{};
    for (int c = 0; c < 256; ++c)
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '.' ||
            c == '$' || c == '?' || c == '@')
            classes[c] |= CH_WORD;
    for (char c : {';', '/', '(', ')', '"', '\'', ','})
        classes[static_cast<unsigned char>(c)] |= CH_SPECIAL;
    return classes;
}

constexpr std::array<uint8_t, 256> kCharClasses = MakeCharClasses();

inline bool IsWordChar(char c) { return kCharClasses[static_cast<unsigned char>(c)] & CH_WORD; }
inline bool IsSpecial(char c) { return kCharClasses[static_cast<unsigned char>(c)] & CH_SPECIAL; }

std::string_view Trim(std::string_view text)
{
    size_t nFrom = 0, nTo = text.size();
    while (nFrom < nTo && IsBlank(text[nFrom]))
        ++nFrom;
    while (nTo > nFrom && IsBlank(text[nTo - 1]))
        --nTo;
    return text.substr(nFrom, nTo - nFrom);
}

// The register or condition the whole text names, any case; NM_NONE for anything else.
Name NameOf(std::string_view text)
{
    if (text.empty() || text.size() > 3)
        return NM_NONE;
    uint32_t nKey = 0;
    for (size_t i = 0; i < text.size(); ++i)
        nKey |= uint32_t(static_cast<unsigned char>(AsciiLower(text[i]))) << (8 * i);
    for (const NameEntry& entry : kNames)
        if (entry.nKey == nKey)
            return entry.name;
    return NM_NONE;
}

int DigitValue(char c, int nBase)
{
    const char l = AsciiLower(c);
    const int n = (l >= '0' && l <= '9') ? l - '0' : (l >= 'a' && l <= 'f') ? l - 'a' + 10 : 99;
    return n < nBase ? n : -1;
}

bool ParseDigits(std::string_view digits, int nBase, long& nValue)
{
    if (digits.empty() || digits.size() > 16)
        return false;
    nValue = 0;
    for (char c : digits) {
        const int n = DigitValue(c, nBase);
        if (n < 0)
            return false;
        nValue = nValue * nBase + n;
    }
    return true;
}

// One number as the assemblers write it: 0x1f, 1fh, $1f, %101, 31.
bool ParseNumber(std::string_view text, long& nValue)
{
    if (text.size() > 2 && text[0] == '0' && AsciiLower(text[1]) == 'x')
        return ParseDigits(text.substr(2), 16, nValue);
    if (text.size() > 1 && text[0] == '$')
        return ParseDigits(text.substr(1), 16, nValue);
    if (text.size() > 1 && text[0] == '%')
        return ParseDigits(text.substr(1), 2, nValue);
    if (text.empty() || DigitValue(text[0], 10) < 0)
        return false;
    if (text.size() > 1 && AsciiLower(text.back()) == 'h')
        return ParseDigits(text.substr(0, text.size() - 1), 16, nValue);
    return ParseDigits(text, 10, nValue);
}

// Whether the ( at text[0] is closed by the last character, so that the operand is memory
// rather than an expression such as (1+2)*3.
bool IsWhollyParenthesised(std::string_view text)
{
    if (text.size() < 2 || text.front() != '(' || text.back() != ')')
        return false;
    int nDepth = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '(')
            ++nDepth;
        else if (text[i] == ')' && --nDepth == 0)
            return i + 1 == text.size();
    }
    return false;
}

Operand ClassifyOperand(std::string_view text)
{
    Operand op;
    if (IsWhollyParenthesised(text)) {
        const std::string_view inner = Trim(text.substr(1, text.size() - 2));
        const Name name = NameOf(inner);
        if (name == NM_HL || name == NM_BC || name == NM_DE || name == NM_SP || name == NM_C || name == NM_IX ||
            name == NM_IY) {
            op.kind = (name == NM_IX || name == NM_IY) ? OK_MEM_INDEX : OK_MEM_NAME;
            op.name = name;
            return op;
        }
        // (ix+d) and (ix-d): the register, then a sign after any blanks.
        if (inner.size() > 2 && AsciiLower(inner[0]) == 'i' &&
            (AsciiLower(inner[1]) == 'x' || AsciiLower(inner[1]) == 'y') && !IsWordChar(inner[2])) {
            const std::string_view rest = Trim(inner.substr(2));
            if (!rest.empty() && (rest[0] == '+' || rest[0] == '-')) {
                op.kind = OK_MEM_INDEX;
                op.name = AsciiLower(inner[1]) == 'x' ? NM_IX : NM_IY;
                op.bDisplacement = true;
                return op;
            }
        }
        op.kind = OK_MEM_NN;
        return op;
    }
    const Name name = NameOf(text);
    if (name != NM_NONE) {
        op.kind = OK_NAME;
        op.name = name;
        return op;
    }
    op.bNumber = ParseNumber(text, op.nValue);
    return op;
}

bool IsR8(Name n) { return n >= NM_A && n <= NM_L; }

bool Accepts(Z80Operand pattern, const Operand& op)
{
    const bool bName = op.kind == OK_NAME;
    const Name n = op.name;
    switch (pattern) {
    case None: return false;
    case R8: return bName && IsR8(n);
    case R8Index: return bName && IsR8(n) && n != NM_H && n != NM_L;
    case A: return bName && n == NM_A;
    case I: return bName && n == NM_I;
    case R: return bName && n == NM_R;
    case IXHalf: return bName && (n == NM_IXH || n == NM_IXL);
    case IYHalf: return bName && (n == NM_IYH || n == NM_IYL);
    case BC: return bName && n == NM_BC;
    case DE: return bName && n == NM_DE;
    case HL: return bName && n == NM_HL;
    case SP: return bName && n == NM_SP;
    case AF: return bName && n == NM_AF;
    case AFAlt: return bName && n == NM_AFALT;
    case IX: return bName && n == NM_IX;
    case IY: return bName && n == NM_IY;
    case SS: return bName && (n == NM_BC || n == NM_DE || n == NM_HL || n == NM_SP);
    case QQ: return bName && (n == NM_BC || n == NM_DE || n == NM_HL || n == NM_AF);
    case PX: return bName && (n == NM_BC || n == NM_DE || n == NM_IX || n == NM_SP);
    case PY: return bName && (n == NM_BC || n == NM_DE || n == NM_IY || n == NM_SP);
    case DDNoHL: return bName && (n == NM_BC || n == NM_DE || n == NM_SP);
    case MemHL: return op.kind == OK_MEM_NAME && n == NM_HL;
    case MemBC: return op.kind == OK_MEM_NAME && n == NM_BC;
    case MemDE: return op.kind == OK_MEM_NAME && n == NM_DE;
    case MemSP: return op.kind == OK_MEM_NAME && n == NM_SP;
    case MemC: return op.kind == OK_MEM_NAME && n == NM_C;
    case MemIX: return op.kind == OK_MEM_INDEX && n == NM_IX && !op.bDisplacement;
    case MemIY: return op.kind == OK_MEM_INDEX && n == NM_IY && !op.bDisplacement;
    case MemIXd: return op.kind == OK_MEM_INDEX && n == NM_IX;
    case MemIYd: return op.kind == OK_MEM_INDEX && n == NM_IY;
    case MemNN: return op.kind == OK_MEM_NN;
    case N: return op.kind == OK_EXPR;
    case Cond: return bName && (n == NM_C || (n >= NM_NZ && n <= NM_M));
    case CondJR: return bName && (n == NM_C || n == NM_NZ || n == NM_Z || n == NM_NC);
    // A number must be in range; an expression is taken on trust.
    case Bit: return op.kind == OK_EXPR && (!op.bNumber || (op.nValue >= 0 && op.nValue <= 7));
    case ImMode: return op.kind == OK_EXPR && (!op.bNumber || (op.nValue >= 0 && op.nValue <= 2));
    case RstAddr:
        return op.kind == OK_EXPR && (!op.bNumber || (op.nValue >= 0 && op.nValue <= 0x38 && op.nValue % 8 == 0));
    }
    return false;
}

// The operand text of an instruction: up to a comment, split at the commas outside parentheses
// and quotes. False for text that cannot be an instruction's operands (more than two, an empty
// one, an open quote or parenthesis).
bool SplitOperands(std::string_view text, std::string_view* pOperands, int& nCount)
{
    nCount = 0;
    size_t nStart = 0;
    int nDepth = 0;
    size_t i = 0;
    bool bEnd = false;
    auto take = [&](size_t nEnd) {
        const std::string_view op = Trim(text.substr(nStart, nEnd - nStart));
        if (op.empty() || nCount == 2)
            return false;
        pOperands[nCount++] = op;
        return true;
    };
    for (; i < text.size() && !bEnd; ++i) {
        const char c = text[i];
        if (!IsSpecial(c))
            continue;
        switch (c) {
        case ';': bEnd = true; --i; break;
        case '/':
            if (i + 1 < text.size() && text[i + 1] == '*') {
                bEnd = true;
                --i;
            }
            break;
        case '(': ++nDepth; break;
        case ')':
            if (--nDepth < 0)
                return false;
            break;
        case '"':
        case '\'': {
            // af' is a register, not the start of a character constant.
            if (c == '\'' && i >= 2 && AsciiLower(text[i - 1]) == 'f' && AsciiLower(text[i - 2]) == 'a' &&
                (i == 2 || !IsWordChar(text[i - 3])))
                break;
            const size_t nClose = text.find(c, i + 1);
            if (nClose == std::string_view::npos)
                return false;
            i = nClose;
            break;
        }
        case ',':
            if (nDepth == 0) {
                if (!take(i))
                    return false;
                nStart = i + 1;
            }
            break;
        default: break;
        }
    }
    if (nDepth != 0)
        return false;
    const std::string_view last = Trim(text.substr(nStart, i - nStart));
    if (last.empty())
        return nCount == 0;  // no operands at all, or a trailing comma
    return take(i);
}

bool IsAluWithoutA(uint32_t nKey)
{
    return nKey == PackWord("sub", 3) || nKey == PackWord("and", 3) || nKey == PackWord("or", 2) ||
           nKey == PackWord("xor", 3) || nKey == PackWord("cp", 2);
}

bool IsAluWithA(uint32_t nKey)
{
    return nKey == PackWord("add", 3) || nKey == PackWord("adc", 3) || nKey == PackWord("sbc", 3);
}

// The word at text[nFrom], as far as word characters go.
size_t WordEnd(std::string_view text, size_t nFrom)
{
    while (nFrom < text.size() && IsWordChar(text[nFrom]))
        ++nFrom;
    return nFrom;
}

// The key of a word that may be a mnemonic, lower-cased; 0 for a longer word.
uint32_t MnemonicKey(std::string_view word)
{
    if (word.empty() || word.size() > 4)
        return 0;
    uint32_t nKey = 0;
    for (size_t i = 0; i < word.size(); ++i)
        nKey |= uint32_t(static_cast<unsigned char>(AsciiLower(word[i]))) << (8 * i);
    return nKey;
}

}  // namespace

std::span<const Z80Form> Z80Forms() { return kForms; }

const Z80Form* MatchZ80Line(std::string_view line, uint32_t dwStartState)
{
    if (dwStartState & ~PARSE_BLOCK_COMMENT)
        return nullptr;
    size_t n = 0;
    if (dwStartState & PARSE_BLOCK_COMMENT) {
        const size_t nClose = line.find("*/");
        if (nClose == std::string_view::npos)
            return nullptr;
        n = nClose + 2;
    }
    n = SkipBlanks(line, n);
    if (n >= line.size() || line[n] == '%' || line[n] == ';')
        return nullptr;
    size_t nEnd = WordEnd(line, n);
    const MnemonicGroup* pGroup = FindGroup(MnemonicKey(line.substr(n, nEnd - n)));
    const bool bColon = nEnd < line.size() && line[nEnd] == ':';
    // A label: any word before a colon, or a word in the first column that is no mnemonic.
    if (bColon || (!pGroup && n == 0 && nEnd > n)) {
        n = SkipBlanks(line, bColon ? nEnd + 1 : nEnd);
        nEnd = WordEnd(line, n);
        pGroup = FindGroup(MnemonicKey(line.substr(n, nEnd - n)));
    }
    if (!pGroup || (nEnd < line.size() && !IsBlank(line[nEnd]) && line[nEnd] != ';' && line[nEnd] != '/'))
        return nullptr;

    std::string_view texts[2];
    int nCount = 0;
    if (!SplitOperands(line.substr(nEnd), texts, nCount))
        return nullptr;
    Operand ops[2];
    for (int i = 0; i < nCount; ++i)
        ops[i] = ClassifyOperand(texts[i]);
    // "sub a,b" and "add b" are the same instructions as "sub b" and "add a,b".
    if (nCount == 2 && IsAluWithoutA(pGroup->nKey) && ops[0].kind == OK_NAME && ops[0].name == NM_A) {
        ops[0] = ops[1];
        nCount = 1;
    } else if (nCount == 1 && IsAluWithA(pGroup->nKey) && !(ops[0].kind == OK_NAME && ops[0].name >= NM_BC)) {
        ops[1] = ops[0];
        ops[0] = Operand{OK_NAME, NM_A};
        nCount = 2;
    }
    for (int i = pGroup->nFirst; i < pGroup->nFirst + pGroup->nCount; ++i) {
        const Z80Form& form = kForms[i];
        const int nWanted = (form.op1 != None) + (form.op2 != None);
        if (nWanted != nCount)
            continue;
        if (nCount >= 1 && !Accepts(form.op1, ops[0]))
            continue;
        if (nCount == 2 && !Accepts(form.op2, ops[1]))
            continue;
        return &form;
    }
    return nullptr;
}

namespace {

// The parser's state at the end of a line that started in dwState. Most lines start outside
// any comment and hold neither a / nor a final backslash, and such a line always ends in state
// 0, so the parser only reads the others.
uint32_t StateAfter(uint32_t dwState, std::string_view line)
{
    if (dwState == 0 && (line.empty() || (line.back() != '\\' && !std::memchr(line.data(), '/', line.size()))))
        return 0;
    int nRuns = 0;
    return ParseAsmLineColors(dwState, line.data(), int(line.size()), nullptr, nRuns);
}

void AddForm(CZ80Sum& sum, const Z80Form& form)
{
    sum.nT += form.nT;
    sum.nTNotTaken += form.TNotTaken();
    sum.nBytes += form.nBytes;
    ++sum.nInstructions;
}

// A figure in at most nDigits characters: as it is, else in thousands or millions, rounded
// down, with k or M after it.
std::string Figure(uint64_t nValue, int nDigits)
{
    uint64_t nLimit = 1;
    for (int i = 0; i < nDigits; ++i)
        nLimit *= 10;
    if (nValue < nLimit)
        return std::to_string(nValue);
    // No 64-bit figure reaches 19 E, so the last unit fits every width from three digits on.
    const char* pszUnit = "kMGTPE";
    for (nValue /= 1000; nValue >= nLimit / 10 && pszUnit[1]; nValue /= 1000)
        ++pszUnit;
    return std::to_string(nValue) + *pszUnit;
}

}  // namespace

namespace {

CZ80Sum SumLines(const CVantorTextBuffer& buffer, int nFirst, int nLast, uint32_t dwStartState)
{
    CZ80Sum sum;
    uint32_t dwState = dwStartState;
    for (int nLine = nFirst; nLine <= nLast; ++nLine) {
        const std::string_view line = buffer.LineText(nLine);
        if (const Z80Form* pForm = MatchZ80Line(line, dwState))
            AddForm(sum, *pForm);
        dwState = StateAfter(dwState, line);
    }
    return sum;
}

// Below this many lines one thread sums; above it the range is cut into pieces that threads
// sum at once, each from the parse state a quick first pass found at its start.
constexpr int kLinesPerThread = 100000;
constexpr unsigned kMaxThreads = 8;

}  // namespace

CZ80Sum SumZ80Lines(const CVantorTextBuffer& buffer, int nFirst, int nLast, uint32_t dwStartState)
{
    nFirst = std::max(nFirst, 0);
    nLast = std::min(nLast, buffer.LineCount() - 1);
    if (nLast < nFirst)
        return {};
    const int nLines = nLast - nFirst + 1;
    const unsigned nThreads = std::min({kMaxThreads, std::max(1u, std::thread::hardware_concurrency()),
                                        unsigned(nLines / kLinesPerThread)});
    if (nThreads <= 1)
        return SumLines(buffer, nFirst, nLast, dwStartState);

    // The states at the start of each piece; the state pass reads the parser only for lines
    // with a / or a final backslash.
    std::vector<int> starts(nThreads + 1);
    std::vector<uint32_t> states(nThreads);
    for (unsigned i = 0; i <= nThreads; ++i)
        starts[i] = nFirst + int(int64_t(nLines) * i / nThreads);
    uint32_t dwState = dwStartState;
    for (unsigned i = 0; i < nThreads; ++i) {
        states[i] = dwState;
        for (int nLine = starts[i]; nLine < starts[i + 1]; ++nLine)
            dwState = StateAfter(dwState, buffer.LineText(nLine));
    }
    std::vector<CZ80Sum> sums(nThreads);
    auto sumPiece = [&](unsigned i) { sums[i] = SumLines(buffer, starts[i], starts[i + 1] - 1, states[i]); };
    std::vector<std::thread> threads;
    threads.reserve(nThreads - 1);
    // A thread that cannot start (the process at its limit of threads or memory) leaves its
    // piece and the ones after it to this thread; the threads already started are joined.
    unsigned nStarted = 1;
    try {
        for (; nStarted < nThreads; ++nStarted)
            threads.emplace_back(sumPiece, nStarted);
    } catch (const std::system_error&) {
    }
    sumPiece(0);
    for (unsigned i = nStarted; i < nThreads; ++i)
        sumPiece(i);
    for (std::thread& thread : threads)
        thread.join();
    CZ80Sum total;
    for (const CZ80Sum& sum : sums) {
        total.nT += sum.nT;
        total.nTNotTaken += sum.nTNotTaken;
        total.nBytes += sum.nBytes;
        total.nInstructions += sum.nInstructions;
    }
    return total;
}

std::string FormatZ80Sum(const CZ80Sum& sum)
{
    if (sum.nInstructions == 0)
        return {};
    std::string strText = "T " + Figure(sum.nT, 5);
    if (sum.nTNotTaken != sum.nT)
        strText += "/" + Figure(sum.nTNotTaken, 5);
    return strText + ", " + Figure(sum.nBytes, 4) + " B";
}
