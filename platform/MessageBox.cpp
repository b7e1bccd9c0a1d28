// The message-box call and its replaceable handler.
#include "platform/MessageBox.h"

#include <utility>

namespace {
MessageBoxHandler& Handler()
{
    static MessageBoxHandler handler;
    return handler;
}
}  // namespace

int AfxMessageBox(std::string_view text, unsigned nType)
{
    if (Handler())
        return Handler()(text, nType);
    // Masking drops the icon and default-button bits: MB_ICONERROR (0x10) leaves 0 and gives IDOK,
    // while MB_YESNO | MB_ICONQUESTION (0x24) leaves 4 and gives IDCANCEL.
    return (nType & 0xF) == MB_OK ? IDOK : IDCANCEL;
}

MessageBoxHandler AfxSetMessageBoxHandler(MessageBoxHandler handler)
{
    return std::exchange(Handler(), std::move(handler));
}
