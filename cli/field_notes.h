#pragma once

#include "data/fields.h"
#include "data/general.h"
#include "data/list_values.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace sg8::cli {

/// The field a user names: by its key ("baseStrength") or by the editor's label in
/// any of the program's languages ("武力", "Strength"); nullptr for neither.
const FieldInfo* fieldNamed(std::string_view name);

/// "武力（baseStrength）": the editor's label and the key; the key alone where the
/// editor shows no label.
std::string fieldTitle(const FieldInfo& field);

/// "1 男、2 女": the values of a list with their texts.
std::string listedValues(const FieldList& list);

/// "是 7，编辑器的列表中没有这个值（列表中的值：1 男、2 女）" for an int that the
/// editor's list for the field can't show; nothing where it can, or where the
/// field isn't shown in a list.
std::optional<std::string> listValueProblem(const FieldInfo& field, std::int32_t value);

/// "有 6 字节，编辑器的输入框最多能输入 3 字节" for a text longer (in code page
/// 936 bytes) than the editor lets the user type; nothing otherwise.
std::optional<std::string> typingLimitProblem(const FieldInfo& field, const GeneralText& text);

}  // namespace sg8::cli
