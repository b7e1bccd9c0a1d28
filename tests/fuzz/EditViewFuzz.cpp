// An edit view driven by a script decoded from the input: typing, Enter, Backspace, Delete, Tab
// and Shift+Tab over selections, movement keys, cut, copy and paste, mouse selections and drags
// of the selection within the view or into a second view of the buffer, text dropped from
// outside, the Replace dialog (Find Next, Replace, Replace All), bookmarks and marks, undo and
// redo, and painting. After every step the buffer's invariants hold, both views keep their caret
// and selection inside the text (in UTF-8 text at character starts), and their caches (line-end
// parse states, expanded lengths, the longest line) agree with the text; at the end undoing
// everything gives back the first text.
#include "z80/LineParser.h"
#include "editor/buffer/TabStop.h"
#include "editor/dialogs/DialogIds.h"
#include "editor/dialogs/ReplaceDlg.h"
#include "editor/edit/VantorEditView.h"
#include "platform/Utf8.h"
#include "res/Accelerators.h"
#include "res/Resource.h"
#include "tests/fuzz/FuzzInput.h"
#include "tests/support/DragLoop.h"
#include "tests/support/FakeDialog.h"
#include "tests/support/MemoryProfile.h"
#include "tests/support/ViewHarness.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace {

// The edit view coloured by the assembler parser, so that its line-end state cache is in use.
class CFuzzView : public CTestView<CVantorEditView> {
public:
    uint32_t ParseLineColors(uint32_t dwState, int nLine, ColorRun* pRuns, int& nRunCount) override
    {
        return ParseAsmLineColors(dwState, LineTextAt(nLine), LineLengthAt(nLine), pRuns, nRunCount);
    }
};

struct KeyStroke {
    unsigned vk;
    unsigned fModifiers;
};

constexpr KeyStroke kKeys[] = {
    {VK_BACK, 0},       {VK_DELETE, 0},          {VK_TAB, 0},           {VK_TAB, FSHIFT},
    {VK_BACK, FCONTROL}, {VK_INSERT, 0},         {VK_LEFT, 0},          {VK_LEFT, FSHIFT},
    {VK_RIGHT, 0},      {VK_RIGHT, FSHIFT},      {VK_UP, 0},            {VK_UP, FSHIFT},
    {VK_DOWN, 0},       {VK_DOWN, FSHIFT},       {VK_HOME, 0},          {VK_HOME, FSHIFT},
    {VK_END, 0},        {VK_END, FSHIFT},        {VK_HOME, FCONTROL},   {VK_END, FCONTROL | FSHIFT},
    {VK_LEFT, FCONTROL | FSHIFT}, {VK_RIGHT, FCONTROL}, {VK_PRIOR, FSHIFT}, {VK_NEXT, 0},
    {VK_UP, FCONTROL},  {VK_DOWN, FCONTROL},
    // The column selection's corner, and Toggle Comment.
    {VK_DOWN, FALT | FSHIFT}, {VK_RIGHT, FALT | FSHIFT}, {VK_UP, FALT | FSHIFT}, {VK_LEFT, FALT | FSHIFT},
    {VK_END, FALT | FSHIFT},  {VK_OEM_2, FCONTROL},
};

constexpr unsigned kCommands[] = {
    ID_EDIT_CUT,     ID_EDIT_COPY,    ID_EDIT_PASTE,   ID_EDIT_UNDO,    ID_EDIT_REDO,
    ID_EDIT_UNDO,    ID_EDIT_SELECT_ALL, CMD_TOGGLE_MARK, CMD_NEXT_MARK, CMD_PREV_MARK,
    CMD_CLEAR_MARKS, CMD_CLEAR_NUMBERED_BOOKMARKS,
};

constexpr int kReplaceButtons[] = {IDC_FIND_NEXT, IDC_REPLACE, IDC_REPLACE_ALL};

bool IsInside(const CVantorTextBuffer& buf, CPoint pt)
{
    return pt.y >= 0 && pt.y < buf.LineCount() && pt.x >= 0 && pt.x <= buf.LineLength(pt.y);
}

bool IsAscii(std::string_view text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

std::string Where(CPoint pt)
{
    return "(" + std::to_string(pt.x) + "," + std::to_string(pt.y) + ")";
}

class CViewRun {
public:
    CViewRun(CFuzzInput& in, std::string_view first) : m_in(in), m_h(first), m_pane(m_h.buffer, 320, 240)
    {
        // The first text is read as a load reads a file: UTF-8 when it is valid UTF-8 with a
        // byte above 0x7F, 8-bit with any other such byte. Left undecided, bytes that an edit
        // deleted before a character made the text UTF-8 would come back by Undo into it.
        if (!IsAscii(first)) {
            const TextEncoding enc = utf8::IsValid(first) ? TextEncoding::Utf8 : TextEncoding::EightBit;
            UseEncoding(m_h, enc);
            m_pane.view.ConnectBuffer(&m_h.buffer);
            m_pane.view.OnSize(320, 240);
        }
        m_firstLines = BufferLines(m_h.buffer);
        m_h.Focus();
    }

    void Run()
    {
        for (int nStep = 0; nStep < 1500 && !m_in.AtEnd(); ++nStep) {
            const unsigned nOp = m_in.Byte();
            // One step in sixteen goes to the second view.
            const bool bPane = nOp >= 0xF0;
            Step(bPane ? m_pane.view : m_h.view, bPane ? m_pane.wnd : m_h.wnd, nOp % 16);
            if (m_bTrace)
                std::fprintf(stderr, "step %d: op %u%s, caret %s, text %s\n", nStep, nOp % 16, bPane ? " (second view)" : "",
                             Where(m_h.view.m_ptCaret).c_str(), Joined(BufferLines(m_h.buffer)).c_str());
            CheckView(m_h.view, "first view");
            CheckView(m_pane.view, "second view");
            m_h.wnd.ClearLog();
            m_pane.wnd.ClearLog();
        }

        while (m_h.buffer.HasUndo()) {
            const int nBefore = m_h.buffer.UndoPosition();
            m_h.Command(ID_EDIT_UNDO);
            KX_FUZZ_CHECK(m_h.buffer.UndoPosition() < nBefore, "Undo did not step back");
            CheckView(m_h.view, "first view, undoing");
        }
        // Past the history's limit the oldest group went, and the first text with it; the saved
        // position then left the history. The record count cannot tell: a drop takes a whole
        // group, which may leave fewer records than the limit after the step.
        if (m_h.buffer.SavedPosition() == 0) {
            const std::vector<std::string> lines = BufferLines(m_h.buffer);
            KX_FUZZ_CHECK(lines == m_firstLines, "undoing everything gives " + Joined(lines) + ", not " +
                                                     Joined(m_firstLines));
            KX_FUZZ_CHECK(!m_h.buffer.IsModified(), "the first text again, and still modified");
        }
    }

private:
    static std::string Joined(const std::vector<std::string>& lines)
    {
        std::string text;
        for (const std::string& line : lines)
            text += line + "\n";
        return ShowBytes(text);
    }

    // A place between two characters, as the keys leave the caret.
    CPoint RandomPosition()
    {
        const CVantorTextBuffer& buf = m_h.buffer;
        const int nLine = m_in.Below(buf.LineCount());
        const int nLength = buf.LineLength(nLine);
        const int nChar = m_in.Below(nLength + 1);
        return CPoint(nChar < nLength ? CharStartAt(buf.LineChars(nLine), nChar, buf.GetEncoding()) : nChar, nLine);
    }
    // A client point, sometimes a little outside the window, as a captured mouse reports.
    CPoint RandomPoint(const CFakeWindow& wnd)
    {
        const CRect rc = wnd.GetClientRect();
        const int x = m_in.Below(rc.right + 40) - 20;
        const int y = m_in.Below(rc.bottom + 40) - 20;
        return CPoint(x, y);
    }

    // As a menu or a key does it: the command runs only when its update handler enables it.
    static void Command(CFuzzView& view, unsigned nID)
    {
        CCmdUI state(nID);
        state.m_bEnabled = true;
        view.OnCmdMsg(nID, &state);
        if (state.m_bEnabled)
            view.OnCmdMsg(nID, nullptr);
    }

    void Step(CFuzzView& view, CFakeWindow& wnd, unsigned nOp)
    {
        switch (nOp) {
        case 0:
        case 1:
        case 2:
            // Any byte as a typed character; 13 is Enter.
            view.OnChar(m_in.Byte());
            break;
        case 3:
            view.OnChar(13);
            break;
        case 4:
        case 5: {
            const KeyStroke& key = kKeys[m_in.Below(int(std::size(kKeys)))];
            view.PreTranslateKey(key.vk, key.fModifiers);
            break;
        }
        case 6:
            Command(view, kCommands[m_in.Below(int(std::size(kCommands)))]);
            break;
        case 7: {
            // A numbered bookmark set or cleared, or gone to.
            const unsigned n = m_in.Byte();
            Command(view, (n & 0x10 ? CMD_GOTO_BOOKMARK_0 : CMD_BOOKMARK_0) + n % 10);
            break;
        }
        case 8: {
            // A selection as Shift and the arrows would leave it, often over several lines.
            const CPoint anchor = RandomPosition(), caret = RandomPosition();
            view.PlaceCaret(caret);
            view.SetSelOrigin(anchor);
            view.SetSelRange(anchor, caret);
            break;
        }
        case 9:
            MouseSelect(view, wnd);
            break;
        case 10:
            DragSelection(view, wnd);
            break;
        case 11: {
            CTextData data{m_in.Text(16)};
            CFakeWindow& target = m_in.Bool() ? m_h.wnd : m_pane.wnd;
            const std::vector<CPoint> path = {RandomPoint(target), RandomPoint(target)};
            RunDrag(target, data, path, m_in.Bool() ? MK_CONTROL : 0);
            break;
        }
        case 12:
            // Another program puts text on the clipboard.
            wnd.m_clipboard.m_text = m_in.Text(16);
            break;
        case 13:
            Replace(view);
            break;
        case 14:
            wnd.Paint(view);
            break;
        default:
            view.OnMButtonDown(RandomPoint(wnd));
            break;
        }
    }

    void MouseSelect(CFuzzView& view, CFakeWindow& wnd)
    {
        const unsigned nHow = m_in.Byte();
        const CPoint from = RandomPoint(wnd);
        // With Alt the press starts a column selection.
        if (nHow & 0x10)
            wnd.m_keysDown[VK_MENU] = true;
        if (nHow & 1)
            view.OnLButtonDblClk(from);
        else
            view.OnLButtonDown(from);
        for (int i = int(nHow >> 1 & 3); i > 0; --i)
            view.OnMouseMove(RandomPoint(wnd));
        if (nHow & 8)
            view.OnTimer(AUTOSCROLL_TIMER_ID);
        view.OnLButtonUp(RandomPoint(wnd));
        wnd.m_keysDown.erase(VK_MENU);
    }

    // A press on the selection and a move start the view's own drag; the loop carries the text
    // over this view or the other one.
    void DragSelection(CFuzzView& view, CFakeWindow& wnd)
    {
        if (!view.HasSelection())
            return;
        CPoint first, last;
        view.GetSelRange(first, last);
        const CPoint atFirst = view.TextPosToPoint(first);
        const CPoint press(atFirst.x + kFakeCellWidth / 2, atFirst.y + kFakeRowHeight / 2);
        const CPoint moved(press.x + 1, press.y);
        CFakeWindow& target = m_in.Bool() ? m_h.wnd : m_pane.wnd;
        std::vector<CPoint> path;
        for (int i = 1 + m_in.Below(3); i > 0; --i)
            path.push_back(RandomPoint(target));
        const unsigned nKeys = m_in.Bool() ? MK_CONTROL : 0;
        wnd.m_dragLoop = [&target, path, nKeys](std::string_view text, DROPEFFECT) {
            CTextData data{std::string(text)};
            return RunDrag(target, data, path, nKeys);
        };
        view.OnLButtonDown(press);
        view.OnMouseMove(moved);
        view.OnLButtonUp(moved);
        wnd.m_dragLoop = nullptr;
    }

    // The Replace dialog with what to find and what to put instead, its options and scope, and a
    // few presses of its buttons.
    void Replace(CFuzzView& view)
    {
        const std::string find = m_in.Text(4);
        const std::string with = m_in.Text(4);
        const unsigned nOptions = m_in.Byte();
        std::vector<int> presses;
        for (int i = 1 + int(nOptions >> 4 & 3); i > 0; --i)
            presses.push_back(kReplaceButtons[m_in.Below(int(std::size(kReplaceButtons)))]);
        // Each Replace All may multiply the text (one character by four, pressed again and
        // again); past a size the step is skipped, so that an input stays quick to run.
        if (TextBytes() > kMaxTextForReplace)
            return;
        m_dialogs.Then([=, this](CFakeDialogWindow& dlg, CDialog&) {
            dlg.Type(IDC_FIND_WHAT, find);
            dlg.Type(IDC_REPLACE_WITH, with);
            dlg.Check(IDC_MATCH_CASE, nOptions & 1);
            dlg.Check(IDC_WHOLE_WORD, nOptions & 2);
            dlg.ChooseRadio(nOptions & 4 ? IDC_SCOPE_SELECTION : IDC_SCOPE_WHOLE_FILE);
            for (int nID : presses)
                if (TextBytes() <= kMaxTextForReplace)
                    dlg.Press(nID);
        });
        Command(view, ID_EDIT_REPLACE);
    }

    static constexpr size_t kMaxTextForReplace = 16 * 1024;
    size_t TextBytes() const
    {
        size_t nBytes = 0;
        for (int i = 0; i < m_h.buffer.LineCount(); ++i)
            nBytes += size_t(m_h.buffer.LineLength(i)) + 2;
        return nBytes;
    }

    void CheckView(CFuzzView& view, const char* pszWhich)
    {
        const CVantorTextBuffer& buf = m_h.buffer;
        const std::string which = pszWhich;
        KX_FUZZ_CHECK(buf.CheckInvariants().empty(), buf.CheckInvariants());
        KX_FUZZ_CHECK(IsInside(buf, view.m_ptCaret), which + ": caret at " + Where(view.m_ptCaret));
        KX_FUZZ_CHECK(IsInside(buf, view.m_ptSelFrom) && IsInside(buf, view.m_ptSelTo),
                      which + ": selection " + Where(view.m_ptSelFrom) + "-" + Where(view.m_ptSelTo));
        KX_FUZZ_CHECK(IsInside(buf, view.m_ptSelOrigin), which + ": anchor at " + Where(view.m_ptSelOrigin));
        // In UTF-8 text no caret, anchor or selection end stands inside a character.
        if (buf.IsUtf8())
            for (const CPoint& pt : {view.m_ptCaret, view.m_ptSelOrigin, view.m_ptSelFrom, view.m_ptSelTo})
                KX_FUZZ_CHECK(pt.x == buf.LineLength(pt.y) || !utf8::IsContinuation(buf.LineChars(pt.y)[pt.x]),
                              which + ": inside a character at " + Where(pt));
        KX_FUZZ_CHECK(view.m_nTopLine >= 0 && view.m_nTopLine < buf.LineCount(),
                      which + ": top line " + std::to_string(view.m_nTopLine));
        // Long texts are checked near the caret only, so that a step stays cheap.
        const int nLines = buf.LineCount();
        const int nUpTo = nLines <= 400 ? nLines : std::min(nLines, view.m_ptCaret.y + 2);
        uint32_t dwState = 0;
        int nWidest = 0;
        for (int nLine = 0; nLine < nUpTo; ++nLine) {
            int nIgnored = 0;
            dwState = ParseAsmLineColors(dwState, buf.LineChars(nLine), buf.LineLength(nLine), nullptr, nIgnored);
            KX_FUZZ_CHECK(view.LineEndState(nLine) == dwState,
                          which + ": kept parse state " + std::to_string(view.LineEndState(nLine)) + " of line " +
                              std::to_string(nLine) + ", the text gives " + std::to_string(dwState));
            const int nColumns = ColumnOf(buf.LineChars(nLine), buf.LineLength(nLine), view.TabWidth(), buf.GetEncoding());
            KX_FUZZ_CHECK(view.ExpandedLineLength(nLine) == nColumns,
                          which + ": kept length " + std::to_string(view.ExpandedLineLength(nLine)) + " of line " +
                              std::to_string(nLine) + ", the text gives " + std::to_string(nColumns));
            nWidest = std::max(nWidest, nColumns);
        }
        if (nUpTo == nLines)
            KX_FUZZ_CHECK(view.LongestLineColumns() == nWidest,
                          which + ": longest line " + std::to_string(view.LongestLineColumns()) + ", the text has " +
                              std::to_string(nWidest));
    }

    CFuzzInput& m_in;
    // Fresh settings for every input, so that no run presets the dialog of the next.
    CMemoryProfile m_profile;
    CProfileScope m_profileScope{m_profile};
    CDialogScript m_dialogs;
    CViewHarness<CFuzzView> m_h;
    CExtraPane<CFuzzView> m_pane;
    std::vector<std::string> m_firstLines;
    // KX_FUZZ_TRACE set: each step and the text after it, for reading a reproducer.
    const bool m_bTrace = std::getenv("KX_FUZZ_TRACE") != nullptr;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    static const bool bInstalled = (InstallReplaceDialog(), true);
    (void)bInstalled;
    CFuzzInput in(pData, nSize);
    // The first text: up to 255 bytes, lines cut at LF.
    const std::string first = in.Text(255);
    CViewRun run(in, first);
    run.Run();
    return 0;
}
