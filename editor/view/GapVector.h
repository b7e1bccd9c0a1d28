// A vector with a gap at the last edit point, for per-line values that move when lines are
// inserted or removed: edits near the previous one cost no move of every later entry.
#pragma once

#include <algorithm>
#include <cstddef>
#include <type_traits>
#include <vector>

// Entries lie in one array as a front part, an unused gap and a tail, and access by entry number
// goes through Index, which skips the gap. Insert and Remove first bring the gap to the edit, then
// shrink or widen it, so without a Grow the cost follows the distance from the previous edit.
template <class T>
class CGapVector {
    static_assert(std::is_trivially_copyable_v<T>);

public:
    int Count() const { return int(m_items.size() - m_nGapLength); }
    bool IsEmpty() const { return Count() == 0; }

    T& operator[](int i) { return m_items[Index(i)]; }
    const T& operator[](int i) const { return m_items[Index(i)]; }

    void Assign(int nCount, const T& value)
    {
        m_items.assign(size_t(nCount), value);
        m_nGapStart = nCount;
        m_nGapLength = 0;
    }
    void Clear()
    {
        m_items.clear();
        m_items.shrink_to_fit();
        m_nGapStart = 0;
        m_nGapLength = 0;
    }
    // Inserts n copies of value before entry i.
    void Insert(int i, int n, const T& value)
    {
        if (n <= 0)
            return;
        if (m_nGapLength < size_t(n))
            Grow(size_t(n));
        MoveGap(i);
        std::fill_n(m_items.begin() + std::ptrdiff_t(m_nGapStart), n, value);
        m_nGapStart += size_t(n);
        m_nGapLength -= size_t(n);
    }
    // Removes entries [i, i + n).
    void Remove(int i, int n)
    {
        if (n <= 0)
            return;
        // With the gap right behind the removed entries, moving its start back swallows them; the
        // storage stays for later inserts.
        MoveGap(i + n);
        m_nGapStart -= size_t(n);
        m_nGapLength += size_t(n);
    }

private:
    // With m_nGapStart 3 and m_nGapLength 2, entry 2 is slot 2 and entry 3 is slot 5.
    size_t Index(int i) const { return size_t(i) < m_nGapStart ? size_t(i) : size_t(i) + m_nGapLength; }

    void MoveGap(int i)
    {
        const size_t n = size_t(i);
        // The copy direction matters: source and destination overlap when the gap is shorter than
        // the stretch moved.
        if (n < m_nGapStart)
            std::copy_backward(m_items.begin() + std::ptrdiff_t(n), m_items.begin() + std::ptrdiff_t(m_nGapStart),
                               m_items.begin() + std::ptrdiff_t(m_nGapStart + m_nGapLength));
        else if (n > m_nGapStart)
            std::copy(m_items.begin() + std::ptrdiff_t(m_nGapStart + m_nGapLength),
                      m_items.begin() + std::ptrdiff_t(n + m_nGapLength), m_items.begin() + std::ptrdiff_t(m_nGapStart));
        m_nGapStart = n;
    }
    void Grow(size_t nNeeded)
    {
        const size_t nOld = m_items.size();
        const size_t nTail = nOld - m_nGapStart - m_nGapLength;
        // Growing by half keeps repeated inserts cheap: 10 entries without a gap that need 1 more
        // get 31 slots, 21 of them gap.
        const size_t nNew = std::max(nOld + nNeeded, nOld + nOld / 2 + 16);
        m_items.resize(nNew);
        // The tail goes to the new end, so the added slots join the gap.
        std::copy_backward(m_items.begin() + std::ptrdiff_t(nOld - nTail), m_items.begin() + std::ptrdiff_t(nOld),
                           m_items.end());
        m_nGapLength += nNew - nOld;
    }

    std::vector<T> m_items;
    size_t m_nGapStart = 0;
    size_t m_nGapLength = 0;
};
