#pragma once

#include <cstddef>
#include <string_view>

namespace sg8 {

/// The length of the well-formed UTF-8 sequence at `at` in `bytes` (1 to 4), or 0
/// when the bytes there are no UTF-8: a stray or invalid byte, an overlong form,
/// an encoded surrogate, a code point beyond U+10FFFF or a sequence cut short.
std::size_t utf8SequenceLength(std::string_view bytes, std::size_t at);

}  // namespace sg8
