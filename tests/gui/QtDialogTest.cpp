// The Find dialog as a real QDialog on the offscreen platform: caption, texts with mnemonics,
// buddies, tab order, default button, Find Next enabled only with text, Escape cancels.
#include "editor/dialogs/DialogIds.h"
#include "editor/dialogs/FindDlg.h"
#include "platform/MessageBox.h"
#include "platform/qt/QtDialog.h"
#include "res/Resource.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <functional>
#include <string>
#include <vector>

namespace {

// Runs the Find dialog through the Qt runner; the check runs once the dialog is up and must
// close it (or the test closes it with Escape afterwards).
int RunWith(CFindDlg& dlg, std::function<void(QDialog&)> check)
{
    // The timer is queued before RunQtDialog blocks, so it fires inside the dialog's own modal
    // event loop, where activeModalWidget() finds the dialog. Started after RunQtDialog, it would
    // not run until the dialog had closed.
    QTimer::singleShot(0, [check] {
        auto* pDialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(pDialog, nullptr);
        check(*pDialog);
        // A check that leaves the dialog up, also through a failed ASSERT, which only returns from
        // the check itself, gets an Escape here. Without it RunQtDialog would not return and the
        // test would hang.
        if (pDialog->isVisible())
            QTest::keyClick(pDialog, Qt::Key_Escape);
    });
    return RunQtDialog(dlg, nullptr);
}

// Looks a control up by its object name, "ctl" followed by the decimal ID: IDOK, which is 1, is
// found as "ctl1". The result is null unless both the name and the type T match, and most callers
// use it unchecked.
template <class T>
T* Control(QDialog& dialog, int nID)
{
    return dialog.findChild<T*>(QStringLiteral("ctl%1").arg(nID));
}

TEST(QtDialog, FindDialogCaptionTextsAndDefaultButton)
{
    CFindDlg dlg(nullptr);
    RunWith(dlg, [](QDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Find"));
        EXPECT_FALSE(dialog.windowFlags() & Qt::WindowMaximizeButtonHint);
        EXPECT_FALSE(dialog.windowFlags() & Qt::WindowMinimizeButtonHint);
        EXPECT_TRUE(dialog.windowFlags() & Qt::WindowCloseButtonHint);
        // Qt lets a window be resized between its minimum and maximum size, so equal sizes pin it.
        EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize()) << "fixed size";
        const auto labels = dialog.findChildren<QLabel*>();
        ASSERT_EQ(labels.size(), 1);
        EXPECT_EQ(labels[0]->text(), QStringLiteral("Fi&nd what:"));
        // The buddy is what the label's mnemonic leads to: Alt+N, from "Fi&nd", moves the focus to
        // the edit.
        EXPECT_EQ(labels[0]->buddy(), Control<QLineEdit>(dialog, IDC_FIND_WHAT));
        EXPECT_EQ(Control<QCheckBox>(dialog, IDC_WHOLE_WORD)->text(), QStringLiteral("Match &whole word only"));
        EXPECT_EQ(Control<QCheckBox>(dialog, IDC_MATCH_CASE)->text(), QStringLiteral("Match &case"));
        EXPECT_EQ(Control<QCheckBox>(dialog, IDC_REGEXP)->text(), QStringLiteral("Regular e&xpression"));
        EXPECT_EQ(Control<QRadioButton>(dialog, IDC_DIRECTION_UP)->text(), QStringLiteral("&Up"));
        EXPECT_EQ(Control<QRadioButton>(dialog, IDC_DIRECTION_DOWN)->text(), QStringLiteral("&Down"));
        // The test sets no direction, so this is the dialog's own default.
        EXPECT_TRUE(Control<QRadioButton>(dialog, IDC_DIRECTION_DOWN)->isChecked());
        auto* pFindNext = Control<QPushButton>(dialog, IDOK);
        EXPECT_EQ(pFindNext->text(), QStringLiteral("&Find Next"));
        EXPECT_TRUE(pFindNext->isDefault());
        EXPECT_FALSE(Control<QPushButton>(dialog, IDCANCEL)->isDefault());
        EXPECT_EQ(Control<QPushButton>(dialog, IDCANCEL)->text(), QStringLiteral("Cancel"));
    });
}

TEST(QtDialog, AltXTogglesRegularExpressionAndTheDialogHandsItBack)
{
    // Both start values are tried, since a key that could only set the box, or only clear it,
    // would pass with one of them.
    for (const bool bStart : {false, true}) {
        CFindDlg dlg(nullptr);
        dlg.m_bRegExp = bStart;
        RunWith(dlg, [bStart](QDialog& dialog) {
            dialog.activateWindow();
            // Without an active window there is no focus widget to send keys to and mnemonics do
            // not fire, so the wait must come before the key press.
            ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
            auto* pBox = Control<QCheckBox>(dialog, IDC_REGEXP);
            EXPECT_EQ(pBox->isChecked(), bStart) << "preset from the member";
            // The key goes to whatever has the focus and not to the check box, so it is the
            // mnemonic of "Regular e&xpression" that has to find the box.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_X, Qt::AltModifier);
            // A mnemonic clicks the way a mouse does: down, then up (and toggled) a moment later.
            EXPECT_TRUE(QTest::qWaitFor([&] { return pBox->isChecked() != bStart; }));
            EXPECT_EQ(QApplication::focusWidget(), pBox);
        });
        // RunWith closes the dialog with Escape, so this also shows that the member is written
        // back on cancel: a start of false ends as true.
        EXPECT_EQ(dlg.m_bRegExp, !bStart) << "Escape keeps what the user chose";
    }
}

TEST(QtDialog, TabVisitsTheControlsInTemplateOrder)
{
    // The edit has the focus first; the radio group is one stop, at its checked button.
    const struct {
        // 1 checks Down and 0 checks Up; pszRadio is the object name of the button that is then
        // checked.
        int iDirection;
        const char* pszRadio;
    } kCases[] = {{1, "ctl8612"}, {0, "ctl8611"}};
    for (const auto& c : kCases) {
        CFindDlg dlg(nullptr);
        dlg.m_strFindWhat = "ld";  // Find Next is enabled, and so a stop
        dlg.m_iDirection = c.iDirection;
        std::vector<std::string> visited;
        RunWith(dlg, [&visited](QDialog& dialog) {
            dialog.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
            // Seven different stops and an eighth that must be the edit again, which proves that
            // Tab wraps around. The name is taken before each Tab, so the first entry is the
            // initial focus.
            for (int i = 0; i < 8; ++i) {
                QWidget* pFocus = QApplication::focusWidget();
                ASSERT_NE(pFocus, nullptr);
                visited.push_back(pFocus->objectName().toStdString());
                QTest::keyClick(pFocus, Qt::Key_Tab);
            }
        });
        // Compared whole after the dialog has closed, so a walk cut short by a failed ASSERT shows
        // up as a shorter list. The radio button that is not checked must not appear in it.
        EXPECT_EQ(visited, (std::vector<std::string>{"ctl8605", "ctl8603", "ctl8604", "ctl8660", c.pszRadio, "ctl1",
                                                     "ctl2", "ctl8605"}))
            << "direction " << c.iDirection;
    }
}

TEST(QtDialog, FindNextOnlyWithTextAndEscapeCancels)
{
    CFindDlg dlg(nullptr);
    dlg.m_iDirection = 0;
    const int nResult = RunWith(dlg, [](QDialog& dialog) {
        auto* pEdit = Control<QLineEdit>(dialog, IDC_FIND_WHAT);
        auto* pFindNext = Control<QPushButton>(dialog, IDOK);
        EXPECT_TRUE(Control<QRadioButton>(dialog, IDC_DIRECTION_UP)->isChecked());
        EXPECT_FALSE(pFindNext->isEnabled());
        QTest::keyClicks(pEdit, "ld");
        EXPECT_TRUE(pFindNext->isEnabled());
        // Clearing the edit must disable the button again, so its state has to follow each change
        // of the text and not just the first character typed.
        pEdit->clear();
        EXPECT_FALSE(pFindNext->isEnabled());
        QTest::keyClicks(pEdit, "jp");
        QTest::mouseClick(Control<QCheckBox>(dialog, IDC_MATCH_CASE), Qt::LeftButton);
        // Sent here and not left to RunWith, so that the check can see the dialog close; RunWith
        // then finds it hidden and sends no second Escape.
        QTest::keyClick(&dialog, Qt::Key_Escape);
        EXPECT_FALSE(dialog.isVisible());
    });
    EXPECT_EQ(nResult, IDCANCEL);
    // Cancel hands back what was entered.
    EXPECT_EQ(dlg.m_strFindWhat, "jp");
    EXPECT_TRUE(dlg.m_bCaseSensitive);
    EXPECT_EQ(dlg.m_iDirection, 0);
}

TEST(QtDialog, EnterRunsFindNextAndAMissKeepsTheDialogOpen)
{
    // A view without a buffer has no hit; a miss keeps the dialog open with its message.
    std::vector<std::string> shown;
    // The handler collects the message and answers IDOK at once, so no box waits for a user. It
    // refers to the local vector, which is why the previous handler must be back in place before
    // the test ends.
    const MessageBoxHandler previous = AfxSetMessageBoxHandler([&shown](std::string_view text, unsigned) {
        shown.emplace_back(text);
        return IDOK;
    });
    class CEmptyView : public CVantorTextView {} view;
    CFindDlg dlg(&view);
    dlg.m_strFindWhat = "ld";
    RunWith(dlg, [](QDialog& dialog) {
        // Return in the edit presses the default button, which is Find Next; it is enabled because
        // m_strFindWhat was preset.
        QTest::keyClick(Control<QLineEdit>(dialog, IDC_FIND_WHAT), Qt::Key_Return);
        EXPECT_TRUE(dialog.isVisible());
    });
    AfxSetMessageBoxHandler(previous);
    // Exactly one message is expected, with no space before the quoted text.
    EXPECT_EQ(shown, std::vector<std::string>{"Cannot find string\"ld\""});
}

TEST(QtDialog, BaseUnitsFollowTheFont)
{
    // Both fonts share one family and are sized in pixels, so nothing but the size differs and the
    // screen's resolution plays no part. Only signs and order are checked below, as exact units
    // depend on the font installed.
    QFont small = QApplication::font();
    small.setPixelSize(10);
    QFont large = small;
    large.setPixelSize(20);
    const QSize smallUnits = QtDialogBaseUnits(small);
    const QSize largeUnits = QtDialogBaseUnits(large);
    EXPECT_GT(smallUnits.width(), 0);
    EXPECT_GT(largeUnits.width(), smallUnits.width());
    EXPECT_GT(largeUnits.height(), smallUnits.height());
}

}  // namespace
