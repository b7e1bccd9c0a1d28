// The assembler view: the edit view and the parser, and through them everything below but Qt.
#pragma once
#include "z80/LineParser.h"
#include "editor/edit/EditView.h"
#include "editor/view/Peer.h"
#include "platform/View.h"
#include "res/Resource.h"
#include <QColor>
