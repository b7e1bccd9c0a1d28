// The printed pages of a mixed source, drawn text and places, compared with the pages the
// printing code produced before its measuring was cached: tabs, lines that wrap at spaces, words
// wider than a row, lines taller than a page, UTF-8 and 8-bit text, with proportional and with
// uniform character widths.
#include "tests/support/FakePrintSurface.h"
#include "tests/support/MemoryProfile.h"
#include "tests/support/SampleSources.h"
#include "tests/support/ViewHarness.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace {

// Lines of every shape the pages have to keep, in a mix that puts each shape at many places
// on a page (the top, the bottom, across a break).
std::string MixedSource(bool bEightBit)
{
    const char* const kShapes[] = {
        "\tld\ta,(ix+5)\t; load",
        "label:\tdefb\t1,2,3\t\t; three bytes",
        "",
        "; a comment long enough to wrap at its spaces over more than one printed row of the area",
        "\t\t\tjp\tnz,.loop_with_a_rather_long_local_label_name_that_has_no_space_in_it_at_all",
        "0123456789012345678901234567890123456789",   // exactly a row of the uniform width
        "01234567890123456789012345678901234567890",  // one character more
        "   indented words   with   runs of   spaces at   the   breaks   of   the rows   here",
        "x",
    };
    const char* const kUtf8[] = {"\tdefm\t\"caf\xc3\xa9 \xe2\x86\x92 \xe6\x97\xa5\xe6\x9c\xac\"\t; \xe2\x94\x80\xe2\x94\x80",
                                 "\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e \xe6\x97\xa5"
                                 "\xe6\x9c\xac\xe8\xaa\x9e\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e e\xcc\x81t\xc3\xa9"};
    const char* const kEightBit[] = {"\tdefm\t\"caf\xe9 \xfc\xdf\"\t; \xa9 \xb1", "\xe0\xe1\xe2\xe3 \xe4\xe5\xe6\xe7\xe8"};
    std::string text;
    for (int i = 0; i < 160; ++i) {
        if (i)
            text += '\n';
        text += kShapes[i % std::size(kShapes)];
        if (i % 5 == 2)
            text += bEightBit ? kEightBit[i % 2] : kUtf8[i % 2];
        if (i % 37 == 11) {
            // Taller than a page: it goes on over the next pages.
            for (int w = 0; w < 90; ++w)
                text += " word" + std::to_string(w * i);
        }
    }
    return text;
}

struct PagesCase {
    const char* name;
    TextEncoding enc;
    bool bProportional;
};

void PrintTo(const PagesCase& c, std::ostream* pOut)
{
    *pOut << c.name;
}

const PagesCase kPagesCases[] = {
    {"utf8_proportional", TextEncoding::Utf8, true},
    {"utf8_uniform", TextEncoding::Utf8, false},
    {"eight_bit_proportional", TextEncoding::EightBit, true},
};

// The pages as "case<TAB>page<TAB>logged text" rows.
std::string PagesAsRows(const char* pszCase, const FakePrintout& out)
{
    std::string rows;
    for (size_t nPage = 0; nPage < out.pages.size(); ++nPage) {
        for (const std::string& line : out.pages[nPage])
            rows += std::string(pszCase) + '\t' + std::to_string(nPage + 1) + '\t' + line + '\n';
    }
    return rows;
}

std::string ExpectedRows(const char* pszCase)
{
    std::ifstream in(FixturePath("print-pages.tsv"), std::ios::binary);
    std::string rows;
    const std::string prefix = std::string(pszCase) + '\t';
    for (std::string line; std::getline(in, line);) {
        if (line.starts_with(prefix))
            rows += line + '\n';
    }
    return rows;
}

class PrintPagesTest : public ::testing::TestWithParam<PagesCase> {};

TEST_P(PrintPagesTest, SameAsBefore)
{
    const PagesCase& c = GetParam();
    CRecordingProfile profile;
    CProfileScope scope{profile};
    // An area of 40 uniform characters across and 12 rows down.
    profile.CMemoryProfile::WriteProfileInt("PageSetup", "BottomMargin", 10000 - 1000 - 12 * kPrintRowHeight - 600);
    CFakePrintSurface dc;
    dc.m_bProportional = c.bProportional;
    CViewHarness<> h(MixedSource(c.enc == TextEncoding::EightBit));
    UseEncoding(h, c.enc);
    const FakePrintout out = RunFakePrintJob(h.view, dc, CRect(0, 0, 10000, 10000));
    ASSERT_GT(out.pages.size(), 20u);
    EXPECT_EQ(PagesAsRows(c.name, out), ExpectedRows(c.name));
}

INSTANTIATE_TEST_SUITE_P(Print, PrintPagesTest, ::testing::ValuesIn(kPagesCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
