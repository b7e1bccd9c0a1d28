// Find References, Rename Label and Find Unused Labels: the label tree of the active document,
// the rows of the Search Results pane, and the rename's dialog and edits.
#include "app/LabelTools.h"

#include "app/ChildFrame.h"
#include "app/FileName.h"
#include "app/FindInFiles.h"
#include "app/MainFrame.h"
#include "app/MainFrameHost.h"
#include "app/SampleDoc.h"
#include "editor/buffer/BufferFileIo.h"
#include "editor/buffer/VantorTextBuffer.h"
#include "editor/dialogs/RenameLabelDlg.h"
#include "platform/MessageBox.h"
#include "res/Resource.h"
#include "z80/ByteRules.h"
#include "z80/LabelUses.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStatusBar>

#include <algorithm>
#include <map>
#include <optional>

// The three commands share one update handler, as each needs no more than an active view to be
// offered.
const CommandEntry<CLabelTools> CLabelTools::kCommandMap[] = {
    {CMD_FIND_REFERENCES, CMD_FIND_REFERENCES, &CLabelTools::OnFindReferences, &CLabelTools::OnUpdateLabelCommand},
    {CMD_RENAME_LABEL, CMD_RENAME_LABEL, &CLabelTools::OnRenameLabel, &CLabelTools::OnUpdateLabelCommand},
    {CMD_FIND_UNUSED_LABELS, CMD_FIND_UNUSED_LABELS, &CLabelTools::OnFindUnusedLabels,
     &CLabelTools::OnUpdateLabelCommand},
};

namespace {

// The file of a tree's file as the rows name it: the document's own name for the document.
std::string PathOf(const CLabelTree& tree, int nFile, const CSampleDoc& root)
{
    // An empty path in the tree stands for the document the tree was built from. If that document
    // is untitled, the result is empty as well.
    const std::string& strPath = tree.Files()[size_t(nFile)].strPath;
    return strPath.empty() ? root.GetPathName() : strPath;
}

FileHit HitOf(const CLabelTree& tree, int nFile, int nLine, CWordSpan word)
{
    // The line is copied into the hit, so the rows remain valid after the tree and its indexes
    // have gone.
    const std::string_view line = tree.Files()[size_t(nFile)].pIndex->Buffer().LineText(nLine);
    return {nLine, size_t(word.nStart), size_t(word.nLength), std::string(line)};
}

QString Latin1(const std::string& strText)
{
    return QString::fromLatin1(strText.data(), qsizetype(strText.size()));
}

// The open document of a file, or null.
CSampleDoc* OpenDocumentOf(QMdiArea& area, const std::string& strPath)
{
    // The tree's name is made absolute before it is compared, so from the folder "/work" the name
    // "inc/../a.kas" finds the document "/work/a.kas". The comparison is by bytes: another name
    // for the same file, such as a symbolic link, does not match.
    for (QMdiSubWindow* pWindow : area.subWindowList())
        if (auto* pFrame = qobject_cast<CChildFrame*>(pWindow))
            if (CSampleDoc* pDoc = pFrame->GetDocument(); pDoc && pDoc->GetPathName() == AbsoluteFileName(strPath))
                return pDoc;
    return nullptr;
}

// The label tree of a document, and the label at its caret.
struct CCaretLabel {
    // Declared before the tree that is built from it, so it is made first and destroyed last. Keep
    // this order.
    CIncludedLabels included;
    std::optional<CLabelTree> tree;
    std::optional<CLabelRef> ref;

    CCaretLabel(CMainFrame& frame, CSampleDoc& doc, CPoint ptCaret) : included(frame.IncludedLabels())
    {
        tree.emplace(included, *doc.GetLabelIndex(), doc.GetPathName());
        // File 0 is the document itself; y is the line and x the place in it. The result is empty
        // when there is no certain label at the caret.
        ref = tree->LabelAt(0, ptCaret.y, ptCaret.x);
    }
};

// An empty text means that there is no refusal, the same answer the rename dialog's check gives
// for an unchanged name.
std::string RefusalText(RenameRefusal refusal, const std::string& strName, bool bLocal)
{
    switch (refusal) {
    case RenameRefusal::InvalidName:
        return "\"" + strName + "\" is no name for a " + (bLocal ? "local" : "global") +
               " label: use label characters (letters, digits, _ $ ? @), no digit first and no keyword" +
               (bLocal ? ", with the full stop before it." : ", and no full stop.");
    case RenameRefusal::NameExists:
        return "A label named \"" + strName + "\" exists already in that scope.";
    case RenameRefusal::None:
        break;
    }
    return {};
}

// The edits of one document, made as one undo step, the last first so that the places before
// them stay where they were.
void ApplyEdits(CVantorTextBuffer& buffer, const std::vector<const CRenameEdit*>& edits)
{
    buffer.OpenUndoGroup(false);
    // Needs the edits in ascending order. With "ab" to become "abcd" at 4 and at 10 of one line,
    // doing 10 first leaves the 4 right; the other way round, the second word would already stand
    // at 12.
    for (auto it = edits.rbegin(); it != edits.rend(); ++it) {
        const CRenameEdit& edit = **it;
        int nEndLine = 0;
        int nEndChar = 0;
        // The old name is deleted and the new one put in at the same start. The end position
        // InsertString() reports is not needed.
        buffer.DeleteRange(nullptr, edit.nLine, edit.word.nStart, edit.nLine, edit.word.nStart + edit.word.nLength,
                           ACTION_RENAME);
        buffer.InsertString(nullptr, edit.nLine, edit.word.nStart, edit.strText, nEndLine, nEndChar, ACTION_RENAME);
    }
    buffer.CloseUndoGroup(nullptr);
}

// Whether the rename may change the document; if not, the user is told that nothing changed.
bool ChangeableOrSaid(CSampleDoc& doc)
{
    if (!doc.GetTextBuffer()->IsReadOnly())
        return true;
    // An untitled document has no path, so the message names it by its title.
    AfxMessageBox((doc.GetPathName().empty() ? doc.GetTitle() : doc.GetPathName()) +
                      " is read-only: nothing was renamed.",
                  MB_OK | MB_ICONEXCLAMATION);
    return false;
}

// Where the caret comes to stand after the edits of its document: beside the same character of
// its word, or after the same text, as if the names had been typed over.
CPoint CaretAfterEdits(CPoint ptCaret, const std::vector<const CRenameEdit*>& edits)
{
    // The sum of the length changes left of the caret. The edits must be in ascending order, as
    // the return inside the loop counts on those before it having been added.
    int nShift = 0;
    for (const CRenameEdit* pEdit : edits) {
        // Edits on other lines, or starting at the caret or after it, do not move it.
        if (pEdit->nLine != ptCaret.y || pEdit->word.nStart >= ptCaret.x)
            continue;
        const int nEnd = pEdit->word.nStart + pEdit->word.nLength;
        // The caret is at the word's end or beyond. With "ab" at 4 becoming "abcd", a caret at 6
        // moves to 8 and one at 10 to 12.
        if (ptCaret.x >= nEnd) {
            nShift += int(pEdit->strText.size()) - pEdit->word.nLength;
        } else {
            // The caret is inside the word and keeps its distance from the start, but no further
            // than the new name's end: in "label" at 4 becoming "ab", a caret at 7 gets 4 + min(3,
            // 2) = 6.
            return CPoint(pEdit->word.nStart + nShift +
                              std::min(ptCaret.x - pEdit->word.nStart, int(pEdit->strText.size())),
                          ptCaret.y);
        }
    }
    return CPoint(ptCaret.x + nShift, ptCaret.y);
}

}  // namespace

CLabelTools::CLabelTools(CMainFrame* pFrame, CMainFrameHost* pHost, CFindInFiles* pResults)
    : m_pFrame(pFrame), m_pHost(pHost), m_pResults(pResults)
{
}

bool CLabelTools::OnCmdMsg(unsigned nID, CCmdUI* pCmdUI)
{
    return DispatchCommandMap<CLabelTools>(this, kCommandMap, nID, pCmdUI);
}

void CLabelTools::OnUpdateLabelCommand(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_pFrame->GetActiveView() != nullptr);
}

void CLabelTools::OnFindReferences(unsigned /*nID*/)
{
    CPaneView* pView = m_pFrame->GetActiveView();
    CSampleDoc* pDoc = m_pFrame->GetActiveDocument();
    if (!pView || !pDoc)
        return;
    // Built afresh for each command from the documents as they are now, so no tree has to be kept
    // up to date between commands.
    CCaretLabel at(*m_pFrame, *pDoc, pView->CaretPosition());
    if (!at.ref) {
        // Returns before ShowRows(), so the results already in the pane stay.
        m_pFrame->statusBar()->showMessage(QStringLiteral("No label at the caret that is sure to be one."));
        return;
    }
    const CLabelTree& tree = *at.tree;
    std::vector<std::pair<std::string, FileHit>> rows;
    int nUses = 0;
    for (const CLabelUse& use : tree.FindReferences(*at.ref)) {
        rows.emplace_back(PathOf(tree, use.nFile, *pDoc), HitOf(tree, use.nFile, use.nLine, use.word));
        // The definition gets a row but is not counted: with three uses there are four rows and
        // the summary says 3.
        nUses += use.bDefinition ? 0 : 1;
    }
    const QString name = Latin1(tree.LabelOf(*at.ref).strName);
    // ShowRows() ends a Find in Files search that is still running and takes over its pane. The
    // document's folder is the one file names are shown from.
    m_pResults->ShowRows(kxfile::DirectoryOf(pDoc->GetPathName()), rows,
                         QStringLiteral("References of %1: the definition and %2 use%3")
                             .arg(name)
                             .arg(nUses)
                             .arg(nUses == 1 ? "" : "s"));
}

void CLabelTools::OnFindUnusedLabels(unsigned /*nID*/)
{
    CSampleDoc* pDoc = m_pFrame->GetActiveDocument();
    if (!pDoc || !m_pFrame->GetActiveView())
        return;
    CIncludedLabels included = m_pFrame->IncludedLabels();
    const CLabelTree tree(included, *pDoc->GetLabelIndex(), pDoc->GetPathName());
    std::vector<std::pair<std::string, FileHit>> rows;
    for (const CLabelRef& ref : tree.FindUnused()) {
        const CLabel& label = tree.LabelOf(ref);
        const std::string_view line = tree.Files()[size_t(ref.nFile)].pIndex->Buffer().LineText(label.nLine);
        // The name as a word of its own ("%define d 1": not the d of define).
        size_t nAt = line.find(label.strName);
        // A match with a label character on either side is part of a longer word. In "%define d 1"
        // the first "d" is at 1 and followed by "e", so the search goes on from 2 and stops at 8,
        // between two spaces.
        while (nAt != std::string_view::npos &&
               ((nAt > 0 && IsLabelChar(line[nAt - 1])) ||
                (nAt + label.strName.size() < line.size() && IsLabelChar(line[nAt + label.strName.size()]))))
            nAt = line.find(label.strName, nAt + 1);
        // If the name does not stand in the line as a word, the row gets an empty word at the
        // line's start, so the label is still listed.
        const CWordSpan word{nAt == std::string_view::npos ? 0 : int(nAt),
                             nAt == std::string_view::npos ? 0 : int(label.strName.size())};
        rows.emplace_back(PathOf(tree, ref.nFile, *pDoc), HitOf(tree, ref.nFile, label.nLine, word));
    }
    // Called with no rows too: the pane is then emptied and says "0 unused labels".
    m_pResults->ShowRows(kxfile::DirectoryOf(pDoc->GetPathName()), rows,
                         QStringLiteral("%1 unused label%2").arg(rows.size()).arg(rows.size() == 1 ? "" : "s"));
}

// Works in two passes. The first asks for the name, plans the edits and opens the files they
// touch; the second plans again on the open documents and makes the edits. No text changes until
// every check has passed, so each early return leaves the texts as they were.
void CLabelTools::OnRenameLabel(unsigned /*nID*/)
{
    CPaneView* pView = m_pFrame->GetActiveView();
    CSampleDoc* pDoc = m_pFrame->GetActiveDocument();
    if (!pView || !pDoc)
        return;
    // Caret, view and frame are taken before any file is opened, since a new window may become the
    // active one.
    const CPoint ptCaret = pView->CaretPosition();
    CChildFrame* pRootFrame = m_pFrame->GetActiveFrame();
    std::string strOld;
    std::string strNew;
    bool bLocal = false;
    {
        // This tree lasts until the end of the block. Opening files makes its plan out of date, so
        // only the new name is carried on from here.
        CCaretLabel at(*m_pFrame, *pDoc, ptCaret);
        if (!at.ref) {
            m_pFrame->statusBar()->showMessage(QStringLiteral("No label at the caret that is sure to be one."));
            return;
        }
        strOld = at.tree->LabelOf(*at.ref).strName;
        bLocal = IsLocalLabelName(strOld, at.tree->Files()[size_t(at.ref->nFile)].pIndex->Dialect());
        // The check makes a full plan for the name and throws the edits away, so the dialog
        // refuses a name for the same reasons as the rename itself. The unchanged name gives no
        // message, and the test after the dialog then ends the command.
        CRenameLabelDlg dlg(strOld, [&](const std::string& strName) {
            std::vector<CRenameEdit> edits;
            return strName == strOld ? std::string()
                                     : RefusalText(at.tree->PlanRename(*at.ref, strName, edits), strName, bLocal);
        });
        if (dlg.DoModal() != IDOK || dlg.m_strNewName == strOld)
            return;
        std::vector<CRenameEdit> edits;
        // Planned once more, because the edits the check made are gone; these tell which files are
        // concerned.
        if (at.tree->PlanRename(*at.ref, dlg.m_strNewName, edits) != RenameRefusal::None)
            return;
        // A read-only document stops the rename before any window opens.
        for (const CRenameEdit& edit : edits) {
            const std::string& strPath = at.tree->Files()[size_t(edit.nFile)].strPath;
            // A file without a window gives null and passes here; it is checked in the second
            // pass, when its document is open.
            CSampleDoc* pOpen = strPath.empty() ? pDoc : OpenDocumentOf(*m_pFrame->MdiArea(), strPath);
            if (pOpen && !ChangeableOrSaid(*pOpen))
                return;
        }
        // The files to change that are not open get windows of their own; the tree is read
        // again from those documents, so that the edits are made on what the windows hold.
        for (const CRenameEdit& edit : edits) {
            const std::string& strPath = at.tree->Files()[size_t(edit.nFile)].strPath;
            // Several edits may name the same file: the first opens it and the later ones find it
            // open. If a file cannot be opened the rename stops, and windows opened before it
            // stay.
            if (!strPath.empty() && !OpenDocumentOf(*m_pFrame->MdiArea(), strPath) && !m_pHost->OpenDocumentFile(strPath))
                return;
        }
        strNew = dlg.m_strNewName;
    }
    // The old caret position still fits, as the first pass has not edited the document.
    CCaretLabel at(*m_pFrame, *pDoc, ptCaret);
    std::vector<CRenameEdit> edits;
    if (!at.ref || at.tree->PlanRename(*at.ref, strNew, edits) != RenameRefusal::None)
        return;
    // Each document's edits, the document first; a read-only one stops the rename before any.
    std::map<int, std::vector<const CRenameEdit*>> byFile;
    // The groups hold pointers into edits, so that vector must not grow or be reordered from here
    // on. Within a group the plan's order is kept, which ApplyEdits() and CaretAfterEdits() rely
    // on.
    for (const CRenameEdit& edit : edits)
        byFile[edit.nFile].push_back(&edit);
    std::vector<std::pair<CSampleDoc*, const std::vector<const CRenameEdit*>*>> changes;
    for (const auto& [nFile, fileEdits] : byFile) {
        CSampleDoc* pTarget = nFile == 0 ? pDoc
                                         : OpenDocumentOf(*m_pFrame->MdiArea(), at.tree->Files()[size_t(nFile)].strPath);
        // Without a window for one of the files nothing is renamed, not even in the others.
        if (!pTarget)
            return;
        if (!ChangeableOrSaid(*pTarget))
            return;
        // The address remains good because byFile is not changed again, and a map does not move
        // its elements.
        changes.emplace_back(pTarget, &fileEdits);
    }
    // The first change to any text. Each document gets an undo step of its own, so undoing in one
    // window does not take back the edits in the others.
    for (const auto& [pTarget, pEdits] : changes)
        ApplyEdits(*pTarget->GetTextBuffer(), *pEdits);
    // The caret moves only if the document itself was edited. Setting both ends of the selection
    // to the new place leaves nothing selected.
    if (const auto it = byFile.find(0); it != byFile.end()) {
        const CPoint ptNew = CaretAfterEdits(ptCaret, it->second);
        pView->PlaceCaret(ptNew);
        pView->SetSelRange(ptNew, ptNew);
    }
    // Opening files may have brought other windows to the front; the user returns to the one the
    // rename began in.
    if (pRootFrame)
        m_pFrame->ActivateFrame(pRootFrame);
    m_pFrame->statusBar()->showMessage(QStringLiteral("Renamed to %1: %2 place%3 in %4 file%5.")
                                           .arg(Latin1(strNew))
                                           .arg(edits.size())
                                           .arg(edits.size() == 1 ? "" : "s")
                                           .arg(changes.size())
                                           .arg(changes.size() == 1 ? "" : "s"));
    m_pFrame->ScheduleIdleUpdate();
}
