// The two menus as data: menu 128 while no document is open, menu 129 while one is.
#pragma once

#include <span>
#include <string_view>

enum class MenuItemKind { Command, Separator, Popup };

// One entry of a menu. The text keeps its "&" mnemonic marker and the
// "\t"-separated key text exactly as shown. Separators and popups have id 0;
// only popups have children.
struct MenuItem {
    MenuItemKind kind;
    unsigned nID;
    std::string_view text;
    bool bGrayed;
    std::span<const MenuItem> children;
};

// A menu bar: its resource number and its top-level popups in order.
struct MenuResource {
    unsigned nID;
    std::span<const MenuItem> items;
};

// The menu with resource number nID, or nullptr.
const MenuResource* FindMenu(unsigned nID);

// The first command item with identifier nCmd anywhere in the menu, searched
// depth first in menu order, or nullptr.
const MenuItem* FindMenuCommand(const MenuResource& menu, unsigned nCmd);
