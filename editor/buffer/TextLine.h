// One line of a text buffer and the gap array that holds the lines in order.
#pragma once

#include "editor/buffer/GapArray.h"

#include <cassert>
#include <cstdint>
#include <cstring>
#include <type_traits>

// A line's characters are not terminated and the line separator is never stored; lines are
// length-counted, so a zero byte is an ordinary character. The record is one word, so that a
// file of millions of short lines costs 8 bytes a line: the place of the characters in its low
// 48 bits (all a user-space address takes on the 64-bit systems we build for) and the length in
// the high 16. A line of kLongLength characters or more has a block of its own, which holds the
// true length in its header. A loaded line shares the buffer's bulk storage and has room for
// exactly its length; an edited line has a block of its own that records its capacity in front
// of the characters (see the buffer). The line flags, which few lines carry, live beside the
// records (CLineArray).
class TextLine {
public:
    // A length field of this value sends the reader to the block's header.
    static constexpr uint32_t kLongLength = 0xFFFF;
    // The header of a block of its own, in front of the characters: the capacity, then the
    // length of a long line (8 bytes, so that the characters stay 8-aligned).
    static constexpr size_t kBlockHeader = 2 * sizeof(int32_t);

    char* Chars() const { return reinterpret_cast<char*>(uintptr_t(m_nWord & kPlaceMask)); }
    int32_t Length() const
    {
        const uint32_t n = uint32_t(m_nWord >> 48);
        if (n != kLongLength) [[likely]]
            return int32_t(n);
        int32_t nLong;
        std::memcpy(&nLong, Chars() - sizeof(int32_t), sizeof nLong);
        return nLong;
    }
    // The line at pChars with nLength characters; a long line's pChars must be a block of its own.
    void Set(char* pChars, int32_t nLength)
    {
        assert((uintptr_t(pChars) & ~kPlaceMask) == 0);
        m_nWord = uint64_t(uintptr_t(pChars));
        SetLength(nLength);
    }
    // The same for a length known to be below kLongLength.
    void SetShort(char* pChars, uint32_t nLength)
    {
        assert((uintptr_t(pChars) & ~kPlaceMask) == 0 && nLength < kLongLength);
        m_nWord = uint64_t(uintptr_t(pChars)) | (uint64_t(nLength) << 48);
    }
    void SetLength(int32_t nLength)
    {
        uint32_t nField = uint32_t(nLength);
        if (nField >= kLongLength) {
            std::memcpy(Chars() - sizeof(int32_t), &nLength, sizeof nLength);
            nField = kLongLength;
        }
        m_nWord = (m_nWord & kPlaceMask) | (uint64_t(nField) << 48);
    }

    // Block size for an edited line of n characters: the next multiple of 16 above n.
    static constexpr int32_t CapacityFor(int32_t n) { return (n / 16 + 1) * 16; }

private:
    static constexpr uint64_t kPlaceMask = (uint64_t(1) << 48) - 1;
    uint64_t m_nWord = 0;
};
static_assert(sizeof(void*) == 8 && sizeof(TextLine) == 8);
static_assert(std::is_trivially_copyable_v<TextLine>);

// The growth of the line array: one eighth of the count, at least 4 and at most 1024, or a
// fixed step once a file has been loaded; never less than the lines needed, and never past
// the largest count an int holds.
struct CLineGrowth {
    int NewCapacity(int nCapacity, int nCount, int nAdd) const;

    int m_nFixedStep = 0;
};

// The lines of a buffer in line order, and their flags. The flags take no room until a line
// gets one: then every line has a word of them, kept in step with the records.
class CLineArray : public CGapArray<TextLine, CLineGrowth> {
    using Base = CGapArray<TextLine, CLineGrowth>;

public:
    // A fixed step, or 0 for the step that follows the count.
    void SetGrowthStep(int nStep) { GrowthPolicy().m_nFixedStep = nStep; }

    uint32_t Flags(int i) const { return m_bFlags ? m_flags[i] : 0; }
    void SetFlags(int i, uint32_t dwFlags)
    {
        if (!m_bFlags) {
            if (dwFlags == 0)
                return;
            m_flags.Assign(Count(), 0);
            m_bFlags = true;
        }
        m_flags[i] = dwFlags;
    }

    // Inserted lines carry no flags.
    void Insert(int i, int n, const TextLine& value)
    {
        Base::Insert(i, n, value);
        if (m_bFlags)
            m_flags.Insert(i, n, 0);
    }
    void Append(const TextLine& value)
    {
        Base::Append(value);
        if (m_bFlags)
            m_flags.Append(0);
    }
    void Remove(int i, int n)
    {
        Base::Remove(i, n);
        if (m_bFlags)
            m_flags.Remove(i, n);
    }
    void RemoveAll()
    {
        Base::RemoveAll();
        m_flags.Clear();
        m_bFlags = false;
    }
    void Assign(int nCount, const TextLine& value) = delete;
    void Clear() = delete;

private:
    CGapArray<uint32_t> m_flags;
    bool m_bFlags = false;
};
