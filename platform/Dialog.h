// A modal dialog on a template of res/Dialogs.h: its members and logic live in a subclass, its
// controls in the window that the installed dialog runner makes. Qt: platform/qt (a QDialog
// built from the template); tests: tests/support/FakeDialog.h.
#pragma once

#include <functional>
#include <string>
#include <string_view>

struct DialogTemplate;

// Notification codes of CDialog::OnCommand.
constexpr unsigned BN_CLICKED = 0;
constexpr unsigned EN_CHANGE = 0x300;
constexpr unsigned LBN_SELCHANGE = 1;  // the user chose another row of a list box
constexpr unsigned LBN_DBLCLK = 2;     // the user double-clicked a row

// The controls of a running dialog, by identifier.
class CDialogWindow {
public:
    virtual ~CDialogWindow() = default;
    virtual std::string GetItemText(int nID) const = 0;
    virtual void SetItemText(int nID, std::string_view text) = 0;
    virtual bool IsChecked(int nID) const = 0;
    virtual void SetChecked(int nID, bool bChecked) = 0;
    virtual void EnableItem(int nID, bool bEnable) = 0;
    virtual bool IsItemEnabled(int nID) const = 0;
    // List boxes: rows of text (a tab starts the next column), one of them selected, or none
    // (-1). Setting the selection scrolls the row into view and sends no notification.
    virtual void ResetContent(int nID) = 0;
    virtual void AddString(int nID, std::string_view text) = 0;
    // Fills a list box with nRows rows whose text rowText gives on demand, for the rows shown
    // only, so that a list of many rows costs what the screen shows; rowText must stay valid
    // until the next fill. nColumns: the most columns a row has.
    virtual void SetListRows(int nID, int nRows, int nColumns, std::function<std::string(int)> rowText) = 0;
    virtual int GetCount(int nID) const = 0;
    virtual int GetCurSel(int nID) const = 0;
    virtual void SetCurSel(int nID, int nIndex) = 0;
    // Closes the dialog once the handler that asks has returned; DoModal returns nResult.
    virtual void EndDialog(int nResult) = 0;
};

// One direction of a dialog's data exchange: controls to members (save) or members to controls.
class CDataExchange {
public:
    CDataExchange(CDialogWindow& wnd, const DialogTemplate& tpl, bool bSaveAndValidate)
        : m_bSaveAndValidate(bSaveAndValidate), m_wnd(wnd), m_tpl(tpl)
    {
    }
    const bool m_bSaveAndValidate;
    CDialogWindow& m_wnd;
    const DialogTemplate& m_tpl;
};

void DDX_Text(CDataExchange& dx, int nID, std::string& strValue);
void DDX_Check(CDataExchange& dx, int nID, bool& bValue);
// The radio group that starts with nFirstID (up to the next control that starts a group): the
// index of the checked button, or -1 when none is.
void DDX_Radio(CDataExchange& dx, int nFirstID, int& iValue);

class CDialog {
public:
    explicit CDialog(unsigned nIDTemplate) : m_nIDTemplate(nIDTemplate) {}
    virtual ~CDialog() = default;
    CDialog(const CDialog&) = delete;
    CDialog& operator=(const CDialog&) = delete;

    // Runs the dialog through the installed runner: the result given to EndDialog (IDOK,
    // IDCANCEL), or -1 when there is no runner or no template.
    int DoModal();
    unsigned GetTemplateID() const { return m_nIDTemplate; }
    const DialogTemplate* GetTemplate() const;

    // What the runner calls once the controls exist. The base fills the controls from the
    // members; true lets the platform put the focus on the first tab stop.
    virtual bool OnInitDialog();
    // A button was pressed (BN_CLICKED) or an edit's text changed (EN_CHANGE). The base sends
    // IDOK to OnOK and IDCANCEL to OnCancel (Escape and the close box are IDCANCEL too).
    virtual void OnCommand(int nID, unsigned nCode);
    // A navigation key (VK_UP, VK_DOWN, VK_PRIOR, VK_NEXT, without modifiers) went down in an
    // edit, before the edit saw it; true when the dialog used it, and the edit then never sees
    // it. Lets an edit steer a list beside it. The base uses none.
    virtual bool OnItemKey(int nID, unsigned nVirtKey);
    // The base copies the controls into the members and closes with IDOK when that worked.
    virtual void OnOK();
    // The base closes with IDCANCEL.
    virtual void OnCancel();

    // The runner hands over the controls before OnInitDialog and takes them back at the end.
    void Attach(CDialogWindow* pWnd) { m_pDlgWnd = pWnd; }
    CDialogWindow* GetDialogWindow() const { return m_pDlgWnd; }

protected:
    virtual void DoDataExchange(CDataExchange& dx) { (void)dx; }
    // False when there are no controls to exchange with.
    bool UpdateData(bool bSaveAndValidate);
    void EndDialog(int nResult);

private:
    unsigned m_nIDTemplate;
    CDialogWindow* m_pDlgWnd = nullptr;
};

// Runs a dialog modally and returns its result. The Qt layer installs one that builds a
// QDialog from the template; tests install scripts. Returns the previous runner.
using DialogRunner = std::function<int(CDialog& dialog)>;
DialogRunner AfxSetDialogRunner(DialogRunner runner);
