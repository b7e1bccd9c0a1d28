// Text between the platform layer (UTF-8 bytes) and Qt's strings, in one place for the surface,
// the clipboard, drags, dialogs and the printer.
#pragma once

#include <QString>

#include <string>
#include <string_view>

// UTF-8 as a QString. A byte that is no valid sequence becomes its Latin-1 character, as the
// screen shows it, rather than U+FFFD: no byte of a view's text is lost on its way out.
QString QStringFromUtf8Text(std::string_view text);

// A QString as UTF-8; every character has its bytes (a lone surrogate becomes U+FFFD).
std::string Utf8TextFromQString(const QString& text);
