#include "tests/support/Windows.h"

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

} // namespace datora::test
