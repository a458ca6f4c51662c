/*
 * Builds the "did you mean" text for a name that is no field, drawing candidates from every
 * field's key and, where there is one, its label.
 */
#include "cli/field_notes.h"

#include "cli/nearest_names.h"
#include "data/catalog.h"

#include <algorithm>
#include <vector>

namespace sg8::cli {

std::string nearestFieldNames(std::string_view name)
{
    std::vector<std::string> candidates;
    for (const FieldInfo& field : kFields) {
        candidates.emplace_back(field.name);
        // Fields without a label offer only their key.
        if (fieldLabel(field)) candidates.emplace_back(fieldDisplayName(field));
    }
    std::string names;
    std::vector<int> named;
    for (const std::string& candidate : nearestNames(name, candidates)) {
        const FieldInfo* field = findFieldByKeyOrLabel(candidate);
        // A field's key and label may both be near; the index check names each field once, at its
        // first near match.
        if (!field || std::find(named.begin(), named.end(), field->index) != named.end()) continue;
        named.push_back(field->index);
        const std::string title = fieldTitle(*field);
        // Titles are joined through the translated separator pattern.
        names = names.empty() ? title : trf("{1}、{2}", {names, title});
    }
    return names;
}

std::string unknownFieldText(std::string_view name)
{
    const std::string nearest = nearestFieldNames(name);
    if (nearest.empty()) return trf("没有名为 {1} 的字段（字段名见 sg8gen fields）", {name});
    return trf("没有名为 {1} 的字段，是不是 {2}？（字段名见 sg8gen fields）", {name, nearest});
}

}  // namespace sg8::cli
