// Texts of the string table as Qt strings: whole, or the status prompt and the tooltip of a
// command ("prompt\ntooltip").
#pragma once

#include "res/StringTable.h"

#include <QString>

#include <string_view>

inline QString ResText(std::string_view text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

inline QString ResText(unsigned nID)
{
    return ResText(ResString(nID));
}

// The part of a command's string before the newline, shown in the status bar.
inline QString PromptOf(unsigned nID)
{
    const std::string_view text = ResString(nID);
    return ResText(text.substr(0, text.find('\n')));
}

// The part after the newline, or nothing when the string has none.
inline QString ToolTipOf(unsigned nID)
{
    const std::string_view text = ResString(nID);
    const size_t nBreak = text.find('\n');
    return nBreak == std::string_view::npos ? QString() : ResText(text.substr(nBreak + 1));
}
