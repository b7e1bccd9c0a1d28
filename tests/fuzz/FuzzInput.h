// Reading a fuzzer's bytes as a script of small decisions, and the check that stops a run with a
// message when something that must hold does not.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

// Each call takes what it needs from the front; once the bytes run out every call gives zero
// or the empty string, so a decoder never has to test for the end but before its next step.
class CFuzzInput {
public:
    CFuzzInput(const uint8_t* pData, size_t nSize) : m_pData(pData), m_nSize(nSize) {}

    bool AtEnd() const { return m_nPos >= m_nSize; }
    size_t Left() const { return m_nSize - m_nPos; }

    unsigned Byte() { return AtEnd() ? 0 : m_pData[m_nPos++]; }
    bool Bool() { return (Byte() & 1) != 0; }
    // A value in 0..nCount-1 from one byte, or two when nCount is above 256 (nCount > 0).
    int Below(int nCount)
    {
        unsigned n = Byte();
        if (nCount > 256)
            n = n << 8 | Byte();
        return int(n % unsigned(nCount));
    }
    // Up to nMax bytes, the count from one byte.
    std::string Text(int nMax) { return Bytes(size_t(Below(nMax + 1))); }
    std::string Bytes(size_t nCount)
    {
        nCount = nCount < Left() ? nCount : Left();
        std::string text(reinterpret_cast<const char*>(m_pData + m_nPos), nCount);
        m_nPos += nCount;
        return text;
    }

private:
    const uint8_t* m_pData;
    size_t m_nSize;
    size_t m_nPos = 0;
};

// Stops the run: libFuzzer saves the input as a reproducer, a replay names the file it read.
[[noreturn]] inline void FuzzFail(const char* pszFile, int nLine, const std::string& what)
{
    std::fprintf(stderr, "%s:%d: %s\n", pszFile, nLine, what.c_str());
    std::fflush(stderr);
    std::abort();
}

// The message is built only when the condition fails.
#define KX_FUZZ_CHECK(cond, message)                  \
    do {                                              \
        if (!(cond))                                  \
            FuzzFail(__FILE__, __LINE__, (message));  \
    } while (0)

// Bytes as a C string literal would show them, cut after nMax characters, for messages.
inline std::string ShowBytes(std::string_view text, size_t nMax = 200)
{
    static const char kHex[] = "0123456789abcdef";
    std::string out = "\"";
    for (char c : text.substr(0, nMax)) {
        const unsigned char u = static_cast<unsigned char>(c);
        if (c == '\\' || c == '"')
            out += std::string("\\") + c;
        else if (u >= 0x20 && u < 0x7f)
            out += c;
        else
            out += std::string("\\x") + kHex[u >> 4] + kHex[u & 15];
    }
    return out + (text.size() > nMax ? "\"..." : "\"");
}
