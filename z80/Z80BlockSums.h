// The T-states sums of a buffer's lines kept per block of lines, so that the sum of a large
// selection after a move of its end, or after an edit, reads a few blocks again, not every line.
#pragma once

#include "editor/buffer/LineListener.h"
#include "z80/Z80Timing.h"

#include <cstdint>
#include <vector>

class CVantorTextBuffer;

// Listens to the buffer's lines: a block whose lines were replaced is summed again when a sum
// next covers it whole. A block's sum holds for the parser state its first line started in, and
// is taken only when the lines above give that state again, so a block comment opened or closed
// above a block (the state at its start changed, its lines did not) sums it again too.
class CZ80BlockSums final : private CLineListener {
public:
    static constexpr int kDefaultBlockLines = 4096;

    explicit CZ80BlockSums(const CVantorTextBuffer& buffer, int nBlockLines = kDefaultBlockLines);
    ~CZ80BlockSums();
    CZ80BlockSums(const CZ80BlockSums&) = delete;
    CZ80BlockSums& operator=(const CZ80BlockSums&) = delete;

    const CVantorTextBuffer& Buffer() const { return m_buffer; }

    // What SumZ80Lines gives for the same lines and state, from the kept blocks where they hold:
    // the lines before the first whole block and after the last are summed line by line.
    CZ80Sum Sum(int nFirst, int nLast, uint32_t dwStartState);

    // How many blocks were summed again since the start, for the tests of the cache.
    int64_t BlocksSummed() const { return m_nBlocksSummed; }
    int BlockCount() const { return int(m_blocks.size()); }

private:
    struct Block {
        int nLines = 0;
        bool bValid = false;
        uint32_t dwStart = 0;  // the state the sum was made from
        uint32_t dwEnd = 0;    // the state after the block's last line
        CZ80Sum sum;
    };

    void OnLinesReplaced(int nFirst, int nOldCount, int nNewCount) override;
    void OnLinesReset() override;
    // Blocks of m_nBlockLines over the buffer's lines, none summed.
    void Rebuild();
    // Splits the blocks of [nFrom, nTo) that grew too long, drops the empty ones and merges the
    // short ones into a neighbour, so that blocks stay near their size whatever the edits.
    void Rebalance(size_t nFrom, size_t nTo);
    // Sums the given blocks (each starting at the line and state given), on several threads
    // when they are many lines.
    struct Pending {
        size_t nBlock;
        int nFirstLine;
    };
    void SumBlocks(const std::vector<Pending>& pending);

    const CVantorTextBuffer& m_buffer;
    const int m_nBlockLines;
    std::vector<Block> m_blocks;
    int m_nLines = 0;  // the lines the blocks cover
    bool m_bReset = true;
    int64_t m_nBlocksSummed = 0;
};
