// The framework's view: a command target shown in a window, which a text buffer notifies of
// its changes. Its window is the host that turns window events into the view's handlers.
#pragma once

#include "platform/CmdTarget.h"
#include "platform/Forward.h"
#include "platform/Geometry.h"
#include "platform/Window.h"

#include <string_view>

class CChangeContext;
struct AccelTable;

class CView : public CCmdTarget {
public:
    // The window the view draws in; set by the host before the view is created, cleared when
    // the window goes. Not owned.
    void SetWindow(CWindow* pWnd) { m_pWnd = pWnd; }
    CWindow* GetWindow() const { return m_pWnd; }

    // Called after every change of a buffer the view is attached to. pSource is the view on
    // whose behalf the change was made, or null; pContext moves positions past the change and
    // is null for a reset and for flag changes; nLine is the first line affected (-1 on reset).
    virtual void OnBufferChanged(CView* pSource, CChangeContext* pContext, unsigned nHints, int nLine)
    {
        (void)pSource, (void)pContext, (void)nHints, (void)nLine;
    }
    // Called on the source view when an undo group closes, with the action and the text of
    // the last change recorded in it. The text may hold zero bytes.
    virtual void OnAfterEdit(int nAction, std::string_view text) { (void)nAction, (void)text; }

    // Window events, delivered by the host.
    virtual int OnCreate() { return 0; }
    virtual void OnInitialUpdate() {}
    virtual void OnDestroy() {}
    virtual void OnDraw(CSurface& dc) { (void)dc; }
    virtual void OnSize(int cx, int cy) { (void)cx, (void)cy; }
    virtual void OnSetFocus() {}
    virtual void OnKillFocus() {}
    virtual void OnVScroll(int nCode, int nPos) { (void)nCode, (void)nPos; }
    virtual void OnHScroll(int nCode, int nPos) { (void)nCode, (void)nPos; }
    virtual void OnTimer(unsigned nID) { (void)nID; }
    // The desktop's colours changed.
    virtual void OnSysColorChange() {}
    // The mouse is over the client area: choose the cursor. False leaves the default.
    virtual bool OnSetCursor() { return false; }
    // A typed character (1 to 255, 13 for Enter) that no key table claimed.
    virtual void OnChar(unsigned nChar) { (void)nChar; }
    // Mouse buttons and moves over the client area, at client points. A button press arrives
    // before any context menu it leads to.
    virtual void OnLButtonDown(const CPoint& pt) { (void)pt; }
    virtual void OnLButtonUp(const CPoint& pt) { (void)pt; }
    virtual void OnLButtonDblClk(const CPoint& pt) { (void)pt; }
    virtual void OnMouseMove(const CPoint& pt) { (void)pt; }
    virtual void OnRButtonDown(const CPoint& pt) { (void)pt; }
    // The user asked for a context menu at a client point (right button, menu key).
    virtual void OnContextMenu(const CPoint& pt) { (void)pt; }
    // The middle button went down at a client point.
    virtual void OnMButtonDown(const CPoint& pt) { (void)pt; }

    // Runs a command or its update handler through the targets that may handle it: the view
    // itself here; the application shell routes on to the document and frames.
    virtual bool RouteCmdMsg(unsigned nID, CCmdUI* pCmdUI) { return OnCmdMsg(nID, pCmdUI); }

    // A key press before anyone else sees it: true when the view's key table turned it into a
    // command, which has then run unless its update handler disabled it. Modifiers are the
    // FSHIFT/FCONTROL/FALT bits.
    virtual bool PreTranslateKey(unsigned vk, unsigned fModifiers);
    // Whether a key belongs to the view's key table (the host claims such keys first).
    bool IsOwnKey(unsigned vk, unsigned fModifiers) const;

protected:
    CWindow* m_pWnd = nullptr;
    const AccelTable* m_hAccelTable = nullptr;
};
