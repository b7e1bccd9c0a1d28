// How the resources fit together: menu key texts against the key tables, prompts and tooltips of the commands.
#include "res/Accelerators.h"
#include "res/Menus.h"
#include "res/Resource.h"
#include "res/StringTable.h"
#include "res/Toolbar.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

void CollectCommands(std::span<const MenuItem> items, std::vector<const MenuItem*>& out) {
    for (const MenuItem& item : items) {
        if (item.kind == MenuItemKind::Command)
            out.push_back(&item);
        else if (item.kind == MenuItemKind::Popup)
            CollectCommands(item.children, out);
    }
}

std::vector<const MenuItem*> MenuCommands(unsigned nMenu) {
    std::vector<const MenuItem*> out;
    CollectCommands(FindMenu(nMenu)->items, out);
    return out;
}

std::set<unsigned> ToolbarCommands() {
    std::set<unsigned> out;
    for (unsigned nID : FindToolbar(128)->buttons)
        if (nID != 0)
            out.insert(nID);
    return out;
}

struct Key {
    unsigned vk = 0;
    unsigned modifiers = 0;
};

// Reads the key names used after the tab of a menu text: "Ctrl+", "Shift+" and
// "Alt+" prefixes, then a letter, "F1"..."F12" or "Del". Returns false for
// anything else, so that an unknown name fails the test rather than passing.
bool ParseKeyText(std::string_view text, Key& key) {
    const std::pair<std::string_view, unsigned> kPrefixes[] = {
        {"Ctrl+", FCONTROL}, {"Shift+", FSHIFT}, {"Alt+", FALT}};
    for (bool bFound = true; bFound;) {
        bFound = false;
        for (const auto& [prefix, bit] : kPrefixes) {
            if (text.starts_with(prefix)) {
                key.modifiers |= bit;
                text.remove_prefix(prefix.size());
                bFound = true;
            }
        }
    }
    if (text == "Del") {
        key.vk = VK_DELETE;
        return true;
    }
    if (text.size() == 1 && text[0] >= 'A' && text[0] <= 'Z') {
        key.vk = static_cast<unsigned>(text[0]);
        return true;
    }
    if (text.size() >= 2 && text[0] == 'F') {
        unsigned n = 0;
        for (char ch : text.substr(1)) {
            if (ch < '0' || ch > '9')
                return false;
            n = n * 10 + static_cast<unsigned>(ch - '0');
        }
        if (n >= 1 && n <= 12) {
            key.vk = VK_F1 + n - 1;
            return true;
        }
    }
    return false;
}

// The command a key sends while a text view has the focus: the view's own
// table first, then the frame's.
unsigned CommandOfKey(const Key& key) {
    unsigned nCmd = FindAccelerator(*FindAccelTable(22901), key.vk, key.modifiers);
    if (nCmd == 0)
        nCmd = FindAccelerator(*FindAccelTable(128), key.vk, key.modifiers);
    return nCmd != 0 ? nCmd : FindAccelerator(*FindAccelTable(IDR_TOOLS_KEYS), key.vk, key.modifiers);
}

// The key a menu item names after its tab sends that item's command. With no
// document open only the frame's table is active.
TEST(CrossReference, MenuKeyTextsMatchTheKeyTables) {
    int nKeyTexts = 0;
    for (unsigned nMenu : {128u, 129u}) {
        for (const MenuItem* pItem : MenuCommands(nMenu)) {
            std::size_t tab = pItem->text.find('\t');
            if (tab == std::string_view::npos)
                continue;
            ++nKeyTexts;
            SCOPED_TRACE(std::string(pItem->text));
            Key key;
            ASSERT_TRUE(ParseKeyText(pItem->text.substr(tab + 1), key));
            if (nMenu == 128)
                EXPECT_EQ(FindAccelerator(*FindAccelTable(128), key.vk, key.modifiers), pItem->nID);
            else
                EXPECT_EQ(CommandOfKey(key), pItem->nID);
        }
    }
    EXPECT_EQ(nKeyTexts, 2 + 16 + 7);
}

// Undo and Redo are relabelled from these strings; the key they name must stay
// the one that sends the command.
TEST(CrossReference, UndoRedoLabelsNameTheirKeys) {
    const std::pair<unsigned, unsigned> kLabels[] = {
        {8615, 57643}, {8617, 57643}, {8616, 57644}, {8618, 57644}};
    for (const auto& [nString, nCmd] : kLabels) {
        SCOPED_TRACE(nString);
        std::string_view text = ResString(nString);
        std::size_t tab = text.find('\t');
        ASSERT_NE(tab, std::string_view::npos);
        Key key;
        ASSERT_TRUE(ParseKeyText(text.substr(tab + 1), key));
        EXPECT_EQ(CommandOfKey(key), nCmd);
    }
}

// The commands of menus and toolbar that have no status prompt: the program's
// own commands except Set Font and Find Previous. The recent-file placeholder
// has a prompt but no tooltip.
TEST(CrossReference, CommandsWithoutPrompt) {
    std::set<unsigned> used = ToolbarCommands();
    for (unsigned nMenu : {128u, 129u})
        for (const MenuItem* pItem : MenuCommands(nMenu))
            used.insert(pItem->nID);

    std::set<unsigned> withoutPrompt, withoutTooltip;
    for (unsigned nCmd : used) {
        std::string_view text = ResString(nCmd);
        if (text.empty())
            withoutPrompt.insert(nCmd);
        else if (text.find('\n') == std::string_view::npos)
            withoutTooltip.insert(nCmd);
    }

    std::set<unsigned> expected = {32795, 32796, 32797, 37000, 37220, 37223, 37224, 37225, 37226};
    for (unsigned n = 37200; n <= 37219; ++n)
        expected.insert(n);
    EXPECT_EQ(withoutPrompt, expected);
    EXPECT_EQ(withoutTooltip, (std::set<unsigned>{32800, 57616}));
}

// The four mark buttons are the only toolbar buttons without a tooltip.
TEST(CrossReference, ToolbarTooltips) {
    std::set<unsigned> withoutTooltip;
    for (unsigned nCmd : ToolbarCommands())
        if (ResString(nCmd).find('\n') == std::string_view::npos)
            withoutTooltip.insert(nCmd);
    EXPECT_EQ(withoutTooltip, (std::set<unsigned>{37223, 37224, 37225, 37226}));
}

// Every toolbar button repeats a command of the document menu.
TEST(CrossReference, ToolbarButtonsAreInTheDocumentMenu) {
    const MenuResource& doc = *FindMenu(129);
    for (unsigned nCmd : ToolbarCommands())
        EXPECT_NE(FindMenuCommand(doc, nCmd), nullptr) << nCmd;
}

}  // namespace
