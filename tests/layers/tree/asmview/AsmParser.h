// The parser shares its folder with the assembler view but may use the colours only.
#pragma once
#include "editor/colors/ColorRun.h"
#include "editor/view/Peer.h"
#include "asmview/SampleView.h"
