// Filling, opaque cell-grid text output and bitmap copies on a QPainter.
#include "platform/qt/QtSurface.h"

#include <QGlyphRun>
#include <QGuiApplication>
#include <QVarLengthArray>
#include <QString>

#include "platform/Utf8.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

// Draws fills, text and bitmaps through a borrowed QPainter, keeping the text colours and font in
// the surface. The setters return the previous value, so a caller can put it back. ExtTextOut
// narrows the text to the cells near the clip, fills their background, then passes that range to
// DrawGlyphs or, when the raw font is invalid, to DrawCharacters. QtBitmap joins an image, a
// painter and a surface, so the same calls draw off screen and DrawBitmap copies the result.
void QtSurface::FillSolidRect(const CRect& rc, COLORREF clr)
{
    if (!rc.IsRectEmpty())
        m_painter.fillRect(QRectFromCRect(rc), QColorFromColorRef(clr));
}

COLORREF QtSurface::SetBkColor(COLORREF clr)
{
    return std::exchange(m_clrBk, clr);
}

COLORREF QtSurface::SetTextColor(COLORREF clr)
{
    return std::exchange(m_clrText, clr);
}

CFont* QtSurface::SelectFont(CFont* pFont)
{
    return std::exchange(m_pFont, pFont);
}

const QtFont& QtSurface::CurrentFont()
{
    // A null selection and a font of another class both fail the cast and get the default, built
    // once from the application font.
    if (auto* pFont = dynamic_cast<QtFont*>(m_pFont))
        return *pFont;
    if (!m_pDefaultFont)
        m_pDefaultFont = std::make_unique<QtFont>(QGuiApplication::font());
    return *m_pDefaultFont;
}

void QtSurface::ExtTextOut(int x, int y, const CRect& rcClip, std::string_view text)
{
    if (text.empty() || rcClip.IsRectEmpty())
        return;
    const QtFont& font = CurrentFont();
    const int cx = font.CellWidth();
    // Cells beyond what an int coordinate can reach are never on screen.
    const int nMaxCells = std::numeric_limits<int>::max() / cx - 1;
    const bool bAscii = utf8::AsciiPrefix(text) == text.size();

    // Only the cells that meet the clip are filled and drawn; one more on each side lets a
    // glyph that overhangs its cell reach into the clip.
    const int nLeftCells = std::max(0, (rcClip.left - x) / cx);
    const int nFirst = std::max(0, nLeftCells - 1);
    const int nClipEnd = (rcClip.right - x + cx - 1) / cx + 1;
    int nEnd;
    QVarLengthArray<CellChar, 256> chars;
    if (bAscii) {
        nEnd = std::min({int(std::min(text.size(), size_t(nMaxCells))), nClipEnd});
    } else {
        // Walked only as far as the clip reaches; a wide character across its left edge is
        // drawn whole.
        int nCell = 0;
        for (size_t i = 0; i < text.size() && nCell < nClipEnd && nCell < nMaxCells;) {
            char32_t cp;
            int nLength = utf8::Decode(text.data() + i, text.size() - i, cp);
            if (nLength == 0) {
                cp = static_cast<unsigned char>(text[i]);
                nLength = 1;
            }
            const int nCells = utf8::CellsOf(cp);
            if (nCell + nCells > nFirst || (nCells == 0 && nCell >= nFirst))
                chars.append(CellChar{cp, nCell, nCells});
            nCell += nCells;
            i += size_t(nLength);
        }
        nEnd = std::min(nCell, nMaxCells);
    }
    if (nFirst >= nEnd)
        return;
    const QRect rcClipQ = QRectFromCRect(rcClip);
    const QRect rcCells = QRect(x + nFirst * cx, y, (nEnd - nFirst) * cx, font.CellHeight()) & rcClipQ;
    if (rcCells.isEmpty())
        return;
    m_painter.fillRect(rcCells, QColorFromColorRef(m_clrBk));

    m_painter.setPen(QColorFromColorRef(m_clrText));
    m_painter.setClipRect(rcClipQ);
    const int yBaseline = y + font.Ascent();
    if (bAscii) {
        if (font.RawFont().isValid())
            DrawGlyphs(font, x, yBaseline, text, nFirst, nEnd);
        else
            DrawCharacters(font, x, yBaseline, text, nFirst, nEnd);
    } else if (font.RawFont().isValid()) {
        DrawCodeGlyphs(font, x, yBaseline, std::span<const CellChar>(chars.constData(), size_t(chars.size())));
    } else {
        DrawCodeCharacters(font, x, yBaseline, std::span<const CellChar>(chars.constData(), size_t(chars.size())));
    }
    m_painter.setClipping(false);
}

void QtSurface::DrawGlyphs(const QtFont& font, int x, int yBaseline, std::string_view text, int nFirst, int nEnd)
{
    // One glyph run with every glyph placed in its cell: no layout, no kerning, no ligatures.
    // A byte the font has no glyph for shows the font's missing-glyph box.
    const int cx = font.CellWidth();
    QVarLengthArray<quint32, 256> glyphs;
    QVarLengthArray<QPointF, 256> positions;
    for (int i = nFirst; i < nEnd; ++i) {
        const auto ch = static_cast<unsigned char>(text[size_t(i)]);
        if (ch == ' ')
            continue;
        glyphs.append(font.GlyphOf(ch));
        positions.append(QPointF(x + i * cx + font.GlyphOffsetOf(ch), yBaseline));
    }
    if (glyphs.isEmpty())
        return;
    QGlyphRun run;
    run.setRawFont(font.RawFont());
    // The run refers to both arrays without copying them, so they must stay alive and unchanged
    // until it is drawn.
    run.setRawData(glyphs.constData(), positions.constData(), int(glyphs.size()));
    run.setUnderline(font.Font().underline());
    run.setStrikeOut(font.Font().strikeOut());
    m_painter.drawGlyphRun(QPointF(0, 0), run);
}

void QtSurface::DrawCharacters(const QtFont& font, int x, int yBaseline, std::string_view text, int nFirst, int nEnd)
{
    // A font set directly through Painter() leaves this serial stale, and text would then be drawn
    // in that font.
    if (m_nPainterFont != font.Serial()) {
        m_painter.setFont(font.Font());
        m_nPainterFont = font.Serial();
    }
    const int cx = font.CellWidth();
    const QFontMetrics metrics(font.Font());
    for (int i = nFirst; i < nEnd; ++i) {
        const QChar ch(uchar(text[size_t(i)]));
        if (ch == QLatin1Char(' '))
            continue;
        // Centres the character: an advance of 6 in a cell of 10 starts 2 in, while one of 14
        // starts 2 before the cell.
        const int nAdvance = metrics.horizontalAdvance(ch);
        m_painter.drawText(QPoint(x + i * cx + (cx - nAdvance) / 2, yBaseline), QString(ch));
    }
}

namespace {

// Where a glyph of the given advance starts that takes nCells from xCell: centred in them. A
// mark of no cells belongs to the cell before (its base's): a font that gives the mark an
// advance draws it inside such a cell, one that gives it none draws it left of its origin, so
// from the base's end.
int MarkOrCellX(int xCell, int cx, int nCells, qreal advance)
{
    if (nCells == 0)
        return advance > 0 ? xCell - cx + int(std::floor((cx - advance) / 2 + 0.5)) : xCell;
    return xCell + int(std::floor((nCells * cx - advance) / 2 + 0.5));
}

}  // namespace

void QtSurface::DrawCodeGlyphs(const QtFont& font, int x, int yBaseline, std::span<const CellChar> chars)
{
    // One glyph run per font: the text's own, and each fallback face that wide or rare
    // characters come from (few in any line).
    struct Run {
        QRawFont rawFont;
        QVarLengthArray<quint32, 64> glyphs;
        QVarLengthArray<QPointF, 64> positions;
    };
    QVarLengthArray<Run, 2> runs;
    const auto runOf = [&](const QRawFont& rawFont) -> Run& {
        for (Run& run : runs)
            if (run.rawFont == rawFont)
                return run;
        runs.append(Run{rawFont, {}, {}});
        return runs.back();
    };
    const int cx = font.CellWidth();
    for (const CellChar& ch : chars) {
        if (ch.cp == ' ')
            continue;
        const int xCell = x + ch.nCell * cx;
        if (ch.cp < 256) {
            Run& run = runOf(font.RawFont());
            run.glyphs.append(font.GlyphOf(static_cast<unsigned char>(ch.cp)));
            run.positions.append(QPointF(xCell + font.GlyphOffsetOf(static_cast<unsigned char>(ch.cp)), yBaseline));
            continue;
        }
        const QtFont::CodeGlyph& glyph = font.GlyphFor(ch.cp);
        Run& run = runOf(glyph.rawFont);
        run.glyphs.append(glyph.nGlyph);
        run.positions.append(QPointF(MarkOrCellX(xCell, cx, ch.nCells, glyph.advance), yBaseline));
    }
    for (const Run& r : runs) {
        QGlyphRun run;
        run.setRawFont(r.rawFont);
        run.setRawData(r.glyphs.constData(), r.positions.constData(), int(r.glyphs.size()));
        run.setUnderline(font.Font().underline());
        run.setStrikeOut(font.Font().strikeOut());
        m_painter.drawGlyphRun(QPointF(0, 0), run);
    }
}

void QtSurface::DrawCodeCharacters(const QtFont& font, int x, int yBaseline, std::span<const CellChar> chars)
{
    if (m_nPainterFont != font.Serial()) {
        m_painter.setFont(font.Font());
        m_nPainterFont = font.Serial();
    }
    const int cx = font.CellWidth();
    const QFontMetrics metrics(font.Font());
    for (const CellChar& ch : chars) {
        if (ch.cp == ' ')
            continue;
        const QString s = QString::fromUcs4(&ch.cp, 1);
        m_painter.drawText(QPoint(MarkOrCellX(x + ch.nCell * cx, cx, ch.nCells, metrics.horizontalAdvance(s)), yBaseline), s);
    }
}

void QtSurface::DrawBitmap(int x, int y, const CBitmap& bitmap)
{
    if (auto* pBitmap = dynamic_cast<const QtBitmap*>(&bitmap))
        m_painter.drawImage(QPoint(x, y), pBitmap->Image());
}

// The image is sized in device pixels, rounded and at least 1 by 1 so that a painter can open on
// it: width 101 at ratio 1.5 gives 152. GetSize still reports 101.
QtBitmap::QtBitmap(int nWidth, int nHeight, qreal dDevicePixelRatio)
    : m_size(std::max(nWidth, 0), std::max(nHeight, 0)),
      m_image(std::max(int(m_size.cx * dDevicePixelRatio + 0.5), 1),
              std::max(int(m_size.cy * dDevicePixelRatio + 0.5), 1), QImage::Format_RGB32),
      m_surface(m_painter)
{
    m_image.setDevicePixelRatio(dDevicePixelRatio);
    m_image.fill(Qt::black);
    m_painter.begin(&m_image);
}

QtBitmap::~QtBitmap()
{
    m_painter.end();
}

// Until SetClipBox is called this returns false and leaves rc untouched.
bool QtSurface::GetClipBox(CRect& rc) const
{
    if (!m_rcClipBox)
        return false;
    rc = *m_rcClipBox;
    return true;
}
