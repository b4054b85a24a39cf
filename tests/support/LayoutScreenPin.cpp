/*
 * Sets both layout overrides and later clears them. Earlier values are not restored, so ending a
 * nested pin also drops the outer one's.
 */
#include "tests/support/LayoutScreenPin.h"

#include "platform/controls/LayoutScaling.h"

namespace datora::test {

LayoutScreenPin::LayoutScreenPin(std::optional<int> density, std::optional<int> textHeight) {
    SetLayoutDensityOverride(density);
    SetLayoutTextHeightOverride(textHeight);
}

LayoutScreenPin::~LayoutScreenPin() {
    SetLayoutDensityOverride(std::nullopt);
    SetLayoutTextHeightOverride(std::nullopt);
}

} // namespace datora::test
