// Dialogs run by a script instead of a person: the controls are values in memory, and the
// script types, checks and presses buttons the way the user would, through the dialog's own
// handlers.
#pragma once

#include "platform/Dialog.h"
#include "res/Dialogs.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

class CFakeDialogWindow : public CDialogWindow {
public:
    explicit CFakeDialogWindow(CDialog& dialog) : m_dialog(dialog)
    {
        if (const DialogTemplate* pTemplate = dialog.GetTemplate())
            for (const DialogControl& control : pTemplate->controls)
                if (control.nID != -1)
                    m_enabled[control.nID] = true;
    }

    std::string GetItemText(int nID) const override
    {
        auto it = m_texts.find(nID);
        return it == m_texts.end() ? std::string() : it->second;
    }
    void SetItemText(int nID, std::string_view text) override { m_texts[nID] = std::string(text); }
    bool IsChecked(int nID) const override
    {
        auto it = m_checks.find(nID);
        return it != m_checks.end() && it->second;
    }
    void SetChecked(int nID, bool bChecked) override { m_checks[nID] = bChecked; }
    void EnableItem(int nID, bool bEnable) override { m_enabled[nID] = bEnable; }
    bool IsItemEnabled(int nID) const override
    {
        auto it = m_enabled.find(nID);
        return it != m_enabled.end() && it->second;
    }
    void ResetContent(int nID) override { m_lists[nID] = {}; }
    void AddString(int nID, std::string_view text) override { m_lists[nID].rows.emplace_back(text); }
    // The rows are made at once: copies of the window (SeenOpen) outlive the dialog.
    void SetListRows(int nID, int nRows, int /*nColumns*/, std::function<std::string(int)> rowText) override
    {
        ListBox& list = m_lists[nID];
        list = {};
        list.rows.reserve(size_t(nRows));
        for (int n = 0; n < nRows; ++n)
            list.rows.push_back(rowText(n));
    }
    int GetCount(int nID) const override
    {
        auto it = m_lists.find(nID);
        return it == m_lists.end() ? 0 : int(it->second.rows.size());
    }
    int GetCurSel(int nID) const override
    {
        auto it = m_lists.find(nID);
        return it == m_lists.end() ? -1 : it->second.nSel;
    }
    void SetCurSel(int nID, int nIndex) override
    {
        ListBox& list = m_lists[nID];
        list.nSel = nIndex >= 0 && nIndex < int(list.rows.size()) ? nIndex : -1;
    }
    const std::vector<std::string>& Rows(int nID) { return m_lists[nID].rows; }
    void EndDialog(int nResult) override { m_nResult = nResult; }

    // What the user does. Typing replaces the edit's text and tells the dialog, as an edit
    // control does; a press of a disabled button does nothing.
    void Type(int nID, std::string_view text)
    {
        SetItemText(nID, text);
        m_dialog.OnCommand(nID, EN_CHANGE);
    }
    void Check(int nID, bool bChecked) { SetChecked(nID, bChecked); }
    // Checks one radio button and clears the others of its group.
    void ChooseRadio(int nID)
    {
        const DialogTemplate* pTemplate = m_dialog.GetTemplate();
        if (!pTemplate)
            return;
        const auto& controls = pTemplate->controls;
        size_t nAt = 0;
        while (nAt < controls.size() && controls[nAt].nID != nID)
            ++nAt;
        size_t nFirst = nAt;
        while (nFirst > 0 && !(controls[nFirst].nStyle & DS_GROUP))
            --nFirst;
        for (size_t i = nFirst; i < controls.size(); ++i) {
            if (controls[i].kind != DialogControlKind::RadioButton || (i > nFirst && (controls[i].nStyle & DS_GROUP)))
                break;
            SetChecked(controls[i].nID, i == nAt);
        }
    }
    void Press(int nID)
    {
        if (IsItemEnabled(nID))
            m_dialog.OnCommand(nID, BN_CLICKED);
    }
    // A navigation key in an edit: the dialog sees it first, as the real controls let it.
    bool PressKey(int nID, unsigned nVirtKey) { return m_dialog.OnItemKey(nID, nVirtKey); }
    // A click on a row (-1: below the rows), and a double click on one.
    void ClickRow(int nID, int nIndex)
    {
        SetCurSel(nID, nIndex);
        m_dialog.OnCommand(nID, LBN_SELCHANGE);
    }
    void DoubleClickRow(int nID, int nIndex)
    {
        ClickRow(nID, nIndex);
        m_dialog.OnCommand(nID, LBN_DBLCLK);
    }
    // Escape, or the window's close box.
    void Escape() { m_dialog.OnCancel(); }
    bool IsEnded() const { return m_nResult.has_value(); }

    std::map<int, std::string> m_texts;
    std::map<int, bool> m_checks;
    std::map<int, bool> m_enabled;
    struct ListBox {
        std::vector<std::string> rows;
        int nSel = -1;
    };
    std::map<int, ListBox> m_lists;
    std::optional<int> m_nResult;

private:
    CDialog& m_dialog;
};

// Installs a runner for the scope's life: each dialog that runs gets its controls, its
// OnInitDialog, and then the next script of the queue (none left: it is cancelled). A script
// that does not end the dialog leaves it to be cancelled, as a person closing the box would.
class CDialogScript {
public:
    using Script = std::function<void(CFakeDialogWindow& wnd, CDialog& dialog)>;

    CDialogScript()
    {
        m_previous = AfxSetDialogRunner([this](CDialog& dialog) {
            CFakeDialogWindow wnd(dialog);
            dialog.Attach(&wnd);
            dialog.OnInitDialog();
            m_seenOpen.push_back(wnd);
            if (!m_scripts.empty()) {
                Script script = std::move(m_scripts.front());
                m_scripts.erase(m_scripts.begin());
                script(wnd, dialog);
            }
            if (!wnd.IsEnded())
                wnd.Escape();
            dialog.Attach(nullptr);
            ++m_nRuns;
            return wnd.m_nResult.value_or(2);
        });
    }
    ~CDialogScript() { AfxSetDialogRunner(std::move(m_previous)); }
    CDialogScript(const CDialogScript&) = delete;
    CDialogScript& operator=(const CDialogScript&) = delete;

    void Then(Script script) { m_scripts.push_back(std::move(script)); }
    int Runs() const { return m_nRuns; }
    // The controls of each dialog as OnInitDialog left them (texts, checks, enabled states).
    const std::vector<CFakeDialogWindow>& SeenOpen() const { return m_seenOpen; }

private:
    DialogRunner m_previous;
    std::vector<Script> m_scripts;
    std::vector<CFakeDialogWindow> m_seenOpen;
    int m_nRuns = 0;
};
