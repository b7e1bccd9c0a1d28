// The accelerator tables as data: 128 of the main frame and 22901 (IDR_EDITOR_KEYS) of the text view.
#pragma once

#include <span>

// Virtual-key codes, with the values the key tables were written in. Letters
// and digits are their ASCII capitals ('A', '0').
constexpr unsigned VK_LBUTTON = 0x01;
constexpr unsigned VK_RBUTTON = 0x02;
constexpr unsigned VK_MBUTTON = 0x04;
constexpr unsigned VK_BACK = 0x08;
constexpr unsigned VK_TAB = 0x09;
constexpr unsigned VK_RETURN = 0x0D;
constexpr unsigned VK_SHIFT = 0x10;
constexpr unsigned VK_CONTROL = 0x11;
constexpr unsigned VK_MENU = 0x12;  // Alt
constexpr unsigned VK_ESCAPE = 0x1B;
constexpr unsigned VK_SPACE = 0x20;
constexpr unsigned VK_PRIOR = 0x21;  // Page Up
constexpr unsigned VK_NEXT = 0x22;   // Page Down
constexpr unsigned VK_END = 0x23;
constexpr unsigned VK_HOME = 0x24;
constexpr unsigned VK_LEFT = 0x25;
constexpr unsigned VK_UP = 0x26;
constexpr unsigned VK_RIGHT = 0x27;
constexpr unsigned VK_DOWN = 0x28;
constexpr unsigned VK_INSERT = 0x2D;
constexpr unsigned VK_DELETE = 0x2E;
constexpr unsigned VK_F1 = 0x70;
constexpr unsigned VK_F2 = 0x71;
constexpr unsigned VK_F3 = 0x72;
constexpr unsigned VK_F4 = 0x73;
constexpr unsigned VK_F5 = 0x74;
constexpr unsigned VK_F6 = 0x75;
constexpr unsigned VK_F7 = 0x76;
constexpr unsigned VK_F8 = 0x77;
constexpr unsigned VK_F9 = 0x78;
constexpr unsigned VK_F10 = 0x79;
constexpr unsigned VK_F11 = 0x7A;
constexpr unsigned VK_F12 = 0x7B;
// The keypad's digits (with Num Lock on), + and -, and the main keyboard's =/+ and - keys.
constexpr unsigned VK_NUMPAD0 = 0x60;
constexpr unsigned VK_NUMPAD9 = 0x69;
constexpr unsigned VK_ADD = 0x6B;
constexpr unsigned VK_SUBTRACT = 0x6D;
constexpr unsigned VK_OEM_PLUS = 0xBB;
constexpr unsigned VK_OEM_MINUS = 0xBD;
constexpr unsigned VK_OEM_2 = 0xBF;  // the / ? key

// Modifier bits of an accelerator entry.
constexpr unsigned FSHIFT = 0x04;
constexpr unsigned FCONTROL = 0x08;
constexpr unsigned FALT = 0x10;
constexpr unsigned FMODIFIERS = FSHIFT | FCONTROL | FALT;

// One key: a virtual-key code, the exact modifier combination that must be
// held (every entry is a virtual-key accelerator), and the command it sends.
struct AccelEntry {
    unsigned vk;
    unsigned fModifiers;
    unsigned nCmd;
};

struct AccelTable {
    unsigned nID;
    std::span<const AccelEntry> entries;
};

// The accelerator table with resource number nID, or nullptr.
const AccelTable* FindAccelTable(unsigned nID);

// The command of key vk with exactly the modifiers held (bits other than
// FSHIFT, FCONTROL and FALT are ignored), or 0 when the table has no such key.
unsigned FindAccelerator(const AccelTable& table, unsigned vk, unsigned modifiers);
