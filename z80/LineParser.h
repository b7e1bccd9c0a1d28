// The Z80 assembler line parser: cuts one line into coloured runs and carries comments, strings
// and directives over line ends in a small parse state. Free of any view, so it runs in plain tests.
#pragma once

#include "editor/colors/ColorRun.h"
#include "z80/Dialect.h"

#include <cstdint>
#include <span>
#include <string_view>

// Parse-state bits. Only these five are ever set, so a state never equals PARSE_STATE_UNKNOWN.
constexpr uint32_t PARSE_LINE_COMMENT = 0x01;   // from a semicolon to the end of the line
constexpr uint32_t PARSE_DIRECTIVE = 0x02;      // from a leading % to the end of the line
constexpr uint32_t PARSE_BLOCK_COMMENT = 0x04;  // between /* and */, across lines
constexpr uint32_t PARSE_IN_DQUOTE = 0x08;
constexpr uint32_t PARSE_IN_SQUOTE = 0x10;

// The 119 lower-case keywords (mnemonics, registers, conditions, assembler directives), then
// nullptr.
extern const char* const KeywordTable[];

// Whether the nLength bytes at pszText, which need not be NUL-terminated, are exactly one entry of
// KeywordTable. Case-sensitive: "LD" is not a keyword.
bool IsKeywordToken(const char* pszText, int nLength);

// The same test for the common dialect, in any ASCII case: KeywordTable's words, the directives
// of the common assemblers (defb, include, macro, if, end, ...) and the undocumented register
// and instruction names (ixh, hx, sll, ...).
bool IsCommonKeywordToken(const char* pszText, int nLength);

// Every word IsCommonKeywordToken knows, once each, in lower case and sorted (for completion).
std::span<const std::string_view> CommonKeywords();

// Whether the nLength bytes at pszText read as a number: "0x" and hexadecimal digits, hexadecimal
// digits and an h or H, or a digit followed by digits, full stops, e, E, + or -.
bool IsNumberToken(const char* pszText, int nLength);

// Colours one line of nLength bytes at pChars that starts in dwState, the state returned for the
// line before it (0 for the first line), and returns the state at its end.
// With pRuns null only the state is computed. Otherwise runs are appended at pRuns[nRunCount] in
// non-decreasing charPos order and nRunCount advances by one per run; a run that would start
// before the one stored before it is dropped. At most nLength + 1 runs are appended, none for an
// empty line; the caller provides room for 3 * nLength.
// The dialect decides only which words are keywords: the states are the same in both.
uint32_t ParseAsmLineColors(uint32_t dwState, const char* pChars, int nLength, ColorRun* pRuns, int& nRunCount,
                            Z80Dialect dialect = Z80Dialect::Kas);
