// The Qt handler of AfxMessageBox (platform/MessageBox.h): a modal QMessageBox titled
// "Kestrix Editor" with the buttons and icon the box type asks for.
#pragma once

#include <QString>

class QWidget;

// The buttons and icon of a box type, and the answer of a button, as QMessageBox knows them;
// split out so that the mapping can be checked without showing a box.
int QtMessageBoxButtons(unsigned nType);
int QtMessageBoxIcon(unsigned nType);
int AnswerFromQtButton(int nQtButton);

// The title every box of the program carries.
QString QtMessageBoxTitle();

// Installs the handler; boxes are parented to whatever window is active when they are shown
// (or to pParent when there is none), so that they stay above the program's windows.
void InstallQtMessageBox(QWidget* pParent = nullptr);
