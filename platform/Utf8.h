// The UTF-8 rules of the editor: sequences, character steps, the cells a character takes on
// screen, and the Latin-1 mapping of 8-bit documents. Pure functions, no locale.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace utf8 {

// A continuation byte (10xxxxxx): never the start of a character.
constexpr bool IsContinuation(char c)
{
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// The length of the sequence a lead byte opens: 1 for ASCII, 2..4 for a multi-byte lead, 0
// for a continuation byte or a byte that never starts a sequence (C0, C1, F5..FF).
constexpr int SequenceLength(unsigned char lead)
{
    if (lead < 0x80)
        return 1;
    if (lead < 0xC2)
        return 0;
    if (lead < 0xE0)
        return 2;
    if (lead < 0xF0)
        return 3;
    if (lead < 0xF5)
        return 4;
    return 0;
}

// The length of the valid sequence at p (of n bytes), with its code point in cp; 0 when the
// bytes there are no valid sequence: cut short, overlong, a surrogate, or past U+10FFFF.
int Decode(const char* p, size_t n, char32_t& cp);

// Decode, but an invalid byte counts as a character of its own: the length is then 1 and cp
// U+FFFD. For text that should be valid and must still be shown if it is not.
int DecodeOrReplace(const char* p, size_t n, char32_t& cp);

// The bytes of cp in out; 0 (nothing written) for a surrogate or a value past U+10FFFF.
int EncodeUtf8(char32_t cp, char out[4]);

// Checks text that arrives in parts (the blocks of a load): a sequence cut at the end of one
// part goes on in the next. Once invalid, it stays invalid.
class CValidator {
public:
    void Feed(const char* p, size_t n);
    // Whether everything fed is valid UTF-8 and ends with a whole sequence.
    bool Valid() const { return !m_bInvalid && m_nPending == 0; }
    // Whether a byte above 0x7F was fed.
    bool SawHigh() const { return m_bSawHigh; }
    // Whether something fed is already known not to be UTF-8 (a cut sequence at the end is not).
    bool Invalid() const { return m_bInvalid; }

private:
    // Validates [p, pEnd) from a character start; keeps a sequence cut at pEnd.
    void FeedWhole(const char* p, const char* pEnd);
    // One character at p; false when the text is invalid or ends inside it (then kept).
    bool ScalarStep(const char*& p, const char* pEnd);

    char m_pending[4] = {};
    int m_nPending = 0;
    bool m_bInvalid = false;
    bool m_bSawHigh = false;
};

bool IsValid(std::string_view text);

// The number of ASCII bytes the text starts with (the whole size for ASCII text); vectorised.
size_t AsciiPrefix(std::string_view text);

// The start of the character after the one at byte i of the n bytes at p (n at most). In
// text that is not valid it steps over at most three continuation bytes.
constexpr int NextCharStart(const char* p, int n, int i)
{
    if (i >= n)
        return n;
    ++i;
    for (int k = 0; k < 3 && i < n && IsContinuation(p[i]); ++k)
        ++i;
    return i;
}

// The start of the character that ends at byte i (0 at most); the same three-byte limit.
constexpr int PrevCharStart(const char* p, int i)
{
    if (i <= 0)
        return 0;
    --i;
    for (int k = 0; k < 3 && i > 0 && IsContinuation(p[i]); ++k)
        --i;
    return i;
}

// The characters of the n bytes at p, a valid UTF-8 stretch: the bytes that start one.
int CharCount(const char* p, int n);

// The cells a code point takes on screen: 0 (combining marks, format characters), 1, or 2
// (East Asian wide and fullwidth). Every code point below U+0300 takes one, C0 and C1 controls
// and all of Latin-1 included, so Latin-1 text shown through UTF-8 lays out as its bytes.
int WideOrZeroCellsOf(char32_t cp);
inline int CellsOf(char32_t cp)
{
    return cp < 0x300 ? 1 : WideOrZeroCellsOf(cp);
}

// The cells of UTF-8 text without tabs, an invalid byte taking one.
int TextCells(std::string_view text);

// The Unicode version of the width table.
const char* WidthTableVersion();

// Latin-1 bytes as UTF-8; text of ASCII alone comes back as it is.
std::string Latin1ToUtf8(std::string_view text);

// UTF-8 text as Latin-1 bytes. False, with out unspecified and the first character that has no
// Latin-1 byte in *pFirstRefused (U+FFFD for an invalid sequence), when the text holds one.
bool Utf8ToLatin1(std::string_view text, std::string& out, char32_t* pFirstRefused = nullptr);

}  // namespace utf8
