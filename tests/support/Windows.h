#pragma once

#include <QWidget>

namespace datora::test {

// Shows a top-level window, raises and activates it, and waits until Qt reports it active.
bool ActivateAndWait(QWidget& window);

// Gives a widget the focus and waits until it has it.
bool FocusAndWait(QWidget& widget);

// Waits until a window is on screen, then handles its pending layout requests: the scroll
// bars it shows after that are the ones its size calls for.
bool ExposedAndLaidOut(QWidget& window);

// The orientations of the scroll bars showing anywhere in a window.
Qt::Orientations ShownScrollBars(const QWidget& window);

} // namespace datora::test
