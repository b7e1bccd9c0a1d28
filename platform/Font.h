// Font descriptions and font objects. Fonts are made by the window (platform/Window.h).
#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>

constexpr int FW_NORMAL = 400;
constexpr int FW_BOLD = 700;
constexpr uint8_t DEFAULT_CHARSET = 1;
constexpr int LF_FACESIZE = 32;

// A font description. Height: negative asks for that character height in pixels, positive for
// that cell height, 0 for the default size.
struct LOGFONT {
    int32_t lfHeight = 0;
    int32_t lfWidth = 0;
    int32_t lfEscapement = 0;
    int32_t lfOrientation = 0;
    int32_t lfWeight = 0;
    uint8_t lfItalic = 0;
    uint8_t lfUnderline = 0;
    uint8_t lfStrikeOut = 0;
    uint8_t lfCharSet = 0;
    uint8_t lfOutPrecision = 0;
    uint8_t lfClipPrecision = 0;
    uint8_t lfQuality = 0;
    uint8_t lfPitchAndFamily = 0;
    char lfFaceName[LF_FACESIZE] = {};

    // Sets the face name, cut to the 31 characters the field holds.
    void SetFaceName(std::string_view name)
    {
        const size_t n = name.size() < size_t(LF_FACESIZE - 1) ? name.size() : size_t(LF_FACESIZE - 1);
        std::memset(lfFaceName, 0, sizeof lfFaceName);
        std::memcpy(lfFaceName, name.data(), n);
    }
};

// A font made from a description; drawn with through a surface (platform/Surface.h).
class CFont {
public:
    virtual ~CFont() = default;
};
