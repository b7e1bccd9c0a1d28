// The printer page of the Qt layer: a QPainter on a printer (or any paint device), with fonts
// resolved for that device's resolution.
#pragma once

#include "platform/PrintSurface.h"

#include <QFont>
#include <QFontMetrics>
#include <QList>
#include <QPointF>
#include <QRawFont>

#include <array>
#include <optional>

class QPainter;
class QPaintDevice;

class QtPrintFont : public CFont {
public:
    explicit QtPrintFont(const QFont& font) : m_font(font) {}
    const QFont& Font() const { return m_font; }

private:
    QFont m_font;
};

class QtPrintSurface : public CPrintSurface {
public:
    // The painter must stay active on the device for the surface's lifetime.
    QtPrintSurface(QPainter& painter, QPaintDevice& device);

    std::unique_ptr<CFont> CreateFont(const LOGFONT& lf) override;
    CSize GetTextExtent(std::string_view text) override;
    CSize GetLogPixels() const override;
    void TextOut(int x, int y, std::string_view text) override;
    // Draws the rows that wait as one run: a page's rows go to the device together (a PDF
    // writes each drawing call with its state). A change of clip or font, and text that is
    // not such a row, draw them first; the job calls it before a new page and at the end.
    void Flush();

protected:
    CFont* DoSelectFont(CFont* pFont) override;
    void ApplyClip(const CRect* pClip) override;

private:
    // The font of the selected CFont, or the device's own while none is selected.
    const QFont& CurrentFont() const;
    // Takes the metrics and the ASCII glyphs of the current font.
    void UseFont();
    // Adds a row of printable ASCII that the font has every glyph of to the run of glyphs that
    // waits to be drawn, placed by their advances: what drawText lays out for them, without
    // shaping each row again. False (nothing added) for any other row.
    bool DrawAsciiGlyphs(int x, int y, std::string_view text);

    QPainter& m_painter;
    QPaintDevice& m_device;
    CFont* m_pFont = nullptr;
    QFont m_defaultFont;
    // The selected font's metrics for the device, made once per font rather than per call.
    std::optional<QFontMetrics> m_metrics;
    int m_nAscent = 0;
    // The font's glyph and advance of each printable ASCII character (glyph 0: the font has
    // none, and drawText finds it in a fallback face).
    QRawFont m_rawFont;
    std::array<quint32, 95> m_anAsciiGlyphs{};
    std::array<qreal, 95> m_adAsciiAdvances{};
    // The rows that wait to be drawn, in the selected font and clip.
    QList<quint32> m_glyphs;
    QList<QPointF> m_positions;
};
