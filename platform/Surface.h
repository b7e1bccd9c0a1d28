// Drawing operations the views use. Qt: platform/qt/QtSurface.cpp; tests: tests/support/FakePlatform.h.
#pragma once

#include "platform/Color.h"
#include "platform/Font.h"
#include "platform/Geometry.h"

#include <string_view>

class CBitmap;

class CSurface {
public:
    virtual ~CSurface() = default;

    virtual void FillSolidRect(const CRect& rc, COLORREF clr) = 0;
    // Returns the previous colour.
    virtual COLORREF SetBkColor(COLORREF clr) = 0;
    virtual COLORREF SetTextColor(COLORREF clr) = 0;
    virtual COLORREF GetBkColor() const = 0;
    virtual COLORREF GetTextColor() const = 0;
    // Returns the previously selected font (null when none was).
    virtual CFont* SelectFont(CFont* pFont) = 0;
    // Text output with its top-left corner at (x, y), clipped to rcClip; every character cell
    // is painted opaquely in the background colour first. The text is UTF-8 (the view maps an
    // 8-bit document's bytes as Latin-1); each character takes utf8::CellsOf cells.
    virtual void ExtTextOut(int x, int y, const CRect& rcClip, std::string_view text) = 0;
    // Copies a whole bitmap with its top-left corner at (x, y).
    virtual void DrawBitmap(int x, int y, const CBitmap& bitmap) = 0;
    // The bounding box of what this drawing can change (the region being painted); false when
    // that is the whole surface. Drawing outside it changes no pixel.
    virtual bool GetClipBox(CRect& rc) const
    {
        (void)rc;
        return false;
    }
};

// An off-screen image; drawing into it goes through its own surface.
class CBitmap {
public:
    virtual ~CBitmap() = default;
    virtual CSize GetSize() const = 0;
    virtual CSurface& Surface() = 0;
};

// A strip of same-sized images drawn transparently (the margin icons).
class CImageList {
public:
    virtual ~CImageList() = default;
    virtual int GetImageCount() const = 0;
    // Draws image nIndex with its top-left corner at (x, y); an index without an image draws
    // nothing.
    virtual void Draw(CSurface& surface, int nIndex, int x, int y) = 0;
};
