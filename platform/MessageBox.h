// Messages to the user in a box titled "Kestrix Editor". The Qt layer installs the handler that
// shows a QMessageBox; tests install one that records the text and answers for the user.
#pragma once

#include <functional>
#include <string_view>

constexpr unsigned MB_OK = 0x0;
constexpr unsigned MB_YESNOCANCEL = 0x3;
constexpr unsigned MB_YESNO = 0x4;
constexpr unsigned MB_ICONERROR = 0x10;
constexpr unsigned MB_ICONQUESTION = 0x20;
constexpr unsigned MB_ICONEXCLAMATION = 0x30;
constexpr unsigned MB_ICONINFORMATION = 0x40;
// The second button (No) is the one Enter presses: for questions whose Yes loses something.
constexpr unsigned MB_DEFBUTTON2 = 0x100;

constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

// Shows the message and returns the button chosen (IDOK for a box with an OK button only).
int AfxMessageBox(std::string_view text, unsigned nType = MB_OK);

using MessageBoxHandler = std::function<int(std::string_view text, unsigned nType)>;
// Replaces the handler; returns the previous one. Without a handler a box answers IDOK (or
// IDCANCEL when it asks a question), so nothing is decided for the user by accident.
MessageBoxHandler AfxSetMessageBoxHandler(MessageBoxHandler handler);
