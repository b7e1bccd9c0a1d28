// The Replace dialog as a real QDialog on the offscreen platform: caption, labels with their
// edits, the scope preset without a selection, Find Next enabled only with text, and Escape
// handing what was typed back to the dialog.
#include "editor/dialogs/DialogIds.h"
#include "editor/dialogs/ReplaceDlg.h"
#include "platform/MessageBox.h"
#include "platform/qt/QtDialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

namespace {

// Drives a modal dialog from inside its own event loop: a callback queued beforehand finds the
// widgets by object name, checks them, types into both edits and ends with Escape. That lets
// RunQtDialog return, and the remaining checks read the fields of the CReplaceDlg.
template <class T>
T* ReplaceControl(QDialog& dialog, int nID)
{
    // Null when no child has both this name and type T; an id of 7 would look for "ctl7".
    return dialog.findChild<T*>(QStringLiteral("ctl%1").arg(nID));
}

TEST(QtReplaceDialog, OpensWithoutSelectionScopeAndEscapeKeepsWhatWasTyped)
{
    // As the Replace command opens it without a selection.
    CReplaceDlg dlg(nullptr);
    // Scope 1 pairs with the whole-file radio button, checked below.
    dlg.m_iScope = 1;
    dlg.m_bSelectionScopeAllowed = false;
    bool bSeen = false;
    // Must be queued before RunQtDialog blocks; the zero delay fires once events are processed.
    QTimer::singleShot(0, [&] {
        auto* pDialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        // A failed ASSERT leaves only this lambda, so bSeen stays false.
        ASSERT_NE(pDialog, nullptr);
        QDialog& dialog = *pDialog;
        bSeen = true;
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Replace"));
        auto* pFindWhat = ReplaceControl<QLineEdit>(dialog, IDC_FIND_WHAT);
        auto* pReplaceWith = ReplaceControl<QLineEdit>(dialog, IDC_REPLACE_WITH);
        QStringList labels;
        for (QLabel* pLabel : dialog.findChildren<QLabel*>()) {
            labels << pLabel->text();
            EXPECT_EQ(pLabel->buddy(), pLabel->text() == QStringLiteral("Fi&nd what:") ? pFindWhat : pReplaceWith);
        }
        // The comparison is ordered, so the find label has to come first among the children.
        EXPECT_EQ(labels, (QStringList{QStringLiteral("Fi&nd what:"), QStringLiteral("Re&place with:")}));
        EXPECT_FALSE(ReplaceControl<QRadioButton>(dialog, IDC_SCOPE_SELECTION)->isEnabled());
        EXPECT_TRUE(ReplaceControl<QRadioButton>(dialog, IDC_SCOPE_WHOLE_FILE)->isChecked());
        EXPECT_EQ(ReplaceControl<QRadioButton>(dialog, IDC_SCOPE_WHOLE_FILE)->text(), QStringLiteral("Wh&ole file"));

        auto* pFindNext = ReplaceControl<QPushButton>(dialog, IDC_FIND_NEXT);
        EXPECT_TRUE(pFindNext->isDefault());
        EXPECT_FALSE(pFindNext->isEnabled());
        EXPECT_TRUE(ReplaceControl<QPushButton>(dialog, IDC_REPLACE)->isEnabled());
        EXPECT_EQ(ReplaceControl<QPushButton>(dialog, IDC_REPLACE_ALL)->text(), QStringLiteral("Replace &All"));
        QTest::keyClicks(pFindWhat, QStringLiteral("ld"));
        EXPECT_TRUE(pFindNext->isEnabled());
        QTest::keyClicks(pReplaceWith, QStringLiteral("jp"));
        // Comes last because it closes the dialog.
        QTest::keyClick(&dialog, Qt::Key_Escape);
    });
    EXPECT_EQ(RunQtDialog(dlg, nullptr), IDCANCEL);
    // Catches a callback that never ran, whose checks would otherwise be skipped silently.
    EXPECT_TRUE(bSeen);
    EXPECT_EQ(dlg.m_strFindWhat, "ld");
    EXPECT_EQ(dlg.m_strReplaceWith, "jp");
    EXPECT_EQ(dlg.m_iScope, 1);
}

}  // namespace
