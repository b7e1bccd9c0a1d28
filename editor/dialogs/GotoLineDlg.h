// The Go to Line dialog: the user types a line number between 1 and the line count, which the
// prompt shows; a number outside that range, or no number, is refused with a message and the
// dialog stays open, so that a typo never lands on a line the user did not ask for.
#pragma once

#include "platform/Dialog.h"

#include <optional>
#include <string_view>

class CGotoLineDlg : public CDialog {
public:
    // nLine: the one-based line the edit starts with (the caret's).
    CGotoLineDlg(int nLineCount, int nLine);

    bool OnInitDialog() override;
    void OnOK() override;

    int m_nLineCount;
    // One-based; after IDOK the line chosen.
    int m_nLine;
};

// A line number as the user typed it: decimal digits, blanks around them allowed; nothing for
// anything else, or for a number too large for an int.
std::optional<int> ParseLineNumber(std::string_view text);
