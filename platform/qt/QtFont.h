// Fonts of the Qt layer: a LOGFONT description resolved to a QFont, with the character cell
// that the surfaces place every character on and the font's glyph for every byte.
#pragma once

#include "platform/Font.h"

#include <QFont>
#include <QRawFont>

#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <unordered_map>

// The family the text of a face name is drawn in. A face the user chose that is installed and
// fixed pitch stays. The editor's own names ("Courier New", "FixedSys", no name) and any face
// that is missing or proportional become the first installed fixed-pitch family of a fixed
// list, "Liberation Mono" (Courier New's metrics) then "DejaVu Sans Mono", and failing both
// the desktop's monospace family (systemFixed), so that the text never takes whatever
// fontconfig would substitute, which may be proportional.
QString FixedPitchFamilyFor(const QString& face, const std::function<bool(const QString&)>& isInstalledFixedPitch,
                            const QString& systemFixed);
// The same, asking Qt's font database.
QString FixedPitchFamilyFor(const QString& face);

// The QFont for a description. A negative height asks for that character (em) height in
// pixels, a positive one for that cell (line) height, 0 for the desktop's default size. The
// family is the one FixedPitchFamilyFor gives for the face.
QFont QFontFromLogFont(const LOGFONT& lf);

class QtFont : public CFont {
public:
    explicit QtFont(const LOGFONT& lf);
    // A font that was not made from a description (the window's own font).
    explicit QtFont(const QFont& font);

    const QFont& Font() const { return m_font; }
    // The cell every character is drawn in: the advance of "X" and the line height.
    int CellWidth() const { return m_nCellWidth; }
    int CellHeight() const { return m_nCellHeight; }
    int Ascent() const { return m_nAscent; }
    // Tells fonts apart even when a new font takes the address of a deleted one.
    uint64_t Serial() const { return m_nSerial; }

    // The font's own glyphs for the 256 byte values, so that text goes to the screen without
    // being laid out again on every paint: the glyph of a byte (the font's "missing" glyph
    // where it has none), and where in its cell it starts. Invalid when the font cannot give
    // its glyphs; text is then laid out character by character.
    const QRawFont& RawFont() const { return m_rawFont; }
    quint32 GlyphOf(unsigned char ch) const { return m_aGlyphs[ch]; }
    int GlyphOffsetOf(unsigned char ch) const { return m_aGlyphOffsets[ch]; }

    // The glyph of a code point from U+0100 on: from this font when it has one, else from the
    // font that Qt's fallback finds for it (a CJK face for 日), so that wide characters are
    // drawn. Looked up once per code point and kept. Without any font that has it: this
    // font's missing glyph, bFound false.
    struct CodeGlyph {
        QRawFont rawFont;
        quint32 nGlyph = 0;
        qreal advance = 0;
        bool bFound = false;
    };
    const CodeGlyph& GlyphFor(char32_t cp) const;

private:
    void Measure();
    void MapGlyphs();

    QFont m_font;
    int m_nCellWidth = 1;
    int m_nCellHeight = 1;
    int m_nAscent = 0;
    uint64_t m_nSerial = 0;
    QRawFont m_rawFont;
    std::array<quint32, 256> m_aGlyphs{};
    std::array<int, 256> m_aGlyphOffsets{};
    mutable std::unordered_map<char32_t, CodeGlyph> m_codeGlyphs;
};
