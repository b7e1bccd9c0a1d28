// Menus 128 and 129: every item's kind, text and command in order, written one line per item.
#include "res/Menus.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// One line per item, the path of popups first:
//   "&File|&New\tCtrl+N=57600"   a command
//   "&File|-"                    a separator
//   "&File|Recent File=57616 grayed"
//   "&Edit|Bookmarks>"           a popup, its children follow with the longer path
void Flatten(std::span<const MenuItem> items, const std::string& path, std::vector<std::string>& out) {
    // Items are visited depth first: a popup's own line comes before the lines of its children,
    // and each level appends to the same vector, so the result reads like the menu from top to
    // bottom.
    for (const MenuItem& item : items) {
        // Top-level items have an empty path and get no leading bar. For a child of Bookmarks the
        // path is "&Edit|Bookmarks", which makes the prefix "&Edit|Bookmarks|".
        std::string prefix = path.empty() ? std::string() : path + "|";
        switch (item.kind) {
        case MenuItemKind::Separator:
            out.push_back(prefix + "-");
            break;
        case MenuItemKind::Command:
            // The text goes in raw, with its ampersand and its tab, so a moved access key or a
            // changed shortcut label also fails the comparison.
            out.push_back(prefix + std::string(item.text) + "=" + std::to_string(item.nID) +
                          (item.bGrayed ? " grayed" : ""));
            break;
        case MenuItemKind::Popup:
            out.push_back(prefix + std::string(item.text) + ">");
            // The path handed down has neither the ">" of the popup's own line nor a trailing bar;
            // the next level adds the bar itself.
            Flatten(item.children, prefix + std::string(item.text), out);
            break;
        }
    }
}

std::vector<std::string> FlattenMenu(unsigned nID) {
    std::vector<std::string> out;
    // A number without a menu yields an empty list, so a lost menu shows up as a mismatch against
    // the expected lines instead of a null dereference.
    if (const MenuResource* pMenu = FindMenu(nID))
        Flatten(pMenu->items, "", out);
    return out;
}

TEST(Menus, MainFrameMenuWithoutDocument) {
    const std::vector<std::string> expected = {
        "&File>",
        "&File|&New\tCtrl+N=57600",
        "&File|&Open...\tCtrl+O=57601",
        "&File|-",
        "&File|P&rint Setup...=57606",
        "&File|-",
        "&File|Recent File=57616 grayed",
        "&File|-",
        "&File|E&xit=57665",
        "&View>",
        "&View|&Toolbar=59392",
        "&View|&Status Bar=59393",
        "&View|&Set Font=32800",
        "&View|&Outline=37318",
        "&View|-",
        "&View|Zoom &In\tCtrl++=37350",
        "&View|Zoom O&ut\tCtrl+-=37351",
        "&View|&Reset Zoom\tCtrl+Num+0=37352",
        "&Help>",
        "&Help|&About Sample...=57664",
    };
    // Comparing whole vectors checks the order and the number of lines too, so an added, dropped
    // or moved item fails even when the other texts are right.
    EXPECT_EQ(FlattenMenu(128), expected);
}

TEST(Menus, DocumentMenu) {
    // The two bookmark popups repeat the labels "Bookmark 0" to "Bookmark 9"; only the path and
    // the number tell them apart, 37200 to 37209 under Bookmarks and 37210 to 37219 under Goto
    // Bookmark.
    const std::vector<std::string> expected = {
        "&File>",
        "&File|&New\tCtrl+N=57600",
        "&File|&Open...\tCtrl+O=57601",
        "&File|&Save\tCtrl+S=57603",
        "&File|Save &As...=57604",
        "&File|R&eopen as 8-bit=32801",
        "&File|-",
        "&File|&Print...\tCtrl+P=57607",
        "&File|Print Preview=57609",
        "&File|Pa&ge Setup...=57605",
        "&File|P&rint Setup...=57606",
        "&File|-",
        "&File|Recent File=57616 grayed",
        "&File|-",
        "&File|E&xit=57665",
        "&Edit>",
        "&Edit|&Undo\tCtrl+Z=57643",
        "&Edit|&Redo\tCtrl+Y=57644",
        "&Edit|-",
        "&Edit|Cu&t\tCtrl+X=57635",
        "&Edit|&Copy\tCtrl+C=57634",
        "&Edit|&Paste\tCtrl+V=57637",
        "&Edit|&Delete\tDel=37000",
        "&Edit|Select &All\tCtrl+A=57642",
        "&Edit|Toggle Co&mment\tCtrl+/=37330",
        "&Edit|-",
        "&Edit|&Find...\tCtrl+F=57636",
        "&Edit|Find &Next\tF3=57640",
        "&Edit|Find Previous\tShift+F3=37126",
        "&Edit|R&eplace...\tCtrl+H=57641",
        "&Edit|Find in F&iles...\tCtrl+Shift+F=37306",
        "&Edit|-",
        "&Edit|Read &Only=32795",
        "&Edit|-",
        "&Edit|Bookmarks>",
        "&Edit|Bookmarks|Clear All bookmarks=37220",
        "&Edit|Bookmarks|-",
        "&Edit|Bookmarks|Bookmark 0=37200",
        "&Edit|Bookmarks|Bookmark 1=37201",
        "&Edit|Bookmarks|Bookmark 2=37202",
        "&Edit|Bookmarks|Bookmark 3=37203",
        "&Edit|Bookmarks|Bookmark 4=37204",
        "&Edit|Bookmarks|Bookmark 5=37205",
        "&Edit|Bookmarks|Bookmark 6=37206",
        "&Edit|Bookmarks|Bookmark 7=37207",
        "&Edit|Bookmarks|Bookmark 8=37208",
        "&Edit|Bookmarks|Bookmark 9=37209",
        "&Edit|Goto Bookmark>",
        "&Edit|Goto Bookmark|Bookmark 0=37210",
        "&Edit|Goto Bookmark|Bookmark 1=37211",
        "&Edit|Goto Bookmark|Bookmark 2=37212",
        "&Edit|Goto Bookmark|Bookmark 3=37213",
        "&Edit|Goto Bookmark|Bookmark 4=37214",
        "&Edit|Goto Bookmark|Bookmark 5=37215",
        "&Edit|Goto Bookmark|Bookmark 6=37216",
        "&Edit|Goto Bookmark|Bookmark 7=37217",
        "&Edit|Goto Bookmark|Bookmark 8=37218",
        "&Edit|Goto Bookmark|Bookmark 9=37219",
        "&Edit|Marks>",
        "&Edit|Marks|Toggle Bookmark=37223",
        "&Edit|Marks|Next Bookmark=37224",
        "&Edit|Marks|Previous bookmark=37225",
        "&Edit|Marks|Clear All Bookmarks=37226",
        "&Edit|-",
        "&Edit|Backspace at start of line=32796",
        "&Edit|Drag-and-drop text editing=32797",
        "&View>",
        "&View|&Toolbar=59392",
        "&View|&Status Bar=59393",
        "&View|&Set Font=32800",
        "&View|&Outline=37318",
        "&View|-",
        "&View|Zoom &In\tCtrl++=37350",
        "&View|Zoom O&ut\tCtrl+-=37351",
        "&View|&Reset Zoom\tCtrl+Num+0=37352",
        "&Tools>",
        "&Tools|Go to &Definition\tF12=37300",
        "&Tools|Go to &Label...\tCtrl+Shift+O=37301",
        "&Tools|&Go to Line...\tCtrl+G=37302",
        "&Tools|-",
        "&Tools|Find &References\tShift+F12=37314",
        "&Tools|Rena&me Label...\tCtrl+Shift+R=37315",
        "&Tools|Find &Unused Labels=37316",
        "&Tools|-",
        "&Tools|&Assemble\tF7=37303",
        "&Tools|&Next Error\tF4=37304",
        "&Tools|&Previous Error\tShift+F4=37305",
        "&Tools|-",
        "&Tools|Instruction &Help\tF1=37310",
        "&Tools|-",
        "&Tools|&Options...=37353",
        "&Window>",
        "&Window|&New Window=57648",
        "&Window|&Cascade=57650",
        "&Window|&Tile=57651",
        "&Window|&Arrange Icons=57649",
        "&Help>",
        "&Help|&About...=57664",
    };
    EXPECT_EQ(FlattenMenu(129), expected);
}

// Separators and popups carry no command and no grayed state; only popups
// have children.
TEST(Menus, ItemShapes) {
    for (unsigned nMenu : {128u, 129u}) {
        const MenuResource* pMenu = FindMenu(nMenu);
        // The assertion ends the test when a menu is missing, because the lines below read through
        // the pointer.
        ASSERT_NE(pMenu, nullptr);
        EXPECT_EQ(pMenu->nID, nMenu);
        // A work list takes the place of recursion: it starts with the top level and gains the
        // children of each popup met. It is emptied from the back, so the visiting order differs
        // from Flatten's, which does not matter because each item is checked on its own.
        std::vector<std::span<const MenuItem>> pending = {pMenu->items};
        while (!pending.empty()) {
            // The span is copied before pop_back removes its element; a reference would dangle,
            // and the push_back below may also move the vector's storage.
            std::span<const MenuItem> items = pending.back();
            pending.pop_back();
            // The children of each popup come through here as well, so this also demands that no
            // popup is empty.
            EXPECT_FALSE(items.empty());
            for (const MenuItem& item : items) {
                SCOPED_TRACE(std::string(item.text));
                if (item.kind == MenuItemKind::Popup)
                    pending.push_back(item.children);
                else
                    EXPECT_TRUE(item.children.empty());
                if (item.kind != MenuItemKind::Command) {
                    // Zero is what an item without a command carries, so a zero found here must
                    // not be looked up as a command.
                    EXPECT_EQ(item.nID, 0u);
                    EXPECT_FALSE(item.bGrayed);
                }
                // Comparing the two truths checks both directions: a separator must have no text,
                // and a command or popup must have some.
                EXPECT_EQ(item.kind == MenuItemKind::Separator, item.text.empty());
            }
        }
    }
}

TEST(Menus, OnlyTheTwoMenusExist) {
    // 127 and 130 lie directly beside the two real numbers, and 57600 is the New command inside
    // both menus, which must not be taken for a menu number.
    for (unsigned nID : {0u, 100u, 127u, 130u, 22901u, 57600u})
        EXPECT_EQ(FindMenu(nID), nullptr) << nID;
}

TEST(Menus, FindMenuCommandSearchesSubmenus) {
    const MenuResource& doc = *FindMenu(129);
    // 37217 sits in Goto Bookmark inside Edit, two popups down, so a search of the top level and
    // its direct children alone would miss it.
    const MenuItem* pGoto7 = FindMenuCommand(doc, 37217);
    ASSERT_NE(pGoto7, nullptr);
    EXPECT_EQ(pGoto7->text, "Bookmark 7");

    // The numbered bookmark commands share their labels; each finds its own item.
    const MenuItem* pSet7 = FindMenuCommand(doc, 37207);
    ASSERT_NE(pSet7, nullptr);
    // Both items read "Bookmark 7", so the test compares addresses; equal pointers would mean the
    // lookup confused 37207 with 37217.
    EXPECT_NE(pSet7, pGoto7);
    EXPECT_EQ(pSet7->text, "Bookmark 7");

    const MenuItem* pRecent = FindMenuCommand(doc, 57616);
    ASSERT_NE(pRecent, nullptr);
    // The grayed entry is still found: the state is reported with the item and does not hide it
    // from the search.
    EXPECT_TRUE(pRecent->bGrayed);

    // Commands that only keys send are in no menu.
    EXPECT_EQ(FindMenuCommand(doc, 37001), nullptr);
    EXPECT_EQ(FindMenuCommand(doc, 37100), nullptr);
    // Separators and popups carry number 0, so a lookup that compared numbers without regard to
    // the kind would return the File popup here.
    EXPECT_EQ(FindMenuCommand(doc, 0), nullptr) << "separators and popups are not commands";

    const MenuResource& frame = *FindMenu(128);
    // 57603 exists in menu 129, so a null result here shows that the search stays inside the menu
    // it was given.
    EXPECT_EQ(FindMenuCommand(frame, 57603), nullptr) << "Save needs a document";
    ASSERT_NE(FindMenuCommand(frame, 57664), nullptr);
    EXPECT_EQ(FindMenuCommand(frame, 57664)->text, "&About Sample...");
    // Command 57664 is in both menus under different labels, so the text depends on which menu is
    // searched.
    EXPECT_EQ(FindMenuCommand(doc, 57664)->text, "&About...");
}

}  // namespace
