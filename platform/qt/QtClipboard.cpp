// Plain text on the desktop clipboard and the X primary selection, with line breaks converted
// each way.
#include "platform/qt/QtClipboard.h"

#include "platform/qt/QtText.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QString>

namespace {

// The clipboard is one per desktop: only one object may hold it open at a time.
bool g_bClipboardHeld = false;

void PublishText(std::string_view text, QClipboard::Mode mode)
{
    QGuiApplication::clipboard()->setMimeData(MimeDataFromViewText(text), mode);
}

bool ReadText(std::string& text, QClipboard::Mode mode)
{
    std::optional<std::string> read = ViewTextFromMimeData(QGuiApplication::clipboard()->mimeData(mode));
    if (!read)
        return false;
    text = std::move(*read);
    return true;
}

}  // namespace

QtClipboard::~QtClipboard()
{
    Close();
}

bool QtClipboard::Open()
{
    if (g_bClipboardHeld)
        return false;
    g_bClipboardHeld = true;
    m_bOpen = true;
    return true;
}

void QtClipboard::Close()
{
    if (m_bOpen) {
        m_bOpen = false;
        g_bClipboardHeld = false;
    }
}

void QtClipboard::Empty()
{
    if (m_bOpen)
        QGuiApplication::clipboard()->clear();
}

bool QtClipboard::SetText(std::string_view text)
{
    if (!m_bOpen)
        return false;
    PublishText(text, QClipboard::Clipboard);
    return true;
}

bool QtClipboard::GetText(std::string& text)
{
    return m_bOpen && ReadText(text, QClipboard::Clipboard);
}

bool QtClipboard::IsTextAvailable()
{
    const QMimeData* pData = QGuiApplication::clipboard()->mimeData();
    return pData && pData->hasText();
}

namespace {

// Plain text that is made only when a program asks for it.
class LazyTextMimeData : public QMimeData {
public:
    explicit LazyTextMimeData(CClipboard::TextProvider provider) : m_provider(std::move(provider)) {}

    QStringList formats() const override { return {QStringLiteral("text/plain")}; }
    bool hasFormat(const QString& mimeType) const override { return mimeType == QLatin1String("text/plain"); }

protected:
    QVariant retrieveData(const QString& mimeType, QMetaType type) const override
    {
        (void)type;
        if (mimeType != QLatin1String("text/plain"))
            return {};
        if (m_provider) {
            const std::string text = QtClipboard::ToDesktopText(m_provider());
            m_text = QStringFromUtf8Text(text);
            m_provider = nullptr;
        }
        return m_text;
    }

private:
    mutable CClipboard::TextProvider m_provider;
    mutable QString m_text;
};

}  // namespace

void QtClipboard::OfferPrimaryText(TextProvider provider)
{
    if (QGuiApplication::clipboard()->supportsSelection())
        QGuiApplication::clipboard()->setMimeData(new LazyTextMimeData(std::move(provider)), QClipboard::Selection);
}

bool QtClipboard::GetPrimaryText(std::string& text)
{
    return QGuiApplication::clipboard()->supportsSelection() && ReadText(text, QClipboard::Selection);
}

// Text as the desktop takes it: LF line breaks, the characters of the view's UTF-8.
QMimeData* MimeDataFromViewText(std::string_view text)
{
    const std::string desktop = QtClipboard::ToDesktopText(text);
    auto* pData = new QMimeData;
    pData->setText(QStringFromUtf8Text(desktop));
    return pData;
}

std::optional<std::string> ViewTextFromMimeData(const QMimeData* pData)
{
    if (!pData || !pData->hasText())
        return std::nullopt;
    // UTF-8 for the view, which makes of it what its document can hold. Zero bytes are
    // characters like any other, so a line that holds one survives a cut and a paste whole.
    return QtClipboard::FromDesktopText(Utf8TextFromQString(pData->text()));
}

std::string QtClipboard::ToDesktopText(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            continue;
        out += text[i];
    }
    return out;
}

std::string QtClipboard::FromDesktopText(std::string_view text)
{
    std::string out;
    out.reserve(text.size() + text.size() / 16);
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r'))
            out += '\r';
        out += text[i];
    }
    return out;
}
