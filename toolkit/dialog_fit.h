#pragma once

// Where a dialog goes on the screen: the system's file dialogs and message boxes
// as much as the program's own windows stay within the screen's free area, so
// that their buttons can always be reached (at 200 % on a small screen a file
// dialog would otherwise run past its bottom edge).

#include "toolkit/window_rules.h"

namespace sg8 {

/// A dialog's frame wanted at `wanted` (its size and where it would go), moved
/// and shrunk to lie wholly inside `area`, the screen's free area: no wider or
/// taller than the area, and moved no further than needed.
Placement fitIntoArea(Placement wanted, Placement area);

}  // namespace sg8
