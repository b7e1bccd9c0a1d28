// Runs the assembler line parser on a line held in a string and writes its runs as text, so that
// tests compare whole run lists and a failure shows them.
#pragma once

#include "z80/LineParser.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct ParsedLine {
    std::string runs;  // "(charPos,colorIndex)" per run, separated by spaces
    uint32_t dwState = 0;
};

inline std::string FormatRuns(const ColorRun* pRuns, int nCount)
{
    std::string text;
    for (int nRun = 0; nRun < nCount; ++nRun) {
        if (nRun > 0)
            text += ' ';
        text += '(' + std::to_string(pRuns[nRun].charPos) + ',' + std::to_string(pRuns[nRun].colorIndex) + ')';
    }
    return text;
}

// Whether a run's colour is one the parser gives: normal text, keyword, comment, number, string
// or directive.
inline bool IsParserColor(int nColorIndex)
{
    switch (nColorIndex) {
    case CI_NORMALTEXT:
    case CI_KEYWORD:
    case CI_COMMENT:
    case CI_NUMBER:
    case CI_STRING:
    case CI_PREPROCESSOR:
        return true;
    default:
        return false;
    }
}

// Parses with runs, in room of three runs per character as the view provides.
inline ParsedLine ParseWithRuns(std::string_view line, uint32_t dwState)
{
    std::vector<ColorRun> runs(3 * line.size() + 1);
    int nCount = 0;
    ParsedLine parsed;
    parsed.dwState = ParseAsmLineColors(dwState, line.data(), int(line.size()), runs.data(), nCount);
    parsed.runs = FormatRuns(runs.data(), nCount);
    return parsed;
}

inline uint32_t ParseStateOnly(std::string_view line, uint32_t dwState)
{
    int nCount = 0;
    return ParseAsmLineColors(dwState, line.data(), int(line.size()), nullptr, nCount);
}

// The line between guillemets with its control bytes escaped, for failure messages.
inline std::string ShowLine(std::string_view line)
{
    static const char kHex[] = "0123456789ABCDEF";
    std::string text = "\xC2\xAB";
    for (char c : line) {
        const unsigned char u = static_cast<unsigned char>(c);
        if (c == '\t')
            text += "\\t";
        else if (u < 0x20 || u >= 0x7F)
            text += std::string("\\x") + kHex[u >> 4] + kHex[u & 15];
        else
            text += c;
    }
    return text + "\xC2\xBB";
}
