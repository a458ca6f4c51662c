/*
 * Shrinks a wanted frame to fit the free area, then moves it only as far as needed for it to lie
 * inside.
 */
#include "toolkit/dialog_fit.h"

#include <algorithm>

namespace sg8 {

Placement fitIntoArea(Placement wanted, Placement area)
{
    Placement fitted = wanted;
    fitted.width = std::clamp(wanted.width, 1, std::max(area.width, 1));
    fitted.height = std::clamp(wanted.height, 1, std::max(area.height, 1));
    // For example, an area from 0 to 800 and a frame 300 wide at 600 give a left of 500.
    fitted.left = std::clamp(wanted.left, area.left, area.left + std::max(area.width, 1) - fitted.width);
    fitted.top = std::clamp(wanted.top, area.top, area.top + std::max(area.height, 1) - fitted.height);
    return fitted;
}

}  // namespace sg8
