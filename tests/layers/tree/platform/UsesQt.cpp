// The window-system layer: no Qt, and not its own Qt implementation below it.
#include "platform/View.h"
#include "res/Resource.h"
#include <vector>
#include <QString>
#include "platform/qt/Host.h"
