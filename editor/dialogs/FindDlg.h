// The Find dialog: the user types or confirms a search text, chooses whole-word and case
// matching, a regular expression or not, and a direction, and presses Find Next; it searches the view that opened it, closes
// on a hit and stays open after a miss.
#pragma once

#include "editor/view/VantorTextView.h"
#include "platform/Dialog.h"
#include "platform/Geometry.h"

#include <string>

class CFindDlg : public CDialog {
public:
    explicit CFindDlg(CVantorTextView* pView);

    bool OnInitDialog() override;
    void OnCommand(int nID, unsigned nCode) override;
    // Find Next, or Enter.
    void OnOK() override;
    // Cancel, Escape or the close box: the members keep what the user last entered.
    void OnCancel() override;

    CVantorTextView* m_pTargetView;
    CPoint m_ptSearchFrom;
    int m_iDirection = 1;  // 0: up, 1: down
    bool m_bCaseSensitive = false;
    std::string m_strFindWhat;
    bool m_bWholeWordsOnly = false;
    bool m_bRegExp = false;

protected:
    void DoDataExchange(CDataExchange& dx) override;

private:
    // Find Next can be pressed only while there is something to find.
    void EnableFindNext(const std::string& strText);
};

// The Find command's dialog: a CFindDlg preset from the fields, run, and read back.
int RunFindDialog(CVantorTextView& view, FindDialogFields& fields);
// The Find and Replace dialogs' text (UTF-8) as the view's document holds it, the pattern both
// dialogs search for; false when no hit can be: the document cannot hold the text, or the text
// is not UTF-8 at all (its bytes could match part of a character).
bool SearchPatternOf(const CVantorTextView& view, const std::string& strFindWhat, std::string& strPattern);
// Makes RunFindDialog the Find dialog of every view (the application does it at start).
void InstallFindDialog();
