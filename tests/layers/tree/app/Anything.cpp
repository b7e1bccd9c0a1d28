// The application may use everything.
#include "asmview/SampleView.h"
#include "tests/support/FakePlatform.h"
#include <QApplication>
