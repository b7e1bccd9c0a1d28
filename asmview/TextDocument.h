// What the assembler view needs of its document: the text buffer it shows and the font every
// view of the document starts with. The application's document implements it.
#pragma once

#include "editor/buffer/VantorTextBuffer.h"
#include "platform/Font.h"

class CTextDocument {
public:
    virtual ~CTextDocument() = default;

    // The document's buffer; it lives as long as the document.
    virtual CVantorTextBuffer* GetTextBuffer() = 0;
    // The font a view takes when it is first shown.
    virtual const LOGFONT& GetDefaultFont() = 0;
};
