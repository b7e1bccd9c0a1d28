// The About box: the program's icon, name and version, and an OK button, in a fixed-size modal
// dialog with a caption and a close button.
#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

class CAboutBox : public QDialog {
    Q_OBJECT

public:
    explicit CAboutBox(QWidget* pParent = nullptr);

    QLabel* IconLabel() const { return m_pIcon; }
    QLabel* VersionLabel() const { return m_pVersion; }
    QLabel* SecondLabel() const { return m_pSecond; }
    QPushButton* OkButton() const { return m_pOk; }

private:
    QLabel* m_pIcon;
    QLabel* m_pVersion;
    QLabel* m_pSecond;
    QPushButton* m_pOk;
};
