// The list box of the Qt dialogs, through the Go to Label dialog: rows split into columns at
// their tabs, the navigation keys of the edit steering the list, typing refilling it, and Enter
// or a double click taking the selected row.
#include "editor/dialogs/DialogIds.h"
#include "editor/dialogs/GotoLabelDlg.h"
#include "platform/MessageBox.h"
#include "platform/qt/QtDialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <functional>

namespace {

// The third field is a line counted from zero and shown counted from one, so 3 appears as 4. The
// second, when set, follows the name in parentheses, as in ".loop (start)". A label's position
// here is what the tests expect in m_nChosen.
std::vector<GotoLabelItem> Labels()
{
    return {{"start", "", 0, ""}, {".loop", "start", 3, ""}, {"print", "", 9, ""}, {"SCREEN", "", 0, "screen.kas"}};
}

// Runs the dialog; drive runs once it is up and active, with its filter edit and its list.
int RunLabelDialog(CGotoLabelDlg& dlg, std::function<void(QDialog&, QLineEdit&, QTreeView&)> drive)
{
    QTimer::singleShot(0, [drive] {
        auto* pDialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(pDialog, nullptr);
        pDialog->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(pDialog));
        auto* pEdit = pDialog->findChild<QLineEdit*>(QStringLiteral("ctl%1").arg(IDC_GOTO_LABEL_FILTER));
        auto* pList = pDialog->findChild<QTreeView*>(QStringLiteral("ctl%1").arg(IDC_GOTO_LABEL_LIST));
        ASSERT_NE(pEdit, nullptr);
        ASSERT_NE(pList, nullptr);
        drive(*pDialog, *pEdit, *pList);
        if (pDialog->isVisible())
            pDialog->done(-2);
    });
    return RunQtDialog(dlg, nullptr);
}

QString SelectedRow(QTreeView& list)
{
    const QModelIndex current = list.currentIndex();
    if (!current.isValid() || !list.selectionModel()->isRowSelected(current.row()))
        return QString();
    QStringList columns;
    for (int i = 0; i < list.model()->columnCount(); ++i)
        columns.append(list.model()->index(current.row(), i).data().toString());
    return columns.join(QLatin1Char('|'));
}

int RowCount(QTreeView& list)
{
    return list.model()->rowCount();
}

TEST(DialogListBox, RowsAreColumnsAndTheEditsArrowsMoveTheSelection)
{
    CGotoLabelDlg dlg(Labels());
    std::vector<QString> seen;
    const int nResult = RunLabelDialog(dlg, [&](QDialog&, QLineEdit& edit, QTreeView& list) {
        EXPECT_EQ(QApplication::focusWidget(), &edit) << "the filter takes the focus";
        EXPECT_EQ(RowCount(list), 4);
        EXPECT_EQ(list.model()->columnCount(), 3);
        seen.push_back(SelectedRow(list));
        QTest::keyClick(&edit, Qt::Key_Down);
        seen.push_back(SelectedRow(list));
        QTest::keyClick(&edit, Qt::Key_PageDown);
        seen.push_back(SelectedRow(list));
        QTest::keyClick(&edit, Qt::Key_Up);
        seen.push_back(SelectedRow(list));
        EXPECT_EQ(QApplication::focusWidget(), &edit) << "the focus stays in the edit";
        QTest::keyClick(&edit, Qt::Key_Return);
    });
    EXPECT_EQ(seen, (std::vector<QString>{"start|1|", ".loop (start)|4|", "SCREEN|1|screen.kas", "print|10|"}));
    EXPECT_EQ(nResult, IDOK);
    EXPECT_EQ(dlg.m_nChosen, 2);
}

TEST(DialogListBox, TypingRefillsTheListAndADoubleClickTakesARow)
{
    CGotoLabelDlg dlg(Labels());
    const int nResult = RunLabelDialog(dlg, [&](QDialog&, QLineEdit& edit, QTreeView& list) {
        QTest::keyClicks(&edit, "zz");
        EXPECT_EQ(RowCount(list), 0);
        QTest::keyClick(&edit, Qt::Key_Return);
        EXPECT_TRUE(edit.window()->isVisible()) << "nothing to take";
        edit.clear();
        QTest::keyClicks(&edit, "T");
        EXPECT_EQ(RowCount(list), 3);  // start, .loop (start), print
        QCoreApplication::processEvents();  // the rows are laid out
        const QRect rc = list.visualRect(list.model()->index(2, 0));
        QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::NoModifier, rc.center());
        EXPECT_EQ(SelectedRow(list), "print|10|");
        QTest::mouseDClick(list.viewport(), Qt::LeftButton, Qt::NoModifier, rc.center());
    });
    EXPECT_EQ(nResult, IDOK);
    EXPECT_EQ(dlg.m_nChosen, 2);
}

// A list of many labels makes the text of the rows it shows, not of them all; what it shows is
// still every match, in order, after each key.
TEST(DialogListBox, AHundredThousandLabelsAreFilteredAndShownRowByRow)
{
    std::vector<GotoLabelItem> items;
    for (int n = 0; n < 100000; ++n)
        items.push_back({"label_" + std::to_string(n), "", n, n % 2 ? "" : "inc.kas"});
    CGotoLabelDlg dlg(std::move(items));
    const int nResult = RunLabelDialog(dlg, [&](QDialog&, QLineEdit& edit, QTreeView& list) {
        EXPECT_EQ(RowCount(list), 100000);
        QTest::keyClicks(&edit, "99");
        QCoreApplication::processEvents();
        int nExpected = 0;
        for (int n = 0; n < 100000; ++n)
            nExpected += std::to_string(n).find("99") != std::string::npos;
        EXPECT_EQ(RowCount(list), nExpected);
        EXPECT_EQ(SelectedRow(list), "label_99|100|");
        const QModelIndex second = list.model()->index(1, 0);
        EXPECT_EQ(second.data().toString(), "label_199");
        EXPECT_EQ(list.model()->index(1, 2).data().toString(), "");
        EXPECT_EQ(list.model()->index(9, 0).data().toString(), "label_990");
        EXPECT_EQ(list.model()->index(9, 2).data().toString(), "inc.kas");
        EXPECT_TRUE(list.viewport()->rect().intersects(list.visualRect(second))) << "the first rows are on screen";
        QTest::keyClick(&edit, Qt::Key_Down);
        QTest::keyClick(&edit, Qt::Key_Return);
    });
    EXPECT_EQ(nResult, IDOK);
    EXPECT_EQ(dlg.m_nChosen, 199);
}

}  // namespace
