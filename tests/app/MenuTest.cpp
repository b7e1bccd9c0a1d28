// The menu bar: menu 128 while no document is open and 129 while one is, with their texts,
// key texts and commands; the update pass that enables, checks and relabels items when a menu
// opens; the main window's keys; the toolbar and status-bar toggles; and the prompts.
#include "tests/app/AppHarness.h"

#include "res/Resource.h"

#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>

#include <map>

namespace {

// A menu as lines: "text [id]" for an item, "---" for a separator, "text >" for a submenu
// followed by its items indented. Hidden items (an empty recent-file list's placeholder aside)
// are left out.
void Outline(QMenu* pMenu, const std::string& indent, std::vector<std::string>& lines)
{
    for (QAction* pAction : pMenu->actions()) {
        if (!pAction->isVisible())
            continue;
        if (pAction->isSeparator()) {
            lines.push_back(indent + "---");
        } else if (pAction->menu()) {
            lines.push_back(indent + pAction->text().toStdString() + " >");
            Outline(pAction->menu(), indent + "  ", lines);
        } else {
            lines.push_back(indent + pAction->text().toStdString() + " [" + std::to_string(pAction->data().toUInt()) +
                            "]");
        }
    }
}

std::vector<std::string> MenuBarOutline(CMainFrame& frame)
{
    std::vector<std::string> lines;
    for (QMenu* pMenu : frame.MenuBarMenus()) {
        lines.push_back(pMenu->title().toStdString() + " >");
        Outline(pMenu, "  ", lines);
    }
    return lines;
}

std::vector<std::string> BookmarkItems(const char* pszFirst, unsigned nFirstID)
{
    std::vector<std::string> lines;
    if (pszFirst) {
        lines.push_back(std::string("    ") + pszFirst);
        lines.push_back("    ---");
    }
    for (int i = 0; i < 10; ++i)
        lines.push_back("    Bookmark " + std::to_string(i) + " [" + std::to_string(nFirstID + unsigned(i)) + "]");
    return lines;
}

const std::vector<std::string> kMenu128 = {
    "&File >",
    "  &New\tCtrl+N [57600]",
    "  &Open...\tCtrl+O [57601]",
    "  ---",
    "  P&rint Setup... [57606]",
    "  ---",
    "  Recent File [57616]",
    "  ---",
    "  E&xit [57665]",
    "&View >",
    "  &Toolbar [59392]",
    "  &Status Bar [59393]",
    "  &Set Font [32800]",
    "  &Outline [37318]",
    "  ---",
    "  Zoom &In\tCtrl++ [37350]",
    "  Zoom O&ut\tCtrl+- [37351]",
    "  &Reset Zoom\tCtrl+Num+0 [37352]",
    "&Help >",
    "  &About Sample... [57664]",
};

std::vector<std::string> Menu129()
{
    std::vector<std::string> lines = {
        "&File >",
        "  &New\tCtrl+N [57600]",
        "  &Open...\tCtrl+O [57601]",
        "  &Save\tCtrl+S [57603]",
        "  Save &As... [57604]",
        "  R&eopen as 8-bit [32801]",
        "  ---",
        "  &Print...\tCtrl+P [57607]",
        "  Print Preview [57609]",
        "  Pa&ge Setup... [57605]",
        "  P&rint Setup... [57606]",
        "  ---",
        "  Recent File [57616]",
        "  ---",
        "  E&xit [57665]",
        "&Edit >",
        "  &Undo\tCtrl+Z [57643]",
        "  &Redo\tCtrl+Y [57644]",
        "  ---",
        "  Cu&t\tCtrl+X [57635]",
        "  &Copy\tCtrl+C [57634]",
        "  &Paste\tCtrl+V [57637]",
        "  &Delete\tDel [37000]",
        "  Select &All\tCtrl+A [57642]",
        "  Toggle Co&mment\tCtrl+/ [37330]",
        "  ---",
        "  &Find...\tCtrl+F [57636]",
        "  Find &Next\tF3 [57640]",
        "  Find Previous\tShift+F3 [37126]",
        "  R&eplace...\tCtrl+H [57641]",
        "  Find in F&iles...\tCtrl+Shift+F [37306]",
        "  ---",
        "  Read &Only [32795]",
        "  ---",
        "  Bookmarks >",
    };
    for (const std::string& line : BookmarkItems("Clear All bookmarks [37220]", 37200))
        lines.push_back(line);
    lines.push_back("  Goto Bookmark >");
    for (const std::string& line : BookmarkItems(nullptr, 37210))
        lines.push_back(line);
    for (const char* pszLine : {
             "  Marks >",
             "    Toggle Bookmark [37223]",
             "    Next Bookmark [37224]",
             "    Previous bookmark [37225]",
             "    Clear All Bookmarks [37226]",
             "  ---",
             "  Backspace at start of line [32796]",
             "  Drag-and-drop text editing [32797]",
             "&View >",
             "  &Toolbar [59392]",
             "  &Status Bar [59393]",
             "  &Set Font [32800]",
             "  &Outline [37318]",
             "  ---",
             "  Zoom &In\tCtrl++ [37350]",
             "  Zoom O&ut\tCtrl+- [37351]",
             "  &Reset Zoom\tCtrl+Num+0 [37352]",
             "&Tools >",
             "  Go to &Definition\tF12 [37300]",
             "  Go to &Label...\tCtrl+Shift+O [37301]",
             "  &Go to Line...\tCtrl+G [37302]",
             "  ---",
             "  Find &References\tShift+F12 [37314]",
             "  Rena&me Label...\tCtrl+Shift+R [37315]",
             "  Find &Unused Labels [37316]",
             "  ---",
             "  &Assemble\tF7 [37303]",
             "  &Next Error\tF4 [37304]",
             "  &Previous Error\tShift+F4 [37305]",
             "  ---",
             "  Instruction &Help\tF1 [37310]",
             "  ---",
             "  &Options... [37353]",
             "&Window >",
             "  &New Window [57648]",
             "  &Cascade [57650]",
             "  &Tile [57651]",
             "  &Arrange Icons [57649]",
             "&Help >",
             "  &About... [57664]",
         })
        lines.push_back(pszLine);
    return lines;
}

QMenu* TopMenu(CMainFrame& frame, const QString& title)
{
    for (QMenu* pMenu : frame.MenuBarMenus())
        if (pMenu->title() == title)
            return pMenu;
    return nullptr;
}

// Opens the menu as the user does (its update pass runs as it is about to show) and closes it.
void OpenMenu(QMenu* pMenu)
{
    pMenu->popup(QPoint(0, 0));
    CAppHarness::Idle();
    pMenu->hide();
    CAppHarness::Idle();
}

TEST_F(AppTest, MenuBarShowsMenu128WithoutADocumentAndMenu129WithOne)
{
    ASSERT_TRUE(m_h.Start());
    EXPECT_EQ(m_h.Frame().CurrentMenuId(), IDR_KXASMTYPE);
    EXPECT_EQ(MenuBarOutline(m_h.Frame()), Menu129());
    // The menu bar holds exactly these popups.
    EXPECT_EQ(m_h.Frame().menuBar()->actions().size(), 6);

    m_h.ActiveFrame()->close();
    m_h.Idle();
    EXPECT_EQ(m_h.Frame().CurrentMenuId(), IDR_MAINFRAME);
    EXPECT_EQ(MenuBarOutline(m_h.Frame()), kMenu128);
    EXPECT_EQ(m_h.Frame().menuBar()->actions().size(), 3);

    ASSERT_TRUE(m_h.Frame().ExecuteCommand(ID_FILE_NEW));
    EXPECT_EQ(m_h.Frame().CurrentMenuId(), IDR_KXASMTYPE);
}

// The letters of a row of items that two or more of them claim as their mnemonic, as Qt reads
// them, each with the texts that claim it. A doubled letter only moves the highlight between
// its items; it runs none of them.
std::vector<std::string> DoubledMnemonics(const QString& where, const QList<QAction*>& actions)
{
    std::map<QString, QStringList> claims;
    std::vector<std::string> doubled;
    for (QAction* pAction : actions) {
        if (pAction->isSeparator() || !pAction->isVisible())
            continue;
        const QString text = pAction->menu() ? pAction->menu()->title() : pAction->text();
        const QKeySequence mnemonic = QKeySequence::mnemonic(text);
        if (!mnemonic.isEmpty())
            claims[mnemonic.toString()].append(text);
        if (pAction->menu())
            for (const std::string& clash : DoubledMnemonics(text, pAction->menu()->actions()))
                doubled.push_back(clash);
    }
    for (const auto& [letter, texts] : claims)
        if (texts.size() > 1)
            doubled.push_back((where + ": " + letter + " " + texts.join(QStringLiteral(" / "))).toStdString());
    return doubled;
}

TEST_F(AppTest, EachMnemonicIsClaimedOnceInTheMenuBarAndInEveryMenu)
{
    // With a recent file and a second window, so that the numbered entries are in the menus too.
    const std::string path = m_h.MakeFile("first.kas", "ret\n");
    ASSERT_TRUE(m_h.Start(QStringList{QString::fromStdString(path)}));
    ASSERT_TRUE(m_h.Frame().ExecuteCommand(ID_FILE_NEW));
    for (unsigned nMenu : {IDR_KXASMTYPE, IDR_MAINFRAME}) {
        if (nMenu == IDR_MAINFRAME) {
            for (CChildFrame* pFrame : m_h.Frames())
                pFrame->close();
            m_h.Idle();
        }
        ASSERT_EQ(m_h.Frame().CurrentMenuId(), nMenu);
        for (QMenu* pMenu : m_h.Frame().MenuBarMenus())
            OpenMenu(pMenu);  // the recent files and the window list are filled in as a menu opens
        // The View menu's texts are the program's own and keep their letters: S moves between
        // Status Bar and Set Font, and Enter runs the highlighted one.
        EXPECT_EQ(DoubledMnemonics(QStringLiteral("menu bar"), m_h.Frame().menuBar()->actions()),
                  std::vector<std::string>{"&View: Alt+S &Status Bar / &Set Font"})
            << "menu " << nMenu;
    }
}

TEST_F(AppTest, MenuItemsCarryNoShortcutsOfTheirOwn)
{
    // The "\t" texts only show the keys; the key tables send them, so no key is claimed twice.
    ASSERT_TRUE(m_h.Start());
    std::function<void(QMenu*)> check = [&](QMenu* pMenu) {
        for (QAction* pAction : pMenu->actions()) {
            EXPECT_TRUE(pAction->shortcut().isEmpty()) << pAction->text().toStdString();
            if (pAction->menu())
                check(pAction->menu());
        }
    };
    for (QMenu* pMenu : m_h.Frame().MenuBarMenus())
        check(pMenu);
}

TEST_F(AppTest, TheMainWindowHasTheKeysOfTable128AndOfTheToolsMenu)
{
    ASSERT_TRUE(m_h.Start());
    std::map<std::string, unsigned> keys;
    for (QAction* pAction : m_h.Frame().actions())
        for (const QKeySequence& key : pAction->shortcuts())
            keys[key.toString().toStdString()] = pAction->data().toUInt();
    const std::map<std::string, unsigned> expected = {
        {"Ctrl+N", ID_FILE_NEW},        {"Ctrl+O", ID_FILE_OPEN},       {"Ctrl+S", ID_FILE_SAVE},
        {"Ctrl+P", ID_FILE_PRINT},      {"Ctrl+Z", ID_EDIT_UNDO},       {"Ctrl+X", ID_EDIT_CUT},
        {"Ctrl+C", ID_EDIT_COPY},       {"Ctrl+V", ID_EDIT_PASTE},      {"Alt+Backspace", ID_EDIT_UNDO},
        {"Shift+Del", ID_EDIT_CUT},     {"Ctrl+Ins", ID_EDIT_COPY},     {"Shift+Ins", ID_EDIT_PASTE},
        {"F6", ID_NEXT_PANE},           {"Shift+F6", ID_PREV_PANE},
        // The Tools menu's table.
        {"F12", CMD_GOTO_DEFINITION},   {"Ctrl+Shift+O", CMD_GOTO_LABEL}, {"Ctrl+G", CMD_GOTO_LINE},
        {"F7", CMD_ASSEMBLE},           {"F4", CMD_NEXT_ERROR},           {"Shift+F4", CMD_PREV_ERROR},
        {"Ctrl+Shift+F", CMD_FIND_IN_FILES},
        {"Shift+F12", CMD_FIND_REFERENCES}, {"Ctrl+Shift+R", CMD_RENAME_LABEL},
        {"F1", CMD_INSTRUCTION_HELP},
        // Beyond the table: the second Redo key and Exit.
        {"Ctrl+Shift+Z", ID_EDIT_REDO}, {"Ctrl+Q", ID_APP_EXIT},
        // A document window's Close keys, which no table holds: the main window answers them
        // wherever its focus is.
        {"Ctrl+W", 0},                  {"Ctrl+F4", 0},
    };
    EXPECT_EQ(keys, expected);
}

TEST_F(AppTest, CtrlNFromTheViewMakesANewDocument)
{
    ASSERT_TRUE(m_h.Start());
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    EXPECT_EQ(QApplication::focusWidget(), m_h.ActivePane());
    m_h.Key(Qt::Key_N, Qt::ControlModifier);
    ASSERT_EQ(m_h.App().GetDocuments().size(), 2u);
    EXPECT_EQ(m_h.ActiveDocument()->GetTitle(), "Source2");
    // The new window's pane has the focus, so typing goes there.
    m_h.Type("x");
    EXPECT_EQ(CAppHarness::DocumentText(m_h.ActiveDocument()), "x");
    EXPECT_EQ(CAppHarness::DocumentText(m_h.App().GetDocuments()[0].get()), "");
}

TEST_F(AppTest, AKeyInBothTablesRunsOnceThroughTheView)
{
    ASSERT_TRUE(m_h.Start());
    // Two undo groups: a space starts a new one.
    m_h.Type("a b");
    ASSERT_EQ(CAppHarness::DocumentText(m_h.ActiveDocument()), "a b");
    m_h.Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(CAppHarness::DocumentText(m_h.ActiveDocument()), "a");
}

TEST_F(AppTest, CtrlSOnANewDocumentAsksForAName)
{
    ASSERT_TRUE(m_h.Start());
    m_h.Type("nop");
    const std::string path = m_h.Dir() / "saved.kas";
    m_h.AnswerFileDialog(path);
    m_h.Key(Qt::Key_S, Qt::ControlModifier);
    ASSERT_EQ(m_h.FileDialogCalls().size(), 1u);
    EXPECT_EQ(m_h.FileDialogCalls()[0].kind, FileDialogKind::SaveAs);
    EXPECT_EQ(m_h.FileDialogCalls()[0].suggested, "Source1");
    EXPECT_EQ(ReadFileBytes(path), "nop");
    EXPECT_EQ(m_h.ActiveDocument()->GetTitle(), "saved.kas");
    EXPECT_EQ(m_h.Frame().windowTitle(), "Kestrix Editor - saved.kas[*]");
    EXPECT_FALSE(m_h.ActiveDocument()->IsModified());
}

// Items whose state the update pass sets as a menu opens: enabled, and checked where it checks.
struct ItemState {
    unsigned nID;
    bool bEnabled;
    int nChecked;  // -1: not a checked item
};

void ExpectItems(CMainFrame& frame, const std::vector<ItemState>& items)
{
    for (const ItemState& item : items) {
        QAction* pAction = frame.FindMenuAction(item.nID);
        ASSERT_NE(pAction, nullptr) << item.nID;
        EXPECT_EQ(pAction->isEnabled(), item.bEnabled) << pAction->text().toStdString();
        if (item.nChecked >= 0) {
            EXPECT_TRUE(pAction->isCheckable()) << pAction->text().toStdString();
            EXPECT_EQ(pAction->isChecked(), item.nChecked == 1) << pAction->text().toStdString();
        }
    }
}

TEST_F(AppTest, OpeningAMenuUpdatesItsItems)
{
    ASSERT_TRUE(m_h.Start());
    CMainFrame& frame = m_h.Frame();
    OpenMenu(TopMenu(frame, "&File"));
    OpenMenu(TopMenu(frame, "&Edit"));
    OpenMenu(TopMenu(frame, "&View"));
    OpenMenu(TopMenu(frame, "&Window"));
    ExpectItems(frame, {
                           {ID_FILE_NEW, true, -1},
                           {ID_FILE_OPEN, true, -1},
                           {ID_FILE_SAVE, true, -1},
                           {ID_FILE_SAVE_AS, true, -1},
                           // A new document has no file to read again.
                           {CMD_REOPEN_ENCODING, false, -1},
                           {ID_APP_EXIT, true, -1},
                           // Nothing to undo, redo, cut or copy in a new document.
                           {ID_EDIT_UNDO, false, -1},
                           {ID_EDIT_REDO, false, -1},
                           {ID_EDIT_CUT, false, -1},
                           {ID_EDIT_COPY, false, -1},
                           {ID_EDIT_SELECT_ALL, true, -1},
                           {CMD_DELETE_CHAR, true, -1},
                           {CMD_READ_ONLY, true, 0},
                           // No handler at all: always disabled.
                           {CMD_DRAG_DROP_EDITING, false, -1},
                           {ID_VIEW_TOOLBAR, true, 1},
                           {ID_VIEW_STATUS_BAR, true, 1},
                           {CMD_SET_FONT, true, -1},
                           {CMD_VIEW_OUTLINE, true, 0},
                           {ID_WINDOW_NEW, true, -1},
                           {ID_WINDOW_CASCADE, true, -1},
                           {ID_WINDOW_TILE_HORZ, true, -1},
                           {ID_WINDOW_ARRANGE, true, -1},
                       });

    // Typing gives something to undo, and the item names what.
    m_h.Type("ld");
    OpenMenu(TopMenu(frame, "&Edit"));
    QAction* pUndo = frame.FindMenuAction(ID_EDIT_UNDO);
    EXPECT_TRUE(pUndo->isEnabled());
    EXPECT_EQ(pUndo->text(), "&Undo Typing\tCtrl+Z");
    // A selection can be copied and cut.
    ASSERT_TRUE(frame.ExecuteCommand(ID_EDIT_SELECT_ALL));
    OpenMenu(TopMenu(frame, "&Edit"));
    ExpectItems(frame, {{ID_EDIT_COPY, true, -1}, {ID_EDIT_CUT, true, -1}});
}

// File > Reopen reads a UTF-8 file as 8-bit text and back: the item names the other way, the
// line-end pane the encoding, the column counts its characters, and a caret inside a character
// of the new reading goes to that character's start.
TEST_F(AppTest, ReopenSwitchesTheEncodingOfTheActiveDocument)
{
    const std::string path = m_h.MakeFile("wide.kas", "\xe6\x97\xa5\xe6\x9c\xacx\n");
    ASSERT_TRUE(m_h.Start({QString::fromStdString(path)}));
    CMainFrame& frame = m_h.Frame();
    QAction* pReopen = frame.FindMenuAction(CMD_REOPEN_ENCODING);
    ASSERT_NE(pReopen, nullptr);
    enum { kPosition = 1, kEol = 3 };
    m_h.Key(Qt::Key_End);
    OpenMenu(TopMenu(frame, "&File"));
    EXPECT_TRUE(pReopen->isEnabled());
    EXPECT_EQ(pReopen->text(), "R&eopen as 8-bit");
    EXPECT_EQ(m_h.PaneTexts()[kEol], "UNIX / UTF-8");
    EXPECT_EQ(m_h.PaneTexts()[kPosition], "Ln 1, Col 4");

    ASSERT_TRUE(frame.ExecuteCommand(CMD_REOPEN_ENCODING));
    m_h.Idle();
    OpenMenu(TopMenu(frame, "&File"));
    EXPECT_EQ(pReopen->text(), "R&eopen as UTF-8");
    EXPECT_EQ(m_h.PaneTexts()[kEol], "UNIX / 8-bit");
    EXPECT_EQ(m_h.PaneTexts()[kPosition], "Ln 1, Col 8");

    // In the 8-bit reading the caret can stand on the second byte of 日.
    m_h.Key(Qt::Key_Home);
    m_h.Key(Qt::Key_Right);
    EXPECT_EQ(m_h.PaneTexts()[kPosition], "Ln 1, Col 2");
    ASSERT_TRUE(frame.ExecuteCommand(CMD_REOPEN_ENCODING));
    m_h.Idle();
    EXPECT_EQ(m_h.PaneTexts()[kEol], "UNIX / UTF-8");
    EXPECT_EQ(m_h.PaneTexts()[kPosition], "Ln 1, Col 1");
    EXPECT_FALSE(m_h.ActiveDocument()->IsModified());

    // A change makes the item unavailable: reading again would lose it.
    m_h.Type("a");
    OpenMenu(TopMenu(frame, "&File"));
    EXPECT_FALSE(pReopen->isEnabled());
}

TEST_F(AppTest, ADisabledCommandDoesNotRun)
{
    ASSERT_TRUE(m_h.Start());
    EXPECT_FALSE(m_h.Frame().ExecuteCommand(CMD_DRAG_DROP_EDITING));
    EXPECT_FALSE(m_h.Frame().ExecuteCommand(ID_EDIT_UNDO));
    EXPECT_TRUE(m_h.Frame().ExecuteCommand(ID_EDIT_SELECT_ALL));
}

TEST_F(AppTest, WithoutADocumentTheAppAndMainWindowCommandsStayEnabled)
{
    ASSERT_TRUE(m_h.Start());
    m_h.ActiveFrame()->close();
    m_h.Idle();
    CMainFrame& frame = m_h.Frame();
    for (QMenu* pMenu : frame.MenuBarMenus())
        OpenMenu(pMenu);
    ExpectItems(frame, {
                           {ID_FILE_NEW, true, -1},
                           {ID_FILE_OPEN, true, -1},
                           {ID_FILE_PRINT_SETUP, true, -1},
                           {ID_APP_EXIT, true, -1},
                           {ID_VIEW_TOOLBAR, true, 1},
                           {ID_VIEW_STATUS_BAR, true, 1},
                           {CMD_SET_FONT, true, -1},
                           {ID_APP_ABOUT, true, -1},
                       });
    // The empty recent-file list shows its grayed placeholder.
    QAction* pPlaceholder = nullptr;
    for (QAction* pAction : TopMenu(frame, "&File")->actions())
        if (pAction->text() == "Recent File")
            pPlaceholder = pAction;
    ASSERT_NE(pPlaceholder, nullptr);
    EXPECT_TRUE(pPlaceholder->isVisible());
    EXPECT_FALSE(pPlaceholder->isEnabled());
}

TEST_F(AppTest, ToolbarAndStatusBarItemsShowAndHideTheirBars)
{
    ASSERT_TRUE(m_h.Start());
    CMainFrame& frame = m_h.Frame();
    ASSERT_TRUE(frame.ToolBar()->isVisible());
    ASSERT_TRUE(frame.statusBar()->isVisible());

    ASSERT_TRUE(frame.ExecuteCommand(ID_VIEW_TOOLBAR));
    ASSERT_TRUE(frame.ExecuteCommand(ID_VIEW_STATUS_BAR));
    m_h.Idle();
    EXPECT_FALSE(frame.ToolBar()->isVisible());
    EXPECT_FALSE(frame.statusBar()->isVisible());
    OpenMenu(TopMenu(frame, "&View"));
    ExpectItems(frame, {{ID_VIEW_TOOLBAR, true, 0}, {ID_VIEW_STATUS_BAR, true, 0}});

    ASSERT_TRUE(frame.ExecuteCommand(ID_VIEW_TOOLBAR));
    m_h.Idle();
    EXPECT_TRUE(frame.ToolBar()->isVisible());
    EXPECT_FALSE(frame.statusBar()->isVisible());
    OpenMenu(TopMenu(frame, "&View"));
    ExpectItems(frame, {{ID_VIEW_TOOLBAR, true, 1}, {ID_VIEW_STATUS_BAR, true, 0}});
}

TEST_F(AppTest, APointedMenuItemShowsItsPromptAndReadyReturnsAfter)
{
    ASSERT_TRUE(m_h.Start());
    CMainFrame& frame = m_h.Frame();
    EXPECT_EQ(frame.MessageText(), "Ready");
    struct Prompt {
        unsigned nID;
        const char* pszPrompt;
    };
    for (const Prompt& p : {Prompt{ID_FILE_NEW, "Create a new document"},
                            Prompt{CMD_SET_FONT, "Set default font"},
                            Prompt{ID_WINDOW_NEW, "Open another window for the active document"},
                            Prompt{CMD_FIND_PREVIOUS, "Find the previous occurrence of the specified text"},
                            Prompt{CMD_NEXT_MARK, "Go to the next line with a bookmark"}}) {
        QAction* pAction = frame.FindMenuAction(p.nID);
        ASSERT_NE(pAction, nullptr);
        pAction->showStatusText(&frame);
        EXPECT_EQ(frame.MessageText(), p.pszPrompt);
    }
    frame.statusBar()->clearMessage();
    EXPECT_EQ(frame.MessageText(), "Ready");
}

TEST_F(AppTest, ExitClosesTheMainWindow)
{
    ASSERT_TRUE(m_h.Start());
    ASSERT_TRUE(m_h.Frame().ExecuteCommand(ID_APP_EXIT));
    m_h.Idle();
    EXPECT_FALSE(m_h.Frame().isVisible());
    EXPECT_TRUE(m_h.App().GetDocuments().empty());
    EXPECT_TRUE(m_h.Messages().Shown().empty());
}

}  // namespace
