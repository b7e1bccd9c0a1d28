// Choosing a document's dialect from its file name and the settings.
#include "z80/Dialect.h"

#include "z80/ByteRules.h"

// Turns a path into a dialect with string functions that share no state: the part after the last
// slash gives a lower-case extension, which decides only when the setting's value does not parse.
// Looking that value up is left to the caller.
std::string DialectExtension(std::string_view path)
{
    const size_t nSlash = path.rfind('/');
    // Cutting the folders off first keeps their dots out: "a.b/main" has no extension.
    const std::string_view name = nSlash == std::string_view::npos ? path : path.substr(nSlash + 1);
    const size_t nDot = name.rfind('.');
    // A leading full stop makes a hidden name, not an extension.
    if (nDot == std::string_view::npos || nDot == 0)
        return {};
    // For "name." this starts at the end of name, which substr allows, and gives an empty string.
    std::string extension(name.substr(nDot + 1));
    for (char& c : extension)
        c = AsciiLower(c);
    return extension;
}

std::string DialectSettingEntry(std::string_view extension)
{
    if (extension.empty())
        return "none";
    for (const char c : extension)
        if (!IsAsciiLetter(c) && !IsAsciiDigit(c) && c != '_')
            return {};
    return std::string(extension);
}

std::optional<Z80Dialect> ParseDialectSetting(std::string_view value)
{
    if (EqualsNoCase(value, "kas"))
        return Z80Dialect::Kas;
    if (EqualsNoCase(value, "z80"))
        return Z80Dialect::Common;
    return std::nullopt;
}

const char* DialectSettingName(Z80Dialect dialect)
{
    return dialect == Z80Dialect::Kas ? "kas" : "z80";
}

Z80Dialect DefaultDialectOf(std::string_view extension)
{
    // An exact comparison, so the extension must already be in lower case: "KAS" would give
    // Common.
    return extension == "kas" ? Z80Dialect::Kas : Z80Dialect::Common;
}

Z80Dialect DialectOfFile(std::string_view path, std::string_view settingValue)
{
    if (const std::optional<Z80Dialect> setting = ParseDialectSetting(settingValue))
        return *setting;
    return DefaultDialectOf(DialectExtension(path));
}
