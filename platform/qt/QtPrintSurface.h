// The printer page of the Qt layer: a QPainter on a printer (or any paint device), with fonts
// resolved for that device's resolution.
#pragma once

#include "platform/PrintSurface.h"

#include <QFont>
#include <QFontMetrics>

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

protected:
    CFont* DoSelectFont(CFont* pFont) override;
    void ApplyClip(const CRect* pClip) override;

private:
    // The font of the selected CFont, or the device's own while none is selected.
    const QFont& CurrentFont() const;

    QPainter& m_painter;
    QPaintDevice& m_device;
    CFont* m_pFont = nullptr;
    QFont m_defaultFont;
    // The selected font's metrics for the device, made once per font rather than per call.
    std::optional<QFontMetrics> m_metrics;
    int m_nAscent = 0;
};
