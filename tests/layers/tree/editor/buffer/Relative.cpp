// A buffer file naming files by paths beside it.
#include "Sibling.h"
#include "../view/Peer.h"
