// One recorded change of the undo history.
#pragma once

#include "editor/buffer/BufferTypes.h"
#include "platform/Geometry.h"

#include <string>
#include <vector>

struct UndoRecord {
    uint32_t flags = 0;  // UNDO_INSERT, UNDO_GROUP_START
    CPoint start;        // where the text begins
    CPoint end;          // just after the text: after an insertion, before a deletion
    int action = ACTION_UNKNOWN;
    // The inserted or deleted characters, lines joined by CR LF. Short texts, the common case
    // while typing, live inside the record (small-string storage) without an allocation.
    std::string text;
    // Offsets in text of CR bytes that were characters of a line rather than part of a line
    // break, so that undoing a deletion gives back such a CR as a character. Empty for almost
    // every record.
    std::vector<int> literalCRs;

    bool IsInsert() const { return (flags & UNDO_INSERT) != 0; }
    bool StartsGroup() const { return (flags & UNDO_GROUP_START) != 0; }
};
