// UTF-8 to and from QString, keeping stray bytes as Latin-1 characters.
#include "platform/qt/QtText.h"

#include "platform/Utf8.h"

// Valid text converts in one call and anything else is decoded piece by piece; the way back
// encodes plainly, so a stray byte E9 returns as C3 A9.
QString QStringFromUtf8Text(std::string_view text)
{
    if (utf8::IsValid(text))
        return QString::fromUtf8(text.data(), qsizetype(text.size()));
    QString out;
    out.reserve(qsizetype(text.size()));
    for (size_t i = 0; i < text.size();) {
        char32_t cp;
        int nLength = utf8::Decode(text.data() + i, text.size() - i, cp);
        // Stepping one byte here keeps the loop moving and lets decoding resume at the very next
        // byte.
        if (nLength == 0) {
            cp = static_cast<unsigned char>(text[i]);
            nLength = 1;
        }
        out.append(QString::fromUcs4(&cp, 1));
        i += size_t(nLength);
    }
    return out;
}

std::string Utf8TextFromQString(const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    return std::string(bytes.constData(), size_t(bytes.size()));
}
