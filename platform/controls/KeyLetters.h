#pragma once

#include <QChar>
#include <QStringList>
#include <functional>

class QKeyEvent;

namespace datora {

// Which letter a key press stands for, whatever keyboard layout is active. A key is known by
// its place, the X keycode (the Linux input code + 8), which Qt reports as the native scan
// code on X11 and on Wayland alike.

// The place of the key that carries this letter, of either case, on the reference keyboard
// of its script (US for Latin, the standard Russian one for Cyrillic, the Israeli one for
// Hebrew, the Arabic one for Arabic; German's for its umlauts); 0 for a letter no reference
// keyboard here carries.
quint32 PlaceOfLetter(QChar letter);

// What the keymap holds beside the active group, for one key; both empty when the keymap is
// not known (on Wayland, where Qt offers no keymap).
struct KeyInKeymap {
    // What the key types without Shift in each group (layout) of the keymap.
    QStringList groupTexts;
    // Every letter that any group types without Shift on the keys of the letter rows: which
    // scripts the keymap offers at all.
    QString keymapLetters;
};

// Where the forms learn what a key types in the keymap's other groups. The platform's keymap
// reader is installed by the application (application/X11Keymap.h); with none, and on a
// platform whose keymap the program cannot read, every key's KeyInKeymap is empty.
using TKeymapReader = KeyInKeymap (*)(quint32 keycode);
void SetKeymapReader(TKeymapReader reader);
KeyInKeymap ReadKeyInKeymap(quint32 keycode);

// Whether the key press can stand for a letter or digit at all: it types one, or it sits where
// a reference keyboard has a letter (";" is Ж on a Russian one). Arrows, Space, Enter and the
// like do not.
bool MayStandForLetter(const QKeyEvent& event);

// Whether the key press stands for the accelerator character, without regard to case:
// 1. when the key gives that character in the active group (its text, or its key code);
// 2. else, when what it gives there is no letter of the accelerator's script, when it types
//    the character in another group of the keymap: L for the key д under "us,ru";
// 3. else, when no group of the keymap types letters of that script at all, when the key
//    sits where the accelerator's reference keyboard carries it: so the key that is L on a
//    US keyboard stands for L under a Russian, Greek or Hebrew layout alone, and the one
//    that is Н on a Russian keyboard (Y on a US one) for Н under "us" alone (ק, where E is,
//    for ק likewise), but a key of "fr,ru" stands only for the letter it types in French;
// 4. the same by place for German's Ü, Ö and Ä where no group of the keymap types them:
//    Ü is the key right of P under "us".
// Only letters and digits are accelerators.
bool KeyStandsFor(const QKeyEvent& event, QChar accelerator, const KeyInKeymap& keymap);
// The same, with the keymap asked of keymap() only when the key's own text does not decide
// (from step 2 on): a Latin key and a Latin accelerator never need it, and reading the keymap
// from the display is dear.
bool KeyStandsFor(const QKeyEvent& event, QChar accelerator,
                  const std::function<const KeyInKeymap&()>& keymap);

} // namespace datora
