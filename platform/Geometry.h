// Value types for positions and areas shared by every layer: points, sizes and rectangles.
#pragma once

#include <algorithm>

// A text position has x = character index within the line and y = line index; a pixel
// position has x to the right and y downwards.
struct CPoint {
    int x = 0;
    int y = 0;

    constexpr CPoint() = default;
    constexpr CPoint(int nX, int nY) : x(nX), y(nY) {}

    friend constexpr bool operator==(const CPoint&, const CPoint&) = default;
};

// Text-position order: by line, then by character.
constexpr bool IsBefore(const CPoint& p, const CPoint& q)
{
    return p.y < q.y || (p.y == q.y && p.x < q.x);
}

struct CSize {
    int cx = 0;
    int cy = 0;

    constexpr CSize() = default;
    constexpr CSize(int nCx, int nCy) : cx(nCx), cy(nCy) {}

    friend constexpr bool operator==(const CSize&, const CSize&) = default;
};

// A rectangle with exclusive right and bottom edges.
struct CRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    constexpr CRect() = default;
    constexpr CRect(int l, int t, int r, int b) : left(l), top(t), right(r), bottom(b) {}

    constexpr int Width() const { return right - left; }
    constexpr int Height() const { return bottom - top; }
    constexpr bool IsRectEmpty() const { return right <= left || bottom <= top; }
    constexpr void OffsetRect(int dx, int dy)
    {
        left += dx;
        right += dx;
        top += dy;
        bottom += dy;
    }
    // The overlap of two rectangles; empty (all zero) when they do not overlap.
    static constexpr CRect Intersect(const CRect& a, const CRect& b)
    {
        CRect r(std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                std::min(a.bottom, b.bottom));
        return r.IsRectEmpty() ? CRect() : r;
    }

    friend constexpr bool operator==(const CRect&, const CRect&) = default;
};
