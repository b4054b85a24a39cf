/*
 * Helpers that show, focus and inspect windows, waiting for the window system where needed. The
 * waits return false on timeout, so callers must check the result.
 */
#include "tests/support/Windows.h"

#include <QCoreApplication>
#include <QScrollBar>
#include <QTest>

namespace datora::test {

bool ActivateAndWait(QWidget& window) {
    window.show();
    window.raise();
    window.activateWindow();
    return QTest::qWaitForWindowActive(&window);
}

bool FocusAndWait(QWidget& widget) {
    widget.setFocus();
    return QTest::qWaitFor([&widget] { return widget.hasFocus(); });
}

bool ExposedAndLaidOut(QWidget& window) {
    if (!QTest::qWaitForWindowExposed(&window)) {
        return false;
    }
    // Exposure alone does not mean that queued layout work has run; this delivers it now.
    QCoreApplication::sendPostedEvents();
    return true;
}

Qt::Orientations ShownScrollBars(const QWidget& window) {
    Qt::Orientations shown;
    for (const QScrollBar* bar : window.findChildren<QScrollBar*>()) {
        // Scroll areas keep their hidden bars as children, so finding one does not mean it shows.
        if (bar->isVisible()) {
            shown |= bar->orientation();
        }
    }
    return shown;
}

} // namespace datora::test
