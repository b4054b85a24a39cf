#pragma once
// A back-include the check must find: the core reaching up into the controls.
#include "platform/controls/Control.h"
// An include found only by searching include folders.
#include "Bare.h"
