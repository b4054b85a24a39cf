#pragma once

#include "platform/controls/Layout.h"

#include <QFont>
#include <QString>
#include <string>

namespace datora {

// The Qt font for a layout's font. Its family is the installed one that stands for the
// layout's name (InstalledFamilyFor); characters that family lacks still come from other
// fonts, glyph by glyph.
QFont MakeFont(const TFontSpec& stored);

// The font a text is drawn and measured in: the font itself, or the font upright where no
// slanted face at hand draws one of the text's letters but an upright one does (Arabic,
// which has no italics and no slanted face among the packaged fonts).
QFont DrawableFont(const QFont& font, const QString& text);

// The family a layout's font name is drawn in: for the names the layouts use, the family of
// the fonts the program is packaged with, when the system has it ("MS Sans Serif" and any
// name no system has, such as the banner's, in DejaVu Sans; "Times New Roman" in Liberation
// Serif, which has its metrics), whatever fontconfig would prefer for that name; otherwise
// the name itself, which Qt resolves through fontconfig.
QString InstalledFamilyFor(const std::string& layoutName);

} // namespace datora
