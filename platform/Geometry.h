// Value types for positions shared by every layer: a point is a text position or a pixel.
#pragma once

// A text position has x = character index within the line and y = line index.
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
