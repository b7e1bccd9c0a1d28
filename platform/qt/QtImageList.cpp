// Cutting an image strip and drawing its images with the mask colour left out.
#include "platform/qt/QtImageList.h"

#include "platform/qt/QtSurface.h"

QtImageList::QtImageList(const QImage& strip, int nWidth, COLORREF clrMask)
{
    if (strip.isNull() || nWidth <= 0)
        return;
    const QImage argb = strip.convertToFormat(QImage::Format_ARGB32);
    const QRgb rgbMask = qRgb(GetRValue(clrMask), GetGValue(clrMask), GetBValue(clrMask));
    for (int x0 = 0; x0 + nWidth <= argb.width(); x0 += nWidth) {
        QImage image = argb.copy(x0, 0, nWidth, argb.height());
        for (int y = 0; y < image.height(); ++y) {
            auto* pLine = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < nWidth; ++x)
                if ((pLine[x] & 0x00FFFFFF) == (rgbMask & 0x00FFFFFF))
                    pLine[x] = 0;
        }
        m_images.push_back(image.convertToFormat(QImage::Format_ARGB32_Premultiplied));
    }
}

void QtImageList::Draw(CSurface& surface, int nIndex, int x, int y)
{
    if (nIndex < 0 || nIndex >= GetImageCount())
        return;
    if (auto* pSurface = dynamic_cast<QtSurface*>(&surface))
        pSurface->Painter().drawImage(QPoint(x, y), m_images[size_t(nIndex)]);
}
