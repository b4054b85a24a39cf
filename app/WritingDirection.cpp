// The direction each language is written in, as Qt reads it from the installed translations:
// under a right-to-left language the whole program is mirrored (windows, labels, the
// calendar's columns, the error box).
#include <QtGlobal>
#include <string_view>

//: Not shown: the direction the language is written in. Translate as "RTL" for a language
//: written from right to left (Hebrew, Arabic), as "LTR" for every other one.
static_assert(std::string_view(QT_TRANSLATE_NOOP("QGuiApplication", "QT_LAYOUT_DIRECTION")) ==
              "QT_LAYOUT_DIRECTION");
