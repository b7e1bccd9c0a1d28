// The tab rule of the views: a tab moves the screen column to the next multiple of the tab
// size; every other character takes one column.
#pragma once

// The column a tab at nColumn ends at. A tab exactly on a stop still moves a whole step.
constexpr int NextTabStop(int nColumn, int nTabSize)
{
    return nColumn + nTabSize - nColumn % nTabSize;
}

// The last stop before nColumn; column 0 for column 0. A column exactly on a stop goes back a
// whole step.
constexpr int PrevTabStop(int nColumn, int nTabSize)
{
    return nColumn == 0 ? 0 : (nColumn - 1) / nTabSize * nTabSize;
}

// The column after the character ch that starts at nColumn.
constexpr int ColumnAfter(char ch, int nColumn, int nTabSize)
{
    return ch == '\t' ? NextTabStop(nColumn, nTabSize) : nColumn + 1;
}

// The first of nLength characters whose last column reaches nColumn (ends at nColumn or beyond),
// with the column it ends at in nEndColumn; nLength when the line ends first.
constexpr int CharReachingColumn(const char* pChars, int nLength, int nColumn, int nTabSize, int& nEndColumn)
{
    nEndColumn = 0;
    for (int i = 0; i < nLength; ++i) {
        nEndColumn = ColumnAfter(pChars[i], nEndColumn, nTabSize);
        if (nEndColumn >= nColumn)
            return i;
    }
    return nLength;
}

// The screen column at which character nCount of pChars starts.
constexpr int ColumnOf(const char* pChars, int nCount, int nTabSize)
{
    int nColumn = 0;
    for (int i = 0; i < nCount; ++i)
        nColumn = ColumnAfter(pChars[i], nColumn, nTabSize);
    return nColumn;
}
