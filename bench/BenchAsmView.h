// The assembler's colouring in a view over a buffer the benchmark owns, as the assembler
// document's view colours its text; Base is the text view, or the edit view where keys type.
#pragma once

#include "z80/LineParser.h"
#include "editor/buffer/VantorTextBuffer.h"

#include <cstdint>

template <class Base>
class CBenchAsmView : public Base {
public:
    CVantorTextBuffer* m_pBenchBuffer = nullptr;
    CVantorTextBuffer* FindTextBuffer() override { return m_pBenchBuffer; }
    uint32_t ParseLineColors(uint32_t dwState, int nLine, ColorRun* pRuns, int& nRunCount) override
    {
        const char* pChars = this->LineTextAt(nLine);
        if (!pChars)
            return 0;
        return ParseAsmLineColors(dwState, pChars, this->LineLengthAt(nLine), pRuns, nRunCount);
    }
};
