// PCRE2 behind CRegexFinder: compiling with the options and the limits, matching one line, and
// expanding a replacement template.
#include "editor/view/RegexFinder.h"

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <algorithm>

namespace {

// A line that takes more steps than this (or more heap) is given up with an error, so that a
// pattern like (a*)*b over a long line cannot hold the window. Real patterns over real lines
// stay far below both.
constexpr uint32_t MATCH_LIMIT = 10'000'000;
constexpr uint32_t HEAP_LIMIT_KB = 64 * 1024;
constexpr size_t JIT_STACK_START = 32 * 1024;
constexpr size_t JIT_STACK_MAX = 1024 * 1024;

std::string ErrorMessage(int nCode)
{
    PCRE2_UCHAR buffer[256];
    const int nLength = pcre2_get_error_message(nCode, buffer, sizeof buffer);
    return nLength > 0 ? std::string(reinterpret_cast<const char*>(buffer), size_t(nLength)) : std::string();
}

// Whole-word search puts the pattern between look-arounds of the word characters: letters,
// digits and '_', and in UTF-8 text every character beyond ASCII (as the views' word rules
// have it). The \E ends a \Q that the pattern left open.
std::string WholeWordPattern(std::string_view pattern, bool bUtf8)
{
    const std::string strWord = bUtf8 ? "[A-Za-z0-9_\\x{80}-\\x{10FFFF}]" : "[A-Za-z0-9_]";
    std::string strWrapped = "(?<!" + strWord + ")(?:";
    strWrapped.append(pattern);
    strWrapped += "\\E)(?!" + strWord + ")";
    return strWrapped;
}

}  // namespace

struct CRegexFinder::Compiled {
    pcre2_code* pCode = nullptr;
    pcre2_match_data* pMatchData = nullptr;
    pcre2_match_context* pContext = nullptr;
    pcre2_jit_stack* pJitStack = nullptr;
    bool bJit = false;
    bool bUtf8 = false;

    ~Compiled()
    {
        pcre2_match_data_free(pMatchData);
        pcre2_code_free(pCode);
        pcre2_match_context_free(pContext);
        pcre2_jit_stack_free(pJitStack);
    }
};

CRegexFinder::CRegexFinder() = default;
CRegexFinder::~CRegexFinder() = default;

bool CRegexFinder::IsCompiled() const
{
    return m_pCompiled != nullptr;
}

bool CRegexFinder::Compile(std::string_view pattern, const RegexOptions& options)
{
    if (m_pCompiled && pattern == m_strPattern && options == m_options)
        return true;
    m_pCompiled.reset();
    m_strPattern = pattern;
    m_options = options;
    m_strError.clear();
    m_nErrorOffset = 0;

    // An 8-bit text is never matched as UTF (a (*UTF) in the pattern is refused), and \C, which
    // could stop inside a character, is refused in UTF-8 text. The pattern itself is checked:
    // whoever calls may hand over bytes that are not UTF-8.
    uint32_t uOptions = options.bMatchCase ? 0 : PCRE2_CASELESS;
    uOptions |= options.bUtf8 ? PCRE2_UTF | PCRE2_NEVER_BACKSLASH_C : PCRE2_NEVER_UTF;

    auto compile = [&](std::string_view text, int& nCode, PCRE2_SIZE& nOffset) {
        return pcre2_compile(reinterpret_cast<PCRE2_SPTR>(text.data()), text.size(), uOptions, &nCode, &nOffset,
                             nullptr);
    };
    // The user's own pattern first, so that an error and its place are in its terms.
    int nCode = 0;
    PCRE2_SIZE nOffset = 0;
    pcre2_code* pCode = compile(pattern, nCode, nOffset);
    if (pCode && options.bWholeWord) {
        pcre2_code_free(pCode);
        pCode = compile(WholeWordPattern(pattern, options.bUtf8), nCode, nOffset);
        nOffset = std::min<PCRE2_SIZE>(nOffset, pattern.size());
    }
    if (!pCode) {
        m_strError = ErrorMessage(nCode);
        m_nErrorOffset = nOffset;
        return false;
    }

    auto pCompiled = std::make_unique<Compiled>();
    pCompiled->pCode = pCode;
    pCompiled->bUtf8 = options.bUtf8;
    pCompiled->pMatchData = pcre2_match_data_create(REGEX_GROUPS, nullptr);
    pCompiled->pContext = pcre2_match_context_create(nullptr);
    if (!pCompiled->pMatchData || !pCompiled->pContext) {
        m_strError = ErrorMessage(PCRE2_ERROR_NOMEMORY);
        return false;
    }
    pcre2_set_match_limit(pCompiled->pContext, MATCH_LIMIT);
    pcre2_set_heap_limit(pCompiled->pContext, HEAP_LIMIT_KB);
    // Without the JIT (a system that forbids executable memory) the interpreter matches alike.
    if (pcre2_jit_compile(pCode, PCRE2_JIT_COMPLETE) == 0) {
        pCompiled->pJitStack = pcre2_jit_stack_create(JIT_STACK_START, JIT_STACK_MAX, nullptr);
        if (pCompiled->pJitStack)
            pcre2_jit_stack_assign(pCompiled->pContext, nullptr, pCompiled->pJitStack);
        pCompiled->bJit = true;
    }
    m_pCompiled = std::move(pCompiled);
    return true;
}

RegexResult CRegexFinder::FindInLine(std::string_view line, size_t nFrom, RegexMatch& match, bool bNotEmptyAtFrom)
{
    if (!m_pCompiled || nFrom > line.size())
        return RegexResult::NoMatch;
    Compiled& compiled = *m_pCompiled;
    const uint32_t uOptions = (compiled.bUtf8 ? PCRE2_NO_UTF_CHECK : 0) | (bNotEmptyAtFrom ? PCRE2_NOTEMPTY_ATSTART : 0);
    // An empty line still matches ^ or $; data() may be null there, which PCRE2 takes only
    // with a zero length.
    static const char kEmpty = 0;
    const char* pText = line.data() ? line.data() : &kEmpty;
    const int nResult = pcre2_match(compiled.pCode, reinterpret_cast<PCRE2_SPTR>(pText), line.size(), nFrom,
                                    uOptions, compiled.pMatchData, compiled.pContext);
    if (nResult == PCRE2_ERROR_NOMATCH)
        return RegexResult::NoMatch;
    if (nResult < 0) {
        m_strError = ErrorMessage(nResult);
        m_nErrorOffset = 0;
        return RegexResult::Error;
    }
    const PCRE2_SIZE* pOffsets = pcre2_get_ovector_pointer(compiled.pMatchData);
    const int nPairs = nResult == 0 ? REGEX_GROUPS : nResult;
    match = RegexMatch();
    for (int i = 0; i < nPairs && i < REGEX_GROUPS; ++i) {
        const PCRE2_SIZE nStart = pOffsets[2 * i];
        const PCRE2_SIZE nEnd = pOffsets[2 * i + 1];
        if (nStart == PCRE2_UNSET || nEnd < nStart)
            continue;
        match.groups[size_t(i)] = RegexSpan{nStart, nEnd - nStart};
    }
    return RegexResult::Match;
}

size_t CRegexFinder::NextCharStart(std::string_view line, size_t nAt) const
{
    if (nAt >= line.size())
        return nAt + 1;
    ++nAt;
    if (m_options.bUtf8)
        while (nAt < line.size() && (static_cast<unsigned char>(line[nAt]) & 0xC0) == 0x80)
            ++nAt;
    return nAt;
}

std::string ExpandRegexReplacement(std::string_view templ, std::string_view line, const RegexMatch& match,
                                   std::string_view strLineBreak)
{
    std::array<std::string, REGEX_GROUPS> groupTexts;
    for (size_t i = 0; i < groupTexts.size(); ++i) {
        const RegexSpan& span = match.groups[i];
        if (span.nStart != std::string_view::npos && span.nStart + span.nLength <= line.size())
            groupTexts[i] = line.substr(span.nStart, span.nLength);
    }
    return ExpandRegexReplacement(templ, groupTexts, strLineBreak);
}

std::string ExpandRegexReplacement(std::string_view templ, const std::array<std::string, REGEX_GROUPS>& groupTexts,
                                   std::string_view strLineBreak)
{
    std::string strOut;
    strOut.reserve(templ.size());
    for (size_t i = 0; i < templ.size(); ++i) {
        const char c = templ[i];
        const char cNext = i + 1 < templ.size() ? templ[i + 1] : '\0';
        if ((c == '\\' || c == '$') && cNext >= '0' && cNext <= '9') {
            strOut.append(groupTexts[size_t(cNext - '0')]);
            ++i;
        } else if (c == '\\' && cNext == '\\') {
            strOut += '\\';
            ++i;
        } else if (c == '\\' && cNext == 't') {
            strOut += '\t';
            ++i;
        } else if (c == '\\' && cNext == 'n') {
            strOut.append(strLineBreak);
            ++i;
        } else {
            strOut += c;
        }
    }
    return strOut;
}
