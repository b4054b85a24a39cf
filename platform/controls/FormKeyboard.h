#pragma once

namespace datora {

// The windows' keyboard handling, offered every key press before the focused control sees
// it: accelerator letters (Alt+letter anywhere in the active window, the letter alone while
// the focused control takes no typed characters). Nothing of it while a control holds the
// mouse capture. Tab and the arrow keys between controls are the form's own (Form.cpp).
// Installed once on the application; forms install it when they are created.
void InstallFormKeyboard();

} // namespace datora
