// The pane under the document windows that shows what the assembler printed; the lines that are
// messages can be double-clicked to go to their line.
#pragma once

#include "app/OutputDock.h"

class CAssemblerDock : public COutputDock {
    Q_OBJECT

public:
    explicit CAssemblerDock(QMainWindow* pFrame);

    void Clear();
    // The rows at once, scrolled to the last one once.
    void AppendLines(const QStringList& lines);
    // The output line shows as message nMessage of the last run.
    void MarkMessage(int nOutputLine, int nMessage, bool bWarning);
    // Highlights the message's line and scrolls it into view.
    void SelectMessage(int nMessage);
    // The output line of the message, or -1.
    int OutputLineOf(int nMessage) const;

signals:
    void messageActivated(int nMessage);

private:
    void OnRowActivated(int nRow);
};
