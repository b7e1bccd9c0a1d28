// The resources may use nothing of ours, and nothing outside the layers either.
#include "res/Resource.h"
#include "tests/support/FakePlatform.h"
#include "platform/View.h"
