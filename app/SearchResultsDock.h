// The Search Results pane of Find in Files: one row per hit (file, line, the line's text with
// the hit highlighted) under a summary line and a Stop button.
#pragma once

#include "app/OutputDock.h"

class QLabel;
class QPushButton;

class CSearchResultsDock : public COutputDock {
    Q_OBJECT

public:
    explicit CSearchResultsDock(QMainWindow* pFrame);

    void Clear();
    // A row "file(line): text"; the hit is nHitLength characters of the text from nHitStart.
    void AddRow(const QString& file, int nLine, const QString& text, int nHitStart, int nHitLength);
    void SetSummary(const QString& summary);
    QString Summary() const;
    void SetRunning(bool bRunning);
    // Makes the row current and scrolls it into view.
    void SelectRow(int nRow);
    // Where the hit of a row lies in its displayed text (for the highlight and for tests).
    static void HitOfRow(const QModelIndex& index, int& nStart, int& nLength);

signals:
    void stopRequested();

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

private:
    QLabel* m_pSummary;
    QPushButton* m_pStop;
};
