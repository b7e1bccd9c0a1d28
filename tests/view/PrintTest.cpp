// Printing against the fake printer page: pagination of wrapped lines into pages, the footer
// and header bands, tabs, the print font, the job's lifecycle, the tall-line continuation and
// the Page Setup command.
#include "platform/MessageBox.h"
#include "platform/PageSetup.h"
#include "res/Resource.h"
#include "tests/support/CaseName.h"
#include "tests/support/FakePrintSurface.h"
#include "tests/support/MemoryProfile.h"
#include "tests/support/ViewHarness.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using kxtest::PrintTo;
using PageStart = CVantorTextView::PrintPageStart;
using Lines = std::vector<std::string>;

// A 10 cm square page. With the default margins of 10 mm the print area runs from 1000 to
// 9000 across (40 characters) and from 1000 down to 8400, above the footer band of 600.
const CRect kPage(0, 0, 10000, 10000);

// A view whose header band can be switched on, with a header text of its own.
class CHeaderView : public CTestView<> {
public:
    using CVantorTextView::m_bPrintFooter;
    using CVantorTextView::m_bPrintHeader;
    // The page number goes into the text, so the log shows which page a header was formatted for.
    void FormatHeaderText(int nPage, std::string& strText) override { strText = "Head " + std::to_string(nPage); }
};

// The member order matters: scope is built from profile, so profile must be declared first, and as
// members are destroyed in reverse it also outlives the scope.
struct PrintFixture : ::testing::Test {
    CRecordingProfile profile;
    CProfileScope scope{profile};
    CFakePrintSurface dc;

    // Margins in hundredths of a millimetre: left, top, right, bottom.
    void SetMargins(const CRect& rc)
    {
        // The qualified calls go straight to the base class and pass by the recording in
        // CRecordingProfile. Margins set up by a test therefore do not turn up in TakeWrites among
        // the values the Page Setup command stores.
        profile.CMemoryProfile::WriteProfileInt("PageSetup", "LeftMargin", rc.left);
        profile.CMemoryProfile::WriteProfileInt("PageSetup", "TopMargin", rc.top);
        profile.CMemoryProfile::WriteProfileInt("PageSetup", "RightMargin", rc.right);
        profile.CMemoryProfile::WriteProfileInt("PageSetup", "BottomMargin", rc.bottom);
    }
};

// ---- Pagination ---------------------------------------------------------------------------------

// Top and bottom margins that leave a print area of nRows rows (of 400) from y = 1000.
CRect MarginsForRows(int nRows)
{
    // The CRect carries four margins, not two corners. For one row the bottom margin is 10000 -
    // 1000 - 400 - 600 = 8000, so the band for the footer ends at 2000 and the text area runs from
    // 1000 to 1400.
    return CRect(1000, 1000, 1000, 10000 - 1000 - nRows * kPrintRowHeight - 600);
}

struct PaginationCase {
    const char* name;
    const char* text;
    // Without a value nothing is written to the profile, and the page gets the default margins.
    std::optional<CRect> margins;
    std::vector<PageStart> starts;
    // Every page's log: the footer first, then the lines from the top of the area.
    std::vector<Lines> pages;
};

// A column is 200 wide (8000 / 40), which gives the x of the centred footer: "Page 1/1" takes
// 1600, so it begins at 5000 - 800 = 4200. Its y is 200 below the end of the text area. In the
// tall-line cases eight words of four letters take 39 columns, and a ninth would need 44. A line
// that does not fit in the rest of a page moves to the next one whole, and is split only when it
// is taller than a full area.
const PaginationCase kPaginationCases[] = {
    {"one_page_with_footer",
     "ld a,b\nret",
     std::nullopt,
     {{0, 0}},
     {{"4200,8600 \"Page 1/1\"", "1000,1000 \"ld a,b\"", "1000,1400 \"ret\""}}},
    {"empty_text_prints_only_the_footer", "", std::nullopt, {{0, 0}}, {{"4200,8600 \"Page 1/1\""}}},
    {"empty_lines_take_a_row",
     "a\n\nb",
     std::nullopt,
     {{0, 0}},
     {{"4200,8600 \"Page 1/1\"", "1000,1000 \"a\"", "1000,1800 \"b\""}}},
    {"second_line_that_does_not_fit_starts_page_two",
     "ld a,b\nret",
     MarginsForRows(1),
     {{0, 0}, {1, 0}},
     {{"4200,1600 \"Page 1/2\"", "1000,1000 \"ld a,b\""}, {"4200,1600 \"Page 2/2\"", "1000,1000 \"ret\""}}},
    {"long_line_wraps_at_spaces_and_counts_fully",
     // 4 words of 9 fill 35 of the 40 columns; the fifth would cross the edge.
     "word0001 word0002 word0003 word0004 word0005 word0006\nret",
     MarginsForRows(2),
     {{0, 0}, {1, 0}},
     {{"4200,2000 \"Page 1/2\"", "1000,1000 \"word0001 word0002 word0003 word0004\"",
       "1000,1400 \"word0005 word0006\""},
      {"4200,2000 \"Page 2/2\"", "1000,1000 \"ret\""}}},
    {"word_wider_than_the_area_breaks_where_it_must",
     "0123456789012345678901234567890123456789ABCDE",
     std::nullopt,
     {{0, 0}},
     {{"4200,8600 \"Page 1/1\"", "1000,1000 \"0123456789012345678901234567890123456789\"", "1000,1400 \"ABCDE\""}}},
    {"line_taller_than_the_area_goes_on_over_the_next_pages",
     // Three rows in an area of two: rows 1 and 2 on page 1, row 3 and then "ret" on page 2.
     "aaaa bbbb cccc dddd eeee ffff gggg hhhh iiii jjjj kkkk llll mmmm nnnn oooo pppp qqqq rrrr sss\nret",
     MarginsForRows(2),
     {{0, 0}, {0, 800}},
     {{"4200,2000 \"Page 1/2\"", "1000,1000 \"aaaa bbbb cccc dddd eeee ffff gggg hhhh\"",
       "1000,1400 \"iiii jjjj kkkk llll mmmm nnnn oooo pppp\""},
      {"4200,2000 \"Page 2/2\"", "1000,1000 \"qqqq rrrr sss\"", "1000,1400 \"ret\""}}},
    {"line_of_five_rows_in_an_area_of_two_takes_three_pages",
     "a\n"
     "aaaa bbbb cccc dddd eeee ffff gggg hhhh iiii jjjj kkkk llll mmmm nnnn oooo pppp "
     "aaaa bbbb cccc dddd eeee ffff gggg hhhh iiii jjjj kkkk llll mmmm nnnn oooo pppp zz\nb",
     MarginsForRows(2),
     {{0, 0}, {1, 0}, {1, 800}, {1, 1600}},
     {{"4200,2000 \"Page 1/4\"", "1000,1000 \"a\""},
      {"4200,2000 \"Page 2/4\"", "1000,1000 \"aaaa bbbb cccc dddd eeee ffff gggg hhhh\"",
       "1000,1400 \"iiii jjjj kkkk llll mmmm nnnn oooo pppp\""},
      {"4200,2000 \"Page 3/4\"", "1000,1000 \"aaaa bbbb cccc dddd eeee ffff gggg hhhh\"",
       "1000,1400 \"iiii jjjj kkkk llll mmmm nnnn oooo pppp\""},
      {"4200,2000 \"Page 4/4\"", "1000,1000 \"zz\"", "1000,1400 \"b\""}}},
    {"rows_of_a_tall_line_are_never_cut_at_the_break",
     // An area of 1000 holds two rows and half of a third: the third row goes to page 2 whole.
     "aaaa bbbb cccc dddd eeee ffff gggg hhhh iiii jjjj kkkk llll mmmm nnnn oooo pppp qqqq rrrr sss",
     CRect(1000, 1000, 1000, 7400),
     {{0, 0}, {0, 800}},
     {{"4200,2200 \"Page 1/2\"", "1000,1000 \"aaaa bbbb cccc dddd eeee ffff gggg hhhh\"",
       "1000,1400 \"iiii jjjj kkkk llll mmmm nnnn oooo pppp\""},
      {"4200,2200 \"Page 2/2\"", "1000,1000 \"qqqq rrrr sss\""}}},
};

// PrintFixture derives from the plain Test class, so the parameter comes in through
// WithParamInterface instead of TestWithParam.
class PaginationTest : public PrintFixture, public ::testing::WithParamInterface<PaginationCase> {};

// The text is printed twice. The first job is driven by hand and stopped after one page, because
// the page table can only be read before OnEndPrinting empties it. The second runs through to
// compare what every page shows.
TEST_P(PaginationTest, PagesAndTheirText)
{
    const PaginationCase& c = GetParam();
    // The margins have to be in the profile before the job starts, as the job takes them from
    // there.
    if (c.margins)
        SetMargins(*c.margins);
    CViewHarness<> h(c.text);
    CPrintInfo info;
    info.m_rectDraw = kPage;
    h.view.OnBeginPrinting(dc, info);
    // Printing page 1 paginates the whole text, so this single call is enough to fill the table
    // for all the pages.
    h.view.OnPrint(dc, info);
    EXPECT_EQ(h.view.GetPrintPageStarts(), c.starts);
    EXPECT_EQ(h.view.GetPrintPageCount(), int(c.starts.size()));
    h.view.OnEndPrinting(dc, info);

    const FakePrintout out = RunFakePrintJob(h.view, dc, kPage);
    EXPECT_EQ(out.pages, c.pages);
}

INSTANTIATE_TEST_SUITE_P(Print, PaginationTest, ::testing::ValuesIn(kPaginationCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A tab fills up to the next multiple of four and takes at least one column. After "ab" it adds
// two spaces, but after "abcd", which already ends on a stop, it adds four.
TEST_F(PrintFixture, TabsPrintAsSpacesToFourColumnStops)
{
    CViewHarness<> h("\tld\ta,b\nab\tc\nabcd\te");
    const FakePrintout out = RunFakePrintJob(h.view, dc, kPage);
    ASSERT_EQ(out.pages.size(), 1u);
    EXPECT_EQ(out.pages[0], (Lines{"4200,8600 \"Page 1/1\"", "1000,1000 \"    ld  a,b\"", "1000,1400 \"ab  c\"",
                                   "1000,1800 \"abcd    e\""}));
}

// The print surface takes UTF-8: an 8-bit document's bytes go out as their Latin-1 characters,
// and a tab after a wide character stops by cells.
TEST_F(PrintFixture, TextGoesOutAsUtf8Characters)
{
    const struct {
        TextEncoding enc;
        const char* text;
        const char* printed;
    } kCases[] = {
        {TextEncoding::EightBit, "caf\xe9\tx", "1000,1000 \"café    x\""},
        {TextEncoding::Utf8, "日\tx → é", "1000,1000 \"日  x → é\""},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.printed);
        CViewHarness<> h(c.text);
        UseEncoding(h, c.enc);
        const FakePrintout out = RunFakePrintJob(h.view, dc, kPage);
        ASSERT_EQ(out.pages.size(), 1u);
        EXPECT_EQ(out.pages[0], (Lines{"4200,8600 \"Page 1/1\"", c.printed}));
    }
}

// With one row to a page, the page at index i holds "line i". Index 32 is the first page beyond 32
// and index 69 the last. The total of 70 in the footer of page 33 shows that the count is complete
// before the later pages are printed.
TEST_F(PrintFixture, PageTableGrowsPastItsFirst32Pages)
{
    SetMargins(MarginsForRows(1));
    std::string text;
    // Only the first line goes without a leading newline, so the text has exactly 70 lines and no
    // empty one at the end.
    for (int i = 0; i < 70; ++i)
        text += (i ? "\nline " : "line ") + std::to_string(i);
    CViewHarness<> h(text);
    const FakePrintout out = RunFakePrintJob(h.view, dc, kPage);
    ASSERT_EQ(out.pages.size(), 70u);
    EXPECT_EQ(out.pages[69], (Lines{"4000,1600 \"Page 70/70\"", "1000,1000 \"line 69\""}));
    EXPECT_EQ(out.pages[32], (Lines{"4000,1600 \"Page 33/70\"", "1000,1000 \"line 32\""}));
}

// "Head 1" is 1200 wide, so centred on 5000 it begins at 4400.
TEST_F(PrintFixture, HeaderBandSitsAboveTheAreaAndPushesTheTextDown)
{
    CViewHarness<CHeaderView> h("ld a,b");
    h.view.m_bPrintHeader = true;
    h.view.m_bPrintFooter = false;
    const FakePrintout out = RunFakePrintJob(h.view, dc, kPage);
    ASSERT_EQ(out.pages.size(), 1u);
    // The band is 1000..1600, the text at its top; without the footer the area reaches 9000.
    EXPECT_EQ(out.pages[0], (Lines{"4400,1000 \"Head 1\"", "1000,1600 \"ld a,b\""}));
    // Only the margin of 1000 is taken off at the bottom here. With the footer on, its band would
    // take another 600 and the area would end at 8400.
    EXPECT_EQ(h.view.GetPrintArea(), CRect(1000, 1600, 9000, 9000));
}

// The footer is centred on the print area and not on the sheet: the middle of 2500 to 9500 is
// 6000, less half of 1600 gives 5200. The area ends at 7900, and the footer's text stands 200
// lower.
TEST_F(PrintFixture, CustomMarginsMoveTheArea)
{
    SetMargins(CRect(2500, 3000, 500, 1500));
    CViewHarness<> h("ld a,b");
    CPrintInfo info;
    info.m_rectDraw = kPage;
    h.view.OnBeginPrinting(dc, info);
    h.view.OnPrint(dc, info);
    EXPECT_EQ(h.view.GetPrintArea(), CRect(2500, 3000, 9500, 10000 - 1500 - 600));
    EXPECT_EQ(dc.m_log, (Lines{"5200,8100 \"Page 1/1\"", "2500,3000 \"ld a,b\""}));
}

// Only the left margin is stored. The other three must come out as 1000 each, so one stored value
// neither replaces nor blocks the defaults of the rest.
TEST_F(PrintFixture, MissingMarginsTakeTheDefaultEachOnItsOwn)
{
    profile.CMemoryProfile::WriteProfileInt("PageSetup", "LeftMargin", 3000);
    CViewHarness<> h("x");
    CPrintInfo info;
    info.m_rectDraw = CRect(0, 10000, 10000, 0);  // a rectangle upside down is normalized first
    h.view.OnBeginPrinting(dc, info);
    h.view.OnPrint(dc, info);
    EXPECT_EQ(h.view.GetPrintArea(), CRect(3000, 1000, 9000, 8400));
}

// ---- The print job --------------------------------------------------------------------------------

TEST_F(PrintFixture, JobEndsAtThePageAfterTheLastAndPaginatesAfreshNextTime)
{
    CViewHarness<> h("ld a,b\nret");
    CPrintInfo info;
    info.m_rectDraw = kPage;
    h.view.OnBeginPrinting(dc, info);
    // Page 5 is far beyond this one-page text, yet the job must go on, since the pages have not
    // been counted yet.
    info.m_nCurPage = 5;
    h.view.OnPrepareDC(dc, &info);
    EXPECT_TRUE(info.m_bContinuePrinting) << "before the first page nothing is known of the end";
    info.m_nCurPage = 1;
    h.view.OnPrint(dc, info);
    // Both lines fit on page 1, which has now been printed and counted, so asking for page 2 ends
    // the job.
    info.m_nCurPage = 2;
    h.view.OnPrepareDC(dc, &info);
    EXPECT_FALSE(info.m_bContinuePrinting);
    h.view.OnEndPrinting(dc, info);
    EXPECT_EQ(h.view.GetPrintPageCount(), 0);
    EXPECT_TRUE(h.view.GetPrintPageStarts().empty());

    // The margins of the moment count for the next job.
    SetMargins(MarginsForRows(1));
    // The same two lines now need two pages of one row. A page table or margins kept from the
    // first job would give one page.
    const FakePrintout out = RunFakePrintJob(h.view, dc, kPage);
    EXPECT_EQ(out.pages.size(), 2u);
}

// Counting the pages of a long text tells its progress in lines, up to all of them, and stops
// the job at once when told to: no page is drawn then and the job ends.
TEST_F(PrintFixture, PaginationTellsProgressAndStopsWhenCancelled)
{
    std::string text;
    for (int i = 0; i < 40000; ++i)
        text += (i ? "\nline " : "line ") + std::to_string(i);
    CViewHarness<> h(text);
    const int nLines = h.view.CountLines();

    struct Step {
        int nLine;
        int nLines;
    };
    for (const int nStopAt : {-1, 1}) {
        SCOPED_TRACE(nStopAt < 0 ? "to the end" : "cancelled");
        std::vector<Step> steps;
        CPrintInfo info;
        info.m_rectDraw = kPage;
        info.m_pagination = [&](int nLine, int nAll) {
            steps.push_back({nLine, nAll});
            return int(steps.size()) - 1 != nStopAt;
        };
        dc.m_log.clear();
        h.view.OnBeginPrinting(dc, info);
        h.view.OnPrint(dc, info);
        ASSERT_GE(steps.size(), 2u);
        for (size_t i = 0; i < steps.size(); ++i) {
            EXPECT_EQ(steps[i].nLines, nLines);
            if (i > 0) {
                EXPECT_GT(steps[i].nLine, steps[i - 1].nLine);
            }
        }
        if (nStopAt < 0) {
            EXPECT_FALSE(info.m_bCancelled);
            EXPECT_EQ(steps.back().nLine, nLines);
            EXPECT_EQ(h.view.GetPrintPageCount(), (nLines + 17) / 18);
            EXPECT_FALSE(dc.m_log.empty());
        } else {
            EXPECT_TRUE(info.m_bCancelled);
            EXPECT_EQ(steps.size(), size_t(nStopAt + 1));
            EXPECT_TRUE(dc.m_log.empty()) << dc.m_log[0];
            info.m_nCurPage = 2;
            h.view.OnPrepareDC(dc, &info);
            EXPECT_FALSE(info.m_bContinuePrinting);
        }
        h.view.OnEndPrinting(dc, info);
    }
}

// A job measures each character once for its font, not once per line it stands on: 200 lines
// of a dozen distinct characters, wrapped and not, cost a few dozen measurements.
TEST_F(PrintFixture, EachCharacterIsMeasuredOncePerJob)
{
    std::string text;
    for (int i = 0; i < 200; ++i)
        text += i % 3 ? "\tld a,b ; caf\xc3\xa9\n" : "ld a,b ld a,b ld a,b ld a,b ld a,b ld a,b ld a,b\n";
    CViewHarness<> h(text);
    UseEncoding(h, TextEncoding::Utf8);
    dc.m_bProportional = true;
    const FakePrintout out = RunFakePrintJob(h.view, dc, kPage);
    ASSERT_GT(out.pages.size(), 5u);
    // The distinct characters, "X" for the row height, and each page's footer and its centring.
    EXPECT_LE(dc.m_nExtentCalls, 16 + 1 + 2 * int(out.pages.size()));
}

// Face and size follow the view's font while bold and italic are dropped. The height stays
// negative, which in a LOGFONT asks for a character height and not a cell height.
TEST_F(PrintFixture, PrintFontIsTheNormalScreenFontAtHalfItsSize)
{
    CViewHarness<> h("x");
    LOGFONT lf;
    lf.SetFaceName("Courier New");
    lf.lfHeight = -16;
    lf.lfWidth = 8;
    lf.lfWeight = FW_BOLD;
    lf.lfItalic = 1;
    h.view.SetViewFont(lf);
    CPrintInfo info;
    info.m_rectDraw = kPage;
    h.view.OnBeginPrinting(dc, info);
    ASSERT_EQ(dc.m_fontsMade.size(), 1u);
    const LOGFONT& made = dc.m_fontsMade[0];
    // 16 pixels at 96 per inch, printed at half: 16 × 2540 / 192 = 211.67.
    EXPECT_EQ(made.lfHeight, -212);
    // The width is scaled like the height: 8 × 2540 / 192 = 105.83, rounded to 106.
    EXPECT_EQ(made.lfWidth, 106);
    EXPECT_EQ(made.lfWeight, FW_NORMAL);
    EXPECT_EQ(made.lfItalic, 0);
    EXPECT_STREQ(made.lfFaceName, "Courier New");
    EXPECT_NE(dc.m_pFont, nullptr);
    h.view.OnEndPrinting(dc, info);
    EXPECT_EQ(dc.m_pFont, nullptr) << "the font goes with the job and is not left selected";
}

// A height and width of 0 ask for the default size, and scaling must leave them at 0. The fake
// notes the request even when it refuses the font, so the test can check both the request and that
// the page is still printed.
TEST_F(PrintFixture, DefaultSizeStaysDefaultAndARefusedFontLeavesTheDevicesOwn)
{
    CViewHarness<> h("x");
    dc.m_bRefuseFonts = true;
    const FakePrintout out = RunFakePrintJob(h.view, dc, kPage);
    ASSERT_EQ(dc.m_fontsMade.size(), 1u);
    EXPECT_EQ(dc.m_fontsMade[0].lfHeight, 0);
    EXPECT_EQ(dc.m_fontsMade[0].lfWidth, 0);
    EXPECT_EQ(dc.m_pFont, nullptr);
    EXPECT_EQ(out.pages.size(), 1u);
}

// ---- Page Setup ---------------------------------------------------------------------------------

struct PageSetupFixture : PrintFixture {
    // What the dialog showed, and its flags.
    std::optional<CRect> shown;
    unsigned dwFlags = 0;
    // The runner that was in place before the test, kept so that TearDown can put it back.
    PageSetupRunner previous;

    // The user types the margins in millimetres and ends with nResult.
    void Answer(int nResult, CRect rcMillimetres)
    {
        // Call this once in a test: a second call would save the first lambda as the previous
        // runner. The lambda holds this, so it must not stay installed after the fixture is gone.
        previous = AfxSetPageSetupRunner([this, nResult, rcMillimetres](CPageSetupDialog& dlg) {
            // The margins offered are copied before the answer overwrites them in the same member.
            shown = dlg.m_rtMargin;
            dwFlags = dlg.m_dwFlags;
            // The dialog works in hundredths of a millimetre, so 25 typed becomes 2500.
            dlg.m_rtMargin = CRect(rcMillimetres.left * 100, rcMillimetres.top * 100, rcMillimetres.right * 100,
                                   rcMillimetres.bottom * 100);
            return nResult;
        });
    }
    void TearDown() override { AfxSetPageSetupRunner(std::move(previous)); }
};

// Only the top margin is stored beforehand, which tells a stored value (1500) from a default
// (1000) in what the dialog shows.
TEST_F(PageSetupFixture, OkStoresTheMarginsInHundredthsOfAMillimetre)
{
    profile.CMemoryProfile::WriteProfileInt("PageSetup", "TopMargin", 1500);
    Answer(IDOK, CRect(25, 12, 8, 30));
    CViewHarness<> h("x");
    h.Command(ID_FILE_PAGE_SETUP);
    ASSERT_TRUE(shown.has_value());
    EXPECT_EQ(*shown, CRect(1000, 1500, 1000, 1000)) << "stored values, the default for the others";
    EXPECT_EQ(dwFlags, PSD_MARGINS | PSD_INHUNDREDTHSOFMILLIMETERS | PSD_DISABLEORIENTATION | PSD_DISABLEPAPER);
    // The order counts in this comparison: left, right, top, bottom, unlike the order of the sides
    // in a CRect.
    EXPECT_EQ(profile.TakeWrites(), (Lines{"PageSetup/LeftMargin=2500", "PageSetup/RightMargin=800",
                                            "PageSetup/TopMargin=1200", "PageSetup/BottomMargin=3000"}));
}

// The runner changes the margins even when it returns IDCANCEL, so only the result can keep them
// from being stored.
TEST_F(PageSetupFixture, CancelWritesNothing)
{
    Answer(IDCANCEL, CRect(25, 25, 25, 25));
    CViewHarness<> h("x");
    h.Command(ID_FILE_PAGE_SETUP);
    // This proves that the dialog ran. Without it, a command that never reached the view would
    // pass as well.
    EXPECT_TRUE(shown.has_value());
    EXPECT_TRUE(profile.TakeWrites().empty());
}

}  // namespace
