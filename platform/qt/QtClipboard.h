// The desktop clipboard and the X primary selection through QGuiApplication::clipboard(). Views
// exchange CR LF text; the desktop sees LF, and every byte is one Latin-1 character, so any byte
// survives a round trip.
#pragma once

#include "platform/Clipboard.h"

#include <optional>
#include <string>
#include <string_view>

class QMimeData;

// Text as views exchange it (CR LF, one byte per character) to and from the desktop's mime data
// (LF, Latin-1), for the clipboard and for drag and drop. Null data or data without text gives
// nothing; characters beyond Latin-1 arrive as '?'.
QMimeData* MimeDataFromViewText(std::string_view text);
std::optional<std::string> ViewTextFromMimeData(const QMimeData* pData);

class QtClipboard : public CClipboard {
public:
    ~QtClipboard() override;

    // Fails while any clipboard object of this program holds it open.
    bool Open() override;
    void Close() override;
    void Empty() override;
    bool SetText(std::string_view text) override;
    bool GetText(std::string& text) override;
    bool IsTextAvailable() override;
    // QClipboard::Selection, where the platform has it (X11); the same conversions.
    void OfferPrimaryText(TextProvider provider) override;
    bool GetPrimaryText(std::string& text) override;

    // CR LF pairs become LF; lone CRs and LFs stay.
    static std::string ToDesktopText(std::string_view text);
    // Lone LFs become CR LF; CR LF pairs and lone CRs stay.
    static std::string FromDesktopText(std::string_view text);

private:
    bool m_bOpen = false;
};
