// What a byte is for the word-wise operations of the views: caret movement by words, selecting
// whole words with the mouse, and whole-word search.
#pragma once

#include "editor/buffer/BufferTypes.h"

// Bytes are classified as unsigned values the way the C locale does it, independent of whatever
// locale the process runs in: letters, digits and the underscore make words, space and 9 to 13
// are blanks, and everything else (punctuation, the other control bytes and all of 0x80 to
// 0xFF) is "other". In a UTF-8 document every byte above 0x7F is a word byte: the characters
// beyond ASCII count as letters, and no walk over bytes of one class stops inside a character.
enum class CharClass { Word, Blank, Other };

constexpr CharClass ClassOf(char ch)
{
    const unsigned char c = static_cast<unsigned char>(ch);
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_')
        return CharClass::Word;
    if (c == ' ' || (c >= 9 && c <= 13))
        return CharClass::Blank;
    return CharClass::Other;
}

constexpr bool IsWordChar(char ch)
{
    return ClassOf(ch) == CharClass::Word;
}

constexpr CharClass ClassOf(char ch, TextEncoding enc)
{
    if (enc == TextEncoding::Utf8 && static_cast<unsigned char>(ch) >= 0x80)
        return CharClass::Word;
    return ClassOf(ch);
}

constexpr bool IsWordChar(char ch, TextEncoding enc)
{
    return ClassOf(ch, enc) == CharClass::Word;
}
