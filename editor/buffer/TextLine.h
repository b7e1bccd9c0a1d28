// One line of a text buffer and the gap array that holds the lines in order.
#pragma once

#include "editor/buffer/GapArray.h"

#include <cstdint>
#include <type_traits>

// A line's characters are not terminated and the line separator is never stored; lines are
// length-counted, so a zero byte is an ordinary character. The record keeps no capacity, so
// that a file of millions of short lines costs 16 bytes a line: a loaded line shares the
// buffer's bulk storage and has room for exactly its length, and an edited line has a block of
// its own that records its capacity in front of the characters (see the buffer).
struct TextLine {
    char* chars = nullptr;
    int32_t length = 0;
    uint32_t flags = 0;

    // Block size for an edited line of n characters: the next multiple of 16 above n.
    static constexpr int32_t CapacityFor(int32_t n) { return (n / 16 + 1) * 16; }
};
static_assert(std::is_trivially_copyable_v<TextLine>);
static_assert(sizeof(TextLine) <= 16);

// The growth of the line array: one eighth of the count, at least 4 and at most 1024, or a
// fixed step once a file has been loaded; never less than the lines needed, and never past
// the largest count an int holds.
struct CLineGrowth {
    int NewCapacity(int nCapacity, int nCount, int nAdd) const;

    int m_nFixedStep = 0;
};

// The lines of a buffer in line order.
class CLineArray : public CGapArray<TextLine, CLineGrowth> {
public:
    // A fixed step, or 0 for the step that follows the count.
    void SetGrowthStep(int nStep) { GrowthPolicy().m_nFixedStep = nStep; }
};
