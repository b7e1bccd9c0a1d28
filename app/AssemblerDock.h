// The pane under the document windows that shows what the assembler printed; the lines that are
// messages can be double-clicked to go to their line.
#pragma once

#include <QDockWidget>

class QListWidget;
class QListWidgetItem;

class CAssemblerDock : public QDockWidget {
    Q_OBJECT

public:
    explicit CAssemblerDock(QWidget* pParent);

    void Clear();
    // The rows at once, scrolled to the last one once.
    void AppendLines(const QStringList& lines);
    // The output line shows as message nMessage of the last run.
    void MarkMessage(int nOutputLine, int nMessage, bool bWarning);
    // Highlights the message's line and scrolls it into view.
    void SelectMessage(int nMessage);
    QListWidget* List() const { return m_pList; }
    // The output line of the message, or -1.
    int OutputLineOf(int nMessage) const;

signals:
    void messageActivated(int nMessage);

private:
    void OnItemActivated(QListWidgetItem* pItem);

    QListWidget* m_pList;
};
