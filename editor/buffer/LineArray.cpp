// The growth rule of the gap array of line records.
#include "editor/buffer/TextLine.h"

#include <algorithm>
#include <climits>
#include <cstdint>

int CLineGrowth::NewCapacity(int nCapacity, int nCount, int nAdd) const
{
    const int nStep = m_nFixedStep > 0 ? m_nFixedStep : std::clamp(nCount / 8, 4, 1024);
    // In 64 bits: near the largest count the step alone would overflow an int.
    const int64_t nNew = std::max(int64_t(nCount) + nAdd, int64_t(nCapacity) + nStep);
    return int(std::min<int64_t>(nNew, INT_MAX));
}
