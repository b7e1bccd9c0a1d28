// A printer page with round metrics that logs what is printed on it, and a print job that
// drives a view through it page by page, so that pagination is compared exactly.
#pragma once

#include "platform/PrintSurface.h"
#include "platform/Utf8.h"

#include <memory>
#include <string>
#include <utility>
#include <string_view>
#include <vector>

// 2540 units per inch: one unit is a hundredth of a millimetre, so margins read unchanged.
constexpr int kPrintDpi = 2540;
// Every character is 200 units (2 mm) wide and a row is 400 units (4 mm) high, whatever font.
constexpr int kPrintCharWidth = 200;
constexpr int kPrintRowHeight = 400;

class CFakePrintFont : public CFont {
public:
    explicit CFakePrintFont(const LOGFONT& lf) : m_lf(lf) {}
    LOGFONT m_lf;
};

class CFakePrintSurface : public CPrintSurface {
public:
    std::unique_ptr<CFont> CreateFont(const LOGFONT& lf) override
    {
        m_fontsMade.push_back(lf);
        if (m_bRefuseFonts)
            return nullptr;
        return std::make_unique<CFakePrintFont>(lf);
    }
    CSize GetTextExtent(std::string_view text) override
    {
        ++m_nExtentCalls;
        if (!m_bProportional)
            return CSize(int(text.size()) * kPrintCharWidth, kPrintRowHeight);
        int cx = 0;
        for (size_t i = 0; i < text.size();) {
            char32_t cp;
            const int n = utf8::Decode(text.data() + i, text.size() - i, cp);
            cx += ProportionalWidth(n > 0 ? cp : char32_t(static_cast<unsigned char>(text[i])));
            i += size_t(n > 0 ? n : 1);
        }
        return CSize(cx, kPrintRowHeight);
    }
    // The advance of a character with m_bProportional: it differs from character to
    // character, as in a real font, so that a width taken for the wrong character or kept from
    // another font moves a break.
    static int ProportionalWidth(char32_t cp) { return cp < 128 ? 100 + int(cp % 7) * 25 : cp < 0x2E80 ? 170 : 330; }
    CSize GetLogPixels() const override { return CSize(kPrintDpi, kPrintDpi); }
    // "x,y \"text\"", and " cut" when the clip takes part of its row away, or " hidden" when
    // it takes all of it (text that a PDF would still hold).
    void TextOut(int x, int y, std::string_view text) override
    {
        std::string line = std::to_string(x) + "," + std::to_string(y) + " \"" + std::string(text) + "\"";
        if (m_bClip && (y >= m_rcClip.bottom || y + kPrintRowHeight <= m_rcClip.top))
            line += " hidden";
        else if (m_bClip && (y < m_rcClip.top || y + kPrintRowHeight > m_rcClip.bottom))
            line += " cut";
        m_log.push_back(line);
    }

    std::vector<std::string> m_log;
    std::vector<LOGFONT> m_fontsMade;
    // Characters measured at their own widths rather than kPrintCharWidth each.
    bool m_bProportional = false;
    int m_nExtentCalls = 0;
    CFont* m_pFont = nullptr;
    bool m_bRefuseFonts = false;

protected:
    CFont* DoSelectFont(CFont* pFont) override { return std::exchange(m_pFont, pFont); }
    void ApplyClip(const CRect* pClip) override
    {
        m_bClip = pClip != nullptr;
        if (pClip)
            m_rcClip = *pClip;
    }

private:
    bool m_bClip = false;
    CRect m_rcClip;
};

// What a whole print job printed: the lines of each page, and the page count the view had
// once the job was done.
struct FakePrintout {
    std::vector<std::vector<std::string>> pages;
};

// Runs a print job as the program's print driver does: begin, then prepare and print pages
// from 1 until the view says the text has ended, then end. nMaxPages stops a runaway job.
template <class View>
FakePrintout RunFakePrintJob(View& view, CFakePrintSurface& dc, const CRect& rcPage, int nMaxPages = 1000)
{
    FakePrintout out;
    CPrintInfo info;
    info.m_rectDraw = rcPage;
    view.OnBeginPrinting(dc, info);
    for (int nPage = 1; nPage <= nMaxPages; ++nPage) {
        info.m_nCurPage = nPage;
        view.OnPrepareDC(dc, &info);
        if (!info.m_bContinuePrinting)
            break;
        dc.m_log.clear();
        view.OnPrint(dc, info);
        out.pages.push_back(dc.m_log);
    }
    view.OnEndPrinting(dc, info);
    return out;
}
