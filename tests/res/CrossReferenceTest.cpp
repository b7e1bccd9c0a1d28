// How the resources fit together: menu key texts against the key tables, prompts and tooltips of the commands.
#include "res/AccelText.h"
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
// "Alt+" prefixes, then a letter, "F1"..."F12", "Del" or "/". Returns false for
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
    // The zoom keys: plus is Shift with the =/+ key; the keypad's digits are keys of their own.
    if (text == "+" || text == "-") {
        key.vk = text == "+" ? VK_OEM_PLUS : VK_OEM_MINUS;
        key.modifiers |= text == "+" ? FSHIFT : 0;
        return true;
    }
    if (text.size() == 5 && text.starts_with("Num+") && text[4] >= '0' && text[4] <= '9') {
        key.vk = VK_NUMPAD0 + static_cast<unsigned>(text[4] - '0');
        return true;
    }
    if (text == "/") {
        key.vk = VK_OEM_2;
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
    if (nCmd == 0)
        nCmd = FindAccelerator(*FindAccelTable(IDR_TOOLS_KEYS), key.vk, key.modifiers);
    return nCmd != 0 ? nCmd : FindAccelerator(*FindAccelTable(IDR_ZOOM_KEYS), key.vk, key.modifiers);
}

// The zoom keys work in the main window with or without a document.
unsigned FrameCommandOfKey(const Key& key) {
    const unsigned nCmd = FindAccelerator(*FindAccelTable(128), key.vk, key.modifiers);
    return nCmd != 0 ? nCmd : FindAccelerator(*FindAccelTable(IDR_ZOOM_KEYS), key.vk, key.modifiers);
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
                EXPECT_EQ(FrameCommandOfKey(key), pItem->nID);
            else
                EXPECT_EQ(CommandOfKey(key), pItem->nID);
        }
    }
    // The Tools menu's six keys, Find References and Rename Label, the three zoom items of both menus; Toggle Comment;
    // Instruction Help.
    EXPECT_EQ(nKeyTexts, 2 + 17 + 7 + 2 + 2 * 3);
}

// The key names the menus show are the ones the key tables give their commands: a menu's key
// text is the text of a key of the item's command.
TEST(CrossReference, MenuKeyTextsAreTheTablesKeyTexts) {
    for (unsigned nMenu : {128u, 129u}) {
        for (const MenuItem* pItem : MenuCommands(nMenu)) {
            const std::size_t tab = pItem->text.find('\t');
            if (tab == std::string_view::npos)
                continue;
            SCOPED_TRACE(std::string(pItem->text));
            std::set<std::string> texts;
            for (unsigned nTable : {IDR_EDITOR_KEYS, IDR_MAINFRAME, IDR_TOOLS_KEYS, IDR_ZOOM_KEYS})
                for (const AccelEntry& entry : FindAccelTable(nTable)->entries)
                    if (entry.nCmd == pItem->nID)
                        texts.insert(AccelKeyText(entry));
            EXPECT_TRUE(texts.contains(std::string(pItem->text.substr(tab + 1))));
        }
    }
}

struct KeyTextCase {
    const char* name;
    unsigned nCmd;
    const char* pszText;
};

void PrintTo(const KeyTextCase& c, std::ostream* os) {
    *os << c.name;
}

// The first key a command has, in the order the keys are translated: the view's table first.
const KeyTextCase kKeyTextCases[] = {
    {"letter_with_ctrl", ID_EDIT_FIND, "Ctrl+F"},
    {"view_table_before_frame_table", ID_EDIT_UNDO, "Ctrl+Z"},
    {"frame_table_only", ID_FILE_NEW, "Ctrl+N"},
    {"function_key_alone", ID_EDIT_REPEAT, "F3"},
    {"shift_function_key", CMD_FIND_PREVIOUS, "Shift+F3"},
    {"ctrl_shift_in_that_order", CMD_CLEAR_MARKS, "Ctrl+Shift+F2"},
    {"alt_digit", CMD_GOTO_BOOKMARK_3, "Alt+3"},
    {"named_key", CMD_DELETE_CHAR, "Del"},
    {"tools_table", CMD_GOTO_LABEL, "Ctrl+Shift+O"},
    {"plus_is_shift_with_the_equals_key", CMD_ZOOM_IN, "Ctrl++"},
    {"keypad_digit", CMD_ZOOM_RESET, "Ctrl+Num+0"},
    {"no_key", CMD_SET_FONT, ""},
};

class CommandKeyTextTest : public testing::TestWithParam<KeyTextCase> {};

TEST_P(CommandKeyTextTest, NamesTheFirstKeyOfTheTables) {
    EXPECT_EQ(CommandKeyText(GetParam().nCmd), GetParam().pszText);
}

INSTANTIATE_TEST_SUITE_P(Commands, CommandKeyTextTest, testing::ValuesIn(kKeyTextCases),
                         [](const testing::TestParamInfo<KeyTextCase>& info) { return info.param.name; });

// The key a toolbar tooltip names is read from the tables, so it sends the button's command.
TEST(CrossReference, ToolbarKeysSendTheirButtonsCommands) {
    for (unsigned nID : ToolbarCommands()) {
        SCOPED_TRACE(nID);
        const std::string text = CommandKeyText(nID);
        ASSERT_FALSE(text.empty());
        Key key;
        ASSERT_TRUE(ParseKeyText(text, key)) << text;
        EXPECT_EQ(CommandOfKey(key), nID) << text;
    }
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
