// Colour slots of the text view and the coloured stretches a line parser produces.
// Header-only and free of any other layer, so that parsers can produce runs without the view.
#pragma once

#include <cstdint>

// Colour indices, the slots that ColorFor maps to colours.
enum : int {
    CI_EMPTYAREA = 0,
    CI_TEXTBKGND = 1,
    CI_NORMALTEXT = 2,
    CI_MARGIN = 3,
    CI_SELECTIONBKGND = 4,
    CI_SELECTIONTEXT = 5,
    CI_KEYWORD = 6,
    CI_COMMENT = 7,
    CI_NUMBER = 8,
    CI_SPARE = 9,
    CI_STRING = 10,
    CI_PREPROCESSOR = 11,
};

// One coloured stretch of a line: from charPos to the next run's charPos (the last run to the
// end of the line). Characters before the first run are normal text.
struct ColorRun {
    int32_t charPos;
    int32_t colorIndex;
};

// The parse state carried from the end of one line to the start of the next. The value with all
// bits set marks a state not computed yet, so a parser never returns it.
constexpr uint32_t PARSE_STATE_UNKNOWN = 0xFFFFFFFF;
