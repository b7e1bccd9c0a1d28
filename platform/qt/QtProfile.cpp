// The application's settings on QSettings.
#include "platform/qt/QtProfile.h"

#include <QMetaType>
#include <QVariant>

#include <cstdint>
#include <limits>
#include <optional>

namespace {

QString KeyOf(std::string_view section, std::string_view entry)
{
    return QString::fromUtf8(section.data(), qsizetype(section.size())) + QLatin1Char('/') +
           QString::fromUtf8(entry.data(), qsizetype(entry.size()));
}

// A stored value as a 32-bit integer. Files hold text, so a value read back from disk is a
// string; one written in this session is still the integer. Values up to 0xFFFFFFFF are taken
// as the unsigned form of an int, as a registry DWORD is.
std::optional<int> IntOf(const QVariant& value)
{
    if (value.metaType().id() != QMetaType::QString) {
        bool bOk = false;
        const int n = value.toInt(&bOk);
        return bOk ? std::optional<int>(n) : std::nullopt;
    }
    const QString text = value.toString().trimmed();
    bool bOk = false;
    qlonglong n = 0;
    if (text.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        n = qlonglong(text.mid(2).toULongLong(&bOk, 16));
    else
        n = text.toLongLong(&bOk, 10);
    if (!bOk || n < std::numeric_limits<int32_t>::min() || n > qlonglong(std::numeric_limits<uint32_t>::max()))
        return std::nullopt;
    return int(int32_t(uint32_t(n)));
}

}  // namespace

QtProfile::QtProfile()
    : m_pSettings(std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                              QStringLiteral("Dovrel"), QStringLiteral("Kestrix Editor")))
{
}

QtProfile::QtProfile(const QString& path, QSettings::Format format)
    : m_pSettings(std::make_unique<QSettings>(path, format))
{
}

QtProfile::~QtProfile() = default;

int QtProfile::GetProfileInt(std::string_view section, std::string_view entry, int nDefault)
{
    m_pSettings->sync();
    const QVariant value = m_pSettings->value(KeyOf(section, entry));
    if (!value.isValid())
        return nDefault;
    return IntOf(value).value_or(nDefault);
}

bool QtProfile::WriteProfileInt(std::string_view section, std::string_view entry, int nValue)
{
    m_pSettings->setValue(KeyOf(section, entry), nValue);
    return Flush();
}

std::string QtProfile::GetProfileString(std::string_view section, std::string_view entry,
                                        std::string_view strDefault)
{
    m_pSettings->sync();
    const QVariant value = m_pSettings->value(KeyOf(section, entry));
    if (!value.isValid())
        return std::string(strDefault);
    // Bytes that are not UTF-8 (a file name, say) were stored as a byte array.
    if (value.metaType().id() == QMetaType::QByteArray)
        return value.toByteArray().toStdString();
    return value.toString().toStdString();
}

bool QtProfile::WriteProfileString(std::string_view section, std::string_view entry, std::string_view value)
{
    // Text that is UTF-8 is stored as text, readable and editable in the file. Other bytes (a
    // file name in another encoding) would come back with U+FFFD in place of what is not
    // UTF-8, and name another file; they are stored as a byte array, which QSettings writes
    // escaped and reads back byte for byte.
    const QByteArray bytes(value.data(), qsizetype(value.size()));
    if (bytes.isValidUtf8())
        m_pSettings->setValue(KeyOf(section, entry), QString::fromUtf8(bytes));
    else
        m_pSettings->setValue(KeyOf(section, entry), bytes);
    return Flush();
}

bool QtProfile::Flush()
{
    m_pSettings->sync();
    return m_pSettings->status() == QSettings::NoError;
}
