/*
 * Formats a grid cell for test output; the caller must delete[] the result.
 */
#include "tests/support/GridCoordText.h"

#include <QTest>

char* datora::toString(const TGridCoord& cell) {
    return QTest::toString(QStringLiteral("(%1, %2)").arg(cell.X).arg(cell.Y));
}
