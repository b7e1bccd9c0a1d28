// The application's view: the edit view coloured by the assembler parser, with the user's
// colours for comments, numbers, keywords and directives, the "Backspace at start of line"
// option, and its document's buffer and font.
#pragma once

#include "asmview/TextDocument.h"
#include "asmview/Z80TimingPane.h"
#include "editor/edit/VantorEditView.h"

#include <memory>

class CWordCompletion;

class CSampleView : public CVantorEditView {
public:
    CSampleView();
    ~CSampleView() override;

    // The document the view shows; the framework sets it before the initial update. Not owned.
    void SetDocument(CTextDocument* pDocument) { m_pDocument = pDocument; }
    CTextDocument* GetDocument() const { return m_pDocument; }

    // ---- Overridables -------------------------------------------------------------------
    uint32_t ParseLineColors(uint32_t dwState, int nLine, ColorRun* pRuns, int& nRunCount) override;
    // Keywords, comments, numbers and directives in the user's colours; the rest as the text view.
    COLORREF ColorFor(int nColorIndex) override;
    // The document's buffer; null without a document.
    CVantorTextBuffer* FindTextBuffer() override;

    // ---- Window events and commands -----------------------------------------------------
    // Connects to the buffer, takes the colours and the option from the settings (writing the
    // colours back, so that they are there to be changed), takes the document's font and makes
    // the buffer writable.
    void OnInitialUpdate() override;
    // The view has no context menu.
    void OnContextMenu(const CPoint& pt) override;
    bool OnCmdMsg(unsigned nID, CCmdUI* pCmdUI) override;
    // Counts the change for the timing pane, then the edit view's handling.
    void OnBufferChanged(CView* pSource, CChangeContext* pContext, unsigned nHints, int nLine) override;
    // A buffer connected, let go or reset: the timing pane stops listening to the old one.
    void ResetViewState() override;

    // ---- Jumps of the Tools menu (SampleViewGoto.cpp) --------------------------------------
    // GoToLineTextStart with a line out of range clamped to the text.
    void JumpToLine(int nLine);
    // The label name at the caret (see LabelWordAt), empty when there is none.
    std::string LabelAtCaret();

    // ---- Instruction help (SampleViewHelp.cpp) ---------------------------------------------
    // The tooltip's text for the word at character nChar of nLine, or the word that ends there
    // when bWordBefore: a mnemonic's form, timing, flags and effect; a label's definition line
    // and file; a number in hex, decimal and binary. Empty where nothing sure can be said.
    std::string HelpTextAt(int nLine, int nChar, bool bWordBefore);
    // Waits for the pointer to rest, then the edit view's handling.
    void OnMouseMove(const CPoint& pt) override;
    // The pointer rested for HELP_DELAY_MS: the tooltip of the word under it.
    void OnTimer(unsigned nID) override;
    static constexpr unsigned HELP_TIMER_ID = 1310;
    static constexpr unsigned HELP_DELAY_MS = 500;
    // ---- Completion (asmview/WordCompletion.cpp) ---------------------------------------------
    // The open list takes its keys first; every other key and character is followed by it.
    bool PreTranslateKey(unsigned vk, unsigned fModifiers) override;
    void OnChar(unsigned nChar) override;
    // A click in the text, scrolling (which would leave the list beside another line), the
    // focus leaving and the window going close the list.
    void OnLButtonDown(const CPoint& pt) override;
    void OnVScroll(int nCode, int nPos) override;
    void OnHScroll(int nCode, int nPos) override;
    void OnKillFocus() override;
    void OnDestroy() override;
    CWordCompletion& Completion() { return *m_pCompletion; }

protected:
    void OnBackspaceAtLineStart(unsigned nID);
    // Checked while Backspace at the start of a line joins lines; stores the option, so that
    // the last view whose Edit menu was opened decides how views start after a restart.
    void OnUpdateBackspaceAtLineStart(CCmdUI* pCmdUI);
    // The T-states and bytes of the caret's line or the selected lines; a selection that ends
    // at the start of a line leaves that line out.
    void OnUpdateTimingPane(CCmdUI* pCmdUI);
    // F1: the tooltip of the word at the caret, under the caret.
    void OnInstructionHelp(unsigned nID);
    void OnUpdateInstructionHelp(CCmdUI* pCmdUI);

    // Members, in the order of the view's data model; set at the initial update.
    COLORREF m_clrComment = 0;
    COLORREF m_clrKeyword = 0;
    COLORREF m_clrPreproc = 0;
    COLORREF m_clrNumber = 0;

    // The timing pane's last sum, and a count of the buffer's changes that keys it.
    CZ80TimingPane m_timingPane;
    uint64_t m_nTextChanges = 0;

    // Where the pointer came to rest, in client coordinates, while the help timer runs.
    CPoint m_ptHelpPointer{-1, -1};
    bool m_bHelpTimer = false;

private:
    friend class CWordCompletion;
    void OnCompleteWord(unsigned nID);

    CTextDocument* m_pDocument = nullptr;
    std::unique_ptr<CWordCompletion> m_pCompletion;

    static const CommandEntry<CSampleView> kCommandMap[];
};
