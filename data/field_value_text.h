#pragma once

// A field's value on one line, as a comparison of generals shows it.

#include "data/general.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace sg8 {

/// A text in double quotes on one line: its exact bytes, with quotes,
/// backslashes and control characters escaped (\", \\, \n, \r, \t, \x01) and
/// bytes that are no UTF-8 as \xNN.
std::string quotedText(std::string_view utf8);

/// The text of a value of a field the editor shows in a drop-down list, as the
/// list shows it in the current language: its item's text ("远射长弓"), or for a
/// value none of its items stands for the list's extra item ("远攻法器（1）",
/// "其他（99）"). Nothing for a field shown in no list.
std::optional<std::string> listValueText(std::string_view field, std::int32_t value);

/// Field `index` of the general: a list's value as listValueText, another int
/// in decimal, a text as quotedText.
std::string fieldValueText(const CustomGeneral& general, int index);

}  // namespace sg8
