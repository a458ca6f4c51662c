#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace sg8::cli {

/// How many characters (code points of UTF-8, ASCII letters without regard to
/// case) must be inserted, removed, replaced or swapped with the next to turn
/// `a` into `b`.
std::size_t editDistance(std::string_view a, std::string_view b);

/// The candidates nearest to `name`, best first, at most `most` of them: those
/// within a distance that leaves the name recognisable (a third of its length,
/// at least one), or a candidate that starts with the name. Empty when none is.
std::vector<std::string> nearestNames(std::string_view name, const std::vector<std::string>& candidates,
                                      std::size_t most = 3);

}  // namespace sg8::cli
