// What the assembler view needs of its document: the text buffer it shows, the font every
// view of the document starts with, the index of its labels and the dialect its text is read
// in. The application's document implements it.
#pragma once

#include "editor/buffer/VantorTextBuffer.h"
#include "platform/Font.h"
#include "z80/Dialect.h"
#include "z80/IncludedLabels.h"

#include <vector>

class CLabelIndex;

#include <memory>
#include <string>

class CTextDocument {
public:
    virtual ~CTextDocument() = default;

    // The document's buffer; it lives as long as the document.
    virtual CVantorTextBuffer* GetTextBuffer() = 0;
    // The font a view takes when it is first shown.
    virtual const LOGFONT& GetDefaultFont() = 0;
    // The labels of the buffer's text, for the Tools menu's jumps; null when the document keeps
    // none. Sync it before reading it.
    virtual CLabelIndex* GetLabelIndex() { return nullptr; }
    // The dialect the text is coloured and indexed in.
    virtual Z80Dialect GetDialect() { return Z80Dialect::Kas; }
    // The document's file (an absolute path), empty while it has none: its include lines are
    // read from its folder.
    virtual std::string GetSourcePath() { return {}; }
    // A walk of the document's include tree that takes an open file's labels and lines from its
    // document (unsaved changes count), for the label tooltips; null when the document keeps no
    // labels.
    virtual std::unique_ptr<CIncludedLabels> MakeIncludedLabels() { return nullptr; }
    // The labels of the files the document's include lines name, in the include walk's order
    // (CIncludedLabels::CollectIncluded), for completion; empty when it follows no includes.
    virtual std::vector<CFoundLabel> CollectIncludedLabels() { return {}; }
};
