// The T-states pane of the assembler view: the sum of the caret line or the selected lines, kept
// until the text or the lines change.
#pragma once

#include "z80/Z80BlockSums.h"
#include "z80/Z80Timing.h"

#include <cstdint>
#include <memory>
#include <string>

class CVantorTextBuffer;

// The pane's text for the view's caret line or selected lines, remembered by the text's change
// count and the line range so that an idle pass with nothing changed does no work. The sums are
// kept per block of lines of the buffer, so that a selection's end moved, or an edit in it, reads
// a few blocks again and not the whole selection.
class CZ80TimingPane {
public:
    CZ80TimingPane();
    ~CZ80TimingPane();

    // Whether Text() already holds the sum of nFirst..nLast of the buffer at change count
    // nChanges (a count the caller bumps on every change of the text).
    bool IsCurrent(const CVantorTextBuffer& buffer, uint64_t nChanges, int nFirst, int nLast) const
    {
        return m_bValid && m_pBuffer == &buffer && m_nChanges == nChanges && m_nFirst == nFirst && m_nLast == nLast;
    }
    // Sums the lines; dwStartState is the parser's state at the start of nFirst.
    void Update(const CVantorTextBuffer& buffer, uint64_t nChanges, int nFirst, int nLast, uint32_t dwStartState);
    const std::string& Text() const { return m_strText; }

    // How many times the lines were summed, for the tests of the cache.
    int SumCount() const { return m_nSums; }
    // The kept blocks (null before the first Update or after Release), for the tests.
    const CZ80BlockSums* BlockSums() const { return m_pSums.get(); }
    // Stops listening to the buffer: the view lets it go, and it may go before the view.
    void Release();

private:
    std::unique_ptr<CZ80BlockSums> m_pSums;
    const CVantorTextBuffer* m_pBuffer = nullptr;
    uint64_t m_nChanges = 0;
    int m_nFirst = -1;
    int m_nLast = -1;
    bool m_bValid = false;
    int m_nSums = 0;
    std::string m_strText;
};
