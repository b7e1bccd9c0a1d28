// What the Search Results pane shows, for the tests of the tools that fill it: the rows' texts
// and the characters a row highlights.
#pragma once

#include "app/SearchResultsDock.h"

#include <QListWidget>

#include <string>
#include <vector>

inline std::vector<std::string> SearchRowTexts(QListWidget& rows)
{
    std::vector<std::string> texts;
    for (int i = 0; i < rows.count(); ++i)
        texts.push_back(rows.item(i)->text().toStdString());
    return texts;
}

inline std::string SearchRowHighlight(QListWidget& rows, int nRow)
{
    int nStart = 0;
    int nLength = 0;
    CSearchResultsDock::HitOfRow(rows.model()->index(nRow, 0), nStart, nLength);
    return rows.item(nRow)->text().mid(nStart, nLength).toStdString();
}
