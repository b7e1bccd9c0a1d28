// The font setting that new documents draw with and Set Font stores: its section and entries,
// and the sizes it may hold.
#pragma once

inline constexpr const char* kFontSection = "Default Font";
inline constexpr const char* kFontFaceEntry = "FaceName";
inline constexpr const char* kFontSizeEntry = "Size";
// The size is in tenths of a point. Its tenth becomes the cell height in pixels, so the
// largest, 163.8 points, still puts a few lines in a window; a size outside the range (a
// negative one draws a few pixels high, a huge one overflows the font metrics and draws empty
// boxes) is taken as not set.
inline constexpr int kFontSizeMin = 1;
inline constexpr int kFontSizeMax = 1638;
