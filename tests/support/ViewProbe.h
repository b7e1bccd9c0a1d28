// A test view that exposes the rest of the text view's state, a parser that records each call,
// and helpers that cut a painted log into rows.
#pragma once

#include "tests/support/ViewHarness.h"

#include <algorithm>
#include <cstdlib>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

// CTestView with every member a test may set or check made public.
class CProbeView : public CTestView<> {
public:
    using CVantorTextView::m_apFonts;
    using CVantorTextView::m_bCaretSuspended;
    using CVantorTextView::m_bDragSourceActive;
    using CVantorTextView::m_bFindDone;
    using CVantorTextView::m_bHasMarks;
    using CVantorTextView::m_bHoldHorzScroll;
    using CVantorTextView::m_bMouseSelecting;
    using CVantorTextView::m_bPrintFooter;
    using CVantorTextView::m_bPrintHeader;
    using CVantorTextView::m_hAccelTable;
    using CVantorTextView::m_lfViewFont;
    using CVantorTextView::m_nCellWidth;
    using CVantorTextView::m_nExpandedLengthCount;
    using CVantorTextView::m_nLineEndStateCount;
    using CVantorTextView::m_nRowHeight;
    using CVantorTextView::m_nTabWidth;
    using CVantorTextView::m_pLineBitmap;
    using CVantorTextView::m_pMarginIcons;
    using CVantorTextView::m_ptSelFirst;
    using CVantorTextView::m_ptSelLast;
    using CVantorTextView::m_uAutoScrollTimer;
};

// What a vertical scroll by nRows (positive: the text moves down) logs in a cx × cy window with
// rows of 16 pixels whose rows that show text or margin icons, before or after, reach x = nRight
// and end at y = nBottom: those rows move, and the rows that come into view are painted across
// the width. A scroll by the window's height or more moves the whole window.
inline std::vector<std::string> VerticalScrollLog(int nRows, int nRight, int nBottom, int cx, int cy)
{
    const int dy = 16 * nRows;
    if (std::abs(dy) >= cy)
        return {"scroll 0," + std::to_string(dy), "update"};
    const std::string rc = "0,0," + std::to_string(nRight) + "," + std::to_string(nBottom);
    const std::string entering = dy > 0 ? "0,0," + std::to_string(cx) + "," + std::to_string(dy)
                                        : "0," + std::to_string(cy + dy) + "," + std::to_string(cx) + "," +
                                              std::to_string(cy);
    return {"scroll 0," + std::to_string(dy) + " rect " + rc + " clip " + rc, "invalidate " + entering, "update"};
}

// "line 0", "line 1", … joined by LF.
inline std::string NumberedLines(int nCount)
{
    std::string text;
    for (int i = 0; i < nCount; ++i)
        text += (i ? "\nline " : "line ") + std::to_string(i);
    return text;
}

// One call of ParseLineColors as the view made it.
struct ParseCall {
    int nLine;
    uint32_t dwState;  // the state the view passed in
    bool bRuns;        // the view asked for runs, not only the state

    friend bool operator==(const ParseCall&, const ParseCall&) = default;
    friend void PrintTo(const ParseCall& c, std::ostream* os)
    {
        *os << "line " << c.nLine << " from " << c.dwState << (c.bRuns ? " with runs" : "");
    }
};

// Nesting depth of parentheses, carried from line to line and never below 0: a line's end state
// depends on every line before it. A line that starts nested is coloured as a comment.
inline uint32_t NestingAfter(uint32_t dwState, std::string_view line)
{
    int nDepth = int(dwState);
    for (char c : line) {
        if (c == '(')
            ++nDepth;
        else if (c == ')')
            nDepth = std::max(0, nDepth - 1);
    }
    return uint32_t(nDepth);
}

// A view whose parser records every call and computes the nesting state above.
class CParseCountView : public CProbeView {
public:
    uint32_t ParseLineColors(uint32_t dwState, int nLine, ColorRun* pRuns, int& nRunCount) override
    {
        m_calls.push_back({nLine, dwState, pRuns != nullptr});
        const std::string_view line(LineTextAt(nLine) ? LineTextAt(nLine) : "", size_t(LineLengthAt(nLine)));
        if (pRuns && dwState > 0)
            pRuns[nRunCount++] = {0, CI_COMMENT};
        return NestingAfter(dwState, line);
    }

    std::vector<ParseCall> TakeCalls()
    {
        std::vector<ParseCall> calls;
        calls.swap(m_calls);
        return calls;
    }

    std::vector<ParseCall> m_calls;
};

// Paints the whole client area and returns what was drawn into the row bitmap, one entry per
// row copied to the screen, without the "row: " prefix. The log is cleared first.
inline std::vector<std::vector<std::string>> PaintRows(CFakeWindow& wnd, CView& view)
{
    wnd.ClearLog();
    wnd.Paint(view);
    std::vector<std::vector<std::string>> rows;
    std::vector<std::string> current;
    for (const std::string& s : wnd.m_log) {
        if (s.starts_with("row: ")) {
            current.push_back(s.substr(5));
        } else if (s.starts_with("screen: blit")) {
            rows.push_back(std::move(current));
            current.clear();
        }
    }
    return rows;
}
