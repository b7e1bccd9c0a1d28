// The program's images as the Qt layer hands them out: the margin icons cut from their strip,
// the margin cursor, the toolbar pictures and the two icons. The checks look at pixels, so that
// a missing, misplaced or redrawn-wrong image fails here and not only on screen.
#include "platform/qt/QtImageList.h"
#include "platform/qt/QtResources.h"
#include "platform/qt/QtSurface.h"
#include "platform/qt/ViewHost.h"
#include "res/Resource.h"
#include "res/Toolbar.h"

#include <gtest/gtest.h>

#include <QCursor>
#include <QImage>
#include <QPainter>
#include <QPixmap>

#include <cstdlib>
#include <memory>
#include <set>
#include <vector>

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr int kIconCount = 14;

// The margin icons as the view gets them: through its window, cut 16 wide, white left out.
std::unique_ptr<CImageList> MarginIcons()
{
    ViewHost host(std::make_unique<CView>());
    return host.CreateImageList(IDB_MARGIN_ICONS, 16, kWhite);
}

// What Draw puts on a transparent canvas of the given size at (x, y).
QImage DrawIcon(CImageList& icons, int nIndex, QSize size = QSize(16, 16), QPoint at = QPoint(0, 0))
{
    QImage canvas(size, QImage::Format_ARGB32);
    canvas.fill(Qt::transparent);
    {
        QPainter painter(&canvas);
        QtSurface surface(painter);
        icons.Draw(surface, nIndex, at.x(), at.y());
    }
    return canvas;
}

bool IsOpaque(const QImage& image, int x, int y)
{
    return qAlpha(image.pixel(x, y)) == 255;
}

int CountPixels(const QImage& image, QRgb rgb, QRect area = QRect())
{
    if (area.isNull())
        area = image.rect();
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (IsOpaque(image, x, y) && (image.pixel(x, y) & 0xFFFFFF) == (rgb & 0xFFFFFF))
                ++n;
    return n;
}

int CountOpaque(const QImage& image, QRect area = QRect())
{
    if (area.isNull())
        area = image.rect();
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            n += IsOpaque(image, x, y);
    return n;
}

// The smallest rectangle holding every pixel of one colour.
QRect BoundsOf(const QImage& image, QRgb rgb)
{
    QRect bounds;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (IsOpaque(image, x, y) && (image.pixel(x, y) & 0xFFFFFF) == (rgb & 0xFFFFFF))
                bounds |= QRect(x, y, 1, 1);
    return bounds;
}

bool CornersTransparent(const QImage& image)
{
    const int r = image.width() - 1, b = image.height() - 1;
    return !IsOpaque(image, 0, 0) && !IsOpaque(image, r, 0) && !IsOpaque(image, 0, b) && !IsOpaque(image, r, b);
}

const QRgb kBlack = qRgb(0, 0, 0);
const QRgb kRed = qRgb(255, 0, 0);
const QRgb kYellow = qRgb(255, 255, 0);
const QRgb kCyan = qRgb(0, 255, 255);

// Where the badges carry their digit.
const QRect kDigitArea(5, 4, 6, 8);

std::vector<unsigned> ToolbarCommands()
{
    std::vector<unsigned> commands;
    const ToolbarResource* pToolbar = FindToolbar(IDR_MAINFRAME);
    if (pToolbar)
        for (unsigned nID : pToolbar->buttons)
            if (nID != ID_SEPARATOR)
                commands.push_back(nID);
    return commands;
}

}  // namespace

// ---- Margin icons ----------------------------------------------------------------------------

TEST(ResourceImages, MarginStripIsFourteenIconsOfSixteenPixels)
{
    const QImage strip(QtResourceImagePath(IDB_MARGIN_ICONS));
    ASSERT_FALSE(strip.isNull());
    EXPECT_EQ(strip.size(), QSize(16 * kIconCount, 16));

    std::unique_ptr<CImageList> pIcons = MarginIcons();
    ASSERT_NE(pIcons, nullptr);
    ASSERT_EQ(pIcons->GetImageCount(), kIconCount);
    // Each icon draws something, and only inside its 16 x 16 cell.
    const QRect cell(8, 8, 16, 16);
    for (int i = 0; i < kIconCount; ++i) {
        const QImage canvas = DrawIcon(*pIcons, i, QSize(32, 32), cell.topLeft());
        EXPECT_GT(CountOpaque(canvas, cell), 20) << "icon " << i;
        EXPECT_EQ(CountOpaque(canvas), CountOpaque(canvas, cell)) << "icon " << i;
    }
}

TEST(ResourceImages, MarginStripHasSixteenColoursAndWhiteIsLeftOut)
{
    const QImage strip = QImage(QtResourceImagePath(IDB_MARGIN_ICONS)).convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(strip.isNull());
    std::set<QRgb> colours;
    for (int y = 0; y < strip.height(); ++y)
        for (int x = 0; x < strip.width(); ++x)
            colours.insert(strip.pixel(x, y) & 0xFFFFFF);
    EXPECT_LE(colours.size(), 16u);
    EXPECT_TRUE(colours.count(0xFFFFFF));

    std::unique_ptr<CImageList> pIcons = MarginIcons();
    ASSERT_EQ(pIcons->GetImageCount(), kIconCount);
    for (int i = 0; i < kIconCount; ++i) {
        const QImage icon = DrawIcon(*pIcons, i);
        EXPECT_TRUE(CornersTransparent(icon)) << "icon " << i;
        EXPECT_EQ(CountPixels(icon, qRgb(255, 255, 255)), 0) << "icon " << i;
        // Nothing half transparent: the margin behind shows through whole pixels or not at all.
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                ASSERT_TRUE(qAlpha(icon.pixel(x, y)) == 0 || qAlpha(icon.pixel(x, y)) == 255) << "icon " << i;
    }
}

TEST(ResourceImages, FirstIconIsAYellowArrowPointingRight)
{
    std::unique_ptr<CImageList> pIcons = MarginIcons();
    ASSERT_EQ(pIcons->GetImageCount(), kIconCount);
    const QImage arrow = DrawIcon(*pIcons, 0);
    EXPECT_GT(CountPixels(arrow, kYellow), 30);
    EXPECT_GT(CountPixels(arrow, kBlack), 15);
    // The black outline holds the yellow in on every side.
    const QRect yellow = BoundsOf(arrow, kYellow);
    const QRect all = BoundsOf(arrow, kBlack) | yellow;
    EXPECT_TRUE(all.adjusted(1, 1, -1, -1).contains(yellow));
    // Pointing right: the tallest column (the back of the head) lies right of the middle of the
    // arrow, and the tip is a point at the far right, as high as the middle of the shaft.
    int nTallest = 0, xTallest = -1, xTip = -1;
    for (int x = 0; x < 16; ++x) {
        const int n = CountOpaque(arrow, QRect(x, 0, 1, 16));
        if (n > nTallest)
            nTallest = n, xTallest = x;
        if (n > 0)
            xTip = x;
    }
    EXPECT_GT(xTallest, all.center().x());
    EXPECT_EQ(CountOpaque(arrow, QRect(xTip, 0, 1, 16)), 1);
    const QRect tip = BoundsOf(arrow.copy(xTip, 0, 1, 16), kBlack);
    EXPECT_NEAR(tip.top(), all.center().y(), 1);
    // The head stands well above and below the shaft.
    EXPECT_GE(nTallest, CountOpaque(arrow, QRect(all.left(), 0, 1, 16)) + 4);
}

TEST(ResourceImages, SecondIconIsARedDiscCrossedByAYellowBar)
{
    std::unique_ptr<CImageList> pIcons = MarginIcons();
    ASSERT_EQ(pIcons->GetImageCount(), kIconCount);
    const QImage disc = DrawIcon(*pIcons, 1);
    EXPECT_GT(CountPixels(disc, kRed), 60);
    EXPECT_TRUE(CornersTransparent(disc));
    // The bar lies across the middle, much wider than high, with red above, below and at its ends.
    const QRect bar = BoundsOf(disc, kYellow);
    ASSERT_FALSE(bar.isNull());
    EXPECT_GE(bar.width(), 2 * bar.height());
    EXPECT_NEAR(bar.center().y(), 7.5, 1.0);
    EXPECT_EQ(CountPixels(disc, kYellow), bar.width() * bar.height());
    EXPECT_EQ(disc.pixel(bar.center().x(), bar.top() - 1) & 0xFFFFFF, kRed & 0xFFFFFF);
    EXPECT_EQ(disc.pixel(bar.center().x(), bar.bottom() + 1) & 0xFFFFFF, kRed & 0xFFFFFF);
    EXPECT_EQ(disc.pixel(bar.left() - 1, bar.center().y()) & 0xFFFFFF, kRed & 0xFFFFFF);
    EXPECT_EQ(disc.pixel(bar.right() + 1, bar.center().y()) & 0xFFFFFF, kRed & 0xFFFFFF);
    // Octagonal: the edges are straight runs, not a single pixel at the top.
    EXPECT_GE(CountOpaque(disc, QRect(0, BoundsOf(disc, kRed).top() - 1, 16, 2)), 4);
}

TEST(ResourceImages, BadgesAreCyanDiscsWithTheirDigits)
{
    std::unique_ptr<CImageList> pIcons = MarginIcons();
    ASSERT_EQ(pIcons->GetImageCount(), kIconCount);
    std::vector<QImage> badges;
    for (int i = 2; i < kIconCount; ++i) {
        badges.push_back(DrawIcon(*pIcons, i));
        const QImage& badge = badges.back();
        EXPECT_GT(CountPixels(badge, kCyan), 50) << "icon " << i;
        EXPECT_TRUE(CornersTransparent(badge)) << "icon " << i;
        // A disc: as wide as it is high.
        const QRect bounds = BoundsOf(badge, kCyan);
        EXPECT_LE(std::abs(bounds.width() - bounds.height()), 1) << "icon " << i;
    }
    // Icons 2 to 12 carry a black digit in the middle; the last badge has none.
    for (int i = 2; i <= 12; ++i)
        EXPECT_GT(CountPixels(badges[size_t(i - 2)], kBlack, kDigitArea), 10) << "icon " << i;
    EXPECT_EQ(CountPixels(badges.back(), kBlack, kDigitArea), 0);
    EXPECT_EQ(CountOpaque(badges.back(), kDigitArea), CountPixels(badges.back(), kCyan, kDigitArea));
    // The extra icon and bookmark 1 both show a 1; the ten bookmarks show ten different digits.
    EXPECT_EQ(badges[0].copy(kDigitArea), badges[1].copy(kDigitArea));
    for (size_t a = 1; a <= 10; ++a)
        for (size_t b = a + 1; b <= 10; ++b)
            EXPECT_NE(badges[a].copy(kDigitArea), badges[b].copy(kDigitArea)) << "icons " << a + 2 << " and " << b + 2;
}

TEST(ResourceImages, IconsPastTheStripDrawNothing)
{
    std::unique_ptr<CImageList> pIcons = MarginIcons();
    ASSERT_EQ(pIcons->GetImageCount(), kIconCount);
    QImage blank(16, 16, QImage::Format_ARGB32);
    blank.fill(Qt::transparent);
    EXPECT_EQ(DrawIcon(*pIcons, kIconCount), blank);
    EXPECT_EQ(DrawIcon(*pIcons, -1), blank);
    EXPECT_NE(DrawIcon(*pIcons, kIconCount - 1), blank);
}

// ---- Margin cursor ---------------------------------------------------------------------------

TEST(ResourceImages, MarginCursorPointsUpAndRightFromItsHotSpot)
{
    const QImage cursor = QImage(QtResourceImagePath(IDR_MARGIN_CURSOR)).convertToFormat(QImage::Format_ARGB32);
    ASSERT_FALSE(cursor.isNull());
    EXPECT_EQ(cursor.size(), QSize(32, 32));
    // The tip is the hot spot: the only pixel of the top row, and nothing lies right of it.
    EXPECT_TRUE(IsOpaque(cursor, 12, 0));
    EXPECT_EQ(CountOpaque(cursor, QRect(0, 0, 32, 1)), 1);
    EXPECT_EQ(CountOpaque(cursor, QRect(13, 0, 19, 32)), 0);
    // The arrow widens down and to the left of the tip.
    EXPECT_GT(CountOpaque(cursor, QRect(0, 0, 4, 32)), 3);
    EXPECT_GT(CountOpaque(cursor, QRect(0, 10, 32, 1)), 6);
    // Black and white, so that it shows on any background.
    EXPECT_GT(CountPixels(cursor, kBlack), 20);
    EXPECT_GT(CountPixels(cursor, qRgb(255, 255, 255)), 20);
}

TEST(ResourceImages, HostShowsTheMarginCursorWithItsHotSpotAtTheTip)
{
    ViewHost host(std::make_unique<CView>());
    host.SetCursor(CursorShape::Margin);
    const QCursor cursor = host.viewport()->cursor();
    EXPECT_EQ(cursor.shape(), Qt::BitmapCursor);
    EXPECT_EQ(cursor.hotSpot(), QPoint(12, 0));
    const QImage image = cursor.pixmap().toImage();
    EXPECT_EQ(image.size(), QSize(32, 32));
    EXPECT_TRUE(IsOpaque(image.convertToFormat(QImage::Format_ARGB32), 12, 0));
}

// ---- Toolbar ---------------------------------------------------------------------------------

TEST(ResourceImages, EveryToolbarButtonHasAPictureOfItsOwn)
{
    const std::vector<unsigned> commands = ToolbarCommands();
    ASSERT_EQ(commands.size(), 17u);
    std::vector<QImage> pictures;
    for (unsigned nID : commands) {
        const QIcon icon = QtToolbarIcon(nID);
        ASSERT_FALSE(icon.isNull()) << "command " << nID;
        const QImage picture = icon.pixmap(QSize(16, 15), 1.0).toImage().convertToFormat(QImage::Format_ARGB32);
        ASSERT_EQ(picture.size(), QSize(16, 15)) << "command " << nID;
        // A picture on a see-through ground.
        EXPECT_GT(CountOpaque(picture), 20) << "command " << nID;
        EXPECT_LT(CountOpaque(picture), 16 * 15 - 10) << "command " << nID;
        for (const QImage& other : pictures)
            EXPECT_NE(picture, other) << "command " << nID;
        pictures.push_back(picture);
    }
}

TEST(ResourceImages, CommandsWithoutAButtonHaveNoPicture)
{
    EXPECT_TRUE(QtToolbarIcon(ID_APP_ABOUT).isNull());
    EXPECT_TRUE(QtToolbarIcon(CMD_BOOKMARK_0).isNull());
    EXPECT_TRUE(QtToolbarIcon(ID_SEPARATOR).isNull());
}

// The picture with each of its pixels made four.
QImage Doubled(const QImage& image)
{
    return image.scaled(image.size() * 2, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

// How many pixels of the double-size picture differ from the small one's doubled, and how
// many of them have a colour the small one does not have (none should: it is the same art).
struct DoubleDifference {
    int nChanged = 0;
    int nNewColours = 0;
};

DoubleDifference CompareToDoubled(const QImage& small, const QImage& large)
{
    const QImage doubled = Doubled(small);
    std::set<QRgb> colours;
    for (int y = 0; y < small.height(); ++y)
        for (int x = 0; x < small.width(); ++x)
            colours.insert(small.pixel(x, y));
    DoubleDifference difference;
    for (int y = 0; y < large.height(); ++y)
        for (int x = 0; x < large.width(); ++x) {
            difference.nChanged += large.pixel(x, y) != doubled.pixel(x, y);
            difference.nNewColours += colours.count(large.pixel(x, y)) == 0;
        }
    return difference;
}

TEST(ResourceImages, ToolbarPicturesAtDoubleDensityAreDrawnForIt)
{
    for (unsigned nID : ToolbarCommands()) {
        const QIcon icon = QtToolbarIcon(nID);
        const QImage one = icon.pixmap(QSize(16, 15), 1.0).toImage().convertToFormat(QImage::Format_ARGB32);
        const QImage two = icon.pixmap(QSize(16, 15), 2.0).toImage().convertToFormat(QImage::Format_ARGB32);
        ASSERT_EQ(two.size(), QSize(32, 30)) << "command " << nID;
        // Not the small picture blown up, smoothly or by doubling: pixels of its own, in the
        // small picture's colours, and mostly where the doubled small one has them.
        const DoubleDifference difference = CompareToDoubled(one, two);
        EXPECT_GT(difference.nChanged, 0) << "command " << nID;
        EXPECT_LT(difference.nChanged, 32 * 30 / 10) << "command " << nID;
        EXPECT_EQ(difference.nNewColours, 0) << "command " << nID;
    }
}

TEST(ResourceImages, MarginImagesHaveTwinsOfTwiceTheSize)
{
    struct Twin {
        unsigned nID;
        QSize size;
    };
    for (const Twin& twin : {Twin{IDB_MARGIN_ICONS, QSize(16 * kIconCount, 16)}, Twin{IDR_MARGIN_CURSOR, QSize(32, 32)}}) {
        const QString path = QtResourceImagePath(twin.nID);
        const QString doubled = QtDoubleDensityPath(path);
        ASSERT_FALSE(doubled.isEmpty()) << path.toStdString();
        EXPECT_EQ(QImage(path).size(), twin.size);
        EXPECT_EQ(QImage(doubled).size(), twin.size * 2) << doubled.toStdString();
    }
    // The big icons have their sizes, and other files no twin.
    EXPECT_TRUE(QtDoubleDensityPath(QtResourceImagePath(IDR_MAINFRAME)).isEmpty());
    EXPECT_TRUE(QtDoubleDensityPath(QStringLiteral(":/images/app.svg")).isEmpty());
}

TEST(ResourceImages, MarginIconsOnADenseScreenAreDrawnForIt)
{
    std::unique_ptr<CImageList> pIcons = MarginIcons();
    ASSERT_EQ(pIcons->GetImageCount(), kIconCount);
    std::vector<QImage> badges;
    for (int i = 0; i < kIconCount; ++i) {
        const QImage one = DrawIcon(*pIcons, i);
        // On a surface of twice the density the icon keeps its 16 x 16 units.
        QtBitmap bitmap(20, 20, 2.0);
        bitmap.Surface().FillSolidRect(CRect(0, 0, 20, 20), kWhite);
        pIcons->Draw(bitmap.Surface(), i, 2, 2);
        const QImage all = bitmap.Image().convertToFormat(QImage::Format_ARGB32);
        const QImage two = all.copy(4, 4, 32, 32);
        EXPECT_EQ(CountPixels(all, qRgb(255, 255, 255)) - CountPixels(two, qRgb(255, 255, 255)), 40 * 40 - 32 * 32)
            << "icon " << i;
        // Its own pixels, in the small icon's colours and roughly its shape.
        QImage oneOnWhite(16, 16, QImage::Format_ARGB32);
        oneOnWhite.fill(Qt::white);
        QPainter(&oneOnWhite).drawImage(0, 0, one);
        const DoubleDifference difference = CompareToDoubled(oneOnWhite, two);
        EXPECT_GT(difference.nChanged, 8) << "icon " << i;
        EXPECT_LT(difference.nChanged, 32 * 32 / 6) << "icon " << i;
        EXPECT_EQ(difference.nNewColours, 0) << "icon " << i;
        if (i >= 2)
            badges.push_back(two);
    }
    // The badges show their digits apart at this size too, the extra icon's 1 as bookmark 1's.
    const QRect digitArea(kDigitArea.topLeft() * 2, kDigitArea.size() * 2);
    EXPECT_EQ(badges[0].copy(digitArea), badges[1].copy(digitArea));
    for (size_t a = 1; a <= 10; ++a)
        for (size_t b = a + 1; b <= 10; ++b)
            EXPECT_NE(badges[a].copy(digitArea), badges[b].copy(digitArea)) << "icons " << a + 2 << " and " << b + 2;
    EXPECT_EQ(CountPixels(badges.back(), kBlack, digitArea), 0);
}

TEST(ResourceImages, DoubleMarginCursorHasItsTipWhereTheSmallOneHas)
{
    const QImage cursor = QImage(QtDoubleDensityPath(QtResourceImagePath(IDR_MARGIN_CURSOR)))
                              .convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(cursor.size(), QSize(64, 64));
    // The tip is the two pixels from (24, 0), the small cursor's (12, 0) doubled; nothing lies
    // right of it.
    EXPECT_EQ(CountOpaque(cursor, QRect(0, 0, 64, 1)), 2);
    EXPECT_TRUE(IsOpaque(cursor, 24, 0));
    EXPECT_TRUE(IsOpaque(cursor, 25, 0));
    EXPECT_EQ(CountOpaque(cursor, QRect(26, 0, 38, 64)), 0);
    EXPECT_GT(CountPixels(cursor, kBlack), 80);
    EXPECT_GT(CountPixels(cursor, qRgb(255, 255, 255)), 80);
}

// ---- Application and document icons ---------------------------------------------------------

TEST(ResourceImages, ApplicationAndDocumentIconsComeInEverySize)
{
    for (const QIcon& icon : {QtApplicationIcon(), QtDocumentIcon()}) {
        ASSERT_FALSE(icon.isNull());
        for (int nSize : {16, 32, 64, 128, 256}) {
            EXPECT_TRUE(icon.availableSizes().contains(QSize(nSize, nSize))) << nSize;
            const QImage image = icon.pixmap(QSize(nSize, nSize), 1.0).toImage().convertToFormat(QImage::Format_ARGB32);
            ASSERT_EQ(image.size(), QSize(nSize, nSize));
            EXPECT_GT(CountOpaque(image), nSize * nSize / 3) << nSize;
            EXPECT_TRUE(CornersTransparent(image)) << nSize;
        }
    }
    EXPECT_NE(QtApplicationIcon().pixmap(QSize(32, 32), 1.0).toImage(), QtDocumentIcon().pixmap(QSize(32, 32), 1.0).toImage());
}

TEST(ResourceImages, IconResourcesAreTheLargestIcons)
{
    const QImage app(QtResourceImagePath(IDR_MAINFRAME));
    const QImage document(QtResourceImagePath(IDR_KXASMTYPE));
    EXPECT_EQ(app.size(), QSize(256, 256));
    EXPECT_EQ(document.size(), QSize(256, 256));
    EXPECT_NE(app, document);
}

TEST(ResourceImages, OtherIdentifiersAreNoImages)
{
    bool bKnown = true;
    EXPECT_TRUE(QtResourceImagePath(IDR_EDITOR_KEYS, &bKnown).isEmpty());
    EXPECT_FALSE(bKnown);
    EXPECT_FALSE(QtResourceImagePath(IDB_MARGIN_ICONS, &bKnown).isEmpty());
    EXPECT_TRUE(bKnown);
    ViewHost host(std::make_unique<CView>());
    EXPECT_EQ(host.CreateImageList(IDR_EDITOR_KEYS, 16, kWhite), nullptr);
}
