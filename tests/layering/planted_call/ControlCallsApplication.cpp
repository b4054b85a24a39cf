// A control that asks the application layer for something: the controls library must not
// link with it. Built only by the layer_links_planted test.
#include "platform/application/DescriptorLimit.h"

namespace datora {

bool PlantedControlAsksTheApplication() {
    return DescriptorProblem().empty();
}

} // namespace datora
