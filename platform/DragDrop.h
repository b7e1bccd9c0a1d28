// Drag and drop of text: the effects, the data a drag carries, and the target a view registers
// for its window. Qt: platform/qt/ViewHost (QDrag and the widget's drop events); tests:
// tests/support/FakePlatform.h.
#pragma once

#include "platform/Geometry.h"

#include <optional>
#include <string>

using DROPEFFECT = unsigned;
constexpr DROPEFFECT DROPEFFECT_NONE = 0;
constexpr DROPEFFECT DROPEFFECT_COPY = 1;
constexpr DROPEFFECT DROPEFFECT_MOVE = 2;

// Key-state bits of the drag events.
constexpr unsigned MK_LBUTTON = 0x01;
constexpr unsigned MK_RBUTTON = 0x02;
constexpr unsigned MK_SHIFT = 0x04;
constexpr unsigned MK_CONTROL = 0x08;
constexpr unsigned MK_MBUTTON = 0x10;

// The data of a drag as a target sees it. Text has CR LF line breaks, as on the clipboard; it
// is UTF-8 (the view maps an 8-bit document's bytes as Latin-1), and zero bytes are kept.
class CDataObject {
public:
    virtual ~CDataObject() = default;
    // Whether the drag offers text.
    virtual bool IsTextAvailable() const = 0;
    // The text, or nothing when it cannot be had.
    virtual std::optional<std::string> GetText() const = 0;
};

// What a window's drop target hears while a drag passes over it. Points are client
// coordinates of the window. Calling order: OnDragEnter when the pointer comes in, then for
// every further move OnDragScroll and OnDragOver (whose result goes back to the drag source),
// OnDragLeave when it goes out or the drag is cancelled, OnDrop when the button is released
// over the window (false: the source sees no drop).
class CDropTarget {
public:
    virtual ~CDropTarget() = default;
    virtual DROPEFFECT OnDragEnter(CDataObject& data, unsigned nKeyState, const CPoint& pt) = 0;
    virtual DROPEFFECT OnDragOver(CDataObject& data, unsigned nKeyState, const CPoint& pt) = 0;
    virtual void OnDragLeave() = 0;
    virtual bool OnDrop(CDataObject& data, DROPEFFECT effect, const CPoint& pt) = 0;
    virtual DROPEFFECT OnDragScroll(unsigned nKeyState, const CPoint& pt) = 0;
};
