// The failures a user can meet, marked for translation under "Exception", the context the
// error box looks them up in. Each is pinned to the text the code raises, so a change of
// either cannot leave a translation behind unnoticed.
#include "platform/grid/GridErrors.h"
#include "runtime/DateValue.h"

#include <QtGlobal>
#include <string_view>

static_assert(std::string_view(QT_TRANSLATE_NOOP("Exception", "Invalid argument to date encode")) ==
              datora::kInvalidDateEncode);
static_assert(std::string_view(QT_TRANSLATE_NOOP("Exception", "Grid index out of range")) ==
              datora::kGridIndexOutOfRange);
