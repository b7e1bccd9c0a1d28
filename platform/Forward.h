// Declarations of the window-system classes that other layers name without using them.
#pragma once

class CCmdTarget;
class CCmdUI;
class CSurface;
class CView;
class CWindow;
