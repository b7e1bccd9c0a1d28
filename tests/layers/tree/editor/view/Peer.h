// A header of the view layer, for the buffer's files to reach for; it may use the buffer.
#pragma once
#include "editor/buffer/Sibling.h"
#include "editor/colors/ColorRun.h"
