// The Qt printer page: a row of ASCII drawn as a run of glyphs looks exactly as drawText draws
// it, in the device's font at a printer's resolution and at a screen's, also where the rows of
// a page are drawn as one run; and the cached metrics follow the selected font.
#include "platform/qt/QtFont.h"
#include "platform/qt/QtPrintSurface.h"
#include "platform/qt/QtSurface.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <optional>
#include <string>

namespace {

struct RowCase {
    const char* name;
    std::string text;
};

void PrintTo(const RowCase& c, std::ostream* pOut)
{
    *pOut << c.name;
}

const RowCase kRowCases[] = {
    {"instruction", "label:  ld  a,(ix+5)    ; load"},
    {"every_printable_ascii_character",
     " !\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`abcdefghijklmnopqrstuvwxyz{|}~"},
    {"narrow_and_wide_letters", "iiiiWWWWllllMMMM"},
    {"utf8_goes_the_text_way", "caf\xc3\xa9 \xe2\x86\x92 \xe6\x97\xa5"},
};

class QtPrintRow : public testing::TestWithParam<RowCase> {};

// At 300 dots per inch the font is large enough for every placement difference to show.
TEST_P(QtPrintRow, LooksAsDrawTextDrawsIt)
{
    const RowCase& c = GetParam();
    for (const int nDpm : {11811, 3780}) {
        SCOPED_TRACE(nDpm);
        QImage drawn(2400, 200, QImage::Format_RGB32);
        drawn.setDotsPerMeterX(nDpm);
        drawn.setDotsPerMeterY(nDpm);
        drawn.fill(Qt::white);
        QImage expected = drawn;

        LOGFONT lf;
        lf.SetFaceName("Courier New");
        lf.lfHeight = -40;
        int nAscent = 0;
        {
            QPainter painter(&drawn);
            QtPrintSurface dc(painter, drawn);
            std::unique_ptr<CFont> pFont = dc.CreateFont(lf);
            dc.SelectFont(pFont.get());
            dc.TextOut(10, 20, c.text);
            nAscent = QFontMetrics(static_cast<QtPrintFont&>(*pFont).Font(), &drawn).ascent();
            dc.SelectFont(nullptr);
        }
        {
            QPainter painter(&expected);
            painter.setFont(QFont(QFontFromLogFont(lf), &expected));
            painter.setPen(Qt::black);
            painter.drawText(10, 20 + nAscent, QString::fromStdString(c.text));
        }
        EXPECT_EQ(drawn, expected);
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, QtPrintRow, testing::ValuesIn(kRowCases),
                         [](const testing::TestParamInfo<RowCase>& info) { return std::string(info.param.name); });

// Rows of a page wait to be drawn as one run until the clip or the font changes, text that is
// not ASCII comes between, or the page ends: each still shows where and as it would alone,
// cut by the clip of its own moment.
TEST(QtPrintSurface, RowsOfAPageLookAsDrawnOneByOne)
{
    struct Row {
        int y;
        const char* text;
        std::optional<CRect> clip;
    };
    const Row kRows[] = {
        {20, "\tld a,b", std::nullopt},
        {60, "ret", std::nullopt},
        {100, "caf\xc3\xa9", std::nullopt},
        {140, "after the fallback", std::nullopt},
        {180, "cut in half by the clip", CRect(0, 0, 2400, 195)},
        {220, "past the clip", CRect(0, 0, 2400, 195)},
        {260, "free again", std::nullopt},
    };
    QImage drawn(2400, 320, QImage::Format_RGB32);
    drawn.setDotsPerMeterX(11811);
    drawn.setDotsPerMeterY(11811);
    drawn.fill(Qt::white);
    QImage expected = drawn;
    LOGFONT lf;
    lf.SetFaceName("Courier New");
    lf.lfHeight = -40;
    {
        QPainter painter(&drawn);
        QtPrintSurface dc(painter, drawn);
        std::unique_ptr<CFont> pFont = dc.CreateFont(lf);
        dc.SelectFont(pFont.get());
        for (const Row& row : kRows) {
            dc.SetClipRect(row.clip ? &*row.clip : nullptr);
            dc.TextOut(10, row.y, row.text);
        }
        dc.Flush();
        dc.SelectFont(nullptr);
    }
    {
        QPainter painter(&expected);
        const QFont font(QFontFromLogFont(lf), &expected);
        painter.setFont(font);
        painter.setPen(Qt::black);
        const int nAscent = QFontMetrics(font, &expected).ascent();
        for (const Row& row : kRows) {
            if (row.clip)
                painter.setClipRect(QRectFromCRect(*row.clip));
            else
                painter.setClipping(false);
            painter.drawText(10, row.y + nAscent, QString::fromUtf8(row.text));
        }
    }
    EXPECT_EQ(drawn, expected);
}

TEST(QtPrintSurface, MetricsFollowTheSelectedFont)
{
    QImage image(100, 100, QImage::Format_RGB32);
    QPainter painter(&image);
    QtPrintSurface dc(painter, image);
    LOGFONT lf;
    lf.SetFaceName("Courier New");
    lf.lfHeight = -20;
    std::unique_ptr<CFont> pSmall = dc.CreateFont(lf);
    lf.lfHeight = -60;
    std::unique_ptr<CFont> pLarge = dc.CreateFont(lf);

    dc.SelectFont(pSmall.get());
    const int nSmallRow = dc.RowHeight();
    const int nSmallX = dc.CharWidth(U'X');
    dc.SelectFont(pLarge.get());
    EXPECT_GT(dc.RowHeight(), 2 * nSmallRow);
    EXPECT_GT(dc.CharWidth(U'X'), 2 * nSmallX);
    EXPECT_EQ(dc.RowHeight(), dc.GetTextExtent("X").cy);
    EXPECT_EQ(dc.CharWidth(U'\u65e5'), dc.GetTextExtent("\xe6\x97\xa5").cx);
    dc.SelectFont(pSmall.get());
    EXPECT_EQ(dc.RowHeight(), nSmallRow);
    EXPECT_EQ(dc.CharWidth(U'X'), nSmallX);
    dc.SelectFont(nullptr);
}

}  // namespace
