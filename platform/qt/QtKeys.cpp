// Qt keys to virtual-key codes and back, through one table of keys and one of modifiers.
#include "platform/qt/QtKeys.h"

#include "res/Accelerators.h"

namespace {

// A run of codes whose Qt keys count up with them; most runs are a single key. The first run
// that holds a code gives its Qt key; a later run for the same code only adds a Qt key that
// also gives it.
struct KeyRun {
    unsigned vkFirst;
    unsigned vkLast;
    int nQtFirst;
};

constexpr KeyRun kKeyRuns[] = {
    {'A', 'Z', Qt::Key_A},
    {'0', '9', Qt::Key_0},
    {VK_F1, VK_F12, Qt::Key_F1},
    {VK_BACK, VK_BACK, Qt::Key_Backspace},
    {VK_TAB, VK_TAB, Qt::Key_Tab},
    {VK_RETURN, VK_RETURN, Qt::Key_Return},
    {VK_PRIOR, VK_PRIOR, Qt::Key_PageUp},
    {VK_NEXT, VK_NEXT, Qt::Key_PageDown},
    {VK_END, VK_END, Qt::Key_End},
    {VK_HOME, VK_HOME, Qt::Key_Home},
    {VK_LEFT, VK_LEFT, Qt::Key_Left},
    {VK_UP, VK_UP, Qt::Key_Up},
    {VK_RIGHT, VK_RIGHT, Qt::Key_Right},
    {VK_DOWN, VK_DOWN, Qt::Key_Down},
    {VK_INSERT, VK_INSERT, Qt::Key_Insert},
    {VK_DELETE, VK_DELETE, Qt::Key_Delete},
    {VK_OEM_2, VK_OEM_2, Qt::Key_Slash},
    // Shift+Tab arrives as Backtab, and the keypad's Enter as Enter.
    {VK_TAB, VK_TAB, Qt::Key_Backtab},
    {VK_RETURN, VK_RETURN, Qt::Key_Enter},
    {VK_ESCAPE, VK_ESCAPE, Qt::Key_Escape},
    {VK_SPACE, VK_SPACE, Qt::Key_Space},
    // The =/+ key gives = alone and + with Shift (on many layouts); both are its code.
    {VK_OEM_PLUS, VK_OEM_PLUS, Qt::Key_Equal},
    {VK_OEM_PLUS, VK_OEM_PLUS, Qt::Key_Plus},
    {VK_OEM_MINUS, VK_OEM_MINUS, Qt::Key_Minus},
    // The keypad's digits, + and - have no run: their Qt keys are the main keyboard's, told
    // apart only by the keypad modifier (VirtualKeyFromQt).
};

struct ModifierBit {
    unsigned fBit;
    Qt::KeyboardModifier modifier;
};

// The Meta key has no bit: the tables never name it.
constexpr ModifierBit kModifierBits[] = {
    {FSHIFT, Qt::ShiftModifier},
    {FCONTROL, Qt::ControlModifier},
    {FALT, Qt::AltModifier},
};

}  // namespace

unsigned VirtualKeyFromQt(int nKey, Qt::KeyboardModifiers modifiers)
{
    // As on a keyboard with Num Lock on: the keypad's digits, + and - are keys of their own.
    if (modifiers & Qt::KeypadModifier) {
        if (nKey >= Qt::Key_0 && nKey <= Qt::Key_9)
            return VK_NUMPAD0 + unsigned(nKey - Qt::Key_0);
        if (nKey == Qt::Key_Plus)
            return VK_ADD;
        if (nKey == Qt::Key_Minus)
            return VK_SUBTRACT;
    }
    for (const KeyRun& run : kKeyRuns)
        if (nKey >= run.nQtFirst && nKey <= run.nQtFirst + int(run.vkLast - run.vkFirst))
            return run.vkFirst + unsigned(nKey - run.nQtFirst);
    return 0;
}

unsigned ModifierBitsFromQt(int nKey, Qt::KeyboardModifiers modifiers)
{
    unsigned fBits = nKey == Qt::Key_Backtab ? FSHIFT : 0;
    for (const ModifierBit& bit : kModifierBits)
        if (modifiers & bit.modifier)
            fBits |= bit.fBit;
    return fBits;
}

int QtKeyFromVirtualKey(unsigned vk)
{
    for (const KeyRun& run : kKeyRuns)
        if (vk >= run.vkFirst && vk <= run.vkLast)
            return run.nQtFirst + int(vk - run.vkFirst);
    return 0;
}

Qt::KeyboardModifiers QtModifiersFromBits(unsigned fModifiers)
{
    Qt::KeyboardModifiers modifiers;
    for (const ModifierBit& bit : kModifierBits)
        if (fModifiers & bit.fBit)
            modifiers |= bit.modifier;
    return modifiers;
}
