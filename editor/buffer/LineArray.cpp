// The growth rule of the gap array of line records.
#include "editor/buffer/TextLine.h"

#include <algorithm>

int CLineGrowth::NewCapacity(int nCapacity, int nCount, int nAdd) const
{
    const int nStep = m_nFixedStep > 0 ? m_nFixedStep : std::clamp(nCount / 8, 4, 1024);
    return std::max(nCount + nAdd, nCapacity + nStep);
}
