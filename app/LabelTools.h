// The Tools menu's label tools on the active document and the files it includes: Find
// References (Shift+F12) and Find Unused Labels fill the Search Results pane, which F4 steps
// through; Rename Label (Ctrl+Shift+R) asks the new name and changes every document it touches,
// each in one undo step, opening the included files that were not open.
#pragma once

#include "platform/CmdTarget.h"

class CFindInFiles;
class CMainFrame;
class CMainFrameHost;

class CLabelTools : public CCmdTarget {
public:
    CLabelTools(CMainFrame* pFrame, CMainFrameHost* pHost, CFindInFiles* pResults);

    bool OnCmdMsg(unsigned nID, CCmdUI* pCmdUI) override;

private:
    void OnFindReferences(unsigned nID);
    void OnRenameLabel(unsigned nID);
    void OnFindUnusedLabels(unsigned nID);
    void OnUpdateLabelCommand(CCmdUI* pCmdUI);

    CMainFrame* m_pFrame;
    CMainFrameHost* m_pHost;
    CFindInFiles* m_pResults;

    static const CommandEntry<CLabelTools> kCommandMap[];
};
