// A document for tests of the assembler view: a buffer, a default font and a dialect, as the
// application's document holds them.
#pragma once

#include "asmview/TextDocument.h"
#include "tests/support/BufferText.h"

#include <string_view>

// The font a document gets while no font was ever chosen: height 16, normal weight, character
// set 204, "Courier New".
inline LOGFONT DocumentDefaultFont()
{
    LOGFONT lf;
    lf.lfHeight = 160 / 10;
    lf.lfWeight = FW_NORMAL;
    lf.lfCharSet = 204;
    lf.SetFaceName("Courier New");
    return lf;
}

class CTestDocument : public CTextDocument {
public:
    // text: lines joined by LF; the buffer gets CR LF style.
    explicit CTestDocument(std::string_view text = "") { FillBuffer(m_buffer, text); }
    ~CTestDocument() override { m_buffer.ReleaseAll(); }

    CVantorTextBuffer* GetTextBuffer() override { return &m_buffer; }
    const LOGFONT& GetDefaultFont() override { return m_font; }
    Z80Dialect GetDialect() override { return m_dialect; }

    CVantorTextBuffer m_buffer;
    LOGFONT m_font = DocumentDefaultFont();
    Z80Dialect m_dialect = Z80Dialect::Kas;
};
