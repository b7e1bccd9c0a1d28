// The records of the undo history, oldest first. Dropping the oldest records at the history's
// limit costs only the records dropped: their slots stay as a dead prefix of the storage until
// that prefix is as long as the records kept, and only then are the kept records moved down.
// The history knows where its two newest groups start, so that the limit can spare them without
// a scan through a group of many records on every change.
#pragma once

#include "editor/buffer/UndoRecord.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

class CUndoHistory {
public:
    int Count() const { return int(m_records.size() - m_nFirst); }
    bool IsEmpty() const { return Count() == 0; }
    const UndoRecord& operator[](int i) const { return m_records[m_nFirst + size_t(i)]; }
    auto begin() const { return m_records.begin() + std::ptrdiff_t(m_nFirst); }
    auto end() const { return m_records.end(); }

    // Where the newest group, and the one before it, start; -1 when there is no such group.
    int NewestGroupStart() const { return Relative(m_nNewestStart); }
    int SecondNewestGroupStart() const { return Relative(m_nSecondStart); }

    void Clear()
    {
        m_records.clear();
        m_nFirst = 0;
        m_nNewestStart = m_nSecondStart = kNone;
    }

    void Add(UndoRecord&& rec)
    {
        // The storage grows by one eighth of its size, at least 4 and at most 1024 records while
        // the history is within its limit. Past it, for one step larger than the limit (Replace
        // All of many hits), it doubles: a fixed step would move every record again every 1024
        // records, and each move of hundreds of thousands of them costs.
        if (m_records.size() == m_records.capacity()) {
            const size_t nSize = m_records.size();
            m_records.reserve(nSize + (nSize < kPastLimit ? std::clamp<size_t>(nSize / 8, 4, 1024) : nSize));
        }
        if (rec.StartsGroup()) {
            m_nSecondStart = m_nNewestStart;
            m_nNewestStart = m_records.size();
        }
        m_records.push_back(std::move(rec));
    }

    // Drops record i and every later one.
    void TruncateAt(int i)
    {
        m_records.erase(begin() + i, m_records.end());
        // Walking back costs the two groups it passes, once for each change after an undo.
        m_nNewestStart = m_nSecondStart = kNone;
        for (size_t j = m_records.size(); j > m_nFirst && m_nSecondStart == kNone;) {
            if (!m_records[--j].StartsGroup())
                continue;
            if (m_nNewestStart == kNone)
                m_nNewestStart = j;
            else
                m_nSecondStart = j;
        }
        CompactIfMostlyDead();
    }

    // Drops the oldest nDrop records. Their texts are freed at once; compacting only once the
    // dead prefix outgrows the kept records moves each record a bounded number of times.
    void DropOldest(int nDrop)
    {
        for (size_t i = m_nFirst; i < m_nFirst + size_t(nDrop); ++i) {
            // Swapped with empty ones: a moved-into string keeps its old allocation.
            std::string().swap(m_records[i].text);
            std::vector<int>().swap(m_records[i].literalCRs);
        }
        m_nFirst += size_t(nDrop);
        for (size_t* pStart : {&m_nNewestStart, &m_nSecondStart})
            if (*pStart != kNone && *pStart < m_nFirst)
                *pStart = kNone;
        CompactIfMostlyDead();
    }

private:
    static constexpr size_t kNone = size_t(-1);
    // Above the history's limit of 1024 records, with room to spare.
    static constexpr size_t kPastLimit = 2048;

    int Relative(size_t nStart) const { return nStart == kNone ? -1 : int(nStart - m_nFirst); }

    void CompactIfMostlyDead()
    {
        if (m_nFirst > 0 && m_nFirst >= m_records.size() - m_nFirst) {
            m_records.erase(m_records.begin(), begin());
            for (size_t* pStart : {&m_nNewestStart, &m_nSecondStart})
                if (*pStart != kNone)
                    *pStart -= m_nFirst;
            m_nFirst = 0;
        }
    }

    std::vector<UndoRecord> m_records;
    // Records before this index have been dropped.
    size_t m_nFirst = 0;
    // Indexes into m_records of the two newest group starts, kNone when there is none.
    size_t m_nNewestStart = kNone;
    size_t m_nSecondStart = kNone;
};
