// The desktop clipboard holding plain text, and the X primary selection. Qt: platform/qt/QtClipboard.cpp.
// Text is UTF-8 (the view maps an 8-bit document's bytes as Latin-1, so every byte survives) and
// goes in and comes out with CR LF line breaks; other programs see LF.
#pragma once

#include <functional>
#include <string>
#include <string_view>

class CClipboard {
public:
    virtual ~CClipboard() = default;
    virtual bool Open() = 0;
    virtual void Close() = 0;
    // While open: remove every format.
    virtual void Empty() = 0;
    // While open: publish the text; false when the clipboard refused it.
    virtual bool SetText(std::string_view text) = 0;
    // While open: the text on the clipboard; false when there is none.
    virtual bool GetText(std::string& text) = 0;
    virtual bool IsTextAvailable() = 0;

    // The X primary selection: the text selected last, which a middle click pastes. It needs no
    // Open. The text is asked of the provider only when someone pastes it (once, then kept), so
    // that a selection of a whole large file costs nothing per key. A desktop without a primary
    // selection ignores the offer and has none to give.
    using TextProvider = std::function<std::string()>;
    virtual void OfferPrimaryText(TextProvider provider) { (void)provider; }
    // False when there is no primary selection or it holds no text.
    virtual bool GetPrimaryText(std::string& text)
    {
        (void)text;
        return false;
    }
};
