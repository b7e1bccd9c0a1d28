// The T-states pane: sums through the Z80 timing table and keeps the text.
#include "asmview/Z80TimingPane.h"

// Update stores the key that IsCurrent compares, then formats the sum from blocks kept between
// calls; Release drops the blocks and invalidates the key but leaves the old text.
CZ80TimingPane::CZ80TimingPane() = default;
CZ80TimingPane::~CZ80TimingPane() = default;

void CZ80TimingPane::Release()
{
    m_pSums.reset();
    m_bValid = false;
    m_pBuffer = nullptr;
}

void CZ80TimingPane::Update(const CVantorTextBuffer& buffer, uint64_t nChanges, int nFirst, int nLast,
                            uint32_t dwStartState)
{
    m_pBuffer = &buffer;
    m_nChanges = nChanges;
    m_nFirst = nFirst;
    m_nLast = nLast;
    m_bValid = true;
    ++m_nSums;
    // The kept blocks belong to one buffer, so another buffer, or the first call after Release,
    // starts them anew.
    if (!m_pSums || &m_pSums->Buffer() != &buffer)
        m_pSums = std::make_unique<CZ80BlockSums>(buffer);
    m_strText = FormatZ80Sum(m_pSums->Sum(nFirst, nLast, dwStartState));
}
