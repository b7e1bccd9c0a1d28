// The Qt printer page: a row of ASCII drawn as a run of glyphs looks exactly as drawText draws
// it, in the device's font at a printer's resolution and at a screen's, and the cached metrics
// follow the selected font.
#include "platform/qt/QtFont.h"
#include "platform/qt/QtPrintSurface.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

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
