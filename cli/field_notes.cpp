#include "cli/field_notes.h"

#include "data/field_labels.h"

namespace sg8::cli {

std::string fieldTitle(const FieldInfo& field)
{
    const FieldLabel* label = fieldLabel(field);
    return label ? std::string(label->label) + "（" + std::string(field.name) + "）" : std::string(field.name);
}

std::string listedValues(const FieldList& list)
{
    std::string values;
    for (const ListItem& item : list.items) {
        values += (values.empty() ? "" : "、") + std::to_string(item.value) + " " + std::string(item.text);
    }
    return values;
}

std::optional<std::string> listValueProblem(const FieldInfo& field, std::int32_t value)
{
    const FieldList* list = fieldList(field.name);
    if (!list || list->shows(value)) return std::nullopt;
    return "是 " + std::to_string(value) + "，编辑器的列表中没有这个值（列表中的值：" + listedValues(*list) + "）";
}

std::optional<std::string> typingLimitProblem(const FieldInfo& field, const GeneralText& text)
{
    const FieldLabel* label = fieldLabel(field);
    if (!label || label->typingLimit == 0) return std::nullopt;
    // Cheap test first: a text of no more UTF-8 bytes than the limit is no longer in code page 936.
    if (text.utf8View().size() <= static_cast<std::size_t>(label->typingLimit)) return std::nullopt;
    const std::size_t bytes = text.text().size();
    if (bytes <= static_cast<std::size_t>(label->typingLimit)) return std::nullopt;
    return "有 " + std::to_string(bytes) + " 字节，编辑器的输入框最多能输入 " + std::to_string(label->typingLimit) +
           " 字节";
}

}  // namespace sg8::cli
