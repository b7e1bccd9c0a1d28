// The byte rules of Z80 source text, written once: blanks, letters and digits, the characters of
// words and labels, and ASCII case. No locale can change them: bytes 0x80 to 0xFF are in no
// class and have no case.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string_view>

constexpr bool IsAsciiUpper(char c) { return c >= 'A' && c <= 'Z'; }
constexpr bool IsAsciiLowerCase(char c) { return c >= 'a' && c <= 'z'; }
constexpr bool IsAsciiLetter(char c) { return IsAsciiUpper(c) || IsAsciiLowerCase(c); }
constexpr bool IsAsciiDigit(char c) { return c >= '0' && c <= '9'; }
constexpr bool IsHexDigit(char c)
{
    return IsAsciiDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

constexpr char AsciiLower(char c) { return IsAsciiUpper(c) ? char(c + ('a' - 'A')) : c; }
constexpr char AsciiUpper(char c) { return IsAsciiLowerCase(c) ? char(c - ('a' - 'A')) : c; }

// The white space of the C locale: space, and tab, line feed, vertical tab, form feed and
// carriage return (9 to 13).
constexpr bool IsCSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// What separates the fields of a source line.
constexpr bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// The first position at or after n that is no blank (the line's length when none is).
constexpr size_t SkipBlanks(std::string_view line, size_t n)
{
    while (n < line.size() && IsBlank(line[n]))
        ++n;
    return n;
}

// A character of the parser's words (keywords, names, numbers): letters, digits, _ and . (a
// local label's first character).
constexpr bool IsTokenChar(char c) { return IsAsciiLetter(c) || IsAsciiDigit(c) || c == '_' || c == '.'; }

// A character that may stand in a label: the word characters and $ ? @ as well.
constexpr bool IsLabelChar(char c) { return IsTokenChar(c) || c == '$' || c == '?' || c == '@'; }

constexpr bool EqualsNoCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return AsciiLower(x) == AsciiLower(y); });
}

constexpr bool StartsWithNoCase(std::string_view text, std::string_view prefix)
{
    return text.size() >= prefix.size() && EqualsNoCase(text.substr(0, prefix.size()), prefix);
}

// Whether part stands anywhere in text, case folded; an empty part stands everywhere.
constexpr bool ContainsNoCase(std::string_view text, std::string_view part)
{
    if (part.size() > text.size())
        return false;
    for (size_t n = 0; n + part.size() <= text.size(); ++n) {
        if (EqualsNoCase(text.substr(n, part.size()), part))
            return true;
    }
    return false;
}

// A table by byte value for loops that test each byte once: every rule sets its bit for the
// bytes its test holds for.
struct ByteClassRule {
    bool (*pTest)(char);
    uint8_t nBit;
};

constexpr std::array<uint8_t, 256> MakeByteTable(std::initializer_list<ByteClassRule> rules)
{
    std::array<uint8_t, 256> table{};
    for (int c = 0; c < 256; ++c) {
        for (const ByteClassRule& rule : rules) {
            if (rule.pTest(char(c)))
                table[size_t(c)] |= rule.nBit;
        }
    }
    return table;
}
