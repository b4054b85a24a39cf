#pragma once

#include <optional>

namespace datora::test {

// Pins the density and text height that windows are laid out for, for one test, so that a
// layout loads at its design size (96 dpi, 13-pixel text) or at a chosen one whatever the
// machine's screen; the overrides are dropped at the end.
class LayoutScreenPin {
public:
    explicit LayoutScreenPin(std::optional<int> density = 96, std::optional<int> textHeight = 13);
    ~LayoutScreenPin();
    LayoutScreenPin(const LayoutScreenPin&) = delete;
    LayoutScreenPin& operator=(const LayoutScreenPin&) = delete;
};

} // namespace datora::test
