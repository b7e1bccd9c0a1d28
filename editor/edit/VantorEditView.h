// The editing view: typing, Enter, overwrite mode, Delete and Backspace, Tab and Shift+Tab,
// automatic indentation, Cut, Paste (the middle button's too), Undo and Redo, and dropped text, on
// top of the read-only text view.
#pragma once

#include "editor/edit/ViewDropTarget.h"
#include "editor/view/VantorTextView.h"
#include "platform/Dialog.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

class CVantorEditView;

// The Replace dialog's members, in their order: what the Replace command presets and reads back.
// Its buttons' work lives a layer above this one (editor/dialogs/ReplaceDlg), so the command gets
// the dialog from the factory the application installs (CVantorEditView::SetReplaceDialogFactory).
class CReplaceDlgBase : public CDialog {
public:
    explicit CReplaceDlgBase(CVantorEditView* pView);

    CVantorEditView* m_pTargetView;
    // The dialog's last search hit, and that hit is selected in the view.
    bool m_bMatchPending = false;
    // Start of the pending hit, and where the next search starts.
    CPoint m_ptMatchAt;
    bool m_bSelectionScopeAllowed = true;
    // Where a search starts when no hit is pending.
    CPoint m_ptSearchFrom;
    // The ordered range searched in the Selection scope.
    CPoint m_ptRangeFrom;
    CPoint m_ptRangeTo;
    bool m_bCaseSensitive = false;
    bool m_bWholeWordsOnly = false;
    bool m_bRegExp = false;
    std::string m_strFindWhat;
    std::string m_strReplaceWith;
    // 0: Selection, 1: Whole file, -1: neither chosen.
    int m_iScope = -1;
};

// Makes the Replace dialog for a view; without one the Replace command shows nothing.
using ReplaceDialogFactory = std::function<std::unique_ptr<CReplaceDlgBase>(CVantorEditView& view)>;

class CVantorEditView : public CVantorTextView {
public:
    CVantorEditView();
    ~CVantorEditView() override;

    // ---- Overridables -------------------------------------------------------------------
    void ResetViewState() override;
    // A drag out of the edit view may move the text as well as copy it.
    DROPEFFECT AllowedDropEffects() override;
    // After a move out of this view, deletes the dragged text.
    void OnDragSourceDone(DROPEFFECT effect) override;
    void OnAfterEdit(int nAction, std::string_view text) override;
    // Whether the text may be changed: a buffer is attached and it is not read-only.
    virtual bool CanEdit();

    // ---- Window events and commands ---------------------------------------------------------
    // The drop target is registered for the window here; when that fails the view takes no
    // drops and works otherwise.
    int OnCreate() override;
    void OnDestroy() override;
    void OnChar(unsigned nChar) override;
    // Pastes the desktop's primary selection at the clicked character, as X programs do.
    void OnMButtonDown(const CPoint& pt) override;
    bool OnCmdMsg(unsigned nID, CCmdUI* pCmdUI) override;

    // ---- Operations ---------------------------------------------------------------------
    // Deletes the selected text as one change, recorded with nAction; false when nothing is
    // selected. The caret goes to where the text was, scrolled into view unless bShow is false.
    bool RemoveSelectedText(bool bShow = true, int nAction = ACTION_DELETE_SELECTION);
    // The document's bytes for text that comes in from the desktop as UTF-8 (typed, pasted,
    // dropped, or a replacement from the dialog). ASCII passes in every document. Undecided text
    // first takes the encoding of the settings (section "Text", value "NewTextEncoding": "UTF-8",
    // the default, or "8-bit"); an 8-bit document takes each character's Latin-1 byte. False,
    // with the reason in the status bar, when the document cannot hold the text: a character
    // above U+00FF in 8-bit text, or text that is not UTF-8 at all.
    bool DocumentTextForInsert(std::string_view text, std::string& strOut);
    bool SetBackspaceStopsAtLineStart(bool bValue);
    bool GetBackspaceStopsAtLineStart() const { return m_bBackspaceStopsAtLineStart; }
    bool IsOverwrite() const { return m_bOverwrite; }

    // ---- Dropping text (the drop target calls these; points are client coordinates) -------
    // Shows the grey drop caret before the character under the point, the normal caret
    // suspended meanwhile.
    void ShowDropCaret(const CPoint& pt);
    // Takes the drop caret away and brings the normal caret back where it was.
    void HideDropCaret();
    // Scrolls one line or column when the point is near an edge of the view.
    void ScrollForDrag(const CPoint& pt);
    // Inserts the dragged text before the character under the point and selects it; false when
    // the drop is refused and nothing was inserted.
    bool InsertDroppedText(CDataObject& data, const CPoint& pt);

    // ---- Replace ----------------------------------------------------------------------------
    // Replaces the selected text by text (UTF-8, as the dialog gives it) and selects what was
    // inserted, as two undo steps (within a Replace All, part of its one step); false, changing
    // nothing, without a selection or when the document cannot hold the text. bShow false leaves
    // the view where it is. With bEmptyHit an empty selection is a hit too (a regular
    // expression's empty match), and the text goes in at the caret.
    bool SubstituteSelection(std::string_view text, bool bShow = true, bool bEmptyHit = false);
    // Replace All: the substitutions made between these two calls are one undo step, labelled
    // "Replace", and the end says in the status bar how many there were. CReplaceAllStep pairs
    // the calls.
    void BeginReplaceAll();
    void EndReplaceAll();
    // The text view's handling, then the kept replace range follows the change.
    void OnBufferChanged(CView* pSource, CChangeContext* pContext, unsigned nHints, int nLine) override;
    // Installs the maker of the Replace dialog; returns the previous one.
    static ReplaceDialogFactory SetReplaceDialogFactory(ReplaceDialogFactory factory);

protected:
    // The selection becomes empty at pt, with the anchor and the caret there, scrolled into view
    // unless bShow is false.
    void CollapseAt(const CPoint& pt, bool bShow = true);

    // Command handlers.
    void OnDeleteChar(unsigned nID);
    void OnDeleteBack(unsigned nID);
    void OnIndent(unsigned nID);
    void OnUnindent(unsigned nID);
    void OnToggleOverwrite(unsigned nID);
    void OnUpdateToggleOverwrite(CCmdUI* pCmdUI);
    void OnUpdateIndicatorBlank(CCmdUI* pCmdUI);
    void OnUpdateIndicatorOvr(CCmdUI* pCmdUI);
    void OnUpdateIndicatorReadOnly(CCmdUI* pCmdUI);
    void OnEditCut(unsigned nID);
    void OnUpdateEditCut(CCmdUI* pCmdUI);
    void OnEditPaste(unsigned nID);
    void OnUpdateEditPaste(CCmdUI* pCmdUI);
    void OnEditUndo(unsigned nID);
    void OnUpdateEditUndo(CCmdUI* pCmdUI);
    void OnEditRedo(unsigned nID);
    void OnUpdateEditRedo(CCmdUI* pCmdUI);
    void OnEditReplace(unsigned nID);
    // Toggle Comment (EditViewComment.cpp): the lines of the selection, or of the caret, get
    // "; " at the indentation of the least indented of them, or lose it when all have one.
    void OnToggleComment(unsigned nID);
    void OnUpdateToggleComment(CCmdUI* pCmdUI);
    // Cut, Paste, Delete and Backspace while a rectangle is selected (EditViewColumn.cpp); false
    // for any other command, and without a rectangle.
    bool OnColumnEditCmdMsg(unsigned nID, CCmdUI* pCmdUI);
    // Replaces every row's part of the rectangle by the text (the document's bytes; empty
    // deletes), as one undo step; the rectangle becomes the empty column after the text.
    void ReplaceColumnText(std::string_view text, int nAction);
    // Delete and Backspace in a rectangle: its cells go; an empty one loses the character after,
    // or before, its column on each row that reaches the column.
    void DeleteInColumn(bool bBack);
    void CutColumn();
    // A text of one line goes on every row; more lines go one to a row from the top row on,
    // rows below the text lose their part, and lines past the end of the text are added.
    void PasteIntoColumn();

    // Members, in the order of the edit view's data model.
    bool m_bOverwrite = false;
    bool m_bDropCaretShown = false;
    CPoint m_ptCaretBeforeDrop;
    CPoint m_ptDropAt;
    bool m_bBackspaceStopsAtLineStart = false;
    std::unique_ptr<CViewDropTarget> m_pDropHandler;
    // While a Replace command that began with a selection runs, that selection, moved along
    // with every change, to be selected again when the dialog closes.
    bool m_bKeepReplaceRange = false;
    CPoint m_ptReplaceRangeFrom;
    CPoint m_ptReplaceRangeTo;
    // The substitutions of the running Replace All; -1 while none runs.
    int m_nReplacedInStep = -1;

private:
    // The encoding undecided text takes with its first non-ASCII character.
    TextEncoding EncodingForNewText();
    void ShowStatusMessage(std::string_view text);
    // The start of the character after, or before, the one at nChar of the line.
    int NextCharIndex(int nLine, int nChar);
    int PrevCharIndex(int nLine, int nChar);
    // Steps of the typed-character and the Tab and Shift+Tab handlers. The text is one
    // character in the document's bytes.
    void TypeText(std::string_view text);
    void TypeEnter();
    // Widens a selection that spans lines to whole lines and returns the block's last line.
    int PrepareLineBlock(CPoint& ptFirst, CPoint& ptLast);
    // With a selection over more than one line, widens it to whole lines and edits each line of
    // the block in one undo step; false, doing nothing, for any other selection.
    template <class EditLine>
    bool EditLineBlock(EditLine editLine);
    void MoveToNextTabStop();
    void MoveToPrevTabStop();

    static const CommandEntry<CVantorEditView> kCommandMap[];
};

// One Replace All as one undo step: begun on construction, ended (the group closed, the count
// shown) on every way out of the scope.
class CReplaceAllStep {
public:
    explicit CReplaceAllStep(CVantorEditView& view) : m_view(view) { m_view.BeginReplaceAll(); }
    ~CReplaceAllStep() { m_view.EndReplaceAll(); }
    CReplaceAllStep(const CReplaceAllStep&) = delete;
    CReplaceAllStep& operator=(const CReplaceAllStep&) = delete;

private:
    CVantorEditView& m_view;
};
