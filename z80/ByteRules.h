// Small reads of a source line shared by the label index and the instruction matcher: blanks,
// and ASCII case, which no locale can change.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string_view>

constexpr char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? char(c + ('a' - 'A')) : c; }

constexpr bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// The first position at or after n that is no blank (the line's length when none is).
constexpr size_t SkipBlanks(std::string_view line, size_t n)
{
    while (n < line.size() && IsBlank(line[n]))
        ++n;
    return n;
}

constexpr bool EqualsNoCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return AsciiLower(x) == AsciiLower(y); });
}
