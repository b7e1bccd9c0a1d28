// What a view asks of the window it lives in: client area, invalidation and scrolling, scroll
// bars, caret, timers, capture, cursor, keys, fonts, off-screen bitmaps and the clipboard.
// Qt: platform/qt/ViewHost; tests: tests/support/FakePlatform.h.
#pragma once

#include "platform/Clipboard.h"
#include "platform/DragDrop.h"
#include "platform/Font.h"
#include "platform/Geometry.h"
#include "platform/PopupList.h"
#include "platform/Surface.h"
#include "platform/ToolTip.h"

#include <memory>
#include <string_view>

class CSplitter;

// Scroll bars and their messages.
constexpr int SB_HORZ = 0;
constexpr int SB_VERT = 1;

constexpr int SB_LINEUP = 0;
constexpr int SB_LINELEFT = 0;
constexpr int SB_LINEDOWN = 1;
constexpr int SB_LINERIGHT = 1;
constexpr int SB_PAGEUP = 2;
constexpr int SB_PAGELEFT = 2;
constexpr int SB_PAGEDOWN = 3;
constexpr int SB_PAGERIGHT = 3;
constexpr int SB_THUMBPOSITION = 4;
constexpr int SB_THUMBTRACK = 5;
constexpr int SB_TOP = 6;
constexpr int SB_LEFT = 6;
constexpr int SB_BOTTOM = 7;
constexpr int SB_RIGHT = 7;
constexpr int SB_ENDSCROLL = 8;

constexpr unsigned SIF_RANGE = 0x01;
constexpr unsigned SIF_PAGE = 0x02;
constexpr unsigned SIF_POS = 0x04;
constexpr unsigned SIF_DISABLENOSCROLL = 0x08;
constexpr unsigned SIF_TRACKPOS = 0x10;
constexpr unsigned SIF_ALL = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_TRACKPOS;

struct SCROLLINFO {
    unsigned fMask = 0;
    int nMin = 0;
    int nMax = 0;
    unsigned nPage = 0;
    int nPos = 0;
    int nTrackPos = 0;
};

enum class CursorShape { Arrow, IBeam, Margin, Wait };

// The text caret, and the grey one that shows where a drop would land.
enum class CaretStyle { Solid, Grey };

class CWindow {
public:
    virtual ~CWindow() = default;

    virtual bool IsWindow() const = 0;
    virtual CRect GetClientRect() const = 0;
    // Null: the whole client area.
    virtual void InvalidateRect(const CRect* pRect, bool bErase) = 0;
    // Moves the pixels of rcScroll (null: the client area) by (dx, dy), clipped to rcClip (null:
    // the client area); the uncovered band is invalidated and the caret moves with the contents.
    virtual void ScrollWindow(int dx, int dy, const CRect* pScroll, const CRect* pClip) = 0;
    // Paints the invalidated parts now.
    virtual void UpdateWindow() = 0;

    // The view's bars, or the splitter's shared bars when the view is a pane.
    virtual void SetScrollInfo(int nBar, const SCROLLINFO& info, bool bRedraw) = 0;
    virtual bool GetScrollInfo(int nBar, SCROLLINFO& info) const = 0;
    // A splitter pane uses its splitter's bar controls; these enable and disable them.
    virtual bool HasSharedScrollBar(int nBar) const = 0;
    virtual void EnableSharedScrollBar(int nBar, bool bEnable) = 0;

    virtual void CreateCaret(int nWidth, int nHeight, CaretStyle style) = 0;
    virtual void SetCaretPos(const CPoint& pt) = 0;
    virtual void ShowCaret() = 0;
    virtual void HideCaret() = 0;

    virtual unsigned SetTimer(unsigned nID, unsigned nMilliseconds) = 0;
    virtual void KillTimer(unsigned nID) = 0;
    virtual void SetCapture() = 0;
    virtual void ReleaseCapture() = 0;
    virtual void SetCursor(CursorShape shape) = 0;
    virtual void BeginWaitCursor() = 0;
    virtual void EndWaitCursor() = 0;
    // Whether a key (a virtual-key code of res/Accelerators.h) is held down.
    virtual bool IsKeyDown(unsigned vk) const = 0;
    // The mouse position in client coordinates.
    virtual CPoint GetCursorPos() const = 0;

    // A font made from the description, or null when it cannot be made.
    virtual std::unique_ptr<CFont> CreateFont(const LOGFONT& lf) = 0;
    // The font the window currently uses; owned by the window.
    virtual CFont* GetWindowFont() = 0;
    // The extent of text drawn in the font (the window's own font when null).
    virtual CSize GetTextExtent(CFont* pFont, std::string_view text) = 0;
    virtual std::unique_ptr<CBitmap> CreateBitmap(int nWidth, int nHeight) = 0;
    // The image strip of a bitmap resource, cut into images nWidth pixels wide; pixels of the
    // mask colour are transparent. A known strip whose image is not there gives an empty list;
    // an unknown resource gives null.
    virtual std::unique_ptr<CImageList> CreateImageList(unsigned nBitmapID, int nWidth, COLORREF clrMask) = 0;

    virtual CClipboard& GetClipboard() = 0;

    // Runs the drag loop with the text (CR LF line breaks) as the dragged data and returns the
    // effect the drop target reported: DROPEFFECT_NONE when the drag was cancelled or refused.
    // The loop runs inside the call, so drops (into this window too) happen before it returns.
    virtual DROPEFFECT DoDragDrop(std::string_view text, DROPEFFECT allowed) = 0;
    // Lets drags over this window reach the target (not owned) until it is revoked. False
    // when drops cannot be had here.
    virtual bool RegisterDropTarget(CDropTarget* pTarget) = 0;
    virtual void RevokeDropTarget() = 0;
    // How far, in pixels, the pointer must move from a press before a drag starts.
    virtual int GetDragDistance() const = 0;

    // The splitter holding this window as a pane, or null.
    virtual CSplitter* GetParentSplitter() const = 0;
    // The control identifier (a splitter pane's tells its row and column).
    virtual int GetDlgCtrlID() const = 0;
    // Pixels per inch of the screen the window shows on, across and down: what font heights
    // in pixels mean in length.
    static constexpr CSize kDefaultLogPixels{96, 96};
    virtual CSize GetLogPixels() const { return kDefaultLogPixels; }
    // Tells the user something in the status bar of the window's frame (UTF-8); nothing where
    // there is no status bar.
    virtual void SetMessageText(std::string_view /*text*/) {}
    // The window's tooltip; null where the window shows none.
    virtual CToolTip* GetToolTip() { return nullptr; }
    // A popup list over this window whose rows come from source (not owned, outliving the
    // list); null where the window cannot show one.
    virtual std::unique_ptr<CPopupList> CreatePopupList(CPopupListSource& /*source*/) { return nullptr; }
};

// The busy cursor for as long as the scope lasts, on the window when there is one.
class CWaitCursor {
public:
    explicit CWaitCursor(CWindow* pWnd) : m_pWnd(pWnd)
    {
        if (m_pWnd)
            m_pWnd->BeginWaitCursor();
    }
    ~CWaitCursor()
    {
        if (m_pWnd)
            m_pWnd->EndWaitCursor();
    }
    CWaitCursor(const CWaitCursor&) = delete;
    CWaitCursor& operator=(const CWaitCursor&) = delete;

private:
    CWindow* m_pWnd;
};
