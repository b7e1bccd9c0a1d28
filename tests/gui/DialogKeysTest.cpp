// Every dialog built from a template, driven by the keyboard: each mnemonic is claimed once and
// reaches its control, Tab visits the stops in the template's order, one button is the default,
// and Escape closes with Cancel. A bare CDialog runs each template, so that a key pressed here
// does nothing beyond what the runner itself does.
#include "platform/Dialog.h"
#include "platform/MessageBox.h"
#include "platform/qt/QtDialog.h"
#include "res/Dialogs.h"
#include "res/Resource.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QKeySequence>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace {

struct DialogCase {
    const char* pszName;
    unsigned nID;
};

const DialogCase kDialogs[] = {
    {"Find", IDD_FIND_DIALOG},
    {"Replace", IDD_REPLACE_DIALOG},
    {"GotoLine", IDD_GOTO_LINE},
    {"GotoLabel", IDD_GOTO_LABEL},
};

void PrintTo(const DialogCase& dialogCase, std::ostream* pOut)
{
    *pOut << dialogCase.pszName;
}

class DialogKeys : public ::testing::TestWithParam<DialogCase> {
protected:
    const DialogTemplate& Template() const { return *FindDialogTemplate(GetParam().nID); }

    // Runs the template's dialog; check runs once it is up and active. Returns the result.
    int Run(std::function<void(QDialog&)> check)
    {
        CDialog dialog(GetParam().nID);
        QTimer::singleShot(0, [check] {
            auto* pDialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(pDialog, nullptr);
            pDialog->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(pDialog));
            check(*pDialog);
            if (pDialog->isVisible())
                pDialog->done(-2);
        });
        return RunQtDialog(dialog, nullptr);
    }
};

QString Name(int nID)
{
    return QStringLiteral("ctl%1").arg(nID);
}

TEST_P(DialogKeys, EachMnemonicIsClaimedOnce)
{
    std::map<QString, std::vector<std::string>> claims;
    for (const DialogControl& control : Template().controls)
        if (control.pszText) {
            const QKeySequence mnemonic = QKeySequence::mnemonic(QString::fromLatin1(control.pszText));
            if (!mnemonic.isEmpty())
                claims[mnemonic.toString()].push_back(control.pszText);
        }
    EXPECT_FALSE(claims.empty());
    for (const auto& [letter, texts] : claims)
        EXPECT_EQ(texts.size(), 1u) << letter.toStdString() << " is claimed by " << texts.size() << " controls";
}

TEST_P(DialogKeys, EachMnemonicReachesItsControl)
{
    // Alt and the letter: a label's moves the focus to the edit it names, a check box or radio
    // button takes the focus and is checked, a push button is pressed.
    std::vector<std::string> failures;
    Run([&](QDialog& dialog) {
        for (const DialogControl& control : Template().controls) {
            if (!control.pszText || control.kind == DialogControlKind::GroupBox)
                continue;
            const QKeySequence mnemonic = QKeySequence::mnemonic(QString::fromLatin1(control.pszText));
            if (mnemonic.isEmpty())
                continue;
            QWidget* pControl = nullptr;
            QWidget* pFocusWanted = nullptr;
            if (control.kind == DialogControlKind::Static) {
                for (QLabel* pLabel : dialog.findChildren<QLabel*>())
                    if (pLabel->text() == QString::fromLatin1(control.pszText))
                        pControl = pLabel;
                pFocusWanted = pControl ? static_cast<QLabel*>(pControl)->buddy() : nullptr;
                if (pControl && !pFocusWanted) {
                    failures.push_back(std::string(control.pszText) + ": names no control");
                    continue;
                }
            } else {
                pControl = dialog.findChild<QWidget*>(Name(control.nID));
                pFocusWanted = control.kind == DialogControlKind::PushButton ||
                                       control.kind == DialogControlKind::DefPushButton
                                   ? nullptr
                                   : pControl;
            }
            if (!pControl) {
                failures.push_back(std::string(control.pszText) + ": no control");
                continue;
            }
            // Away from the control first, so that reaching it is the key's doing.
            dialog.setFocus();
            auto* pButton = qobject_cast<QAbstractButton*>(pControl);
            const bool bWasChecked = pButton && pButton->isChecked();
            QSignalSpy clicked(pButton ? static_cast<QObject*>(pButton) : &dialog,
                               pButton ? SIGNAL(clicked(bool)) : SIGNAL(finished(int)));
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &dialog,
                            mnemonic[0].key(), mnemonic[0].keyboardModifiers());
            // A mnemonic presses its button the way a click shows: down, and up a moment later.
            if (pButton) {
                EXPECT_TRUE(QTest::qWaitFor([&] { return !pButton->isDown(); })) << control.pszText;
            }
            if (pFocusWanted && QApplication::focusWidget() != pFocusWanted)
                failures.push_back(std::string(control.pszText) + ": focus not moved");
            if (qobject_cast<QRadioButton*>(pControl) && !pButton->isChecked())
                failures.push_back(std::string(control.pszText) + ": not checked");
            if (control.kind == DialogControlKind::CheckBox && pButton->isChecked() == bWasChecked)
                failures.push_back(std::string(control.pszText) + ": not toggled");
            if (!pFocusWanted && pButton && clicked.count() != 1)
                failures.push_back(std::string(control.pszText) + ": not pressed");
            if (!dialog.isVisible())
                break;  // the bare dialog's OK closes it; no control is left to try
        }
    });
    EXPECT_EQ(failures, std::vector<std::string>{});
}

TEST_P(DialogKeys, TabVisitsTheStopsInTemplateOrder)
{
    // Each control with a tab stop, and each radio group once at its first button (none is
    // checked in a bare dialog); after the last stop Tab comes back to the first.
    std::vector<std::string> expected;
    bool bInRadioGroup = false;
    for (const DialogControl& control : Template().controls) {
        const bool bRadio = control.kind == DialogControlKind::RadioButton;
        if (bRadio && (!bInRadioGroup || (control.nStyle & DS_GROUP)))
            expected.push_back(Name(control.nID).toStdString());
        else if (!bRadio && (control.nStyle & DS_TABSTOP))
            expected.push_back(Name(control.nID).toStdString());
        bInRadioGroup = bRadio;
    }
    expected.push_back(expected.front());

    std::vector<std::string> visited;
    Run([&](QDialog& dialog) {
        (void)dialog;
        for (size_t i = 0; i < expected.size(); ++i) {
            QWidget* pFocus = QApplication::focusWidget();
            ASSERT_NE(pFocus, nullptr);
            visited.push_back(pFocus->objectName().toStdString());
            QTest::keyClick(pFocus, Qt::Key_Tab);
        }
    });
    EXPECT_EQ(visited, expected);
}

TEST_P(DialogKeys, TheTemplatesDefaultButtonIsTheOnlyDefaultAndEscapeCancels)
{
    QString defaultButton;
    QString wanted;
    for (const DialogControl& control : Template().controls)
        if (control.kind == DialogControlKind::DefPushButton)
            wanted = Name(control.nID);
    const int nResult = Run([&](QDialog& dialog) {
        for (QPushButton* pButton : dialog.findChildren<QPushButton*>())
            if (pButton->isDefault()) {
                EXPECT_TRUE(defaultButton.isEmpty()) << "a second default button";
                defaultButton = pButton->objectName();
            }
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    });
    EXPECT_EQ(defaultButton, wanted);
    EXPECT_EQ(nResult, IDCANCEL);
}

INSTANTIATE_TEST_SUITE_P(Templates, DialogKeys, ::testing::ValuesIn(kDialogs),
                         [](const ::testing::TestParamInfo<DialogCase>& info) { return std::string(info.param.pszName); });

}  // namespace
