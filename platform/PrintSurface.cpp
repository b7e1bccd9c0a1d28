// Text wrapped at spaces into rows, the DT_ formats on top of a device's text output, and the
// conversion from hundredths of a millimetre.
#include "platform/PrintSurface.h"

#include <array>

TextRows WrapTextRows(std::string_view text, int nWidth, const std::function<int(char)>& charWidth)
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
            const int w = charWidth(text[size_t(nEnd)]);
            if (x + w > nWidth && nEnd > nStart)
                break;
            x += w;
            ++nEnd;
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

int CPrintSurface::DrawText(std::string_view text, CRect& rc, unsigned uFormat)
{
    const int nRowHeight = GetTextExtent("X").cy;
    TextRows rows;
    if ((uFormat & DT_SINGLELINE) || !(uFormat & DT_WORDBREAK)) {
        rows.emplace_back(0, int(text.size()));
    } else {
        // Character widths asked once per byte value and call.
        std::array<int, 256> anWidths;
        anWidths.fill(-1);
        rows = WrapTextRows(text, rc.Width(), [&](char ch) {
            int& w = anWidths[static_cast<unsigned char>(ch)];
            if (w < 0)
                w = GetTextExtent(std::string_view(&ch, 1)).cx;
            return w;
        });
    }
    const int nHeight = int(rows.size()) * nRowHeight;
    if (uFormat & DT_CALCRECT) {
        if (uFormat & DT_SINGLELINE)
            rc.right = rc.left + GetTextExtent(text).cx;
        rc.bottom = rc.top + nHeight;
        return nHeight;
    }

    // The rows are cut at the rectangle, within whatever clip the caller has set.
    const bool bWasClipped = m_bClipped;
    const CRect rcWasClip = m_rcClip;
    const CRect rcClip = bWasClipped ? CRect::Intersect(rc, rcWasClip) : rc;
    ApplyClip(&rcClip);
    int y = rc.top;
    if ((uFormat & DT_SINGLELINE) && (uFormat & DT_BOTTOM))
        y = rc.bottom - nRowHeight;
    for (const auto& [nFirst, nCount] : rows) {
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
    ApplyClip(bWasClipped ? &rcWasClip : nullptr);
    return nHeight;
}

CSize CPrintSurface::HimetricToDevice(const CSize& szHimetric) const
{
    const CSize szLogPixels = GetLogPixels();
    // 2540 hundredths of a millimetre make an inch.
    return CSize(MulDiv(szHimetric.cx, szLogPixels.cx, 2540), MulDiv(szHimetric.cy, szLogPixels.cy, 2540));
}
