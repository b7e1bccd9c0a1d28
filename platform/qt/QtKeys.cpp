// Qt keys to virtual-key codes.
#include "platform/qt/QtKeys.h"

#include "res/Accelerators.h"

unsigned VirtualKeyFromQt(int nKey, Qt::KeyboardModifiers modifiers)
{
    if (nKey >= Qt::Key_A && nKey <= Qt::Key_Z)
        return unsigned('A' + (nKey - Qt::Key_A));
    if (nKey >= Qt::Key_0 && nKey <= Qt::Key_9)
        return (modifiers & Qt::KeypadModifier) ? 0 : unsigned('0' + (nKey - Qt::Key_0));
    if (nKey >= Qt::Key_F1 && nKey <= Qt::Key_F12)
        return VK_F1 + unsigned(nKey - Qt::Key_F1);
    switch (nKey) {
    case Qt::Key_Backspace: return VK_BACK;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return VK_TAB;
    case Qt::Key_Return:
    case Qt::Key_Enter: return VK_RETURN;
    case Qt::Key_PageUp: return VK_PRIOR;
    case Qt::Key_PageDown: return VK_NEXT;
    case Qt::Key_End: return VK_END;
    case Qt::Key_Home: return VK_HOME;
    case Qt::Key_Left: return VK_LEFT;
    case Qt::Key_Up: return VK_UP;
    case Qt::Key_Right: return VK_RIGHT;
    case Qt::Key_Down: return VK_DOWN;
    case Qt::Key_Insert: return VK_INSERT;
    case Qt::Key_Delete: return VK_DELETE;
    default: return 0;
    }
}

unsigned ModifierBitsFromQt(int nKey, Qt::KeyboardModifiers modifiers)
{
    unsigned fBits = 0;
    if ((modifiers & Qt::ShiftModifier) || nKey == Qt::Key_Backtab)
        fBits |= FSHIFT;
    if (modifiers & Qt::ControlModifier)
        fBits |= FCONTROL;
    if (modifiers & Qt::AltModifier)
        fBits |= FALT;
    return fBits;
}
