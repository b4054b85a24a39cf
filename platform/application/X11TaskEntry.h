#pragma once

class QWidget;

namespace datora {

// On X11, asks the window manager to leave the window out of task managers, pagers and window
// switchers (the EWMH skip-taskbar and skip-pager states, and KWin's skip-switcher state): a
// window of a program whose task entry is another window's. Written on the native window
// while it is not mapped, where the client sets the states itself; a window manager drops
// them when the window is withdrawn, so this is done again before each map. Does nothing
// elsewhere, or before the native window exists.
void LeaveOutOfTaskLists(QWidget& window);

} // namespace datora
