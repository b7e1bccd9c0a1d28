// A view header may use the byte rules of the Z80 folder, but nothing else of it.
#pragma once
#include "z80/ByteRules.h"
#include "z80/LabelIndex.h"
