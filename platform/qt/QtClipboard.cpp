// Plain text on the desktop clipboard and the X primary selection, with line breaks converted
// each way.
#include "platform/qt/QtClipboard.h"

#include "platform/qt/QtText.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWindow>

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

// Whether the clipboard holds text, kept from Qt's change signal. On X11 asking means a round
// trip to the clipboard's owner (another program, often), which the update pass after every key
// must not wait for: the answer is asked once per change and kept until the next.
class ClipboardTextState : public QObject {
public:
    static ClipboardTextState& Get()
    {
        // Made on first use, once the application exists; it goes with the application (the
        // tests make several in turn).
        static QPointer<ClipboardTextState> s_pState;
        if (!s_pState)
            s_pState = new ClipboardTextState;
        return *s_pState;
    }

    bool HasText()
    {
        if (!m_bKnown) {
            ++s_nQueries;
            const QMimeData* pData = QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard);
            m_bHasText = pData && pData->hasText();
            m_bKnown = true;
        }
        return m_bHasText;
    }
    static uint64_t Serial() { return s_nSerial; }
    static uint64_t Queries() { return s_nQueries; }

private:
    ClipboardTextState() : QObject(QGuiApplication::instance())
    {
        connect(QGuiApplication::clipboard(), &QClipboard::changed, this, [this](QClipboard::Mode mode) {
            if (mode == QClipboard::Clipboard)
                Forget();
        });
        // An X server without the XFixes extension tells of no other program's change; coming
        // back to the program or to one of its windows asks again.
        connect(qApp, &QGuiApplication::applicationStateChanged, this, [this] { Forget(); });
        connect(qApp, &QGuiApplication::focusWindowChanged, this, [this] { Forget(); });
    }
    void Forget()
    {
        m_bKnown = false;
        ++s_nSerial;
    }

    bool m_bKnown = false;
    bool m_bHasText = false;
    // Over every application of the process, so that a serial seen never comes back.
    static inline uint64_t s_nSerial = 1;
    static inline uint64_t s_nQueries = 0;
};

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
    return ClipboardTextState::Get().HasText();
}

uint64_t QtClipboard::ChangeSerial()
{
    // Made here too, so that a change before the first question is counted.
    ClipboardTextState::Get();
    return ClipboardTextState::Serial();
}

uint64_t QtClipboard::TextQueries()
{
    return ClipboardTextState::Queries();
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
