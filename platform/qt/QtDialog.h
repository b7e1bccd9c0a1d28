// The Qt runner of CDialog (platform/Dialog.h): a fixed-size QDialog built from the dialog's
// template, whose controls send the dialog's handlers what the user does.
#pragma once

#include <QSize>

class CDialog;
class QFont;
class QWidget;

// The pixels of 4 horizontal and 8 vertical dialog units in a font: its average character
// width and its height.
QSize QtDialogBaseUnits(const QFont& font);

// Builds the dialog's window in the desktop's dialog font, runs OnInitDialog and then the
// dialog modally over pParent; returns the result given to EndDialog (IDCANCEL when the window
// went without one). Each control is named "ctl" and its identifier, for tests.
int RunQtDialog(CDialog& dialog, QWidget* pParent);

// Installs the runner: dialogs open over whatever window is active when they run (or pParent
// when there is none).
void InstallQtDialogRunner(QWidget* pParent = nullptr);
