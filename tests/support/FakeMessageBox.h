// Message boxes answered without a person: every text shown is recorded, and a box with an OK
// button only is answered OK (a question: Cancel).
#pragma once

#include "platform/MessageBox.h"

#include <string>
#include <utility>
#include <vector>

class CMessageBoxRecorder {
public:
    CMessageBoxRecorder()
    {
        m_previous = AfxSetMessageBoxHandler([this](std::string_view text, unsigned nType) {
            m_texts.emplace_back(text);
            return (nType & 0xF) == MB_OK ? IDOK : IDCANCEL;
        });
    }
    ~CMessageBoxRecorder() { AfxSetMessageBoxHandler(std::move(m_previous)); }
    CMessageBoxRecorder(const CMessageBoxRecorder&) = delete;
    CMessageBoxRecorder& operator=(const CMessageBoxRecorder&) = delete;

    std::vector<std::string> Take() { return std::exchange(m_texts, {}); }

private:
    MessageBoxHandler m_previous;
    std::vector<std::string> m_texts;
};
