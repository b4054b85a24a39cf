#pragma once

#include "platform/controls/KeyLetters.h"

namespace datora {

// The key at an X keycode in every group (layout) of the keyboard's keymap: {"l", "д"} for the
// key L under "us,ru". Read from the X server's keymap and kept until the server reports a
// new one; empty where the program runs on no X server, since Qt offers no other platform's
// keymap.
KeyInKeymap LookUpKeyInKeymap(quint32 keycode);

} // namespace datora
