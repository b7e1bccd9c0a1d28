// Plain text on the desktop clipboard and the X primary selection, with line breaks converted
// each way.
#include "platform/qt/QtClipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QString>

namespace {

// The clipboard is one per desktop: only one object may hold it open at a time.
bool g_bClipboardHeld = false;

// Text of a clipboard mode as the desktop takes it: LF line breaks, one Latin-1 character per byte.
void PublishText(std::string_view text, QClipboard::Mode mode)
{
    const std::string desktop = QtClipboard::ToDesktopText(text);
    auto* pData = new QMimeData;
    pData->setText(QString::fromLatin1(desktop.data(), qsizetype(desktop.size())));
    QGuiApplication::clipboard()->setMimeData(pData, mode);
}

bool ReadText(std::string& text, QClipboard::Mode mode)
{
    const QMimeData* pData = QGuiApplication::clipboard()->mimeData(mode);
    if (!pData || !pData->hasText())
        return false;
    // Characters beyond Latin-1 cannot be one byte each; they arrive as '?'.
    const QByteArray bytes = pData->text().toLatin1();
    // Zero bytes are characters like any other, so a line that holds one survives a cut and a
    // paste whole.
    text = QtClipboard::FromDesktopText(std::string_view(bytes.constData(), size_t(bytes.size())));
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

void QtClipboard::SetPrimaryText(std::string_view text)
{
    if (QGuiApplication::clipboard()->supportsSelection())
        PublishText(text, QClipboard::Selection);
}

bool QtClipboard::GetPrimaryText(std::string& text)
{
    return QGuiApplication::clipboard()->supportsSelection() && ReadText(text, QClipboard::Selection);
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
