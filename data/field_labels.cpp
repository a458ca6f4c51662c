#include "data/field_labels.h"

#include <string>

namespace sg8 {

const FieldLabel* fieldLabel(const FieldInfo& field)
{
    // By field index: the checks ask for the label of every field of every general.
    static const std::array<const FieldLabel*, kFieldCount> byIndex = [] {
        std::array<const FieldLabel*, kFieldCount> table{};
        for (const FieldLabel& label : kFieldLabels) table[static_cast<std::size_t>(findField(label.field)->index)] = &label;
        return table;
    }();
    return byIndex[static_cast<std::size_t>(field.index)];
}

std::string_view fieldDisplayName(const FieldInfo& field)
{
    const FieldLabel* label = fieldLabel(field);
    return label ? label->label : field.name;
}

const FieldInfo* findFieldByKeyOrLabel(std::string_view name)
{
    if (const FieldInfo* field = findField(name)) return field;
    for (const FieldLabel& label : kFieldLabels) {
        if (label.label == name) return findField(label.field);
    }
    return nullptr;
}

std::string_view fieldLabel(int index)
{
    // The id and the fields the editor doesn't show are named by what they are.
    static const std::array<std::string, kFieldCount> names = [] {
        std::array<std::string, kFieldCount> table{};
        for (const FieldInfo& field : kFields) {
            const FieldLabel* label = fieldLabel(field);
            table[static_cast<std::size_t>(field.index)] =
                label ? std::string(label->label) : field.index == 0 ? "ID" : "隐藏字段" + std::to_string(field.index);
        }
        return table;
    }();
    return index >= 0 && index < kFieldCount ? std::string_view(names[static_cast<std::size_t>(index)])
                                             : std::string_view();
}

const FieldInfo* findFieldByLabel(std::string_view label)
{
    for (const FieldInfo& field : kFields) {
        if (fieldLabel(field.index) == label) return &field;
    }
    return nullptr;
}

}  // namespace sg8
