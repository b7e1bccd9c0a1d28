// Bulk storage for the line blocks of a loaded file.
#include "editor/buffer/LineArena.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

#include <sys/mman.h>

char* CLineArena::Allocate(int nSize)
{
    // A chunk is never smaller than the largest block, so a block always fits a new chunk.
    static_assert(kLargestBlock <= 64 * 1024);
    if (nSize <= 0 || nSize > kLargestBlock)
        return nullptr;
    if (m_pLimit - m_pNext < nSize)
        NewChunk(size_t(nSize));
    char* p = m_pNext;
    m_pNext += nSize;
    return p;
}

char* CLineArena::ReadRoom(size_t nKeep, size_t nAtLeast, size_t& nRoom)
{
    if (size_t(m_pLimit - m_pNext) < nKeep + nAtLeast) {
        const char* pKept = m_pNext;
        NewChunk(nKeep + nAtLeast);
        if (nKeep > 0)
            std::memcpy(m_pNext, pKept, nKeep);
    }
    nRoom = size_t(m_pLimit - m_pNext) - nKeep;
    return m_pNext + nKeep;
}

void CLineArena::NewChunk(size_t nAtLeast)
{
    // Chunks double up to 8 MB, so a small file costs little and a large one few chunks.
    const size_t nChunk = std::max(m_nNextChunkSize, nAtLeast);
    m_nNextChunkSize = std::min<size_t>(m_nNextChunkSize * 2, 8 << 20);
    constexpr size_t kHugePage = 2 << 20;
    char* p;
    if (nChunk >= kHugePage && nChunk % kHugePage == 0) {
        // Large chunks ask for huge pages: a load of many megabytes then takes a few
        // hundred page faults instead of tens of thousands.
        p = static_cast<char*>(std::aligned_alloc(kHugePage, nChunk));
        if (p)
            madvise(p, nChunk, MADV_HUGEPAGE);
    } else {
        p = static_cast<char*>(std::malloc(nChunk));
    }
    if (!p)
        throw std::bad_alloc();
    const Chunk chunk{p, p + nChunk};
    m_chunks.insert(std::upper_bound(m_chunks.begin(), m_chunks.end(), chunk,
                                     [](const Chunk& a, const Chunk& b) { return a.pBegin < b.pBegin; }),
                    chunk);
    m_pNext = p;
    m_pLimit = p + nChunk;
}

bool CLineArena::Owns(const char* p) const
{
    if (m_chunks.empty())
        return false;
    auto it = std::upper_bound(m_chunks.begin(), m_chunks.end(), p,
                               [](const char* q, const Chunk& c) { return q < c.pBegin; });
    if (it == m_chunks.begin())
        return false;
    --it;
    return p < it->pEnd;
}

void CLineArena::Release()
{
    for (const Chunk& chunk : m_chunks)
        std::free(chunk.pBegin);
    m_chunks.clear();
    m_pNext = m_pLimit = nullptr;
    m_nNextChunkSize = 64 * 1024;
}
