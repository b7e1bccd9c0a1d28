// The Go to Label dialog: a filter edit over a list of labels. The list keeps the labels whose
// name holds the filter (any case) as the user types; Up, Down, Page Up and Page Down in the
// edit move through the list, Enter or a double click takes the selected label.
#pragma once

#include "platform/Dialog.h"
#include "editor/dialogs/LabelFilter.h"

#include <string>
#include <string_view>
#include <vector>

struct GotoLabelItem {
    std::string strName;   // as written; a local label keeps its leading full stop
    std::string strScope;  // a local label's global label, else empty
    int nLine = 0;         // zero-based
    std::string strFile;   // empty for a label of the document itself; else the file as shown
};

// Whether the filter is part of the label's name, or of "scope.local" for a local label, in
// any case; an empty filter matches every label. The dialog filters through CLabelFilter, which
// keeps this rule; this is the rule written plainly, for the tests.
bool GotoLabelMatches(const GotoLabelItem& item, std::string_view filter);
// A row of the list: the name (a local's scope after it in brackets), the one-based line and
// the file, separated by tabs.
std::string GotoLabelRow(const GotoLabelItem& item);

class CGotoLabelDlg : public CDialog {
public:
    explicit CGotoLabelDlg(std::vector<GotoLabelItem> items);

    bool OnInitDialog() override;
    void OnCommand(int nID, unsigned nCode) override;
    bool OnItemKey(int nID, unsigned nVirtKey) override;
    // Takes the selected row; with none (nothing matches) the dialog stays open.
    void OnOK() override;

    const std::vector<GotoLabelItem>& Items() const { return m_items; }
    // After IDOK the index in Items() of the label chosen; -1 before.
    int m_nChosen = -1;

private:
    // Lists the labels that match the filter, keeping the selected one selected when it
    // still matches and selecting the first row otherwise. The list asks for the text of the
    // rows it shows only.
    void Refill(const std::string& strFilter);
    void EnableOk();
    // The index in m_items of each row shown.
    const std::vector<int>& Shown() const { return m_filter.Matches(); }

    std::vector<GotoLabelItem> m_items;
    CLabelFilter m_filter;
    int m_nColumns = 1;
};
