// The printer page of the Qt layer: a QPainter on a printer (or any paint device), with fonts
// resolved for that device's resolution.
#pragma once

#include "platform/PrintSurface.h"

#include <QFont>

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
    CFont* SelectFont(CFont* pFont) override;
    CSize GetTextExtent(std::string_view text) override;
    CSize GetLogPixels() const override;
    void TextOut(int x, int y, std::string_view text) override;

protected:
    void ApplyClip(const CRect* pClip) override;

private:
    // The font of the selected CFont, or the device's own while none is selected.
    const QFont& CurrentFont() const;

    QPainter& m_painter;
    QPaintDevice& m_device;
    CFont* m_pFont = nullptr;
    QFont m_defaultFont;
};
