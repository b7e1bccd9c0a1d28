// The edit view may use the view and what the view may use, but not the assembler view.
#pragma once
#include "editor/view/Peer.h"
#include "res/Resource.h"
#include "asmview/SampleView.h"
