#pragma once

#include <QChar>
#include <QString>

namespace datora {

// The "&" marks of a caption, read here alone: "&Last Year" underlines L, answers Alt+L and is
// read "Last Year"; "&&" is a literal "&"; a "&" at the end marks nothing.

// The character after the first single "&", upper case; a null QChar for none.
QChar MnemonicOf(const QString& caption);

// The caption without its marks: single "&" dropped, "&&" as "&".
QString WithoutMnemonicMarks(const QString& caption);

// "Alt+L" for L, "Alt+Н" for Н, as the platform names the key; empty for anything but a
// letter or digit, which are the only accelerators.
QString MnemonicKeyName(QChar mnemonic);

} // namespace datora
