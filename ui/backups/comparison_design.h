#pragma once

#include "toolkit/design.h"

namespace sg8 {

/// ComparisonWindow: what differs between a backup version and the open file.
const WindowDesign& comparisonWindowDesign();

}  // namespace sg8
