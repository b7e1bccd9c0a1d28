// The desktop clipboard holding plain 8-bit text. Qt: platform/qt/QtClipboard.cpp.
// Text goes in and comes out with CR LF line breaks; other programs see LF.
#pragma once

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
};
