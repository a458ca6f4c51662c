#pragma once

// The font the windows are drawn in, by the program's language.

#include "data/language.h"

#include <string_view>
#include <vector>

namespace sg8 {

/// The font families, in order, that the windows' texts are drawn in: the
/// Chinese faces first in Chinese; in English the Latin faces first, so that
/// Latin letters and punctuation ("…" of "Save As…") get Latin glyphs and not
/// the Chinese font's centred ones, with the Chinese faces after them for the
/// Chinese characters of names.
std::vector<std::string_view> uiFontFamilies(Language language);

}  // namespace sg8
