// The assembler view's jumps for Go to Line, Go to Label and Go to Definition.
#include "asmview/SampleView.h"

#include "z80/IncludedLabels.h"

#include <algorithm>

void CSampleView::JumpToLine(int nLine)
{
    const int nLines = CountLines();
    if (nLines > 0)
        GoToLineTextStart(std::clamp(nLine, 0, nLines - 1));
}

std::string CSampleView::LabelAtCaret()
{
    const CPoint ptCaret = CaretPosition();
    const char* pChars = LineTextAt(ptCaret.y);
    if (!pChars)
        return std::string();
    return std::string(LabelWordAt(std::string_view(pChars, size_t(LineLengthAt(ptCaret.y))), ptCaret.x));
}
