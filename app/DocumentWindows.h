// Document windows in the main window's area: the size a new one gets, the windows the user has
// never placed following the size of the area, and the keys that close the active one from
// anywhere in the main window.
#pragma once

#include <QSize>

#include <functional>

class CChildFrame;
class QMainWindow;
class QMdiArea;
class QMdiSubWindow;

// Three quarters of the area each way, but never smaller than 360 × 240.
QSize DefaultChildSize(QSize area);
// Gives every document window the user has not moved or resized the default size of the area
// whenever the area changes size (the main window maximized, restored or resized).
void FollowAreaWithUnplacedWindows(QMdiArea* pArea);
// Ctrl+W and Ctrl+F4 close the active document window wherever the focus is in pWindow (a
// menu bar, the toolbar, a dock), as its close button does. A document window's own Close keys
// only work inside it; ReleaseCloseKeys takes them off, so that one key is never two shortcuts.
void InstallCloseWindowKeys(QMainWindow* pWindow, std::function<CChildFrame*()> activeFrame);
void ReleaseCloseKeys(QMdiSubWindow* pWindow);
