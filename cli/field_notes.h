#pragma once

#include "data/field_labels.h"
#include "data/field_value_check.h"
#include "data/fields.h"

#include <string>
#include <string_view>

namespace sg8::cli {

/// "“武力（baseStrength）”或“智力（baseIntelligence）”": the fields whose key or label
/// (in the current language) is nearest to a name that is none, for a message;
/// empty when none is near.
std::string nearestFieldNames(std::string_view name);

/// The message for a name that is no field: "没有名为 X 的字段", the nearest names
/// when some are near, and where the names are listed.
std::string unknownFieldText(std::string_view name);

}  // namespace sg8::cli
