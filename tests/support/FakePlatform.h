// A window, drawing surface, clipboard and splitter with fixed metrics (cells of 8 × 16 pixels)
// that record what a view asks of them as short log lines, so tests compare logs, not pixels.
#pragma once

#include "platform/Clipboard.h"
#include "platform/Splitter.h"
#include "platform/Surface.h"
#include "platform/Utf8.h"
#include "platform/View.h"
#include "platform/Window.h"

#include <cstdio>
#include <functional>
#include <map>
#include <optional>
#include <string_view>
#include <utility>
#include <memory>
#include <string>
#include <vector>

// Stands in for the platform around a view, so that a view can be painted and driven in memory.
// CFakeWindow hands the view its fonts, bitmaps, icons, clipboard and tooltip, keeps the state a
// test sets or reads in public members, and writes most requests to m_log. Paint passes the view a
// surface that writes to that same log, as do the bitmaps and image lists the window makes, so the
// order of the lines is the order of the calls across all of them. CFakeSplitter::SetPane ties a
// window to a splitter, which changes what the window answers about shared scroll bars and its
// control ID.
constexpr int kFakeCellWidth = 8;
constexpr int kFakeRowHeight = 16;

// The order is left,top,right,bottom, not a width and height: a 640 × 16 row at y = 32 reads
// "0,32,640,48".
inline std::string FakeRect(const CRect& rc)
{
    return std::to_string(rc.left) + "," + std::to_string(rc.top) + "," + std::to_string(rc.right) + "," +
           std::to_string(rc.bottom);
}

inline std::string FakeColor(COLORREF clr)
{
    // CLR_INVALID means no colour, so it gets a word of its own; formatted byte by byte it would
    // look like a real one. RGB(255, 128, 0) gives "#ff8000".
    if (clr == CLR_INVALID)
        return "none";
    char sz[16];
    std::snprintf(sz, sizeof sz, "#%02x%02x%02x", GetRValue(clr), GetGValue(clr), GetBValue(clr));
    return sz;
}

class CFakeFont : public CFont {
public:
    explicit CFakeFont(const LOGFONT& lf) : m_lf(lf) {}
    LOGFONT m_lf;
};

// A surface that logs its calls into a shared log, each line prefixed with the surface's name.
class CFakeSurface : public CSurface {
public:
    // Only a reference to the log is kept, so the log must outlive the surface. The name is put in
    // front as it is, hence it brings its own separator, as in "row: ".
    CFakeSurface(std::vector<std::string>& log, std::string name) : m_log(log), m_name(std::move(name)) {}

    void FillSolidRect(const CRect& rc, COLORREF clr) override
    {
        m_log.push_back(m_name + "fill " + FakeRect(rc) + " " + FakeColor(clr));
    }
    // Like the two setters below, returns the value it replaces, so the caller can put it back.
    // None of them logs: the colours and font show up in the next text line instead.
    COLORREF SetBkColor(COLORREF clr) override { return std::exchange(m_clrBk, clr); }
    COLORREF SetTextColor(COLORREF clr) override { return std::exchange(m_clrText, clr); }
    COLORREF GetBkColor() const override { return m_clrBk; }
    COLORREF GetTextColor() const override { return m_clrText; }
    CFont* SelectFont(CFont* pFont) override { return std::exchange(m_pFont, pFont); }
    // Logs the text whole, even where it lies outside rcClip, together with the colours and font
    // selected at this moment, for example: text 8,16 clip 0,16,80,32 bk #ffffff fg #000000 bold
    // "abc".
    void ExtTextOut(int x, int y, const CRect& rcClip, std::string_view text) override
    {
        std::string style;
        // With no font selected, or one of another class, the cast gives null and the line carries
        // no style. The surface does not own the font, so a selected font must still exist when
        // text is drawn.
        if (auto* p = dynamic_cast<CFakeFont*>(m_pFont)) {
            if (p->m_lf.lfWeight >= 700)
                style += " bold";
            if (p->m_lf.lfItalic)
                style += " italic";
        }
        m_log.push_back(m_name + "text " + std::to_string(x) + "," + std::to_string(y) + " clip " +
                        FakeRect(rcClip) + " bk " + FakeColor(m_clrBk) + " fg " + FakeColor(m_clrText) + style +
                        " \"" + std::string(text) + "\"");
    }
    // Only the place and size are logged. What the bitmap holds was logged earlier, when it was
    // drawn into through its own surface.
    void DrawBitmap(int x, int y, const CBitmap& bitmap) override
    {
        const CSize size = bitmap.GetSize();
        m_log.push_back(m_name + "blit " + std::to_string(x) + "," + std::to_string(y) + " " +
                        std::to_string(size.cx) + "x" + std::to_string(size.cy));
    }

    // Without a clip box it returns false and leaves rc as it was; Paint sets one only when it is
    // given a rectangle.
    bool GetClipBox(CRect& rc) const override
    {
        if (!m_rcClipBox)
            return false;
        rc = *m_rcClipBox;
        return true;
    }

    COLORREF m_clrBk = RGB(255, 255, 255);
    COLORREF m_clrText = RGB(0, 0, 0);
    CFont* m_pFont = nullptr;
    std::optional<CRect> m_rcClipBox;

private:
    std::vector<std::string>& m_log;
    std::string m_name;
};

// An off-screen bitmap without pixels: drawing into it adds "row: " lines to the shared log, which
// tells them from the "screen: " lines of Paint.
class CFakeBitmap : public CBitmap {
public:
    CFakeBitmap(std::vector<std::string>& log, int cx, int cy) : m_surface(log, "row: "), m_size(cx, cy) {}
    CSize GetSize() const override { return m_size; }
    CSurface& Surface() override { return m_surface; }

    CFakeSurface m_surface;
    CSize m_size;
};

class CFakeImageList : public CImageList {
public:
    CFakeImageList(std::vector<std::string>& log, int nCount) : m_log(log), m_nCount(nCount) {}
    int GetImageCount() const override { return m_nCount; }
    // An index outside 0..m_nCount - 1 draws nothing and leaves no line. The surface is not used,
    // so the prefix is "row: " whichever one is passed.
    void Draw(CSurface&, int nIndex, int x, int y) override
    {
        if (nIndex >= 0 && nIndex < m_nCount)
            m_log.push_back("row: icon " + std::to_string(nIndex) + " at " + std::to_string(x) + "," + std::to_string(y));
    }

private:
    std::vector<std::string>& m_log;
    int m_nCount;
};

// Holds two separate texts. The clipboard proper must be opened before it is emptied, set or read,
// while the primary selection needs no Open. In both, an empty optional means no text at all,
// which differs from an empty string.
class CFakeClipboard : public CClipboard {
public:
    bool Open() override
    {
        // Opening does not nest: a second Open fails until Close is called.
        if (m_bLocked || m_bOpen)
            return false;
        m_bOpen = true;
        return true;
    }
    void Close() override { m_bOpen = false; }
    void Empty() override
    {
        if (m_bOpen)
            m_text.reset();
    }
    bool SetText(std::string_view text) override
    {
        // A refused text leaves m_text as it was, so after Empty and a refusal the clipboard holds
        // nothing.
        if (!m_bOpen || m_bRefuse)
            return false;
        m_text = std::string(text);
        return true;
    }
    bool GetText(std::string& text) override
    {
        // On failure the caller's string is untouched. A stored empty string still counts as text
        // and returns true.
        if (!m_bOpen || !m_text)
            return false;
        text = *m_text;
        return true;
    }
    bool IsTextAvailable() override { return m_text.has_value(); }
    // Keeps the provider without calling it and drops the text cached from an earlier one, so the
    // next paste asks the new provider. Whatever the provider refers to must live until that paste
    // or until it is replaced. Each offer is counted, pasted or not.
    void OfferPrimaryText(TextProvider provider) override
    {
        m_primaryProvider = std::move(provider);
        m_primary.reset();
        ++m_nPrimaryPublished;
    }
    bool GetPrimaryText(std::string& text) override
    {
        // Goes through PrimaryText, so this call may be the one that runs the provider and fills
        // m_primary.
        if (!PrimaryText())
            return false;
        text = *m_primary;
        return true;
    }
    // Another program takes the primary selection (nothing: no program holds one).
    void SetPrimaryFromOtherProgram(std::optional<std::string> text)
    {
        // The provider has to go too, or the next PrimaryText would call it and overwrite the text
        // set here.
        m_primaryProvider = nullptr;
        m_primary = std::move(text);
    }
    // The primary text as a paste gets it: the provider is asked once, on the first paste.
    const std::optional<std::string>& PrimaryText()
    {
        if (m_primaryProvider) {
            m_primary = m_primaryProvider();
            // Clearing the provider makes the result stick: later pastes get the cached m_primary,
            // even if the provider would now answer differently.
            m_primaryProvider = nullptr;
        }
        return m_primary;
    }

    std::optional<std::string> m_text;
    TextProvider m_primaryProvider;
    std::optional<std::string> m_primary;  // the primary selection
    int m_nPrimaryPublished = 0;
    bool m_bOpen = false;
    bool m_bLocked = false;  // another program holds the clipboard open
    bool m_bRefuse = false;  // the clipboard does not take the data
};

class CFakeSplitter;

// The tooltip as a view last asked for it.
class CFakeToolTip : public CToolTip {
public:
    void Show(const CPoint& ptClient, std::string_view text, const CRect& rcKeep) override
    {
        m_strText = text;
        m_ptAt = ptClient;
        m_rcKeep = rcKeep;
        m_bShown = true;
    }
    // Text, point and rectangle stay after hiding, so m_bShown has to be checked to know whether
    // they are on show.
    void Hide() override { m_bShown = false; }

    std::string m_strText;
    CPoint m_ptAt;
    CRect m_rcKeep;
    bool m_bShown = false;
};

// A window of a given client size that records what the view asks of it.
class CFakeWindow : public CWindow {
public:
    explicit CFakeWindow(int cx = 640, int cy = 480) : m_rcClient(0, 0, cx, cy) {}

    bool IsWindow() const override { return m_bIsWindow; }
    CRect GetClientRect() const override { return m_rcClient; }
    void InvalidateRect(const CRect* pRect, bool bErase) override
    {
        // A null rectangle stands for the whole client area and is logged as "all".
        Log(std::string("invalidate ") + (pRect ? FakeRect(*pRect) : "all") + (bErase ? " erase" : ""));
    }
    void ScrollWindow(int dx, int dy, const CRect* pScroll, const CRect* pClip) override
    {
        std::string s = "scroll " + std::to_string(dx) + "," + std::to_string(dy);
        if (pScroll)
            s += " rect " + FakeRect(*pScroll);
        if (pClip)
            s += " clip " + FakeRect(*pClip);
        Log(s);
    }
    void UpdateWindow() override { Log("update"); }

    // Merges into the stored bar just the fields that fMask names, and logs those same fields.
    // After a range of 0..99 and a page of 30, a call with SIF_POS alone and 5 logs "scrollbar V
    // pos 5" and keeps range and page. Values are stored as given; the position is not limited to
    // the range.
    void SetScrollInfo(int nBar, const SCROLLINFO& info, bool bRedraw) override
    {
        SCROLLINFO& bar = m_bars[nBar];
        if (info.fMask & SIF_RANGE) {
            bar.nMin = info.nMin;
            bar.nMax = info.nMax;
        }
        if (info.fMask & SIF_PAGE)
            bar.nPage = info.nPage;
        if (info.fMask & SIF_POS)
            bar.nPos = info.nPos;
        std::string s = std::string("scrollbar ") + (nBar == SB_VERT ? "V" : "H");
        if (info.fMask & SIF_RANGE)
            s += " range " + std::to_string(info.nMin) + ".." + std::to_string(info.nMax);
        if (info.fMask & SIF_PAGE)
            s += " page " + std::to_string(info.nPage);
        if (info.fMask & SIF_POS)
            s += " pos " + std::to_string(info.nPos);
        if (info.fMask & SIF_DISABLENOSCROLL)
            s += " disablenoscroll";
        if (!bRedraw)
            s += " noredraw";
        Log(s);
    }
    // Fills in every field whatever mask the caller passed, and succeeds even for a bar never set,
    // which reads as a default SCROLLINFO. The track position comes from m_nTrackPos, one value
    // for both bars, which a test sets to play a thumb drag.
    bool GetScrollInfo(int nBar, SCROLLINFO& info) const override
    {
        auto it = m_bars.find(nBar);
        info = it == m_bars.end() ? SCROLLINFO() : it->second;
        info.fMask = SIF_ALL;
        info.nTrackPos = m_nTrackPos;
        return true;
    }
    // The answer is the same for both bars and turns true once CFakeSplitter::SetPane has set
    // m_pSplitter.
    bool HasSharedScrollBar(int) const override { return m_pSplitter != nullptr; }
    void EnableSharedScrollBar(int nBar, bool bEnable) override
    {
        Log(std::string("sharedbar ") + (nBar == SB_VERT ? "V" : "H") + (bEnable ? " enable" : " disable"));
    }

    void CreateCaret(int nWidth, int nHeight, CaretStyle style) override
    {
        Log(std::string("caret create ") + (style == CaretStyle::Grey ? "grey " : "") + std::to_string(nWidth) + "x" +
            std::to_string(nHeight));
    }
    void SetCaretPos(const CPoint& pt) override
    {
        m_ptCaret = pt;
        Log("caret pos " + std::to_string(pt.x) + "," + std::to_string(pt.y));
    }
    void ShowCaret() override
    {
        m_bCaretShown = true;
        Log("caret show");
    }
    void HideCaret() override
    {
        m_bCaretShown = false;
        Log("caret hide");
    }

    // Records the interval and starts no clock, so a test has to deliver the tick itself. Setting
    // an ID again replaces its interval, and the ID returned is the one asked for.
    unsigned SetTimer(unsigned nID, unsigned nMs) override
    {
        m_timers[nID] = nMs;
        Log("timer set " + std::to_string(nID) + " " + std::to_string(nMs));
        return nID;
    }
    void KillTimer(unsigned nID) override
    {
        m_timers.erase(nID);
        Log("timer kill " + std::to_string(nID));
    }
    void SetCapture() override
    {
        m_bCaptured = true;
        Log("capture");
    }
    void ReleaseCapture() override
    {
        m_bCaptured = false;
        Log("release capture");
    }
    void SetCursor(CursorShape shape) override
    {
        m_cursor = shape;
        // Indexed by the value of the shape, so the names must follow the order of CursorShape,
        // and a new shape needs its name here.
        static const char* const kNames[] = {"arrow", "ibeam", "margin", "wait"};
        Log(std::string("cursor ") + kNames[int(shape)]);
    }
    void BeginWaitCursor() override { Log("wait begin"); }
    void EndWaitCursor() override { Log("wait end"); }
    // An entry in m_keysDown is what counts, not the bool stored with it, so a key is released by
    // erasing its entry.
    bool IsKeyDown(unsigned vk) const override { return m_keysDown.count(vk) != 0; }
    CPoint GetCursorPos() const override { return m_ptMouse; }

    // The drag loop: a test's script runs while the view's handler is still on the stack, as
    // the platform's loop does, and returns the effect the target reported.
    DROPEFFECT DoDragDrop(std::string_view text, DROPEFFECT allowed) override
    {
        Log("drag start " + std::to_string(allowed));
        // The start is logged before the script runs, so lines the script causes come after it.
        // With no script set, the drag ends at once without a drop.
        return m_dragLoop ? m_dragLoop(text, allowed) : DROPEFFECT_NONE;
    }
    bool RegisterDropTarget(CDropTarget* pTarget) override
    {
        m_pDropTarget = pTarget;
        Log("droptarget register");
        // The target is stored and logged in either case; m_bDropTargetsWork decides only the
        // result the view sees.
        return m_bDropTargetsWork;
    }
    void RevokeDropTarget() override
    {
        m_pDropTarget = nullptr;
        Log("droptarget revoke");
    }
    int GetDragDistance() const override { return m_nDragDistance; }

    std::unique_ptr<CFont> CreateFont(const LOGFONT& lf) override
    {
        // Counted before the failure check, so refused requests are included.
        ++m_nFontsCreated;
        if (m_bFailFonts)
            return nullptr;
        return std::make_unique<CFakeFont>(lf);
    }
    CFont* GetWindowFont() override { return &m_windowFont; }
    CSize GetTextExtent(CFont*, std::string_view text) override
    {
        ++m_nMeasures;
        // The width follows from the display cells of the UTF-8 text, not its bytes, and the font
        // plays no part: 5 cells measure 40 × 16 in regular and bold alike.
        return CSize(kFakeCellWidth * utf8::TextCells(text), kFakeRowHeight);
    }
    std::unique_ptr<CBitmap> CreateBitmap(int cx, int cy) override
    {
        Log("bitmap " + std::to_string(cx) + "x" + std::to_string(cy));
        return std::make_unique<CFakeBitmap>(m_log, cx, cy);
    }
    std::unique_ptr<CImageList> CreateImageList(unsigned nBitmapID, int nWidth, COLORREF) override
    {
        Log("imagelist " + std::to_string(nBitmapID) + " " + std::to_string(nWidth));
        // The count is taken from m_nIcons now; changing that member later affects only lists made
        // afterwards.
        return std::make_unique<CFakeImageList>(m_log, m_nIcons);
    }
    CClipboard& GetClipboard() override { return m_clipboard; }
    CToolTip* GetToolTip() override { return &m_toolTip; }
    CSplitter* GetParentSplitter() const override { return m_pSplitter; }
    int GetDlgCtrlID() const override { return m_nCtrlID; }
    void SetMessageText(std::string_view text) override { Log("status " + std::string(text)); }

    // Paints the whole client area as the host would, into a logging surface.
    // A paint of the whole window, or of the part that rcPaint names, as a paint event does.
    void Paint(CView& view, std::optional<CRect> rcPaint = std::nullopt)
    {
        // A new surface for each paint, so colours and font start from the defaults and nothing
        // selected in an earlier paint carries over.
        CFakeSurface dc(m_log, "screen: ");
        dc.m_rcClipBox = rcPaint;
        view.OnDraw(dc);
    }
    // Removes the lines only: timers, scroll bars, caret, capture and counters keep their state.
    void ClearLog() { m_log.clear(); }
    // The log lines that start with the prefix.
    std::vector<std::string> LogOf(std::string_view prefix) const
    {
        std::vector<std::string> lines;
        for (const std::string& s : m_log)
            if (s.starts_with(prefix))
                lines.push_back(s);
        return lines;
    }

    // Surfaces, bitmaps and image lists made by this window refer to this vector, so the window
    // must outlive them.
    std::vector<std::string> m_log;
    CRect m_rcClient;
    bool m_bIsWindow = true;
    std::map<int, SCROLLINFO> m_bars;
    int m_nTrackPos = 0;
    CPoint m_ptCaret;
    bool m_bCaretShown = false;
    std::map<unsigned, unsigned> m_timers;
    bool m_bCaptured = false;
    CursorShape m_cursor = CursorShape::Arrow;
    std::map<unsigned, bool> m_keysDown;
    CPoint m_ptMouse;
    bool m_bFailFonts = false;
    int m_nFontsCreated = 0;
    int m_nMeasures = 0;
    int m_nIcons = 14;
    CFakeFont m_windowFont{LOGFONT()};
    CFakeClipboard m_clipboard;
    CFakeToolTip m_toolTip;
    // Not owned: the splitter must live as long as the window is asked about it.
    CSplitter* m_pSplitter = nullptr;
    int m_nCtrlID = 0;
    std::function<DROPEFFECT(std::string_view, DROPEFFECT)> m_dragLoop;
    CDropTarget* m_pDropTarget = nullptr;
    bool m_bDropTargetsWork = true;
    int m_nDragDistance = 0;

private:
    void Log(std::string s) { m_log.push_back(std::move(s)); }
};

// A splitter of fixed rows and columns whose panes tests fill with views.
class CFakeSplitter : public CSplitter {
public:
    CFakeSplitter(int nRows, int nColumns) : m_nRows(nRows), m_nColumns(nColumns) {}
    int GetRowCount() const override { return m_nRows; }
    int GetColumnCount() const override { return m_nColumns; }
    CView* GetPane(int nRow, int nColumn) const override
    {
        auto it = m_panes.find({nRow, nColumn});
        // A pane that was never filled gives null, and so does a position outside the rows and
        // columns, since the map is the only thing consulted.
        return it == m_panes.end() ? nullptr : it->second;
    }
    // Puts a view with its window into a pane.
    void SetPane(int nRow, int nColumn, CView* pView, CFakeWindow* pWnd)
    {
        m_panes[{nRow, nColumn}] = pView;
        // Links the window back to the splitter, so that the view finds its parent and sees shared
        // scroll bars. Both pointers stay owned by the test, and pWnd must not be null.
        pWnd->m_pSplitter = this;
        // The control ID encodes the pane's row and column, so it must come from the same position
        // as the map key above.
        pWnd->m_nCtrlID = IdFromRowCol(nRow, nColumn);
    }

private:
    int m_nRows;
    int m_nColumns;
    std::map<std::pair<int, int>, CView*> m_panes;
};
