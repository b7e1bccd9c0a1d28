// The byte rules are the lowest of the Z80 folder: nothing of the program but std.
#pragma once
#include <string_view>
#include "editor/buffer/Sibling.h"
