// A gap array of trivially copyable entries, for the buffer's lines and the views' per-line
// caches: entries in order with a gap at the last edit point, so that inserting or removing
// near an earlier edit costs no move of every later entry.
#pragma once

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <type_traits>

// Growth by half the capacity again (and 16), as a vector grows.
struct CGeometricGrowth {
    int NewCapacity(int nCapacity, int nCount, int nAdd) const
    {
        (void)nCount;
        return std::max(nCapacity + nAdd, nCapacity + nCapacity / 2 + 16);
    }
};

// Growth gives the capacity for nAdd more entries when the gap is too small:
// int NewCapacity(int nCapacity, int nCount, int nAdd) const.
template <class T, class Growth = CGeometricGrowth>
class CGapArray {
    static_assert(std::is_trivially_copyable_v<T>);

public:
    CGapArray() = default;
    CGapArray(const CGapArray&) = delete;
    CGapArray& operator=(const CGapArray&) = delete;
    ~CGapArray() { std::free(m_pItems); }

    int Count() const { return m_nCapacity - m_nGapLength; }
    int Capacity() const { return m_nCapacity; }
    bool IsEmpty() const { return Count() == 0; }

    T& operator[](int i) { return m_pItems[i < m_nGapStart ? i : i + m_nGapLength]; }
    const T& operator[](int i) const { return m_pItems[i < m_nGapStart ? i : i + m_nGapLength]; }

    // Inserts n copies of value before entry i.
    void Insert(int i, int n, const T& value)
    {
        if (n <= 0)
            return;
        if (m_nGapLength < n)
            Grow(n);
        MoveGap(i);
        std::fill_n(m_pItems + m_nGapStart, n, value);
        m_nGapStart += n;
        m_nGapLength -= n;
    }
    void Append(const T& value)
    {
        if (m_nGapLength > 0 && m_nGapStart + m_nGapLength == m_nCapacity) {
            m_pItems[m_nGapStart++] = value;  // the gap is already at the end
            --m_nGapLength;
        } else {
            Insert(Count(), 1, value);
        }
    }
    // Removes entries [i, i + n); the capacity stays.
    void Remove(int i, int n)
    {
        if (n <= 0)
            return;
        MoveGap(i + n);
        m_nGapStart = i;
        m_nGapLength += n;
    }
    // Removes every entry; the capacity stays.
    void RemoveAll()
    {
        m_nGapStart = 0;
        m_nGapLength = m_nCapacity;
    }
    // Exactly nCount copies of value, in a block of that size.
    void Assign(int nCount, const T& value)
    {
        Reallocate(nCount);
        std::fill_n(m_pItems, nCount, value);
        m_nGapStart = nCount;
        m_nGapLength = 0;
    }
    // Removes every entry and gives the block back.
    void Clear()
    {
        Reallocate(0);
        m_nGapStart = 0;
        m_nGapLength = 0;
    }

protected:
    Growth& GrowthPolicy() { return m_growth; }

private:
    void MoveGap(int i)
    {
        if (i < m_nGapStart)
            std::memmove(m_pItems + i + m_nGapLength, m_pItems + i, size_t(m_nGapStart - i) * sizeof(T));
        else if (i > m_nGapStart)
            std::memmove(m_pItems + m_nGapStart, m_pItems + m_nGapStart + m_nGapLength,
                         size_t(i - m_nGapStart) * sizeof(T));
        m_nGapStart = i;
    }
    void Grow(int nAdd)
    {
        const int nOld = m_nCapacity;
        const int nTail = nOld - (m_nGapStart + m_nGapLength);
        Reallocate(m_growth.NewCapacity(nOld, Count(), nAdd));
        // The entries after the gap move to the end of the larger block; the gap takes the rest.
        if (nTail > 0)
            std::memmove(m_pItems + m_nCapacity - nTail, m_pItems + nOld - nTail, size_t(nTail) * sizeof(T));
        m_nGapLength += m_nCapacity - nOld;
    }
    // realloc lets the C library grow a large block by remapping its pages instead of copying
    // the entries, which keeps a load of millions of lines linear.
    void Reallocate(int nCapacity)
    {
        if (nCapacity == 0) {
            std::free(m_pItems);
            m_pItems = nullptr;
        } else {
            auto* pNew = static_cast<T*>(std::realloc(m_pItems, size_t(nCapacity) * sizeof(T)));
            if (!pNew)
                throw std::bad_alloc();
            m_pItems = pNew;
        }
        m_nCapacity = nCapacity;
    }

    T* m_pItems = nullptr;
    int m_nCapacity = 0;
    int m_nGapStart = 0;
    int m_nGapLength = 0;
    Growth m_growth;
};
