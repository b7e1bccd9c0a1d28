// A drag as the platform's loop delivers it to a window's drop target, and the text it carries,
// for tests and fuzz targets of dropping.
#pragma once

#include "platform/DragDrop.h"
#include "tests/support/FakePlatform.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

// The data of a drag as the platform hands it to the target.
class CTextData : public CDataObject {
public:
    explicit CTextData(std::optional<std::string> text) : m_text(std::move(text)) {}
    bool IsTextAvailable() const override { return m_text.has_value(); }
    std::optional<std::string> GetText() const override { return m_text; }

private:
    std::optional<std::string> m_text;
};

// A drag passing over a window as the platform's loop delivers it: enter at the first point,
// scroll and over at each further one, then the drop at the last (or the leave when the last
// over reported no effect). The result is what the source learns: the last over's effect, or
// none when the drop was refused.
inline DROPEFFECT RunDrag(CFakeWindow& target, CDataObject& data, const std::vector<CPoint>& path, unsigned nKeys = 0)
{
    CDropTarget* pTarget = target.m_pDropTarget;
    if (!pTarget)
        return DROPEFFECT_NONE;
    DROPEFFECT effect = pTarget->OnDragEnter(data, nKeys, path.front());
    for (size_t i = 1; i < path.size(); ++i) {
        pTarget->OnDragScroll(nKeys, path[i]);
        effect = pTarget->OnDragOver(data, nKeys, path[i]);
    }
    if (effect == DROPEFFECT_NONE) {
        pTarget->OnDragLeave();
        return DROPEFFECT_NONE;
    }
    return pTarget->OnDrop(data, effect, path.back()) ? effect : DROPEFFECT_NONE;
}
