// One line of a text buffer and the gap array that holds the lines in order.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <type_traits>

// A line's characters live in a block of their own, not terminated; the line separator is
// never stored. Lines are length-counted, so a zero byte is an ordinary character.
struct TextLine {
    char* chars = nullptr;
    int32_t length = 0;
    int32_t capacity = 0;
    uint32_t flags = 0;

    // Block size for a line of n characters: the next multiple of 16 above n.
    static constexpr int32_t CapacityFor(int32_t n) { return (n / 16 + 1) * 16; }
};
static_assert(std::is_trivially_copyable_v<TextLine>);

// The lines of a buffer in line order, stored with a gap at the last edit point so that
// inserting or removing lines near an earlier edit costs no move of every later record.
// Capacity grows to the larger of the needed size and the old capacity plus the growth step.
class CLineArray {
public:
    CLineArray() = default;
    CLineArray(const CLineArray&) = delete;
    CLineArray& operator=(const CLineArray&) = delete;
    ~CLineArray() { std::free(m_pRecords); }

    int Count() const { return m_nCapacity - m_nGapLength; }
    int Capacity() const { return m_nCapacity; }
    bool IsEmpty() const { return Count() == 0; }

    TextLine& operator[](int i) { return m_pRecords[i < m_nGapStart ? i : i + m_nGapLength]; }
    const TextLine& operator[](int i) const { return m_pRecords[i < m_nGapStart ? i : i + m_nGapLength]; }

    // A fixed step (used once a file has been loaded), or 0 for one eighth of the count,
    // at least 4 and at most 1024.
    void SetGrowthStep(int nStep) { m_nFixedStep = nStep; }
    int GrowthStep() const;

    void Insert(int nIndex, const TextLine& line);
    void Append(const TextLine& line)
    {
        if (m_nGapLength > 0 && m_nGapStart + m_nGapLength == m_nCapacity) {
            m_pRecords[m_nGapStart++] = line;  // the gap is already at the end
            --m_nGapLength;
        } else {
            Insert(Count(), line);
        }
    }
    // Removes records [nFirst, nLast); the capacity stays.
    void Remove(int nFirst, int nLast);
    // Removes every record; the capacity stays.
    void RemoveAll() { m_nGapStart = 0; m_nGapLength = m_nCapacity; }

private:
    void MoveGap(int nIndex);
    void Grow(int nNeeded);

    TextLine* m_pRecords = nullptr;
    int m_nCapacity = 0;
    int m_nGapStart = 0;
    int m_nGapLength = 0;
    int m_nFixedStep = 0;
};
