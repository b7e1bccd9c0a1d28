// The dialog base: running through the installed runner, the data exchange in both directions,
// and the templates it reads.
#include "platform/Dialog.h"
#include "res/Dialogs.h"
#include "res/Resource.h"
#include "tests/support/FakeDialog.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The Find template's fields, exchanged the way a dialog of our own does it.
class CFieldsDialog : public CDialog {
public:
    CFieldsDialog() : CDialog(IDD_FIND_DIALOG) {}
    int m_iDirection = 1;
    bool m_bCase = false;
    // The starting values differ from what the OK test enters (1 becomes 0, false becomes true,
    // "ld" becomes "jp"), so a transfer that did not happen shows up.
    std::string m_strText = "ld";

protected:
    void DoDataExchange(CDataExchange& dx) override
    {
        // The ID names the first button of the group and the member holds an index from there: 0
        // is 8611, 1 is 8612, and -1 means none is checked.
        DDX_Radio(dx, 8611, m_iDirection);
        DDX_Check(dx, 8604, m_bCase);
        DDX_Text(dx, 8605, m_strText);
    }
};

TEST(DialogBase, WithoutARunnerOrATemplateNothingRuns)
{
    // This template exists, so the -1 comes from having no script alive yet; below, a script is
    // alive but the ID has no template.
    CFieldsDialog dialog;
    EXPECT_EQ(dialog.DoModal(), -1);
    CDialogScript script;
    CDialog unknown(4711);
    EXPECT_EQ(unknown.DoModal(), -1);
    EXPECT_EQ(script.Runs(), 0);
}

TEST(DialogBase, InitFillsTheControlsAndOkReadsThemBack)
{
    CDialogScript script;
    // Queued before DoModal, which runs it once the controls are filled from the members.
    script.Then([](CFakeDialogWindow& wnd, CDialog&) {
        EXPECT_EQ(wnd.GetItemText(8605), "ld");
        EXPECT_FALSE(wnd.IsChecked(8611));
        EXPECT_TRUE(wnd.IsChecked(8612)) << "index 1 of the radio group";
        wnd.Type(8605, "jp");
        wnd.ChooseRadio(8611);
        wnd.Check(8604, true);
        wnd.Press(1);
    });
    CFieldsDialog dialog;
    EXPECT_EQ(dialog.DoModal(), 1);
    EXPECT_EQ(dialog.m_strText, "jp");
    EXPECT_EQ(dialog.m_iDirection, 0);
    EXPECT_TRUE(dialog.m_bCase);
}

TEST(DialogBase, CancelKeepsTheMembersAndANoneCheckedGroupReadsMinusOne)
{
    CDialogScript script;
    script.Then([](CFakeDialogWindow& wnd, CDialog& dialog) {
        wnd.Type(8605, "changed");
        // The index starts at 1, so clearing 8612 leaves the whole group unchecked.
        wnd.SetChecked(8612, false);
        // Reading the controls back by hand, as a dialog's own handler may.
        CDataExchange dx(wnd, *dialog.GetTemplate(), true);
        // Neither a valid result here nor -1, so the check proves that the exchange wrote the
        // value.
        int iDirection = 5;
        DDX_Radio(dx, 8611, iDirection);
        EXPECT_EQ(iDirection, -1);
        wnd.Press(2);
    });
    CFieldsDialog dialog;
    EXPECT_EQ(dialog.DoModal(), 2);
    EXPECT_EQ(dialog.m_strText, "ld");
}

TEST(DialogTemplates, FindAndReplaceHaveTheirCaptionsDefaultButtonsAndRadioGroups)
{
    const DialogTemplate* pFind = FindDialogTemplate(IDD_FIND_DIALOG);
    const DialogTemplate* pReplace = FindDialogTemplate(IDD_REPLACE_DIALOG);
    ASSERT_NE(pFind, nullptr);
    ASSERT_NE(pReplace, nullptr);
    EXPECT_STREQ(pFind->pszCaption, "Find");
    EXPECT_STREQ(pReplace->pszCaption, "Replace");
    auto defaultButton = [](const DialogTemplate& t) {
        int nID = 0, nCount = 0;
        for (const DialogControl& c : t.controls)
            if (c.kind == DialogControlKind::DefPushButton)
                nID = c.nID, ++nCount;
        // No default button gives 0 and two give -2, so neither can match a real control ID.
        return nCount == 1 ? nID : -nCount;
    };
    EXPECT_EQ(defaultButton(*pFind), 1);
    EXPECT_EQ(defaultButton(*pReplace), 8610);
    EXPECT_EQ(FindDialogTemplate(4711), nullptr);
}

}  // namespace
