// Building buffers from text and reading their text back, for tests of the buffer and the views.
#pragma once

#include "editor/buffer/VantorTextBuffer.h"
#include "platform/Geometry.h"

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

// Failures name an encoding rather than print its byte.
inline void PrintTo(TextEncoding enc, std::ostream* os)
{
    *os << (enc == TextEncoding::Utf8 ? "Utf8" : enc == TextEncoding::EightBit ? "EightBit" : "Undecided");
}

// Splits at every LF; the pieces are the lines, so "a\nb" is two lines and "" is one empty line.
inline std::vector<std::string> SplitLines(std::string_view text)
{
    std::vector<std::string> lines;
    size_t nStart = 0;
    for (;;) {
        size_t nBreak = text.find('\n', nStart);
        if (nBreak == std::string_view::npos) {
            lines.emplace_back(text.substr(nStart));
            return lines;
        }
        lines.emplace_back(text.substr(nStart, nBreak - nStart));
        nStart = nBreak + 1;
    }
}

// Fills a buffer with the given lines as a fresh text: CreateEmpty, then the lines are added
// directly, so the history is empty, the buffer is not modified and no view hears of the lines
// (only of the reset). The buffer must be new or released.
inline void FillBuffer(CVantorTextBuffer& buf, const std::vector<std::string>& lines, EolStyle style = EOL_DOS)
{
    buf.CreateEmpty(style);
    if (lines.empty())
        return;
    if (!lines[0].empty())
        buf.AppendToLine(0, lines[0].data(), int(lines[0].size()));
    for (size_t i = 1; i < lines.size(); ++i)
        buf.InsertLine(lines[i].data(), int(lines[i].size()), -1);
}

// The same from text whose lines are separated by LF.
inline void FillBuffer(CVantorTextBuffer& buf, std::string_view text, EolStyle style = EOL_DOS)
{
    FillBuffer(buf, SplitLines(text), style);
}

inline std::vector<std::string> BufferLines(const CVantorTextBuffer& buf)
{
    std::vector<std::string> lines;
    for (int i = 0; i < buf.LineCount(); ++i)
        lines.emplace_back(buf.LineChars(i), size_t(buf.LineLength(i)));
    return lines;
}

// The whole text, lines joined by LF. Only for texts whose lines hold no LF of their own;
// compare BufferLines otherwise.
inline std::string BufferText(const CVantorTextBuffer& buf)
{
    std::string text;
    for (int i = 0; i < buf.LineCount(); ++i) {
        if (i > 0)
            text += '\n';
        text.append(buf.LineChars(i), size_t(buf.LineLength(i)));
    }
    return text;
}

// Caret and selection notation: '|' is the caret, '[' the anchor of a selection that runs
// from the anchor to the caret. "ab[cd|e" selects "cd" with the caret after it; "ab|cd[e" is
// the same range selected backwards. Without '[' the selection is empty at the caret. Lines
// are separated by LF.
struct Marked {
    std::string text;
    CPoint caret;
    CPoint anchor;
};

inline Marked ParseMarked(std::string_view marked)
{
    Marked result;
    bool bAnchor = false;
    int nLine = 0, nChar = 0;
    for (char c : marked) {
        if (c == '|') {
            result.caret = CPoint(nChar, nLine);
        } else if (c == '[') {
            result.anchor = CPoint(nChar, nLine);
            bAnchor = true;
        } else {
            result.text += c;
            if (c == '\n') {
                ++nLine;
                nChar = 0;
            } else {
                ++nChar;
            }
        }
    }
    if (!bAnchor)
        result.anchor = result.caret;
    return result;
}

// Caret notation alone: "ld a,|b" is the text "ld a,b" with the caret at (5, 0).
struct CaretText {
    std::string text;
    CPoint caret;
};

inline CaretText ParseCaret(std::string_view marked)
{
    Marked parsed = ParseMarked(marked);
    return {std::move(parsed.text), parsed.caret};
}

// The buffer's text in caret notation with the caret at p.
inline std::string WithCaret(const CVantorTextBuffer& buf, CPoint p)
{
    std::string text;
    for (int i = 0; i < buf.LineCount(); ++i) {
        if (i > 0)
            text += '\n';
        std::string_view line(buf.LineChars(i), size_t(buf.LineLength(i)));
        if (i == p.y) {
            text.append(line.substr(0, size_t(p.x)));
            text += '|';
            text.append(line.substr(size_t(p.x)));
        } else {
            text.append(line);
        }
    }
    return text;
}

// A buffer that records every call of SetModified, as "T" or "F", like a document that listens.
class CModifiedLogBuffer : public CVantorTextBuffer {
public:
    void SetModified(bool bModified = true) override
    {
        m_strCalls += bModified ? 'T' : 'F';
        CVantorTextBuffer::SetModified(bModified);
    }
    std::string TakeCalls()
    {
        std::string calls;
        calls.swap(m_strCalls);
        return calls;
    }

    std::string m_strCalls;
};
