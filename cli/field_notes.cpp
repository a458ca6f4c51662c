#include "cli/field_notes.h"

#include "data/catalog.h"
#include "data/field_labels.h"

namespace sg8::cli {

const FieldInfo* fieldNamed(std::string_view name)
{
    if (const FieldInfo* field = findField(name)) return field;
    return findFieldByLabel(name);
}

std::string fieldTitle(const FieldInfo& field)
{
    const FieldLabel* label = fieldLabel(field);
    return label ? trf("{1}（{2}）", {tr(label->label), field.name}) : std::string(field.name);
}

std::string listedValues(const FieldList& list)
{
    std::string values;
    for (const ListItem& item : list.items) {
        const std::string value = std::to_string(item.value) + " " + std::string(tr(item.text));
        values = values.empty() ? value : trf("{1}、{2}", {values, value});
    }
    return values;
}

std::optional<std::string> listValueProblem(const FieldInfo& field, std::int32_t value)
{
    const FieldList* list = fieldList(field.name);
    if (!list || list->shows(value)) return std::nullopt;
    return trf("是 {1}，编辑器的列表中没有这个值（列表中的值：{2}）", {std::to_string(value), listedValues(*list)});
}

std::optional<std::string> typingLimitProblem(const FieldInfo& field, const GeneralText& text)
{
    const FieldLabel* label = fieldLabel(field);
    if (!label || label->typingLimit == 0) return std::nullopt;
    // Cheap test first: a text of no more UTF-8 bytes than the limit is no longer in code page 936.
    if (text.utf8View().size() <= static_cast<std::size_t>(label->typingLimit)) return std::nullopt;
    const std::size_t bytes = text.text().size();
    if (bytes <= static_cast<std::size_t>(label->typingLimit)) return std::nullopt;
    return trf("有 {1} 字节，编辑器的输入框最多能输入 {2} 字节",
               {std::to_string(bytes), std::to_string(label->typingLimit)});
}

}  // namespace sg8::cli
