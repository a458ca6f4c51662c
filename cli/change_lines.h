#pragma once

#include "data/general.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace sg8::cli {

/// "第 3 名武将（ID 9003）": a general by its place (0-based) and its id.
std::string generalTitle(std::size_t place, const CustomGeneral& general);

/// A text in double quotes on one line: its exact bytes, with quotes, backslashes
/// and control characters escaped and bytes that aren't UTF-8 as \xNN.
std::string quotedText(std::string_view bytes);

/// One line per field in which the two generals differ, tab-separated: the
/// general (as `a` has it), the field, old value → new value (texts quoted).
/// Gives the number of such fields.
std::size_t appendChangeLines(std::size_t place, const CustomGeneral& a, const CustomGeneral& b, std::string& out);

}  // namespace sg8::cli
