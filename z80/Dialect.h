// The two dialects of the Z80 language a document may be read in, and how a file's name picks one.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Kas: the rules of .kas files (the case-sensitive keyword table, %include and %define only).
// Common: what the common Z80 assemblers read (keywords in any case, their directives, include
// in its usual spellings, END, sjasmplus' @@ locals). The line parser's state machine is the
// same in both, so a line's parse state does not depend on the dialect.
enum class Z80Dialect : uint8_t { Kas, Common };

// The last extension of the file name at the end of path, in ASCII lower case and without its
// full stop; empty for a name without one (".profile" and "name." have none).
std::string DialectExtension(std::string_view path);

// The settings entry that holds the dialect of the files with this extension: the extension
// itself, "none" for names without one; empty when the extension is no safe entry name (other
// characters than ASCII letters, digits and _), so that such files go by the default rule.
std::string DialectSettingEntry(std::string_view extension);

// "kas" or "z80" in any case; anything else is no setting.
std::optional<Z80Dialect> ParseDialectSetting(std::string_view value);

// The setting that names a dialect: "kas" or "z80".
const char* DialectSettingName(Z80Dialect dialect);

// The dialect a file is read in when its extension has no valid setting: .kas files Kas, every
// other extension and a name without one Common.
Z80Dialect DefaultDialectOf(std::string_view extension);

// A file's dialect: a valid settingValue wins, else the default for its extension.
Z80Dialect DialectOfFile(std::string_view path, std::string_view settingValue = {});
