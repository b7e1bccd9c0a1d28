// The framework's view: a command target that a text buffer shows and notifies of its changes.
// Implemented by the text views; tests implement it to record notifications.
#pragma once

#include "platform/CmdTarget.h"

#include <string_view>

class CChangeContext;

class CView : public CCmdTarget {
public:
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
};
