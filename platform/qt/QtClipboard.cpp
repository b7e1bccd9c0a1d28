// Plain text on the desktop clipboard, with line breaks converted each way.
#include "platform/qt/QtClipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QString>

namespace {

// The clipboard is one per desktop: only one object may hold it open at a time.
bool g_bClipboardHeld = false;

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
    QGuiApplication::clipboard()->setMimeData(MimeDataFromViewText(text));
    return true;
}

bool QtClipboard::GetText(std::string& text)
{
    if (!m_bOpen)
        return false;
    std::optional<std::string> read = ViewTextFromMimeData(QGuiApplication::clipboard()->mimeData());
    if (!read)
        return false;
    text = std::move(*read);
    return true;
}

bool QtClipboard::IsTextAvailable()
{
    const QMimeData* pData = QGuiApplication::clipboard()->mimeData();
    return pData && pData->hasText();
}

QMimeData* MimeDataFromViewText(std::string_view text)
{
    const std::string desktop = QtClipboard::ToDesktopText(text);
    auto* pData = new QMimeData;
    pData->setText(QString::fromLatin1(desktop.data(), qsizetype(desktop.size())));
    return pData;
}

std::optional<std::string> ViewTextFromMimeData(const QMimeData* pData)
{
    if (!pData || !pData->hasText())
        return std::nullopt;
    // Characters beyond Latin-1 cannot be one byte each; they arrive as '?'.
    const QByteArray bytes = pData->text().toLatin1();
    // Zero bytes are characters like any other, so a line that holds one survives a cut and a
    // paste whole.
    return QtClipboard::FromDesktopText(std::string_view(bytes.constData(), size_t(bytes.size())));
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
