// Dialog templates as data: caption, font, size and the controls in tab order, in dialog units.
#pragma once

#include <span>

// Control styles the dialogs use.
constexpr unsigned DS_GROUP = 0x1;       // starts a group (WS_GROUP): a radio group, or a tab group
constexpr unsigned DS_TABSTOP = 0x2;     // reached with Tab (WS_TABSTOP)
constexpr unsigned DS_BORDER = 0x4;      // an edit with a border
constexpr unsigned DS_AUTOHSCROLL = 0x8; // an edit that scrolls its text sideways

enum class DialogControlKind { Static, Edit, CheckBox, RadioButton, GroupBox, PushButton, DefPushButton, ListBox };

struct DialogControl {
    int nID;  // -1: a control nobody asks for
    DialogControlKind kind;
    const char* pszText;  // with "&" before the mnemonic; null for an edit or a list box
    int x, y, cx, cy;
    unsigned nStyle;
};

struct DialogTemplate {
    unsigned nID;
    const char* pszCaption;
    const char* pszFont;
    int nPointSize;
    int x, y, cx, cy;
    std::span<const DialogControl> controls;
};

// The template with resource number nID, or nullptr.
const DialogTemplate* FindDialogTemplate(unsigned nID);
