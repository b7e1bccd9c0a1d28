// The Z80 timing table and the line matcher. Sizes and T-states are those of the Zilog Z80 CPU
// User Manual (UM0080), instruction set chapter; the IX/IY halves, which the manual leaves out,
// time as the prefix (4 T) plus the unprefixed instruction on h or l; the other undocumented
// forms (sll, the DD CB forms that copy to a register, in f,(c), out (c),0) take as long as their
// documented neighbours (sla, the DD CB form alone, in r,(c), out (c),r).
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
    {"ex", HL, DE, 1, 4, 0},  // the same instruction, the operands the other way round
    {"ex", AF, AFAlt, 1, 4, 0},
    {"ex", AF, AF, 1, 4, 0},  // ex af,af without the quote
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
// rlc (ix+d),b: the DD CB / FD CB forms that also copy the result to a register
#define KX_SHIFT(mn)                                                                                   \
    {mn, R8, None, 2, 8, 0}, {mn, MemHL, None, 2, 15, 0}, {mn, MemIXd, None, 4, 23, 0},              \
        {mn, MemIYd, None, 4, 23, 0}, {mn, MemIXd, R8, 4, 23, 0}, {mn, MemIYd, R8, 4, 23, 0}
    KX_SHIFT("rlc"),
    KX_SHIFT("rl"),
    KX_SHIFT("rrc"),
    KX_SHIFT("rr"),
    KX_SHIFT("sla"),
    KX_SHIFT("sra"),
    KX_SHIFT("srl"),
    // the undocumented shift left that sets bit 0, under its three names
    KX_SHIFT("sll"),
    KX_SHIFT("sli"),
    KX_SHIFT("sl1"),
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
        {mn, Bit, MemIYd, 4, 23, 0}, {mn, Bit, MemIXd, 4, 23, 0, R8}, {mn, Bit, MemIYd, 4, 23, 0, R8}
    KX_SETRES("set"),
    KX_SETRES("res"),
#undef KX_SETRES
    // jumps, calls and returns; jp cc takes 10 T whether it jumps or not
    {"jp", N, None, 3, 10, 0},
    {"jp", Cond, N, 3, 10, 0},
    {"jp", MemHL, None, 1, 4, 0},
    {"jp", MemIX, None, 2, 8, 0},
    {"jp", MemIY, None, 2, 8, 0},
    {"jp", HL, None, 1, 4, 0},  // jp hl: the same instruction without the parentheses
    {"jp", IX, None, 2, 8, 0},
    {"jp", IY, None, 2, 8, 0},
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
    {"in", MemC, None, 2, 12, 0},  // in (c) and in f,(c): only the flags are set
    {"in", F, MemC, 2, 12, 0},
    {"ini", None, None, 2, 16, 0},
    {"inir", None, None, 2, 21, 16},
    {"ind", None, None, 2, 16, 0},
    {"indr", None, None, 2, 21, 16},
    {"out", MemNN, A, 2, 11, 0},
    {"out", MemC, R8, 2, 12, 0},
    {"out", MemC, Zero, 2, 12, 0},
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

// The registers and conditions an operand can name. C is both a register and a condition; F
// comes last, outside the ranges of registers and conditions, since only in f,(c) names it.
enum Name : uint8_t {
    NM_NONE, NM_A, NM_B, NM_C, NM_D, NM_E, NM_H, NM_L, NM_I, NM_R, NM_IXH, NM_IXL, NM_IYH, NM_IYL,
    NM_BC, NM_DE, NM_HL, NM_SP, NM_AF, NM_AFALT, NM_IX, NM_IY,
    NM_NZ, NM_Z, NM_NC, NM_PO, NM_PE, NM_P, NM_M,
    NM_F,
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
    {PackWord("yh", 2), NM_IYH},  {PackWord("yl", 2), NM_IYL},  {PackWord("hx", 2), NM_IXH},
    {PackWord("lx", 2), NM_IXL},  {PackWord("hy", 2), NM_IYH},  {PackWord("ly", 2), NM_IYL},
    {PackWord("bc", 2), NM_BC},   {PackWord("de", 2), NM_DE},   {PackWord("hl", 2), NM_HL},
    {PackWord("sp", 2), NM_SP},   {PackWord("af", 2), NM_AF},   {PackWord("af'", 3), NM_AFALT},
    {PackWord("ix", 2), NM_IX},   {PackWord("iy", 2), NM_IY},   {PackWord("nz", 2), NM_NZ},
    {PackWord("z", 1), NM_Z},     {PackWord("nc", 2), NM_NC},   {PackWord("po", 2), NM_PO},
    {PackWord("pe", 2), NM_PE},   {PackWord("p", 1), NM_P},     {PackWord("m", 1), NM_M},
    {PackWord("f", 1), NM_F},
};

// OK_BAD: text that is neither a register, nor memory, nor an expression (a register inside an
// expression, an operator without an operand, unbalanced brackets). No operand class takes it,
// so that a line holding one counts nothing rather than a wrong figure.
enum OperandKind : uint8_t { OK_NAME, OK_MEM_NAME, OK_MEM_INDEX, OK_MEM_NN, OK_EXPR, OK_BAD };

// Without member initialisers, so that a line's array of them costs nothing until filled:
// ClassifyOperand sets every member.
struct Operand {
    OperandKind kind;
    Name name;          // of OK_NAME, OK_MEM_NAME and OK_MEM_INDEX
    bool bDisplacement; // (ix+d) rather than (ix)
    bool bNumber;       // an OK_EXPR that is one number, nValue
    long nValue;
};

// Character classes by byte: word characters, and the characters that end or split an operand
// list or an instruction; a table, so that the loops over a line test each byte once.
enum : uint8_t { CH_WORD = 0x01, CH_SPECIAL = 0x02 };

constexpr bool IsOperandSyntax(char c)
{
    return c == ';' || c == '/' || c == '(' || c == ')' || c == '[' || c == ']' || c == '"' || c == '\'' ||
           c == ',' || c == '\\' || c == ':';
}

constexpr std::array<uint8_t, 256> kCharClasses =
    MakeByteTable({{IsLabelChar, CH_WORD}, {IsOperandSyntax, CH_SPECIAL}});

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
    // Every name starts with a letter; numbers, the commonest operands, need no look at the list.
    if (text.empty() || text.size() > 3 || !IsAsciiLetter(text[0]))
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
    // Sixteen hex digits reach past a long: the sum is taken modulo 2^64, and a value that large
    // turns negative, so that it is in no operand's range.
    uint64_t nSum = 0;
    for (char c : digits) {
        const int n = DigitValue(c, nBase);
        if (n < 0)
            return false;
        nSum = nSum * uint64_t(nBase) + uint64_t(n);
    }
    nValue = long(nSum);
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

// A word that starts with a digit must be a number: those ParseNumber reads, 0b101, and digits
// with one of the suffixes b, o, q, d (101b, 17o) or the f and b of a temporary label (jr 1f).
bool IsNumberWord(std::string_view word)
{
    long nValue = 0;
    if (ParseNumber(word, nValue))
        return true;
    if (word.size() > 2 && word[0] == '0' && AsciiLower(word[1]) == 'b')
        return ParseDigits(word.substr(2), 2, nValue);
    const char cLast = AsciiLower(word.back());
    return word.size() > 1 && std::string_view("bfoqd").find(cLast) != std::string_view::npos &&
           ParseDigits(word.substr(0, word.size() - 1), 10, nValue);
}

// The operators written as words, any case; nothing else may come between two operands.
bool IsOperatorWord(std::string_view word)
{
    if (word.size() < 2 || word.size() > 3)
        return false;
    for (std::string_view op : {"mod", "shl", "shr", "and", "or", "xor"})
        if (EqualsNoCase(word, op))
            return true;
    return false;
}

bool IsPrefixWord(std::string_view word)
{
    if (word.size() < 3 || word.size() > 4)
        return false;
    return EqualsNoCase(word, "high") || EqualsNoCase(word, "low") || EqualsNoCase(word, "not");
}

// The closing quote of the string or character constant opened at text[n], or npos; a doubled
// quote inside stands for the quote itself ( is the character ').
size_t QuoteEnd(std::string_view text, size_t n)
{
    size_t nClose = text.find(text[n], n + 1);
    while (nClose != std::string_view::npos && nClose + 1 < text.size() && text[nClose + 1] == text[n])
        nClose = text.find(text[n], nClose + 2);
    return nClose;
}

// Whether the text is an expression an assembler computes to a value: operands (numbers, $,
// character constants and strings, symbols that are no register's name) alternating with
// operators, prefix operators before an operand, brackets balanced and matched by kind.
bool IsPlainExpression(std::string_view text)
{
    constexpr int kMaxDepth = 16;
    char closers[kMaxDepth];
    int nDepth = 0;
    bool bWantOperand = true;
    size_t i = 0;
    for (;;) {
        i = SkipBlanks(text, i);
        if (i >= text.size())
            break;
        const char c = text[i];
        const char cNext = i + 1 < text.size() ? text[i + 1] : '\0';
        if (bWantOperand) {
            if (c == '+' || c == '-' || c == '~' || c == '!') {
                ++i;
            } else if (c == '(' || c == '[') {
                if (nDepth == kMaxDepth)
                    return false;
                closers[nDepth++] = c == '(' ? ')' : ']';
                ++i;
            } else if (c == '\'' || c == '"') {
                const size_t nClose = QuoteEnd(text, i);
                if (nClose == std::string_view::npos)
                    return false;
                i = nClose + 1;
                bWantOperand = false;
            } else if ((c == '%' && (cNext == '0' || cNext == '1')) || (c == '#' && IsHexDigit(cNext))) {
                // %101 and #1f: the number's digits, as far as word characters go.
                const int nBase = c == '%' ? 2 : 16;
                size_t nEnd = i + 1;
                while (nEnd < text.size() && IsWordChar(text[nEnd]))
                    ++nEnd;
                long nValue = 0;
                if (!ParseDigits(text.substr(i + 1, nEnd - i - 1), nBase, nValue))
                    return false;
                i = nEnd;
                bWantOperand = false;
            } else if (IsWordChar(c)) {
                size_t nEnd = i;
                while (nEnd < text.size() && IsWordChar(text[nEnd]))
                    ++nEnd;
                const std::string_view word = text.substr(i, nEnd - i);
                i = nEnd;
                if (IsPrefixWord(word))
                    continue;
                if (IsOperatorWord(word) || NameOf(word) != NM_NONE)
                    return false;
                if (IsAsciiDigit(c) && !IsNumberWord(word))
                    return false;
                bWantOperand = false;
            } else {
                return false;
            }
            continue;
        }
        if (c == ')' || c == ']') {
            if (nDepth == 0 || closers[nDepth - 1] != c)
                return false;
            --nDepth;
            ++i;
            continue;
        }
        if ((c == '<' || c == '>' || c == '=' || c == '&' || c == '|') && cNext == c)
            i += 2;  // << >> == && ||
        else if ((c == '<' || c == '>' || c == '!') && cNext == '=')
            i += 2;
        else if (std::string_view("+-*/%&|^<>=").find(c) != std::string_view::npos)
            ++i;
        else if (IsWordChar(c)) {
            size_t nEnd = i;
            while (nEnd < text.size() && IsWordChar(text[nEnd]))
                ++nEnd;
            if (!IsOperatorWord(text.substr(i, nEnd - i)))
                return false;
            i = nEnd;
        } else
            return false;
        bWantOperand = true;
    }
    return !bWantOperand && nDepth == 0;
}

// Whether the ( or [ at text[0] is closed by the last character, of the same kind, so that the
// operand is memory rather than an expression such as (1+2)*3. Brackets inside a character
// constant do not count.
bool IsWhollyBracketed(std::string_view text)
{
    if (text.size() < 2)
        return false;
    if (!(text.front() == '(' && text.back() == ')') && !(text.front() == '[' && text.back() == ']'))
        return false;
    int nDepth = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\'' || c == '"') {
            const size_t nClose = QuoteEnd(text, i);
            if (nClose == std::string_view::npos)
                return false;
            i = nClose;
        } else if (c == '(' || c == '[') {
            ++nDepth;
        } else if ((c == ')' || c == ']') && --nDepth == 0) {
            return i + 1 == text.size();
        }
    }
    return false;
}

size_t WordEnd(std::string_view text, size_t nFrom);

Operand ClassifyOperand(std::string_view text)
{
    Operand op{OK_EXPR, NM_NONE, false, false, 0};
    if (IsWhollyBracketed(text)) {
        const std::string_view inner = Trim(text.substr(1, text.size() - 2));
        const Name name = NameOf(inner);
        if (name == NM_HL || name == NM_BC || name == NM_DE || name == NM_SP || name == NM_C || name == NM_IX ||
            name == NM_IY) {
            op.kind = (name == NM_IX || name == NM_IY) ? OK_MEM_INDEX : OK_MEM_NAME;
            op.name = name;
            return op;
        }
        // (ix+d) and (ix-d): the register, then a sign after any blanks, then the displacement.
        if (inner.size() > 2 && AsciiLower(inner[0]) == 'i' &&
            (AsciiLower(inner[1]) == 'x' || AsciiLower(inner[1]) == 'y') && !IsWordChar(inner[2])) {
            const std::string_view rest = Trim(inner.substr(2));
            if (!rest.empty() && (rest[0] == '+' || rest[0] == '-') && IsPlainExpression(rest)) {
                op.kind = OK_MEM_INDEX;
                op.name = AsciiLower(inner[1]) == 'x' ? NM_IX : NM_IY;
                op.bDisplacement = true;
                return op;
            }
        }
        op.kind = name == NM_NONE && IsPlainExpression(inner) ? OK_MEM_NN : OK_BAD;
        return op;
    }
    const Name name = NameOf(text);
    if (name != NM_NONE) {
        op.kind = OK_NAME;
        op.name = name;
        return op;
    }
    // Most operands are one symbol or one number: no register (just tested) and no operator.
    if (WordEnd(text, 0) == text.size()) {
        if (IsAsciiDigit(text[0]) ? !IsNumberWord(text) : IsOperatorWord(text) || IsPrefixWord(text))
            op.kind = OK_BAD;
        else
            op.bNumber = ParseNumber(text, op.nValue);
        return op;
    }
    if (!IsPlainExpression(text)) {
        op.kind = OK_BAD;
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
    case F: return bName && n == NM_F;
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
    case Zero: return op.kind == OK_EXPR && op.bNumber && op.nValue == 0;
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

// ---- Instructions on a line -----------------------------------------------------------------

// The most operands one instruction's text may hold: push and pop take a list.
constexpr int kMaxOperands = 8;

// What ends the text of one instruction.
enum SegmentEnd : uint8_t {
    SEG_LINE,       // the end of the line or a comment
    SEG_BACKSLASH,  // \: another instruction follows, or the line continues
    SEG_COLON,      // : after the operands: another instruction follows
};

// The operands of one instruction, classified: its text up to a comment, a \ or a : outside
// brackets and quotes, split at the commas outside them. nStop is where the text ended (the
// separator's position), nLastStart where its last operand starts. False for text that cannot be
// an instruction's operands (too many, an empty one, an open quote or bracket).
bool SplitOperands(std::string_view text, Operand* pOperands, int& nCount, size_t& nStop, size_t& nLastStart,
                   SegmentEnd& end)
{
    nCount = 0;
    end = SEG_LINE;
    size_t nStart = 0;
    int nDepth = 0;
    size_t i = 0;
    auto take = [&](size_t nEnd) {
        const std::string_view op = Trim(text.substr(nStart, nEnd - nStart));
        if (op.empty() || nCount == kMaxOperands)
            return false;
        nLastStart = nStart;
        pOperands[nCount++] = ClassifyOperand(op);
        return true;
    };
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (!IsSpecial(c))
            continue;
        bool bEnd = false;
        switch (c) {
        case ';': bEnd = true; break;
        case '/': bEnd = i + 1 < text.size() && text[i + 1] == '*'; break;
        case '\\':
            if (nDepth != 0)
                return false;
            end = SEG_BACKSLASH;
            bEnd = true;
            break;
        case ':':
            if (nDepth == 0) {
                end = SEG_COLON;
                bEnd = true;
            }
            break;
        case '(':
        case '[': ++nDepth; break;
        case ')':
        case ']':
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
        if (bEnd)
            break;
    }
    nStop = i;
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

// The first form of the group that takes these operands, or null.
const Z80Form* FindForm(const MnemonicGroup& group, const Operand* pOps, int nCount)
{
    for (int i = group.nFirst; i < group.nFirst + group.nCount; ++i) {
        const Z80Form& form = kForms[i];
        if (form.OperandCount() != nCount)
            continue;
        if (nCount >= 1 && !Accepts(form.op1, pOps[0]))
            continue;
        if (nCount >= 2 && !Accepts(form.op2, pOps[1]))
            continue;
        if (nCount == 3 && !Accepts(form.op3, pOps[2]))
            continue;
        return &form;
    }
    return nullptr;
}

// The forms found so far on a line, in the caller's array.
struct CFormList {
    std::span<const Z80Form*> forms;
    int nCount = 0;

    bool Add(const Z80Form* pForm)
    {
        if (!pForm || size_t(nCount) == forms.size())
            return false;
        forms[size_t(nCount++)] = pForm;
        return true;
    }
};

// The high and low halves of the register pairs a two-pair ld may name.
bool PairHalves(const Operand& op, Name& high, Name& low)
{
    if (op.kind != OK_NAME)
        return false;
    switch (op.name) {
    case NM_BC: high = NM_B, low = NM_C; return true;
    case NM_DE: high = NM_D, low = NM_E; return true;
    case NM_HL: high = NM_H, low = NM_L; return true;
    case NM_IX: high = NM_IXH, low = NM_IXL; return true;
    case NM_IY: high = NM_IYH, low = NM_IYL; return true;
    default: return false;
    }
}

// The forms of one instruction with its operands: push and pop of several registers are one
// instruction each, and ld of two register pairs (at least one of bc, de, hl, which no real form
// names beside another pair) is the two loads of their halves: ld bc,ix is ld b,ixh and ld c,ixl.
bool AddInstruction(const MnemonicGroup& group, Operand* pOps, int nCount, CFormList& list)
{
    if (nCount > 1 && (group.nKey == PackWord("push", 4) || group.nKey == PackWord("pop", 3))) {
        for (int i = 0; i < nCount; ++i)
            if (!list.Add(FindForm(group, &pOps[i], 1)))
                return false;
        return true;
    }
    Name high[2], low[2];
    if (nCount == 2 && group.nKey == PackWord("ld", 2) && PairHalves(pOps[0], high[0], low[0]) &&
        PairHalves(pOps[1], high[1], low[1]) && pOps[0].name != pOps[1].name &&
        (pOps[0].name <= NM_HL || pOps[1].name <= NM_HL)) {
        const Operand highs[2] = {{OK_NAME, high[0], false, false, 0}, {OK_NAME, high[1], false, false, 0}};
        const Operand lows[2] = {{OK_NAME, low[0], false, false, 0}, {OK_NAME, low[1], false, false, 0}};
        return list.Add(FindForm(group, highs, 2)) && list.Add(FindForm(group, lows, 2));
    }
    // "sub a,b" and "add b" are the same instructions as "sub b" and "add a,b".
    if (nCount == 2 && IsAluWithoutA(group.nKey) && pOps[0].kind == OK_NAME && pOps[0].name == NM_A) {
        pOps[0] = pOps[1];
        nCount = 1;
    } else if (nCount == 1 && IsAluWithA(group.nKey) && !(pOps[0].kind == OK_NAME && pOps[0].name >= NM_BC)) {
        pOps[1] = pOps[0];
        pOps[0] = Operand{OK_NAME, NM_A, false, false, 0};
        nCount = 2;
    }
    return nCount <= 3 && list.Add(FindForm(group, pOps, nCount));
}

bool IsShiftKey(uint32_t nKey)
{
    for (const char* psz : {"rlc", "rl", "rrc", "rr", "sla", "sra", "sll", "sli", "sl1", "srl"})
        if (nKey == PackWord(psz, Length(psz)))
            return true;
    return false;
}

// ld b,rlc (ix+5): the other spelling of rlc (ix+5),b, the shift whose result is also copied to
// the register; text is what follows the comma.
bool AddShiftIntoRegister(std::string_view text, const Operand& reg, CFormList& list)
{
    text = Trim(text);
    const size_t nWord = WordEnd(text, 0);
    const MnemonicGroup* pShift = FindGroup(MnemonicKey(text.substr(0, nWord)));
    if (!pShift || !IsShiftKey(pShift->nKey) || nWord == text.size() || !IsBlank(text[nWord]))
        return false;
    const Operand ops[2] = {ClassifyOperand(Trim(text.substr(nWord))), reg};
    return ops[0].kind == OK_MEM_INDEX && list.Add(FindForm(*pShift, ops, 2));
}

}  // namespace

std::span<const Z80Form> Z80Forms() { return kForms; }

int MatchZ80Forms(std::string_view line, uint32_t dwStartState, std::span<const Z80Form*> forms)
{
    if (dwStartState & ~PARSE_BLOCK_COMMENT)
        return 0;
    size_t n = 0;
    if (dwStartState & PARSE_BLOCK_COMMENT) {
        const size_t nClose = line.find("*/");
        if (nClose == std::string_view::npos)
            return 0;
        n = nClose + 2;
    }
    n = SkipBlanks(line, n);
    if (n >= line.size() || line[n] == '%' || line[n] == ';')
        return 0;
    CFormList list{forms.first(std::min(forms.size(), size_t(Z80_MAX_FORMS_PER_LINE)))};
    size_t nEnd = WordEnd(line, n);
    const MnemonicGroup* pGroup = FindGroup(MnemonicKey(line.substr(n, nEnd - n)));
    const bool bColon = nEnd < line.size() && line[nEnd] == ':';
    // A label: any word before a colon, or a word in the first column that is no mnemonic.
    if (bColon || (!pGroup && n == 0 && nEnd > n)) {
        n = SkipBlanks(line, bColon ? nEnd + 1 : nEnd);
        nEnd = WordEnd(line, n);
        pGroup = FindGroup(MnemonicKey(line.substr(n, nEnd - n)));
    }
    for (;;) {
        // The mnemonic ends at a blank, a comment, a separator or the end of the line.
        if (!pGroup || (nEnd < line.size() && !IsBlank(line[nEnd]) && line[nEnd] != ';' && line[nEnd] != '/' &&
                        line[nEnd] != '\\'))
            return 0;
        Operand ops[kMaxOperands];
        int nCount = 0;
        size_t nStop = 0, nLastStart = 0;
        SegmentEnd end = SEG_LINE;
        const std::string_view rest = line.substr(nEnd);
        if (!SplitOperands(rest, ops, nCount, nStop, nLastStart, end))
            return 0;
        const bool bShiftInto = nCount == 2 && ops[1].kind == OK_BAD && pGroup->nKey == PackWord("ld", 2);
        if (!(bShiftInto ? AddShiftIntoRegister(rest.substr(nLastStart, nStop - nLastStart), ops[0], list)
                         : AddInstruction(*pGroup, ops, nCount, list)))
            return 0;
        if (end == SEG_LINE)
            return list.nCount;
        n = SkipBlanks(line, nEnd + nStop + 1);
        // A final \ continues the line into the next; it separates nothing.
        if (n >= line.size() && end == SEG_BACKSLASH)
            return list.nCount;
        nEnd = WordEnd(line, n);
        pGroup = FindGroup(MnemonicKey(line.substr(n, nEnd - n)));
    }
}

const Z80Form* MatchZ80Line(std::string_view line, uint32_t dwStartState)
{
    const Z80Form* forms[1];
    return MatchZ80Forms(line, dwStartState, forms) == 1 ? forms[0] : nullptr;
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

CZ80Sum SumLines(const CVantorTextBuffer& buffer, int nFirst, int nLast, uint32_t& dwStateInOut)
{
    // A local copy: the threads' states sit side by side, and a write per line to each would
    // bounce their cache line between the cores.
    uint32_t dwState = dwStateInOut;
    CZ80Sum sum;
    for (int nLine = nFirst; nLine <= nLast; ++nLine) {
        const std::string_view line = buffer.LineText(nLine);
        const Z80Form* forms[Z80_MAX_FORMS_PER_LINE];
        const int nForms = MatchZ80Forms(line, dwState, forms);
        for (int i = 0; i < nForms; ++i)
            AddForm(sum, *forms[i]);
        dwState = StateAfter(dwState, line);
    }
    dwStateInOut = dwState;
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
    for (const CZ80Sum& sum : sums)
        total += sum;
    return total;
}

CZ80Sum SumZ80Run(const CVantorTextBuffer& buffer, int nFirst, int nLast, uint32_t& dwState)
{
    return SumLines(buffer, std::max(nFirst, 0), std::min(nLast, buffer.LineCount() - 1), dwState);
}

uint32_t Z80StateAfterLines(const CVantorTextBuffer& buffer, int nFirst, int nLast, uint32_t dwState)
{
    for (int nLine = std::max(nFirst, 0); nLine <= nLast && nLine < buffer.LineCount(); ++nLine)
        dwState = StateAfter(dwState, buffer.LineText(nLine));
    return dwState;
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
