// The Qt layer may use Qt and the window-system layer.
#pragma once
#include <QWidget>
#include "platform/View.h"
#include "res/Resource.h"
