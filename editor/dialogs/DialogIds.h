// The control identifiers of the program's own dialogs (their templates: res/Dialogs.cpp).
#pragma once

constexpr int IDC_FIND_WHAT = 8605;
constexpr int IDC_WHOLE_WORD = 8603;
constexpr int IDC_MATCH_CASE = 8604;
constexpr int IDC_DIRECTION_UP = 8611;
constexpr int IDC_DIRECTION_DOWN = 8612;
constexpr int IDC_REPLACE_WITH = 8609;
constexpr int IDC_FIND_NEXT = 8610;
constexpr int IDC_REPLACE = 8607;
constexpr int IDC_REPLACE_ALL = 8608;
constexpr int IDC_SCOPE_SELECTION = 8613;
constexpr int IDC_SCOPE_WHOLE_FILE = 8614;
// Find and Replace: the find text is a regular expression.
constexpr int IDC_REGEXP = 8660;

// Go to Line and Go to Label.
constexpr int IDC_GOTO_LINE_PROMPT = 8652;
constexpr int IDC_GOTO_LINE_NUMBER = 8653;
constexpr int IDC_GOTO_LABEL_FILTER = 8654;
constexpr int IDC_GOTO_LABEL_LIST = 8655;

// Rename Label.
constexpr int IDC_RENAME_LABEL_PROMPT = 37314;
constexpr int IDC_RENAME_LABEL_NAME = 37315;
