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
    QtImageList(const QImage& strip, int nWidth, COLORREF clrMask);

    int GetImageCount() const override { return int(m_images.size()); }
    // Draws on Qt surfaces only; other surfaces have no pixels to draw into.
    void Draw(CSurface& surface, int nIndex, int x, int y) override;

private:
    std::vector<QImage> m_images;
};
