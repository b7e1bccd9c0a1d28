// Message boxes as QMessageBox.
#include "platform/qt/QtMessageBox.h"

#include "platform/MessageBox.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QWidget>

int QtMessageBoxButtons(unsigned nType)
{
    switch (nType & 0xF) {
    case MB_YESNOCANCEL:
        return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case MB_YESNO:
        return QMessageBox::Yes | QMessageBox::No;
    default:
        return QMessageBox::Ok;
    }
}

int QtMessageBoxIcon(unsigned nType)
{
    switch (nType & 0xF0) {
    case MB_ICONERROR:
        return QMessageBox::Critical;
    case MB_ICONQUESTION:
        return QMessageBox::Question;
    case MB_ICONEXCLAMATION:
        return QMessageBox::Warning;
    case MB_ICONINFORMATION:
        return QMessageBox::Information;
    default:
        // A box without an icon of its own: a question mark when it asks, an exclamation mark
        // when it tells.
        return (nType & 0xF) == MB_OK ? QMessageBox::Warning : QMessageBox::Question;
    }
}

int AnswerFromQtButton(int nQtButton)
{
    switch (nQtButton) {
    case QMessageBox::Yes:
        return IDYES;
    case QMessageBox::No:
        return IDNO;
    case QMessageBox::Ok:
        return IDOK;
    default:
        // Escape or the window's close button on a question.
        return IDCANCEL;
    }
}

QString QtMessageBoxTitle()
{
    return QStringLiteral("Kestrix Editor");
}

void InstallQtMessageBox(QWidget* pParent)
{
    QPointer<QWidget> pFallback(pParent);
    AfxSetMessageBoxHandler([pFallback](std::string_view text, unsigned nType) {
        QWidget* pOwner = QApplication::activeWindow();
        if (!pOwner)
            pOwner = pFallback.data();
        QMessageBox box(QMessageBox::Icon(QtMessageBoxIcon(nType)), QtMessageBoxTitle(),
                        QString::fromUtf8(text.data(), qsizetype(text.size())),
                        QMessageBox::StandardButtons(QtMessageBoxButtons(nType)), pOwner);
        const unsigned nButtons = nType & 0xF;
        if (nButtons == MB_YESNOCANCEL || nButtons == MB_YESNO)
            box.setDefaultButton((nType & MB_DEFBUTTON2) ? QMessageBox::No : QMessageBox::Yes);
        if (nButtons == MB_YESNO)
            box.setEscapeButton(QMessageBox::No);
        const int nAnswer = box.exec();
        // A box with an OK button only answers OK however it was closed.
        return nButtons == MB_OK ? IDOK : AnswerFromQtButton(nAnswer);
    });
}
