#pragma once

// The Chinese names of the fields, as the editor labels them: the windows and
// the command line name a field to the user by these.

#include "data/fields.h"

#include <string_view>

namespace sg8 {

/// The field's name for the user, by its index in the field table: the editor's
/// label ("武力"), "ID" for the id and "隐藏字段22" and so on for the fields the
/// editor neither shows nor edits.
std::string_view fieldLabel(int index);

/// The field with this label, or nullptr.
const FieldInfo* findFieldByLabel(std::string_view label);

}  // namespace sg8
