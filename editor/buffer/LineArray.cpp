// The gap array of line records.
#include "editor/buffer/TextLine.h"

#include <algorithm>
#include <new>

int CLineArray::GrowthStep() const
{
    if (m_nFixedStep > 0)
        return m_nFixedStep;
    return std::clamp(Count() / 8, 4, 1024);
}

void CLineArray::Grow(int nNeeded)
{
    const int nNewCapacity = std::max(nNeeded, m_nCapacity + GrowthStep());
    // realloc lets the C library grow a large block by remapping its pages instead of
    // copying the records, which keeps a load of millions of lines linear.
    auto* pNew = static_cast<TextLine*>(std::realloc(m_pRecords, size_t(nNewCapacity) * sizeof(TextLine)));
    if (!pNew)
        throw std::bad_alloc();
    const int nTail = m_nCapacity - (m_nGapStart + m_nGapLength);
    if (nTail > 0)
        std::memmove(pNew + nNewCapacity - nTail, pNew + m_nCapacity - nTail, size_t(nTail) * sizeof(TextLine));
    m_nGapLength += nNewCapacity - m_nCapacity;
    m_nCapacity = nNewCapacity;
    m_pRecords = pNew;
}

void CLineArray::MoveGap(int nIndex)
{
    if (nIndex < m_nGapStart) {
        std::memmove(m_pRecords + nIndex + m_nGapLength, m_pRecords + nIndex,
                     size_t(m_nGapStart - nIndex) * sizeof(TextLine));
    } else if (nIndex > m_nGapStart) {
        std::memmove(m_pRecords + m_nGapStart, m_pRecords + m_nGapStart + m_nGapLength,
                     size_t(nIndex - m_nGapStart) * sizeof(TextLine));
    }
    m_nGapStart = nIndex;
}

void CLineArray::Insert(int nIndex, const TextLine& line)
{
    if (m_nGapLength == 0)
        Grow(Count() + 1);
    MoveGap(nIndex);
    m_pRecords[m_nGapStart++] = line;
    --m_nGapLength;
}

void CLineArray::Remove(int nFirst, int nLast)
{
    if (nFirst >= nLast)
        return;
    MoveGap(nLast);
    m_nGapStart = nFirst;
    m_nGapLength += nLast - nFirst;
}
