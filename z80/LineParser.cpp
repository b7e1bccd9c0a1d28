// The assembler line parser: one left-to-right pass per line, no look-ahead, no allocation.
#include "z80/LineParser.h"

#include "z80/ByteRules.h"

#include <algorithm>
#include <array>
#include <string_view>

// constexpr, so that the packed form below is made from these very entries at compile time.
extern constexpr const char* const KeywordTable[] = {
    "org",  "struc", "endstruc", "ustruc", "section", "adc",    "times", "jz",   "jnz",  "jc",   "jnc",
    "exa",  "add",   "and",      "bit",    "call",    "ccf",    "cp",    "cpd",  "cpdr", "cpi",  "cpir",
    "cpl",  "daa",   "db",       "dd",     "dec",     "di",     "djnz",  "dq",   "dt",   "dw",   "ei",
    "equ",  "ex",    "exx",      "halt",   "im",      "in",     "inc",   "incbin", "ind", "indr", "inf",
    "ini",  "inir",  "jp",       "jr",     "ld",      "ldd",    "lddr",  "ldi",  "ldir", "neg",  "nop",
    "or",   "otdr",  "otir",     "out",    "outd",    "outi",   "pop",   "push", "res",  "resb", "resd",
    "resq", "rest",  "resw",     "ret",    "reti",    "retn",   "rl",    "rla",  "rlc",  "rlca", "rld",
    "rr",   "rra",   "rrc",      "rrca",   "rrd",     "rst",    "sbc",   "scf",  "set",  "sla",  "sli",
    "sra",  "srl",   "sub",      "xor",    "a",       "af",     "b",     "bc",   "c",    "d",    "de",
    "e",    "h",     "hl",       "i",      "ix",      "iy",     "l",     "m",    "nc",   "nz",   "p",
    "pe",   "po",    "r",        "sp",     "xh",      "xl",     "yh",    "yl",   "z",
    nullptr,
};

namespace {

// The keyword test still walks every entry in table order, but compares each as one 64-bit
// value: the entry's bytes, zero-padded. No entry is longer than eight characters, and two
// padded values are equal exactly when the words have the same length and the same bytes.
constexpr int kMaxKeywordLength = 8;

constexpr int CountKeywords()
{
    int nCount = 0;
    while (KeywordTable[nCount])
        ++nCount;
    return nCount;
}

constexpr int kKeywordCount = CountKeywords();
static_assert(kKeywordCount == 119);

constexpr std::array<uint64_t, kKeywordCount> PackKeywords()
{
    std::array<uint64_t, kKeywordCount> keys{};
    for (int nEntry = 0; nEntry < kKeywordCount; ++nEntry) {
        const char* pszEntry = KeywordTable[nEntry];
        int nChar = 0;
        for (; pszEntry[nChar] != '\0'; ++nChar) {
            if (nChar == kMaxKeywordLength)
                throw "a keyword longer than kMaxKeywordLength";  // stops the compilation
            keys[nEntry] |= uint64_t(static_cast<unsigned char>(pszEntry[nChar])) << (8 * nChar);
        }
    }
    return keys;
}

constexpr std::array<uint64_t, kKeywordCount> kPackedKeywords = PackKeywords();

// The common dialect's words beyond KeywordTable: the directives of the common assemblers and the
// undocumented names of the IX and IY halves and of the shift that sets bit 0.
constexpr std::string_view kCommonExtraKeywords[] = {
    "defb",  "defw",   "defs",  "defm", "defl",   "ds",     "dm",        "dc",    "include", "binary", "if",
    "ifdef", "ifndef", "else",  "endif", "macro", "endm",   "rept",      "endr",  "local",   "public", "extern",
    "global", "module", "endmodule", "align", "phase", "dephase", "assert", "end", "ixh", "ixl", "iyh",
    "iyl",   "hx",     "lx",    "hy",   "ly",     "sll",    "sl1",
};

constexpr size_t kCommonKeywordCount = size_t(kKeywordCount) + std::size(kCommonExtraKeywords);

// Sorted once at compile time, so that a lookup is a binary search over lower-case words.
constexpr std::array<std::string_view, kCommonKeywordCount> MakeCommonKeywords()
{
    std::array<std::string_view, kCommonKeywordCount> words{};
    size_t nWord = 0;
    for (int nEntry = 0; nEntry < kKeywordCount; ++nEntry)
        words[nWord++] = KeywordTable[nEntry];
    for (const std::string_view word : kCommonExtraKeywords)
        words[nWord++] = word;
    std::sort(words.begin(), words.end());
    return words;
}

constexpr std::array<std::string_view, kCommonKeywordCount> kCommonKeywords = MakeCommonKeywords();

constexpr bool IsStrictlySortedLowerCase(const std::array<std::string_view, kCommonKeywordCount>& words)
{
    for (size_t nWord = 0; nWord < words.size(); ++nWord) {
        if (nWord > 0 && !(words[nWord - 1] < words[nWord]))
            return false;
        for (const char c : words[nWord])
            if (AsciiLower(c) != c)
                return false;
    }
    return true;
}
static_assert(IsStrictlySortedLowerCase(kCommonKeywords), "each common keyword once, in lower case");

constexpr size_t MaxLength(const std::array<std::string_view, kCommonKeywordCount>& words)
{
    size_t nMax = 0;
    for (const std::string_view word : words)
        nMax = std::max(nMax, word.size());
    return nMax;
}

// A token is folded into a buffer of this size on the stack.
constexpr size_t kMaxCommonKeywordLength = MaxLength(kCommonKeywords);
static_assert(kMaxCommonKeywordLength <= 16);

// The byte rules as one table, so that a loop over a line tests each byte once; bytes 128 to
// 255 are in no class, whatever the process locale.
enum : uint8_t {
    CC_DIGIT = 0x01,
    CC_HEXDIGIT = 0x02,
    CC_SPACE = 0x04,
    CC_WORD = 0x08,
};

constexpr std::array<uint8_t, 256> kCharClasses = MakeByteTable({
    {IsAsciiDigit, CC_DIGIT},
    {IsHexDigit, CC_HEXDIGIT},
    {IsCSpace, CC_SPACE},
    {IsTokenChar, CC_WORD},
});

inline bool IsOfClass(char c, uint8_t nClass)
{
    return (kCharClasses[static_cast<unsigned char>(c)] & nClass) != 0;
}

bool AllOfClass(const char* pszText, int nFrom, int nTo, uint8_t nClass)
{
    for (int nChar = nFrom; nChar < nTo; ++nChar) {
        if (!IsOfClass(pszText[nChar], nClass))
            return false;
    }
    return true;
}

// After the leading digit of a decimal number: digits and the characters of an exponent form.
bool IsDecimalTail(char c)
{
    return IsOfClass(c, CC_DIGIT) || c == '+' || c == '-' || c == '.' || c == 'e' || c == 'E';
}

// The colour a new stretch takes from the state: comments over strings over directives.
int ColorOfState(uint32_t dwState)
{
    if (dwState & (PARSE_LINE_COMMENT | PARSE_BLOCK_COMMENT))
        return CI_COMMENT;
    if (dwState & (PARSE_IN_DQUOTE | PARSE_IN_SQUOTE))
        return CI_STRING;
    if (dwState & PARSE_DIRECTIVE)
        return CI_PREPROCESSOR;
    return CI_NORMALTEXT;
}

// Appends runs, never one that starts before the run stored last; that run keeps its extent.
// When the caller wants only the state, kWantRuns is false and nothing is stored. The dialect is
// a parameter of the type, so that the .kas path keeps its keyword test inline.
template <bool kWantRuns, Z80Dialect kDialect = Z80Dialect::Kas>
class CRunSink {
public:
    CRunSink(ColorRun* pRuns, int& nRunCount) : m_pRuns(pRuns), m_nRunCount(nRunCount) {}

    void Emit(int nChar, int nColorIndex)
    {
        if constexpr (kWantRuns) {
            if (m_nRunCount > 0 && m_pRuns[m_nRunCount - 1].charPos > nChar)
                return;
            m_pRuns[m_nRunCount++] = ColorRun{nChar, nColorIndex};
        }
    }

    // The run of a completed word, if it is a keyword or a number; any other word adds none.
    void EmitWord(const char* pChars, int nWordStart, int nWordEnd)
    {
        const char* pszWord = pChars + nWordStart;
        const int nWordLength = nWordEnd - nWordStart;
        const bool bKeyword = kDialect == Z80Dialect::Kas ? IsKeywordToken(pszWord, nWordLength)
                                                          : IsCommonKeywordToken(pszWord, nWordLength);
        if (bKeyword)
            Emit(nWordStart, CI_KEYWORD);
        else if (IsNumberToken(pszWord, nWordLength))
            Emit(nWordStart, CI_NUMBER);
    }

private:
    ColorRun* m_pRuns;
    int& m_nRunCount;
};

// Both modes share this pass so that their states cannot differ: the state-only mode merely skips
// the word tests, on which the state does not depend.
template <bool kWantRuns, Z80Dialect kDialect>
uint32_t ParseLine(uint32_t dwState, const char* pChars, int nLength, CRunSink<kWantRuns, kDialect> sink)
{
    int nWordStart = -1;
    bool bNewStretch = true;
    // A stretch that follows a word starts at the character that ended the word, one back from
    // where the pass notices it.
    bool bStretchOneBack = false;
    // No character but white space so far, so a % starts a directive. A line that continues a
    // string, a comment or a directive never starts blank; one inside a block comment does, and
    // neither a comment's characters nor a string opened on this line are tested for white space.
    bool bLineStartBlank = (dwState & ~PARSE_BLOCK_COMMENT) == 0;

    int nChar = 0;
    for (;; ++nChar) {
        if (bNewStretch) {
            sink.Emit(bStretchOneBack ? nChar - 1 : nChar, ColorOfState(dwState));
            bNewStretch = false;
            bStretchOneBack = false;
        }
        if (nChar == nLength)
            break;
        // Only a comment continued from the line before gets here with the bit set; a semicolon
        // on this line ends the pass itself.
        if (dwState & PARSE_LINE_COMMENT) {
            sink.Emit(nChar, CI_COMMENT);
            break;
        }
        const char c = pChars[nChar];
        // The character before, for escapes and the two-character comment marks. A quote at the
        // start of a line is never escaped, whatever ended the line before.
        const char cPrev = nChar > 0 ? pChars[nChar - 1] : '\0';
        if (dwState & PARSE_IN_DQUOTE) {
            // A backslash before a quote always escapes it, even a backslash that is escaped.
            if (c == '"' && cPrev != '\\') {
                dwState &= ~PARSE_IN_DQUOTE;
                bNewStretch = true;
            }
        } else if (dwState & PARSE_IN_SQUOTE) {
            if (c == '\'' && cPrev != '\\') {
                dwState &= ~PARSE_IN_SQUOTE;
                bNewStretch = true;
            }
        } else if (dwState & PARSE_BLOCK_COMMENT) {
            // The star of the opening "/*" may also close it, so "/*/" is a whole comment.
            if (c == '/' && cPrev == '*') {
                dwState &= ~PARSE_BLOCK_COMMENT;
                bNewStretch = true;
            }
        } else if (c == ';') {
            // A word still pending here gets its run after the loop, at an earlier position than
            // this one, so it is dropped and the word keeps the colour before it.
            sink.Emit(nChar, CI_COMMENT);
            dwState |= PARSE_LINE_COMMENT;
            break;
        } else if (dwState & PARSE_DIRECTIVE) {
            // Inside a directive only comments are recognised, no strings, words or numbers.
            if (c == '*' && cPrev == '/') {
                sink.Emit(nChar - 1, CI_COMMENT);
                dwState |= PARSE_BLOCK_COMMENT;
            }
        } else if (c == '"') {
            sink.Emit(nChar, CI_STRING);
            dwState |= PARSE_IN_DQUOTE;
        } else if (c == '\'') {
            sink.Emit(nChar, CI_STRING);
            dwState |= PARSE_IN_SQUOTE;
        } else if (c == '*' && cPrev == '/') {
            sink.Emit(nChar - 1, CI_COMMENT);
            dwState |= PARSE_BLOCK_COMMENT;
        } else {
            if (bLineStartBlank) {
                if (c == '%') {
                    sink.Emit(nChar, CI_PREPROCESSOR);
                    dwState |= PARSE_DIRECTIVE;
                    continue;
                }
                if (!IsOfClass(c, CC_SPACE))
                    bLineStartBlank = false;
            }
            if constexpr (kWantRuns) {
                // Quotes, semicolons and "/*" were taken above, so they do not end a pending word:
                // a word directly before a string stays pending through it.
                if (IsOfClass(c, CC_WORD)) {
                    if (nWordStart < 0)
                        nWordStart = nChar;
                } else if (nWordStart >= 0) {
                    sink.EmitWord(pChars, nWordStart, nChar);
                    bNewStretch = true;
                    bStretchOneBack = true;
                    nWordStart = -1;
                }
            }
        }
    }
    // A word that ran to the end of the line or up to a semicolon; no stretch follows it.
    if constexpr (kWantRuns) {
        if (nWordStart >= 0)
            sink.EmitWord(pChars, nWordStart, nChar);
    }
    // A final backslash hands the whole state on, whatever the backslash belongs to.
    if (pChars[nLength - 1] != '\\')
        dwState &= PARSE_BLOCK_COMMENT;
    return dwState;
}

}  // namespace

bool IsKeywordToken(const char* pszText, int nLength)
{
    if (nLength <= 0 || nLength > kMaxKeywordLength)
        return false;
    // No entry holds a NUL byte, so a token with one matches none; without this test the zero
    // padding of the packed form would let "a\0" match "a".
    uint64_t nKey = 0;
    for (int nChar = 0; nChar < nLength; ++nChar) {
        const unsigned char u = static_cast<unsigned char>(pszText[nChar]);
        if (u == 0)
            return false;
        nKey |= uint64_t(u) << (8 * nChar);
    }
    for (uint64_t nEntry : kPackedKeywords) {
        if (nEntry == nKey)
            return true;
    }
    return false;
}

bool IsCommonKeywordToken(const char* pszText, int nLength)
{
    if (nLength <= 0 || size_t(nLength) > kMaxCommonKeywordLength)
        return false;
    char lower[kMaxCommonKeywordLength];
    for (int nChar = 0; nChar < nLength; ++nChar) {
        // No entry holds a NUL byte.
        if (pszText[nChar] == '\0')
            return false;
        lower[nChar] = AsciiLower(pszText[nChar]);
    }
    return std::binary_search(kCommonKeywords.begin(), kCommonKeywords.end(), std::string_view(lower, size_t(nLength)));
}

std::span<const std::string_view> CommonKeywords()
{
    return kCommonKeywords;
}

bool IsNumberToken(const char* pszText, int nLength)
{
    if (nLength <= 0)
        return false;
    // Only a lower-case x makes the prefix; "0X1F" is no number.
    if (nLength > 2 && pszText[0] == '0' && pszText[1] == 'x')
        return AllOfClass(pszText, 2, nLength, CC_HEXDIGIT);
    const char cLast = pszText[nLength - 1];
    if (nLength > 1 && (cLast == 'h' || cLast == 'H'))
        return AllOfClass(pszText, 0, nLength - 1, CC_HEXDIGIT);
    if (!IsOfClass(pszText[0], CC_DIGIT))
        return false;
    for (int nChar = 1; nChar < nLength; ++nChar) {
        if (!IsDecimalTail(pszText[nChar]))
            return false;
    }
    return true;
}

uint32_t ParseAsmLineColors(uint32_t dwState, const char* pChars, int nLength, ColorRun* pRuns, int& nRunCount,
                            Z80Dialect dialect)
{
    // An empty line ends everything but a block comment, and has no runs.
    if (nLength <= 0)
        return dwState & PARSE_BLOCK_COMMENT;
    // The state alone is the same in every dialect: one pass computes it for both.
    if (!pRuns)
        return ParseLine(dwState, pChars, nLength, CRunSink<false>(pRuns, nRunCount));
    if (dialect == Z80Dialect::Kas)
        return ParseLine(dwState, pChars, nLength, CRunSink<true>(pRuns, nRunCount));
    return ParseLine(dwState, pChars, nLength, CRunSink<true, Z80Dialect::Common>(pRuns, nRunCount));
}
