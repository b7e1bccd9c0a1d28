// The UTF-8 rules: decoding, validation in parts, cell widths from the generated table, and the
// Latin-1 mapping.
#include "platform/Utf8.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace utf8 {

namespace {

struct CodeRange {
    char32_t first;
    char32_t last;
};

#include "platform/Utf8Widths.inc"

template <size_t N>
bool InRanges(const CodeRange (&ranges)[N], char32_t cp)
{
    const CodeRange* p = std::upper_bound(std::begin(ranges), std::end(ranges), cp,
                                          [](char32_t c, const CodeRange& r) { return c < r.first; });
    return p != std::begin(ranges) && cp <= p[-1].last;
}

// The length of the run of ASCII bytes at the start of [p, pEnd).
size_t AsciiRun(const char* p, const char* pEnd)
{
    const char* q = p;
#if defined(__SSE2__)
    while (pEnd - q >= 64) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(q));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(q + 16));
        const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(q + 32));
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(q + 48));
        if (_mm_movemask_epi8(_mm_or_si128(_mm_or_si128(a, b), _mm_or_si128(c, d))) != 0)
            break;
        q += 64;
    }
    while (pEnd - q >= 16) {
        const int nMask = _mm_movemask_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(q)));
        if (nMask != 0)
            return size_t(q - p) + size_t(__builtin_ctz(unsigned(nMask)));
        q += 16;
    }
#endif
    while (q < pEnd && static_cast<unsigned char>(*q) < 0x80)
        ++q;
    return size_t(q - p);
}

}  // namespace

int Decode(const char* p, size_t n, char32_t& cp)
{
    if (n == 0)
        return 0;
    const auto b0 = static_cast<unsigned char>(p[0]);
    const int nLength = SequenceLength(b0);
    if (nLength == 0 || size_t(nLength) > n)
        return 0;
    if (nLength == 1) {
        cp = b0;
        return 1;
    }
    const auto b1 = static_cast<unsigned char>(p[1]);
    // The second byte's range excludes overlongs (E0, F0), surrogates (ED) and values past
    // U+10FFFF (F4) at once.
    unsigned char lo = 0x80, hi = 0xBF;
    if (b0 == 0xE0)
        lo = 0xA0;
    else if (b0 == 0xED)
        hi = 0x9F;
    else if (b0 == 0xF0)
        lo = 0x90;
    else if (b0 == 0xF4)
        hi = 0x8F;
    if (b1 < lo || b1 > hi)
        return 0;
    char32_t c = nLength == 2 ? (b0 & 0x1F) : nLength == 3 ? (b0 & 0x0F) : (b0 & 0x07);
    c = (c << 6) | (b1 & 0x3F);
    for (int i = 2; i < nLength; ++i) {
        if (!IsContinuation(p[i]))
            return 0;
        c = (c << 6) | (static_cast<unsigned char>(p[i]) & 0x3F);
    }
    cp = c;
    return nLength;
}

int DecodeOrReplace(const char* p, size_t n, char32_t& cp)
{
    const int nLength = Decode(p, n, cp);
    if (nLength > 0)
        return nLength;
    cp = 0xFFFD;
    return n == 0 ? 0 : 1;
}

int EncodeUtf8(char32_t cp, char out[4])
{
    if (cp < 0x80) {
        out[0] = char(cp);
        return 1;
    }
    if (cp < 0x800) {
        out[0] = char(0xC0 | (cp >> 6));
        out[1] = char(0x80 | (cp & 0x3F));
        return 2;
    }
    if (cp >= 0xD800 && cp <= 0xDFFF)
        return 0;
    if (cp < 0x10000) {
        out[0] = char(0xE0 | (cp >> 12));
        out[1] = char(0x80 | ((cp >> 6) & 0x3F));
        out[2] = char(0x80 | (cp & 0x3F));
        return 3;
    }
    if (cp > 0x10FFFF)
        return 0;
    out[0] = char(0xF0 | (cp >> 18));
    out[1] = char(0x80 | ((cp >> 12) & 0x3F));
    out[2] = char(0x80 | ((cp >> 6) & 0x3F));
    out[3] = char(0x80 | (cp & 0x3F));
    return 4;
}

void CValidator::Feed(const char* p, size_t n)
{
    if (m_bInvalid || n == 0)
        return;
    const char* const pEnd = p + n;
    if (m_nPending > 0) {
        // Complete the sequence the last part cut, then go on from the byte after it.
        const int nLength = SequenceLength(static_cast<unsigned char>(m_pending[0]));
        while (m_nPending < nLength && p < pEnd) {
            if (!IsContinuation(*p)) {
                m_bInvalid = true;
                return;
            }
            m_pending[m_nPending++] = *p++;
        }
        if (m_nPending < nLength)
            return;
        char32_t cp;
        if (Decode(m_pending, size_t(nLength), cp) != nLength) {
            m_bInvalid = true;
            return;
        }
        m_nPending = 0;
    }
    FeedWhole(p, pEnd);
}

#if defined(__SSE2__)
namespace {

// The bytes of 64 at p by kind, one bit each, the first byte lowest.
struct ByteKinds {
    uint64_t nHigh = 0;
    uint64_t nCont = 0;   // 80..BF
    uint64_t nLead2 = 0;  // C2..DF
    uint64_t nLead3 = 0;  // E0..EF
    uint64_t nLead4 = 0;  // F0..F4
    // Leads whose second byte has a narrower range (E0, ED, F0, F4): left to the decoder.
    uint64_t nNarrow = 0;
};

inline ByteKinds KindsOf(const char* p)
{
    ByteKinds k;
    const auto bits = [](__m128i m) { return uint64_t(uint32_t(_mm_movemask_epi8(m))); };
    // As signed bytes: 80..BF is -128..-65, C0 -64, C2 -62, E0 -32, F0 -16, F5 -11.
    const __m128i c0 = _mm_set1_epi8(char(0xBF));
    const __m128i c2 = _mm_set1_epi8(char(0xC1));
    const __m128i e0 = _mm_set1_epi8(char(0xDF));
    const __m128i f0 = _mm_set1_epi8(char(0xEF));
    const __m128i f5 = _mm_set1_epi8(char(0xF4));
    uint64_t nFromC0 = 0, nFromC2 = 0, nFromE0 = 0, nFromF0 = 0, nFromF5 = 0;
    for (int i = 0; i < 64; i += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        const uint64_t nHigh = bits(v);
        if (nHigh == 0)
            continue;
        k.nHigh |= nHigh << i;
        nFromC0 |= bits(_mm_cmpgt_epi8(v, c0)) << i;
        nFromC2 |= bits(_mm_cmpgt_epi8(v, c2)) << i;
        nFromE0 |= bits(_mm_cmpgt_epi8(v, e0)) << i;
        nFromF0 |= bits(_mm_cmpgt_epi8(v, f0)) << i;
        nFromF5 |= bits(_mm_cmpgt_epi8(v, f5)) << i;
        // E0 and F0 differ in one bit.
        const __m128i narrow =
            _mm_or_si128(_mm_cmpeq_epi8(_mm_or_si128(v, _mm_set1_epi8(0x10)), _mm_set1_epi8(char(0xF0))),
                         _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8(char(0xED))), _mm_cmpeq_epi8(v, _mm_set1_epi8(char(0xF4)))));
        k.nNarrow |= bits(narrow) << i;
    }
    k.nCont = k.nHigh & ~nFromC0;
    k.nLead2 = nFromC2 & ~nFromE0;
    k.nLead3 = nFromE0 & ~nFromF0;
    k.nLead4 = nFromF0 & ~nFromF5;
    return k;
}

}  // namespace
#endif

bool CValidator::ScalarStep(const char*& p, const char* pEnd)
{
    const auto b0 = static_cast<unsigned char>(*p);
    if (b0 < 0x80) {
        ++p;
        return true;
    }
    m_bSawHigh = true;
    const int nLength = SequenceLength(b0);
    if (nLength == 0) {
        m_bInvalid = true;
        return false;
    }
    if (pEnd - p < nLength) {
        // Cut by the end of the part: keep it if what is there can still begin a valid
        // sequence (the second byte decides overlongs and surrogates, so try it padded).
        char probe[4] = {'\x80', '\x80', '\x80', '\x80'};
        std::memcpy(probe, p, size_t(pEnd - p));
        char32_t cp;
        if (pEnd - p >= 2 && Decode(probe, size_t(nLength), cp) != nLength) {
            m_bInvalid = true;
            return false;
        }
        std::memcpy(m_pending, p, size_t(pEnd - p));
        m_nPending = int(pEnd - p);
        p = pEnd;
        return false;
    }
    char32_t cp;
    if (Decode(p, size_t(nLength), cp) != nLength) {
        m_bInvalid = true;
        return false;
    }
    p += nLength;
    return true;
}

void CValidator::FeedWhole(const char* p, const char* pEnd)
{
    while (p < pEnd) {
        const char* pScalarEnd = pEnd;
#if defined(__SSE2__)
        // 64 bytes at a time: every lead byte of two, three or four bytes must be followed by
        // as many continuation bytes, and every continuation byte must be one of those. A
        // group with a narrow lead or a byte that never starts a sequence, and the tail, go
        // through the decoder; the carry holds the continuations a group's last leads expect.
        uint64_t nCarry = 0;
        while (pEnd - p >= 64) {
            const ByteKinds k = KindsOf(p);
            if (k.nHigh == 0 && nCarry == 0) {
                p += 64;
                continue;
            }
            if (k.nHigh != 0)
                m_bSawHigh = true;
            if (k.nNarrow != 0 || (k.nHigh & ~(k.nCont | k.nLead2 | k.nLead3 | k.nLead4)) != 0)
                break;
            const uint64_t nExpected = nCarry | (k.nLead2 << 1) | (k.nLead3 << 1) | (k.nLead3 << 2) |
                                       (k.nLead4 << 1) | (k.nLead4 << 2) | (k.nLead4 << 3);
            if (nExpected != k.nCont) {
                m_bInvalid = true;
                return;
            }
            nCarry = (k.nLead2 >> 63) | (k.nLead3 >> 63) | (k.nLead3 >> 62) | (k.nLead4 >> 63) | (k.nLead4 >> 62) |
                     (k.nLead4 >> 61);
            p += 64;
        }
        // A sequence begun in the last group goes on through the decoder, from its lead.
        if (nCarry != 0)
            while (IsContinuation(*--p)) {
            }
        pScalarEnd = pEnd - p > 64 ? p + 64 : pEnd;
#endif
        while (p < pScalarEnd)
            if (!ScalarStep(p, pEnd))
                return;
    }
}

bool IsValid(std::string_view text)
{
    CValidator v;
    v.Feed(text.data(), text.size());
    return v.Valid();
}

size_t AsciiPrefix(std::string_view text)
{
    return AsciiRun(text.data(), text.data() + text.size());
}

int CharCount(const char* p, int n)
{
    int nCount = n;
    for (int i = 0; i < n; ++i)
        nCount -= IsContinuation(p[i]);
    return nCount;
}

int WideOrZeroCellsOf(char32_t cp)
{
    if (InRanges(kZeroWidth, cp))
        return 0;
    return InRanges(kDoubleWidth, cp) ? 2 : 1;
}

int TextCells(std::string_view text)
{
    const char* p = text.data();
    const char* const pEnd = p + text.size();
    int nCells = 0;
    while (p < pEnd) {
        const size_t nAscii = AsciiRun(p, pEnd);
        nCells += int(nAscii);
        p += nAscii;
        if (p == pEnd)
            break;
        char32_t cp;
        p += DecodeOrReplace(p, size_t(pEnd - p), cp);
        nCells += CellsOf(cp);
    }
    return nCells;
}

const char* WidthTableVersion()
{
    return kWidthTableUnicodeVersion;
}

std::string Latin1ToUtf8(std::string_view text)
{
    const size_t nAscii = AsciiRun(text.data(), text.data() + text.size());
    if (nAscii == text.size())
        return std::string(text);
    std::string out;
    out.reserve(text.size() + (text.size() - nAscii));
    out.append(text.data(), nAscii);
    for (size_t i = nAscii; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            out.push_back(char(c));
        } else {
            out.push_back(char(0xC0 | (c >> 6)));
            out.push_back(char(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

bool Utf8ToLatin1(std::string_view text, std::string& out, char32_t* pFirstRefused)
{
    out.clear();
    out.reserve(text.size());
    const char* p = text.data();
    const char* const pEnd = p + text.size();
    while (p < pEnd) {
        const size_t nAscii = AsciiRun(p, pEnd);
        out.append(p, nAscii);
        p += nAscii;
        if (p == pEnd)
            break;
        char32_t cp;
        const int nLength = Decode(p, size_t(pEnd - p), cp);
        if (nLength == 0 || cp > 0xFF) {
            if (pFirstRefused)
                *pFirstRefused = nLength == 0 ? char32_t(0xFFFD) : cp;
            return false;
        }
        out.push_back(char(cp));
        p += nLength;
    }
    return true;
}

}  // namespace utf8
