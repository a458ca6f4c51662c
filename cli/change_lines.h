#pragma once

#include "data/general.h"

#include <cstddef>
#include <string>

namespace sg8::cli {

/// "第 3 名武将（ID 9003）": a general by its place (0-based) and its id.
std::string generalTitle(std::size_t place, const CustomGeneral& general);

/// One line per field in which the two generals differ, tab-separated: the
/// general (at `place`, as `a` has it), the field, old value → new value (texts
/// quoted). Gives the number of such fields.
std::size_t appendChangeLines(std::size_t place, const CustomGeneral& a, const CustomGeneral& b, std::string& out);

}  // namespace sg8::cli
