// The drawing surface of the Qt layer over a QPainter, and off-screen bitmaps with a surface of
// their own.
#pragma once

#include "platform/Surface.h"
#include "platform/qt/QtFont.h"

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QRect>

#include <memory>
#include <optional>
#include <span>

inline QColor QColorFromColorRef(COLORREF clr)
{
    return QColor(GetRValue(clr), GetGValue(clr), GetBValue(clr));
}
inline COLORREF ColorRefFromQColor(const QColor& color)
{
    return RGB(color.red(), color.green(), color.blue());
}
inline QRect QRectFromCRect(const CRect& rc)
{
    return QRect(rc.left, rc.top, rc.Width(), rc.Height());
}
inline CRect CRectFromQRect(const QRect& rc)
{
    return CRect(rc.left(), rc.top(), rc.left() + rc.width(), rc.top() + rc.height());
}

class QtSurface : public CSurface {
public:
    // The painter must stay active for the surface's lifetime.
    explicit QtSurface(QPainter& painter) : m_painter(painter) {}

    void FillSolidRect(const CRect& rc, COLORREF clr) override;
    COLORREF SetBkColor(COLORREF clr) override;
    COLORREF SetTextColor(COLORREF clr) override;
    COLORREF GetBkColor() const override { return m_clrBk; }
    COLORREF GetTextColor() const override { return m_clrText; }
    CFont* SelectFont(CFont* pFont) override;
    // The text is UTF-8 (a byte that is no valid sequence shows as its Latin-1 character): a
    // character that starts at cell c sits at x + c × CellWidth, whether the font is fixed pitch
    // or not, and takes the cells utf8::CellsOf gives (a wide one is centred in its two, a
    // combining mark stands after its base); cells are filled in the background colour first,
    // and everything is clipped to rcClip.
    void ExtTextOut(int x, int y, const CRect& rcClip, std::string_view text) override;

    // A character of text to draw and the cells it takes from nCell.
    struct CellChar {
        char32_t cp;
        int nCell;
        int nCells;
    };
    void DrawBitmap(int x, int y, const CBitmap& bitmap) override;
    bool GetClipBox(CRect& rc) const override;
    // What a paint event repaints: the painter clips to it already, so drawing may skip the rest.
    void SetClipBox(const CRect& rc) { m_rcClipBox = rc; }

    QPainter& Painter() { return m_painter; }

private:
    std::optional<CRect> m_rcClipBox;
    // The selected font, or a default one while none is selected.
    const QtFont& CurrentFont();
    // Characters [nFirst, nEnd) of text, character i in the cell at x + i × CellWidth: from the
    // font's glyphs in one call, or laid out one by one when the font cannot give its glyphs.
    void DrawGlyphs(const QtFont& font, int x, int yBaseline, std::string_view text, int nFirst, int nEnd);
    void DrawCharacters(const QtFont& font, int x, int yBaseline, std::string_view text, int nFirst, int nEnd);
    // The same for characters of any code point, each in its cells.
    void DrawCodeGlyphs(const QtFont& font, int x, int yBaseline, std::span<const CellChar> chars);
    void DrawCodeCharacters(const QtFont& font, int x, int yBaseline, std::span<const CellChar> chars);

    QPainter& m_painter;
    COLORREF m_clrBk = RGB(255, 255, 255);
    COLORREF m_clrText = RGB(0, 0, 0);
    CFont* m_pFont = nullptr;
    // The font last set on the painter, by serial: setting a QFont costs a resolve.
    uint64_t m_nPainterFont = 0;
    std::unique_ptr<QtFont> m_pDefaultFont;
};

// An off-screen image in the device's pixel density; its surface draws into it.
class QtBitmap : public CBitmap {
public:
    QtBitmap(int nWidth, int nHeight, qreal dDevicePixelRatio = 1.0);
    ~QtBitmap() override;

    CSize GetSize() const override { return m_size; }
    CSurface& Surface() override { return m_surface; }
    const QImage& Image() const { return m_image; }

private:
    CSize m_size;
    QImage m_image;
    QPainter m_painter;
    QtSurface m_surface;
};
