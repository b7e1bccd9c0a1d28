// LOGFONT descriptions resolved through Qt's font database, and the cell metrics of a font.
#include "platform/qt/QtFont.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QGlyphRun>
#include <QGuiApplication>
#include <QString>
#include <QTextLayout>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>

namespace {

uint64_t NextSerial()
{
    static std::atomic<uint64_t> nNext{1};
    return nNext++;
}

}  // namespace

QString FixedPitchFamilyFor(const QString& face, const std::function<bool(const QString&)>& isInstalledFixedPitch,
                            const QString& systemFixed)
{
    // The names the editor itself puts in its settings: stand-ins for "a fixed-pitch font",
    // whatever fontconfig happens to alias them to on this desktop.
    const bool bEditorDefault = face.isEmpty() || face.compare(QLatin1String("Courier New"), Qt::CaseInsensitive) == 0 ||
                                face.compare(QLatin1String("FixedSys"), Qt::CaseInsensitive) == 0;
    if (!bEditorDefault && isInstalledFixedPitch(face))
        return face;
    for (const char* pszPreferred : {"Liberation Mono", "DejaVu Sans Mono"}) {
        const QString preferred = QString::fromLatin1(pszPreferred);
        if (isInstalledFixedPitch(preferred))
            return preferred;
    }
    return systemFixed;
}

QString FixedPitchFamilyFor(const QString& face)
{
    return FixedPitchFamilyFor(
        face,
        [](const QString& family) { return QFontDatabase::hasFamily(family) && QFontDatabase::isFixedPitch(family); },
        QFontDatabase::systemFont(QFontDatabase::FixedFont).family());
}

QFont QFontFromLogFont(const LOGFONT& lf)
{
    const size_t nFace = strnlen(lf.lfFaceName, sizeof lf.lfFaceName);
    const QString face = QString::fromLatin1(lf.lfFaceName, qsizetype(nFace));

    QFont font(FixedPitchFamilyFor(face));
    // Should even the desktop's monospace family be missing, fontconfig still looks for a
    // fixed-pitch one.
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    // Full hinting snaps stems and advances to whole pixels, as the character grid wants.
    font.setHintingPreference(QFont::PreferFullHinting);
    font.setKerning(false);
    if (lf.lfWeight > 0)
        font.setWeight(QFont::Weight(std::clamp(int(lf.lfWeight), 1, 1000)));
    font.setItalic(lf.lfItalic != 0);
    font.setUnderline(lf.lfUnderline != 0);
    font.setStrikeOut(lf.lfStrikeOut != 0);

    if (lf.lfHeight < 0) {
        font.setPixelSize(-lf.lfHeight);
    } else if (lf.lfHeight > 0) {
        // The largest character size whose cell still fits the height asked for.
        int nPixels = lf.lfHeight;
        font.setPixelSize(nPixels);
        while (nPixels > 1 && QFontMetrics(font).height() > lf.lfHeight)
            font.setPixelSize(--nPixels);
    } else {
        const QFont desktop = QGuiApplication::font();
        if (desktop.pointSizeF() > 0)
            font.setPointSizeF(desktop.pointSizeF());
        else
            font.setPixelSize(std::max(desktop.pixelSize(), 1));
    }
    return font;
}

QtFont::QtFont(const LOGFONT& lf) : m_font(QFontFromLogFont(lf)), m_nSerial(NextSerial())
{
    Measure();
    MapGlyphs();
}

QtFont::QtFont(const QFont& font) : m_font(font), m_nSerial(NextSerial())
{
    Measure();
    MapGlyphs();
}

void QtFont::Measure()
{
    const QFontMetrics metrics(m_font);
    m_nCellWidth = std::max(metrics.horizontalAdvance(QLatin1Char('X')), 1);
    m_nCellHeight = std::max(metrics.height(), 1);
    m_nAscent = metrics.ascent();
}

void QtFont::MapGlyphs()
{
    m_rawFont = QRawFont::fromFont(m_font);
    if (!m_rawFont.isValid())
        return;
    QString all;
    for (int c = 0; c < 256; ++c)
        all += QChar(c);
    int nGlyphs = 256;
    if (!m_rawFont.glyphIndexesForChars(all.constData(), 256, m_aGlyphs.data(), &nGlyphs) || nGlyphs != 256) {
        m_rawFont = QRawFont();
        m_aGlyphs.fill(0);
        return;
    }
    const QList<QPointF> advances =
        m_rawFont.advancesForGlyphIndexes(QList<quint32>(m_aGlyphs.begin(), m_aGlyphs.end()));
    for (int c = 0; c < 256; ++c) {
        // A glyph narrower or wider than the cell (a proportional font) is centred in it; the
        // glyphs of a fixed-pitch font fill it.
        const qreal advance = c < advances.size() ? advances[c].x() : m_nCellWidth;
        m_aGlyphOffsets[size_t(c)] = int(std::floor((m_nCellWidth - advance) / 2 + 0.5));
    }
}

const QtFont::CodeGlyph& QtFont::GlyphFor(char32_t cp) const
{
    if (auto it = m_codeGlyphs.find(cp); it != m_codeGlyphs.end())
        return it->second;
    CodeGlyph glyph;
    glyph.rawFont = m_rawFont;
    // A one-character layout goes through Qt's font fallback, which asks fontconfig for a face
    // that has the character when this one has not.
    const char32_t ucs4[1] = {cp};
    QTextLayout layout(QString::fromUcs4(ucs4, 1), m_font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    for (const QGlyphRun& run : layout.glyphRuns()) {
        const QList<quint32> indexes = run.glyphIndexes();
        if (indexes.isEmpty() || indexes[0] == 0 || !run.rawFont().isValid())
            continue;
        glyph.rawFont = run.rawFont();
        glyph.nGlyph = indexes[0];
        const QList<QPointF> advances = glyph.rawFont.advancesForGlyphIndexes(QList<quint32>{glyph.nGlyph});
        glyph.advance = advances.isEmpty() ? 0 : advances[0].x();
        glyph.bFound = true;
        break;
    }
    return m_codeGlyphs.emplace(cp, std::move(glyph)).first->second;
}
