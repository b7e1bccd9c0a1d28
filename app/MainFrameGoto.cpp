// The Tools menu's Go to Line, Go to Label and Go to Definition: the dialogs, the labels of the
// active document and of the files it includes, and the jump, which may open an included file.
#include "app/ChildFrame.h"
#include "app/FileName.h"
#include "app/MainFrame.h"
#include "app/MainFrameHost.h"
#include "app/SampleDoc.h"
#include "z80/IncludedLabels.h"
#include "editor/dialogs/GotoLabelDlg.h"
#include "editor/dialogs/GotoLineDlg.h"
#include "platform/MessageBox.h"
#include "res/Resource.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStatusBar>

bool CMainFrame::OnGotoCmdMsg(unsigned nID, CCmdUI* pCmdUI)
{
    static const CommandEntry<CMainFrame> kGotoCommandMap[] = {
        {CMD_GOTO_LINE, CMD_GOTO_LINE, &CMainFrame::OnGotoLine, &CMainFrame::OnUpdateGotoCommand},
        {CMD_GOTO_LABEL, CMD_GOTO_LABEL, &CMainFrame::OnGotoLabel, &CMainFrame::OnUpdateGotoCommand},
        {CMD_GOTO_DEFINITION, CMD_GOTO_DEFINITION, &CMainFrame::OnGotoDefinition, &CMainFrame::OnUpdateGotoCommand},
    };
    return DispatchCommandMap<CMainFrame>(this, kGotoCommandMap, nID, pCmdUI);
}

namespace {

// The included files' labels come from their open documents first, so that unsaved changes
// count; files read from disk take the dialect the settings give their names.
CIncludedLabels IncludedLabelsOf(QMdiArea& area)
{
    return CIncludedLabels(
        [&area](const std::string& strPath) -> CLabelIndex* {
            for (QMdiSubWindow* pWindow : area.subWindowList())
                if (auto* pFrame = qobject_cast<CChildFrame*>(pWindow))
                    if (CSampleDoc* pDoc = pFrame->GetDocument();
                        pDoc && pDoc->GetPathName() == AbsoluteFileName(strPath))
                        return pDoc->GetLabelIndex();
            return nullptr;
        },
        DialectSettingOf);
}

}  // namespace

CIncludedLabels CMainFrame::IncludedLabels() const
{
    return IncludedLabelsOf(*m_pMdiArea);
}

void CMainFrame::OnUpdateGotoCommand(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(GetActiveView() != nullptr);
}

void CMainFrame::OnGotoLine(unsigned /*nID*/)
{
    CPaneView* pView = GetActiveView();
    if (!pView)
        return;
    CGotoLineDlg dlg(pView->CountLines(), pView->CaretPosition().y + 1);
    if (dlg.DoModal() == IDOK)
        pView->JumpToLine(dlg.m_nLine - 1);
}

void CMainFrame::OnGotoLabel(unsigned /*nID*/)
{
    CSampleDoc* pDoc = GetActiveDocument();
    if (!pDoc || !GetActiveView())
        return;
    CIncludedLabels included = IncludedLabelsOf(*m_pMdiArea);
    std::vector<CFoundLabel> found = included.Collect(*pDoc->GetLabelIndex(), pDoc->GetPathName());
    std::vector<GotoLabelItem> items;
    items.reserve(found.size());
    // The names move into the items (the jump needs only the path and the line); a file's name
    // as shown is worked out once per file, not once per label.
    const std::string* pLastPath = nullptr;
    std::string strShown;
    for (CFoundLabel& label : found) {
        if (!pLastPath || label.strPath != *pLastPath) {
            strShown = ShownIncludePath(pDoc->GetPathName(), label.strPath);
            pLastPath = &label.strPath;
        }
        items.push_back({std::move(label.label.strName), std::move(label.label.strScope), label.label.nLine, strShown});
    }
    CGotoLabelDlg dlg(std::move(items));
    if (dlg.DoModal() == IDOK && dlg.m_nChosen >= 0) {
        const CFoundLabel& chosen = found[size_t(dlg.m_nChosen)];
        JumpToFileLine(chosen.strPath, chosen.label.nLine);
    }
}

void CMainFrame::OnGotoDefinition(unsigned /*nID*/)
{
    CPaneView* pView = GetActiveView();
    CSampleDoc* pDoc = GetActiveDocument();
    if (!pView || !pDoc)
        return;
    const int nLine = pView->CaretPosition().y;
    const char* pChars = pView->LineTextAt(nLine);
    const std::string strLine = pChars ? std::string(pChars, size_t(pView->LineLengthAt(nLine))) : std::string();
    // On an include line the file is what the user means, wherever the caret is on it. A file
    // that cannot be opened is reported by the opening, with its name and the reason.
    if (const std::string strFile = IncludedFileName(strLine, pDoc->GetDialect()); !strFile.empty()) {
        m_pHost->OpenDocumentFile(ResolveIncludePath(pDoc->GetPathName(), strFile));
        return;
    }
    const std::string strWord = pView->LabelAtCaret();
    if (strWord.empty()) {
        ShowCommandFailure(QStringLiteral("No label at the caret."));
        return;
    }
    CIncludedLabels included = IncludedLabelsOf(*m_pMdiArea);
    const std::optional<CFoundLabel> found =
        included.FindDefinition(*pDoc->GetLabelIndex(), pDoc->GetPathName(), strWord, nLine);
    if (!found) {
        ShowCommandFailure(QStringLiteral("Label \"%1\" not found.").arg(QString::fromLatin1(strWord.c_str())));
        return;
    }
    JumpToFileLine(found->strPath, found->label.nLine);
}

void CMainFrame::JumpToFileLine(const std::string& strPath, int nLine)
{
    CPaneView* pView = GetActiveView();
    if (!strPath.empty()) {
        // Opening activates the file's window when it is open already.
        CSampleDoc* pDoc = m_pHost->OpenDocumentFile(strPath);
        if (!pDoc || pDoc->GetFrames().empty())
            return;
        CChildFrame* pFrame = GetActiveFrame();
        if (!pFrame || pFrame->GetDocument() != pDoc)
            pFrame = ChildFrameOf(pDoc->GetFrames().front());
        pView = pFrame->GetActiveView();
    }
    if (pView)
        pView->JumpToLine(nLine);
}
