// The parser shares its folder with the Z80 tools but may use the colours and the byte rules only.
#pragma once
#include "editor/colors/ColorRun.h"
#include "editor/view/Peer.h"
#include "asmview/SampleView.h"
#include "z80/ByteRules.h"
