// A text view on a buffer in a fake window, ready for tests: the view finds its buffer, is
// created and sized like a real window, and exposes its state for assertions.
#pragma once

#include "editor/view/VantorTextView.h"
#include "tests/support/BufferText.h"
#include "tests/support/FakePlatform.h"

#include <string>
#include <string_view>

// A text view whose buffer is given by the test, with its state made public.
template <class Base = CVantorTextView>
class CTestView : public Base {
public:
    CVantorTextBuffer* m_pTestBuffer = nullptr;
    CVantorTextBuffer* FindTextBuffer() override { return m_pTestBuffer; }

    using Base::m_bHasFocus;
    using Base::m_bKeepSelectionShown;
    using Base::m_bShowMargin;
    using Base::m_nFirstColumn;
    using Base::m_nLineEndStatesValid;
    using Base::m_nLongestLine;
    using Base::m_nTopLine;
    using Base::m_nVisibleColumns;
    using Base::m_nVisibleLines;
    using Base::m_nWantedColumn;
    using Base::m_pbLineEndStates;
    using Base::m_pwLineWidths;
    using Base::m_ptCaret;
    using Base::m_ptDragFrom;
    using Base::m_ptDragTo;
    using Base::m_ptSelFrom;
    using Base::m_ptSelOrigin;
    using Base::m_ptSelTo;
};

// Buffer, fake window and view, wired as the host does it: window set, OnCreate, initial update
// (which connects the buffer), then the first size.
template <class View = CTestView<>>
struct CViewHarness {
    CVantorTextBuffer buffer;
    CFakeWindow wnd;
    View view;

    // text: lines joined by LF (the buffer gets CR LF style); the client area is cx × cy.
    explicit CViewHarness(std::string_view text = "", int cx = 640, int cy = 480, EolStyle style = EOL_DOS)
        : wnd(cx, cy)
    {
        FillBuffer(buffer, text, style);
        view.m_pTestBuffer = &buffer;
        view.SetWindow(&wnd);
        view.OnCreate();
        view.OnInitialUpdate();
        view.OnSize(cx, cy);
    }
    ~CViewHarness()
    {
        view.OnDestroy();
        buffer.ReleaseAll();
    }

    // Gives the view the focus, as the host does when the window is activated.
    void Focus() { view.OnSetFocus(); }
    void Command(unsigned nID) { view.OnCmdMsg(nID, nullptr); }
};

// Another view of a harness's buffer in a window of its own, as a splitter pane has, wired the
// same way.
template <class View>
struct CExtraPane {
    explicit CExtraPane(CVantorTextBuffer& buffer, int cx = 640, int cy = 480) : wnd(cx, cy)
    {
        view.m_pTestBuffer = &buffer;
        view.SetWindow(&wnd);
        view.OnCreate();
        view.OnInitialUpdate();
        view.OnSize(cx, cy);
    }
    ~CExtraPane() { view.OnDestroy(); }

    CFakeWindow wnd;
    View view;
};

// Gives the harness's buffer an encoding and connects its view anew, as a load in that
// encoding does, so that nothing the view measured under the old rule stays. (A buffer filled
// from text is undecided, laid out as 8-bit.)
template <class Harness>
void UseEncoding(Harness& h, TextEncoding enc)
{
    h.buffer.SetEncoding(enc);
    h.view.ConnectBuffer(&h.buffer);
    const CRect rc = h.wnd.GetClientRect();
    h.view.OnSize(rc.Width(), rc.Height());
}

// Puts the caret and the anchor where the caret notation says, as a Shift movement or a mouse
// drag would leave them: the selection runs from the anchor to the caret.
template <class Harness>
void SetMarked(Harness& h, const Marked& m)
{
    h.view.PlaceCaret(m.caret);
    h.view.SetSelOrigin(m.anchor);
    h.view.SetSelRange(m.anchor, m.caret);
}

// The view's text in caret notation: '[' at the selection's start when it is not empty, '|' at
// the caret. The markers go between bytes, so a caret inside a character of several bytes
// splits it and matches no text written with whole characters.
template <class Harness>
std::string MarkedText(Harness& h)
{
    const auto& v = h.view;
    const bool bSelection = !(v.m_ptSelFrom == v.m_ptSelTo);
    std::string out;
    for (int nLine = 0; nLine < h.buffer.LineCount(); ++nLine) {
        if (nLine > 0)
            out += '\n';
        const std::string_view line = h.buffer.LineText(nLine);
        for (int nChar = 0; nChar <= int(line.size()); ++nChar) {
            if (bSelection && v.m_ptSelFrom == CPoint(nChar, nLine))
                out += '[';
            if (v.m_ptCaret == CPoint(nChar, nLine))
                out += '|';
            if (nChar < int(line.size()))
                out += line[size_t(nChar)];
        }
    }
    return out;
}

// A harness whose text, caret and anchor come from caret notation, with the view focused.
template <class View = CTestView<>>
struct CMarkedHarness : CViewHarness<View> {
    explicit CMarkedHarness(std::string_view marked) : CViewHarness<View>(ParseMarked(marked).text)
    {
        this->Focus();
        SetMarked(*this, ParseMarked(marked));
    }
};
