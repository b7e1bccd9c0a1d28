// The Qt runner of the Page Setup dialog (platform/PageSetup.h): the four page margins in
// millimetres, and nothing else of the page.
#pragma once

class CPageSetupDialog;
class QWidget;

// Runs the dialog modally over pParent; IDOK copies the margins back into the dialog object.
// The spin boxes are named "leftMargin", "rightMargin", "topMargin" and "bottomMargin", for tests.
int RunQtPageSetupDialog(CPageSetupDialog& dialog, QWidget* pParent);

// Installs the runner: the dialog opens over whatever window is active when it runs.
void InstallQtPageSetupDialog();
