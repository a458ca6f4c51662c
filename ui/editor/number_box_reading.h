#pragma once

#include <cstdint>
#include <string>
#include <variant>

namespace sg8 {

/// Why a number box's text can't be stored.
enum class NumberBoxFault {
    NotWhole,  ///< not a whole number: "1OO", "9o", "12abc"
    TooBig,    ///< a whole number beyond the signed 32-bit range
};

/// What a number box holds (UTF-8): the number, with full-width digits and signs
/// read as their one-byte forms, blanks around it allowed and an empty or blank
/// box read as 0; else why it can't be stored.
std::variant<std::int32_t, NumberBoxFault> readNumberBox(const std::string& utf8);

}  // namespace sg8
