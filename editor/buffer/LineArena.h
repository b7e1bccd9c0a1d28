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
    // Room for reading a file straight into the arena, at the end of the last chunk: at least
    // nAtLeast bytes after the nKeep bytes that lie there not yet taken (the start of a line
    // whose end has not been read), which move to a new chunk when the last one has too
    // little room left. Returns the place for the new bytes, with the room there in nRoom.
    char* ReadRoom(std::size_t nKeep, std::size_t nAtLeast, std::size_t& nRoom);
    // Takes the bytes of the last chunk up to pEnd (the end of the last line read in place).
    void TakeUpTo(const char* pEnd) { m_pNext = const_cast<char*>(pEnd); }
    bool Owns(const char* p) const;
    void Release();

private:
    // Starts a chunk of at least nAtLeast bytes.
    void NewChunk(std::size_t nAtLeast);

    struct Chunk {
        char* pBegin;
        char* pEnd;
    };
    std::vector<Chunk> m_chunks;  // ordered by address
    char* m_pNext = nullptr;
    char* m_pLimit = nullptr;
    std::size_t m_nNextChunkSize = 64 * 1024;
};
