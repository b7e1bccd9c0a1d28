// The toolbar (its seventeen buttons in groups, their tooltips, prompts and pictures, their
// state from the update pass, and running their commands), the About box, and the message boxes
// of the Qt layer.
#include "tests/app/AppHarness.h"

#include "app/AboutBox.h"
#include "platform/qt/QtMessageBox.h"
#include "res/Resource.h"

#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

namespace {

// One expected entry of the toolbar. nID is matched against the number kept in the action's data,
// the two strings against its tooltip and its status tip. A separator has 0 and null strings, so
// nID has to be looked at before either string is used.
struct ButtonCase {
    unsigned nID;
    const char* pszToolTip;
    const char* pszPrompt;
};

// In order; 0 marks a separator.
const ButtonCase kButtons[] = {
    {ID_FILE_NEW, "New (Ctrl+N)", "Create a new document"},
    {ID_FILE_OPEN, "Open (Ctrl+O)", "Open an existing document"},
    {ID_FILE_SAVE, "Save (Ctrl+S)", "Save the active document"},
    {ID_FILE_PRINT, "Print (Ctrl+P)", "Print the active document"},
    {0, nullptr, nullptr},
    {ID_EDIT_CUT, "Cut (Ctrl+X)", "Cut the selection and put it on the Clipboard"},
    {ID_EDIT_COPY, "Copy (Ctrl+C)", "Copy the selection and put it on the Clipboard"},
    {ID_EDIT_PASTE, "Paste (Ctrl+V)", "Insert Clipboard contents"},
    {0, nullptr, nullptr},
    {ID_EDIT_UNDO, "Undo (Ctrl+Z)", "Undo the last action"},
    {ID_EDIT_REDO, "Redo (Ctrl+Y)", "Redo the previously undone action"},
    {0, nullptr, nullptr},
    {ID_EDIT_FIND, "Find (Ctrl+F)", "Find the specified text"},
    {ID_EDIT_REPEAT, "Repeat (F3)", "Repeat the last action"},
    {CMD_FIND_PREVIOUS, "Find Previous (Shift+F3)", "Find the previous occurrence of the specified text"},
    {ID_EDIT_REPLACE, "Replace (Ctrl+H)", "Replace specific text with different text"},
    {0, nullptr, nullptr},
    // Commands without a string: the tooltip is the label of the menu item, the prompt the
    // main window's own. Every tooltip ends with the command's first key in the key tables.
    {CMD_TOGGLE_MARK, "Toggle Bookmark (Ctrl+F2)", "Set or remove a bookmark on the line of the caret"},
    {CMD_NEXT_MARK, "Next Bookmark (F2)", "Go to the next line with a bookmark"},
    {CMD_PREV_MARK, "Previous bookmark (Shift+F2)", "Go to the previous line with a bookmark"},
    {CMD_CLEAR_MARKS, "Clear All Bookmarks (Ctrl+Shift+F2)", "Remove the bookmarks set with Toggle Bookmark"},
};

TEST_F(AppTest, ToolbarHasItsButtonsInGroupsWithTipsPromptsAndPictures)
{
    ASSERT_TRUE(m_h.Start());
    const QList<QAction*> actions = m_h.Frame().ToolBar()->actions();
    // The sizes must agree before the loop, which uses the action's position as the index into
    // kButtons: a longer toolbar would read past the end of the table. Separators are actions too,
    // so the 17 buttons and 4 separators make 21.
    ASSERT_EQ(actions.size(), qsizetype(std::size(kButtons)));
    int nButtons = 0;
    for (qsizetype i = 0; i < actions.size(); ++i) {
        const ButtonCase& expected = kButtons[i];
        QAction* pAction = actions[i];
        // Separators are done with here, because comparing a std::string with their null strings
        // further down would be undefined.
        if (expected.nID == 0) {
            EXPECT_TRUE(pAction->isSeparator()) << i;
            continue;
        }
        ++nButtons;
        // toUInt() gives 0 for an action without a number in its data, which cannot match here
        // since entries with 0 have already been skipped.
        EXPECT_EQ(pAction->data().toUInt(), expected.nID) << i;
        EXPECT_FALSE(pAction->icon().isNull()) << i;
        EXPECT_EQ(pAction->statusTip().toStdString(), expected.pszPrompt) << i;
        EXPECT_EQ(pAction->toolTip().toStdString(), expected.pszToolTip) << i;
    }
    EXPECT_EQ(nButtons, 17);
    EXPECT_EQ(m_h.Frame().ToolBar()->iconSize(), QSize(16, 15));
}

// A missing action is a failure of its own and also counts as disabled. Without the check in here,
// a caller that expects false would pass for a button that does not exist.
bool ButtonEnabled(CMainFrame& frame, unsigned nID)
{
    QAction* pAction = frame.ToolBarAction(nID);
    EXPECT_NE(pAction, nullptr) << nID;
    return pAction && pAction->isEnabled();
}

TEST_F(AppTest, ToolbarButtonsFollowTheUpdatePass)
{
    ASSERT_TRUE(m_h.Start());
    CMainFrame& frame = m_h.Frame();
    EXPECT_TRUE(ButtonEnabled(frame, ID_FILE_NEW));
    EXPECT_TRUE(ButtonEnabled(frame, ID_FILE_SAVE));
    // Nothing has been typed or selected yet, so there is nothing to undo or to copy.
    EXPECT_FALSE(ButtonEnabled(frame, ID_EDIT_UNDO));
    EXPECT_FALSE(ButtonEnabled(frame, ID_EDIT_COPY));
    m_h.Type("ret");
    EXPECT_TRUE(ButtonEnabled(frame, ID_EDIT_UNDO));
    // The caret stands after "ret", so Shift+Home selects those three characters, which is what
    // turns Copy and Cut on.
    m_h.Key(Qt::Key_Home, Qt::ShiftModifier);
    EXPECT_TRUE(ButtonEnabled(frame, ID_EDIT_COPY));
    EXPECT_TRUE(ButtonEnabled(frame, ID_EDIT_CUT));

    // Without a document only the application's buttons are left.
    m_h.Messages().Answer(IDNO);
    // The typed text has left the document modified, so the answer No has to be in place before
    // close() asks about saving.
    m_h.ActiveFrame()->close();
    // close() is called directly rather than through a key of the harness, so the update pass has
    // to be given its chance to run before the buttons are read.
    m_h.Idle();
    EXPECT_TRUE(ButtonEnabled(frame, ID_FILE_NEW));
    EXPECT_TRUE(ButtonEnabled(frame, ID_FILE_OPEN));
    // Save, Undo and Copy were enabled earlier in this test, so finding them disabled now shows
    // that closing the document changed them.
    for (unsigned nID : {ID_FILE_SAVE, ID_EDIT_UNDO, ID_EDIT_COPY, ID_EDIT_PASTE, ID_FILE_PRINT})
        EXPECT_FALSE(ButtonEnabled(frame, nID)) << nID;
}

TEST_F(AppTest, AToolbarButtonRunsItsCommand)
{
    ASSERT_TRUE(m_h.Start());
    // The click goes to the widget the toolbar made for the action, so the whole way from the
    // mouse to the command is covered, not just the action's trigger.
    QWidget* pButton = m_h.Frame().ToolBar()->widgetForAction(m_h.Frame().ToolBarAction(ID_FILE_NEW));
    ASSERT_NE(pButton, nullptr);
    QTest::mouseClick(pButton, Qt::LeftButton);
    m_h.Idle();
    EXPECT_EQ(m_h.App().GetDocuments().size(), 2u);
    EXPECT_EQ(m_h.ActiveDocument()->GetTitle(), "Source2");
}

TEST(AboutBox, ShowsTheProgramsNameVersionAndIcon)
{
    CAboutBox box;
    EXPECT_EQ(box.windowTitle(), "About Orvale");
    EXPECT_EQ(box.VersionLabel()->text(), "Kestrix editor v1.1");
    EXPECT_FALSE(box.SecondLabel()->text().isEmpty());
    EXPECT_FALSE(box.IconLabel()->pixmap().isNull());
    EXPECT_EQ(box.OkButton()->text(), "OK");
    // As the default button, OK is also what Enter presses.
    EXPECT_TRUE(box.OkButton()->isDefault());
}

TEST(AboutBox, ClosesWithOkAndWithEscape)
{
    for (bool bEscape : {false, true}) {
        CAboutBox box;
        // Set up before exec(), which does not return until the box is closed: the zero timer
        // fires inside the event loop that exec() runs.
        QTimer::singleShot(0, &box, [&box, bEscape] {
            if (bEscape)
                QTest::keyClick(&box, Qt::Key_Escape);
            else
                box.OkButton()->click();
        });
        const int nResult = box.exec();
        EXPECT_EQ(nResult, bEscape ? QDialog::Rejected : QDialog::Accepted);
        EXPECT_FALSE(box.isVisible());
    }
}

TEST(QtMessageBox, MapsTheBoxTypesAndAnswers)
{
    EXPECT_EQ(QtMessageBoxButtons(MB_OK), int(QMessageBox::Ok));
    // The icon bits in the type must not add buttons or change them.
    EXPECT_EQ(QtMessageBoxButtons(MB_YESNO | MB_ICONQUESTION), int(QMessageBox::Yes | QMessageBox::No));
    EXPECT_EQ(QtMessageBoxButtons(MB_YESNOCANCEL | MB_ICONEXCLAMATION),
              int(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel));
    EXPECT_EQ(QtMessageBoxIcon(MB_OK | MB_ICONERROR), int(QMessageBox::Critical));
    EXPECT_EQ(QtMessageBoxIcon(MB_OK | MB_ICONINFORMATION), int(QMessageBox::Information));
    EXPECT_EQ(QtMessageBoxIcon(MB_YESNOCANCEL | MB_ICONEXCLAMATION), int(QMessageBox::Warning));
    // Without icon bits the icon follows from the buttons, here a question.
    EXPECT_EQ(QtMessageBoxIcon(MB_YESNOCANCEL), int(QMessageBox::Question));
    EXPECT_EQ(AnswerFromQtButton(QMessageBox::Yes), IDYES);
    EXPECT_EQ(AnswerFromQtButton(QMessageBox::No), IDNO);
    EXPECT_EQ(AnswerFromQtButton(QMessageBox::Ok), IDOK);
    EXPECT_EQ(AnswerFromQtButton(QMessageBox::Cancel), IDCANCEL);
    // Escape is a flag in Qt's enum, not a button a box can show, and it counts as Cancel.
    EXPECT_EQ(AnswerFromQtButton(QMessageBox::Escape), IDCANCEL);
}

// Shows a real box through AfxMessageBox and presses a button of it once it is up.
struct ShownBox {
    QString title;
    QString text;
    // Stays 0 if no message box was found, so the comparison with the expected buttons then fails.
    int nButtons = 0;
    int nAnswer = 0;
};

// The button in press must be one that nType puts on the box, since button() returns null for any
// other.
ShownBox ShowAndPress(std::string_view text, unsigned nType, QMessageBox::StandardButton press)
{
    ShownBox shown;
    // The handler is shared by the whole process, so the one replaced here is kept and put back
    // once the box has been answered.
    const MessageBoxHandler previous = AfxSetMessageBoxHandler(nullptr);
    InstallQtMessageBox();
    // Queued before AfxMessageBox, which blocks until the box is answered. The lambda runs in the
    // box's own event loop, while the locals it refers to are still alive.
    QTimer::singleShot(0, [&] {
        auto* pBox = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!pBox)
            return;
        // Everything is read before the click, because the click ends the box.
        shown.title = pBox->windowTitle();
        shown.text = pBox->text();
        shown.nButtons = int(pBox->standardButtons());
        pBox->button(press)->click();
    });
    shown.nAnswer = AfxMessageBox(text, nType);
    AfxSetMessageBoxHandler(previous);
    return shown;
}

TEST(QtMessageBox, ShowsABoxTitledKestrixEditorAndReturnsTheButtonPressed)
{
    // Pressing No follows the whole round: MB_YESNOCANCEL becomes three Qt buttons, the click ends
    // the box, and Qt's No comes back as IDNO.
    const ShownBox question = ShowAndPress("Save changes to Source1?", MB_YESNOCANCEL, QMessageBox::No);
    EXPECT_EQ(question.title, "Kestrix Editor");
    EXPECT_EQ(question.text, "Save changes to Source1?");
    EXPECT_EQ(question.nButtons, int(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel));
    EXPECT_EQ(question.nAnswer, IDNO);

    EXPECT_EQ(ShowAndPress("Save changes?", MB_YESNOCANCEL, QMessageBox::Cancel).nAnswer, IDCANCEL);
    EXPECT_EQ(ShowAndPress("Save changes?", MB_YESNOCANCEL, QMessageBox::Yes).nAnswer, IDYES);

    const ShownBox notice = ShowAndPress("Document now read-only!", MB_OK, QMessageBox::Ok);
    EXPECT_EQ(notice.nButtons, int(QMessageBox::Ok));
    EXPECT_EQ(notice.nAnswer, IDOK);
}

}  // namespace
