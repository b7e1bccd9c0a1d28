// What a byte is for words: the one rule that word movement and whole-word search share.
#pragma once

// Bytes are classified as unsigned values the way the C locale does it, independent of whatever
// locale the process runs in: letters, digits and the underscore make words, space and 9 to 13
// are blanks, and everything else (punctuation, the other control bytes and all of 0x80 to
// 0xFF) is "other".
enum class CharClass { Word, Blank, Other };

inline CharClass ClassOf(char ch)
{
    const unsigned char c = static_cast<unsigned char>(ch);
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_')
        return CharClass::Word;
    if (c == ' ' || (c >= 9 && c <= 13))
        return CharClass::Blank;
    return CharClass::Other;
}

inline bool IsWordChar(char ch)
{
    return ClassOf(ch) == CharClass::Word;
}
