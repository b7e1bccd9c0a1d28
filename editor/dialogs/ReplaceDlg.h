// The Replace dialog: finds the text (or regular expression) in the edit view, downward and without wrapping, within the
// selection the command began with or the whole file, and replaces the selected hit or every hit.
#pragma once

#include "editor/edit/VantorEditView.h"

class CReplaceDlg : public CReplaceDlgBase {
public:
    explicit CReplaceDlg(CVantorEditView* pView);

    bool OnInitDialog() override;
    void OnCommand(int nID, unsigned nCode) override;
    // Keeps what the user entered last, for the command to store; the only way the dialog ends.
    void OnCancel() override;

    // Searches from m_ptMatchAt in the scope and selects the hit; a miss is reported and the
    // next search starts again at the beginning of the scope.
    bool FindAndSelectNext();

protected:
    void DoDataExchange(CDataExchange& dx) override;

private:
    void OnFindNext();
    void OnReplace();
    void OnReplaceAll();
    // The search of FindAndSelectNext without the report of a miss.
    bool SelectNextHit(bool bShow = true);
    void ReportMiss();
    // Replaces the pending hit, moves the range's ends on its line by the change of length,
    // and puts the next search right behind the inserted text. False, changing nothing, when
    // the document cannot hold the replacement (the edit view tells the user why).
    bool ReplacePendingHit(bool bShow = true);

    // The replacement of the pending hit: the dialog's text, or for a regular expression the
    // text with the hit's groups put in.
    std::string ReplacementOfHit() const;

    // The find text in the document's bytes, as the last search looked for it.
    std::string m_strPattern;
    // The pending hit's length and groups, in the document's bytes.
    int m_nHitLength = 0;
    RegexMatch m_hitGroups;
    // The next search passes over an empty hit at its start: one just replaced or found there.
    bool m_bSkipEmptyAtStart = false;
    // Why the last search stopped short (an invalid or runaway regular expression), or empty.
    std::string m_strSearchError;
};

// Lets the edit views' Replace command show this dialog.
void InstallReplaceDialog();
