#pragma once

#include "platform/grid/CustomGrid.h"

#include <QMetaType>

namespace datora {

// Cells read as (column, row) in QCOMPARE's failure messages.
char* toString(const TGridCoord& cell);

} // namespace datora

Q_DECLARE_METATYPE(datora::TGridCoord)
