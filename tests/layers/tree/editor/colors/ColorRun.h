// The colours layer: std only.
#pragma once
#include <cstdint>
#include "editor/buffer/Sibling.h"
