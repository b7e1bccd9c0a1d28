// The desktop clipboard and the X primary selection through QGuiApplication::clipboard(). Views
// exchange CR LF text in UTF-8; the desktop sees LF and the characters.
#pragma once

#include "platform/Clipboard.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class QMimeData;

// Text as views exchange it (CR LF, UTF-8) to and from the desktop's mime data (LF), for the
// clipboard and for drag and drop. Null data or data without text gives nothing; a byte of the
// view's text that is no UTF-8 sequence goes out as its Latin-1 character.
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
    // Kept from the clipboard's change signals: asked of the desktop once per change.
    bool IsTextAvailable() override;
    // QClipboard::Selection, where the platform has it (X11); the same conversions.
    void OfferPrimaryText(TextProvider provider) override;
    bool GetPrimaryText(std::string& text) override;

    // CR LF pairs become LF; lone CRs and LFs stay.
    static std::string ToDesktopText(std::string_view text);
    // Lone LFs become CR LF; CR LF pairs and lone CRs stay.
    static std::string FromDesktopText(std::string_view text);

    // Grows with every change of the clipboard (ours or another program's) and whenever the
    // program or one of its windows becomes active, where a change may have gone unheard.
    static uint64_t ChangeSerial();
    // How often the desktop was asked whether the clipboard holds text, for the tests.
    static uint64_t TextQueries();

private:
    bool m_bOpen = false;
};
