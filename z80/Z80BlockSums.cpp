// The T-states sums per block of lines: kept in step with the buffer's line changes, checked
// against the parser state chain on every query, filled on several threads when many are missing.
#include "z80/Z80BlockSums.h"

#include "editor/buffer/VantorTextBuffer.h"

#include <algorithm>
#include <atomic>
#include <system_error>
#include <thread>

namespace {

// As SumZ80Lines: below this many lines one thread sums.
constexpr int kLinesPerThread = 100000;
constexpr unsigned kMaxThreads = 8;

}  // namespace

CZ80BlockSums::CZ80BlockSums(const CVantorTextBuffer& buffer, int nBlockLines)
    : m_buffer(buffer), m_nBlockLines(std::max(nBlockLines, 4))
{
    m_buffer.AddLineListener(this);
}

CZ80BlockSums::~CZ80BlockSums() { m_buffer.RemoveLineListener(this); }

void CZ80BlockSums::OnLinesReset() { m_bReset = true; }

void CZ80BlockSums::Rebuild()
{
    m_nLines = m_buffer.LineCount();
    m_blocks.assign(size_t((m_nLines + m_nBlockLines - 1) / m_nBlockLines), Block{});
    for (size_t i = 0; i < m_blocks.size(); ++i)
        m_blocks[i].nLines = std::min(m_nBlockLines, m_nLines - int(i) * m_nBlockLines);
    m_bReset = false;
}

void CZ80BlockSums::OnLinesReplaced(int nFirst, int nOldCount, int nNewCount)
{
    if (m_bReset)
        return;
    if (m_blocks.empty() || nFirst < 0 || nFirst + nOldCount > m_nLines) {
        m_bReset = true;
        return;
    }
    // The block that holds nFirst; a line added after the last line goes into the last block.
    size_t nBlock = 0;
    int nStart = 0;
    while (nBlock + 1 < m_blocks.size() && nStart + m_blocks[nBlock].nLines <= nFirst)
        nStart += m_blocks[nBlock++].nLines;
    int nOffset = nFirst - nStart;
    int nRemove = nOldCount;
    size_t nAt = nBlock;
    m_blocks[nAt].bValid = false;
    while (nRemove > 0 && nAt < m_blocks.size()) {
        Block& block = m_blocks[nAt];
        const int nTake = std::min(nRemove, block.nLines - nOffset);
        block.nLines -= nTake;
        block.bValid = false;
        nRemove -= nTake;
        nOffset = 0;
        ++nAt;
    }
    m_blocks[nBlock].nLines += nNewCount;
    m_nLines += nNewCount - nOldCount;
    Rebalance(nBlock, std::min(nAt + 1, m_blocks.size()));
}

void CZ80BlockSums::Rebalance(size_t nFrom, size_t nTo)
{
    // One block before the range too: a short block merges into its neighbour on either side.
    nFrom = nFrom > 0 ? nFrom - 1 : 0;
    std::vector<Block> rebuilt;
    for (size_t i = nFrom; i < nTo; ++i) {
        const Block& block = m_blocks[i];
        if (block.nLines == 0)
            continue;
        if (block.nLines > 2 * m_nBlockLines) {
            for (int nLeft = block.nLines; nLeft > 0; nLeft -= m_nBlockLines) {
                Block piece;
                piece.nLines = std::min(nLeft, m_nBlockLines);
                rebuilt.push_back(piece);
            }
            continue;
        }
        if (!rebuilt.empty() && (block.nLines < m_nBlockLines / 4 || rebuilt.back().nLines < m_nBlockLines / 4) &&
            rebuilt.back().nLines + block.nLines <= 2 * m_nBlockLines) {
            rebuilt.back().nLines += block.nLines;
            rebuilt.back().bValid = false;
            continue;
        }
        rebuilt.push_back(block);
    }
    m_blocks.erase(m_blocks.begin() + std::ptrdiff_t(nFrom), m_blocks.begin() + std::ptrdiff_t(nTo));
    m_blocks.insert(m_blocks.begin() + std::ptrdiff_t(nFrom), rebuilt.begin(), rebuilt.end());
}

CZ80Sum CZ80BlockSums::Sum(int nFirst, int nLast, uint32_t dwStartState)
{
    if (m_bReset || m_nLines != m_buffer.LineCount())
        Rebuild();
    nFirst = std::max(nFirst, 0);
    nLast = std::min(nLast, m_nLines - 1);
    if (nLast < nFirst)
        return {};
    size_t nBlock = 0;
    int nStart = 0;
    while (nStart + m_blocks[nBlock].nLines <= nFirst)
        nStart += m_blocks[nBlock++].nLines;

    CZ80Sum total;
    uint32_t dwState = dwStartState;
    int nLine = nFirst;
    // The head: the lines of a block the range starts inside of, or ends inside of.
    if (nFirst > nStart || nStart + m_blocks[nBlock].nLines - 1 > nLast) {
        const int nHeadLast = std::min(nStart + m_blocks[nBlock].nLines - 1, nLast);
        total += SumZ80Run(m_buffer, nFirst, nHeadLast, dwState);
        nLine = nHeadLast + 1;
        nStart += m_blocks[nBlock++].nLines;
    }
    // The whole blocks: a kept sum holds when its block starts in the state it was made from.
    std::vector<Pending> pending;
    for (; nBlock < m_blocks.size() && nStart + m_blocks[nBlock].nLines - 1 <= nLast; ++nBlock) {
        Block& block = m_blocks[nBlock];
        if (!block.bValid || block.dwStart != dwState) {
            block.bValid = false;
            block.dwStart = dwState;
            block.dwEnd = Z80StateAfterLines(m_buffer, nStart, nStart + block.nLines - 1, dwState);
            pending.push_back({nBlock, nStart});
        } else {
            total += block.sum;
        }
        dwState = block.dwEnd;
        nStart += block.nLines;
        nLine = nStart;
    }
    SumBlocks(pending);
    for (const Pending& piece : pending)
        total += m_blocks[piece.nBlock].sum;
    // The tail.
    if (nLine <= nLast)
        total += SumZ80Run(m_buffer, nLine, nLast, dwState);
    return total;
}

void CZ80BlockSums::SumBlocks(const std::vector<Pending>& pending)
{
    if (pending.empty())
        return;
    m_nBlocksSummed += int64_t(pending.size());
    int64_t nLines = 0;
    for (const Pending& piece : pending)
        nLines += m_blocks[piece.nBlock].nLines;
    std::atomic<size_t> nNext{0};
    auto work = [&] {
        for (size_t i = nNext++; i < pending.size(); i = nNext++) {
            Block& block = m_blocks[pending[i].nBlock];
            uint32_t dwState = block.dwStart;
            block.sum = SumZ80Run(m_buffer, pending[i].nFirstLine, pending[i].nFirstLine + block.nLines - 1, dwState);
            block.bValid = true;
        }
    };
    const unsigned nThreads =
        unsigned(std::min<int64_t>({int64_t(kMaxThreads), int64_t(std::max(1u, std::thread::hardware_concurrency())),
                                    nLines / kLinesPerThread, int64_t(pending.size())}));
    std::vector<std::thread> threads;
    // A thread that cannot start leaves its share to the others: they take blocks until none is left.
    try {
        for (unsigned i = 1; i < nThreads; ++i)
            threads.emplace_back(work);
    } catch (const std::system_error&) {
    }
    work();
    for (std::thread& thread : threads)
        thread.join();
}
