#include "data/field_labels.h"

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

}  // namespace sg8
