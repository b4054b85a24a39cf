#pragma once

#include "platform/controls/Layout.h"

#include <QFont>

namespace datora {

// The Qt font for a layout's font. A family the system lacks falls back through fontconfig.
QFont MakeFont(const TFontSpec& stored);

// The pixel height a layout would store for a Qt font (negative: character height).
int FontHeightOf(const QFont& font);

} // namespace datora
