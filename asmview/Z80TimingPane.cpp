// The T-states pane: sums through the Z80 timing table and keeps the text.
#include "asmview/Z80TimingPane.h"

void CZ80TimingPane::Update(const CVantorTextBuffer& buffer, uint64_t nChanges, int nFirst, int nLast,
                            uint32_t dwStartState)
{
    m_pBuffer = &buffer;
    m_nChanges = nChanges;
    m_nFirst = nFirst;
    m_nLast = nLast;
    m_bValid = true;
    ++m_nSums;
    m_strText = FormatZ80Sum(SumZ80Lines(buffer, nFirst, nLast, dwStartState));
}
