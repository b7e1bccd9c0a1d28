// Regular-expression search within one line of text (PCRE2 with its JIT), and the expansion of
// a replacement template; no window, so the view's search and Find in Files share it.
#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

struct RegexOptions {
    bool bMatchCase = false;
    bool bWholeWord = false;  // no word character directly before or after a hit
    bool bUtf8 = false;       // the text is valid UTF-8 and is matched by characters
    bool operator==(const RegexOptions&) const = default;
};

// A byte span of the line; nStart is npos for a group that took no part in the match.
struct RegexSpan {
    size_t nStart = std::string_view::npos;
    size_t nLength = 0;
};

// Group 0 is the whole hit; groups past the pattern's own count stay unset.
constexpr int REGEX_GROUPS = 10;
struct RegexMatch {
    std::array<RegexSpan, REGEX_GROUPS> groups;
    size_t Start() const { return groups[0].nStart; }
    size_t Length() const { return groups[0].nLength; }
};

enum class RegexResult { Match, NoMatch, Error };

class CRegexFinder {
public:
    CRegexFinder();
    ~CRegexFinder();
    CRegexFinder(const CRegexFinder&) = delete;
    CRegexFinder& operator=(const CRegexFinder&) = delete;

    // Compiles the pattern for these options, or keeps the compiled one when both are the same as
    // last time. False for an invalid pattern: ErrorText() and ErrorOffset() (bytes into the
    // pattern) then say why.
    bool Compile(std::string_view pattern, const RegexOptions& options);
    bool IsCompiled() const;
    const std::string& ErrorText() const { return m_strError; }
    size_t ErrorOffset() const { return m_nErrorOffset; }

    // The leftmost hit in line that starts at or after byte nFrom (at a character start in a
    // UTF-8 text). The text before nFrom is still seen by ^, \b and look-behinds. With
    // bNotEmptyAtFrom an empty hit at nFrom itself is passed over, so that a search repeated
    // from the end of an empty hit moves on. Error: the match went past the limits set for
    // one line (a pattern that backtracks without end); ErrorText() says so.
    RegexResult FindInLine(std::string_view line, size_t nFrom, RegexMatch& match, bool bNotEmptyAtFrom = false);

    // The byte offset one character after nAt (one byte in an 8-bit text).
    size_t NextCharStart(std::string_view line, size_t nAt) const;

private:
    struct Compiled;
    std::unique_ptr<Compiled> m_pCompiled;
    std::string m_strPattern;
    RegexOptions m_options;
    std::string m_strError;
    size_t m_nErrorOffset = 0;
};

// The replacement for a hit: \0 to \9 and $0 to $9 stand for the groups' text (empty for an
// unset group), \\ for a backslash, \t for a tab and \n for strLineBreak; any other character,
// a backslash or dollar before one included, stands for itself.
std::string ExpandRegexReplacement(std::string_view templ, std::string_view line, const RegexMatch& match,
                                   std::string_view strLineBreak);
// The same with the groups' texts given (empty for an unset group), in whatever encoding the
// template is.
std::string ExpandRegexReplacement(std::string_view templ, const std::array<std::string, REGEX_GROUPS>& groupTexts,
                                   std::string_view strLineBreak);
