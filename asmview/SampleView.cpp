// The application's assembler view.
#include "asmview/SampleView.h"

#include "asmview/WordCompletion.h"
#include "z80/LineParser.h"
#include "platform/Profile.h"
#include "res/Resource.h"

namespace {

constexpr const char* kColorsSection = "Colors";
constexpr const char* kSettingsSection = "Settings";
constexpr const char* kBackspaceEntry = "BSASOL";

// A colour as 0x00BBGGRR; anything else (-1, a fourth byte) is no colour the view can draw in,
// and gives the default.
COLORREF ReadColor(CProfile& profile, std::string_view entry, COLORREF clrDefault)
{
    return COLORREF(profile.GetProfileIntInRange(kColorsSection, entry, int(clrDefault), 0, 0xFFFFFF));
}

}  // namespace

const CommandEntry<CSampleView> CSampleView::kCommandMap[] = {
    {CMD_BACKSPACE_AT_LINE_START, CMD_BACKSPACE_AT_LINE_START, &CSampleView::OnBackspaceAtLineStart,
     &CSampleView::OnUpdateBackspaceAtLineStart},
    {IND_TIMING, IND_TIMING, nullptr, &CSampleView::OnUpdateTimingPane},
    {CMD_INSTRUCTION_HELP, CMD_INSTRUCTION_HELP, &CSampleView::OnInstructionHelp,
     &CSampleView::OnUpdateInstructionHelp},
    {CMD_COMPLETE_WORD, CMD_COMPLETE_WORD, &CSampleView::OnCompleteWord, nullptr},
};

CSampleView::CSampleView() : m_pCompletion(std::make_unique<CWordCompletion>(*this)) {}

CSampleView::~CSampleView() = default;

bool CSampleView::OnCmdMsg(unsigned nID, CCmdUI* pCmdUI)
{
    return DispatchCommandMap<CSampleView>(this, kCommandMap, nID, pCmdUI) || CVantorEditView::OnCmdMsg(nID, pCmdUI);
}

uint32_t CSampleView::ParseLineColors(uint32_t dwState, int nLine, ColorRun* pRuns, int& nRunCount)
{
    const char* pChars = LineTextAt(nLine);
    const int nLength = pChars ? LineLengthAt(nLine) : 0;
    const Z80Dialect dialect = m_pDocument ? m_pDocument->GetDialect() : Z80Dialect::Kas;
    return ParseAsmLineColors(dwState, pChars ? pChars : "", nLength, pRuns, nRunCount, dialect);
}

COLORREF CSampleView::ColorFor(int nColorIndex)
{
    switch (nColorIndex) {
    case CI_KEYWORD:
        return m_clrKeyword;
    case CI_COMMENT:
        return m_clrComment;
    case CI_NUMBER:
        return m_clrNumber;
    case CI_PREPROCESSOR:
        return m_clrPreproc;
    default:
        return CVantorEditView::ColorFor(nColorIndex);
    }
}

CVantorTextBuffer* CSampleView::FindTextBuffer()
{
    return m_pDocument ? m_pDocument->GetTextBuffer() : nullptr;
}

void CSampleView::OnInitialUpdate()
{
    CVantorEditView::OnInitialUpdate();

    // The colours are read once per view; writing them back puts every value in the settings
    // after the first view opened, where the user can change them for the views opened later.
    CProfile& profile = AfxGetProfile();
    m_clrComment = ReadColor(profile, "Comment", RGB(128, 128, 128));
    m_clrNumber = ReadColor(profile, "Number", RGB(128, 0, 0));
    m_clrKeyword = ReadColor(profile, "Keyword", RGB(0, 0, 255));
    m_clrPreproc = ReadColor(profile, "Preproc", RGB(0, 128, 192));
    profile.WriteProfileInt(kColorsSection, "Comment", int(m_clrComment));
    profile.WriteProfileInt(kColorsSection, "Number", int(m_clrNumber));
    profile.WriteProfileInt(kColorsSection, "Keyword", int(m_clrKeyword));
    profile.WriteProfileInt(kColorsSection, "Preproc", int(m_clrPreproc));

    if (m_pDocument) {
        SetViewFont(m_pDocument->GetDefaultFont());
        // A file loaded read-only, or a document the user made read-only, is writable again
        // in every view that opens on it.
        if (CVantorTextBuffer* pBuffer = m_pDocument->GetTextBuffer())
            pBuffer->SetReadOnly(false);
    }

    SetBackspaceStopsAtLineStart(profile.GetProfileInt(kSettingsSection, kBackspaceEntry, 0) != 0);
}

void CSampleView::OnContextMenu(const CPoint& /*pt*/)
{
}

void CSampleView::OnBackspaceAtLineStart(unsigned /*nID*/)
{
    SetBackspaceStopsAtLineStart(!m_bBackspaceStopsAtLineStart);
}

void CSampleView::OnUpdateBackspaceAtLineStart(CCmdUI* pCmdUI)
{
    pCmdUI->SetCheck(m_bBackspaceStopsAtLineStart ? 0 : 1);
    AfxGetProfile().WriteProfileInt(kSettingsSection, kBackspaceEntry, m_bBackspaceStopsAtLineStart ? 1 : 0);
}

void CSampleView::OnBufferChanged(CView* pSource, CChangeContext* pContext, unsigned nHints, int nLine)
{
    ++m_nTextChanges;
    // Another view's edit may move the word the list was opened for.
    if (pSource != this)
        m_pCompletion->Close();
    CVantorEditView::OnBufferChanged(pSource, pContext, nHints, nLine);
}

void CSampleView::ResetViewState()
{
    m_timingPane.Release();
    CVantorEditView::ResetViewState();
}

void CSampleView::OnUpdateTimingPane(CCmdUI* pCmdUI)
{
    const CVantorTextBuffer* pBuffer = GetBuffer();
    if (!pBuffer || pBuffer->LineCount() == 0) {
        pCmdUI->SetText("");
        pCmdUI->Enable(true);
        return;
    }
    int nFirst = CaretPosition().y;
    int nLast = nFirst;
    if (HasSelection()) {
        CPoint ptFirst, ptLast;
        GetSelRange(ptFirst, ptLast);
        nFirst = ptFirst.y;
        nLast = ptLast.x == 0 && ptLast.y > ptFirst.y ? ptLast.y - 1 : ptLast.y;
    }
    // Only a miss asks for the parse state before the range, which may parse lines not yet seen.
    if (!m_timingPane.IsCurrent(*pBuffer, m_nTextChanges, nFirst, nLast))
        m_timingPane.Update(*pBuffer, m_nTextChanges, nFirst, nLast, nFirst > 0 ? LineEndState(nFirst - 1) : 0);
    pCmdUI->SetText(m_timingPane.Text());
    pCmdUI->Enable(true);
}
