// The Qt surface and its fonts: opaque cells, clipping, characters on the cell grid whatever
// the font, UTF-8 text with wide characters and combining marks, bitmap copies and transparent
// image strips.
#include "platform/qt/QtFont.h"
#include "platform/qt/QtImageList.h"
#include "platform/qt/QtSurface.h"
#include "tests/support/CaseName.h"

#include <gtest/gtest.h>

#include <QFontInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using kxtest::PrintTo;

constexpr QRgb kCanvas = qRgb(0, 255, 0);
constexpr COLORREF kYellow = RGB(255, 255, 0);
constexpr QRgb kYellowRgb = qRgb(255, 255, 0);

LOGFONT Describe(const char* pszFace, int nHeight, int nWeight = FW_NORMAL, bool bItalic = false)
{
    LOGFONT lf;
    lf.SetFaceName(pszFace);
    lf.lfHeight = nHeight;
    lf.lfWeight = nWeight;
    lf.lfItalic = bItalic ? 1 : 0;
    lf.lfCharSet = DEFAULT_CHARSET;
    return lf;
}

// A green image with a surface drawing into it.
class CCanvas {
public:
    CCanvas(int cx, int cy) : m_image(cx, cy, QImage::Format_RGB32), m_surface(m_painter)
    {
        m_image.fill(kCanvas);
        m_painter.begin(&m_image);
    }
    QtSurface& Surface() { return m_surface; }
    QPainter& Painter() { return m_painter; }
    const QImage& Finish()
    {
        m_painter.end();
        return m_image;
    }

private:
    QImage m_image;
    QPainter m_painter;
    QtSurface m_surface;
};

bool IsInk(QRgb rgb)
{
    return qGray(rgb) < 128 && rgb != kCanvas;
}

// Whether every pixel of the rectangle satisfies the test.
template <class Pred>
bool AllPixels(const QImage& image, const QRect& rc, Pred pred)
{
    for (int y = rc.top(); y <= rc.bottom(); ++y)
        for (int x = rc.left(); x <= rc.right(); ++x)
            if (!pred(image.pixel(x, y)))
                return false;
    return true;
}

template <class Pred>
bool AnyPixel(const QImage& image, const QRect& rc, Pred pred)
{
    return !AllPixels(image, rc, [&](QRgb rgb) { return !pred(rgb); });
}

TEST(QtSurface, TextFillsEveryCellOpaquelyAndNothingBeyond)
{
    QtFont font(Describe("Courier New", -16));
    const int cx = font.CellWidth(), cy = font.CellHeight();
    CCanvas canvas(200, 60);
    canvas.Surface().SelectFont(&font);
    canvas.Surface().SetBkColor(kYellow);
    canvas.Surface().SetTextColor(RGB(0, 0, 0));
    canvas.Surface().ExtTextOut(10, 5, CRect(0, 0, 200, 60), "ab c");
    const QImage& image = canvas.Finish();

    // Inside the four cells every pixel is background or ink; the space cell is all background.
    EXPECT_TRUE(AllPixels(image, QRect(10, 5, 4 * cx, cy), [](QRgb rgb) { return rgb != kCanvas; }));
    EXPECT_TRUE(AllPixels(image, QRect(10 + 2 * cx, 5, cx, cy), [](QRgb rgb) { return rgb == kYellowRgb; }));
    EXPECT_TRUE(AnyPixel(image, QRect(10, 5, cx, cy), IsInk));
    // Nothing left of, right of, above or below the cells.
    EXPECT_TRUE(AllPixels(image, QRect(0, 0, 10, 60), [](QRgb rgb) { return rgb == kCanvas; }));
    EXPECT_TRUE(AllPixels(image, QRect(10 + 4 * cx, 0, 200 - 10 - 4 * cx, 60), [](QRgb rgb) { return rgb == kCanvas; }));
    EXPECT_TRUE(AllPixels(image, QRect(0, 0, 200, 5), [](QRgb rgb) { return rgb == kCanvas; }));
    EXPECT_TRUE(AllPixels(image, QRect(0, 5 + cy, 200, 60 - 5 - cy), [](QRgb rgb) { return rgb == kCanvas; }));
}

TEST(QtSurface, TextIsClippedToTheClipRectangle)
{
    QtFont font(Describe("Courier New", -16));
    const int cx = font.CellWidth(), cy = font.CellHeight();
    // The clip starts inside the first cell and ends in the middle of the third.
    const CRect rcClip(10 + cx / 2, 7, 10 + 2 * cx + cx / 2, 60);
    CCanvas canvas(200, 60);
    canvas.Surface().SelectFont(&font);
    canvas.Surface().SetBkColor(kYellow);
    canvas.Surface().ExtTextOut(10, 5, rcClip, "HHHH");
    const QImage& image = canvas.Finish();

    const QRect rcInside = QRectFromCRect(CRect::Intersect(rcClip, CRect(10, 5, 10 + 4 * cx, 5 + cy)));
    EXPECT_TRUE(AllPixels(image, rcInside, [](QRgb rgb) { return rgb != kCanvas; }));
    EXPECT_TRUE(AnyPixel(image, QRect(10 + cx, 7, cx, cy - 2), IsInk));
    EXPECT_TRUE(AllPixels(image, QRect(0, 0, rcClip.left, 60), [](QRgb rgb) { return rgb == kCanvas; }));
    EXPECT_TRUE(AllPixels(image, QRect(rcClip.right, 0, 200 - rcClip.right, 60), [](QRgb rgb) { return rgb == kCanvas; }));
    EXPECT_TRUE(AllPixels(image, QRect(0, 0, 200, 7), [](QRgb rgb) { return rgb == kCanvas; }));
}

struct GridCase {
    const char* name;
    const char* face;
    int height;
};

class QtSurfaceGrid : public testing::TestWithParam<GridCase> {};

// Narrow glyphs put side by side would run together in a proportional font, and a fixed-pitch
// font whose advance has a fraction would drift off the grid; each must sit in its own cell.
void ExpectEveryCharacterInItsCell(QtFont&& font)
{
    const int cx = font.CellWidth(), cy = font.CellHeight();
    constexpr int kCount = 40;
    CCanvas canvas(kCount * cx + 40, cy + 10);
    canvas.Surface().SelectFont(&font);
    canvas.Surface().SetBkColor(RGB(255, 255, 255));
    canvas.Surface().ExtTextOut(0, 0, CRect(0, 0, kCount * cx + 40, cy + 10), std::string(kCount, '|'));
    const QImage& image = canvas.Finish();

    for (int i = 0; i < kCount; ++i) {
        // The bar stands well inside its cell: its left and right columns stay clear.
        EXPECT_TRUE(AnyPixel(image, QRect(i * cx + 1, 0, cx - 2, cy), IsInk)) << "cell " << i;
        EXPECT_FALSE(AnyPixel(image, QRect(i * cx, 0, 1, cy), IsInk)) << "left edge of cell " << i;
    }
    EXPECT_TRUE(AllPixels(image, QRect(kCount * cx, 0, 40, cy + 10), [](QRgb rgb) { return rgb == kCanvas; }));
}

TEST_P(QtSurfaceGrid, EveryCharacterSitsInItsCell)
{
    const GridCase& c = GetParam();
    ExpectEveryCharacterInItsCell(QtFont(Describe(c.face, c.height)));
}

const GridCase kGridCases[] = {
    {"liberation_mono_12", "Liberation Mono", -12},
    {"dejavu_mono_13", "DejaVu Sans Mono", -13},
    {"fixedsys_default", "FixedSys", 0},
};
INSTANTIATE_TEST_SUITE_P(Fonts, QtSurfaceGrid, testing::ValuesIn(kGridCases),
                         [](const testing::TestParamInfo<GridCase>& info) { return info.param.name; });

// A description never gives a proportional font, but the window's own font may be one: its
// narrow glyphs are still centred each in its own cell.
TEST(QtSurfaceGridProportional, EveryCharacterSitsInItsCell)
{
    for (const char* pszFamily : {"Liberation Sans", "DejaVu Serif"}) {
        SCOPED_TRACE(pszFamily);
        QFont proportional{QString::fromLatin1(pszFamily)};
        proportional.setPixelSize(14);
        ASSERT_FALSE(QFontInfo(proportional).fixedPitch()) << QFontInfo(proportional).family().toStdString();
        ExpectEveryCharacterInItsCell(QtFont(proportional));
    }
}

// Text is UTF-8: "éü§" shows those characters, one cell each, as drawn straight from their
// code points; a byte that is no UTF-8 sequence shows as its Latin-1 character.
TEST(QtSurface, CharactersOfUtf8AndStrayBytesAsLatin1)
{
    QtFont font(Describe("DejaVu Sans Mono", -16));
    CCanvas direct(100, 30);
    direct.Painter().fillRect(QRect(0, 0, 3 * font.CellWidth(), font.CellHeight()), Qt::white);
    direct.Painter().setFont(font.Font());
    direct.Painter().setPen(Qt::black);
    direct.Painter().drawText(QPoint(0, font.Ascent()), QString(QChar(0xE9)) + QChar(0xFC) + QChar(0xA7));
    const QImage imageDirect = direct.Finish();

    for (const char* pszText : {"\xC3\xA9\xC3\xBC\xC2\xA7", "\xE9\xFC\xA7"}) {
        CCanvas canvas(100, 30);
        canvas.Surface().SelectFont(&font);
        canvas.Surface().ExtTextOut(0, 0, CRect(0, 0, 100, 30), pszText);
        EXPECT_EQ(canvas.Finish(), imageDirect) << pszText;
    }
    CCanvas chars(100, 30);
    chars.Surface().SelectFont(&font);
    chars.Surface().ExtTextOut(0, 0, CRect(0, 0, 100, 30), "e");
    EXPECT_NE(imageDirect.copy(0, 0, font.CellWidth(), font.CellHeight()),
              chars.Finish().copy(0, 0, font.CellWidth(), font.CellHeight()));
}

// The image of one cell row of text drawn at x = 0 on a white background.
QImage DrawnText(QtFont& font, std::string_view text, int nCells = 6)
{
    CCanvas canvas(nCells * font.CellWidth(), font.CellHeight());
    canvas.Surface().SelectFont(&font);
    canvas.Surface().SetBkColor(RGB(255, 255, 255));
    canvas.Surface().ExtTextOut(0, 0, CRect(0, 0, nCells * font.CellWidth(), font.CellHeight()), text);
    return canvas.Finish();
}

// 日 takes two cells and comes from the set-up's fallback face (the text font has no kanji):
// ink in both of its cells, unlike the font's missing-glyph box, and the character after it
// two cells on; the cells filled are those of the characters.
TEST(QtSurface, WideCharacterTakesTwoCellsWithItsOwnGlyph)
{
    QtFont font(Describe("Courier New", -16));
    const int cx = font.CellWidth(), cy = font.CellHeight();
    ASSERT_TRUE(font.GlyphFor(U'日').bFound) << "no installed face has 日 (tools/debian-packages.txt)";

    const QImage wide = DrawnText(font, "a日b");
    const QImage b = DrawnText(font, "b");
    EXPECT_EQ(wide.copy(3 * cx, 0, cx, cy), b.copy(0, 0, cx, cy)) << "b in cell 3";
    EXPECT_TRUE(AnyPixel(wide, QRect(cx, 0, cx, cy), IsInk));
    EXPECT_TRUE(AnyPixel(wide, QRect(2 * cx, 0, cx, cy), IsInk));
    EXPECT_TRUE(AllPixels(wide, QRect(4 * cx, 0, 2 * cx, cy), [](QRgb rgb) { return rgb == kCanvas; }));
    // Two wide characters differ: neither is the missing-glyph box.
    EXPECT_NE(DrawnText(font, "日"), DrawnText(font, "本"));
    // A code point that no face has still fills its cell with the missing glyph.
    EXPECT_FALSE(font.GlyphFor(0x10FFFD).bFound);
    EXPECT_TRUE(AnyPixel(DrawnText(font, "\xF4\x8F\xBF\xBD"), QRect(0, 0, cx, cy), IsInk));
}

// A combining mark takes no cell: "e" with an acute is one cell, the next character in the
// second, and the mark shows over its base.
TEST(QtSurface, CombiningMarkStandsOnItsBase)
{
    QtFont font(Describe("DejaVu Sans Mono", -16));
    const int cx = font.CellWidth(), cy = font.CellHeight();
    const QImage marked = DrawnText(font, "e\xCC\x81x");
    const QImage plain = DrawnText(font, "ex");
    EXPECT_EQ(marked.copy(cx, 0, cx, cy), plain.copy(cx, 0, cx, cy)) << "x in cell 1";
    EXPECT_NE(marked.copy(0, 0, cx, cy), plain.copy(0, 0, cx, cy)) << "the accent shows";
    EXPECT_TRUE(AllPixels(marked, QRect(2 * cx, 0, 4 * cx, cy), [](QRgb rgb) { return rgb == kCanvas; }));
}

// Clipped to the cells right of a wide character, the text after it is drawn where it would be
// unclipped.
TEST(QtSurface, ClipPastWideCharactersKeepsTheGrid)
{
    QtFont font(Describe("Courier New", -16));
    const int cx = font.CellWidth(), cy = font.CellHeight();
    CCanvas canvas(8 * cx, cy);
    canvas.Surface().SelectFont(&font);
    canvas.Surface().SetBkColor(RGB(255, 255, 255));
    canvas.Surface().ExtTextOut(0, 0, CRect(4 * cx, 0, 8 * cx, cy), "日本xy");
    const QImage clipped = canvas.Finish();
    const QImage whole = DrawnText(font, "日本xy", 8);
    EXPECT_EQ(clipped.copy(4 * cx, 0, 2 * cx, cy), whole.copy(4 * cx, 0, 2 * cx, cy));
    EXPECT_TRUE(AllPixels(clipped, QRect(0, 0, 4 * cx, cy), [](QRgb rgb) { return rgb == kCanvas; }));
}

// A byte without a glyph of its own (a control character) still shows, as the font's
// missing-glyph box, in its own cell.
TEST(QtSurface, ControlCharacterShowsInItsCell)
{
    QtFont font(Describe("Courier New", -16));
    const int cx = font.CellWidth(), cy = font.CellHeight();
    CCanvas canvas(100, 30);
    canvas.Surface().SelectFont(&font);
    canvas.Surface().ExtTextOut(0, 0, CRect(0, 0, 100, 30), std::string("a\x1A", 2) + std::string(1, '\0') + "b");
    const QImage& image = canvas.Finish();
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(AnyPixel(image, QRect(i * cx + 1, 0, cx - 2, cy), IsInk)) << "cell " << i;
}

TEST(QtSurface, TextWithoutSelectedFontUsesTheDesktopFont)
{
    const QtFont desktop(QGuiApplication::font());
    CCanvas canvas(200, 40);
    canvas.Surface().SetBkColor(kYellow);
    canvas.Surface().ExtTextOut(0, 0, CRect(0, 0, 200, 40), "ab");
    const QImage& image = canvas.Finish();
    EXPECT_TRUE(AllPixels(image, QRect(0, 0, 2 * desktop.CellWidth(), desktop.CellHeight()),
                          [](QRgb rgb) { return rgb != kCanvas; }));
    EXPECT_EQ(image.pixel(2 * desktop.CellWidth(), 0), kCanvas);
}

TEST(QtSurface, BitmapIsCopiedPixelForPixel)
{
    QtBitmap bitmap(30, 10);
    EXPECT_EQ(bitmap.GetSize(), CSize(30, 10));
    bitmap.Surface().FillSolidRect(CRect(0, 0, 30, 10), RGB(255, 0, 0));
    bitmap.Surface().FillSolidRect(CRect(5, 2, 15, 6), RGB(0, 0, 255));
    CCanvas canvas(60, 30);
    canvas.Surface().DrawBitmap(7, 3, bitmap);
    const QImage& image = canvas.Finish();

    EXPECT_EQ(image.pixel(7, 3), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(36, 12), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(12, 5), qRgb(0, 0, 255));
    EXPECT_EQ(image.pixel(21, 8), qRgb(0, 0, 255));
    EXPECT_EQ(image.pixel(22, 8), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(6, 3), kCanvas);
    EXPECT_EQ(image.pixel(37, 3), kCanvas);
    EXPECT_EQ(image.pixel(7, 13), kCanvas);
}

TEST(QtImageList, StripIsCutIntoImagesDrawnWithoutTheMaskColour)
{
    // Three 16 × 16 images (the last one partial) in red, blue and a cut-off third; a white
    // frame around each, which is the mask colour.
    QImage strip(40, 16, QImage::Format_RGB32);
    strip.fill(Qt::white);
    QPainter painter(&strip);
    painter.fillRect(QRect(2, 2, 12, 12), QColor(255, 0, 0));
    painter.fillRect(QRect(18, 2, 12, 12), QColor(0, 0, 255));
    painter.fillRect(QRect(34, 2, 6, 12), QColor(0, 0, 0));
    painter.end();

    QtImageList images(strip, 16, RGB(255, 255, 255));
    ASSERT_EQ(images.GetImageCount(), 2);

    CCanvas canvas(40, 40);
    images.Draw(canvas.Surface(), 1, 10, 20);
    images.Draw(canvas.Surface(), 2, 0, 0);
    images.Draw(canvas.Surface(), -1, 0, 0);
    const QImage& image = canvas.Finish();
    EXPECT_EQ(image.pixel(12, 22), qRgb(0, 0, 255));
    EXPECT_EQ(image.pixel(23, 33), qRgb(0, 0, 255));
    // The white frame is transparent, and the indexes without an image drew nothing.
    EXPECT_EQ(image.pixel(10, 20), kCanvas);
    EXPECT_EQ(image.pixel(25, 35), kCanvas);
    EXPECT_EQ(image.pixel(3, 3), kCanvas);
}

TEST(QtImageList, NullStripHasNoImages)
{
    QtImageList images(QImage(), 16, RGB(255, 255, 255));
    EXPECT_EQ(images.GetImageCount(), 0);
    CCanvas canvas(20, 20);
    images.Draw(canvas.Surface(), 0, 0, 0);
    EXPECT_EQ(canvas.Finish().pixel(8, 8), kCanvas);
}

namespace {

// Two 4 x 4 images, plain red and plain blue, with white (the mask) between them; and their
// double-size twins, 8 x 8 each, split into a green left half and a yellow right half, which
// no scaling of the small ones could give.
QImage SmallStrip()
{
    QImage strip(8, 4, QImage::Format_RGB32);
    strip.fill(Qt::white);
    QPainter painter(&strip);
    painter.fillRect(QRect(0, 0, 4, 4), QColor(255, 0, 0));
    painter.fillRect(QRect(4, 0, 3, 4), QColor(0, 0, 255));
    return strip;
}

QImage DoubleStrip(int nImages)
{
    QImage strip(8 * nImages, 8, QImage::Format_RGB32);
    QPainter painter(&strip);
    for (int i = 0; i < nImages; ++i) {
        painter.fillRect(QRect(8 * i, 0, 4, 8), QColor(0, 255, 0));
        painter.fillRect(QRect(8 * i + 4, 0, 4, 8), QColor(255, 255, 0));
    }
    return strip;
}

// Image nIndex drawn at (2, 1) on a bitmap of 10 x 6 units in the given density.
QImage DrawnAt(QtImageList& images, int nIndex, qreal dRatio)
{
    QtBitmap bitmap(10, 6, dRatio);
    images.Draw(bitmap.Surface(), nIndex, 2, 1);
    return bitmap.Image();
}

}  // namespace

TEST(QtImageList, DenseSurfacesGetTheDoubleSizeImagesAtTheSamePlace)
{
    QtImageList images(SmallStrip(), 4, RGB(255, 255, 255), DoubleStrip(2));
    ASSERT_EQ(images.GetImageCount(), 2);
    const QRgb kGreen = qRgb(0, 255, 0), kYellow = qRgb(255, 255, 0), kBlack = qRgb(0, 0, 0);

    // Twice the density: the 8 x 8 image, every pixel its own, covering units (2, 1) to (6, 5).
    const QImage dense = DrawnAt(images, 1, 2.0);
    ASSERT_EQ(dense.size(), QSize(20, 12));
    EXPECT_EQ(dense.pixel(4, 2), kGreen);
    EXPECT_EQ(dense.pixel(7, 9), kGreen);
    EXPECT_EQ(dense.pixel(8, 2), kYellow);
    EXPECT_EQ(dense.pixel(11, 9), kYellow);
    EXPECT_EQ(dense.pixel(3, 2), kBlack);
    EXPECT_EQ(dense.pixel(12, 9), kBlack);
    EXPECT_EQ(dense.pixel(4, 10), kBlack);

    // One to one: the small image, whose white column is left out.
    const QImage plain = DrawnAt(images, 1, 1.0);
    EXPECT_EQ(plain.pixel(2, 1), qRgb(0, 0, 255));
    EXPECT_EQ(plain.pixel(4, 4), qRgb(0, 0, 255));
    EXPECT_EQ(plain.pixel(5, 1), kBlack);

    // Only a little denser: the small image, scaled, is the nearer one.
    const QImage slightly = DrawnAt(images, 0, 1.25);
    EXPECT_EQ(slightly.pixel(3, 2), qRgb(255, 0, 0));
    EXPECT_EQ(slightly.pixel(6, 5), qRgb(255, 0, 0));
}

TEST(QtImageList, DoubleStripThatDoesNotMatchIsLeftUnused)
{
    // One double image for two small ones: which small image it would stand for is unknown.
    QtImageList images(SmallStrip(), 4, RGB(255, 255, 255), DoubleStrip(1));
    ASSERT_EQ(images.GetImageCount(), 2);
    const QImage dense = DrawnAt(images, 0, 2.0);
    EXPECT_EQ(dense.pixel(4, 2), qRgb(255, 0, 0));
    EXPECT_EQ(dense.pixel(11, 9), qRgb(255, 0, 0));
    EXPECT_EQ(dense.pixel(12, 10), qRgb(0, 0, 0));
}

struct FontCase {
    const char* name;
    LOGFONT lf;
};

class QtFontHeights : public testing::TestWithParam<FontCase> {};

TEST_P(QtFontHeights, HeightFollowsTheDescription)
{
    const LOGFONT& lf = GetParam().lf;
    QtFont font(lf);
    const QFontInfo info(font.Font());
    EXPECT_TRUE(info.fixedPitch()) << info.family().toStdString();
    EXPECT_EQ(font.CellWidth(), QFontMetrics(font.Font()).horizontalAdvance(QLatin1Char('X')));
    if (lf.lfHeight < 0) {
        EXPECT_EQ(info.pixelSize(), -lf.lfHeight);
    } else if (lf.lfHeight > 0) {
        // The largest font whose cell fits the height.
        EXPECT_LE(font.CellHeight(), lf.lfHeight);
        QFont larger = font.Font();
        larger.setPixelSize(info.pixelSize() + 1);
        EXPECT_GT(QFontMetrics(larger).height(), lf.lfHeight);
    } else {
        EXPECT_EQ(font.Font().pointSizeF(), QGuiApplication::font().pointSizeF());
    }
}

const FontCase kFontCases[] = {
    {"courier_char_height_16", Describe("Courier New", -16)},
    {"courier_char_height_11", Describe("Courier New", -11)},
    {"courier_cell_height_20", Describe("Courier New", 20)},
    {"courier_cell_height_15", Describe("Courier New", 15)},
    {"fixedsys_default_size", Describe("FixedSys", 0)},
    {"fixedsys_cell_height_18", Describe("FixedSys", 18)},
    {"no_face_name", Describe("", -14)},
};
INSTANTIATE_TEST_SUITE_P(Descriptions, QtFontHeights, testing::ValuesIn(kFontCases),
                         [](const testing::TestParamInfo<FontCase>& info) { return info.param.name; });

// The family rule on a made-up font database, so that what this machine has installed plays no
// part: which names stay, and the order of the fallbacks.
struct FamilyCase {
    const char* name;
    const char* face;
    std::vector<std::string> installedFixed;  // families installed and reported fixed pitch
    const char* expected;
};

class FixedPitchFamily : public testing::TestWithParam<FamilyCase> {};

TEST_P(FixedPitchFamily, FollowsThePreferenceList)
{
    const FamilyCase& c = GetParam();
    const auto isInstalledFixedPitch = [&](const QString& family) {
        return std::find(c.installedFixed.begin(), c.installedFixed.end(), family.toStdString()) !=
               c.installedFixed.end();
    };
    EXPECT_EQ(FixedPitchFamilyFor(QString::fromLatin1(c.face), isInstalledFixedPitch, QStringLiteral("System Mono"))
                  .toStdString(),
              c.expected);
}

const std::vector<std::string> kBoth = {"Liberation Mono", "DejaVu Sans Mono", "Courier New", "FixedSys", "Hack"};
const FamilyCase kFamilyCases[] = {
    // The editor's own names never stay, even where a font of that name is installed.
    {"courier_new", "Courier New", kBoth, "Liberation Mono"},
    {"fixedsys", "FixedSys", kBoth, "Liberation Mono"},
    {"fixedsys_any_case", "fixedsys", kBoth, "Liberation Mono"},
    {"no_face", "", kBoth, "Liberation Mono"},
    {"courier_new_without_liberation", "Courier New", {"DejaVu Sans Mono"}, "DejaVu Sans Mono"},
    {"courier_new_without_either", "Courier New", {"Hack"}, "System Mono"},
    // A fixed-pitch face the user chose stays.
    {"chosen_fixed_face", "Hack", kBoth, "Hack"},
    {"chosen_dejavu", "DejaVu Sans Mono", kBoth, "DejaVu Sans Mono"},
    // Missing, or installed but not fixed pitch (as Qt reports "Noto Sans Mono"): the list.
    {"missing_face", "Nowhere Mono", kBoth, "Liberation Mono"},
    {"proportional_face", "Noto Sans Mono", {"DejaVu Sans Mono"}, "DejaVu Sans Mono"},
    {"nothing_installed", "Hack", {}, "System Mono"},
};
INSTANTIATE_TEST_SUITE_P(Faces, FixedPitchFamily, testing::ValuesIn(kFamilyCases),
                         [](const testing::TestParamInfo<FamilyCase>& info) { return info.param.name; });

// Through the real font database, with the fonts the set-up installs: the editor's names and a
// proportional face come out as Liberation Mono, a chosen fixed-pitch face as itself.
TEST(QtFont, DescriptionsResolveToAnInstalledFixedPitchFamily)
{
    for (const char* pszFace : {"Courier New", "FixedSys", "", "Liberation Sans", "Nowhere Mono"}) {
        const QFontInfo info(QtFont(Describe(pszFace, -14)).Font());
        EXPECT_EQ(info.family().toStdString(), "Liberation Mono") << "face \"" << pszFace << '"';
        EXPECT_TRUE(info.fixedPitch()) << "face \"" << pszFace << '"';
    }
    EXPECT_EQ(QFontInfo(QtFont(Describe("DejaVu Sans Mono", -14)).Font()).family().toStdString(), "DejaVu Sans Mono");
}

TEST(QtFont, WeightAndItalicReachTheFont)
{
    const QFontInfo bold(QtFont(Describe("Courier New", -16, FW_BOLD)).Font());
    EXPECT_TRUE(bold.bold());
    EXPECT_FALSE(bold.italic());
    const QFontInfo italic(QtFont(Describe("Courier New", -16, FW_NORMAL, true)).Font());
    EXPECT_TRUE(italic.italic());
    EXPECT_FALSE(italic.bold());
    const QFontInfo unset(QtFont(Describe("Courier New", -16, 0)).Font());
    EXPECT_FALSE(unset.bold());
}

// The styles of one face keep the same cell, so that bold and italic runs stay on the grid.
TEST(QtFont, StylesOfOneFaceShareTheCell)
{
    const QtFont normal(Describe("Courier New", -15));
    const QtFont bold(Describe("Courier New", -15, FW_BOLD));
    const QtFont italic(Describe("Courier New", -15, FW_NORMAL, true));
    EXPECT_EQ(bold.CellWidth(), normal.CellWidth());
    EXPECT_EQ(italic.CellWidth(), normal.CellWidth());
    EXPECT_EQ(bold.CellHeight(), normal.CellHeight());
}

}  // namespace
