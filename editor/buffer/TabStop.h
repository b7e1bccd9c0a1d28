// The layout rules of the views: a tab moves the screen column to the next multiple of the tab
// size; in 8-bit text every other byte is a character of one column, in UTF-8 text a character
// is one code point and takes the cells of its width (two for East Asian wide, none for a
// combining mark). Every walk over a line's characters goes through here.
#pragma once

#include "editor/buffer/BufferTypes.h"
#include "platform/Utf8.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

// The column a tab at nColumn ends at. A tab exactly on a stop still moves a whole step.
constexpr int NextTabStop(int nColumn, int nTabSize)
{
    return nColumn + nTabSize - nColumn % nTabSize;
}

// The last stop before nColumn; column 0 for column 0. A column exactly on a stop goes back a
// whole step.
constexpr int PrevTabStop(int nColumn, int nTabSize)
{
    return nColumn == 0 ? 0 : (nColumn - 1) / nTabSize * nTabSize;
}

// The column after the 8-bit character ch that starts at nColumn.
constexpr int ColumnAfter(char ch, int nColumn, int nTabSize)
{
    return ch == '\t' ? NextTabStop(nColumn, nTabSize) : nColumn + 1;
}

// The first of nLength 8-bit characters whose last column reaches nColumn (ends at nColumn or
// beyond), with the column it ends at in nEndColumn; nLength when the line ends first.
constexpr int CharReachingColumn(const char* pChars, int nLength, int nColumn, int nTabSize, int& nEndColumn)
{
    nEndColumn = 0;
    for (int i = 0; i < nLength; ++i) {
        nEndColumn = ColumnAfter(pChars[i], nEndColumn, nTabSize);
        if (nEndColumn >= nColumn)
            return i;
    }
    return nLength;
}

// The screen column at which 8-bit character nCount of pChars starts.
constexpr int ColumnOf(const char* pChars, int nCount, int nTabSize)
{
    int nColumn = 0;
    for (int i = 0; i < nCount; ++i)
        nColumn = ColumnAfter(pChars[i], nColumn, nTabSize);
    return nColumn;
}

// ---- Both encodings ---------------------------------------------------------------------------
// Undecided text is ASCII and takes the 8-bit loops; each function picks its loop once per call.

constexpr bool IsUtf8Text(TextEncoding enc)
{
    return enc == TextEncoding::Utf8;
}

// The start of the character after the one at byte i of the nLength bytes at p.
constexpr int NextCharStart(const char* p, int nLength, int i, TextEncoding enc)
{
    if (i >= nLength)
        return nLength;
    return IsUtf8Text(enc) ? utf8::NextCharStart(p, nLength, i) : i + 1;
}

// The start of the character that ends at byte i.
constexpr int PrevCharStart(const char* p, int i, TextEncoding enc)
{
    if (i <= 0)
        return 0;
    return IsUtf8Text(enc) ? utf8::PrevCharStart(p, i) : i - 1;
}

// The start of the character that holds byte i (i itself at a character start).
constexpr int CharStartAt(const char* p, int i, TextEncoding enc)
{
    if (IsUtf8Text(enc)) {
        for (int k = 0; k < 3 && i > 0 && utf8::IsContinuation(p[i]); ++k)
            --i;
    }
    return i;
}

// The first character start at byte i or after it, nLength at most.
constexpr int CharStartFrom(const char* p, int nLength, int i, TextEncoding enc)
{
    if (IsUtf8Text(enc)) {
        for (int k = 0; k < 3 && i < nLength && utf8::IsContinuation(p[i]); ++k)
            ++i;
    }
    return i < nLength ? i : nLength;
}

// The characters among the first nCount bytes at p.
inline int CharCountOf(const char* p, int nCount, TextEncoding enc)
{
    return IsUtf8Text(enc) && nCount > 0 ? utf8::CharCount(p, nCount) : nCount;
}

// One UTF-8 character at byte i (of nLength): its column after nColumn, with i moved past it.
// Bytes that make no valid sequence (not in a UTF-8 document, but a view must neither loop nor
// read past the line on them) are one character of one cell, as far as NextCharStart steps.
inline int Utf8ColumnAfter(const char* p, int nLength, int& i, int nColumn, int nTabSize)
{
    const unsigned char c = static_cast<unsigned char>(p[i]);
    if (c < 0x80) {
        ++i;
        return c == '\t' ? NextTabStop(nColumn, nTabSize) : nColumn + 1;
    }
    char32_t cp = 0;
    const int nBytes = utf8::Decode(p + i, size_t(nLength - i), cp);
    if (nBytes == 0) {
        i = utf8::NextCharStart(p, nLength, i);
        return nColumn + 1;
    }
    i += nBytes;
    return nColumn + utf8::CellsOf(cp);
}

// The column after the character at byte i that starts at nColumn; i moves to the next one.
inline int ColumnAfterChar(const char* p, int nLength, int& i, int nColumn, int nTabSize, TextEncoding enc)
{
    if (IsUtf8Text(enc))
        return Utf8ColumnAfter(p, nLength, i, nColumn, nTabSize);
    return ColumnAfter(p[i++], nColumn, nTabSize);
}

// The start of the first character whose last column reaches nColumn, with the column it ends
// at in nEndColumn; nLength when the line ends first.
inline int CharReachingColumn(const char* p, int nLength, int nColumn, int nTabSize, int& nEndColumn,
                              TextEncoding enc)
{
    if (!IsUtf8Text(enc))
        return CharReachingColumn(p, nLength, nColumn, nTabSize, nEndColumn);
    nEndColumn = 0;
    for (int i = 0; i < nLength;) {
        const int nStart = i;
        nEndColumn = Utf8ColumnAfter(p, nLength, i, nEndColumn, nTabSize);
        if (nEndColumn >= nColumn)
            return nStart;
    }
    return nLength;
}

// The screen column at which the character at byte nCount starts (nCount a character start).
inline int ColumnOf(const char* p, int nCount, int nTabSize, TextEncoding enc)
{
    if (!IsUtf8Text(enc))
        return ColumnOf(p, nCount, nTabSize);
    int nColumn = 0;
    for (int i = 0; i < nCount;)
        nColumn = Utf8ColumnAfter(p, nCount, i, nColumn, nTabSize);
    return nColumn;
}

// The screen column after nCount bytes (whole characters) that start at nColumn. The 8-bit
// loop skips the tab-free stretches with a search for the next tab; the UTF-8 one counts the
// ASCII bytes the same way and decodes only from a byte above 0x7F.
inline int64_t WidthFrom(const char* p, size_t nCount, int64_t nColumn, int nTabSize,
                         TextEncoding enc = TextEncoding::EightBit)
{
    const char* const pEnd = p + nCount;
    if (!IsUtf8Text(enc)) {
        while (p < pEnd) {
            const char* pTab = static_cast<const char*>(std::memchr(p, '\t', size_t(pEnd - p)));
            if (!pTab)
                return nColumn + (pEnd - p);
            nColumn += pTab - p;
            nColumn += nTabSize - nColumn % nTabSize;
            p = pTab + 1;
        }
        return nColumn;
    }
    while (p < pEnd) {
        const unsigned char c = static_cast<unsigned char>(*p);
        if (c == '\t') {
            nColumn += nTabSize - nColumn % nTabSize;
            ++p;
        } else if (c < 0x80) {
            ++nColumn;
            ++p;
        } else {
            char32_t cp = 0;
            const int nBytes = utf8::Decode(p, size_t(pEnd - p), cp);
            nColumn += nBytes > 0 ? utf8::CellsOf(cp) : 1;
            p += nBytes > 0 ? nBytes : utf8::NextCharStart(p, int(pEnd - p), 0);
        }
    }
    return nColumn;
}

// The last byte among nCount after which every byte is a character of one column: the last
// tab, and in UTF-8 text also the last byte above 0x7F; -1 when there is none.
inline int LastSpecial(const char* p, int nCount, TextEncoding enc)
{
    if (nCount <= 0)
        return -1;
    if (!IsUtf8Text(enc)) {
        const void* pTab = memrchr(p, '\t', size_t(nCount));
        return pTab ? int(static_cast<const char*>(pTab) - p) : -1;
    }
    for (int i = nCount - 1; i >= 0; --i) {
        const unsigned char c = static_cast<unsigned char>(p[i]);
        if (c == '\t' || c >= 0x80)
            return i;
    }
    return -1;
}
