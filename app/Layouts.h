#pragma once

#include "Layout.h"

namespace datora {

// The windows' layouts, as stored for 96 pixels per inch and a text height of 13.
const TFormLayout& MainScreenLayout();
const TFormLayout& AboutfmLayout();

// Makes the calendar known to the layout loader.
void RegisterCalendarClass();

} // namespace datora
