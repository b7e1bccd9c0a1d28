// A buffer header: of platform it may use single headers only, not the window interface.
#pragma once
#include "platform/Geometry.h"
#include "platform/ViewNotify.h"
#include "platform/View.h"
#include <string>
