// A dialog larger than the screen's free area, or partly outside it, is shrunk
// and moved to lie wholly inside it; one that fits stays as it is.

#include "toolkit/dialog_fit.h"

#include <gtest/gtest.h>

namespace sg8 {
namespace {

TEST(DialogFitTest, ADialogLiesWhollyInsideTheFreeArea)
{
    // 1280 × 800 at 200 % with a 24-pixel panel on top: 640 × 388 free.
    const Placement area{0, 12, 640, 388};
    const struct {
        const char* what;
        Placement wanted;
        Placement fitted;
    } cases[] = {
        {"fits: unchanged", {100, 50, 400, 300}, {100, 50, 400, 300}},
        {"taller: as tall as the area, at its top", {100, -6, 400, 412}, {100, 12, 400, 388}},
        {"wider and taller than the area", {-50, 0, 900, 500}, {0, 12, 640, 388}},
        {"past the right and bottom edges: moved in", {500, 300, 300, 200}, {340, 200, 300, 200}},
        {"above the panel: moved below it", {10, 0, 200, 100}, {10, 12, 200, 100}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Placement fitted = fitIntoArea(c.wanted, area);
        EXPECT_EQ(fitted.left, c.fitted.left);
        EXPECT_EQ(fitted.top, c.fitted.top);
        EXPECT_EQ(fitted.width, c.fitted.width);
        EXPECT_EQ(fitted.height, c.fitted.height);
    }
}

}  // namespace
}  // namespace sg8
