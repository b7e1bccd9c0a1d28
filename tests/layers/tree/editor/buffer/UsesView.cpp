// A buffer file reaching up into the view, once plainly and once spaced out.
#include "editor/buffer/Sibling.h"
#include "editor/view/Peer.h"
  #  include   "editor/view/Peer.h"
