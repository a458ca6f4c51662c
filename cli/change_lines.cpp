/*
 * Writes one tab-separated change line per field whose shown value differs between two generals,
 * each line headed by the general's 1-based place and id.
 */
#include "cli/change_lines.h"

#include "data/catalog.h"
#include "data/field_labels.h"
#include "data/field_value_text.h"

namespace sg8::cli {

std::string generalTitle(std::size_t place, const CustomGeneral& general)
{
    return trf("第 {1} 名武将（ID {2}）", {std::to_string(place + 1), std::to_string(general.id)});
}

// Fields are compared by their shown text, so values that print alike count as unchanged; the
// title takes the id from `a`, so a changed id appears under its old value.
std::size_t appendChangeLines(std::size_t place, const CustomGeneral& a, const CustomGeneral& b, std::string& out)
{
    std::size_t changed = 0;
    for (const FieldInfo& field : kFields) {
        const std::string from = fieldValueText(a, field.index);
        const std::string to = fieldValueText(b, field.index);
        if (from == to) continue;
        ++changed;
        out += generalTitle(place, a) + "\t" + fieldTitle(field) + "\t" + from + " → " + to + "\n";
    }
    return changed;
}

}  // namespace sg8::cli
