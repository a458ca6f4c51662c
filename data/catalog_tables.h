#pragma once

#include "data/language.h"

#include <string_view>

namespace sg8 {

/// The compiled catalog of a language: the bytes of its gettext .mo file, made
/// from po/<language>.po when the program is built. Empty for 简体中文.
std::string_view compiledCatalog(Language language);

}  // namespace sg8
