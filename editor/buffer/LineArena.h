// Bulk storage for the line blocks of a loaded file.
#pragma once

#include <cstddef>
#include <vector>

// Loading hands out one block per line from a few large chunks instead of millions of separate
// allocations. A block taken from here is never freed on its own: when its line grows or goes,
// the block simply stays unused until the whole text is released, so the waste is bounded by
// the size of the file that was loaded.
class CLineArena {
public:
    CLineArena() = default;
    CLineArena(const CLineArena&) = delete;
    CLineArena& operator=(const CLineArena&) = delete;
    ~CLineArena() { Release(); }

    // Blocks above this size are better allocated on their own.
    static constexpr int kLargestBlock = 64 * 1024;

    // A block of 1 to kLargestBlock bytes; nullptr for any other size, which a caller that
    // got its size wrong (a negative length, say) then cannot write through. (An empty block
    // could lie at the very end of a chunk, where Owns would not know it.)
    char* Allocate(int nSize);
    bool Owns(const char* p) const;
    void Release();

private:
    struct Chunk {
        char* pBegin;
        char* pEnd;
    };
    std::vector<Chunk> m_chunks;  // ordered by address
    char* m_pNext = nullptr;
    char* m_pLimit = nullptr;
    std::size_t m_nNextChunkSize = 64 * 1024;
};
