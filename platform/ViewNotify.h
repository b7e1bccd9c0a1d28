// The two calls a text buffer makes on its views. The buffer names views and passes them
// along, but sees no more of them than this, so it builds without the window interface.
#pragma once

#include "platform/Forward.h"

#include <string_view>

class CChangeContext;

// Runs view.OnBufferChanged: a change of the buffer, made on behalf of pSource.
void NotifyBufferChanged(CView& view, CView* pSource, CChangeContext* pContext, unsigned nHints, int nLine);
// Runs view.OnAfterEdit: an undo group closed on behalf of that view.
void NotifyAfterEdit(CView& view, int nAction, std::string_view text);
