// The Replace dialog's buttons: Find Next, Replace and Replace All over the view's search engine
// and the edit view's substitution of the selected hit.
#include "editor/dialogs/ReplaceDlg.h"

#include "editor/dialogs/DialogIds.h"
#include "editor/dialogs/FindDlg.h"

#include "editor/buffer/TabStop.h"
#include "platform/MessageBox.h"
#include "platform/Window.h"

#include <array>

CReplaceDlg::CReplaceDlg(CVantorEditView* pView) : CReplaceDlgBase(pView) {}

void CReplaceDlg::DoDataExchange(CDataExchange& dx)
{
    DDX_Check(dx, IDC_MATCH_CASE, m_bCaseSensitive);
    DDX_Check(dx, IDC_WHOLE_WORD, m_bWholeWordsOnly);
    DDX_Check(dx, IDC_REGEXP, m_bRegExp);
    DDX_Text(dx, IDC_FIND_WHAT, m_strFindWhat);
    DDX_Text(dx, IDC_REPLACE_WITH, m_strReplaceWith);
    DDX_Radio(dx, IDC_SCOPE_SELECTION, m_iScope);
}

bool CReplaceDlg::OnInitDialog()
{
    CReplaceDlgBase::OnInitDialog();
    if (CDialogWindow* pWnd = GetDialogWindow()) {
        pWnd->EnableItem(IDC_FIND_NEXT, !m_strFindWhat.empty());
        pWnd->EnableItem(IDC_SCOPE_SELECTION, m_bSelectionScopeAllowed);
    }
    m_bMatchPending = false;
    return true;
}

void CReplaceDlg::OnCommand(int nID, unsigned nCode)
{
    if (nCode == EN_CHANGE) {
        // Replace and Replace All stay enabled: with nothing to find they report a miss.
        if (nID == IDC_FIND_WHAT)
            if (CDialogWindow* pWnd = GetDialogWindow())
                pWnd->EnableItem(IDC_FIND_NEXT, !pWnd->GetItemText(IDC_FIND_WHAT).empty());
        return;
    }
    switch (nID) {
    case IDC_FIND_NEXT: OnFindNext(); break;
    case IDC_REPLACE: OnReplace(); break;
    case IDC_REPLACE_ALL: OnReplaceAll(); break;
    default: CReplaceDlgBase::OnCommand(nID, nCode); break;
    }
}

void CReplaceDlg::OnCancel()
{
    UpdateData(true);
    CReplaceDlgBase::OnCancel();
}

bool CReplaceDlg::SelectNextHit(bool bShow)
{
    // Always downward and never around the end: Replace All must stop after the last hit.
    unsigned uFlags = SearchFlags(m_bCaseSensitive, m_bWholeWordsOnly, false, m_bRegExp);
    if (m_bSkipEmptyAtStart)
        uFlags |= SEARCH_NOT_EMPTY_AT_START;
    m_bSkipEmptyAtStart = false;
    m_strSearchError.clear();
    // The search and the hit's length are in the document's bytes.
    if (!SearchPatternOf(*m_pTargetView, m_strFindWhat, m_strPattern))
        return false;
    CPoint ptFound;
    const bool bFound =
        m_iScope == 0
            ? m_pTargetView->SearchInRange(m_strPattern, m_ptMatchAt, m_ptRangeFrom, m_ptRangeTo, uFlags, false,
                                           ptFound)
            : m_pTargetView->SearchText(m_strPattern, m_ptMatchAt, uFlags, false, ptFound);
    if (!bFound) {
        m_strSearchError = m_pTargetView->SearchError();
        return false;
    }
    m_ptMatchAt = ptFound;
    m_nHitLength = m_pTargetView->LastHitLength();
    m_hitGroups = m_pTargetView->LastHitGroups();
    m_pTargetView->SelectMatch(m_ptMatchAt, m_nHitLength, bShow);
    return true;
}

void CReplaceDlg::ReportMiss()
{
    if (m_strSearchError.empty())
        ShowNotFoundMessage(m_strFindWhat);
    else
        AfxMessageBox(m_strSearchError, MB_OK | MB_ICONEXCLAMATION);
    m_ptSearchFrom = m_iScope == 0 ? m_ptRangeFrom : CPoint(0, 0);
}

bool CReplaceDlg::FindAndSelectNext()
{
    if (SelectNextHit())
        return true;
    ReportMiss();
    return false;
}

void CReplaceDlg::OnFindNext()
{
    if (!UpdateData(true))
        return;
    // One character on from the pending hit, so that overlapping hits are found; an empty hit
    // at the end of its line is not found there again.
    if (m_bMatchPending) {
        m_ptMatchAt.x = NextCharStart(m_pTargetView->LineTextAt(m_ptMatchAt.y),
                                      m_pTargetView->LineLengthAt(m_ptMatchAt.y), m_ptMatchAt.x,
                                      m_pTargetView->Encoding());
        m_bSkipEmptyAtStart = m_nHitLength == 0;
    } else
        m_ptMatchAt = m_ptSearchFrom;
    m_bMatchPending = FindAndSelectNext();
}

bool CReplaceDlg::ReplacePendingHit(bool bShow)
{
    const CPoint ptHitEnd(m_ptMatchAt.x + m_nHitLength, m_ptMatchAt.y);
    if (!m_pTargetView->SubstituteSelection(m_bRegExp ? ReplacementOfHit() : m_strReplaceWith, bShow,
                                            m_bRegExp && m_nHitLength == 0))
        return false;
    // An empty hit replaced is not found again right behind its replacement.
    m_bSkipEmptyAtStart = true;
    // The caret ends behind the inserted text, which a CR in it may have carried onto later
    // lines; the search goes on from there, so that a replacement holding the search text is
    // not found again, and the range's ends behind the hit move as the text behind it moved.
    const CPoint ptEnd = m_pTargetView->CaretPosition();
    if (m_bSelectionScopeAllowed) {
        for (CPoint* pEnd : {&m_ptRangeFrom, &m_ptRangeTo}) {
            if (pEnd->y == m_ptMatchAt.y && pEnd->x > m_ptMatchAt.x)
                *pEnd = CPoint(ptEnd.x + pEnd->x - ptHitEnd.x, ptEnd.y);
            else if (pEnd->y > m_ptMatchAt.y)
                pEnd->y += ptEnd.y - m_ptMatchAt.y;
        }
    }
    m_ptMatchAt = ptEnd;
    return true;
}

std::string CReplaceDlg::ReplacementOfHit() const
{
    // The groups are in the document's bytes and the template in the dialog's UTF-8, which the
    // substitution turns into the document's bytes; a line break goes in as CR LF, the buffer's
    // own separator of inserted lines.
    const char* pChars = m_pTargetView->LineTextAt(m_ptMatchAt.y);
    const std::string_view line(pChars ? pChars : "", pChars ? size_t(m_pTargetView->LineLengthAt(m_ptMatchAt.y)) : 0);
    std::array<std::string, REGEX_GROUPS> groupTexts;
    for (size_t i = 0; i < groupTexts.size(); ++i) {
        const RegexSpan& span = m_hitGroups.groups[i];
        if (span.nStart != std::string_view::npos && span.nStart + span.nLength <= line.size())
            groupTexts[i] = m_pTargetView->DesktopTextOf(line.substr(span.nStart, span.nLength));
    }
    return ExpandRegexReplacement(m_strReplaceWith, groupTexts, "\r\n");
}

void CReplaceDlg::OnReplace()
{
    if (!UpdateData(true))
        return;
    if (!m_bMatchPending) {
        // The first press only finds and selects.
        m_ptMatchAt = m_ptSearchFrom;
        m_bMatchPending = FindAndSelectNext();
        return;
    }
    // A replacement the document cannot hold leaves the hit selected and pending.
    if (ReplacePendingHit())
        m_bMatchPending = FindAndSelectNext();
}

void CReplaceDlg::OnReplaceAll()
{
    if (!UpdateData(true))
        return;
    if (!m_bMatchPending) {
        m_ptMatchAt = m_ptSearchFrom;
        m_bMatchPending = FindAndSelectNext();
        if (!m_bMatchPending)
            return;
    }
    {
        // A large text can take a while; the busy cursor goes before the closing message.
        // The view scrolls once, to the last replacement, not to every hit on the way: a
        // scroll per hit moves the whole window each time.
        CWaitCursor wait(m_pTargetView->GetWindow());
        // One undo step for the whole run; the count goes to the status bar before the miss.
        CReplaceAllStep step(*m_pTargetView);
        bool bReplaced = true;
        do
            bReplaced = ReplacePendingHit(false);
        while (bReplaced && SelectNextHit(false));
        m_pTargetView->MakePosVisible(m_pTargetView->CaretPosition());
        // The first replacement the document cannot hold stops the run at its hit, which stays
        // selected; the status bar says why, and no miss is reported.
        if (!bReplaced)
            return;
    }
    m_bMatchPending = false;
    ReportMiss();
}

void InstallReplaceDialog()
{
    CVantorEditView::SetReplaceDialogFactory(
        [](CVantorEditView& view) -> std::unique_ptr<CReplaceDlgBase> { return std::make_unique<CReplaceDlg>(&view); });
}
