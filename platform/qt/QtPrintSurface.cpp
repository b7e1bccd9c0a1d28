// Text on a printer through QPainter: fonts in the printer's own units, extents measured for
// the printer, UTF-8 text (QPainter finds a fallback face for characters the font lacks).
#include "platform/qt/QtPrintSurface.h"

#include "platform/qt/QtFont.h"
#include "platform/qt/QtSurface.h"
#include "platform/qt/QtText.h"

#include <QFontMetrics>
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
    m_metrics.emplace(m_defaultFont, &m_device);
    m_nAscent = m_metrics->ascent();
}

std::unique_ptr<CFont> QtPrintSurface::CreateFont(const LOGFONT& lf)
{
    // Pixel heights of the description are the device's pixels; a size of 0 is a point size,
    // which the device turns into its own units.
    return std::make_unique<QtPrintFont>(QFont(QFontFromLogFont(lf), &m_device));
}

CFont* QtPrintSurface::DoSelectFont(CFont* pFont)
{
    CFont* pPrevious = std::exchange(m_pFont, pFont);
    m_painter.setFont(CurrentFont());
    m_metrics.emplace(CurrentFont(), &m_device);
    m_nAscent = m_metrics->ascent();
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
    m_painter.drawText(x, y + m_nAscent, TextFromBytes(text));
}

void QtPrintSurface::ApplyClip(const CRect* pClip)
{
    if (pClip)
        m_painter.setClipRect(QRectFromCRect(*pClip));
    else
        m_painter.setClipping(false);
}
