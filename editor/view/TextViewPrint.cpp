// Printing of the view's whole text as plain text: the print font, the pagination into pages
// of wrapped lines, the pages with their header and footer bands, and the Page Setup command
// that edits the page margins.
#include "editor/view/VantorTextView.h"

#include "platform/MessageBox.h"
#include "platform/PageSetup.h"
#include "platform/Profile.h"
#include "platform/Utf8.h"

#include <algorithm>

namespace {

constexpr const char* kPageSetupSection = "PageSetup";
// Hundredths of a millimetre: 10 mm on every side.
constexpr int kDefaultMargin = 1000;
// A negative margin would print off the paper; one of a metre is beyond every paper there is.
constexpr int kMaxMargin = 100000;

// Left, top, right and bottom page margins in hundredths of a millimetre; a value that is not
// stored, or stored out of range, takes the default on its own.
CRect ReadPageMargins()
{
    CProfile& profile = AfxGetProfile();
    const auto margin = [&profile](std::string_view entry) {
        return profile.GetProfileIntInRange(kPageSetupSection, entry, kDefaultMargin, 0, kMaxMargin);
    };
    return CRect(margin("LeftMargin"), margin("TopMargin"), margin("RightMargin"), margin("BottomMargin"));
}

CRect Normalized(const CRect& rc)
{
    return CRect(std::min(rc.left, rc.right), std::min(rc.top, rc.bottom), std::max(rc.left, rc.right),
                 std::max(rc.top, rc.bottom));
}

// A print job measures and draws every line of the text: its text is made in buffers kept from
// line to line (printing runs on the GUI thread alone), and an 8-bit document's bytes become UTF-8
// only when one of them is not ASCII.
struct PrintLineBuffers {
    std::string strTabs;
    std::string strDesktop;
};

PrintLineBuffers& LineBuffers()
{
    static PrintLineBuffers buffers;
    return buffers;
}

bool IsAscii(std::string_view text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// The height of a header or footer band: one and a half print lines.
int BandHeight(int nLineHeight)
{
    return nLineHeight + nLineHeight / 2;
}

}  // namespace

void CVantorTextView::OnBeginPrinting(CPrintSurface& dc, CPrintInfo& /*info*/)
{
    // The description of the normal screen font, scaled from the screen's resolution to half
    // of the printer's: an explicit height prints at half the size it has on the screen, and
    // a height or width of 0 stays 0, the device's default size.
    LOGFONT lf = PrintBaseFont();
    lf.lfItalic = 0;
    lf.lfWeight = FW_NORMAL;
    const CSize szPrinter = dc.GetLogPixels();
    const CSize szScreen = m_pWnd ? m_pWnd->GetLogPixels() : CWindow::kDefaultLogPixels;
    lf.lfHeight = MulDiv(lf.lfHeight, szPrinter.cy, 2 * szScreen.cy);
    lf.lfWidth = MulDiv(lf.lfWidth, szPrinter.cx, 2 * szScreen.cx);
    // Without a font of its own the device's font prints, and measures, the text.
    m_pPrintFont = dc.CreateFont(lf);
    if (m_pPrintFont)
        dc.SelectFont(m_pPrintFont.get());
}

void CVantorTextView::OnPrepareDC(CPrintSurface& /*dc*/, CPrintInfo* pInfo)
{
    // The page table is made at the first page; the job learns where the text ends when it
    // asks for the page after the last.
    if (pInfo)
        pInfo->m_bContinuePrinting =
            !pInfo->m_bCancelled && (m_pnPageStarts.empty() || pInfo->m_nCurPage <= m_nPageCount);
}

void CVantorTextView::OnPrint(CPrintSurface& dc, CPrintInfo& info)
{
    if (m_pnPageStarts.empty())
        PaginateForPrint(dc, info);
    if (info.m_bCancelled)
        return;
    const int nPage = info.m_nCurPage;
    if (nPage < 1 || nPage > m_nPageCount)
        return;
    const PrintPageStart first = m_pnPageStarts[size_t(nPage - 1)];
    const PrintPageStart end = nPage < m_nPageCount ? m_pnPageStarts[size_t(nPage)] : PrintPageStart{CountLines(), 0};

    if (m_bPrintHeader)
        PrintPageHeader(dc, nPage);
    if (m_bPrintFooter)
        PrintPageFooter(dc, nPage);

    // A line that goes on from the page before starts above the area, by what that page
    // showed of it; the clip keeps that part out of the header band. A line that goes on
    // to the next page (it is this page's only one) shows only the rows before the break,
    // not part of the row after it.
    CRect rcClip = m_rcPrintArea;
    if (end.nSkip > 0)
        rcClip.bottom = std::min(rcClip.bottom, m_rcPrintArea.top + end.nSkip - (end.nLine == first.nLine ? first.nSkip : 0));
    dc.SetClipRect(&rcClip);
    int y = m_rcPrintArea.top - first.nSkip;
    for (int nLine = first.nLine; nLine < end.nLine || (nLine == end.nLine && end.nSkip > 0); ++nLine) {
        if (LineLengthAt(nLine) == 0) {
            y += m_nPrintLineHeight;
            continue;
        }
        CRect rc(m_rcPrintArea.left, y, m_rcPrintArea.right, m_rcPrintArea.bottom);
        y += dc.DrawText(PrintedTextOf(nLine), rc, DT_WORDBREAK | DT_NOPREFIX);
    }
    dc.SetClipRect(nullptr);
}

void CVantorTextView::OnEndPrinting(CPrintSurface& dc, CPrintInfo& /*info*/)
{
    if (m_pPrintFont)
        dc.SelectFont(nullptr);
    m_pPrintFont.reset();
    std::vector<PrintPageStart>().swap(m_pnPageStarts);
    m_nPageCount = 0;
    m_nPrintLineHeight = 0;
}

void CVantorTextView::PaginateForPrint(CPrintSurface& dc, CPrintInfo& info)
{
    m_rcPrintPage = Normalized(info.m_rectDraw);
    // Never 0, so that every line takes room on a page.
    m_nPrintLineHeight = std::max(dc.RowHeight(), 1);

    const CRect rcMargins = ReadPageMargins();
    const CSize szLeftTop = dc.HimetricToDevice(CSize(rcMargins.left, rcMargins.top));
    const CSize szRightBottom = dc.HimetricToDevice(CSize(rcMargins.right, rcMargins.bottom));
    m_rcPrintArea = m_rcPrintPage;
    m_rcPrintArea.left += szLeftTop.cx;
    m_rcPrintArea.right -= szRightBottom.cx;
    m_rcPrintArea.top += szLeftTop.cy;
    m_rcPrintArea.bottom -= szRightBottom.cy;
    const int nBand = BandHeight(m_nPrintLineHeight);
    if (m_bPrintHeader)
        m_rcPrintArea.top += nBand;
    if (m_bPrintFooter)
        m_rcPrintArea.bottom -= nBand;

    std::vector<PrintPageStart>().swap(m_pnPageStarts);
    m_pnPageStarts.reserve(32);
    const auto startPage = [this](int nLine, int nSkip) {
        if (m_pnPageStarts.size() == m_pnPageStarts.capacity())
            m_pnPageStarts.reserve(m_pnPageStarts.capacity() + 32);
        m_pnPageStarts.push_back({nLine, nSkip});
    };
    startPage(0, 0);

    // A line taller than the area goes on over the following pages, each taking as many
    // whole print lines of it as the area holds (one at least), so that none of its text is
    // lost below a page's bottom.
    const int nAreaHeight = std::max(m_rcPrintArea.Height(), 0);
    const int nStep = std::max(nAreaHeight / m_nPrintLineHeight, 1) * m_nPrintLineHeight;
    const int nRoom = std::max(nAreaHeight, nStep);

    const int nLines = CountLines();
    // Often enough for a progress bar and a Cancel that answers at once, seldom enough to cost
    // nothing.
    constexpr int kLinesPerProgress = 16384;
    int y = m_rcPrintArea.top;
    for (int nLine = 0; nLine < nLines; ++nLine) {
        if (nLine % kLinesPerProgress == 0 && info.m_pagination && !info.m_pagination(nLine, nLines)) {
            info.m_bCancelled = true;
            break;
        }
        const int nHeight = PrintedLineHeight(dc, nLine);
        y += nHeight;
        // A line that does not fit on the rest of the page starts the next one.
        if (nLine > 0 && y > m_rcPrintArea.bottom) {
            startPage(nLine, 0);
            y = m_rcPrintArea.top + nHeight;
        }
        for (int nSkip = 0; nHeight - nSkip > nRoom;) {
            nSkip += nStep;
            startPage(nLine, nSkip);
            y = m_rcPrintArea.top + nHeight - nSkip;
        }
    }
    if (!info.m_bCancelled && info.m_pagination && !info.m_pagination(nLines, nLines))
        info.m_bCancelled = true;
    m_nPageCount = int(m_pnPageStarts.size());
}

int CVantorTextView::PrintedLineHeight(CPrintSurface& dc, int nLine)
{
    if (LineLengthAt(nLine) == 0)
        return m_nPrintLineHeight;
    CRect rc = m_rcPrintArea;
    dc.DrawText(PrintedTextOf(nLine), rc, DT_WORDBREAK | DT_NOPREFIX | DT_CALCRECT);
    return rc.Height();
}

std::string_view CVantorTextView::PrintedTextOf(int nLine)
{
    PrintLineBuffers& buffers = LineBuffers();
    ExpandTabs(LineTextAt(nLine), 0, LineLengthAt(nLine), buffers.strTabs);
    // The print surface takes UTF-8, as the screen's does.
    if (Encoding() != TextEncoding::EightBit || IsAscii(buffers.strTabs))
        return buffers.strTabs;
    buffers.strDesktop = utf8::Latin1ToUtf8(buffers.strTabs);
    return buffers.strDesktop;
}

void CVantorTextView::PrintPageHeader(CPrintSurface& dc, int nPage)
{
    CRect rcBand(m_rcPrintArea.left, m_rcPrintArea.top - BandHeight(m_nPrintLineHeight), m_rcPrintArea.right,
                 m_rcPrintArea.top);
    std::string strText;
    FormatHeaderText(nPage, strText);
    if (!strText.empty())
        dc.DrawText(strText, rcBand, DT_CENTER | DT_SINGLELINE | DT_NOPREFIX);
}

void CVantorTextView::PrintPageFooter(CPrintSurface& dc, int nPage)
{
    CRect rcBand(m_rcPrintArea.left, m_rcPrintArea.bottom, m_rcPrintArea.right,
                 m_rcPrintArea.bottom + BandHeight(m_nPrintLineHeight));
    std::string strText;
    FormatFooterText(nPage, strText);
    if (!strText.empty())
        dc.DrawText(strText, rcBand, DT_CENTER | DT_SINGLELINE | DT_NOPREFIX | DT_BOTTOM);
}

void CVantorTextView::FormatHeaderText(int /*nPage*/, std::string& strText)
{
    strText.clear();
}

void CVantorTextView::FormatFooterText(int nPage, std::string& strText)
{
    strText = "Page " + std::to_string(nPage) + "/" + std::to_string(m_nPageCount);
}

void CVantorTextView::OnPageSetupCommand(unsigned /*nID*/)
{
    // Only the four margins, in millimetres: neither paper nor orientation is chosen here.
    CPageSetupDialog dlg(PSD_MARGINS);
    dlg.m_dwFlags &= ~PSD_INTHOUSANDTHSOFINCHES;
    dlg.m_dwFlags |= PSD_INHUNDREDTHSOFMILLIMETERS | PSD_DISABLEORIENTATION | PSD_DISABLEPAPER;
    dlg.m_rtMargin = ReadPageMargins();
    if (dlg.DoModal() != IDOK)
        return;
    CProfile& profile = AfxGetProfile();
    profile.WriteProfileInt(kPageSetupSection, "LeftMargin", dlg.m_rtMargin.left);
    profile.WriteProfileInt(kPageSetupSection, "RightMargin", dlg.m_rtMargin.right);
    profile.WriteProfileInt(kPageSetupSection, "TopMargin", dlg.m_rtMargin.top);
    profile.WriteProfileInt(kPageSetupSection, "BottomMargin", dlg.m_rtMargin.bottom);
}
