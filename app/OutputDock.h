// The shape the panes under the document windows share (the Assembler Output and Search Results
// panes): a list in the fixed font whose rows are activated by a double click or Enter, docked
// at the bottom of the main window.
#pragma once

#include <QDockWidget>

class QListWidget;
class QListWidgetItem;
class QMainWindow;

class COutputDock : public QDockWidget {
    Q_OBJECT

public:
    COutputDock(const QString& title, const QString& objectName, QMainWindow* pFrame);

    QListWidget* List() const { return m_pList; }
    // Shows the pane; the first time it docks under the windows with a quarter of the window's
    // height, and the user moves the divider from there.
    void ShowUnderWindows();

signals:
    void rowActivated(int nRow);

protected:
    // The pane's own widgets above the list (a bar with a summary and a button).
    void SetHeader(QWidget* pHeader);

private:
    QMainWindow* m_pFrame;
    QListWidget* m_pList;
    bool m_bDocked = false;
};
