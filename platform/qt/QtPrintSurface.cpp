// Text on a printer through QPainter: fonts in the printer's own units, extents measured for
// the printer, UTF-8 text (QPainter finds a fallback face for characters the font lacks).
#include "platform/qt/QtPrintSurface.h"

#include "platform/qt/QtFont.h"
#include "platform/qt/QtSurface.h"
#include "platform/qt/QtText.h"

#include <QFontMetrics>
#include <QGlyphRun>
#include <QPaintDevice>
#include <QPainter>

namespace {

QString TextFromBytes(std::string_view text)
{
    return QStringFromUtf8Text(text);
}

}  // namespace

QtPrintSurface::QtPrintSurface(QPainter& painter, QPaintDevice& device)
    // Without a font of the view's, the printer's text is still fixed pitch at the desktop's size.
    : m_painter(painter), m_device(device), m_defaultFont(QFont(QFontFromLogFont(LOGFONT()), &device))
{
    m_painter.setFont(m_defaultFont);
    m_painter.setPen(Qt::black);
    UseFont();
}

void QtPrintSurface::UseFont()
{
    const QFont& font = CurrentFont();
    m_metrics.emplace(font, &m_device);
    m_nAscent = m_metrics->ascent();
    m_rawFont = QRawFont::fromFont(font);
    m_anAsciiGlyphs.fill(0);
    if (!m_rawFont.isValid())
        return;
    QString ascii;
    for (char16_t c = 0x20; c < 0x7F; ++c)
        ascii += QChar(c);
    const QList<quint32> glyphs = m_rawFont.glyphIndexesForString(ascii);
    if (glyphs.size() != qsizetype(m_anAsciiGlyphs.size()))
        return;
    const QList<QPointF> advances = m_rawFont.advancesForGlyphIndexes(glyphs);
    for (size_t i = 0; i < m_anAsciiGlyphs.size(); ++i) {
        m_anAsciiGlyphs[i] = glyphs[qsizetype(i)];
        m_adAsciiAdvances[i] = advances[qsizetype(i)].x();
    }
}

std::unique_ptr<CFont> QtPrintSurface::CreateFont(const LOGFONT& lf)
{
    // Pixel heights of the description are the device's pixels; a size of 0 is a point size,
    // which the device turns into its own units.
    return std::make_unique<QtPrintFont>(QFont(QFontFromLogFont(lf), &m_device));
}

CFont* QtPrintSurface::DoSelectFont(CFont* pFont)
{
    Flush();
    CFont* pPrevious = std::exchange(m_pFont, pFont);
    m_painter.setFont(CurrentFont());
    UseFont();
    return pPrevious;
}

const QFont& QtPrintSurface::CurrentFont() const
{
    if (auto* pFont = dynamic_cast<const QtPrintFont*>(m_pFont))
        return pFont->Font();
    return m_defaultFont;
}

CSize QtPrintSurface::GetTextExtent(std::string_view text)
{
    return CSize(m_metrics->horizontalAdvance(TextFromBytes(text)), m_metrics->height());
}

CSize QtPrintSurface::GetLogPixels() const
{
    return CSize(m_device.logicalDpiX(), m_device.logicalDpiY());
}

void QtPrintSurface::TextOut(int x, int y, std::string_view text)
{
    if (DrawAsciiGlyphs(x, y, text))
        return;
    Flush();
    m_painter.drawText(x, y + m_nAscent, TextFromBytes(text));
}

bool QtPrintSurface::DrawAsciiGlyphs(int x, int y, std::string_view text)
{
    const qsizetype nStart = m_glyphs.size();
    m_glyphs.resize(nStart + qsizetype(text.size()));
    m_positions.resize(nStart + qsizetype(text.size()));
    qreal dx = x;
    const qreal dy = y + m_nAscent;
    for (size_t i = 0; i < text.size(); ++i) {
        const unsigned nIndex = static_cast<unsigned char>(text[i]) - 0x20u;
        if (nIndex >= m_anAsciiGlyphs.size() || m_anAsciiGlyphs[nIndex] == 0) {
            m_glyphs.resize(nStart);
            m_positions.resize(nStart);
            return false;
        }
        m_glyphs[nStart + qsizetype(i)] = m_anAsciiGlyphs[nIndex];
        m_positions[nStart + qsizetype(i)] = QPointF(dx, dy);
        dx += m_adAsciiAdvances[nIndex];
    }
    return true;
}

void QtPrintSurface::Flush()
{
    if (m_glyphs.isEmpty())
        return;
    QGlyphRun run;
    run.setRawFont(m_rawFont);
    run.setGlyphIndexes(m_glyphs);
    run.setPositions(m_positions);
    m_painter.drawGlyphRun(QPointF(0, 0), run);
    // resize keeps the room for the next page's rows.
    m_glyphs.resize(0);
    m_positions.resize(0);
}

void QtPrintSurface::ApplyClip(const CRect* pClip)
{
    Flush();
    if (pClip)
        m_painter.setClipRect(QRectFromCRect(*pClip));
    else
        m_painter.setClipping(false);
}
