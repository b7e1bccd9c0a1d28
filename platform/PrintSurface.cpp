// Text wrapped at spaces into rows, the DT_ formats on top of a device's text output, and the
// conversion from hundredths of a millimetre.
#include "platform/PrintSurface.h"

#include "platform/Utf8.h"


namespace {

// The character at byte i and its length; a stray byte is its Latin-1 character.
int CharAt(std::string_view text, size_t i, char32_t& cp)
{
    const int nLength = utf8::Decode(text.data() + i, text.size() - i, cp);
    if (nLength > 0)
        return nLength;
    cp = static_cast<unsigned char>(text[i]);
    return 1;
}

}  // namespace

TextRows WrapTextRows(std::string_view text, int nWidth, const std::function<int(char32_t)>& charWidth)
{
    TextRows rows;
    const int nLength = int(text.size());
    if (nLength == 0) {
        rows.emplace_back(0, 0);
        return rows;
    }
    int nStart = 0;
    while (nStart < nLength) {
        int nEnd = nStart;
        int x = 0;
        while (nEnd < nLength) {
            char32_t cp;
            const int nChar = CharAt(text, size_t(nEnd), cp);
            const int w = charWidth(cp);
            if (x + w > nWidth && nEnd > nStart)
                break;
            x += w;
            nEnd += nChar;
        }
        if (nEnd == nLength) {
            rows.emplace_back(nStart, nLength - nStart);
            break;
        }
        int nNext = nEnd;
        if (text[size_t(nEnd)] != ' ') {
            // Back to the last space before the word that does not fit; spaces that indent the
            // row belong to its first word.
            int nSpace = nEnd - 1;
            while (nSpace > nStart && text[size_t(nSpace)] != ' ')
                --nSpace;
            int nWordBefore = nStart;
            while (nWordBefore < nSpace && text[size_t(nWordBefore)] == ' ')
                ++nWordBefore;
            if (text[size_t(nSpace)] == ' ' && nWordBefore < nSpace)
                nEnd = nNext = nSpace;
        }
        while (nEnd > nStart && text[size_t(nEnd - 1)] == ' ')
            --nEnd;
        rows.emplace_back(nStart, nEnd - nStart);
        while (nNext < nLength && text[size_t(nNext)] == ' ')
            ++nNext;
        nStart = nNext;
    }
    return rows;
}

void CPrintSurface::SetClipRect(const CRect* pClip)
{
    m_bClipped = pClip != nullptr;
    if (pClip)
        m_rcClip = *pClip;
    ApplyClip(pClip);
}

CFont* CPrintSurface::SelectFont(CFont* pFont)
{
    m_nRowHeight = -1;
    m_anWidths.fill(-1);
    m_otherWidths.clear();
    return DoSelectFont(pFont);
}

int CPrintSurface::RowHeight()
{
    if (m_nRowHeight < 0)
        m_nRowHeight = GetTextExtent("X").cy;
    return m_nRowHeight;
}

int CPrintSurface::CharWidth(char32_t cp)
{
    int& w = cp < 256 ? m_anWidths[cp] : m_otherWidths.try_emplace(cp, -1).first->second;
    if (w < 0) {
        char bytes[4];
        const int n = utf8::EncodeUtf8(cp, bytes);
        w = GetTextExtent(std::string_view(bytes, size_t(n))).cx;
    }
    return w;
}

void CPrintSurface::WrapRows(std::string_view text, int nWidth)
{
    m_rows.clear();
    // Most source lines are printable ASCII and fit on one row: their width is a sum over the
    // table, and WrapTextRows would give the same single row.
    int x = 0;
    bool bPlain = true;
    for (const char c : text) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x20 || b >= 0x7F) {
            bPlain = false;
            break;
        }
        x += m_anWidths[b] >= 0 ? m_anWidths[b] : CharWidth(b);
    }
    if (bPlain && x <= nWidth) {
        m_rows.emplace_back(0, int(text.size()));
        return;
    }
    m_rows = WrapTextRows(text, nWidth, [this](char32_t cp) { return CharWidth(cp); });
}

int CPrintSurface::DrawText(std::string_view text, CRect& rc, unsigned uFormat)
{
    const int nRowHeight = RowHeight();
    if ((uFormat & DT_SINGLELINE) || !(uFormat & DT_WORDBREAK)) {
        m_rows.clear();
        m_rows.emplace_back(0, int(text.size()));
    } else {
        WrapRows(text, rc.Width());
    }
    const int nHeight = int(m_rows.size()) * nRowHeight;
    if (uFormat & DT_CALCRECT) {
        if (uFormat & DT_SINGLELINE)
            rc.right = rc.left + GetTextExtent(text).cx;
        rc.bottom = rc.top + nHeight;
        return nHeight;
    }

    // The rows are cut at the rectangle, within whatever clip the caller has set. When the
    // rectangle covers the clip left, right and below, the two differ at most above rc's top,
    // where nothing is drawn: the device keeps the caller's clip (a PDF writes every change
    // of clip into the page).
    const bool bWasClipped = m_bClipped;
    const CRect rcWasClip = m_rcClip;
    const CRect rcClip = bWasClipped ? CRect::Intersect(rc, rcWasClip) : rc;
    const bool bSameClip = bWasClipped && rc.left <= rcWasClip.left && rc.right >= rcWasClip.right &&
                           rc.bottom >= rcWasClip.bottom;
    if (!bSameClip)
        ApplyClip(&rcClip);
    int y = rc.top;
    if ((uFormat & DT_SINGLELINE) && (uFormat & DT_BOTTOM))
        y = rc.bottom - nRowHeight;
    for (const auto& [nFirst, nCount] : m_rows) {
        // Rows the clip hides entirely are not output at all: a PDF would keep their text.
        if (y >= rcClip.bottom)
            break;
        const std::string_view row = text.substr(size_t(nFirst), size_t(nCount));
        int x = rc.left;
        if (uFormat & DT_CENTER)
            x += (rc.Width() - GetTextExtent(row).cx) / 2;
        if (!rcClip.IsRectEmpty() && y + nRowHeight > rcClip.top)
            TextOut(x, y, row);
        y += nRowHeight;
    }
    if (!bSameClip)
        ApplyClip(bWasClipped ? &rcWasClip : nullptr);
    return nHeight;
}

CSize CPrintSurface::HimetricToDevice(const CSize& szHimetric) const
{
    const CSize szLogPixels = GetLogPixels();
    // 2540 hundredths of a millimetre make an inch.
    return CSize(MulDiv(szHimetric.cx, szLogPixels.cx, 2540), MulDiv(szHimetric.cy, szLogPixels.cy, 2540));
}
