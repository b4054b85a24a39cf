#pragma once

#include <QObject>
#include <cstdint>
#include <functional>

namespace datora {

// A component is a QObject: its owner is its QObject parent.
using TObject = QObject;

using TNotifyEvent = std::function<void(TObject* sender)>;

enum class TShift : std::uint8_t { Shift = 1, Alt = 2, Ctrl = 4 };
using TShiftState = std::uint8_t; // bit set of TShift

inline constexpr bool HasShift(TShiftState state, TShift flag) {
    return (state & static_cast<std::uint8_t>(flag)) != 0;
}

// key is a Qt::Key value; a handler may change it, or set it to 0 to swallow the key.
using TKeyEvent = std::function<void(TObject* sender, int& key, TShiftState shift)>;
// key is the typed character; a handler may change it, or set it to 0 to swallow it. A key the
// control did not use travels on to the parent widgets with the character the handler left.
using TKeyPressEvent = std::function<void(TObject* sender, char32_t& key)>;

} // namespace datora
