// Completion in the assembler view: Ctrl+Space, and by itself after three characters of a word
// in code, a list of the candidates for the word before the caret that narrows as it is typed.
#pragma once

#include "platform/PopupList.h"
#include "z80/Completion.h"

#include <memory>
#include <string_view>

class CSampleView;

// The view hands it the keys and characters first (OnKey) and tells it of every other key and
// character after handling them (AfterKey, AfterChar); clicks, the focus leaving and edits by
// other views close it. It works without a popup window too (a window that cannot show one):
// the state is the same, only nothing is drawn.
class CWordCompletion final : public CPopupListSource {
public:
    explicit CWordCompletion(CSampleView& view);
    ~CWordCompletion();

    // Ctrl+Space: the candidates for the word before the caret; a single one goes in at once.
    void Invoke();
    // While the list is open: Esc closes it, Enter and Tab insert the current row, the arrow
    // and Page keys move in it. True when the key was taken.
    bool OnKey(unsigned vk, unsigned fModifiers);
    // A character was typed: the list follows the word, or opens when the word before the caret
    // has just reached three characters where code stands (not in a comment or a string). A list
    // that opened by itself closes once the word is one of its names (in any case), so that Enter
    // after a complete word still breaks the line.
    void AfterChar(unsigned nChar);
    // Another key was handled (Backspace, a move): the list follows the word before the caret,
    // and closes when the caret left it.
    void AfterKey();
    void Close();

    bool IsOpen() const { return m_bOpen; }
    int CurrentRow() const { return m_nCurrent; }
    const CCompletionList& List() const { return m_list; }

    // ---- CPopupListSource --------------------------------------------------------------------
    int PopupRowCount() override { return m_list.Count(); }
    std::string_view PopupRowText(int nRow) override { return m_list.Name(nRow); }
    void OnPopupRowChosen(int nRow) override;
    void OnPopupDismissed() override { Close(); }

private:
    // The word before the caret: on the caret's line, from nStart up to the caret.
    struct CWordAt {
        int nLine = 0;
        int nStart = 0;
        std::string_view word;
    };
    CWordAt WordBeforeCaret();
    // Whether code stands at the character: not a comment, nor a string.
    bool IsCodeAt(int nLine, int nChar);
    void Gather(const CWordAt& at);
    // Shows the gathered list under the word; closes it when it is empty.
    void Show(const CWordAt& at);
    void MoveCurrent(int nRow);
    // Replaces the typed word by the row's text, as one undo step, and closes the list.
    void Insert(int nRow);

    CSampleView& m_view;
    CCompletionList m_list;
    std::unique_ptr<CPopupList> m_pPopup;
    bool m_bOpen = false;
    bool m_bOpenedByItself = false;
    int m_nLine = -1;
    int m_nStart = -1;
    int m_nCurrent = 0;
};
