#pragma once

// A field's value on one line, as a comparison of generals shows it.

#include "data/general.h"

#include <string>
#include <string_view>

namespace sg8 {

/// A text in double quotes on one line: its exact bytes, with quotes,
/// backslashes and control characters escaped (\", \\, \n, \r, \t, \x01) and
/// bytes that are no UTF-8 as \xNN.
std::string quotedText(std::string_view utf8);

/// Field `index` of the general: an int in decimal, a text as quotedText.
std::string fieldValueText(const CustomGeneral& general, int index);

}  // namespace sg8
