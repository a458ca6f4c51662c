#pragma once

// The one check of a value a user brings for a field (by `sg8gen set`, an import,
// a general's card): what the editor and the game would make of it. A problem is
// a warning, never a refusal: the value is written all the same, as the editor
// writes back any value it loaded.

#include "data/codepage.h"
#include "data/error.h"
#include "data/fields.h"
#include "data/general.h"
#include "data/list_values.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sg8 {

/// "1 男、2 女": the values of a list with their texts, in the current language.
std::string listedValues(const FieldList& list);

/// "是 7，编辑器的列表中没有这个值（列表中的值：1 男、2 女）" for an int that the
/// editor's list for the field can't show; nothing where it can, or where the
/// field isn't shown in a list.
std::optional<std::string> listValueProblem(const FieldInfo& field, std::int32_t value);

/// "有 6 字节，编辑器原来的输入框只为 3 字节而设" for a text longer (in code page
/// 936 bytes) than the editor lets the user type; nothing otherwise.
std::optional<std::string> typingLimitProblem(const FieldInfo& field, const GeneralText& text);

/// Whether `converter`'s code page holds the character `c` (a code point, no surrogate).
bool codePageHolds(const CodePageConverter& converter, char32_t c);

/// The problems of a new value of a field, each worded to follow "<field>的新值":
/// a value its list has no item for; a text longer than the editor's box, one
/// that holds a NUL character (the game ends the text there), one with
/// characters the game's code page (936) can't hold. Empty when there are none.
std::vector<std::string> intValueProblems(const FieldInfo& field, std::int32_t value);
std::vector<std::string> textValueProblems(const FieldInfo& field, std::string_view utf8);

/// Every problem of `general`'s values, each naming the field ("姓（surname）的新值…"):
/// of every field, or, given `before`, of the fields whose value differs from it.
std::vector<std::string> generalValueProblems(const CustomGeneral& general, const CustomGeneral* before = nullptr);

/// An int field's value from a user's text: a whole 32-bit number (as
/// parseWholeInt reads it); an empty text is 0, as the editor stores an empty
/// number box; for a field shown in a list, also an item's text in any of the
/// program's languages ("男", "Male", "男性"). The error says why and, for a list
/// field, which values it takes.
Result<std::int32_t> fieldNumberFromText(const FieldInfo& field, std::string_view utf8);

}  // namespace sg8
