#pragma once

#include "platform/controls/Layout.h"

namespace datora {

// The windows' layouts, as stored for 96 pixels per inch and a text height of 13.
const TFormLayout& MainScreenLayout();
const TFormLayout& AboutFormLayout();

} // namespace datora
