// Image strips cut into same-sized images and drawn transparently (the margin icons).
#pragma once

#include "platform/Color.h"
#include "platform/Surface.h"

#include <QImage>

#include <vector>

class QtImageList : public CImageList {
public:
    // Cuts the strip into images nWidth pixels wide (a last partial image is dropped); pixels
    // of the mask colour become transparent. A null strip gives a list without images.
    // doubleStrip, when given, holds the same images drawn at twice the size for screens of
    // twice the density: it is used in their place when it has as many.
    QtImageList(const QImage& strip, int nWidth, COLORREF clrMask, const QImage& doubleStrip = QImage());

    int GetImageCount() const override { return int(m_images.size()); }
    // Draws on Qt surfaces only; other surfaces have no pixels to draw into. The image covers
    // nWidth units from (x, y) whatever the surface's density; on a denser one it is the
    // double-size image where there is one.
    void Draw(CSurface& surface, int nIndex, int x, int y) override;

private:
    std::vector<QImage> m_images;
    // Empty, or one for each of m_images, with a device pixel ratio of 2.
    std::vector<QImage> m_doubleImages;
};
