// The assembler view's jumps for Go to Line, Go to Label and Go to Definition.
#include "asmview/SampleView.h"

#include "asmview/IncludedLabels.h"

#include <algorithm>

void CSampleView::JumpToLine(int nLine)
{
    const int nLines = CountLines();
    if (nLines <= 0)
        return;
    nLine = std::clamp(nLine, 0, nLines - 1);
    const char* pChars = LineTextAt(nLine);
    const int nLength = pChars ? LineLengthAt(nLine) : 0;
    int nChar = 0;
    while (nChar < nLength && (pChars[nChar] == ' ' || pChars[nChar] == '\t'))
        ++nChar;
    // A line already in view stays where it is; otherwise it comes to the middle, so that the
    // lines around the target are seen too. The bookmark jump's scrolling then has nothing
    // left to do vertically.
    const int nVisible = std::max(VisibleLineCount(), 1);
    if (nLine < m_nTopLine || nLine >= m_nTopLine + nVisible) {
        ScrollToTopLine(std::clamp(nLine - nVisible / 2, 0, nLines - 1), false, true);
        SyncSplitterSiblings(true);
    }
    CollapseSelectionAt(CPoint(nChar, nLine));
}

std::string CSampleView::LabelAtCaret()
{
    const CPoint ptCaret = CaretPosition();
    const char* pChars = LineTextAt(ptCaret.y);
    if (!pChars)
        return std::string();
    return std::string(LabelWordAt(std::string_view(pChars, size_t(LineLengthAt(ptCaret.y))), ptCaret.x));
}
