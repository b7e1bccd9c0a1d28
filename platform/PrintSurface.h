// A printer page as the views print on it: fonts, text extents, text output in rows wrapped
// at spaces, clipping, the device's resolution, and what a print job tells the view of the
// page it prints. Qt: platform/qt/QtPrintSurface; tests: tests/support/FakePrintSurface.h.
#pragma once

#include "platform/Font.h"
#include "platform/Geometry.h"

#include <array>
#include <functional>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

// Formats of CPrintSurface::DrawText.
constexpr unsigned DT_TOP = 0x000;
constexpr unsigned DT_CENTER = 0x001;
// With DT_SINGLELINE: the row sits at the rectangle's bottom.
constexpr unsigned DT_BOTTOM = 0x008;
// Rows break at spaces before the first word that would cross the right edge.
constexpr unsigned DT_WORDBREAK = 0x010;
constexpr unsigned DT_SINGLELINE = 0x020;
// Only measures: the rectangle's bottom (and with a single line its right) becomes the
// extent of the text; nothing is drawn.
constexpr unsigned DT_CALCRECT = 0x400;
// '&' is an ordinary character. Our text is never prefixed, so every call may pass it.
constexpr unsigned DT_NOPREFIX = 0x800;

// A multiplication that rounds to the nearest integer, as the device conversions want.
constexpr int MulDiv(int nNumber, int nNumerator, int nDenominator)
{
    if (nDenominator == 0)
        return -1;
    const long long nProduct = (long long)nNumber * nNumerator;
    const long long nHalf = (nDenominator < 0 ? -nDenominator : nDenominator) / 2;
    const long long nRounded = ((nProduct < 0) != (nDenominator < 0)) ? nProduct - nHalf : nProduct + nHalf;
    return int(nRounded / nDenominator);
}

// Where each row of a wrapped text starts and how many bytes it shows: [first, count).
using TextRows = std::vector<std::pair<int, int>>;

// The rows of UTF-8 text within nWidth device units when every character advances by what
// charWidth says of its code point (a byte that is no UTF-8 sequence is its Latin-1
// character): a row ends before the word that would cross the edge, and the spaces at the
// break go with it (they are not shown at the start of the next row); a word wider than the
// whole width is broken after the last character that fits, never inside one, so that no
// text is lost. Every row holds at least one character.
TextRows WrapTextRows(std::string_view text, int nWidth, const std::function<int(char32_t)>& charWidth);

class CPrintSurface {
public:
    CPrintSurface() { m_anWidths.fill(-1); }
    virtual ~CPrintSurface() = default;

    // A font made from the description for this device (its heights in device units), or null.
    virtual std::unique_ptr<CFont> CreateFont(const LOGFONT& lf) = 0;
    // Returns the previously selected font (null when the device's own font was in use).
    CFont* SelectFont(CFont* pFont);
    // The extent of text in the selected font; its height is the height of one row.
    virtual CSize GetTextExtent(std::string_view text) = 0;
    // The height of one row and the advance of one character in the selected font, measured
    // once per font: a print job asks for them for every character of every line.
    int RowHeight();
    int CharWidth(char32_t cp);
    // Device units per inch, horizontally and vertically.
    virtual CSize GetLogPixels() const = 0;
    // Draws text with the top-left corner of its first character at (x, y) in the selected
    // font, in black, cut at the clip rectangle when one is set.
    virtual void TextOut(int x, int y, std::string_view text) = 0;
    // Drawing outside the rectangle is cut off; null: nothing is.
    void SetClipRect(const CRect* pClip);

    // The text in the rectangle by the DT_ format; returns the height of the text drawn (or
    // measured with DT_CALCRECT, where rc's bottom becomes its top plus that height). Without
    // DT_SINGLELINE and DT_WORDBREAK the text is one row as well. The rows are cut at rc's
    // bottom and right.
    int DrawText(std::string_view text, CRect& rc, unsigned uFormat);
    // A size in hundredths of a millimetre in device units.
    CSize HimetricToDevice(const CSize& szHimetric) const;

protected:
    // Makes the font the one text is measured and drawn in; returns the previous one.
    virtual CFont* DoSelectFont(CFont* pFont) = 0;
    // Puts the clip rectangle on the device; null: none.
    virtual void ApplyClip(const CRect* pClip) = 0;

private:
    // The rows of text within nWidth, in m_rows.
    void WrapRows(std::string_view text, int nWidth);

    bool m_bClipped = false;
    CRect m_rcClip;
    // The selected font's metrics, -1 until measured.
    int m_nRowHeight = -1;
    std::array<int, 256> m_anWidths;
    std::unordered_map<char32_t, int> m_otherWidths;
    // Kept from call to call, so that a line's rows need no allocation.
    TextRows m_rows;
};

// What a print job tells the view of the page it prints, and what the view tells back.
struct CPrintInfo {
    // The page being printed, from 1.
    int m_nCurPage = 1;
    // The printable part of the page in device units.
    CRect m_rectDraw;
    // Cleared by the view when the page asked for is past the document's end.
    bool m_bContinuePrinting = true;
    // The job draws the pages of a print preview.
    bool m_bPreview = false;
    // Asked now and then while the pages are counted, with the lines counted so far and all
    // of them; false stops the job.
    std::function<bool(int nLine, int nLines)> m_pagination;
    // Set by the view when m_pagination stopped the job: no page is printed then.
    bool m_bCancelled = false;
};
