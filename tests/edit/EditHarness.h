// An edit view on a buffer in a fake window, with the caret and the selection written inside
// the text, keys given through the view's key table, and a command item that records what an
// update handler did.
#pragma once

#include "editor/edit/VantorEditView.h"
#include "res/Accelerators.h"
#include "res/Resource.h"
#include "tests/support/ViewHarness.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

// The edit view with its own state made public, and a record of the horizontal-bar hold at every
// change notification.
class CEditProbe : public CTestView<CVantorEditView> {
public:
    using CVantorEditView::CollapseAt;
    using CVantorEditView::m_bBackspaceStopsAtLineStart;
    using CVantorEditView::m_bDragSourceActive;
    using CVantorEditView::m_bDropCaretShown;
    using CVantorEditView::m_bHoldHorzScroll;
    using CVantorEditView::m_bOverwrite;
    using CVantorEditView::m_hAccelTable;
    using CVantorEditView::m_pDropHandler;
    using CVantorEditView::m_ptDropAt;

    void OnBufferChanged(CView* pSource, CChangeContext* pContext, unsigned nHints, int nLine) override
    {
        m_holdAtChange.push_back(m_bHoldHorzScroll);
        CTestView<CVantorEditView>::OnBufferChanged(pSource, pContext, nHints, nLine);
    }

    std::vector<bool> m_holdAtChange;
};


inline std::string Pos(const CPoint& p)
{
    return "(" + std::to_string(p.x) + "," + std::to_string(p.y) + ")";
}

struct CEditHarness : CViewHarness<CEditProbe> {
    explicit CEditHarness(std::string_view marked, int cx = 640, int cy = 480)
        : CViewHarness<CEditProbe>(ParseMarked(marked).text, cx, cy)
    {
        Mark(marked);
    }

    // Puts the caret, anchor and selection where the notation says (the text is not changed).
    void Mark(std::string_view marked)
    {
        const Marked m = ParseMarked(marked);
        view.PlaceCaret(m.caret);
        view.SetSelOrigin(m.anchor);
        view.SetSelRange(m.anchor, m.caret);
    }

    // Output notation: the text with '|' at the caret; a non-empty selection shows '[' at its
    // start point (m_ptSelFrom) and, when that is not the caret, ']' at its end point. An empty
    // selection away from the caret shows as "[]".
    std::string Text()
    {
        const CPoint from = view.m_ptSelFrom, to = view.m_ptSelTo, caret = view.m_ptCaret;
        const bool bEmpty = from == to;
        std::string out;
        for (int nLine = 0; nLine < buffer.LineCount(); ++nLine) {
            if (nLine > 0)
                out += '\n';
            const std::string_view line = buffer.LineText(nLine);
            for (int nChar = 0; nChar <= int(line.size()); ++nChar) {
                const CPoint p(nChar, nLine);
                if (p == from && !(bEmpty && from == caret))
                    out += '[';
                if (p == to && !(to == caret))
                    out += ']';
                if (p == caret)
                    out += '|';
                if (nChar < int(line.size()))
                    out += line[size_t(nChar)];
            }
        }
        return out;
    }

    // Types each character: LF is Enter (character 13), '\b' the Backspace key and '\t' the Tab
    // key (both through the key table, as the keyboard gives them); the others are characters.
    void Type(std::string_view chars)
    {
        for (char c : chars) {
            if (c == '\n')
                view.OnChar(13);
            else if (c == '\b')
                Key(VK_BACK);
            else if (c == '\t')
                Key(VK_TAB);
            else
                view.OnChar(static_cast<unsigned char>(c));
        }
    }

    bool Key(unsigned vk, unsigned fModifiers = 0) { return view.PreTranslateKey(vk, fModifiers); }

    // Undoes step by step until nothing is left, and gives the text after each step.
    std::vector<std::string> UndoTrail()
    {
        std::vector<std::string> trail;
        while (buffer.HasUndo() && trail.size() < 100) {
            Command(ID_EDIT_UNDO);
            trail.push_back(Text());
        }
        return trail;
    }

    // The messages the view gave in the status bar, in order.
    std::vector<std::string> StatusLines() const
    {
        std::vector<std::string> lines;
        for (const std::string& line : wnd.m_log)
            if (line.rfind("status ", 0) == 0)
                lines.push_back(line.substr(7));
        return lines;
    }

    // The action of the last applied record, or -1 without one.
    int LastAction() const
    {
        const int nPos = buffer.UndoPosition();
        return nPos > 0 ? buffer.GetUndoRecord(nPos - 1).action : -1;
    }
};

// A command item that records the calls of an update handler as short lines.
class CRecordingCmdUI : public CCmdUI {
public:
    explicit CRecordingCmdUI(unsigned nID, bool bMenuItem = false) : CCmdUI(nID), m_bMenuItem(bMenuItem) {}

    void Enable(bool bOn = true) override
    {
        CCmdUI::Enable(bOn);
        m_calls.push_back(bOn ? "enable" : "disable");
    }
    void SetCheck(int nCheck = 1) override
    {
        CCmdUI::SetCheck(nCheck);
        m_calls.push_back("check " + std::to_string(nCheck));
    }
    void SetText(std::string_view text) override { m_calls.push_back("text " + std::string(text)); }
    bool IsMenuItem() const override { return m_bMenuItem; }

    bool m_bMenuItem;
    std::vector<std::string> m_calls;
};

// What the view's update handler does to an item of that command.
inline std::vector<std::string> UpdateCalls(CView& view, unsigned nID, bool bMenuItem = false)
{
    CRecordingCmdUI item(nID, bMenuItem);
    EXPECT_TRUE(view.OnCmdMsg(nID, &item)) << "command " << nID << " has an update handler";
    return item.m_calls;
}
