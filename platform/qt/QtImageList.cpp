// Cutting an image strip and drawing its images with the mask colour left out.
#include "platform/qt/QtImageList.h"

#include "platform/qt/QtSurface.h"

#include <QPaintDevice>

namespace {

std::vector<QImage> CutStrip(const QImage& strip, int nWidth, COLORREF clrMask)
{
    std::vector<QImage> images;
    if (strip.isNull() || nWidth <= 0)
        return images;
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
        images.push_back(image.convertToFormat(QImage::Format_ARGB32_Premultiplied));
    }
    return images;
}

}  // namespace

QtImageList::QtImageList(const QImage& strip, int nWidth, COLORREF clrMask, const QImage& doubleStrip)
    : m_images(CutStrip(strip, nWidth, clrMask))
{
    std::vector<QImage> doubled = CutStrip(doubleStrip, 2 * nWidth, clrMask);
    // A double strip that does not match the single one image for image is not used.
    if (doubled.size() != m_images.size())
        return;
    for (QImage& image : doubled)
        image.setDevicePixelRatio(2.0);
    m_doubleImages = std::move(doubled);
}

void QtImageList::Draw(CSurface& surface, int nIndex, int x, int y)
{
    if (nIndex < 0 || nIndex >= GetImageCount())
        return;
    auto* pSurface = dynamic_cast<QtSurface*>(&surface);
    if (!pSurface)
        return;
    QPainter& painter = pSurface->Painter();
    // The painter's device tells the density; a scaled painter on a plain device (a print
    // preview, say) keeps the single-size image. From 1.5 on, the double image loses less
    // when scaled to the device than the single one does.
    const QPaintDevice* pDevice = painter.device();
    const bool bDense = pDevice && pDevice->devicePixelRatioF() >= 1.5 && !m_doubleImages.empty();
    painter.drawImage(QPoint(x, y), bDense ? m_doubleImages[size_t(nIndex)] : m_images[size_t(nIndex)]);
}
